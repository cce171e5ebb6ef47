// The board built from IDF data: the outline object, one part per placement where
// the file puts it (top and bottom, every rotation), the hole artwork, the load
// options, and the real boards in millimetres and in thou.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "import/idf_board.h"
#include "import/idf_builder.h"
#include "import/idf_data.h"
#include "import/idf_reader.h"
#include "import/obj_gerber.h"
#include "model/document.h"
#include "model/obj_component.h"
#include "model/obj_polygon.h"
#include "run/layer_stack.h"
#include "tests/import/idf_test_util.h"
#include "tests/support/built_in_texts.h"
#include "tests/support/recording_host.h"
#include "tests/support/test_board.h"

namespace {

// Layers with the copper and insulation of a 1.6 mm board, as the board dialog makes them.
void MakeStack(Document& doc, int n) {
  AddLayers(doc, n);
  double z = 0;
  for (int i = 0; i < n; ++i) {
    CObjLayer& layer = *doc.Layers[i];
    layer.PositionZmax = z;
    layer.WidthHaisenZ = 0.035;
    layer.WidthZetuenZ = i + 1 < n ? (1.6 - n * 0.035) / (n - 1) : 0;
    z -= layer.WidthHaisenZ + layer.WidthZetuenZ;
  }
}

std::vector<const CPartObj_Part*> PartsOf(const CObjLayer& layer) {
  std::vector<const CPartObj_Part*> parts;
  for (const auto& object : layer.Objects) {
    if (object->HasTag(tags::kPart)) parts.push_back(static_cast<const CPartObj_Part*>(object.get()));
  }
  return parts;
}

class IdfBoard : public ::testing::Test {
 protected:
  // The whole import road without windows: read both files, prepare, load, build.
  void ImportInto(Document& doc, IdfData& idf, const std::string& emn, const std::string& emp, int layers = 4) {
    idf.IdfBoardPath = emn;
    idf.IdfLibraryPath = emp;
    ASSERT_TRUE(ReadIdf(idf, emn, false, said));
    ASSERT_TRUE(ReadIdf(idf, emp, true, said));
    ASSERT_TRUE(BuildIdfObjects(idf, said));
    TakeIdfIntoBoard(doc, idf);
    MakeStack(doc, layers);
    doc.Settings.IDFstate = 2;
    BuildIdfBoard(doc, idf, said);
  }

  // The prepared data's board on `layers` layers, as the board dialog's commit builds it.
  void BuildFrom(Document& doc, IdfData& idf, int layers = 2) {
    ASSERT_TRUE(BuildIdfObjects(idf, said));
    TakeIdfIntoBoard(doc, idf);
    MakeStack(doc, layers);
    doc.Settings.IDFstate = 2;
    BuildIdfBoard(doc, idf, said);
  }

  IdfData SmallBoard(const std::string& placements) {
    IdfData idf;
    ParseIdfText(idf,
                 ".BOARD_OUTLINE\n1.6\n0 0 0 0\n0 40 0 0\n0 40 40 0\n0 0 40 0\n0 0 0 0\n"
                 "1 30 30 0\n1 32 30 0\n1 32 32 0\n1 30 32 0\n1 30 30 0\n.END_BOARD_OUTLINE\n"
                 ".PLACEMENT\n" +
                     placements +
                     ".END_PLACEMENT\n"
                     ".DRILLED_HOLES\n0.3 1 1\n0.3 2 2\n0.3 3 3\n.END_DRILLED_HOLES\n"
                     ".ELECTRICAL\nR4x2 PN MM 1.2\n0 0 0 0\n0 4 0 0\n0 4 2 0\n0 0 2 0\n0 0 0 0\n.END_ELECTRICAL\n"
                     ".ELECTRICAL\nLOW PN MM 0.8\n0 0 0 0\n0 1 0 0\n0 1 1 0\n0 0 0 0\n.END_ELECTRICAL\n",
                 "small.emn", said);
    EXPECT_TRUE(BuildIdfObjects(idf, said));
    return idf;
  }

