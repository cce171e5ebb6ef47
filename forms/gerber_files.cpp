#include "forms/gerber_files.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "forms/ui_message.h"
#include "import/gerber_import.h"
#include "import/obj_gerber.h"
#include "import/shared_holes.h"
#include "model/document.h"
#include "model/file_names.h"
#include "model/user_file.h"

namespace {

// What a row keeps when its artwork is replaced by a load of a file of the same kind:
// everything but the file and what was read from it.
void CopyRowSettings(const CObjGerber& from, CObjGerber& to) {
  to.ParentLayer = from.ParentLayer;
  to.IsShow = from.IsShow;
  to.IsInverse = from.IsInverse;
  to.ConstCAP = from.ConstCAP;
  to.SurfColor = from.SurfColor;
  to.LineColor = from.LineColor;
  to.LineWidth = from.LineWidth;
  to.myXofs = from.myXofs, to.myYofs = from.myYofs, to.myRofs = from.myRofs;
  to.Thu_IVH = from.Thu_IVH;
  to.HoleF = from.HoleF, to.HoleT = from.HoleT;
  to.Filled = from.Filled;
  to.Plating = from.Plating;
  to.Digit = from.Digit;
}

bool HoldsCircle(const CObjGerber& art) {
  return std::find(art.PrimKind.begin(), art.PrimKind.end(), CObjGerber::kCircle) != art.PrimKind.end();
}

// A converted drill file holds round holes and slots (the paths of the tool's centre).
bool HoldsHoleOrSlot(const CObjGerber& art) {
  return HoldsCircle(art) ||
         std::find(art.PrimKind.begin(), art.PrimKind.end(), CObjGerber::kPolyline) != art.PrimKind.end();
}

void SayNoData(const std::string& path, bool drill, Messages& messages) {
  const std::string name = FileNameOfPath(path);
  const UiMessage text = UiMessage::Key(drill ? "$NODRILLHOLES" : "$NOGERBERCOPPER", {name});
  messages.Error(text.Text(), path);
}

// The artwork of every layer and of the board as it was before files were assigned,
// given back whole when a read is stopped half way through the files; with it the
// board's settings and base sizes, which fitting the board to the files changes.
class ArtworkBefore {
 public:
  explicit ArtworkBefore(Document& doc) : doc_(doc), settings_(doc.Settings) {
    for (const auto& layer : doc.Layers) layers_.push_back(layer->Artwork.get());
    for (const auto& art : doc.BoardArtworks) board_.push_back(art.get());
    for (const auto& layer : doc.Layers)
      for (const auto& object : layer->Objects) sizes_.push_back({object.get(), object->WidthX, object->WidthY});
  }
  // `slot` takes `art`; what it held is kept until the assignment is done.
  template <typename Slot>
  void Replace(Slot& slot, std::unique_ptr<CObjGerber> art) {
    kept_.push_back(std::move(slot));
    slot = std::move(art);
  }
  void GiveBack() {
    for (std::size_t i = 0; i < layers_.size() && i < doc_.Layers.size(); ++i)
      if (doc_.Layers[i]->Artwork.get() != layers_[i]) doc_.Layers[i]->Artwork = Take(layers_[i]);
    std::vector<std::unique_ptr<LayerArtwork>> board;
    for (LayerArtwork* art : board_) board.push_back(Take(art));
    doc_.BoardArtworks = std::move(board);
    doc_.Settings = settings_;
    for (const Size& size : sizes_) size.object->WidthX = size.x, size.object->WidthY = size.y;
  }

 private:
  std::unique_ptr<LayerArtwork> Take(LayerArtwork* art) {
    for (auto* held : {&kept_, &doc_.BoardArtworks})
      for (auto& p : *held)
        if (p.get() == art) return std::move(p);
    return nullptr;
  }

  struct Size {
    CPartObj* object;
    double x, y;
  };

