// Arbitrary bytes as a ".gbf" drawing file read by an artwork object: its layers are
// counted, one layer is read, its primitives are turned into triangles and those are
// filled into a coverage bitmap.
#include <cstdint>
#include <vector>

#include "fuzz/import_fuzz_support.h"
#include "import/coverage_raster.h"
#include "import/obj_gerber.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  QuietHost host;
  ScratchFile source(data, size, ".gbf");
  if (!source.ok()) return 0;
  CObjGerber art(nullptr, size % 2 == 0 ? 0 : 1);
  const int layers = CObjGerber::CountGbfLayers(source.path());
  Messages messages;
  if (!art.ReadGbf(source.path(), layers > 1 ? 1 : 0, messages)) return 0;
  ArtworkGeometry geometry;
  art.BuildPolygons(size % 3 == 0 ? 30 : 0, {}, {}, geometry);
  std::vector<std::uint8_t> pixels;
  CoverageRaster raster(1000, 50, -5, -5, 10, 10, pixels);
  const auto& x = geometry.VertexX;
  const auto& y = geometry.VertexY;
  for (std::size_t f = 0; f + 2 < geometry.FaceIndex.size(); f += 3) {
    const int* v = &geometry.FaceIndex[f];
    raster.FillTriangle(x[v[0]], y[v[0]], x[v[1]], y[v[1]], x[v[2]], y[v[2]], 255);
  }
  return 0;
}
