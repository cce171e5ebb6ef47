#pragma once
// Messages about many objects name the first few and count the rest, so that a board of
// a hundred thousand parts gives a readable line instead of a flood.
#include <cstddef>
#include <string>
#include <vector>

// How many names or lines a message shows before it counts the rest.
constexpr std::size_t kToldItems = 10;

// The first kToldItems names joined by the separator, then "... and N more." when there
// are more. Each name goes through ShownName.
std::string ToldNames(const std::vector<std::string>& names, const std::string& separator = ", ");

// The first kToldItems lines, each after a line break, then the "... and N more." line.
std::string ToldLines(const std::vector<std::string>& lines);
// The same for a list of `total` lines of which only the first few were kept in `lines`
// (a reader that meets millions keeps kToldItems of them and counts the rest).
std::string ToldLines(const std::vector<std::string>& lines, std::size_t total);

// A name as a message shows it: an empty name is said to be empty rather than left out.
std::string ShownName(const std::string& name);
