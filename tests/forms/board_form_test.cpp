// The board size and constitution dialog's fields, without a window: the tables and
// edge cases its rules give, also under a locale that writes decimal commas.
#include <gtest/gtest.h>

#include <algorithm>

#include "shell/env_settings.h"
#include "forms/board_form.h"
#include "forms/idf_import.h"
#include "import/idf_data.h"
#include "model/document.h"
#include "run/layer_stack.h"
#include "tests/forms/german_locale.h"
#include "tests/support/recording_host.h"
#include "tests/support/test_board.h"

using namespace board_ids;

namespace {

// A board of four layers, 1.6 mm thick: 35 μm copper, coverage 10, 20, 30, 40 %.
void MakeFourLayers(Document& doc) {
  AddLayers(doc, 4);
  const double insulation = (1.6 - 4 * 0.035) / 3;
  std::vector<double> thicknesses = {0.035, insulation, 0.035, insulation, 0.035, insulation, 0.035};
  std::vector<double> ratios = {10, 20, 30, 40};
  UpdateLayerStack(doc, &thicknesses, &ratios);
  doc.Settings.Dialog_LayerTY = 0.035;
}

std::vector<std::string> Texts(const FormState& form, int first, int count, int step = 1) {
  std::vector<std::string> texts;
  for (int k = 0; k < count; ++k) texts.push_back(form.Text(first + k * step));
  return texts;
}

class BoardFormTest : public ::testing::Test {
 protected:
  RecordingHost host;
  EnvSettings env;
  Document doc;
};

void ExpectSuggestions(Document& doc, const EnvSettings& env) {
  struct Case {
    double x, y;
    const char* mesh;
    const char* grid;
  };
  for (const Case& c :
       {Case{150, 100, "3", "1"}, Case{80, 60, "2", "0.5"}, Case{30, 45, "1", "0.3"}, Case{1000, 700, "20", "5"}}) {
    BoardForm form(doc, env);
    form.Init();
    form.form.TypeText(kSizeX, FormatNumber(c.x, NumberStyle::G));
    form.form.TypeText(kSizeY, FormatNumber(c.y, NumberStyle::G));
    form.OnSizeChanged();
    EXPECT_EQ(form.form.Text(kMeshSize), c.mesh) << c.x << " x " << c.y;
    EXPECT_EQ(form.form.Text(kGridWidth), c.grid) << c.x << " x " << c.y;
  }
}

// The layer count list's entry `count` chosen.
void ChooseLayerCount(BoardForm& form, const std::string& count) {
  const auto& entries = form.form.Items(kLayerCount);
  const auto entry = std::find(entries.begin(), entries.end(), count);
  ASSERT_NE(entry, entries.end()) << count;
  form.form.SetSelection(kLayerCount, static_cast<int>(entry - entries.begin()));
  form.OnLayerCountChanged();
}

void ExpectSixLayersFromFour(Document& doc, const EnvSettings& env) {
  BoardForm form(doc, env);
  form.Init();
  EXPECT_EQ(form.form.Text(kThickness), "1.6");
  EXPECT_EQ(form.form.Text(kBaseThickness), "35");
  ChooseLayerCount(form, "6");
  EXPECT_EQ(form.Layers(), 6);
  EXPECT_EQ(Texts(form.form, kThicknessEdit, 11), (std::vector<std::string>{"35", "0.278", "35", "0.278", "35", "0.278",
                                                                            "35", "0.278", "35", "0.278", "35"}));
  // Layers 1 and 2 keep their ratios, 3 to 5 take old layer 3's, the last the old last one's.
  EXPECT_EQ(Texts(form.form, kCoverageEdit, 6, 2), (std::vector<std::string>{"10", "20", "30", "30", "30", "40"}));
  EXPECT_EQ(form.form.Text(kThicknessUnit + 0), "μm");
  EXPECT_EQ(form.form.Text(kThicknessUnit + 1), "mm");
  EXPECT_TRUE(form.form.State(kCoverageEdit + 2).shown);
  EXPECT_FALSE(form.form.State(kCoverageEdit + 3).shown);
  EXPECT_FALSE(form.form.State(kCoverageUnit + 3).shown);
}

}  // namespace

TEST_F(BoardFormTest, MeshAndGridFollowTheBoardSize) {
  ExpectSuggestions(doc, env);
  const auto none = SuggestMeshAndGrid(0, 80);
  EXPECT_FALSE(none);
  BoardForm form(doc, env);
  form.Init();
  const std::string mesh = form.form.Text(kMeshSize);
  form.form.TypeText(kSizeX, "-5");
  form.OnSizeChanged();
  EXPECT_EQ(form.form.Text(kMeshSize), mesh);  // no suggestion for a board that is no board
}

