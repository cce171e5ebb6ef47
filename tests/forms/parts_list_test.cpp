// The parts list without its window: the rows built from the parts, the read-back
// after OK, the dialog's cells, edits and clicks, the column checks and the CSV file.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "forms/part_forms.h"
#include "forms/part_values.h"
#include "forms/parts_list_csv.h"
#include "forms/parts_list_rows.h"
#include "forms/parts_list_table.h"
#include "model/document.h"
#include "model/obj_component.h"
#include "model/text_codec.h"
#include "tests/support/built_in_texts.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_board.h"

namespace keys = parts_list_keys;

namespace {

class PartsListTest : public ::testing::Test {
 protected:
  PartsListTest() {
    host.texts["$YESDO"] = "Yes";
    host.texts["$NODO"] = "No";
    host.texts["$THEMCND"] = "ThermalConduction";
    host.texts["$THEMRDG"] = "ThermalResistance";
    host.texts["$PARTNUMANDHEAT2"] = "The total number of parts:%d  The total heat source[W]:%g ";
    AddLayers(doc, 4);
    columns = PartsListColumnRows(1);
  }

  CPartObj_Part& Part(int layer, const std::string& name, double x, double y, double wx, double wy, double wz = 1) {
    auto& part = static_cast<CPartObj_Part&>(AddObject(doc, layer, tags::kPart, name, x, y, wx, wy, 0, wz));
    part.PartNumber = ++numbers;
    return part;
  }

  std::vector<double> DoublesOf(const CPartObj_Part& p) {
    return {p.WidthX,           p.WidthY,           p.WidthZ,         p.PositionX,       p.PositionY,
            p.ParameterHEAT,    p.ParameterCAP,     p.ParameterHOSEI, p.ParameterLIMITT, p.ParameterSTSNTK,
            p.ParameterThetaJT, p.ParameterThetaJB, p.ParameterRADRAT};
  }

  RecordingHost host;
  Document doc;
  std::vector<PartsListColumn> columns;
  int numbers = 6;
};

}  // namespace

TEST_F(PartsListTest, RowHoldsTheItemsOfThePartInTheRowFormat) {
  CPartObj_Part& part = Part(1, "Big part", 5, 6, 10, 20, 1.5);
  part.SetProductId("LM 317");
  part.ParameterHEAT = 2.5;
  AddObject(doc, 1, tags::kWiringArea, "area", 0, 0, 50, 50);  // not a component: no row

  const std::vector<PartsListRow> rows = BuildPartsListRows(doc, true, 1);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(PartsListRowText(rows[0]),
            "$POINTER$=" + std::to_string(part.ObjectId()) +
                " NEW1=7 SIZEX=10 SIZEY=20 SIZEZ=1.5 POSX=10 POSY=16 LOCATE=L2 \"PARTNAME=Big part\" "
                "\"PRDCTID=LM 317\" THICK=1.5 ISHEAT=Yes HEATVAL=2.5 CAP=0 HEATMDL=ThermalConduction "
                "HOSEI=1 LMTTEMP=100 SESSYOKU=0 HTRJC=1 HTRJB=1 NEW13=0.9 ");

  // Results only while they are displayed and only for a part that has them; a model
  // other than the two gets no model item.
  part.ResultTmax = 61.26;
  part.ResultTtop = 60.04;
  part.ResultTbottom = 55.5;
  part.ModeHeat = 2;
  part.ParameterUSEHEAT = 0;
  const PartsListRow shown = BuildPartsListRows(doc, true, 2)[0];
  EXPECT_EQ(shown.Find(keys::kHeatModel), nullptr);
  EXPECT_EQ(shown.ValueOf(keys::kIsHeating), "No");
  const char* expected[6] = {"61.26", "60.04", "55.50", "38.74", "39.96", "44.50"};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(shown.ValueOf(keys::kResults[k]), expected[k]) << k;
  EXPECT_EQ(BuildPartsListRows(doc, false, 2)[0].Find(keys::kResults[0]), nullptr);
  part.ResultTmax = kNoResult;
  EXPECT_EQ(BuildPartsListRows(doc, true, 2)[0].Find(keys::kResults[0]), nullptr);
}

