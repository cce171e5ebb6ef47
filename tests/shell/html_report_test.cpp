/*
 * Checks the building of the HTML report on plain strings, from escaping a single text up to the
 * two complete templates. The tests share no state and can run in any order. Filling and scanning
 * are checked against each other: a word without a value stays in the text, where PlaceholdersLeft
 * finds it again. Paths on disk and links inside the page are derived separately from the same
 * title, so the expected values of both have to agree on the picture folder's name.
 */
#include "shell/html_report.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(HtmlReport, ProjectTextIsEscaped) {
  EXPECT_EQ(HtmlEscape("<b>x</b> & \"q\" 'a'"), "&lt;b&gt;x&lt;/b&gt; &amp; &quot;q&quot; &#39;a&#39;");
  EXPECT_EQ(HtmlEscape("熱 50%"), "熱 50%");
}

TEST(HtmlReport, TemplateIsFilledInOnePassWithWholeWords) {
  const std::map<std::string, std::string> values = {
      {"MAINTITLE", "has $USERNAME inside"}, {"USERNAME", "kim"}, {"ENVSTR1", "one"}, {"Zetuen_R", "0.3"}};
  const std::string report = FillReportTemplate(
      "T $MAINTITLE<br>U $USERNAME<br>$ENVSTR1 $ENVSTR2\n$Zetuen_R [W/(m*K)] 100%% $ $5 end$", values);
  // A value is never searched again, a longer word is not cut to a shorter key, text
  // outside placeholders (percent signs too) is kept as it is.
  EXPECT_EQ(report, "T has $USERNAME inside<br>U kim<br>one $ENVSTR2\n0.3 [W/(m*K)] 100%% $ $5 end$");
  // The finished text is scanned, so the word that came in with a value is listed too. Names come
  // back in text order without their dollar sign, and neither "$5" nor the closing "$" counts as
  // one.
  EXPECT_EQ(PlaceholdersLeft(report), (std::vector<std::string>{"USERNAME", "ENVSTR2"}));
  EXPECT_EQ(FillReportTemplate("", values), "");
}

TEST(HtmlReport, FilesBesideTheProject) {
  struct Case {
    const char* path;
    const char* title;
    const char* report;
    const char* images;
  };
  // The project extension is dropped in either letter case, while another one such as .txt stays
  // part of the title. An empty title or ".." cannot name a picture folder, since the path would
  // then mean IMG itself or its parent; underscores take their place.
  const Case cases[] = {
      {"/data/boards/Amp.KALVO", "Amp", "/data/boards/Amp.html", "/data/boards/IMG/Amp"},
      {"/data/boards/amp.txt", "amp.txt", "/data/boards/amp.txt.html", "/data/boards/IMG/amp.txt"},
      {"amp.kalvo", "amp", "amp.html", "IMG/amp"},
      {"/x/.kalvo", "", "/x/.html", "/x/IMG/_"},
      {"/x/...kalvo", "..", "/x/...html", "/x/IMG/__"},
  };
  for (const Case& c : cases) {
    const ReportFiles files = ReportFilesFor(c.path);
    EXPECT_EQ(files.title, c.title) << c.path;
    EXPECT_EQ(files.reportPath, c.report) << c.path;
    EXPECT_EQ(files.imageFolder, c.images) << c.path;
  }
}

// Each report links the pictures of its own folder, whatever its title holds.
TEST(HtmlReport, PictureLinksAreTheReportsOwn) {
  EXPECT_EQ(ReportPictureLink("Amp"), "IMG/Amp");
  // A raw "#" would start a fragment and a raw "%" an escape sequence, so both are encoded, the
  // percent sign as %25.
  EXPECT_EQ(ReportPictureLink("my board #2 100%"), "IMG/my%20board%20%232%20100%25");
  EXPECT_EQ(ReportPictureLink("a\"b'<c>&"), "IMG/a%22b%27%3Cc%3E%26");
  // Text outside ASCII is encoded byte by byte from UTF-8: each of these two characters takes
  // three bytes, the first E5 9F BA.
  EXPECT_EQ(ReportPictureLink("基板"), "IMG/%E5%9F%BA%E6%9D%BF");
  // The link falls back to the same "_" as the folder on disk, or the pictures would not be found.
  EXPECT_EQ(ReportPictureLink(""), "IMG/_");
  EXPECT_EQ(ReportPictureFolderName(".."), "__");
}