  RecordingHost host;
  Messages said;  // what the import said
};

TEST_F(IdfBoard, PartsSitWhereThePlacementPutsThemOnBothSides) {
  Document doc;
  IdfData idf = SmallBoard(
      "R4x2 PN TOP1\n10 20 0 90 TOP PLACED\n"
      "R4x2 PN BOT1\n10 20 0 90 BOTTOM PLACED\n"
      "LOW PN LOW1\n5 5 0 0 TOP PLACED\n");
  TakeIdfIntoBoard(doc, idf);
  MakeStack(doc, 4);
  // Parts hidden on both sides before the import: the parts it brings are shown.
  for (const auto& layer : doc.Layers) layer->isDrawParts = 0;
  doc.Settings.IDFstate = 2;
  BuildIdfBoard(doc, idf, said);
  EXPECT_EQ(doc.Layers[0]->isDrawParts, 1);
  EXPECT_EQ(doc.Layers[3]->isDrawParts, 1);
  EXPECT_EQ(doc.Layers[1]->isDrawParts, 0);  // no part of the import there

  const auto top = PartsOf(*doc.Layers[0]);
  const auto bottom = PartsOf(*doc.Layers[3]);
  ASSERT_EQ(top.size(), 2u);
  ASSERT_EQ(bottom.size(), 1u);
  // Created lowest first: the 0.8 mm part before the 1.2 mm one.
  EXPECT_EQ(top[0]->LongName, "LOW.LOW1");
  const CPartObj_Part& t = *top[1];
  EXPECT_EQ(t.LongName, "R4x2.TOP1");
  EXPECT_EQ(t.ShortName, "R4x2.TOP1");
  EXPECT_NEAR(t.PositionX, 8, 1e-12);
  EXPECT_NEAR(t.PositionY, 20, 1e-12);
  EXPECT_NEAR(t.WidthX, 2, 1e-12);
  EXPECT_NEAR(t.WidthY, 4, 1e-12);
  EXPECT_EQ(t.WidthZ, 1.2);
  EXPECT_EQ(t.PositionZ, 0);
  EXPECT_EQ(t.ParameterUSEHEAT, 0);
  EXPECT_EQ(t.ParameterHEAT, 0);
  // The bottom part is mirrored before it turns, and hangs below the last copper.
  const CPartObj_Part& b = *bottom[0];
  EXPECT_NEAR(b.PositionX, 8, 1e-12);
  EXPECT_NEAR(b.PositionY, 16, 1e-12);
  EXPECT_NEAR(b.WidthX, 2, 1e-12);
  EXPECT_NEAR(b.WidthY, 4, 1e-12);
  const CObjLayer& last = *doc.Layers[3];
  EXPECT_NEAR(b.PositionZ + b.WidthZ, last.PositionZmax - last.WidthHaisenZ, 1e-12);

  // The outline object: the outline with its cut-out.
  const CPartObj* outline = nullptr;
  for (const auto& object : doc.Layers[0]->Objects) {
    if (object->HasTag(tags::kPolygonCutout)) outline = object.get();
  }
  ASSERT_NE(outline, nullptr);
  const auto& loops = static_cast<const CPartObj_Mat0Pol*>(outline)->Loops;
  ASSERT_EQ(loops.LoopCount(), 2u);
  EXPECT_EQ(PolygonOrientation(loops.x[0], loops.y[0]), kOrientationOutline);

  // Three holes of 0.3 mm: circles of radius 0.00015 in drawing units (metres).
  ASSERT_EQ(doc.BoardArtworks.size(), 1u);
  const auto& holes = static_cast<const CObjGerber&>(*doc.BoardArtworks[0]);
  EXPECT_EQ(holes.OrgPath, kIdfArtworkPath);
  ASSERT_EQ(holes.PrimKind.size(), 3u);
  for (std::size_t j = 0; j < 3; ++j) {
    EXPECT_EQ(holes.PrimKind[j], CObjGerber::kCircle);
    EXPECT_DOUBLE_EQ(holes.PrimSize[j], 0.00015);
  }
  EXPECT_TRUE(said.empty());
}

// A component stands on its layer's copper, where every calculation puts it, so a
// placement's mounting offset is told with its line instead of being dropped without a
// word later; a 2.0 record has no offset.
TEST_F(IdfBoard, AMountingOffsetIsToldAndThePartStandsWhereItIsCalculated) {
  const BuiltInTexts builtInTexts;
  const std::string outline =
      ".BOARD_OUTLINE\n1.6\n0 0 0 0\n0 40 0 0\n0 40 40 0\n0 0 40 0\n0 0 0 0\n.END_BOARD_OUTLINE\n";
  const std::string library =
      ".ELECTRICAL\nBOX PN MM 2\n0 0 0 0\n0 4 0 0\n0 4 2 0\n0 0 2 0\n0 0 0 0\n.END_ELECTRICAL\n";
  const struct {
    const char* version;
    std::string record;
    const char* told;  // empty: nothing told
  } cases[] = {
      {"3.0", "10 10 1 0 TOP PLACED", "line 14: U1: mounting offset 1 mm"},
      {"3.0", "10 10 0.5 0 BOTTOM PLACED", "line 14: U1: mounting offset 0.5 mm"},
      {"3.0", "10 10 0 0 TOP PLACED", ""},
      {"3.0", "10 10 0 0 BOTTOM PLACED", ""},
      {"2.0", "10 10 90 TOP PLACED", ""},
      {"2.0", "10 10 90 BOTTOM PLACED", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.version) + " " + c.record);
    said.clear();
    Document doc;
    IdfData idf;
    ASSERT_TRUE(ParseIdfText(idf,
                             std::string(".HEADER\nBOARD_FILE ") + c.version + " \"t\" 2026/01/01.00:00:00 1\nb MM\n" +
                                 ".END_HEADER\n" + outline + ".PLACEMENT\nBOX PN U1\n" + c.record +
                                 "\n.END_PLACEMENT\n" + library,
                             "offset.emn", said));
    idf.IdfBoardPath = "offset.emn";
    BuildFrom(doc, idf);
    const bool top = c.record.find("TOP") != std::string::npos;
    const auto parts = PartsOf(*doc.Layers[top ? 0 : 1]);
    ASSERT_EQ(parts.size(), 1u);
    const CPartObj_Part& part = *parts[0];
    EXPECT_EQ(part.WidthZ, 2);
    // Where the import stands the part is where the calculation's stack keeps it.
    const double built = part.PositionZ;
    UpdateLayerStack(doc);
    EXPECT_DOUBLE_EQ(part.PositionZ, built);
    if (top) {
      EXPECT_DOUBLE_EQ(part.PositionZ, doc.Layers[0]->PositionZmax);
    } else {
      const CObjLayer& last = *doc.Layers[1];
      EXPECT_DOUBLE_EQ(part.PositionZ + part.WidthZ, last.PositionZmax - last.WidthHaisenZ);
    }
    const std::vector<std::string> texts = said.Texts();
    if (*c.told == 0) {
      EXPECT_TRUE(texts.empty()) << texts.front();
      continue;
    }
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(
        texts[0].find(
            "placements of offset.emn stand off the board by a mounting offset, which the calculation does not keep"),
        std::string::npos)
        << texts[0];
    EXPECT_NE(texts[0].find(c.told), std::string::npos) << texts[0];
  }
}

