#include "run/solver_input.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "model/document.h"
#include "model/number_format.h"
#include "model/obj_component.h"
#include "model/obj_cooling.h"
#include "model/obj_wiring_area.h"
#include "model/object_factory.h"
#include "run/enclosure_estimate.h"
#include "run/solver_file_road.h"
#include "solver/solver_entry.h"
#include "model/messages.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"

namespace {

std::string Golden(const std::string& name) {
  return TempDir::Read(std::string(KALVO_TESTDATA_DIR) + "/solver_input/" + name);
}

CPartObj& AddObject(CObjLayer& layer, const char* tag, const char* name, double x, double y, double z, double dx,
                    double dy, double dz, double rho, double cp) {
  auto made = MakeBoardObject(tag);
  CPartObj& o = *made;
  o.SetNames(name, name);
  o.PositionX = x, o.PositionY = y, o.PositionZ = z;
  o.WidthX = dx, o.WidthY = dy, o.WidthZ = dz;
  o.ParameterRHO = rho;
  o.ParameterCP = cp;
  layer.AttachObject(std::move(made));
  return o;
}

// One 10 x 10 mm layer with its base wiring area (50 % copper), a zero-thickness
// insulation and one 1.5 W component hanging under it (a one-layer board's parts sit
// on its last layer).
void BuildOneLayerBoard(Document& doc) {
  doc.Settings.Title = "t1";
  doc.Settings.Dialog_LayerDX = 10;
  doc.Settings.Dialog_LayerDY = 10;
  doc.Settings.AtmsTemp = 20;
  doc.Settings.RadiationTemp = 50;
  doc.Settings.Syuusoku = 0.001;
  auto layer = std::make_unique<CObjLayer>();
  layer->LayerIndex = 0;
  layer->PositionZmax = 0;
  layer->WidthHaisenZ = 0.035;
  layer->WidthZetuenZ = 0;
  auto& base = AddObject(*layer, "HAISENBOX", "L1", 0, 0, -0.035, 10, 10, 0.035, 8900, 385);
  static_cast<CPartObj_HaisenBox&>(base).valRate = 50;
  AddObject(*layer, "ZETUEN", "Z1", 0, 0, -0.035, 10, 10, 0, 1800, 900);
  auto& part = static_cast<CPartObj_Part&>(AddObject(*layer, "PART", "U1", 3, 4, -1.035, 4, 2, 1, 2000, 800));
  part.ParameterCAP = 10;
  part.ParameterHEAT = 1.5;
  part.ParameterUSEHEAT = 1;
  part.ParameterRADRAT = 0.9;
  part.ParameterHOSEI = 1;
  part.ParameterSTSNTK = 0;
  doc.Layers.push_back(std::move(layer));
  doc.MeshX = {0, 3, 7, 10};
  doc.MeshY = {0, 4, 6, 10};
  doc.MeshZ = {-2.035, -1.035, -0.035, 0, 1};
}

}  // namespace

TEST(SolverInput, OneLayerBoardWithOnePartMatchesGolden) {
  RecordingHost host;
  Messages said;
  TempDir dir;
  Document doc;
  BuildOneLayerBoard(doc);
  const std::string sPath = (dir / "t1.s").string();
  ASSERT_TRUE(WriteSolverInput(doc, sPath, SolverInputOptions{1, 2, false}, said));
  EXPECT_EQ(TempDir::Read(sPath), Golden("one_layer_one_part.s"));
  // No artwork and no drill data: the PROP file holds only its size and end records.
  EXPECT_EQ(TempDir::Read(dir / "t1.prop"),
            std::string("\0\0\0\4\0\0\0\x08\0\0\0\4\0\0\0\4\xFF\xFF\xFC\x19\0\0\0\4", 24));
  EXPECT_TRUE(said.empty());
  // What the write leaves on the model for the result readers.
  const CObjLayer& layer = *doc.Layers[0];
  EXPECT_EQ(layer.Objects[2]->tmp_PartID, 2);
  EXPECT_EQ(layer.Objects[2]->tmp_MATID, 1);
  EXPECT_EQ(layer.Objects[0]->tmp_PartID, 4);
  // The material entries the library export takes, without a file written: those of
  // the S file, in its order; an object's tmp_MATID is its entry.
  const std::vector<std::string> materials = {"     1.800000e+003  9.000000e+002  3.000000e-001  _Z1_ ! (MAT2) ",
                                              "     2.000000e+003  8.000000e+002  1.000000e+001  _U1_ ! (MAT3) ",
                                              "     8.900000e+003  3.850000e+002  1.991500e+002  _L1_ ! (MAT4) "};
  const std::string written = TempDir::Read(sPath);
  for (const std::string& line : materials) EXPECT_NE(written.find("\r\n" + line + "\r\n"), std::string::npos) << line;
  for (auto& object : layer.Objects) object->tmp_MATID = -1;
  EXPECT_EQ(SolverMaterialEntries(doc, SolverInputOptions{}), materials);
  EXPECT_EQ(materials.at(layer.Objects[0]->tmp_MATID), materials[2]);
  EXPECT_EQ(layer.Objects[2]->tmp_MATID, 1);
}

