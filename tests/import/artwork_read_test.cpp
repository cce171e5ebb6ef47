// The artwork's own reader of ".gbf" files: one layer into primitives, layer counts,
// and what it does with records it cannot use.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "import/gerber_import.h"
#include "import/gerber_shape.h"
#include "tests/import/artwork_support.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"
#include "tests/support/built_in_texts.h"

namespace {

constexpr double kSep = 1e20;

class ArtworkRead : public ::testing::Test {
 protected:
  void SetUp() override { GetArtworkImportState().Reset(); }
  std::string File(const std::string& bytes) { return dir.Write("a.gbf", bytes).string(); }
  RecordingHost host;
  TempDir dir;
  CObjGerber art{nullptr, 0};
  Messages said;  // what the readers said
};

TEST_F(ArtworkRead, ConvertedGerberHasOneLayerNamedAfterItsSource) {
  const auto source = dir.Write("top.gtl",
                                "%FSLAX46Y46*%\n%MOMM*%\n%ADD10C,0.200000*%\nD10*\n"
                                "X0Y0D02*\nG01*\nX1000000Y0D01*\nX1000000Y1000000D03*\nM02*\n");
  const std::string gbf = (dir / "top.gtl.gbf").string();
  ASSERT_TRUE(ConvertGerberToGbf(source.string(), gbf, said));
  EXPECT_EQ(CObjGerber::CountGbfLayers(gbf), 1);
  ASSERT_TRUE(art.ReadGbf(gbf, 0, said));
  ASSERT_EQ(art.LayerNames.size(), 1u);
  EXPECT_EQ(art.LayerNames[0], "top");
  EXPECT_EQ(art.GetDisplayName(), "top");
  EXPECT_EQ(art.LayerTransforms.size(), 1u);
  EXPECT_EQ(art.LayerIds, std::vector<std::string>{"0-1"});
  ASSERT_EQ(art.PrimKind.size(), 2u);
  EXPECT_EQ(art.PrimKind[0], CObjGerber::kPolyline);
  EXPECT_DOUBLE_EQ(art.PrimSize[0], 0.0002);
  EXPECT_EQ(art.PrimKind[1], CObjGerber::kCircle);
  EXPECT_TRUE(said.empty());
}

TEST_F(ArtworkRead, TakesOnlyTheRequestedLayerAndRefusesAMissingOne) {
  const BuiltInTexts builtInTexts;
  const std::string path =
      File(GbfWithLayers({CircleRecord(0, 0, 1e-3), RectRecord(0, 0, 1e-3, 1e-3) + CircleRecord(0, 0, 2e-3),
                          OvalRecord(0.01, 0.02, 0.004, 0.002)}));
  EXPECT_EQ(CObjGerber::CountGbfLayers(path), 3);
  ASSERT_TRUE(art.ReadGbf(path, 2, said));
  ASSERT_EQ(art.PrimKind, std::vector<int>{CObjGerber::kOval});
  EXPECT_EQ(art.PrimX[0], (CoordinateArray{0.01, 0.004}));
  EXPECT_EQ(art.PrimY[0], (CoordinateArray{0.02, 0.002}));
  EXPECT_EQ(art.LayerIds, std::vector<std::string>{"0-3"});

  EXPECT_FALSE(art.ReadGbf(path, 3, said));
  EXPECT_EQ(said.Texts(), std::vector<std::string>{"The drawing file " + path + " cannot be read."});
  EXPECT_EQ(art.PrimKind, std::vector<int>{CObjGerber::kOval});  // unchanged
  EXPECT_FALSE(art.ReadGbf((dir / "missing.gbf").string(), 0, said));
}

TEST_F(ArtworkRead, PrimitiveRecords) {
  const std::string path =
      File(GbfWithLayers({PolyRecord(2e-4, {{0, 0}, {0, 0}, {1, 0}}) + RectRecord(0.001, 0.002, 0.004, 0.002) +
                          ArcRecord(3e-4, 0.5, 0.6, 0.1, 1.2, 0.25) + HoleRecord(0.003, 0.004, 0.0005)}));
  ASSERT_TRUE(art.ReadGbf(path, 0, said));
  ASSERT_EQ(art.PrimKind.size(), 4u);
  EXPECT_EQ(art.PrimX[0], (CoordinateArray{0, 1}));
  EXPECT_EQ(art.PrimY[0], (CoordinateArray{0, 0}));
  EXPECT_EQ(art.PrimKind[1], CObjGerber::kRegion);
  EXPECT_EQ(art.PrimX[1], (CoordinateArray{kSep, 0.001, 0.005, 0.005, 0.001}));
  EXPECT_EQ(art.PrimY[1], (CoordinateArray{kSep, 0.002, 0.002, 0.004, 0.004}));
  EXPECT_EQ(art.PrimX[2], (CoordinateArray{0.5, 0.1, 0.25}));
  EXPECT_EQ(art.PrimY[2], (CoordinateArray{0.6, 1.2, 0}));
  EXPECT_DOUBLE_EQ(art.PrimSize[2], 3e-4);
  EXPECT_EQ(art.PrimKind[3], CObjGerber::kCircle);
  EXPECT_DOUBLE_EQ(art.PrimSize[3], 0.0005);
}

std::string Sub(const char* tag, std::initializer_list<double> values) {
  return Record(tag, values.size() ? 1 : 0, static_cast<std::int32_t>(values.size() * 8), Reals(values));
}

TEST_F(ArtworkRead, AreaContoursArcsAndUnsupportedSubRecords) {
  const BuiltInTexts builtInTexts;
  const std::string area = Record("AREA", 0, 1) + Sub("LPD ", {}) + Sub("LINE", {0, 0, 1, 0}) +
                           Sub("LINE", {1, 0, 1, 1}) + Sub("LINE", {1, 1, 0, 1}) + Sub("LINE", {0, 1, 0, 0}) +
                           Sub("LPC ", {}) + Sub("CIRC", {0.5, 0.5, 0.1}) + Sub("OVAC", {0.2, 0.2, 0.1, 0.05}) +
                           Sub("SPLN", {1, 2, 3}) + Sub("ARC ", {0, 0, 0, M_PI / 2, 1}) + Sub("ENDA", {});
  const std::string path = File(GbfWithLayers({area + area + CircleRecord(0, 0, 1e-3)}));
  ASSERT_TRUE(art.ReadGbf(path, 0, said));
  // An unknown sub-record is passed over without losing the records after it.
  ASSERT_EQ(art.PrimKind, (std::vector<int>{CObjGerber::kRegion, CObjGerber::kRegion, CObjGerber::kCircle}));
  const CoordinateArray& x = art.PrimX[0];
  const CoordinateArray& y = art.PrimY[0];
  // Circles and arcs within the curve tolerance: chords straying at most 1 micrometre.
  const std::size_t circle = ChordsForArc(0.1, 2 * M_PI), arc = ChordsForArc(1, M_PI / 2);
  EXPECT_GE(circle, 200u);
  CoordinateArray stadiumX, stadiumY;  // the clear oval's outline, on its own
  AppendStadium(0.2, 0.2, 0.05, 0.025, stadiumX, stadiumY);
  const std::size_t stadium = stadiumX.size();
  ASSERT_EQ(x.size(), 1u + 4 + 1 + circle + stadium + arc);
  EXPECT_EQ(x[0], kSep);
  EXPECT_EQ(x[5], kSep);
  EXPECT_NEAR(x[6], 0.5 + 0.1 * std::cos(2 * M_PI / circle), 1e-15);
  EXPECT_LE(0.1 * (1 - std::cos(M_PI / circle)), 1e-6);
  // The clear oval of 0.1 x 0.05 about (0.2, 0.2): a stadium whose caps have radius
  // 0.025 and centres 0.025 left and right of the middle.
  const auto oval = [&](std::size_t k) { return std::make_pair(x[6 + circle + k], y[6 + circle + k]); };
  EXPECT_NEAR(oval(0).first, 0.175, 1e-15);
  EXPECT_NEAR(oval(0).second, 0.225, 1e-15);
  EXPECT_NEAR(oval(stadium / 4).first, 0.15, 1e-15);  // the leftmost point, on the circle
  EXPECT_NEAR(oval(stadium - 1).first, 0.225, 1e-15);
  EXPECT_NEAR(y.back(), 1.0, 1e-15);  // the arc ends at 90 degrees
  EXPECT_EQ(said.Texts(),
            std::vector<std::string>{
                "A region of the drawing file holds a part the reader does not follow (SPLN); it was left out."});
}

TEST_F(ArtworkRead, CorruptArcSweepInAnAreaDrawsOneFullTurn) {
  // A sweep of a million radians once made a contour of 100,000 points, which took the
  // triangulation minutes; a thousand points scattered round the circle still took the
  // merge seconds.
  const std::string area = Record("AREA", 0, 1) + Sub("LPD ", {}) + Sub("LINE", {0, 0, 1, 0}) +
                           Sub("ARC ", {0, 0, 0, 1e6, 1}) + Sub("ENDA", {});
  ASSERT_TRUE(art.ReadGbf(File(GbfWithLayers({area})), 0, said));
  ASSERT_EQ(art.PrimKind, std::vector<int>{CObjGerber::kRegion});
  const CoordinateArray& x = art.PrimX[0];
  const CoordinateArray& y = art.PrimY[0];
  const std::size_t turn = ChordsForArc(1, 2 * M_PI);
  ASSERT_EQ(x.size(), 1u + 1 + turn);
  EXPECT_NEAR(x[2], std::cos(2 * M_PI / turn), 1e-12);  // one chord on
  EXPECT_NEAR(y[2], std::sin(2 * M_PI / turn), 1e-12);
  EXPECT_NEAR(x.back(), 1, 1e-12);  // back where it began
  EXPECT_NEAR(y.back(), 0, 1e-12);
  ArtworkGeometry geometry;
  art.BuildPolygons(0, {}, {}, geometry);
}

TEST_F(ArtworkRead, DebugSwitchDumpsAreaContours) {
  const std::string area = Record("AREA", 0, 1) + Sub("LPD ", {}) + Sub("LINE", {0, 0, 1, 0}) +
                           Sub("LINE", {1, 0, 1, 1}) + Sub("LPC ", {}) + Sub("RECC", {0.25, 0.5, 0.5, 0.25}) +
                           Sub("ENDA", {});
  const std::string path = File(GbfWithLayers({area}));
  const std::string folder = dir.path().string() + "/";
  ASSERT_TRUE(art.ReadGbf(path, 0, said, folder));
  EXPECT_FALSE(std::filesystem::exists(dir / "AREA___00001_000.txt"));
  GetArtworkImportState().DebugPolygonDumpSwitch = 1;
  ASSERT_TRUE(art.ReadGbf(path, 0, said, folder));
  EXPECT_EQ(TempDir::Read(dir / "AREA___00001_000.txt"), "1,0,0\n1,1,0\n");
  EXPECT_EQ(TempDir::Read(dir / "AREA___00001_001.txt"), "0.25,0.5,0\n0.75,0.5,0\n0.75,0.75,0\n0.25,0.75,0\n");
}

TEST_F(ArtworkRead, TagsAreCaseSensitiveAndBadRecordsAreSkippedWhole) {
  std::string badTran = Record("TRAN", 1, 72, std::string(72, '\0'));
  std::string lower = Record("circ", 1, 32, Reals({0, 0, 1, 1}));
  std::string shortRect = Record("RECT", 2, 16, Reals({0, 10, 0, 0}));
  const std::string path = File(GbfWithLayers({badTran + lower + shortRect + CircleRecord(0.001, 0.002, 0.003)}));
  ASSERT_TRUE(art.ReadGbf(path, 0, said));
  EXPECT_EQ(art.LayerTransforms.size(), 1u);  // the identity of the layer head only
  ASSERT_EQ(art.PrimKind, std::vector<int>{CObjGerber::kCircle});
  EXPECT_EQ(art.PrimX[0], CoordinateArray{0.001});
  EXPECT_EQ(said.Texts(), (std::vector<std::string>{"circ", "RECT"}));
}

// A damaged drawing file may hold numbers no board has: a point at 1e239 m, one of
// 3e-322 (too small to be stored whole), a radius of 11 m, an angle or a side that is
// no number, a transform of 1e200, an area's arc centred at 1e185 m. Such values once
// kept the triangulation and the merge busy for minutes on a dozen points. Each record
// holding one is left out whole and the user told once, the first named by its byte;
// the rest of the layer is read, lengths of up to 10 m included.
TEST_F(ArtworkRead, RecordsOfNumbersNoBoardHasAreLeftOutAndTold) {
  const BuiltInTexts builtInTexts;
  const std::string far = PolyRecord(2e-4, {{0, 0}, {1e239, 0}});
  const std::string area = Record("AREA", 0, 1) + Sub("LPD ", {}) + Sub("LINE", {0, 0, 1, 0}) +
                           Sub("ARC ", {2, 1.9e185, 0, 1, 1e-3}) + Sub("LINE", {1, 0, 1, 1}) + Sub("ENDA", {});
  const std::string records = far + PolyRecord(2e-4, {{0, 0}, {3e-322, 1e-3}}) + CircleRecord(0, 0, 11) +
                              ArcRecord(3e-4, 0.5, 0.6, NAN, 1.2, 0.25) + RectRecord(0, 0, INFINITY, 1) +
                              Record("TRAN", 1, 128, Reals({1e200, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1})) +
                              area + CircleRecord(0.001, 0.002, 0.003) + PolyRecord(2e-4, {{-10, 0}, {10, 0}});
  const std::string bytes = GbfWithLayers({records});
  const std::string path = File(bytes);
  ASSERT_TRUE(art.ReadGbf(path, 0, said));
  EXPECT_EQ(art.PrimKind, (std::vector<int>{CObjGerber::kCircle, CObjGerber::kPolyline}));
  EXPECT_EQ(art.LayerTransforms.size(), 1u);  // the identity of the layer head only
  EXPECT_EQ(said.Texts(), std::vector<std::string>{
                              path +
                              ": 7 records hold numbers no board has (a length beyond 10 m, a value that is not a "
                              "number or infinite, or one too small to be stored whole); they were left out, the "
                              "first being the POLY record at byte " +
                              std::to_string(bytes.find(far)) + "."});
}

// The inputs that kept the fuzzed artwork build busy for 317 s (the triangulation of a
// polyline of 12 points from 1e-322 to 1e239 m) and 89 s (the merge of an area holding
// a point at 1e185 m): their records are told and left out, and what is left builds
// into a few thousand edges.
TEST_F(ArtworkRead, DrawingFilesOfNumbersBeyondMeasureAreToldAndBuildAtOnce) {
  const BuiltInTexts builtInTexts;
  for (const char* name : {"poly_of_numbers_beyond_measure.gbf", "area_point_beyond_measure.gbf"}) {
    const std::string path = std::string(KALVO_SOURCE_DIR "/fuzz/corpus/gbf_artwork/") + name;
    said = Messages();
    ASSERT_TRUE(art.ReadGbf(path, 0, said)) << name;
    const std::vector<std::string> texts = said.Texts();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
      return t.find("records hold numbers no board has") != std::string::npos;
    })) << name;
    ArtworkGeometry geometry;
    art.BuildPolygons(30, {}, {}, geometry);
    EXPECT_LT(geometry.EdgeCount(), 100000) << name;
  }
}