TEST_F(PartsListTest, OkWithoutEditsLeavesEveryValueBitIdentical) {
  CPartObj_Part& part = Part(0, "U1", 0.1 + 0.2, 1.0 / 3, 2.0 / 3, 12345.678901234, 0.0016000000001);
  part.ParameterHEAT = 0.123456789;
  part.ParameterCAP = 1e-7 / 3;
  part.ParameterHOSEI = 1.0000001;
  part.ParameterLIMITT = 85.00000000001;
  part.ParameterSTSNTK = 3.14159265358979;
  part.ParameterThetaJT = 2.0 / 7;
  part.ParameterThetaJB = 9.87654321;
  part.ParameterRADRAT = 0.912345678;
  const std::vector<double> before = DoublesOf(part);

  std::vector<PartsListRow> rows = BuildPartsListRows(doc, false, 1);
  EXPECT_EQ(ReadBackPartsListRows(doc, rows), 0);
  const std::vector<double> after = DoublesOf(part);
  ASSERT_EQ(before.size(), after.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(std::memcmp(&before[i], &after[i], sizeof(double)), 0) << i;
  }
}

TEST_F(PartsListTest, ReadBackWritesTheEditedItemsOnly) {
  CPartObj_Part& part = Part(0, "Power stage A", 0, 0, 10, 10, 2);
  CPartObj_Part& other = Part(0, "U2", 20, 0, 10, 10);
  const double otherHeat = other.ParameterHEAT = 0.3;

  struct Case {
    const char* key;
    const char* typed;
  };
  const Case edits[] = {
      {keys::kThickness, "2.75"},
      {keys::kSizeZ, "9"},
      {keys::kHeat, "1.5"},
      {keys::kIsHeating, "No"},
      {keys::kHeatModel, "ThermalResistance"},
      {keys::kConductivity, "abc"},
      {keys::kThetaJC, "4e1"},
      {keys::kEmissivity, "0.5"},
  };
  std::vector<PartsListRow> rows = BuildPartsListRows(doc, false, 1);
  for (const Case& edit : edits) rows[0].Set(edit.key, edit.typed);
  part.ParameterCAP = 7;
  EXPECT_EQ(ReadBackPartsListRows(doc, rows), 1);
  EXPECT_EQ(part.WidthZ, 2.75);  // thickness is written back, the shown size is not
  EXPECT_EQ(part.ParameterHEAT, 1.5);
  EXPECT_EQ(part.ParameterUSEHEAT, 0);
  EXPECT_EQ(part.ModeHeat, 1);
  EXPECT_EQ(part.ParameterCAP, 0);  // text without a number
  EXPECT_EQ(part.ParameterThetaJT, 40);
  EXPECT_EQ(part.ParameterRADRAT, 0.5);
  EXPECT_EQ(part.GetLongName(), "Power stage A");
  EXPECT_EQ(other.ParameterHEAT, otherHeat);

  // A heat flag or model text of neither choice changes nothing.
  rows = BuildPartsListRows(doc, false, 1);
  rows[0].Set(keys::kIsHeating, "Maybe");
  rows[0].Set(keys::kHeatModel, "Other");
  EXPECT_EQ(ReadBackPartsListRows(doc, rows), 0);
  EXPECT_EQ(part.ParameterUSEHEAT, 0);
  EXPECT_EQ(part.ModeHeat, 1);

  // A part deleted while the rows were out is skipped.
  rows = BuildPartsListRows(doc, false, 1);
  rows[0].Set(keys::kHeat, "8");
  doc.Layers[0]->DetachObject(0);
  EXPECT_EQ(ReadBackPartsListRows(doc, rows), 0);
}