// The package name and the part number together pick the library outline: two parts of
// one package with different part numbers keep their own outlines, and a part number
// the library lacks gets no part, told with its line and what the library has.
TEST_F(IdfBoard, PackageAndPartNumberPickTheOutline) {
  const BuiltInTexts builtInTexts;
  Document doc;
  IdfData idf;
  idf.IdfBoardPath = "pair.emn";
  idf.IdfLibraryPath = "pair.emp";
  ParseIdfText(idf,
               ".BOARD_OUTLINE\n1.6\n0 0 0 0\n0 40 0 0\n0 40 40 0\n0 0 40 0\n0 0 0 0\n.END_BOARD_OUTLINE\n"
               ".PLACEMENT\nQFN PN82 U1\n10 10 0 0 TOP PLACED\nQFN PN44 U2\n20 20 0 0 TOP PLACED\n"
               "QFN PN99 U3\n30 30 0 0 TOP PLACED\n.END_PLACEMENT\n",
               "pair.emn", said);
  ParseIdfText(idf,
               ".ELECTRICAL\nQFN PN44 MM 1\n0 0 0 0\n0 4 0 0\n0 4 4 0\n0 0 4 0\n0 0 0 0\n.END_ELECTRICAL\n"
               ".ELECTRICAL\nQFN PN82 MM 1\n0 0 0 0\n0 8 0 0\n0 8 2 0\n0 0 2 0\n0 0 0 0\n.END_ELECTRICAL\n",
               "pair.emp", said);
  BuildFrom(doc, idf);
  std::map<std::string, const CPartObj_Part*> parts;
  for (const CPartObj_Part* p : PartsOf(*doc.Layers[0])) parts[p->LongName] = p;
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts.at("QFN.U1")->WidthX, 8);
  EXPECT_EQ(parts.at("QFN.U1")->WidthY, 2);
  EXPECT_EQ(parts.at("QFN.U2")->WidthX, 4);
  EXPECT_EQ(parts.at("QFN.U2")->WidthY, 4);
  EXPECT_EQ(said.Texts(), std::vector<std::string>{
                              "line 14: U3: package QFN, part number PN99 (the library's outlines of QFN are for part "
                              "number PN44, PN82)\n1 placements of pair.emn have no library outline of their package "
                              "and part number in pair.emp; they were left out."});
}

