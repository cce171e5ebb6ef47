#pragma once
// The values of the report's placeholders that come from the board and its settings
// (title, user, size, stack-up, environment, materials, version, time and the captions
// of the two temperature pictures), every text HTML-escaped.
#include <ctime>
#include <map>
#include <string>
#include <vector>

class Document;
class LanguageTable;
struct PartsInfo;

// `language`: 0 Japanese, 1 English (as the language table counts). `now` is the local
// time the report is dated with. Keys are placeholder names without "$"; the tables
// and layer images are not included.
std::map<std::string, std::string> ReportValues(const Document& doc, const LanguageTable& texts, int language,
                                                const std::tm& now);

// The rows of the parts table: every component of every layer in order, with its name,
// "L<layer>", heat (0 when its heat is switched off), size, thickness and centre.
// Cells are plain text (ReportTable escapes them).
std::vector<std::vector<std::string>> PartsTableRows(const Document& doc);

// The rows of the temperature table: one per solver part record that belongs to a
// component (record p to the first component whose part number is p), with its name,
// "L<layer>", heat, highest temperature, the mean temperature of its surface towards
// the surrounding air (Top) and towards the first wiring part it touches (Bottom), 0
// when there is none. A component marked with a temperature error shows " - " for
// the three temperatures when `hideErrorTemperatures` is on.
std::vector<std::vector<std::string>> TemperatureTableRows(const Document& doc, const std::vector<PartsInfo>& parts,
                                                           bool hideErrorTemperatures);

// The whole report: the template of the language filled with `values`, the two tables
// and the layer image blocks of `doc`'s layers, every picture linked in the picture
// folder named by `pictureTitle` (the title the report's file is named by, which the
// board's own title need not keep: a calculation reads it back from the project's
// text, where a character beyond the project's character set is replaced), the
// board's title when it is empty. Without a user name the report has no user name
// line.
std::string ComposeReport(const Document& doc, std::map<std::string, std::string> values,
                          const std::vector<std::vector<std::string>>& partsRows,
                          const std::vector<std::vector<std::string>>& temperatureRows, bool japanese,
                          const std::string& pictureTitle = "");
