// The [MAIN] and [LAYER] sections, object creation and the base objects of a layer.
#include "model/board_settings.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "model/model_state.h"
#include "model/obj_wiring_area.h"
#include "model/property_io.h"
#include "tests/support/built_in_texts.h"
#include "tests/support/recording_host.h"
#include "tests/support/test_board.h"

namespace {

// ReadWriteProperty serves both directions, and the PropertyIo passed in decides which. With a
// writer over out, the returned text holds the section in the order in which the settings visit
// their keys.
std::string Written(BoardSettings& settings) {
  std::string out;
  PropertyIo io = PropertyIo::Writer(out);
  settings.ReadWriteProperty(io);
  return out;
}

// Feeds a single key and value, as one line of a project file would. Whatever spans several lines,
// such as a loop count followed by its points, has to be remembered in settings between calls, so
// the order of the calls matters to the tests below.
void Read(BoardSettings& settings, const char* key, const char* value) {
  PropertyIo io = PropertyIo::Reader(key, value);
  settings.ReadWriteProperty(io);
}

}  // namespace

// Compares the whole section as one string, so a missing, added, renamed or moved key fails here
// just as a changed default does. A new setting needs its entry at the matching place in the
// table.
TEST(MainSection, FreshSettingsWriteEveryKeyInOrder) {
  RecordingHost host;
  // These texts are the stems of two default names, to which a 1 is added: Sink gives NewCoolName
  // the value Sink1, and Part gives NewPartName the value Part1.
  host.texts = {{"$COOL2", "Sink"}, {"$PARTS", "Part"}};
  BoardSettings settings;
  // The keys and initial values, from the settings table.
  const std::vector<std::pair<std::string, std::string>> keys = {{"BuildNum", "20191108"},
                                                                 {"AppType", "41"},
                                                                 {"Title", ""},
                                                                 {"UserName", ""},
                                                                 {"IDFstate", "0"},
                                                                 {"IDFsizeSX", "0"},
                                                                 {"IDFsizeSY", "0"},
                                                                 {"IDFsizeEX", "0"},
                                                                 {"IDFsizeEY", "0"},
                                                                 {"IDF_GRP", "0"},
                                                                 {"MeshWidth", "3"},
                                                                 {"Syuusoku", "0.001"},
                                                                 {"GridSize1", "1"},
                                                                 {"GridSize2", "5"},
                                                                 {"GridSize3", "0.1"},
                                                                 {"TempMin", "20"},
                                                                 {"TempMax", "120"},
                                                                 {"GrayHalation", "0"},
                                                                 {"Dialog_LayerNum", "0"},
                                                                 {"Dialog_LayerDX", "150"},
                                                                 {"Dialog_LayerDY", "100"},
                                                                 {"Dialog_LayerTG", "3.35"},
                                                                 {"Dialog_LayerTY", "0.035"},
                                                                 {"isDoneInit", "0"},
                                                                 {"isAtmsSet", "0"},
                                                                 {"CurLayer", "-1"},
                                                                 {"NewCoolName", "Sink1"},
                                                                 {"NewPartName", "Part1"},
                                                                 {"NewPartPRDCT", ""},
                                                                 {"NewPartX", "10"},
                                                                 {"NewPartY", "10"},
                                                                 {"NewPartZ", "1"},
                                                                 {"NewPartW", "1"},
                                                                 {"NewPartR", "5"},
                                                                 {"NewPartUSEHEAT", "1"},
                                                                 {"NewPartSINKVAL", "1"},
                                                                 {"RootDrawCheck1", "1"},
                                                                 {"RootDrawCheck2", "1"},
                                                                 {"RootDrawCheck3", "1"},
                                                                 {"DrawGrid", "1"},
                                                                 {"DrawMesh", "0"},
                                                                 {"ShowMsgWindow", "0"},
                                                                 {"ShowMsgWindow2", "1"},
                                                                 {"PreviewMode", "0"},
                                                                 {"DrawResult", "0"},
                                                                 {"DrawColorBar", "1"},
                                                                 {"DrawAlert", "1"},
                                                                 {"AnimeCur", "-1"},
                                                                 {"AnimeMax", "30"},
                                                                 {"AtmsTemp", "20"},
                                                                 {"CoolingType", "0"},
                                                                 {"PositionType", "0"},
                                                                 {"DirectionType1", "0"},
                                                                 {"DirectionType2", "0"},
                                                                 {"DirectionType3", "0"},
                                                                 {"DirectionType4", "0"},
                                                                 {"CoolingTemp", "1"},
                                                                 {"UseRadiation", "1"},
                                                                 {"RadiationRate", "0.9"},
                                                                 {"RadiationTemp", "50"},
                                                                 {"Case_Use", "0"},
                                                                 {"Case_DX", "0"},
                                                                 {"Case_DY", "0"},
                                                                 {"Case_DZ", "0"},
                                                                 {"Case_BD", "0"},
                                                                 {"Case_OX", "0"},
                                                                 {"Case_OY", "0"},
                                                                 {"Case_OZ", "0"},
                                                                 {"Case_HR", "0.3"},
                                                                 {"Case_RD", "0.9"},
                                                                 {"Case_HA", "0"},
                                                                 {"Case_VL", "0"},
                                                                 {"Case_OH", "0"},
                                                                 {"GerberAllOfsX", "0"},
                                                                 {"GerberAllOfsY", "0"},
                                                                 {"GerberAllOfsR", "0"},
                                                                 {"IDFAllOfsX", "0"},
                                                                 {"IDFAllOfsY", "0"},
                                                                 {"HAISEN_R", "398"},
                                                                 {"ZETUEN_R", "0.3"},
                                                                 {"RadiationDef", "0.9"}};
  // The section opens with a blank line before its header. Fresh settings hold no outline loops,
  // so IDF_GRP is 0 and MeshWidth follows it directly, with no IDF_POL keys between them.
  std::string expected = "\n[MAIN]\n";
  // Building each line with SectionKeyLine ties this test to keys, values and order, while the
  // layout of a line stays the concern of that helper.
  for (const auto& [key, value] : keys) expected += SectionKeyLine(key, value);
  EXPECT_EQ(Written(settings), expected);
}