// A hostile drawing file of many 28-byte circles inside areas once asked for 65,536
// points each, gigabytes in all. Past the allowance no board reaches each keeps to a
// thousand chords, and a layer whose outlines take more points than any board's is
// refused with the bound named: the artwork keeps what it held.
TEST_F(ArtworkRead, OutlinesOfMorePointsThanAnyBoardsAreRefused) {
  const BuiltInTexts builtInTexts;
  std::string circles = Record("AREA", 0, 1) + Sub("LPD ", {}) + Sub("RECC", {-5, -5, 10, 10});
  for (int k = 0; k < 1000; ++k) circles += Sub("LPC ", {}) + Sub("CIRC", {0, 0, 10});
  circles += Sub("ENDA", {});
  ASSERT_TRUE(art.ReadGbf(File(GbfWithLayers({circles})), 0, said));
  ASSERT_EQ(art.PrimKind, std::vector<int>{CObjGerber::kRegion});
  const long long wanted = 1000LL * ChordsForArc(10, 2 * M_PI);
  EXPECT_GT(wanted, 7000000);
  EXPECT_LE(static_cast<long long>(art.PrimX[0].size()),
            5 + 2000 + 1000LL * EdgeAllowance::kPlainEdges + EdgeAllowance::kSpareEdges);

  art.MaxOutlinePoints = 100000;
  const std::string path = File(GbfWithLayers({circles}));
  EXPECT_FALSE(art.ReadGbf(path, 0, said));
  EXPECT_EQ(said.Texts().back(), "The drawing file " + path +
                                     " makes more than 100000 points of outlines (its arcs and circles drawn with "
                                     "chords), more than any board has: the artwork was not taken.");
  EXPECT_EQ(art.PrimKind, std::vector<int>{CObjGerber::kRegion});  // what it held

  // Loaded as a layer's artwork: the layer keeps the artwork it had, and the user is told why.
  auto doc = ArtworkBoardDoc(50, 50, dir.path().string() + "/");
  CObjGerber& layer = LayerArt(*doc);
  const std::string good = dir.Write("good.gbf", GbfWithLayers({CircleRecord(0.01, 0.01, 0.005)})).string();
  layer.LoadGerber(*doc, good, said);
  ASSERT_TRUE(layer.HasData());
  layer.MaxOutlinePoints = 100000;
  Messages told;
  layer.LoadGerber(*doc, path, told);
  EXPECT_EQ(layer.GbfPath, good);
  EXPECT_EQ(layer.PrimKind, std::vector<int>{CObjGerber::kCircle});
  ASSERT_EQ(told.Texts().size(), 1u);
  EXPECT_NE(told.Texts()[0].find("the artwork was not taken"), std::string::npos);
}