TEST_F(PartsListTest, TypedIdentityCannotRedirectTheEdit) {
  CPartObj_Part& first = Part(0, "U1", 0, 0, 5, 5);
  CPartObj_Part& second = Part(0, "U2", 10, 0, 5, 5);
  second.ParameterHEAT = 0.25;
  std::vector<PartsListRow> rows = BuildPartsListRows(doc, false, 1);
  PartsListTable table(columns, rows);
  table.SetFlags({true, false});
  ASSERT_TRUE(table.OpenEdit(0, table.VisiblePosition(keys::kHeat)));
  table.StoreEdit("1 $POINTER$=" + std::to_string(second.ObjectId()) + " HEATVAL=99");
  rows[0].Set(keys::kIdentity, std::to_string(second.ObjectId()));  // even the identity item

  EXPECT_EQ(ReadBackPartsListRows(doc, rows), 1);
  EXPECT_EQ(first.ParameterHEAT, 1);
  EXPECT_EQ(second.ParameterHEAT, 0.25);
}

TEST_F(PartsListTest, EditOfSeveralRowsReachesAllOfThemAndTheSummaryFollows) {
  Part(0, "U1", 0, 0, 5, 5).ParameterHEAT = 1;
  Part(0, "U2", 10, 0, 5, 5).ParameterHEAT = 2;
  CPartObj_Part& third = Part(1, "U3", 20, 0, 5, 5);
  third.ParameterHEAT = 4;
  third.ModeHeat = 5;  // no model item in its row
  Part(1, "U4", 30, 0, 5, 5).ParameterHEAT = 8;
  std::vector<PartsListRow> rows = BuildPartsListRows(doc, false, 1);
  PartsListTable table(columns, rows);
  EXPECT_EQ(table.SummaryText(), "The total number of parts:4  The total heat source[W]:15 ");

  const int heat = table.VisiblePosition(keys::kHeat);
  const int model = table.VisiblePosition(keys::kHeatModel);
  const int name = table.VisiblePosition(keys::kName);
  const int cap = table.VisiblePosition(keys::kConductivity);
  const int jc = table.VisiblePosition(keys::kThetaJC);
  // A first click only selects; a click on a fixed column of a selected row too.
  auto click = table.Click(0, heat, {true, false, false, false}, "");
  EXPECT_FALSE(click.editorOpened);
  EXPECT_FALSE(table.Click(0, name, {true, false, false, false}, "").editorOpened);
  // Three rows selected (Ctrl), then a click on one of their model cells opens the
  // editor; the list keeps all three selected although it moved to one row.
  table.Click(2, heat, {true, false, true, true}, "");
  click = table.Click(2, model, {false, false, true, false}, "");
  EXPECT_TRUE(click.editorOpened);
  EXPECT_EQ(click.selection, (std::vector<bool>{true, false, true, true}));
  EXPECT_EQ(table.Choices(model), (std::vector<std::string>{"ThermalConduction", "ThermalResistance"}));
  // A click elsewhere stores the text into all three and keeps them selected.
  click = table.Click(1, heat, {false, true, false, false}, "ThermalResistance");
  EXPECT_TRUE(click.stored);
  EXPECT_EQ(click.selection, (std::vector<bool>{true, false, true, true}));
  for (int r : {0, 2, 3}) {
    EXPECT_EQ(rows[r].ValueOf(keys::kHeatModel), "ThermalResistance") << r;
    EXPECT_TRUE(table.CellGreyed(r, cap)) << r;
    EXPECT_FALSE(table.CellGreyed(r, jc)) << r;
    EXPECT_FALSE(table.CellEditable(r, cap)) << r;
  }
  EXPECT_EQ(rows[1].ValueOf(keys::kHeatModel), "ThermalConduction");
  EXPECT_TRUE(table.CellGreyed(1, jc));
  EXPECT_EQ(rows[2].items.back().key, keys::kHeatModel);  // appended

  // Heat of all three, then the flag of one: the total follows.
  ASSERT_TRUE(table.OpenEdit(0, heat));
  table.StoreEdit("0.5");
  EXPECT_EQ(table.SummaryText(), "The total number of parts:4  The total heat source[W]:3.5 ");
  table.SetFlags({false, false, false, true});
  ASSERT_TRUE(table.OpenEdit(3, table.VisiblePosition(keys::kIsHeating)));
  table.StoreEdit("No");
  EXPECT_DOUBLE_EQ(table.TotalHeat(), 3);
  EXPECT_TRUE(table.CellGreyed(3, heat));
  // With one row flagged a click elsewhere stores and moves the selection.
  table.SetFlags({true, false, false, false});
  ASSERT_TRUE(table.Click(0, heat, {true, false, false, false}, "").editorOpened);
  click = table.Click(1, heat, {false, true, false, false}, "6");
  EXPECT_EQ(click.selection, (std::vector<bool>{false, true, false, false}));
  EXPECT_EQ(rows[0].ValueOf(keys::kHeat), "6");

  // The flags reach the parts.
  table.ApplySelection(doc);
  EXPECT_EQ(doc.Layers[0]->Object(1).isSelect, 1);
  EXPECT_EQ(doc.Layers[0]->Object(0).isSelect, 0);
}

