#include "model/layer_artwork.h"

#include <utility>
#include <vector>

#include "model/layer.h"
#include "model/project_file.h"
#include "model/property_io.h"

namespace {

// Artwork that never holds data: loading does nothing, and artwork read from a
// project keeps its section as read, so that programs without the import layer
// write it back.
class StandInArtwork : public LayerArtwork {
 public:
  using LayerArtwork::LayerArtwork;
  void Serialize(PropertyIo& io) override {
    if (!io.IsWriting()) {
      io.String("ParentLayer", ParentLayer) || io.String("OrgPath", OrgPath) || io.Int("Type", Type);
      keys_.emplace_back(io.Key(), io.Value());
      return;
    }
    if (Owner) ParentLayer = Owner->LayerName;
    io.Section("GERBER");
    for (auto& [key, value] : keys_) {
      if (key == "ParentLayer") io.String("ParentLayer", ParentLayer);
      else if (key == "OrgPath") SerializeOrgPath(io);
      else if (key == "Type") io.Int("Type", Type);
      else io.String(key.c_str(), value);
    }
  }
  void LoadGerber(Document&, const std::string&, Messages&, const ImportProgress&) override {}
  void LoadDrill(Document&, const std::string&, Messages&, const ImportProgress&) override {}
  bool HasData() const override { return false; }

 private:
  std::vector<std::pair<std::string, std::string>> keys_;
};

ArtworkFactory& Factory() {
  static ArtworkFactory factory;
  return factory;
}

}  // namespace

void LayerArtwork::SerializeOrgPath(PropertyIo& io) {
  if (!io.IsWriting()) {
    io.String("OrgPath", OrgPath);
    return;
  }
  std::string text = ProjectPathText(PathAsWritten, OrgPath, io.Folder());
  // A name the file cannot keep as it is is told the first time it is written so (the
  // writer tells what it alters), not at every save of the project again.
  const std::string held = HeldPropertyText(text);
  if (held != text && !toldHeldPaths_.insert(held).second) text = held;
  io.String("OrgPath", text);
}

void SetArtworkFactory(ArtworkFactory factory) { Factory() = std::move(factory); }

std::unique_ptr<LayerArtwork> MakeArtwork(CObjLayer* owner, int type) {
  if (Factory()) return Factory()(owner, type);
  return std::make_unique<StandInArtwork>(owner, type);
}

namespace {
ArtworkDrawer& Drawer() {
  static ArtworkDrawer drawer;
  return drawer;
}
}  // namespace

void SetArtworkDrawer(ArtworkDrawer drawer) { Drawer() = std::move(drawer); }

void DrawArtwork(const Document& doc, const LayerArtwork& artwork, int pass, const double inverseView[16]) {
  if (Drawer()) Drawer()(doc, artwork, pass, inverseView);
}
