#pragma once
// The text side of the HTML report written by the Output command: escaping of project
// texts, the one-pass filling of the report template, the names of the files written
// beside the project, the layer image blocks with their page breaks and the tables.
#include <map>
#include <string>
#include <string_view>
#include <vector>

// `text` with "&", "<", ">", '"' and "'" written as character references, so a part
// named "<b>x</b>" shows as those characters.
std::string HtmlEscape(std::string_view text);

// The template with every placeholder whose name (the word after "$") is a key of
// `values` replaced by its value. A placeholder is "$" followed by letters, digits and "_", taken whole (so
// "$ENVSTR1" is never read as "$ENVSTR" and "1"). The pass runs once over the template:
// inserted values are never searched again, and placeholders without a value stay.
std::string FillReportTemplate(std::string_view templateText, const std::map<std::string, std::string>& values);

// `text` without the lines (each with its line end) that hold `word`.
std::string WithoutLinesHolding(std::string_view text, std::string_view word);

// The report template of the user interface language (UTF-8 HTML).
std::string_view ReportTemplate(bool japanese);

// The names of every placeholder the report templates hold (without "$").
const std::vector<std::string>& ReportPlaceholders();

// The names of the placeholders of a filled report that are still there, in order of
// appearance.
std::vector<std::string> PlaceholdersLeft(std::string_view report);

// Every report keeps its pictures in a folder of its own inside the folder "IMG"
// beside it, named after its title, so that reports written into one folder never
// share a picture. The title made safe as a folder name ("_" for an empty one).
std::string ReportPictureFolderName(const std::string& title);
// How the report's HTML links that folder: "IMG/" and the name, percent-encoded.
std::string ReportPictureLink(const std::string& title);

// Where the report of a project saved at `projectPath` goes. The title is the file
// name without a ".kalvo" ending (any letter case); a name with another ending keeps it.
struct ReportFiles {
  std::string title;
  std::string folder;       // the project's folder, with its trailing "/" ("" for none)
  std::string reportPath;   // folder + title + ".html"
  std::string imageFolder;  // folder + "IMG/" + the report's picture folder
};
ReportFiles ReportFilesFor(const std::string& projectPath);

// The names of the pictures of the stack-up, of the temperatures seen from the top and
// of those seen from below, in the report's picture folder.
inline constexpr char kStackupPicture[] = "img1.bmp";
inline constexpr char kTopPicture[] = "img4.bmp";
inline constexpr char kBottomPicture[] = "img5.bmp";

// The name of the parts layout image of layer `layer` (from 1): "imgL<layer>.bmp".
std::string LayerImageName(int layer);

// Height in pixels of the 400-pixel-wide layer constitution image of `layerCount` layers.
int ConstitutionImageHeight(int layerCount);

// The image blocks of the parts layout of every layer, two to a page: after every
// second image the page is closed and the next one ("Page 3", "Page 4", ...) opened.
// `pictureLink` is the report's picture folder as its HTML links it.
std::string LayerImageBlocks(int layerCount, bool japanese, const std::string& pictureLink);

// A report table: `headerHtml` (the table element and its header row, markup kept as
// given) followed by one row per entry of `rows`, whose cells are plain text and
// escaped here, then the closing line.
std::string ReportTable(std::string_view headerHtml, const std::vector<std::vector<std::string>>& rows);

// The table element with the header row of the parts table and of the temperature table.
std::string PartsTableHeader(bool japanese);
std::string TemperatureTableHeader(bool japanese);
