// Arbitrary bytes as the ".gbf" drawing file of a layer's artwork: its first and last
// layers read, built into triangles (uncut and cut by a rectangular cut-out) and
// rendered into the coverage bitmap of a small board.
#include <cstdint>
#include <memory>

#include "fuzz/import_fuzz_support.h"
#include "import/obj_gerber.h"
#include "model/document.h"
#include "model/layer.h"
#include "model/object_factory.h"

namespace {

std::unique_ptr<Document> SmallBoard() {
  InstallArtworkObjects();
  auto doc = std::make_unique<Document>();
  doc->Settings.Dialog_LayerDX = 20;
  doc->Settings.Dialog_LayerDY = 4;
  doc->Layers.push_back(std::make_unique<CObjLayer>());
  CObjLayer& layer = *doc->Layers.back();
  layer.LayerName = "L1";
  auto cutout = MakeBoardObject(tags::kCutout);
  cutout->PositionX = 5, cutout->PositionY = 1, cutout->WidthX = 2, cutout->WidthY = 2;
  cutout->ParentLayer = layer.LayerName;
  layer.AttachObject(std::move(cutout));
  return doc;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  QuietHost host;
  GetArtworkImportState().Reset();
  ScratchFile source(data, size, ".gbf");
  if (!source.ok()) return 0;
  auto doc = SmallBoard();
  CObjGerber& art = static_cast<CObjGerber&>(*doc->Layers.front()->Artwork);
  art.LoadGerber(*doc, source.path());
  art.GetDisplayName();
  const int layers = CObjGerber::CountGbfLayers(source.path());
  if (layers > 1) {
    art.GbfLayer = layers - 1;
    art.Load(*doc, source.path(), layers - 1);
  }
  return 0;
}
