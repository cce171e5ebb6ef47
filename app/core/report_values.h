#pragma once
// The values of the report's placeholders that come from the board and its settings
// (title, user, size, stack-up, environment, materials, version, time and the captions
// of the two temperature pictures), every text HTML-escaped.
#include <ctime>
#include <map>
#include <string>

class Document;
class LanguageTable;

// `language`: 0 Japanese, 1 English (as the language table counts). `now` is the local
// time the report is dated with. The tables and layer images are not included.
std::map<std::string, std::string> ReportValues(const Document& doc, const LanguageTable& texts, int language,
                                                const std::tm& now);