  Document& doc_;
  const BoardSettings settings_;
  std::vector<LayerArtwork*> layers_, board_;
  std::vector<Size> sizes_;
  std::vector<std::unique_ptr<LayerArtwork>> kept_;
};

// A new artwork holding layer `layer` of the ".gbf" file `path`; null when the layer
// cannot be read.
std::unique_ptr<CObjGerber> LoadGbfLayer(Document& doc, CObjLayer* owner, int type, const std::string& path, int layer,
                                         int count, int digit, Messages& messages,
                                         const ImportProgress& progress = NoImportProgress()) {
  auto art = std::make_unique<CObjGerber>(owner, type);
  art->OrgPath = art->GbfPath = path;
  art->GbfLayerCount = count;
  art->GbfLayer = layer;
  art->Digit = digit;
  if (!art->Load(doc, path, layer, messages, progress)) return nullptr;
  return art;
}

// A copy of `old`'s settings loaded from the Gerber or drill source `path` (converted
// in the work folder); null, with a message naming the file, when it gives no copper
// or no hole.
std::unique_ptr<CObjGerber> LoadSourceLike(Document& doc, const CObjGerber& old, const std::string& path, bool drill,
                                           Messages& messages, const ImportProgress& progress) {
  auto art = std::make_unique<CObjGerber>(old.Owner, old.Type);
  CopyRowSettings(old, *art);
  const std::size_t errorsBefore = messages.Said(MessageKind::Error);
  if (drill) art->LoadDrill(doc, path, messages, progress);
  else art->LoadGerber(doc, path, messages, progress);
  if (progress.Stopped()) return nullptr;
  const bool usable = art->HasData() && (drill ? HoldsHoleOrSlot(*art) : !art->PrimKind.empty());
  if (usable) {
    if (drill) NoteHolesGivenTwice(doc, *art, messages, &old);
    return art;
  }
  // A reader that refused the file has said why; the file is not named twice.
  if (messages.Said(MessageKind::Error) > errorsBefore) return nullptr;
  SayNoData(path, drill, messages);
  return nullptr;
}

// The layer's artwork becomes `art`, owned by the layer.
void SetLayerArtwork(CObjLayer& layer, std::unique_ptr<CObjGerber> art, ArtworkBefore& before) {
  art->Owner = &layer;
  art->Type = 0;
  before.Replace(layer.Artwork, std::move(art));
}

// Positions in `BoardArtworks` of the drill objects, in row order.
std::vector<std::size_t> DrillPositions(const Document& doc) {
  std::vector<std::size_t> positions;
  for (std::size_t i = 0; i < doc.BoardArtworks.size(); ++i) {
    const auto* art = dynamic_cast<const CObjGerber*>(doc.BoardArtworks[i].get());
    if (art && art->Type == 1) positions.push_back(i);
  }
  return positions;
}

bool Selected(const std::vector<bool>& selected, std::size_t i) { return i < selected.size() && selected[i]; }

// The first selected index after `after` below `count`, or -1.
int NextSelected(const std::vector<bool>& selected, int after, int count) {
  for (int i = after + 1; i < count; ++i)
    if (Selected(selected, i)) return i;
  return -1;
}

// Hands out the files to the selected rows in order: surplus rows take the last file.
class FileWalk {
 public:
  explicit FileWalk(const std::vector<std::string>& paths) : paths_(paths) {}
  const std::string& Take() {
    const std::string& path = paths_[next_];
    if (next_ + 1 < paths_.size()) ++next_;
    return path;
  }

 private:
  const std::vector<std::string>& paths_;
  std::size_t next_ = 0;
};

// The assignments, which `before` can undo.
int AssignGerberFilesTo(Document& doc, const std::vector<bool>& selectedLayers, const std::vector<std::string>& paths,
                        Messages& messages, const ImportProgress& progress, ArtworkBefore& before);
int AssignDrillFilesTo(Document& doc, const std::vector<bool>& selectedRows, const std::vector<std::string>& paths,
                       Messages& messages, const ImportProgress& progress, ArtworkBefore& before);

// Runs `assign` (one of the two above) and then `afterRead`, both watched by `progress`:
// a stop gives the artwork and the board back as they were, and says nothing.
int AssignWatched(Document& doc, Messages& messages, const ImportProgress& progress,
                  const std::function<void()>& afterRead, const std::function<int(Messages&, ArtworkBefore&)>& assign) {
  ArtworkBefore before(doc);
  Messages said;
  const int done = assign(said, before);
  if (!progress.Stopped() && afterRead) afterRead();
  if (progress.Stopped()) {
    before.GiveBack();
    return 0;
  }
  messages.Append(said);
  return done;
}

}  // namespace