TEST_F(BoardFormTest, OpeningShowsTheStoredValuesNotASuggestion) {
  doc.Settings.Dialog_LayerDX = 150;
  doc.Settings.Dialog_LayerDY = 100;
  doc.Settings.MeshWidth = 0.7;
  doc.Settings.GridSize1 = 0.25;
  BoardForm form(doc, env);
  form.Init();
  EXPECT_EQ(form.form.Text(kMeshSize), "0.7");
  EXPECT_EQ(form.form.Text(kGridWidth), "0.25");
  EXPECT_EQ(form.form.Text(kSizeX), "150");
}

TEST_F(BoardFormTest, LayerFieldsOfANewCountFollowTheOldBoard) {
  MakeFourLayers(doc);
  ExpectSixLayersFromFour(doc, env);
}

TEST_F(BoardFormTest, AGermanLocaleChangesNoText) {
  GermanLocale german;
  ASSERT_TRUE(german.Active()) << "no de_DE.UTF-8 locale for this test";
  ExpectSuggestions(doc, env);
  MakeFourLayers(doc);
  ExpectSixLayersFromFour(doc, env);
  EXPECT_EQ(BoardDialogHeight(4, 1.0), 444);
}

TEST_F(BoardFormTest, DialogHeightFollowsTheLayerCount) {
  EXPECT_EQ(BoardDialogHeight(4, 1.0), 444);
  EXPECT_EQ(BoardDialogHeight(16, 1.0), 720);
  EXPECT_EQ(BoardDialogHeight(2, 1.5), 666);
}

TEST_F(BoardFormTest, TheBaseThicknessSetsEveryWiringBandAndStaysWhenCancelled) {
  MakeFourLayers(doc);
  {
    BoardForm form(doc, env);
    form.Init();
    form.form.TypeText(kBaseThickness, "18");
    form.OnBaseThicknessChanged();
    const std::string insulation = "0.509333";  // (1.6 - 4 x 0.018) / 3, as lengths are shown
    EXPECT_EQ(Texts(form.form, kThicknessEdit, 7),
              (std::vector<std::string>{"18", insulation, "18", insulation, "18", insulation, "18"}));
  }  // the dialog is cancelled: the form goes, the base thickness stays
  EXPECT_EQ(doc.Settings.Dialog_LayerTY, 0.018);
}

TEST_F(BoardFormTest, TheTotalThicknessIsSharedByTheInsulation) {
  MakeFourLayers(doc);
  BoardForm form(doc, env);
  form.Init();
  form.form.TypeText(kThicknessEdit + 0, "70");
  form.form.TypeText(kThickness, "2");
  form.OnThicknessChanged();
  const std::string insulation = "0.608333";  // (2 - 0.07 - 3 x 0.035) / 3
  EXPECT_EQ(Texts(form.form, kThicknessEdit + 1, 3, 2), (std::vector<std::string>{insulation, insulation, insulation}));
  EXPECT_EQ(form.form.Text(kThicknessEdit), "70");  // wiring bands stay as typed
}

TEST_F(BoardFormTest, APartialDefaultsTableGivesNoNegativeThickness) {
  env.DEFAULT_APPLY_EACH = 1;
  env.DefaultStrs = {"4 1 LDZ 0.07", "4 1 LRT 55", "4 2 RDZ 0.3", "4 9 LDZ 1", "4 2 XYZ 3", "2 1 LDZ 5"};
  const auto table = ParseLayerDefaults(env, 4);
  ASSERT_TRUE(table);
  EXPECT_EQ(table->at(0).wiring.value_or(-1), 0.07);
  EXPECT_FALSE(table->at(0).insulation);     // not given: no -1 in its place
  EXPECT_FALSE(ParseLayerDefaults(env, 6));  // no row for six layers

  doc.Settings.Dialog_LayerTG = 1.6;
  doc.Settings.Dialog_LayerTY = 0.035;
  BoardForm form(doc, env);  // a board without layers, four by default
  form.Init();
  ASSERT_EQ(form.Layers(), 4);
  EXPECT_EQ(Texts(form.form, kThicknessEdit, 7),
            (std::vector<std::string>{"70", "0.44", "35", "0.3", "35", "0.486667", "35"}));
  EXPECT_EQ(Texts(form.form, kCoverageEdit, 4, 2), (std::vector<std::string>{"55", "0.000", "0.000", "0.000"}));
  const auto board = form.Constitution();
  ASSERT_TRUE(board);
  for (double t : board->thicknesses) EXPECT_GT(t, 0);
}

// Boards of an odd number of copper layers exist (a gEDA board of three): every count
// from 2 to 16 is offered.
TEST_F(BoardFormTest, ABoardOfThreeLayersCanBeChosen) {
  MakeFourLayers(doc);
  BoardForm form(doc, env);
  form.Init();
  ChooseLayerCount(form, "3");
  ASSERT_EQ(form.Layers(), 3);
  EXPECT_EQ(Texts(form.form, kThicknessEdit, 5), (std::vector<std::string>{"35", "0.7475", "35", "0.7475", "35"}));
  const auto board = form.Constitution();
  ASSERT_TRUE(board);
  EXPECT_EQ(board->layers, 3);
  EXPECT_EQ(board->thicknesses.size(), 5u);
}

