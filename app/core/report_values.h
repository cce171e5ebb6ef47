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

// `language`: 0 Japanese, 1 English (as the language table counts). `now` is the local
// time the report is dated with. The tables and layer images are not included.
std::map<std::string, std::string> ReportValues(const Document& doc, const LanguageTable& texts, int language,
                                                const std::tm& now);

// The rows of the parts table: every component of every layer in order, with its name,
// "L<layer>", heat (0 when its heat is switched off), size, thickness and centre.
// Cells are plain text (ReportTable escapes them).
std::vector<std::vector<std::string>> PartsTableRows(const Document& doc);