// Some keys are not simply stored and written back: one overrides another, and two are always
// written with the program's own values.
TEST(MainSection, ReadingRules) {
  BoardSettings settings;
  // The two keys arrive in the order in which the section is written. RadiationDef comes later and
  // replaces the rate read before it, so 0.8 gives way to 0.7.
  Read(settings, "RadiationRate", "0.8");
  Read(settings, "RadiationDef", "0.7");
  // The application type found in the file is kept apart in FileAppType, so a caller can still see
  // the 7 although saving does not repeat it.
  Read(settings, "AppType", "7");
  Read(settings, "BuildNum", "1");
  // This key differs from MeshWidth only in case and is not recognised, so the width keeps its
  // default of 3.
  Read(settings, "meshwidth", "9");
  EXPECT_DOUBLE_EQ(settings.RadiationRate, 0.7);
  EXPECT_EQ(settings.FileAppType, 7);
  EXPECT_DOUBLE_EQ(settings.MeshWidth, 3);
  const std::string text = Written(settings);
  // The override has reached the stored rate itself, so both keys are now written with 0.7 and
  // reading the text again gives the same result.
  EXPECT_NE(text.find(SectionKeyLine("RadiationRate", "0.7")), std::string::npos);
  EXPECT_NE(text.find(SectionKeyLine("RadiationDef", "0.7")), std::string::npos);
  // The values read, 7 and 1, are not carried over: a saved section states the type and build
  // number of the program that writes it.
  EXPECT_NE(text.find(SectionKeyLine("AppType", "41")), std::string::npos);
  EXPECT_NE(text.find(SectionKeyLine("BuildNum", "20191108")), std::string::npos);
}