TEST(SolverInput, LaterPassesReuseTheFirstPassPropFile) {
  RecordingHost host;
  Messages said;
  TempDir dir;
  Document doc;
  BuildOneLayerBoard(doc);
  ASSERT_TRUE(WriteSolverInput(doc, (dir / "t1_02.s").string(), SolverInputOptions{2, 2, false}, said));
  EXPECT_FALSE(std::filesystem::exists(dir / "t1.prop"));
  const std::string deck = TempDir::Read(dir / "t1_02.s");
  EXPECT_NE(deck.find("\r\nPROP\r\nt1.prop\r\n"), std::string::npos);
  EXPECT_NE(deck.find("\r\nt1_02.hpt\r\n"), std::string::npos);

  ASSERT_TRUE(WriteSolverInput(doc, (dir / "t1_00.s").string(), SolverInputOptions{0, 2, false}, said));
  EXPECT_TRUE(std::filesystem::exists(dir / "t1_00.prop"));
}

TEST(SolverInput, NamesBecomeDistinctSolverTokens) {
  RecordingHost host;
  Messages said;
  TempDir dir;
  Document doc;
  BuildOneLayerBoard(doc);
  CObjLayer& layer = *doc.Layers[0];
  layer.Objects[2]->LongName = "U 1\nGOGO";
  auto& twin = static_cast<CPartObj_Part&>(AddObject(layer, "PART", "U_1_GOGO", 0, 0, -1.035, 2, 2, 1, 2000, 800));
  twin.ParameterHEAT = 2;
  ASSERT_TRUE(WriteSolverInput(doc, (dir / "t1.s").string(), SolverInputOptions{}, said));
  const std::string deck = TempDir::Read(dir / "t1.s");
  // The line break cannot end the deck early, and the two parts keep their own heat.
  EXPECT_EQ(deck.find("\r\nGOGO\r\n"), deck.rfind("\r\nGOGO\r\n"));
  EXPECT_NE(deck.find("     1.5   2\r\n   U_1_GOGO\r\n"), std::string::npos);
  EXPECT_NE(deck.find("     2   2\r\n   U_1_GOGO_2\r\n"), std::string::npos);
}

TEST(SolverInput, RefusesEmptyGridAndUnwritableFolder) {
  RecordingHost host;
  Messages said;
  TempDir dir;
  Document doc;
  BuildOneLayerBoard(doc);
  EXPECT_FALSE(WriteSolverInput(doc, (dir / "missing" / "t1.s").string(), SolverInputOptions{}, said));
  EXPECT_EQ(said.size(), 1u);
  EXPECT_TRUE(host.messages.empty()) << "the caller shows what the writer said";
  doc.MeshX = {0};
  EXPECT_FALSE(WriteSolverInput(doc, (dir / "t1.s").string(), SolverInputOptions{}, said));
  EXPECT_FALSE(std::filesystem::exists(dir / "t1.s"));
  EXPECT_FALSE(WriteSolverInput(doc, (dir / std::string(300, 'x')).string(), SolverInputOptions{}, said));
}

namespace {

// The text of the deck from the line `from` up to (not including) the line `to`.
std::string Section(const std::string& deck, const std::string& from, const std::string& to) {
  const std::size_t start = deck.find("\r\n" + from + "\r\n");
  const std::size_t end = deck.find("\r\n" + to + "\r\n", start + 1);
  if (start == std::string::npos || end == std::string::npos) return {};
  return deck.substr(start + 2, end - start);
}

}  // namespace

