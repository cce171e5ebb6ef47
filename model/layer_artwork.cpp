#include "model/layer_artwork.h"

#include "model/property_io.h"

namespace {

// Artwork that never holds data: its section keys are accepted and forgotten,
// loading does nothing, and it is never saved.
class StandInArtwork : public LayerArtwork {
 public:
  using LayerArtwork::LayerArtwork;
  void Serialize(PropertyIo& io) override {
    io.String("ParentLayer", ParentLayer);
    io.String("OrgPath", OrgPath);
    io.Int("Type", Type);
  }
  void LoadGerber(Document&, const std::string&) override {}
  void LoadDrill(Document&, const std::string&) override {}
  bool HasData() const override { return false; }
};

ArtworkFactory& Factory() {
  static ArtworkFactory factory;
  return factory;
}

}  // namespace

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