int IsMultiLayerGbf(const std::string& path, Messages& messages) {
  UserFileStream file(path, UserFile::kAnySize);  // four bytes are read
  if (!file.IsOpen()) {
    messages.Error(file.Missing() ? UiMessage::Key("$FILENOTFOUND", {path}).Text() : UserFileNotRead(path, file.Why()),
                   path);

    return -1;
  }
  char head[4] = {};
  if (!file.read(head, 4)) return 0;
  const std::string tag(head, 4);
  return tag == "CODE" || tag == "BORD" ? 1 : 0;
}

CObjGerber* LayerGerber(const Document& doc, int layer) {
  if (layer < 0 || layer >= static_cast<int>(doc.Layers.size())) return nullptr;
  return dynamic_cast<CObjGerber*>(doc.Layers[layer]->Artwork.get());
}

CObjGerber* DrillGerber(const Document& doc, int row) {
  const std::vector<std::size_t> positions = DrillPositions(doc);
  if (row < 0 || row >= static_cast<int>(positions.size())) return nullptr;
  return static_cast<CObjGerber*>(doc.BoardArtworks[positions[row]].get());
}

int AssignGerberFiles(Document& doc, const std::vector<bool>& selectedLayers, const std::vector<std::string>& paths,
                      Messages& messages, const ImportProgress& progress, const std::function<void()>& afterRead) {
  if (paths.empty()) return 0;
  return AssignWatched(doc, messages, progress, afterRead, [&](Messages& said, ArtworkBefore& before) {
    return AssignGerberFilesTo(doc, selectedLayers, paths, said, progress, before);
  });
}

namespace {

int AssignGerberFilesTo(Document& doc, const std::vector<bool>& selectedLayers, const std::vector<std::string>& paths,
                        Messages& messages, const ImportProgress& progress, ArtworkBefore& before) {
  const int layers = static_cast<int>(doc.Layers.size());
  FileWalk files(paths);
  int taken = 0;
  for (int layer = NextSelected(selectedLayers, -1, layers); layer >= 0;) {
    const std::string& path = files.Take();
    const int kind = IsMultiLayerGbf(path, messages);
    int last = layer;  // the last layer that took part of this file
    if (kind == 1) {
      const int count = CObjGerber::CountGbfLayers(path);
      int target = layer;
      for (int j = 0; j < count; ++j) {
        if (j > 0) target = NextSelected(selectedLayers, last, layers);
        if (target < 0) {
          messages.Warning(UiMessage::Key("$ERRINVGBF1").Text(), path);
          break;
        }
        CObjLayer& owner = *doc.Layers[target];
        auto art = LoadGbfLayer(doc, &owner, 0, path, j, count, -1, messages, progress);
        if (progress.Stopped()) return taken;
        if (art) {
          if (owner.Artwork) art->ParentLayer = owner.Artwork->ParentLayer;
          SetLayerArtwork(owner, std::move(art), before);
          ++taken;
        }
        last = target;
      }
    } else if (kind == 0) {
      CObjLayer& owner = *doc.Layers[layer];
      const CObjGerber* old = LayerGerber(doc, layer);
      CObjGerber blank(&owner, 0);
      auto art = LoadSourceLike(doc, old ? *old : blank, path, false, messages, progress);
      if (progress.Stopped()) return taken;
      if (art) {
        SetLayerArtwork(owner, std::move(art), before);
        ++taken;
      }
    }
    layer = NextSelected(selectedLayers, last, layers);
  }
  return taken;
}

}  // namespace

int AssignDrillFiles(Document& doc, const std::vector<bool>& selectedRows, const std::vector<std::string>& paths,
                     Messages& messages, const ImportProgress& progress, const std::function<void()>& afterRead) {
  if (paths.empty()) return 0;
  return AssignWatched(doc, messages, progress, afterRead, [&](Messages& said, ArtworkBefore& before) {
    return AssignDrillFilesTo(doc, selectedRows, paths, said, progress, before);
  });
}