// Forty rings piled about one centre inside an area: merging and triangulating them
// compares the points of every ring with those of every other. Past the work the
// artwork allows (here none but its share per point) the layer keeps the artwork it
// had, and the user is told why.
TEST_F(ArtworkRead, OutlinesPiledPastTheWorkAreRefused) {
  const BuiltInTexts builtInTexts;
  std::string rings = Record("AREA", 0, 1) + Sub("LPD ", {}) + Sub("RECC", {-1, -1, 2, 2});
  for (int k = 0; k < 40; ++k) rings += Sub("LPC ", {}) + Sub("CIRC", {0, 0, 0.5 + k * 1e-3});
  rings += Sub("ENDA", {});
  const std::string path = dir.Write("rings.gbf", GbfWithLayers({rings})).string();
  auto doc = ArtworkBoardDoc(50, 50, dir.path().string() + "/");
  CObjGerber& layer = LayerArt(*doc);
  const std::string good = dir.Write("good.gbf", GbfWithLayers({CircleRecord(0.01, 0.01, 0.005)})).string();
  layer.LoadGerber(*doc, good, said);
  ASSERT_TRUE(layer.HasData());
  layer.BuildWorkBase = 0;
  Messages told;
  layer.LoadGerber(*doc, path, told);
  EXPECT_EQ(layer.GbfPath, good);
  EXPECT_EQ(layer.PrimKind, std::vector<int>{CObjGerber::kCircle});
  EXPECT_EQ(told.Texts(), std::vector<std::string>{"The drawing file " + path +
                                                   " piles its outlines onto one another more thickly than the "
                                                   "program can work through in reasonable time, more than any "
                                                   "board has: the artwork was not taken."});
}

TEST_F(ArtworkRead, CutFilesKeepWhatWasRead) {
  std::string bytes = GbfWithLayers({CircleRecord(0, 0, 1e-3) + CircleRecord(0, 0, 2e-3)});
  bytes.resize(bytes.size() - 4 - 20);  // into the second circle
  ASSERT_TRUE(art.ReadGbf(File(bytes), 0, said));
  EXPECT_EQ(art.PrimKind.size(), 1u);
}

}  // namespace
