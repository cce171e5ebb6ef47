#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <limits>
#include <unordered_map>

#include "model/atomic_file.h"
#include "model/host.h"
#include "model/model_state.h"
#include "model/number_format.h"
#include "model/obj_component.h"
#include "model/obj_picture.h"
#include "model/obj_polygon.h"
#include "model/obj_wiring_area.h"
#include "model/project_check.h"
#include "model/project_file.h"
#include "model/read_limits.h"
#include "model/told_list.h"
#include "model/user_file.h"
#include "model/text_file.h"
#include "model/value_table.h"

namespace {

// A temporary save file last written more recently than this may still be growing.
constexpr std::chrono::seconds kSaveInProgressAge{10};

// The heat of an object in watts as a message gives it.
std::string WattsText(const CPartObj& object) { return FormatText("%g", HeatGiven(object)); }

// The first layer of each name, and its index, looked up at once: a file may hold
// hundreds of thousands of layers and as many objects naming them.
class LayersByName {
 public:
  explicit LayersByName(Document& doc) : doc_(doc) {
    first_.reserve(doc.Layers.size());
    for (std::size_t i = 0; i < doc.Layers.size(); ++i) first_.emplace(doc.Layers[i]->LayerName, i);
  }

  // The index of the first layer named as layer `index` is.
  std::size_t FirstOfName(std::size_t index) const { return first_.at(doc_.Layers[index]->LayerName); }

  CObjLayer* Named(const std::string& name) const {
    const auto found = first_.find(name);
    return found == first_.end() ? nullptr : doc_.Layers[found->second].get();
  }

