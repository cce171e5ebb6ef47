#pragma once
// Splitting one line of a project-format file into its key and value.
#include <string>
#include <string_view>

struct ProjectLine {
  std::string key;    // the first token (a key, or a "[SECTION]" line); empty: no token
  std::string value;  // the second token; empty when the line has one token
};

// The line is cut at its last line feed and then at its last carriage return, its
// first "=" counts as a blank, and it is split at blanks and tabs; inside double
// quotes blanks and tabs belong to the token, and the quotes themselves are dropped.
// A token keeps at most 999 characters. Tokens after the second are ignored.
ProjectLine SplitProjectLine(std::string_view line);
