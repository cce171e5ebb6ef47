/*
 * Checks the texts that go into an HTML report, from single values to the finished page. Each test
 * builds a small board in memory with AddLayers and AddObject and compares what ReportValues,
 * PartsTableRows or TemperatureTableRows make of it; the last one hands such results to
 * ComposeReport and searches the page. Language 1 gives English texts and 0 Japanese. Noon
 * supplies a constant time, so the time texts don't depend on the clock.
 */
#include "shell/report_values.h"

#include <gtest/gtest.h>

#include "shell/html_report.h"
#include "shell/language_table.h"
#include "model/document.h"
#include "model/obj_component.h"
#include "model/part_obj.h"
#include "run/heat_path_reader.h"
#include "tests/support/test_board.h"

namespace {

// std::tm counts years from 1900 and months from 0, so month 11 is December. The one-digit minute
// and second let the tests see the padding: 5 and 9 must come out as 05 and 09.
std::tm Noon() {
  std::tm t{};
  t.tm_year = 2026 - 1900, t.tm_mon = 11, t.tm_mday = 14, t.tm_hour = 12, t.tm_min = 5, t.tm_sec = 9;
  return t;
}

}  // namespace

TEST(ReportValues, BoardTextsAreEscapedAndNumbersFormatted) {
  LanguageTable texts;
  texts.LoadBuiltIn();
  Document doc;
  AddLayers(doc, 3);
  // The title carries markup and a text that looks like a placeholder. The markup must be escaped,
  // while $USERNAME must stay as typed and not turn into the user name.
  doc.Settings.Title = "<b>x</b> $USERNAME";
  doc.Settings.UserName = "A & B";
  doc.Settings.Dialog_LayerNum = 3;
  doc.Settings.Dialog_LayerDX = 100.5;
  // These two thicknesses make up the expected BASE_ALLDZ, 0.035 + 1 = 1.035, so the other two
  // layers must add nothing to it.
  doc.Layers[0]->WidthHaisenZ = 0.035, doc.Layers[0]->WidthZetuenZ = 1;
  doc.Settings.CoolingType = 0, doc.Settings.PositionType = 1, doc.Settings.DirectionType2 = 1,
  doc.Settings.DirectionType3 = 0;

  const auto en = ReportValues(doc, texts, 1, Noon());
  EXPECT_EQ(en.at("MAINTITLE"), "&lt;b&gt;x&lt;/b&gt; $USERNAME");
  EXPECT_EQ(en.at("USERNAME"), "A &amp; B");
  EXPECT_EQ(en.at("LAYERNUM"), "3");
  EXPECT_EQ(en.at("BASE_WIDTH"), "100.5");
  EXPECT_EQ(en.at("BASE_ALLDZ"), "1.035");
  EXPECT_EQ(en.at("EXEVER"), "20191108");
  EXPECT_EQ(en.at("TIMESTR"), "2026/12/14 12:05:09");
  EXPECT_EQ(en.at("TEMP_TOP"), "Temperature distribution(L1)");
  EXPECT_EQ(en.at("TEMP_BTM"), "Temperature distribution(L3)");
  EXPECT_EQ(en.at("ENVSTR3"), texts.Translate("$HEYDIR", 1) + texts.Translate("$0068", 1));

  const auto ja = ReportValues(doc, texts, 0, Noon());
  EXPECT_EQ(ja.at("TIMESTR"), "2026年12月14日12時05分09秒");

  doc.Settings.CoolingType = 1, doc.Settings.CoolingTemp = 2.5, doc.Settings.UseRadiation = 0;
  const auto forced = ReportValues(doc, texts, 1, Noon());
  // rfind with start position 0 can match only at the beginning, so this checks a prefix and
  // leaves the rest of the line open.
  EXPECT_EQ(forced.at("ENVSTR1").rfind("Wind velocity 2.5[m/s]", 0), 0u);
  EXPECT_EQ(forced.at("ENVSTR3"), "Not consider");

  // Another cooling type: no cooling text and the environment lines stay unfilled.
  doc.Settings.CoolingType = 7;
  const auto other = ReportValues(doc, texts, 1, Noon());
  // at() throws for a missing key, so COOLINGTYPE must still be present here, whereas ENVSTR1 must
  // have no entry at all.
  EXPECT_EQ(other.at("COOLINGTYPE"), "");
  EXPECT_EQ(other.count("ENVSTR1"), 0u);
}

TEST(ReportValues, PartsTableListsComponentsLayerByLayer) {
  Document doc;
  AddLayers(doc, 2);
  // The part on the second layer is added first, yet its row must come last. The cast is valid
  // because the object is created with tags::kPart. The last two columns are the centre: 10 + 4/2
  // = 12 and 20 + 2/2 = 21.
  auto& hot = static_cast<CPartObj_Part&>(AddObject(doc, 1, tags::kPart, "<b>x</b>", 10, 20, 4, 2, 0, 1.5));
  hot.ParameterHEAT = 0.25;
  auto& off = static_cast<CPartObj_Part&>(AddObject(doc, 0, tags::kPart, "U1", 0, 0, 1, 1));
  // With ParameterUSEHEAT at 0 the heat of 3 doesn't count, and the row shows 0.
  off.ParameterHEAT = 3, off.ParameterUSEHEAT = 0;
  AddObject(doc, 0, tags::kWiringArea, "copper", 0, 0, 5, 5);

  const auto rows = PartsTableRows(doc);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"U1", "L1", "0", "1", "1", "1", "0.5", "0.5"}));
  // The name is still raw in the row; escaping happens later, in ComposeReport.
  EXPECT_EQ(rows[1], (std::vector<std::string>{"<b>x</b>", "L2", "0.25", "4", "2", "1.5", "12", "21"}));

  // The exact values of a project file are printed as they were typed.
  hot.WidthZ = 1.449999999999999;
  hot.ParameterHEAT = 0.8000000000000007;
  // The 2 taken off here comes back as half the width of 4, so the centre is 14.27297, shown as
  // 14.273.
  hot.PositionX = 14.27296999999999 - 2;
  const auto typed = PartsTableRows(doc);
  EXPECT_EQ(typed[1][2], "0.8");
  EXPECT_EQ(typed[1][5], "1.45");
  EXPECT_EQ(typed[1][6], "14.273");
}

