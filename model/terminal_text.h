#pragma once
// Text that came from a file, made safe to print on a terminal or into a log: a
// control character (an escape sequence can retitle a terminal or clear its screen)
// is shown as "\xHH" instead of acting, and so are the characters that reorder or
// break what a terminal shows (bidirectional overrides and isolates, the line and
// paragraph separators), as "\uHHHH". Line breaks and tabs stay.
#include <string>
#include <string_view>

std::string ShownOnTerminal(std::string_view text);
