// Arbitrary small polygon sets (loops on a coarse integer grid, so that shared edges,
// repeated points, collinear runs and crossings are common) through the merge, the
// triangulation, the rasterisation and the polygon objects.
#include <cstdint>
#include <string>

#include "model/divide_tria.h"
#include "model/document.h"
#include "model/host.h"
#include "model/obj_polygon.h"
#include "model/polygon_boolean.h"
#include "model/polygon_raster.h"
#include "model/polygon_triangulation.h"

namespace {

class SilentHost : public Host {
 public:
  MsgAnswer MessageBox(const std::string&, const std::string&, MsgButtons) override { return MsgAnswer::Ok; }
};

// Byte 0: loop count (up to 6); per loop a vertex count (up to 24), then one byte
// per coordinate, x and y in turn, as signed values.
PolygonSet ReadLoops(const std::uint8_t* data, std::size_t size) {
  PolygonSet set;
  std::size_t at = 0;
  const auto next = [&]() -> int { return at < size ? data[at++] : 0; };
  const int loops = next() % 7;
  for (int i = 0; i < loops && at < size; ++i) {
    const int n = next() % 25;
    CoordinateArray x, y;
    for (int k = 0; k < n; ++k) {
      x.push_back(static_cast<std::int8_t>(next()));
      y.push_back(static_cast<std::int8_t>(next()));
    }
    set.AddLoop(x, y);
  }
  return set;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SilentHost host;
  SetHost(&host);
  const PolygonSet loops = ReadLoops(data, size);

  PolygonSet merged = loops;
  MergePolygonSet(merged.x, merged.y);
  TriangulationList list;
  TriangulatePolygonSet(merged.x, merged.y, list);

  Document doc;
  for (int i = -128; i <= 128; i += 16) {
    doc.MeshX.push_back(i);
    doc.MeshY.push_back(i * 0.75);
  }
  std::vector<int> mask;
  for (const CDivideTria& t : list) RasterisePolygonSet(t, doc.MeshX, doc.MeshY, mask);

  CPartObj_HaisenPol wiring;
  wiring.Loops = loops;
  wiring.Refit();
  wiring.BuildCellRects(doc);
  CPartObj_Mat0Pol board;
  board.Loops = loops;
  board.BuildCellRects(doc);
  SetHost(nullptr);
  return 0;
}