TEST(HtmlReport, LayerImagesTwoToAPage) {
  EXPECT_EQ(LayerImageBlocks(0, false, "IMG/b"), "");
  EXPECT_EQ(ConstitutionImageHeight(0), 100);
  EXPECT_EQ(ConstitutionImageHeight(4), 220);

  const std::string three = LayerImageBlocks(3, false, "IMG/b");
  for (const char* image : {"\"IMG/b/imgL1.bmp\"", "\"IMG/b/imgL2.bmp\"", "\"IMG/b/imgL3.bmp\"", "Layout of parts(L3)"})
    EXPECT_NE(three.find(image), std::string::npos) << image;
  EXPECT_EQ(three.find("imgL4.bmp"), std::string::npos);
  // One break, after the second image, opening page 3; percent signs are single.
  const std::size_t brk = three.find("Page 3");
  ASSERT_NE(brk, std::string::npos);
  EXPECT_LT(three.find("imgL2.bmp"), brk);
  EXPECT_GT(three.find("imgL3.bmp"), brk);
  EXPECT_EQ(three.find("Page 4"), std::string::npos);
  EXPECT_NE(three.find("<!" + std::string(97, '-') + ">"), std::string::npos);
  EXPECT_EQ(three.find("%%"), std::string::npos);

  const std::string four = LayerImageBlocks(4, true, "IMG/b");
  EXPECT_NE(four.find("部品レイアウト(L4)"), std::string::npos);
  // A break follows each full pair, even when no picture comes after it. Four layers therefore
  // open page 3 after L2 and page 4 after L4, while three layers stop at page 3.
  EXPECT_NE(four.find("4 ページ"), std::string::npos);
}

TEST(HtmlReport, TablesEscapeCellsAndKeepSinglePercentSigns) {
  const std::string table = ReportTable(PartsTableHeader(false), {{"<b>x</b>", "L1", "0.5"}});
  EXPECT_EQ(table.find("<td><b>x</b></td>"), std::string::npos);
  EXPECT_NE(table.find("<td>&lt;b&gt;x&lt;/b&gt;</td>"), std::string::npos);
  EXPECT_NE(table.find("<th>Position Y[mm]</th>"), std::string::npos);
  EXPECT_NE(table.find("width=\"100%\""), std::string::npos);
  EXPECT_EQ(table.find("%%"), std::string::npos);
  const std::string closing = "\t\t\t</table> \r\n \r\n";
  // The table must end in exactly these characters, tabs and CRLF line ends included; finding them
  // somewhere in the middle is not enough.
  EXPECT_EQ(table.substr(table.size() - closing.size()), closing);
  EXPECT_NE(TemperatureTableHeader(true).find("<th>最高[℃]</th>"), std::string::npos);
}

TEST(HtmlReport, BothTemplatesHoldEveryPlaceholderOnce) {
  for (const bool japanese : {false, true}) {
    const std::string_view text = ReportTemplate(japanese);
    ASSERT_FALSE(text.empty()) << japanese;
    std::vector<std::string> found = PlaceholdersLeft(text);
    std::vector<std::string> expected = ReportPlaceholders();
    // Sorting removes the order but keeps duplicates, so a placeholder used twice in a template
    // fails the comparison just as a missing one does.
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected) << japanese;
    EXPECT_NE(text.find("<img src=\"$IMAGE_STACKUP\">"), std::string_view::npos);
    EXPECT_NE(text.find(japanese ? "KALVO 解析レポート" : "KALVO analysis report"), std::string_view::npos);

    std::map<std::string, std::string> values;
    // The value holds no dollar sign, so anything still found after filling must come from the
    // template itself.
    for (const std::string& word : ReportPlaceholders()) values[word] = "v";
    EXPECT_TRUE(PlaceholdersLeft(FillReportTemplate(text, values)).empty()) << japanese;
  }
}

// The pages of a report are numbered in its own language, the first two as the later
// ones the layer pictures open.
TEST(HtmlReport, EachTemplateNumbersItsPagesInItsLanguage) {
  const std::string_view english = ReportTemplate(false), japanese = ReportTemplate(true);
  for (const char* page : {"<p>Page 1</p>", "<p class=\"newPage\">Page 2</p>"})
    EXPECT_NE(english.find(page), std::string_view::npos) << page;
  for (const char* page : {"<p>1 ページ</p>", "<p class=\"newPage\">2 ページ</p>"})
    EXPECT_NE(japanese.find(page), std::string_view::npos) << page;
  for (const char* page : {"Page 1", "Page 2"}) EXPECT_EQ(japanese.find(page), std::string_view::npos) << page;
}