namespace {

int AssignDrillFilesTo(Document& doc, const std::vector<bool>& selectedRows, const std::vector<std::string>& paths,
                       Messages& messages, const ImportProgress& progress, ArtworkBefore& before) {
  std::vector<std::size_t> positions = DrillPositions(doc);
  const int rows = static_cast<int>(positions.size());
  int made = 0;
  if (NextSelected(selectedRows, -1, rows) < 0) {
    // No row selected: every file adds rows at the end.
    for (const std::string& path : paths) {
      const int kind = IsMultiLayerGbf(path, messages);
      if (kind < 0) continue;
      if (kind == 1) {
        const int count = CObjGerber::CountGbfLayers(path);
        for (int j = 0; j < count; ++j) {
          auto art = LoadGbfLayer(doc, nullptr, 1, path, j, count, 0, messages, progress);
          if (progress.Stopped()) return made;
          if (art) {
            doc.BoardArtworks.push_back(std::move(art));
            ++made;
          }
        }
        continue;
      }
      CObjGerber blank(nullptr, 1);
      blank.Digit = 0;
      auto art = LoadSourceLike(doc, blank, path, true, messages, progress);
      if (!art) break;  // the files after one that cannot be used are not read (nor after a stop)
      doc.BoardArtworks.push_back(std::move(art));
      ++made;
    }
    return made;
  }
  FileWalk files(paths);
  for (int row = NextSelected(selectedRows, -1, rows); row >= 0;) {
    const std::string& path = files.Take();
    const int kind = IsMultiLayerGbf(path, messages);
    int last = row;
    if (kind == 1) {
      const int count = CObjGerber::CountGbfLayers(path);
      int target = row;
      bool first = true;
      for (int j = 0; j < count; ++j) {
        auto art = LoadGbfLayer(doc, nullptr, 1, path, j, count, 0, messages, progress);
        if (progress.Stopped()) return made;
        if (!art || !HoldsCircle(*art)) continue;  // a layer without holes takes no row
        if (!first) target = NextSelected(selectedRows, last, rows);
        if (target < 0) {
          messages.Warning(UiMessage::Key("$ERRINVGBF2").Text(), path);
          break;
        }
        before.Replace(doc.BoardArtworks[positions[target]], std::move(art));
        ++made;
        last = target;
        first = false;
      }
    } else if (kind == 0) {
      const auto& old = static_cast<const CObjGerber&>(*doc.BoardArtworks[positions[row]]);
      auto art = LoadSourceLike(doc, old, path, true, messages, progress);
      if (!art) break;  // the assignment ends at a file that cannot be used, or a stop
      before.Replace(doc.BoardArtworks[positions[row]], std::move(art));
      ++made;
    }
    row = NextSelected(selectedRows, last, rows);
  }
  return made;
}

}  // namespace

bool ReconvertDrill(Document& doc, int row, Messages& messages, const ImportProgress& progress) {
  const std::vector<std::size_t> positions = DrillPositions(doc);
  if (row < 0 || row >= static_cast<int>(positions.size())) return false;
  auto& slot = doc.BoardArtworks[positions[row]];
  auto& old = static_cast<CObjGerber&>(*slot);
  if (old.GbfLayerCount == -1 || old.OrgPath == kIdfArtworkPath) return false;
  // A layer taken from a drawing file is read again from that file: converting it
  // would make a one-layer copy and read its first layer instead.
  if (old.GbfLayerCount > 1 || HasGbfExtension(old.OrgPath) || IsMultiLayerGbf(old.OrgPath, messages) == 1)
    return old.Load(doc, old.OrgPath, std::max(old.GbfLayer, 0), messages, progress);
  auto art = LoadSourceLike(doc, old, old.OrgPath, true, messages, progress);
  if (!art) return false;
  slot = std::move(art);
  return true;
}

void DeleteLayerFiles(Document& doc, const std::vector<bool>& selectedLayers) {
  for (std::size_t i = 0; i < doc.Layers.size(); ++i) {
    if (!Selected(selectedLayers, i)) continue;
    CObjLayer& layer = *doc.Layers[i];
    auto art = std::make_unique<CObjGerber>(&layer, 0);
    art->ParentLayer = layer.LayerName;
    layer.Artwork = std::move(art);
  }
}

void DeleteDrillRows(Document& doc, const std::vector<bool>& selectedRows) {
  const std::vector<std::size_t> positions = DrillPositions(doc);
  for (std::size_t row = positions.size(); row-- > 0;)
    if (Selected(selectedRows, row))
      doc.BoardArtworks.erase(doc.BoardArtworks.begin() + static_cast<std::ptrdiff_t>(positions[row]));
}
