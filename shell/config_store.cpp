/*
 * Looks up and changes single values in a text file of groups and entries, reading the file anew
 * on each call so that nothing of its contents is cached. Read and Write both go through
 * ReadLines, which leaves a refusal in problem_, and Write tests that before it changes anything.
 * A write edits the list of lines in memory, carries the other lines over in their order and hands
 * the whole text to WriteOwnFile.
 */
#include "shell/config_store.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <vector>

#include "shell/shell_paths.h"
#include "model/atomic_file.h"
#include "model/user_file.h"

namespace {

std::string Folded(std::string_view text) {
  std::string out(text);
  // The lambda takes unsigned char because tolower is undefined for negative values, which plain
  // char can give for bytes above 127.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// A registry holds some dozen lines; a file of megabytes is none.
constexpr std::uint64_t kMaxRegistryBytes = std::uint64_t{1} << 20;

// The lines of the file; none when it is missing or refused, with the refusal in `why`.
std::vector<std::string> ReadLines(const std::filesystem::path& file, std::string& why) {
  std::vector<std::string> lines;
  UserFile road(file, kMaxRegistryBytes);
  std::string bytes;
  why.clear();
  if (!road.ReadAll(bytes)) {
    // A missing file leaves `why` empty, so Read finds nothing and Write goes on to create the
    // file.
    if (!road.Missing()) why = UserFileNotRead(file.string(), road.Why());
    return lines;
  }
  std::istringstream in(bytes);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// A value is kept on one line.
std::string OneLine(std::string_view text) {
  std::string out(text);
  // Cuts at the first line break and drops the rest, which would otherwise be read back as entries
  // or groups of its own.
  out.erase(std::find_if(out.begin(), out.end(), [](char c) { return c == '\n' || c == '\r'; }), out.end());
  return out;
}

}  // namespace

std::filesystem::path ConfigStore::DefaultPath() { return UserConfigFolder() / "Brenic" / "registry.conf"; }

std::optional<std::string> ConfigStore::Read(std::string_view key, std::string_view name) const {
  const std::string group = "[" + Folded(key) + "]";
  const std::string wanted = Folded(name);
  bool inGroup = false;
  for (const std::string& line : ReadLines(file_, problem_)) {
    if (!line.empty() && line.front() == '[') {
      inGroup = Folded(line) == group;
      continue;
    }
    const std::size_t eq = line.find('=');
    if (inGroup && eq != std::string::npos && Folded(line.substr(0, eq)) == wanted) {
      // Only the first "=" splits the line, so "path=a=b" gives "a=b"; blanks stay, and the first
      // match wins.
      return line.substr(eq + 1);
    }
  }
  return std::nullopt;
}

bool ConfigStore::Write(std::string_view key, std::string_view name, std::string_view value) const {
  const std::string group = "[" + Folded(key) + "]";
  const std::string entry = Folded(name) + "=" + OneLine(value);
  std::vector<std::string> lines = ReadLines(file_, problem_);
  // A file that is there but cannot be read is not replaced by one that lacks its values.
  if (!problem_.empty()) return false;
  bool inGroup = false;
  bool done = false;
  std::size_t groupEnd = lines.size();
  for (std::size_t i = 0; i < lines.size() && !done; ++i) {
    const std::string& line = lines[i];
    if (!line.empty() && line.front() == '[') {
      // The next header marks where a new entry goes: with "[a]", "x=1", "[b]", a new value for a
      // is inserted at index 2, ahead of "[b]".
      if (inGroup) groupEnd = i;
      inGroup = Folded(line) == group;
      if (inGroup) groupEnd = lines.size();
      continue;
    }
    const std::size_t eq = line.find('=');
    if (inGroup && eq != std::string::npos && Folded(line.substr(0, eq)) == Folded(name)) {
      lines[i] = entry;
      done = true;
    }
  }
  if (!done) {
    const bool groupFound = std::find_if(lines.begin(), lines.end(),
                                         [&](const std::string& l) { return Folded(l) == group; }) != lines.end();
    if (groupFound) {
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(groupEnd), entry);
    } else {
      lines.push_back(group);
      lines.push_back(entry);
    }
  }
  EnsureDirectory(file_.parent_path());
  std::string text;
  for (const std::string& line : lines) text += line + '\n';
  return WriteOwnFile(file_, text);
}