// A header click orders the rows by that column: numbers by value, names with their
// digits as numbers, equal cells as they were; again, the other way. The flags and the
// read-back go with the rows.
TEST_F(PartsListTest, AHeaderClickOrdersTheRowsAndAgainReversesThem) {
  Part(0, "R10", 0, 0, 5, 5).ParameterHEAT = 10;
  Part(0, "R2", 10, 0, 5, 5).ParameterHEAT = 2.5;
  Part(1, "C1", 20, 0, 5, 5).ParameterHEAT = 2.5;
  Part(1, "R9", 30, 0, 5, 5).ParameterHEAT = -1;
  std::vector<PartsListRow> rows = BuildPartsListRows(doc, false, 1);
  PartsListTable table(columns, rows);
  const auto names = [&] {
    std::vector<std::string> out;
    for (const PartsListRow& row : rows) out.push_back(row.ValueOf(keys::kName));
    return out;
  };
  const int name = table.VisiblePosition(keys::kName);
  const int heat = table.VisiblePosition(keys::kHeat);
  table.SetFlags({true, false, false, false});
  table.SortBy(name);
  EXPECT_EQ(names(), (std::vector<std::string>{"C1", "R2", "R9", "R10"}));
  EXPECT_EQ(table.Flags(), (std::vector<bool>{false, false, false, true}));
  EXPECT_TRUE(table.SortUpwards());
  table.SortBy(name);
  EXPECT_EQ(names(), (std::vector<std::string>{"R10", "R9", "R2", "C1"}));
  EXPECT_FALSE(table.SortUpwards());
  table.SortBy(heat);
  EXPECT_EQ(names(), (std::vector<std::string>{"R9", "R2", "C1", "R10"}));
  EXPECT_EQ(table.SortColumn(), heat);
  table.SortBy(heat);
  EXPECT_EQ(names(), (std::vector<std::string>{"R10", "R2", "C1", "R9"}));

  // An edit reaches the part its row names, wherever the row stands now.
  table.SetFlags({false, false, false, true});
  ASSERT_TRUE(table.OpenEdit(3, heat));
  table.StoreEdit("7");
  EXPECT_EQ(ReadBackPartsListRows(doc, rows), 1);
  EXPECT_EQ(static_cast<CPartObj_Part&>(doc.Layers[1]->Object(doc.Layers[1]->GetObjectCount() - 1)).ParameterHEAT, 7);
}