TEST_F(BoardFormTest, TheDefaultLayerCountIsKeptInRange) {
  env.DEFAULT_LAYER_NUM = 100000;
  BoardForm big(doc, env);
  big.Init();
  EXPECT_EQ(big.Layers(), kMaxDefaultLayers);
  EXPECT_EQ(big.form.Items(kLayerCount)[big.form.Selection(kLayerCount)], "16");

  env.DEFAULT_LAYER_NUM = 1;  // a count the list does not offer: fields for it, no selection
  BoardForm one(doc, env);
  one.Init();
  EXPECT_EQ(one.Layers(), 1);
  EXPECT_EQ(one.form.Selection(kLayerCount), -1);
  EXPECT_FALSE(one.form.HasText(kThicknessEdit + 1));
  const auto board = one.Constitution();
  ASSERT_TRUE(board);
  EXPECT_EQ(board->layers, 1);
  EXPECT_EQ(board->thicknesses.size(), 1u);
}

TEST_F(BoardFormTest, UntouchedValuesAreCommittedWithAllTheirDigits) {
  MakeFourLayers(doc);
  doc.Settings.Dialog_LayerDX = 123.45;
  doc.Settings.Dialog_LayerDY = 67.891;
  doc.Settings.MeshWidth = 0.12345;
  doc.Settings.GridSize1 = 0.33333;
  doc.Layers[1]->BaseCuRatio = 12.3456789;
  BoardForm form(doc, env);
  form.Init();
  EXPECT_EQ(form.form.Text(kSizeX), "123.5");  // shown as the dialog shows it
  const auto board = form.Constitution();
  ASSERT_TRUE(board);
  EXPECT_EQ(board->sizeX, 123.45);
  EXPECT_EQ(board->sizeY, 67.891);
  EXPECT_EQ(board->meshSize, 0.12345);
  EXPECT_EQ(board->gridWidth, 0.33333);
  EXPECT_EQ(board->coverages[1], 12.3456789);
  for (int k = 0; k < 7; ++k) {
    const CObjLayer& layer = *doc.Layers[k / 2];
    EXPECT_EQ(board->thicknesses[k], k % 2 == 0 ? layer.WidthHaisenZ : layer.WidthZetuenZ) << k;
  }

  form.form.TypeText(kSizeX, "99.5");  // what the user types counts as typed
  EXPECT_EQ(form.Constitution()->sizeX, 99.5);
}

TEST_F(BoardFormTest, AnIdfBoardShowsItsExtentAndThicknessFixed) {
  IdfData idf;
  idf.IdfBoardThickness = 1.57;
  doc.Settings.IDFstate = 2;
  doc.Settings.IDFsizeEX = 123.4567;
  doc.Settings.IDFsizeEY = 45.5;
  IdfImportRoad road(doc, idf);
  BoardForm form(doc, env, &road);
  form.Init();
  EXPECT_EQ(form.form.Text(kSizeX), "123.457");
  EXPECT_EQ(form.form.Text(kSizeY), "45.5");
  EXPECT_EQ(form.form.Text(kThickness), "1.57");
  for (int id : {kSizeX, kSizeY, kThickness}) EXPECT_FALSE(form.form.State(id).enabled) << id;
  EXPECT_TRUE(form.form.State(kMeshSize).enabled);
  EXPECT_EQ(form.Constitution()->sizeX, 123.4567);  // the board takes the extent itself
  // Insulation shares the IDF board's thickness.
  EXPECT_EQ(form.form.Text(kThicknessEdit + 1), "0.476667");  // (1.57 - 4 x 0.035) / 3
}

// Once the IDF board is built its thickness is the board's own, whether or not the
// file's data is still at hand (a project read in a later run has none).
TEST_F(BoardFormTest, ABuiltIdfBoardShowsItsOwnThickness) {
  MakeFourLayers(doc);
  const double insulation = (1.6002 - 4 * 0.035) / 3;
  std::vector<double> thicknesses = {0.035, insulation, 0.035, insulation, 0.035, insulation, 0.035};
  UpdateLayerStack(doc, &thicknesses, nullptr);
  doc.Settings.IDFstate = 3;
  IdfData none;
  IdfImportRoad road(doc, none);
  for (IdfImportRoad* idf : {&road, static_cast<IdfImportRoad*>(nullptr)}) {
    BoardForm form(doc, env, idf);
    form.Init();
    EXPECT_EQ(form.form.Text(kThickness), "1.6002");
    EXPECT_FALSE(form.form.State(kThickness).enabled);
  }
}