TEST(SolverInput, IdenticalMaterialsShareOneLineWithBoundedNameList) {
  RecordingHost host;
  Messages said;
  TempDir dir;
  Document doc;
  BuildOneLayerBoard(doc);
  CObjLayer& layer = *doc.Layers[0];
  for (int i = 0; i < 30; ++i) {
    auto& twin = static_cast<CPartObj_Part&>(
        AddObject(layer, "PART", ("Q" + std::to_string(i)).c_str(), 0, 0, -1.035, 1, 1, 1, 2000, 800));
    twin.ParameterCAP = 10;
  }
  ASSERT_TRUE(WriteSolverInput(doc, (dir / "t1.s").string(), SolverInputOptions{}, said));
  const std::string deck = TempDir::Read(dir / "t1.s");
  // U1 and Q0..Q29 share one material; the list stops growing past 100 characters.
  const std::string shared =
      "_U1__Q0__Q1__Q2__Q3__Q4__Q5__Q6__Q7__Q8__Q9__Q10__Q11__Q12__Q13__Q14__Q15__Q16__Q17__Q18__Q19__Q20__Q21_";
  ASSERT_GE(shared.size(), 101u);
  EXPECT_NE(deck.find("1.000000e+001  " + shared + "_etc... ! (MAT3) \r\n"), std::string::npos);
  EXPECT_NE(deck.find("\r\n           3\r\n     1.8"), std::string::npos);  // three materials in all
}

namespace {

// A 12 x 12 mm board of two layers, 1.5 mm of insulation between them, in air at 20 °C.
void BuildTwoLayerBoard(Document& doc) {
  doc.Settings.AtmsTemp = 20;
  doc.Settings.Dialog_LayerDX = 12;
  doc.Settings.Dialog_LayerDY = 12;
  for (int l = 0; l < 2; ++l) {
    auto layer = std::make_unique<CObjLayer>();
    layer->LayerIndex = l;
    layer->PositionZmax = l == 0 ? 0 : -1.535;
    layer->WidthHaisenZ = 0.035;
    layer->WidthZetuenZ = l == 0 ? 1.5 : 0;
    const double z = layer->PositionZmax - 0.035;
    AddObject(*layer, "HAISENBOX", ("L" + std::to_string(l + 1)).c_str(), 0, 0, z, 12, 12, 0.035, 8900, 385);
    AddObject(*layer, "ZETUEN", ("Z" + std::to_string(l + 1)).c_str(), 0, 0, z - layer->WidthZetuenZ, 12, 12,
              layer->WidthZetuenZ, 1800, 900);
    doc.Layers.push_back(std::move(layer));
  }
}

}  // namespace

