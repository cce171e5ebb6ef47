/*
 * Builds the HTML report's text in pieces that a template pass joins. A table header opens a table
 * that ReportTable closes, and a page break closes the same nested elements it then opens again,
 * so the pieces have to be joined in matching order. FillReportTemplate inserts values as they
 * stand: ReportTable escapes its cells itself, while other plain text has to pass through
 * HtmlEscape first. The picture folder's path and its link both derive from
 * ReportPictureFolderName, which keeps them in step.
 */
#include "shell/html_report.h"

#include <algorithm>
#include <cctype>

#include "shell/batch_export.h"
#include "model/host.h"
#include "model/file_names.h"
#include "resources/resources.h"

namespace {

// The cast matters: std::isalnum is undefined for negative values, which bytes of UTF-8 text can
// be where char is signed.
bool IsPlaceholderChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// Length of the placeholder word that starts with the "$" at `at` (0 when none does).
std::size_t PlaceholderLength(std::string_view text, std::size_t at) {
  std::size_t end = at + 1;
  while (end < text.size() && IsPlaceholderChar(text[end])) ++end;
  // The length counts the "$" too: "$TIMESTR<" gives 8, and a "$" without a word gives 0.
  return end - at > 1 ? end - at : 0;
}

// Ends in the middle of an HTML comment: PageBreak adds the dashes and the ">" that finish it.
const char* kPageBreak =
    "\t\t\t\t\t\t</div>\n"
    "\t\t\t\t\t</td>\n"
    "\t\t\t\t</tr>\n"
    "\t\t\t</table>\n"
    "<!";

std::string PageBreak(int pageNumber, bool japanese) {
  std::string text = kPageBreak;
  text += std::string(97, '-');
  text += ">\n";
  text += "<p class=\"newPage\">" +
          FillPlaceholders(GetHost().TranslateText("$REPORTPAGE", japanese ? 0 : 1), {std::to_string(pageNumber)}) +
          "</p>\n";
  // Opens the four elements that kPageBreak closes, innermost last, so the next break finds them
  // open again. A change to one needs the same change in the other.
  text +=
      "\t\t\t<table border=\"0\" bgcolor=\"#ffffff\" cellpadding=\"50\" width=\"100%\">\n"
      "\t\t\t\t<tr>\n"
      "\t\t\t\t\t<td>\n"
      "\t\t\t\t\t\t<div style=\"line-height: 20px\">\n";
  return text;
}

// A table's first row: the texts of the language table's `keys`.
std::string TableHeader(const char* const* keys, int count, bool japanese) {
  // The table element stays open here; its end tag comes from ReportTable.
  std::string text =
      // Columns share the page's width and a long name breaks inside its cell, so the
      // table is never wider than the page.
      "\t\t\t<table border=\"1\" cellspacing=\"0\" cellpadding=\"5\" width=\"100%\" "
      "style=\"table-layout: fixed; overflow-wrap: anywhere; word-break: break-word\">\r\n"
      "\t\t\t\t<tr>\r\n";
  for (int i = 0; i < count; ++i) {
    text += "\t\t\t\t\t<th>" + GetHost().TranslateText(keys[i], japanese ? 0 : 1) + "</th>\r\n";
  }
  text += "\t\t\t\t</tr>\r\n";
  return text;
}

}  // namespace

// Works byte by byte, which leaves UTF-8 sequences whole because their bytes never equal the five
// ASCII characters. Text must be escaped once only: a second call turns "&lt;" into "&amp;lt;".
std::string HtmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

// With X mapped to "$Y", "a$X b$" becomes "a$Y b$": the search resumes behind the placeholder in
// the template, so the "$Y" just inserted is not looked at.
std::string FillReportTemplate(std::string_view templateText, const std::map<std::string, std::string>& values) {
  std::string out;
  out.reserve(templateText.size());
  std::size_t at = 0;
  while (at < templateText.size()) {
    const std::size_t dollar = templateText.find('$', at);
    if (dollar == std::string_view::npos) break;
    out.append(templateText, at, dollar - at);
    const std::size_t length = PlaceholderLength(templateText, dollar);
    // A lone "$" becomes a word of one character, so the position still moves on and the loop
    // ends.
    const std::string_view word = templateText.substr(dollar, length == 0 ? 1 : length);
    const auto found = length == 0 ? values.end() : values.find(std::string(word.substr(1)));
    // An unknown word is copied with its "$", which is how PlaceholdersLeft can find it later.
    if (found == values.end()) out += word;
    else out += found->second;
    at = dollar + word.size();
  }
  if (at < templateText.size()) out.append(templateText, at, std::string_view::npos);
  return out;
}

std::string WithoutLinesHolding(std::string_view text, std::string_view word) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t start = 0; start < text.size();) {
    // A last line without a line feed makes find give npos; the minimum then picks size - 1, and
    // the + 1 ends the line at the end of the text. For "ab\ncd" the ends are 3 and 5. An empty
    // `word` is found in every line and so removes them all.
    const std::size_t end = std::min(text.find('\n', start), text.size() - 1) + 1;
    const std::string_view line = text.substr(start, end - start);
    if (line.find(word) == std::string_view::npos) out += line;
    start = end;
  }
  return out;
}

std::string_view ReportTemplate(bool japanese) {
  return FindResource(japanese ? "report/report_ja.html" : "report/report_en.html");
}