// A value the part cannot take stays out of the rows: the click that would store it
// closes the editor, leaving the row as it was and the rows selected.
TEST_F(PartsListTest, AValueThatCannotBeUsedIsNotStored) {
  const BuiltInTexts builtIn;
  columns = PartsListColumnRows(1);  // the titles the user reads, which name a refused value
  Part(0, "U1", 0, 0, 5, 5).ParameterHEAT = 2;
  Part(0, "U2", 10, 0, 5, 5).ModeHeat = 1;  // a thermal-circuit part: its resistances are open
  struct Case {
    const char* key;
    const char* typed;
    bool refused;
  };
  const Case cases[] = {
      {keys::kHeat, "abc", true},        {keys::kHeat, "", true},
      {keys::kHeat, "-1.5", false},      {keys::kAllowable, "hot", true},
      {keys::kAllowable, "-20", false},  {keys::kConductivity, "0", true},
      {keys::kConductivity, "x1", true}, {keys::kConductivity, "0.5", false},
      {keys::kConvection, "-0.1", true}, {keys::kContact, "1e999", true},
      {keys::kThetaJC, "-3", true},      {keys::kThetaJB, "k", true},
      {keys::kThetaJC, "0", true},       {keys::kHeat, "5e6", true},
      {keys::kThetaJB, "12", false},     {keys::kEmissivity, "-0.5", true},
      {keys::kIsHeating, "No", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " '" + c.typed + "'");
    std::vector<PartsListRow> rows = BuildPartsListRows(doc, false, 1);
    PartsListTable table(columns, rows);
    const int row = c.key == keys::kThetaJC || c.key == keys::kThetaJB ? 1 : 0;
    std::vector<bool> selected(2, false);
    selected[row] = true;
    const int column = table.VisiblePosition(c.key);
    table.Click(row, column, selected, "");
    ASSERT_TRUE(table.Click(row, column, selected, "").editorOpened);
    const std::string before = rows[row].ValueOf(c.key);

    const auto click = table.Click(1 - row, column, {row == 1, row == 0}, c.typed);
    EXPECT_EQ(click.refused.has_value(), c.refused);
    EXPECT_EQ(click.stored, !c.refused);
    EXPECT_EQ(rows[row].ValueOf(c.key), c.refused ? before : std::string(c.typed));
    if (!c.refused) continue;
    EXPECT_FALSE(table.EditOpen());
    EXPECT_EQ(click.selection, selected);
    // Named by the column's title, as the user sees it in the list.
    EXPECT_EQ(click.refused->Text().rfind(table.Column(column).caption + ": ", 0), 0u) << click.refused->Text();
    ASSERT_TRUE(table.OpenEdit(row, column));
    EXPECT_TRUE(table.EditRefusal(c.typed).has_value());
  }
}

// The part dialogs and the list take a value by the same rule: a text one refuses the
// other refuses too.
TEST_F(PartsListTest, TheListRefusesWhatThePartDialogsRefuse) {
  Part(0, "U1", 0, 0, 5, 5);
  Part(0, "U2", 10, 0, 5, 5).ModeHeat = 1;  // a thermal-circuit part: its resistances are open
  for (const PartField& value : PartFields()) {
    if (value.type != PartValueType::Real || value.field == 0 || !value.listEdits) continue;  // typed in both
    const bool circuit = value.field == part_ids::kThetaJT || value.field == part_ids::kThetaJB;
    for (const char* typed : {"abc", "", "-1", "0", "0.5"}) {
      SCOPED_TRACE(std::string(value.column) + " '" + typed + "'");
      std::vector<PartsListRow> rows = BuildPartsListRows(doc, false, 1);
      PartsListTable table(columns, rows);
      const int row = circuit ? 1 : 0;
      std::vector<bool> selected(2, false);
      selected[row] = true;
      const int column = table.VisiblePosition(value.column);
      table.Click(row, column, selected, "");
      ASSERT_TRUE(table.Click(row, column, selected, "").editorOpened);

      PartCreateForm dialog;
      dialog.Fill(doc.Settings);
      dialog.form.SetChecked(part_ids::kUseHeat, true);
      dialog.form.SetChecked(part_ids::kConductionModel, !circuit);
      dialog.form.SetChecked(part_ids::kCircuitModel, circuit);
      dialog.form.TypeText(value.field, typed);
      const auto refused = dialog.CheckFields();
      EXPECT_EQ(table.EditRefusal(typed).has_value(), refused && refused->field == value.field);
    }
  }
}