TEST(SolverInput, ThermalCircuitPartWithTwoSinksSplitsItsJunctionResistance) {
  RecordingHost host;
  Messages said;
  TempDir dir;
  Document doc;
  doc.Settings.Title = "tc";
  BuildTwoLayerBoard(doc);
  CObjLayer& top = *doc.Layers[0];
  auto& part = static_cast<CPartObj_Part&>(AddObject(top, "PART", "P", 0, 0, 0, 10, 4, 1, 2000, 800));
  part.ModeHeat = 1;
  part.ParameterHEAT = 3;
  part.ParameterThetaJT = 2;
  part.ParameterThetaJB = 7;
  for (const auto& [name, x, w] : {std::tuple{"S1", 0.0, 7.5}, std::tuple{"S2", 7.5, 2.5}}) {
    auto& sink = static_cast<CPartObj_Cool&>(AddObject(top, "COOL", name, x, 0, 1, w, 4, 2, 2700, 900));
    sink.objName = {"P"};
    sink.objState = {kContactTouching};
    sink.objTIM = {0};
    sink.objCap = {5};
    sink.objMAT = {1};
    sink.objR = {0};
  }
  doc.MeshX = {0, 7.5, 10, 12};
  doc.MeshY = {0, 4, 12};
  doc.MeshZ = {-2.57, -1.57, -1.535, -0.035, 0, 1, 3, 4};
  ASSERT_TRUE(WriteSolverInput(doc, (dir / "tc.s").string(), SolverInputOptions{}, said));
  const std::string deck = TempDir::Read(dir / "tc.s");
  EXPECT_EQ(Section(deck, "TCMDL", "SOURCE_REGION"),
            "TCMDL\r\n  1\r\n   P \r\n   5 \r\n  J \r\n 0.0  3  20 \r\n"
            "  T1 \r\n 0.0  0.0    20  1 \r\n     P_S1_top \r\n"
            "  T2 \r\n 0.0  0.0    20  1 \r\n     P_S2_top \r\n"
            "  B \r\n  0.0 0.0    20  1 \r\n     P_bottom \r\n"
            "  S \r\n  0.0 0.0    20  1 \r\n     P_side_air \r\n"
            "          5 \r\n"
            "     J            T1              2.666666666666667 \r\n"
            "     J            T2              8 \r\n"
            "     J            B              7 \r\n"
            "     T1           S              0.0001 \r\n"
            "     T2           S              0.0001 \r\n/\r\n");
  // Both sinks rest on the part alone: their bottoms are adiabatic, the part's top
  // keeps no air face, and a thermal-circuit part has no volume heat source.
  EXPECT_NE(deck.find("   adiabatic    0 \r\n   S1_bottom\r\n"), std::string::npos);
  EXPECT_NE(deck.find("   P_top_air\r\n   A_MDR\r\n   /\r\n"), std::string::npos);
  EXPECT_EQ(Section(deck, "VENT_REGION", "TCMDL"), "VENT_REGION\r\n/\r\n");
}

// A sink drawn within another is one body with it: the faces between the two conduct,
// only the faces that meet the air keep the air's coefficient (a film of it between them
// once kept the inner sink's heat from the outer), and the outer sink's faces are where
// it keeps its cells (its bottom, once listed under the inner one, made the inner one's
// contact adiabatic).
TEST(SolverInput, SinkFacesTakeTheAirOnlyWhereThereIsAir) {
  RecordingHost host;
  Messages said;
  TempDir dir;
  Document doc;
  doc.Settings.Title = "in";
  BuildTwoLayerBoard(doc);
  // The outer sink (cells i 1-3, j 1-3, k 4) and, written after it, a taller one within
  // it (cell i 2, j 2, k 4-5).
  for (const auto& [name, x, w, h] : {std::tuple{"S1", 0.0, 10.0, 2.0}, std::tuple{"S2", 2.0, 4.0, 3.0}}) {
    auto& sink = static_cast<CPartObj_Cool&>(AddObject(*doc.Layers[0], "COOL", name, x, x, 0, w, w, h, 2700, 900));
    sink.CoolType = 1;
    sink.CoolCap = 200;
    // Resting on the board, which it touches.
    sink.AutoTIM = 1;
    sink.BuildTargetList(2);
  }
  doc.MeshX = {0, 2, 6, 10, 12};
  doc.MeshY = {0, 2, 6, 12};
  doc.MeshZ = {-1.57, -1.535, -0.035, 0, 2, 3, 4};
  ASSERT_TRUE(WriteSolverInput(doc, (dir / "in.s").string(), SolverInputOptions{}, said));
  const std::string deck = TempDir::Read(dir / "in.s");
  // The inner sink's sides meet the air above the outer one only; the outer sink's top
  // meets the air around the inner one, its bottom on the board is where it keeps its
  // cells, and its sides, which meet nothing but air, are written as before.
  const std::pair<const char*, std::vector<const char*>> regions[] = {
      {"S2_side",
       {"           2    2    2    2    2    5    5", "          -1    3    3    2    2    5    5",
        "          -2    2    2    3    3    5    5", "           1    2    2    2    2    5    5"}},
      {"S1_top",
       {"          -3    1    3    1    1    5    5", "          -3    1    1    2    2    5    5",
        "          -3    3    3    2    2    5    5", "          -3    1    3    3    3    5    5"}},
      {"S1_bottom",
       {"           3    1    3    1    1    4    4", "           3    1    1    2    2    4    4",
        "           3    3    3    2    2    4    4", "           3    1    3    3    3    4    4"}},
      {"S2_bottom", {"           3    2    2    2    2    4    4"}},
      {"S1_side",
       {"           2    1    3    1    1    4    4", "          -1    4    4    1    3    4    4",
        "          -2    1    3    4    4    4    4", "           1    1    1    1    3    4    4"}},
  };
  for (const auto& [name, lines] : regions) {
    std::string text = std::string("   ") + name + "\r\n   A_MDR\r\n";
    for (const char* line : lines) text += std::string(line) + "\r\n";
    EXPECT_NE(deck.find(text + "   /\r\n"), std::string::npos) << name;
  }
}