// Writes two loops, reads them back key by key into other settings, then sends keys and counts
// that must leave the outline untouched.
TEST(MainSection, IdfLoopsRoundTripInKeyOrder) {
  BoardSettings settings;
  // The loops differ in size and no coordinate occurs twice, so swapping x with y, or one loop
  // with the other, cannot go unnoticed.
  settings.IdfOutline.AddLoop({0, 1, 2}, {3, 4, 5});
  settings.IdfOutline.AddLoop({6, 7, 8, 9}, {10, 11, 12, 13});
  const std::string text = Written(settings);
  // The number of loops comes first, then each loop as its point count followed by its points. The
  // first loop has no number in its keys; the second carries a 2.
  std::string expected = SectionKeyLine("IDF_GRP", "2") + SectionKeyLine("IDF_POL", "3");
  for (int j = 0; j < 3; ++j) {
    // The x and y of a point are written side by side, not as two separate runs. For j = 1 this
    // gives IDF_POLX_1 with 1 and IDF_POLY_1 with 4.
    expected += SectionKeyLine("IDF_POLX_" + std::to_string(j), std::to_string(j)) +
                SectionKeyLine("IDF_POLY_" + std::to_string(j), std::to_string(3 + j));
  }
  expected += SectionKeyLine("IDF_POL2", "4");
  for (int j = 0; j < 4; ++j) {
    // In the second loop the loop number stands before the underscore and the point index after
    // it: j = 2 gives IDF_POLX2_2 with 8 and IDF_POLY2_2 with 12.
    expected += SectionKeyLine("IDF_POLX2_" + std::to_string(j), std::to_string(6 + j)) +
                SectionKeyLine("IDF_POLY2_" + std::to_string(j), std::to_string(10 + j));
  }
  // Including the neighbouring keys in the search pins the place of the loops as well: they stand
  // between IDFsizeEY and MeshWidth with nothing else in between.
  EXPECT_NE(text.find(SectionKeyLine("IDFsizeEY", "0") + expected + SectionKeyLine("MeshWidth", "3")),
            std::string::npos);

  BoardSettings read;
  // This one-point loop stands for an outline already in memory. A group count of 0 leaves it,
  // whereas the count of 2 below replaces it, since the final comparison finds no trace of its
  // point.
  read.IdfOutline.AddLoop({1}, {1});
  Read(read, "IDF_GRP", "0");  // keeps the outline in memory
  EXPECT_EQ(read.IdfOutline.LoopCount(), 1u);
  // The loop count has to come before the sizes, and a loop's size before its points, because
  // points are accepted only within declared sizes. Here both sizes precede all points, unlike in
  // the written text, so reading does not depend on one loop being finished before the next
  // begins.
  Read(read, "IDF_GRP", "2");
  Read(read, "IDF_POL", "3");
  Read(read, "IDF_POL2", "4");
  for (int j = 0; j < 3; ++j) {
    Read(read, ("IDF_POLX_" + std::to_string(j)).c_str(), std::to_string(j).c_str());
    Read(read, ("IDF_POLY_" + std::to_string(j)).c_str(), std::to_string(3 + j).c_str());
  }
  for (int j = 0; j < 4; ++j) {
    // The lower-case x keys are accepted here, in contrast to meshwidth above: the outline keys
    // are matched without regard to case.
    Read(read, ("idf_polx2_" + std::to_string(j)).c_str(), std::to_string(6 + j).c_str());
    Read(read, ("IDF_POLY2_" + std::to_string(j)).c_str(), std::to_string(10 + j).c_str());
  }
  EXPECT_EQ(read.IdfOutline.x, settings.IdfOutline.x);
  EXPECT_EQ(read.IdfOutline.y, settings.IdfOutline.y);

  // Keys outside the declared sizes change nothing and never write out of range.
  const char* bad[] = {"IDF_POLX9_0", "IDF_POLX_99", "IDF_POLX_-1", "IDF_POLX0_0",
                       "IDF_POL3",    "IDF_POLXa_1", "IDF_POLX_"};
  // With two loops of 3 and 4 points declared, loops 9 and 3 do not exist, and 99 and -1 lie
  // outside the first loop. The other keys have a 0 or a letter as loop number, or no point index
  // at all.
  for (const char* key : bad) Read(read, key, "77");
  // An index of 200 digits fits no integer type, so it must be rejected as a number and not wrap
  // round to a valid position.
  Read(read, ("IDF_POLX_" + std::string(200, '1')).c_str(), "77");
  EXPECT_EQ(read.IdfOutline.x, settings.IdfOutline.x);
  // Counts beyond the bounds are refused without allocating.
  Read(read, "IDF_GRP", "2000000000");
  // The two loops are still declared at this point, so the first loop exists and its size has to
  // be refused on its own account.
  Read(read, "IDF_POL", "2000000000");
  EXPECT_EQ(read.IdfOutline.x, settings.IdfOutline.x);
}