// The names keep their letter case, as FillReportTemplate looks them up exactly.
const std::vector<std::string>& ReportPlaceholders() {
  static const std::vector<std::string> words = {
      "TABLE_LAYERIMAGES", "TEMP_TOP",        "TEMP_BTM",      "MAINTITLE",     "USERNAME",     "LAYERNUM",
      "BASE_WIDTH",        "BASE_HEIGHT",     "BASE_ALLDZ",    "BASE_ATMS",     "ESTIMATETEMP", "COOLINGTYPE",
      "ENVSTR1",           "ENVSTR2",         "ENVSTR3",       "Zetuen_R",      "Haisen_R",     "EXEVER",
      "TIMESTR",           "TABLE_PARTSINFO", "TABLE_VARINFO", "IMAGE_STACKUP", "IMAGE_TOP",    "IMAGE_BOTTOM"};
  return words;
}

// A word that occurs twice is listed twice. Words that came in with an inserted value are reported
// as well, since the filled text no longer shows where they came from.
std::vector<std::string> PlaceholdersLeft(std::string_view report) {
  std::vector<std::string> words;
  for (std::size_t at = report.find('$'); at != std::string_view::npos; at = report.find('$', at + 1)) {
    const std::size_t length = PlaceholderLength(report, at);
    // The word has to start with a letter, so an amount such as "$100" is not taken for a
    // placeholder left over.
    if (length > 0 && std::isalpha(static_cast<unsigned char>(report[at + 1])) != 0)
      words.emplace_back(report.substr(at + 1, length - 1));
  }
  return words;
}

std::string ReportPictureFolderName(const std::string& title) {
  const std::string name = SafeFileStem(title);
  // Without the "_" the picture folder would be "IMG/" itself, which the other reports' folders
  // lie in.
  return name.empty() ? "_" : name;
}

std::string ReportPictureLink(const std::string& title) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string link = "IMG/";
  for (const char c : ReportPictureFolderName(title)) {
    const auto byte = static_cast<unsigned char>(c);
    // Only these characters stay as they are; any other byte turns into "%" and two hex digits. A
    // space (0x20) gives "%20", and a UTF-8 character of three bytes gives three such groups.
    if (std::isalnum(byte) != 0 || c == '-' || c == '.' || c == '_' || c == '~') {
      link += c;
    } else {
      link += '%';
      link += kHex[byte >> 4];
      link += kHex[byte & 15];
    }
  }
  return link;
}

// Only "/" separates folders here. "C:/a/b.kalvo" gives the folder "C:/a/", the title "b" and the
// report "C:/a/b.html".
ReportFiles ReportFilesFor(const std::string& projectPath) {
  ReportFiles files;
  const std::size_t slash = projectPath.find_last_of('/');
  files.folder = slash == std::string::npos ? std::string() : projectPath.substr(0, slash + 1);
  files.title = projectPath.substr(files.folder.size());
  // 6 is the length of ".kalvo".
  if (HasExtension(files.title, ".kalvo")) files.title.resize(files.title.size() - 6);
  files.reportPath = files.folder + files.title + ".html";
  files.imageFolder = files.folder + "IMG/" + ReportPictureFolderName(files.title);
  return files;
}

std::string LayerImageName(int layer) { return "imgL" + std::to_string(layer) + ".bmp"; }

// 30 pixels per layer and 100 besides: 4 layers give 220, and zero or a negative count gives 100.
int ConstitutionImageHeight(int layerCount) { return 30 * (layerCount > 0 ? layerCount : 0) + 100; }

// `pictureLink` goes into the attribute unescaped, so it has to be encoded already, as
// ReportPictureLink does it. No layers give an empty text.
std::string LayerImageBlocks(int layerCount, bool japanese, const std::string& pictureLink) {
  std::string text;
  for (int layer = 1; layer <= layerCount; ++layer) {
    const std::string number = std::to_string(layer);
    text += "\t\t\t\t\t\t<center>\n";
    text += "\t\t\t\t\t\t\t<img src=\"" + pictureLink + "/" + LayerImageName(layer) + "\" width=\"50%\"><BR>\n";
    text += "\t\t\t\t\t\t\t" + FillPlaceholders(GetHost().TranslateText("$RPTLAYOUTL", japanese ? 0 : 1), {number}) +
            "<BR><BR>\n\n";
    text += "\t\t\t\t\t\t</center>\n\n";
    // Layer 2 opens page 3 and layer 4 page 4. An even count therefore ends with a fresh page,
    // while after an odd count the last page stays open with one image.
    if (layer % 2 == 0) text += PageBreak(layer / 2 + 2, japanese);
  }
  return text;
}

// Cells are matched to the header by position alone, so each row needs as many cells as the header
// has columns, in the same order. Without rows the table consists of its header.
std::string ReportTable(std::string_view headerHtml, const std::vector<std::vector<std::string>>& rows) {
  std::string text(headerHtml);
  for (const auto& row : rows) {
    text += "\t\t\t\t<tr> \r\n";
    for (const auto& cell : row) text += "\t\t\t\t<td>" + HtmlEscape(cell) + "</td> \r\n";
    text += "\t\t\t\t</tr> \r\n \r\n";
  }
  text += "\t\t\t</table> \r\n \r\n";
  return text;
}

std::string PartsTableHeader(bool japanese) {
  static const char* const keys[] = {"$RPTPARTNAME", "$RPTALLOCATION", "$RPTHEAT",      "$RPTSIZEX",
                                     "$RPTSIZEY",    "$RPTTHICKNESS",  "$RPTPOSITIONX", "$RPTPOSITIONY"};
  // The count has to equal the number of keys, as TableHeader reads that many from the array.
  return TableHeader(keys, 8, japanese);
}

std::string TemperatureTableHeader(bool japanese) {
  static const char* const keys[] = {"$RPTPARTNAME", "$RPTALLOCATION", "$RPTHEAT",
                                     "$RPTTMAX",     "$RPTTTOP",       "$RPTTBOTTOM"};
  return TableHeader(keys, 6, japanese);
}