TEST_F(PartsListTest, EmptyBoardGivesAnEmptyListAndZeroTotal) {
  std::vector<PartsListRow> rows = BuildPartsListRows(doc, true, 1);
  PartsListTable table(columns, rows);
  EXPECT_EQ(table.RowCount(), 0);
  EXPECT_EQ(table.SummaryText(), "The total number of parts:0  The total heat source[W]:0 ");
}

TEST_F(PartsListTest, ColumnChecksKeepTheIdentityAndChangeTheTableOnlyOnOk) {
  PartsListColumnChecks checks(columns);
  checks.SetChecked(0, false);  // the identity entry is not shown and cannot change
  checks.SetChecked(3, false);
  checks.SetChecked(13, false);
  checks.ResetToDefaults(1);  // Default then Cancel: the table is untouched
  EXPECT_TRUE(checks.Checked(3));
  for (const PartsListColumn& column : columns) EXPECT_EQ(column.visible, 1);

  checks.SetChecked(3, false);  // "Model number"
  checks.Apply(columns);
  EXPECT_EQ(columns[0].visible, 1);
  EXPECT_EQ(columns[3].visible, 0);
  std::vector<PartsListRow> rows;
  PartsListTable table(columns, rows);
  EXPECT_EQ(table.VisiblePosition(keys::kModelNumber), -1);
  EXPECT_EQ(table.VisibleCount(), 25);
  // Without the flag column the heat is never greyed.
  columns[10].visible = 0;
  table.RebuildColumns();
  CPartObj_Part& part = Part(0, "U1", 0, 0, 5, 5);
  part.ParameterUSEHEAT = 0;
  rows = BuildPartsListRows(doc, false, 1);
  table.SetFlags({true});
  EXPECT_TRUE(table.CellEditable(0, table.VisiblePosition(keys::kHeat)));
}

TEST_F(PartsListTest, CsvIsCp932WithCrLfAndQuotesWhatItMust) {
  const BuiltInTexts builtIn;
  CPartObj_Part& part = Part(0, "R1, \"hot\" one", 0, 0, 4, 2, 0.5);
  part.SetProductId("抵抗");
  part.ParameterHEAT = 0.25;
  Part(1, "U2", 10, 0, 5, 5);
  std::vector<PartsListRow> rows = BuildPartsListRows(doc, false, 1);
  rows[1].Set(keys::kHeat, "3");  // an edit of this opening is written

  columns = PartsListColumnRows(0);  // Japanese titles
  for (PartsListColumn& column : columns) {
    column.visible = column.key == keys::kPartNumber || column.key == keys::kName || column.key == keys::kModelNumber ||
                     column.key == keys::kHeat || column.key == keys::kResults[0] || column.key == keys::kIdentity;
  }
  const std::string expected =
      "部品番号,部品名,型番,発熱量[W],最高温度[℃]\r\n"
      "7,\"R1, \"\"hot\"\" one\",抵抗,0.25,\r\n"
      "8,U2,,3,\r\n";
  EXPECT_EQ(PartsListCsvText(columns, rows), expected);

  TempDir dir;
  const std::string path = (dir.path() / PartsListCsvFileName("board/a", 0)).string();
  EXPECT_EQ(PartsListCsvFileName("board/a", 0), "board_a_部品表.csv");
  EXPECT_EQ(PartsListCsvFileName("Untitled(2layerboard)", 1), "Untitled(2layerboard)_PartsList.csv");
  std::string error;
  ASSERT_TRUE(WritePartsListCsv(path, columns, rows, &error)) << error;
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  EXPECT_EQ(bytes.str(), Utf8ToCp932(expected));
  EXPECT_EQ(bytes.str().substr(0, 8), "\x95\x94\x95\x69\x94\xd4\x8d\x86");  // 部品番号

  EXPECT_FALSE(WritePartsListCsv((dir.path() / "missing" / "x.csv").string(), columns, rows, &error));
  EXPECT_FALSE(error.empty());
}
