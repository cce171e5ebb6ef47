#pragma once
// The pieces of an Excellon drill file's lines that the reader looks at: how a line
// starts, its items, the text after a letter, and the codes that move no hole.
#include <cstddef>
#include <string>
#include <vector>

// Whether the line starts with `prefix`, compared without regard to case.
bool DrillStartsWith(const std::string& line, const char* prefix);

// Where `text` first stands in the line, compared without regard to case; npos when
// it does not.
std::size_t DrillFind(const std::string& line, const char* text);

// The items of a line separated by any of `separators`.
std::vector<std::string> DrillItems(const std::string& line, const char* separators);

// The text after `letter` (upper case; found in either case) in `part` up to the next
// letter; false when the letter is not there.
bool DrillLetterText(const std::string& part, char letter, std::string& text);

// Lines that change nothing of where holes are or how large: machine settings of the
// header, drill-mode and stop codes of the body.
bool DrillLineChangesNoHole(const std::string& line, bool inBody);