namespace {

std::string Int32BE(std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  return {static_cast<char>(u >> 24), static_cast<char>(u >> 16), static_cast<char>(u >> 8), static_cast<char>(u)};
}
std::string Real8BE(double v) {
  std::uint64_t u;
  std::memcpy(&u, &v, 8);
  std::string s;
  for (int shift = 56; shift >= 0; shift -= 8) s += static_cast<char>(u >> shift);
  return s;
}
std::string Record(const std::string& body) {
  return Int32BE(static_cast<std::int32_t>(body.size())) + body + Int32BE(static_cast<std::int32_t>(body.size()));
}
std::string Label(const std::string& text) { return Record(text + std::string(32 - text.size(), ' ')); }
std::string CellRecord(int tag, int i, int j, int k, double kx, double ky, double kz) {
  return Record(Int32BE(tag) + Int32BE(i) + Int32BE(j) + Int32BE(k) + Real8BE(kx) + Real8BE(ky) + Real8BE(kz));
}

void GiveLayerArtworkRates(Document& doc, double rate) {
  doc.BoardCells = BoardCellRange{3, 3, 0, 0};
  doc.Layers[0]->WiringRates.assign(9, rate);
  doc.Settings.ZETUEN_R = 0.4;
  doc.Settings.HAISEN_R = 398;
}

}  // namespace

TEST(SolverInput, ArtworkCopperGivesPerCellConductivities) {
  RecordingHost host;
  Messages said;
  TempDir dir;
  Document doc;
  BuildOneLayerBoard(doc);
  GiveLayerArtworkRates(doc, 0.25);
  ASSERT_TRUE(WriteSolverInput(doc, (dir / "t1.s").string(), SolverInputOptions{}, said));
  EXPECT_NE(TempDir::Read(dir / "t1.s").find("file  _L1_HLayer1 ! (MAT4) \r\n"), std::string::npos);
  std::string expected = Record(Int32BE(8)) + Record(Int32BE(4)) + Label("cap:anisotropy") + Record(Int32BE(0));
  const double c = 0.75 * 0.4 + 0.25 * 398;  // 99.8
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) expected += CellRecord(0, i, j, 3, c, c, c);
  expected += CellRecord(-999, 0, 0, 0, 0, 0, 0) + Record(Int32BE(-999)) + Label("exit") + Record(Int32BE(-999));
  EXPECT_EQ(TempDir::Read(dir / "t1.prop"), expected);
}

TEST(SolverInput, BaseAreaCoveredByAnotherWiringAreaKeepsAPlainMaterial) {
  // The per-cell material would have no cell left, which the solver refuses.
  RecordingHost host;
  Messages said;
  TempDir dir;
  Document doc;
  BuildOneLayerBoard(doc);
  GiveLayerArtworkRates(doc, 0.25);
  AddObject(*doc.Layers[0], "HAISENBOX", "W2", 0, 0, -0.035, 10, 10, 0.035, 8900, 385);
  ASSERT_TRUE(WriteSolverInput(doc, (dir / "t1.s").string(), SolverInputOptions{}, said));
  EXPECT_EQ(TempDir::Read(dir / "t1.s").find("HLayer"), std::string::npos);
  EXPECT_EQ(TempDir::Read(dir / "t1.prop"), Record(Int32BE(8)) + Record(Int32BE(-999)));
}