 private:
  Document& doc_;
  std::unordered_map<std::string, std::size_t> first_;
};

// Loads an artwork's files from where the project says (a relative name beside the
// project). Artwork whose files cannot be loaded stays as it was read, so that no
// save loses it, and says so; the next load of the project tries again.
void LoadArtworkFiles(Document& doc, LayerArtwork& artwork, const std::string& place, Messages& messages,
                      Messages& logged, const YesNoQuestion& ask, const ImportProgress& progress) {
  artwork.PathAsWritten = artwork.OrgPath;
  const bool idf = artwork.Type == 1 && artwork.OrgPath == kIdfArtworkPath;
  const std::string source = idf ? artwork.OrgPath : ResolveProjectFile(artwork.OrgPath, ask);
  // Looked at by the road of files the user names: a pipe, a device, a folder or a
  // loop of links is told as what it is, never as a missing file.
  std::string refused;
  bool missing = false;
  if (!idf) {
    const UserFile look(source, UserFile::kAnySize);
    refused = look.Why();
    missing = look.Missing();
  }
  Messages said;  // what the reader says of the file
  if (refused.empty()) {
    artwork.CheckPlacementOnLoad = false;  // once all artwork is in (CheckArtworkPlacement)
    if (artwork.Type == 0) artwork.LoadGerber(doc, source, said, progress);
    else artwork.LoadDrill(doc, source, said, progress);
    artwork.CheckPlacementOnLoad = true;
    if (progress.Stopped()) return;  // the whole load is dropped
  }
  artwork.Missing = !artwork.HasData();
  if (!artwork.Missing) {
    messages.Append(said);
    return;
  }
  artwork.OrgPath = source;
  if (refused.empty()) {
    // The reader's first error about the file is why it was not loaded: said once, with
    // what follows from it.
    std::string why;
    for (const Message& m : said) {
      if (why.empty() && m.kind == MessageKind::Error && m.where == source) why = m.text;
      else messages.Add(m.kind, m.text, m.where);
    }
    logged.Note(why.empty() ? FillPlaceholders(TranslateText("$ARTWORKUNREADABLE"), {source, place})
                            : FillPlaceholders(TranslateText("$ARTWORKNOTLOADED"), {source, place, why}),
                source);
  } else if (missing) {
    logged.Note(FillPlaceholders(TranslateText("$ARTWORKMISSINGLOAD"), {source, place}), source);
  } else {
    logged.Note(FillPlaceholders(TranslateText("$ARTWORKREFUSED"), {source, place, refused}), source);
  }
}

// Drill holes are judged against the copper: only once every artwork is loaded.
void CheckArtworkPlacement(const Document& doc, Messages& messages) {
  for (const auto& layer : doc.Layers)
    if (layer->Artwork && !layer->Artwork->Missing) layer->Artwork->CheckPlacement(doc, messages);
  for (const auto& artwork : doc.BoardArtworks)
    if (!artwork->Missing) artwork->CheckPlacement(doc, messages);
}

// Objects and layer artwork go to the first layer of their name (names are unique in
// files this program writes; a hand-made file naming two layers alike must not give
// an object two owners). An object whose layer the board lacks is kept aside, named;
// returns how many layer artworks found no layer.
int AttachToLayers(Document& doc, ProjectSections& read, Messages& messages, const YesNoQuestion& ask,
                   const ImportProgress& progress) {
  int orphans = 0;
  const LayersByName layers(doc);
  // Layers whose names agree as far as the file holds them cannot be told apart by the
  // objects that name them: those objects all go to the first, which the user is told.
  for (std::size_t i = 0; i < doc.Layers.size(); ++i) {
    const std::size_t j = layers.FirstOfName(i);
    if (j == i) continue;
    messages.Warning(FillPlaceholders(TranslateText("$LAYERNAMESAME"),
                                      {std::to_string(j + 1), std::to_string(i + 1),
                                       ShownName(doc.Layers[i]->LayerName.substr(0, 40)), std::to_string(j + 1)}));
  }
  // The first few are named one by one, the rest counted: a file of a million such
  // objects gives a readable message, not a million lines.
  std::size_t withoutLayer = 0;
  for (auto& object : read.objects) {
    if (CObjLayer* layer = layers.Named(object->ParentLayer)) {
      layer->AttachObject(std::move(object));
    } else {
      if (++withoutLayer <= kToldItems)
        messages.Warning(
            FillPlaceholders(TranslateText("$NOLAYERLOAD"),
                             {ShownName(object->LongName), ShownName(object->ParentLayer), WattsText(*object)}),
            object->LongName);
      doc.ObjectsWithoutLayer.push_back(std::move(object));
    }
  }
  if (withoutLayer > kToldItems)
    messages.Warning(FillPlaceholders(TranslateText("$NOLAYERLOADMORE"), {std::to_string(withoutLayer - kToldItems)}));
  // What each artwork's files said goes to the log joined, a line for like ones.
  Messages logged;
  std::size_t section = 0;
  for (auto& artwork : read.artworks) {
    ++section;
    if (progress.Stopped()) break;
    if (artwork->Type == 0) {
      CObjLayer* layer = layers.Named(artwork->ParentLayer);
      if (!layer) {
        ++orphans;
        continue;
      }
      artwork->Owner = layer;
      layer->Artwork = std::move(artwork);
      LoadArtworkFiles(doc, *layer->Artwork, layer->LayerName, messages, logged, ask, progress);
    } else if (artwork->Type == 1) {
      artwork->Owner = nullptr;
      doc.BoardArtworks.push_back(std::move(artwork));
      LoadArtworkFiles(doc, *doc.BoardArtworks.back(), TranslateText("$BOARDPLACE"), messages, logged, ask, progress);
    } else {
      const std::string name = FillPlaceholders(TranslateText("$ARTWORKSECTIONNAME"),
                                                {std::to_string(section), std::to_string(artwork->Type)});
      messages.Error(FillPlaceholders(TranslateText("$ARTWORKTYPEUNKNOWN"), {name}), name);
    }
  }
  for (const Message& line : logged) LogMessage(line.text);
  if (progress.Stopped()) return orphans;
  CheckArtworkPlacement(doc, messages);
  return orphans;
}

std::string ProjectTooLargeText() {
  return FillPlaceholders(TranslateText("$PROJECTTOOLARGE"), {std::to_string(kMaxProjectFileBytes >> 20)});
}

// Why no project can be read from the path before it is opened ("" when it can be
// tried); every other reason comes from the road the file is opened by.
std::string WhyNotReadable(const std::string& path) { return path.empty() ? TranslateText("$PATHEMPTY") : ""; }

std::string UnreadableText(const std::string& path, const std::string& why) {
  return FillPlaceholders(TranslateText("$PROJECTUNREADABLE"), {path, why});
}

std::string CutShortText(const std::string& path, const std::string& lastWhole) {
  const std::string last = lastWhole.empty() ? "-" : lastWhole;
  return FillPlaceholders(TranslateText("$PROJECTCUTSHORT"), {path, last});
}

std::string LayerCountText(const std::string& path, const std::string& stored, int read) {
  const std::string& s = stored;
  const std::string r = std::to_string(read);
  return FillPlaceholders(TranslateText("$PROJECTLAYERSLOST"), {path, s, r, r});
}

// An integer key that held no number, as its refusal names it: "U1: ModeHeat = nan".
std::string NoNumberText(const ProjectSections::NoNumber& n) {
  const std::string owner = n.object ? n.object->LongName : n.section;
  return owner + ": " + n.key + " = " + n.text;
}

std::string OrphansText(int orphans) {
  return FillPlaceholders(TranslateText("$PROJECTORPHANS"), {std::to_string(orphans)});
}

// What a damaged text lost, said; what it holds is loaded all the same.
void TellDamage(const std::string& path, const ProjectSections& read, Messages& messages) {
  const ProjectCheck& check = read.check;
  // Where the file promises its end line, the end line alone tells whether it is whole.
  const bool cutShort = check.promisesEnd ? !check.hasEndLine : read.cutShort;
  if (cutShort) messages.Warning(CutShortText(path, read.lastCompleteSection), path);
  if (check.storedLayers > check.layerSections) {
    messages.Warning(LayerCountText(path, check.storedLayersText, static_cast<int>(read.layers.size())), path);
  }
  messages.Append(check.lost);
}

// Files of the old layout kept no layer thicknesses; they are taken from the layer's
// base wiring area and insulating layer.
void ConvertOldLayers(Document& doc, Messages& messages) {
  double z = 0;
  for (int k = 0; k < doc.LayerCount(); ++k) {
    CObjLayer& layer = *doc.Layers[k];
    const bool last = k == doc.LayerCount() - 1;
    if (layer.WidthHaisenZ != 0) continue;
    if (layer.GetObjectCount() < (last ? 1 : 2)) continue;
    messages.Warning(TranslateText("$ERRKALVOOLD"), TranslateText("$0003") + " " + layer.LayerName);
    const CPartObj& base = layer.Object(0);
    if (base.HasTag(tags::kWiringArea)) {
      layer.BaseCuRatio = static_cast<const CPartObj_HaisenBox&>(base).valRate;
    }
    layer.PositionZmax = z;
    layer.WidthHaisenZ = base.WidthZ;
    z -= layer.WidthHaisenZ;
    if (!last) {
      layer.WidthZetuenZ = layer.Object(1).WidthZ;
      z -= layer.WidthZetuenZ;
    }
  }
}

// What a load replaces, kept until it is done.
struct ProjectBefore {
  BoardSettings settings;
  WindowSettings window;
  std::string projectFile, projectPath;
  std::vector<std::unique_ptr<CObjLayer>> layers;
  std::vector<std::unique_ptr<LayerArtwork>> boardArtworks;
  std::vector<std::unique_ptr<CPartObj>> objectsWithoutLayer;
  std::vector<std::string> keysNotWhole;
  std::vector<std::string> keysNotInteger;
  std::vector<Document::SectionHeldTwice> sectionsHeldTwice;
};

void GiveBack(Document& doc, ProjectBefore before) {
  doc.Settings = before.settings;
  doc.Window = before.window;
  doc.ProjectFile = std::move(before.projectFile);
  GetModelState().CurrentProjectPath = before.projectPath;
  doc.Layers = std::move(before.layers);
  doc.BoardArtworks = std::move(before.boardArtworks);
  doc.ObjectsWithoutLayer = std::move(before.objectsWithoutLayer);
  doc.KeysNotWhole = std::move(before.keysNotWhole);
  doc.KeysNotInteger = std::move(before.keysNotInteger);
  doc.SectionsHeldTwice = std::move(before.sectionsHeldTwice);
}

}  // namespace

