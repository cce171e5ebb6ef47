// Copper layers written by open-source PCB tools convert without a message (but for the
// plot mode the gEDA layers never set), and the
// copper the ".gbf" records describe covers the board as much as an independent
// renderer (gerbv, at 5 and 25 times the resolution of a 1000-pixel-wide picture)
// found. The records are drawn with exact geometry (exact_geometry_raster.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "import/gerber_import.h"
#include "tests/import/exact_geometry_raster.h"
#include "tests/import/gbf_test_util.h"
#include "tests/support/legacy_gerber.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"

namespace {

struct Layer {
  const char* file;
  double x0, y0, x1, y1;  // board rectangle, metres
  double pixel;
  double reference;  // gerbv's supersampled copper fraction
  int areas, circles;
};

TEST(RealGerber, CopperLayersConvertAndCoverTheBoardAsRendered) {
  RecordingHost host;
  TempDir dir;
  const Layer layers[] = {
      {"StickHub-F_Cu.gbr", 0.14175, -0.120, 0.15825, -0.080, 10e-6, 0.636973, 585, 551},
      {"StickHub-B_Cu.gbr", 0.14175, -0.120, 0.15825, -0.080, 10e-6, 0.739933, 783, 707},
      {"LED.top.gbr", 0, 0, 0.0889, 0.08382, 20e-6, 0.050120, 81, 98},
      {"LED.bottom.gbr", 0, 0, 0.0889, 0.08382, 20e-6, 0.040197, 19, 98},
  };
  for (const Layer& layer : layers) {
    const std::string out = (dir / (std::string(layer.file) + ".gbf")).string();
    Messages said;
    ASSERT_TRUE(ConvertGerberToGbf(std::string(KALVO_TESTDATA_DIR) + "/import/" + layer.file, out, said));
    EXPECT_TRUE(SaidOnlyWhatTheLayerHolds(layer.file, said))
        << layer.file << ": " << (said.empty() ? "" : said.Texts().back());
    std::vector<GbfRecord> records;
    ASSERT_TRUE(ReadGbfRecords(out, records)) << layer.file;
    EXPECT_EQ(std::count_if(records.begin(), records.end(), [](auto& r) { return r.tag == "AREA"; }), layer.areas)
        << layer.file;
    EXPECT_EQ(std::count_if(records.begin(), records.end(), [](auto& r) { return r.tag == "CIRW"; }), layer.circles)
        << layer.file;
    ExactGeometryRaster raster(layer.x0, layer.y0, layer.x1, layer.y1, layer.pixel);
    DrawRecords(records, raster);
    EXPECT_NEAR(raster.Fraction(), layer.reference, 0.0005) << layer.file;
  }
}

}  // namespace