// A part is a heat source where its library outline gives its operating power, and
// only there.
TEST_F(IdfBoard, PartsTakeTheirHeatFromTheLibrarysOperatingPower) {
  Document doc;
  IdfData idf;
  ParseIdfText(idf,
               ".BOARD_OUTLINE\n1.6\n0 0 0 0\n0 40 0 0\n0 40 40 0\n0 0 40 0\n0 0 0 0\n.END_BOARD_OUTLINE\n"
               ".PLACEMENT\nHOT PN U1\n10 10 0 0 TOP PLACED\nCOLD PN R1\n20 20 0 0 BOTTOM PLACED\n.END_PLACEMENT\n"
               ".ELECTRICAL\nHOT PN MM 1\nPROP POWER_OPR 0.75\n0 0 0 0\n0 2 0 0\n0 2 2 0\n0 0 0 0\n"
               ".END_ELECTRICAL\n"
               ".ELECTRICAL\nCOLD PN MM 1\nPROP POWER_MAX 3\n0 0 0 0\n0 2 0 0\n0 2 2 0\n0 0 0 0\n"
               ".END_ELECTRICAL\n",
               "heat.emn", said);
  BuildFrom(doc, idf);
  const auto top = PartsOf(*doc.Layers[0]);
  const auto bottom = PartsOf(*doc.Layers[1]);
  ASSERT_EQ(top.size(), 1u);
  ASSERT_EQ(bottom.size(), 1u);
  EXPECT_EQ(top[0]->ParameterUSEHEAT, 1);
  EXPECT_EQ(top[0]->ParameterHEAT, 0.75);
  EXPECT_EQ(bottom[0]->ParameterUSEHEAT, 0);  // the maximum power is no operating heat
  EXPECT_EQ(bottom[0]->ParameterHEAT, 0);
}

TEST_F(IdfBoard, LoadOptionsChooseWhatIsBuilt) {
  struct Case {
    int outline, parts, holes;
  } cases[] = {{0, 1, 1}, {1, 0, 1}, {1, 1, 0}};
  for (const Case& c : cases) {
    Document doc;
    IdfData idf = SmallBoard("R4x2 PN TOP1\n10 20 0 90 TOP PLACED\n");
    idf.IdfLoadOutline = c.outline, idf.IdfLoadParts = c.parts, idf.IdfDrillAsVias = c.holes;
    TakeIdfIntoBoard(doc, idf);
    MakeStack(doc, 2);
    BuildIdfBoard(doc, idf, said);
    int outlines = 0;
    for (const auto& object : doc.Layers[0]->Objects) outlines += object->HasTag(tags::kPolygonCutout);
    EXPECT_EQ(outlines, c.outline);
    EXPECT_EQ(static_cast<int>(PartsOf(*doc.Layers[0]).size()), c.parts);
    EXPECT_EQ(static_cast<int>(doc.BoardArtworks.size()), c.holes);
  }
}

// Placements that reach the board without a library outline get no part, and one
// message names the first ten and counts the rest.
TEST_F(IdfBoard, PlacementsWithoutOutlineAreToldOnceAndCounted) {
  const BuiltInTexts builtInTexts;
  Document doc;
  IdfData idf = SmallBoard("R4x2 PN TOP1\n10 20 0 90 TOP PLACED\n");
  for (int i = 0; i < 25; ++i) {
    idf.IdfPlacePackage.push_back("GONE");
    idf.IdfPlacePartNumber.push_back("PN" + std::to_string(i));
    idf.IdfPlaceRefDes.push_back("U" + std::to_string(i));
    idf.IdfPlaceX.push_back(5), idf.IdfPlaceY.push_back(5), idf.IdfPlaceOffset.push_back(0);
    idf.IdfPlaceRotation.push_back(0), idf.IdfPlaceSide.push_back(IdfData::kTop);
  }
  TakeIdfIntoBoard(doc, idf);
  MakeStack(doc, 2);
  BuildIdfBoard(doc, idf, said);
  EXPECT_EQ(PartsOf(*doc.Layers[0]).size(), 1u);
  std::string told;
  for (int i = 0; i < 10; ++i)
    told += "line 0: U" + std::to_string(i) + ": package GONE, part number PN" + std::to_string(i) + "\n";
  EXPECT_EQ(said.Texts(), std::vector<std::string>{told + "... and 15 more.\nThese placements got no part."});
}