bool LoadProject(Document& doc, const std::string& path, Messages& messages, const YesNoQuestion& ask,
                 const ImportProgress& progress) {
  const std::string pathBefore = GetModelState().CurrentProjectPath;
  GetModelState().CurrentProjectPath = path;
  const std::string unreadable = WhyNotReadable(path);
  if (!unreadable.empty()) {
    messages.Error(UnreadableText(path, unreadable), path);
    return false;
  }
  // What saves killed before this open left beside the project goes now; a file
  // written in the last moments may be a save another instance is making.
  RemoveLeftoverTemporaries(path, std::filesystem::file_time_type::clock::now() - kSaveInProgressAge);
  ProjectSections read;
  std::string text;
  // A file that is no project (empty, binary, no section the reader knows) changes
  // nothing. Its [MAIN] keys, had it any, would have been taken: it has none. One
  // beyond the reader's bounds gives its [MAIN] keys back.
  const BoardSettings settingsBefore = doc.Settings;
  const WindowSettings windowBefore = doc.Window;
  std::string why;
  if (!ReadWholeTextFile(text, path, nullptr, kMaxProjectFileBytes, &why)) {
    messages.Error(UnreadableText(path, errno == EFBIG ? ProjectTooLargeText() : why), path);
    return false;
  }
  ReadProjectText(text, doc, read, ProjectReadMode::Project, progress);
  std::string().swap(text);
  if (progress.Stopped()) {
    doc.Settings = settingsBefore;
    doc.Window = windowBefore;
    GetModelState().CurrentProjectPath = pathBefore;
    return false;
  }
  if (!read.overLimit.empty()) {
    doc.Settings = settingsBefore;
    doc.Window = windowBefore;
    messages.Error(UnreadableText(path, read.overLimit), path);
    return false;
  }
  if (read.knownSections == 0) {
    doc.Settings = settingsBefore;
    doc.Window = windowBefore;
    messages.Error(UnreadableText(path, TranslateText("$PROJECTNOSECTION")), path);
    return false;
  }
  // The project before waits aside while the files its artwork names are read: a read
  // stopped by whoever waits for it gives it back whole.
  ProjectBefore before{settingsBefore,
                       windowBefore,
                       std::move(doc.ProjectFile),
                       pathBefore,
                       std::move(doc.Layers),
                       std::move(doc.BoardArtworks),
                       std::move(doc.ObjectsWithoutLayer),
                       std::move(doc.KeysNotWhole),
                       std::move(doc.KeysNotInteger),
                       std::move(doc.SectionsHeldTwice)};
  Messages told;
  TellDamage(path, read, told);
  if (doc.Settings.AnimeCur == 0) doc.Settings.AnimeCur = -1;
  std::error_code absoluteError;
  doc.ProjectFile = std::filesystem::absolute(path, absoluteError).string();

  doc.Layers.clear();
  doc.Settings.Dialog_LayerNum = static_cast<int>(read.layers.size());
  // The current layer is the one the project was saved with when one of its sides is
  // active, so that the active side is shown and saved again as it was; otherwise the
  // first (also for a file without the key, which leaves the last project's value), and
  // none in a project without layers.
  const int saved = doc.Settings.CurLayer;
  const bool savedIsActive = saved >= 0 && saved < static_cast<int>(read.layers.size()) &&
                             (read.layers[saved]->UsePartsOnly != 0 || read.layers[saved]->UseHaisenOnly != 0);
  doc.Settings.CurLayer = read.layers.empty() ? -1 : savedIsActive ? saved : 0;
  for (auto& layer : read.layers) doc.Layers.push_back(std::move(layer));
  doc.RenumberLayers();

  doc.BoardArtworks.clear();
  doc.ObjectsWithoutLayer.clear();
  doc.KeysNotWhole.clear();
  for (const ProjectSections::NoNumber& n : read.intsWithoutNumber) {
    doc.KeysNotWhole.push_back(NoNumberText(n));
    told.Warning(FillPlaceholders(TranslateText("$NONUMBERLOAD"), {doc.KeysNotWhole.back()}), path);
  }
  doc.KeysNotInteger.clear();
  for (const ProjectSections::NoNumber& n : read.intsNotInteger) {
    doc.KeysNotInteger.push_back(NoNumberText(n));
    told.Warning(FillPlaceholders(TranslateText("$NOTINTEGERLOAD"),
                                  {doc.KeysNotInteger.back(), std::to_string(std::numeric_limits<int>::min()),
                                   std::to_string(std::numeric_limits<int>::max())}),
                 path);
  }
  doc.SectionsHeldTwice = read.heldTwice;
  for (const Document::SectionHeldTwice& twice : read.heldTwice) {
    const std::string kept = std::to_string(twice.readLine), passed = std::to_string(twice.passedLine);
    told.Warning(FillPlaceholders(TranslateText("$SECTIONTWICE"), {twice.section, kept, passed, kept, passed}), path);
  }
  const int orphans = AttachToLayers(doc, read, told, ask, progress);
  if (progress.Stopped()) {
    GiveBack(doc, std::move(before));
    return false;
  }
  // Pictures whose images could not be loaded: many naming one image say it once.
  for (const auto& layer : doc.Layers)
    for (const auto& object : layer->Objects) TellImageRefusal(*object, told);
  for (const auto& object : doc.ObjectsWithoutLayer) TellImageRefusal(*object, told);
  messages.Append(told);
  if (orphans > 0) messages.Warning(OrphansText(orphans), path);
  for (auto& layer : doc.Layers) {
    layer->BringBaseWiringFirst(doc.Settings.Dialog_LayerDX, doc.Settings.Dialog_LayerDY);
    if (layer->GetObjectCount() > 0 && layer->Object(0).HasTag(tags::kWiringArea)) {
      layer->Object(0).PickPriority = 0;
    }
  }
  ConvertOldLayers(doc, messages);
  // Polygon objects keep only their loops in the file: their triangles, from which
  // the view draws them and the analysis grid takes their cells, are made again.
  for (auto& layer : doc.Layers) {
    for (auto& object : layer->Objects) {
      if (object->HasTag(tags::kPolygonWiring) || object->HasTag(tags::kPolygonCutout)) {
        static_cast<CPartObj_Pol&>(*object).BuildDisplayTriangles(&doc);
      }
    }
  }

  doc.NameLayers();
  // The parts list numbers the parts: the same project lists the same numbers whatever
  // was made or opened before it in the session, the later parts counting on from them.
  int parts = 0;
  for (auto& layer : doc.Layers)
    for (auto& object : layer->Objects)
      if (object->HasTag(tags::kPart)) object->PartNumber = ++parts;
  GetModelState().PartNumberCounter = parts;
  // A value no calculation can take is told now, while the user looks at the project,
  // not first when a calculation refuses it; nothing of the file is changed.
  TellValuesOutOfKind(doc, messages, path);
  for (const std::string& line : LayerBaseObjectLines(doc)) messages.Warning(line, path);
  doc.Services().TakeViewSettings(doc);
  // The grid, the result mode the project brings (or, for an undo step, the one the
  // window is in) and in result mode the calculation follow the commit
  // (shell/calculation_trigger.h).
  doc.Changes.Commit(Change::Project);
  doc.SavedVersion = doc.Changes.Version();
  return true;
}