TEST(ReportValues, TemperatureRowsTakeTheAirAndTheFirstWiringSurface) {
  Document doc;
  AddLayers(doc, 2);
  // Part numbers start at 1 and the parts list at 0: number 3 belongs to parts[2]. The copper has
  // number 2 and so is parts[1].
  AddObject(doc, 0, tags::kWiringArea, "copper", 0, 0, 50, 50).tmp_PartID = 2;
  CPartObj& calculated = AddObject(doc, 1, tags::kPart, "U1", 0, 0, 1, 1);
  calculated.tmp_PartID = 3;
  calculated.ResultTmax = 60;
  CPartObj& failed = AddObject(doc, 1, tags::kPart, "U2", 5, 5, 1, 1);
  failed.tmp_PartID = 4;
  failed.ResultTmax = 90;
  failed.Label = "Temperature Error";
  // Left out by the calculation: its line of the heat-path file holds no maximum.
  CPartObj& left = AddObject(doc, 1, tags::kPart, "U3", 9, 9, 1, 1);
  left.tmp_PartID = 5;

  std::vector<PartsInfo> parts(5);
  parts[2].Name = "U1", parts[2].Heat = 0.5, parts[2].MaxTemp = 60;
  // ContactPart holds indexes into the parts list, paired with ContactMeanTemp. Entries for 0, the
  // air, are 40 and 41, and the row shows 41; those for 1, the copper, are 55 and 56, and the row
  // shows the first.
  parts[2].ContactPart = {0, 1, 0, 1}, parts[2].ContactMeanTemp = {40, 55, 41, 56};
  parts[3].Name = "U2", parts[3].Heat = 1, parts[3].MaxTemp = 90;
  parts[4].Name = "U3", parts[4].MaxTemp = -1e20;
  parts.push_back(PartsInfo());
  parts[5].Name = "lost";  // no component has this part number

  const auto shown = TemperatureTableRows(doc, parts, false);
  ASSERT_EQ(shown.size(), 3u);
  // Temperatures with the view's decimals, heat as the dialogs show it.
  EXPECT_EQ(shown[2], (std::vector<std::string>{"U3", "L2", "0", "no result", "no result", "no result"}));
  EXPECT_EQ(shown[0], (std::vector<std::string>{"U1", "L2", "0.5", "60.0", "41.0", "55.0"}));
  EXPECT_EQ(shown[1], (std::vector<std::string>{"U2", "L2", "1", "90.0", "0.0", "0.0"}));
  // The last argument blanks the temperatures of a part labelled with the temperature error; U1
  // must look the same either way.
  const auto hidden = TemperatureTableRows(doc, parts, true);
  EXPECT_EQ(hidden[1], (std::vector<std::string>{"U2", "L2", "1", " - ", " - ", " - "}));
  EXPECT_EQ(hidden[0], shown[0]);
}

TEST(ReportValues, ComposedReportLeavesNoPlaceholderAndShowsMarkupAsText) {
  LanguageTable texts;
  texts.LoadBuiltIn();
  Document doc;
  AddLayers(doc, 3);
  doc.Settings.Title = "board $TIMESTR";
  AddObject(doc, 0, tags::kPart, "<b>x</b>", 0, 0, 1, 1);
  for (const bool japanese : {false, true}) {
    const int language = japanese ? 0 : 1;
    const std::string report =
        ComposeReport(doc, ReportValues(doc, texts, language, Noon()), PartsTableRows(doc), {}, japanese);
    // The $TIMESTR left over comes from the title: inserted values are not searched for
    // placeholders again. The size is tested first, so that [0] is not read from an empty list.
    EXPECT_TRUE(PlaceholdersLeft(report).size() == 1 && PlaceholdersLeft(report)[0] == "TIMESTR") << japanese;
    EXPECT_EQ(report.find("<b>x</b>"), std::string::npos);
    EXPECT_NE(report.find("&lt;b&gt;x&lt;/b&gt;"), std::string::npos);
    EXPECT_NE(report.find("IMG/board%20%24TIMESTR/imgL3.bmp"), std::string::npos);
    EXPECT_NE(report.find("IMG/board%20%24TIMESTR/img4.bmp"), std::string::npos);
    EXPECT_NE(report.find(japanese ? "3 ページ" : "Page 3"), std::string::npos);
  }
  // The user name line is there when the project names its user, and left out, label
  // and all, when it names none.
  const char* const label = "User name\u3000\u3000";
  for (const char* user : {"A & B", ""}) {
    doc.Settings.UserName = user;
    const std::string report = ComposeReport(doc, ReportValues(doc, texts, 1, Noon()), {}, {}, false);
    const std::size_t line = report.find(label);
    // The line is cut out only when the label is expected, because substr throws when it starts at
    // npos.
    if (*user) {
      EXPECT_EQ(report.substr(line, report.find('\n', line) - line), std::string(label) + "A &amp; B<br>");
    } else {
      EXPECT_EQ(line, std::string::npos);
    }
    EXPECT_NE(report.find("Date of use"), std::string::npos) << user;
  }
}