// Every part of the real boards: its box is the library outline turned by the
// placement's rotation and centred on the placement (the outlines of these files are
// centred rectangles), on the first layer for TOP and the last for BOTTOM.
TEST_F(IdfBoard, RealBoardsPlaceEveryPartWhereTheFileDoes) {
  for (const RealBoard& board : RealBoards()) {
    Document doc;
    IdfData idf;
    ImportInto(doc, idf, board.Emn(), board.Emp());
    const auto library = ReadReferenceLibrary(board);
    std::map<std::string, const CPartObj_Part*> parts;
    for (int layer : {0, 3}) {
      for (const CPartObj_Part* p : PartsOf(*doc.Layers[layer])) parts[p->LongName] = p;
    }
    const auto reference = ReadReferencePlacements(board);
    ASSERT_EQ(parts.size(), reference.size()) << board.name;
    for (const ReferencePlacement& r : reference) {
      const auto found = parts.find(r.package + "." + r.refdes);
      ASSERT_NE(found, parts.end()) << r.refdes;
      const CPartObj_Part& p = *found->second;
      const ReferenceOutline& o = library.at(r.package);
      const double w = o.maxX - o.minX, h = o.maxY - o.minY;
      const double c = std::fabs(std::cos(r.rotation * M_PI / 180)), s = std::fabs(std::sin(r.rotation * M_PI / 180));
      EXPECT_NEAR(p.PositionX + p.WidthX / 2, r.x + idf.IDFAllOfsX, 0.001) << r.refdes;
      EXPECT_NEAR(p.PositionY + p.WidthY / 2, r.y + idf.IDFAllOfsY, 0.001) << r.refdes;
      EXPECT_NEAR(p.WidthX, w * c + h * s, 0.001) << r.refdes;
      EXPECT_NEAR(p.WidthY, w * s + h * c, 0.001) << r.refdes;
      EXPECT_NEAR(p.WidthZ, o.height, 1e-9) << r.refdes;
      EXPECT_EQ(p.OwnerLayer, doc.Layers[r.bottom ? 3 : 0].get()) << r.refdes;
    }
  }
  EXPECT_TRUE(said.empty());
}

// The boxes of every part and the outline's points, for comparing two boards.
std::vector<double> BoardFigures(const Document& doc) {
  std::vector<double> figures;
  for (const auto& layer : doc.Layers) {
    for (const auto& o : layer->Objects) {
      figures.insert(figures.end(), {o->PositionX, o->PositionY, o->PositionZ, o->WidthX, o->WidthY, o->WidthZ});
      if (o->HasTag(tags::kPolygonCutout)) {
        const auto& loops = static_cast<const CPartObj_Mat0Pol&>(*o).Loops;
        for (std::size_t l = 0; l < loops.LoopCount(); ++l) {
          figures.insert(figures.end(), loops.x[l].begin(), loops.x[l].end());
          figures.insert(figures.end(), loops.y[l].begin(), loops.y[l].end());
        }
      }
    }
  }
  for (const auto& artwork : doc.BoardArtworks) {
    const auto& holes = static_cast<const CObjGerber&>(*artwork);
    figures.insert(figures.end(), holes.IdfHoleX.begin(), holes.IdfHoleX.end());
    figures.insert(figures.end(), holes.IdfHoleD.begin(), holes.IdfHoleD.end());
  }
  return figures;
}

TEST_F(IdfBoard, ThouAndMillimetresGiveTheSameBoard) {
  const RealBoard video = RealBoards()[0];
  Document mm, thou;
  IdfData idfMm, idfThou;
  ImportInto(mm, idfMm, video.Emn(), video.Emp());
  ImportInto(thou, idfThou, video.Path("_thou.emn"), video.Path("_thou.emp"));
  const std::vector<double> a = BoardFigures(mm), b = BoardFigures(thou);
  ASSERT_EQ(a.size(), b.size());
  ASSERT_GT(a.size(), 189u * 6);
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], 1e-6) << i;
  EXPECT_NEAR(idfThou.IdfBoardThickness, 1.6002, 1e-6);
  EXPECT_TRUE(said.empty());
}