TEST(SolverInput, EnclosureAddsWallPartsFaceRegionsAndTheirConditions) {
  RecordingHost host;
  Messages said;
  TempDir dir;
  Document doc;
  BuildOneLayerBoard(doc);
  BoardSettings& s = doc.Settings;
  s.Case_Use = 1;
  s.Case_DX = 22, s.Case_DY = 22, s.Case_DZ = 14, s.Case_BD = 1;
  s.Case_OX = 5, s.Case_OY = 5, s.Case_OZ = 5, s.Case_HR = 0.25;
  doc.CaseAirTemp = 0;  // not estimated yet: the write estimates it
  doc.MeshX = {-6, -5, 0, 3, 7, 10, 15, 16};
  doc.MeshY = {-6, -5, 0, 4, 6, 10, 15, 16};
  doc.MeshZ = {-8, -7, -2.035, -1.035, -0.035, 0, 5, 6};
  ASSERT_TRUE(WriteSolverInput(doc, (dir / "t1.s").string(), SolverInputOptions{}, said));
  const std::string deck = TempDir::Read(dir / "t1.s");
  // The enclosure material 7870 / 442 / Case_HR sorts among the board's materials.
  EXPECT_NE(deck.find("     7.870000e+003  4.420000e+002  2.500000e-001  _Enclosure_ ! (MAT4) \r\n"),
            std::string::npos);
  // Six walls after the board's parts, each one cell thick at the grid's border.
  EXPECT_NE(deck.find("   /\r\n"
                      "            5          4     0.0    EnclosureXmin\r\n   1 1 1 7 1 7 \r\n   /\r\n"
                      "            6          4     0.0    EnclosureXmax\r\n   7 7 1 7 1 7 \r\n   /\r\n"
                      "            7          4     0.0    EnclosureYmin\r\n   2 6 1 1 1 7 \r\n   /\r\n"
                      "            8          4     0.0    EnclosureYmax\r\n   2 6 7 7 1 7 \r\n   /\r\n"
                      "            9          4     0.0    EnclosureZmin\r\n   2 6 2 6 1 1 \r\n   /\r\n"
                      "           10          4     0.0    EnclosureZmax\r\n   2 6 2 6 7 7 \r\n   /\r\n/\r\n"),
            std::string::npos);
  EXPECT_NE(deck.find("REGION\r\n   case_xmax_out \r\n   A_MDR \r\n"
                      "          1         8       8         1       7        1        7 \r\n   / \r\n"
                      "   case_xmin_out \r\n   A_MDR \r\n"
                      "         -1         1       1         1       7         1        7 \r\n   / \r\n"),
            std::string::npos);
  EXPECT_NE(deck.find("   case_zmin_out \r\n   A_MDR \r\n"
                      "         -3         1       7         1       7         1         1 \r\n   / \r\n"
                      "   case_xmax_in \r\n   A_P-P \r\n          6 1 \r\n   / \r\n"
                      "   case_xmin_in \r\n   A_P-P \r\n          5 1 \r\n   / \r\n"),
            std::string::npos);
  // The air inside is the enclosure estimate for the component's 1.5 W, the air outside
  // the ambient.
  const double inside = s.AtmsTemp + EstimateEnclosure(s, 1.5).rise;
  EXPECT_GT(inside, s.AtmsTemp + 1);
  EXPECT_EQ(doc.CaseAirTemp, inside);
  EXPECT_NE(deck.find("AENT_REGION\r\n      transfer2    0  \r\n      20  "), std::string::npos);
  EXPECT_NE(deck.find("\r\n      case_zmax_in\r\n      /\r\n   conduction    0 \r\n     " + FormatText("%e", inside) +
                      "\r\n   @UNDEFINEDENTX\r\n"),
            std::string::npos);
  EXPECT_NE(deck.find(FormatText("1.0E+10    %.16g\r\n", inside)), std::string::npos);
}

TEST(SolverInput, WrittenDecksAreReadBySolver) {
  RecordingHost host;
  Messages said;
  TempDir dir;
  Document doc;
  BuildOneLayerBoard(doc);
  doc.Layers[0]->Objects[2]->ModeHeat = 1;  // a thermal-circuit model as well
  const std::string s = (dir / "t1.s").string();
  ASSERT_TRUE(WriteSolverInput(doc, s, SolverInputOptions{}, said));
  HandTheSolverTheRoad();
  const int status = RunPcbSolver(s, (dir / "t1.lst").string(), (dir / "t1.hpt").string(), (dir / "t1.pcb").string(),
                                  (dir / "t1.prop").string());
  EXPECT_EQ(status, 0) << TempDir::Read(dir / "t1.lst");
}