// Takes one document through the layer's section, object creation and repeated refreshes of the
// base objects. The steps build on each other: the object count and the base reference of one are
// used by the next.
TEST(Layers, SectionCreationRefreshesAndBaseObjects) {
  const BuiltInTexts builtIn;
  RecordingHost host;
  host.texts["$INSLTNG"] = "Insulation";
  // The model state is shared by the whole process, so it is reset before the document is built to
  // keep the result independent of tests that ran earlier.
  GetModelState().Reset();
  Document doc;
  AddLayers(doc, 2);
  CObjLayer& first = *doc.Layers[0];

  std::string out;
  PropertyIo io = PropertyIo::Writer(out);
  first.ReadWriteProperty(io);
  EXPECT_EQ(out, "\n[LAYER]\n" + SectionKeyLine("LayerName", "L1") + SectionKeyLine("isDrawParts", "1") +
                     SectionKeyLine("isDrawOthers", "1") + SectionKeyLine("UsePartsOnly", "0") +
                     SectionKeyLine("UseHaisenOnly", "0") + SectionKeyLine("WidthZetuenZ", "0") +
                     SectionKeyLine("WidthHaisenZ", "0") + SectionKeyLine("PositionZmax", "0") +
                     SectionKeyLine("BaseCuRatio", "0"));

  // An unknown tag makes nothing; the model builds no grid (the grid follows the commit
  // that names the new object).
  EXPECT_EQ(CObjLayer::CreateObject(doc, first, "XYZ"), nullptr);
  EXPECT_NE(CObjLayer::CreateObject(doc, first, "PART"), nullptr);
  EXPECT_TRUE(doc.MeshX.empty());
  // Empties the layer after the creation checks, so that the exact count after the refresh covers
  // base objects alone.
  first.Objects.clear();

  first.BaseCuRatio = 40;
  first.UpdateCoverageCaption(doc);
  // The wiring area comes first and the insulation second. The count is asserted because the code
  // below indexes both objects and casts the first without checking its type.
  ASSERT_EQ(first.GetObjectCount(), 2);
  auto& base = static_cast<CPartObj_HaisenBox&>(first.Object(0));
  // The long name joins the caption with its ratio, the base mark and the layer number counted
  // from 1, so the layer at index 0 is called Layer1. The short name stops after the ratio.
  EXPECT_EQ(base.LongName, "WiringPatternCoverageRatio40%(base)Layer1");
  EXPECT_EQ(base.ShortName, "WiringPatternCoverageRatio40%");
  EXPECT_DOUBLE_EQ(base.ColorR, 0.4);
  EXPECT_DOUBLE_EQ(base.ColorG, 0.7);
  EXPECT_DOUBLE_EQ(base.valRate, 40);
  EXPECT_EQ(base.PickPriority, 0);
  EXPECT_DOUBLE_EQ(base.ParameterRHO, 8880);
  EXPECT_DOUBLE_EQ(base.ColorA, 0.2);
  EXPECT_EQ(first.Object(1).TypeTag, "ZETUEN");
  // The stem of this name is the host text for $INSLTNG set at the start of the test.
  EXPECT_EQ(first.Object(1).LongName, "Insulation.1");
  EXPECT_DOUBLE_EQ(first.Object(1).ParameterCP, 1100);

  // Refreshing touches only the base area; the last layer gets no insulation.
  first.BaseCuRatio = 10;
  first.UpdateCoverageCaption(doc);
  EXPECT_EQ(first.GetObjectCount(), 2);
  // The reference taken before this refresh is read again, so the base object must be updated in
  // place. Replacing it with a new one would leave the reference dangling.
  EXPECT_DOUBLE_EQ(base.valRate, 10);
  // Captions are composed during the refresh, so the language has to change before the call. This
  // value selects the Japanese texts expected below.
  host.language = 0;
  doc.Layers[1]->UpdateCoverageCaption(doc);
  ASSERT_EQ(doc.Layers[1]->GetObjectCount(), 1);
  // The second layer was never given a ratio, so its caption shows 0, and the name ends in Layer2
  // for index 1.
  EXPECT_EQ(doc.Layers[1]->Object(0).LongName, "エリア指定残銅率0％(base)Layer2");
  EXPECT_EQ(doc.Layers[1]->Object(0).ShortName, "残銅率0％");

  // A layer whose first object is another kind has no base: one is made in front, and
  // the wiring area behind keeps its own ratio.
  CObjLayer odd;
  odd.AttachObject(std::make_unique<CPartObj_HaisenBox>());
  // Inserting in front moves the wiring area to index 1. A layer is recognised as having a base by
  // its first object alone, so a wiring area further back does not count as one.
  odd.Objects.insert(odd.Objects.begin(), std::make_unique<CPartObj>());
  odd.BaseCuRatio = 50;
  odd.UpdateCoverageCaption(doc);
  // The base and the two objects placed above make at least three. The exact number is left open,
  // but index 2 must exist for the checks that follow.
  ASSERT_GE(odd.GetObjectCount(), 3);
  // The tag is asserted before the cast, since reading valRate from an object of another kind
  // would be undefined behaviour.
  ASSERT_TRUE(odd.Object(0).HasTag(tags::kWiringArea));
  EXPECT_DOUBLE_EQ(static_cast<CPartObj_HaisenBox&>(odd.Object(0)).valRate, 50);
  ASSERT_TRUE(odd.Object(2).HasTag(tags::kWiringArea));
  // The new base pushed the earlier wiring area from index 1 to index 2. It still has its initial
  // 0, so the layer's ratio of 50 went to the base only.
  EXPECT_DOUBLE_EQ(static_cast<CPartObj_HaisenBox&>(odd.Object(2)).valRate, 0);
}