TEST_F(IdfBoard, RotationsMinus90And270AreTheSame) {
  const RealBoard stickhub = RealBoards()[1];
  std::ifstream in(stickhub.Emn());
  std::stringstream text;
  text << in.rdbuf();
  const std::string original = text.str();
  std::string turned = original;
  int replaced = 0;
  for (std::size_t at = turned.find(" 270.000 "); at != std::string::npos; at = turned.find(" 270.000 ", at)) {
    turned.replace(at, 9, " -90.000 ");
    ++replaced;
  }
  ASSERT_GT(replaced, 0);
  ASSERT_NE(original.find(" -90.000 "), std::string::npos);  // the file itself holds both
  std::vector<double> figures[2];
  int k = 0;
  for (const std::string* board : std::vector<const std::string*>{&original, &turned}) {
    Document doc;
    IdfData idf;
    ParseIdfText(idf, *board, "stickhub.emn", said);
    ASSERT_TRUE(ReadIdf(idf, stickhub.Emp(), true, said));
    ASSERT_TRUE(BuildIdfObjects(idf, said));
    TakeIdfIntoBoard(doc, idf);
    MakeStack(doc, 2);
    BuildIdfBoard(doc, idf, said);
    figures[k++] = BoardFigures(doc);
  }
  EXPECT_EQ(figures[0], figures[1]);
}

}  // namespace

namespace {

// The area of a set's loops as they run (holes less).
double SignedArea(const CoordinateSide& xs, const CoordinateSide& ys) {
  double area = 0;
  for (std::size_t i = 0; i < xs.size(); ++i) area += PolygonDoubleArea(xs[i], ys[i]) / 2;
  return area;
}

double CheckedArea(const CDivideTria& t) {
  double area = 0;
  for (int i = 0; i < t.TriangleCount(); ++i) {
    EXPECT_GE(t.TriangleArea(i), 0) << "triangle " << i;
    area += t.TriangleArea(i);
  }
  return area;
}

// A board drawn in fine arcs: a round outline of 20,000 points with a notch, and a
// square and a round cut-out. Its preview covers the board, and its outline object the
// rest of the frame, each exactly.
TEST_F(IdfBoard, ADenseOutlineIsCoveredExactlyInsideAndOut) {
  constexpr int kPoints = 20000;
  std::string text = ".BOARD_OUTLINE\n1.6\n";
  for (int i = 0; i <= kPoints; ++i) {
    const double angle = 2 * 3.14159265358979323846 * (i % kPoints) / kPoints;
    const double radius = i % kPoints > kPoints / 100 && i % kPoints < kPoints / 50 ? 90 : 100;
    text += "0 " + std::to_string(100 + radius * std::cos(angle)) + " " +
            std::to_string(100 + radius * std::sin(angle)) + " 0\n";
  }
  text += "1 60 60 0\n1 80 60 0\n1 80 80 0\n1 60 80 0\n1 60 60 0\n2 140 140 0\n2 150 140 360\n.END_BOARD_OUTLINE\n";
  IdfData idf;
  ParseIdfText(idf, text, "round.emn", said);
  ASSERT_TRUE(BuildIdfObjects(idf, said));
  ASSERT_EQ(idf.IdfOutlineX.size(), 3u);
  const double board = SignedArea(idf.IdfOutlineX, idf.IdfOutlineY);
  EXPECT_NEAR(CheckedArea(idf.IdfBoardLoop), board, 1e-9 * board);

  Document doc;
  TakeIdfIntoBoard(doc, idf);
  MakeStack(doc, 2);
  BuildIdfBoard(doc, idf, said);
  const CPartObj_Pol* outline = nullptr;
  for (const auto& object : doc.Layers[0]->Objects)
    if (object->HasTag(tags::kPolygonCutout)) outline = static_cast<const CPartObj_Pol*>(object.get());
  ASSERT_NE(outline, nullptr);
  const CDivideTria& notBoard = outline->DisplayTriangles;
  const double frame = (notBoard.NodeX()[2] - notBoard.NodeX()[0]) * (notBoard.NodeY()[2] - notBoard.NodeY()[0]);
  EXPECT_NEAR(CheckedArea(notBoard), frame - board, 1e-9 * frame);
  EXPECT_TRUE(said.empty());
  EXPECT_TRUE(host.messages.empty());
  for (const std::string& line : host.logLines) EXPECT_EQ(line.find("Loop error"), std::string::npos) << line;
}

}  // namespace
