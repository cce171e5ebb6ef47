// Every file the user or a setting names is opened by one road (model/user_file.h):
// without waiting, a regular file only, its size checked before it is read. The code
// opens files no other way, except the program's own files (the work folder, the
// system's /proc), which say so with an "own file:" comment on the line or the line
// before. Writers through AtomicFile and OpenFile are not openers of this kind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const kCodeFolders[] = {"gui", "forms",  "edit",  "shell",  "draw", "library",
                                    "run", "import", "model", "solver", "tools"};

// The road itself opens files; nothing else may without saying why.
const char* const kRoad = "model/user_file.cpp";

// Ways of opening a file by its name: standard streams, stdio and POSIX opens, and
// the image and file classes of the window library.
const std::regex& Opener() {
  static const std::regex opener(
      R"((std::(i|o)?fstream\b|\bifstream\b|\bfopen\s*\(|(^|[^\w.>:])open\s*\(|::open\s*\(|\bLoadFile\s*\()"
      R"(|\bwxFFile\b|\bwxFile\b|\bwxFileInputStream\b|\bwxImage\s+\w+\s*\(\s*wx(String|T)\b))");
  return opener;
}

// Every opener holds one of these words: the regular expression, slow under the
// sanitizers, looks only at the lines that do.
bool MayOpen(const std::string& code) {
  for (const char* word : {"open", "stream", "LoadFile", "wxF", "wxImage"})
    if (code.find(word) != std::string::npos) return true;
  return false;
}

struct Finding {
  std::string file;
  int line = 0;
  std::string text;
};

// The code of a line without its comment (a "//" inside a literal is rare in these
// lines and only hides code from the check, never adds to it).
std::string CodeOf(const std::string& line) {
  const std::size_t comment = line.find("//");
  return comment == std::string::npos ? line : line.substr(0, comment);
}

bool SaysOwnFile(const std::string& line) { return line.find("// own file:") != std::string::npos; }

// Openers in one source outside the road that do not say they open an own file.
std::vector<Finding> UnsaidOpeners(std::istream& in, const std::string& name) {
  std::vector<Finding> found;
  std::string previous, line;
  for (int number = 1; std::getline(in, line); ++number, previous = line) {
    const std::string code = CodeOf(line);
    if (!MayOpen(code) || !std::regex_search(code, Opener())) continue;
    if (SaysOwnFile(line) || SaysOwnFile(previous)) continue;
    found.push_back({name, number, line});
  }
  return found;
}

std::vector<Finding> UnsaidOpenersInCode(const fs::path& root) {
  std::vector<Finding> found;
  for (const char* folder : kCodeFolders) {
    if (!fs::exists(root / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const auto ext = entry.path().extension();
      if (ext != ".cpp" && ext != ".h") continue;
      const std::string name = fs::relative(entry.path(), root).generic_string();
      if (name == kRoad) continue;
      std::ifstream in(entry.path());
      auto more = UnsaidOpeners(in, name);
      found.insert(found.end(), more.begin(), more.end());
    }
  }
  return found;
}

std::vector<Finding> UnsaidOpenersIn(const std::string& source) {
  std::istringstream in(source);
  return UnsaidOpeners(in, "sample.cpp");
}

}  // namespace

TEST(FileRoad, ProductCodeOpensFilesOnlyByTheRoadOrSaysItsOwn) {
  const std::vector<Finding> found = UnsaidOpenersInCode(KALVO_SOURCE_DIR);
  for (const Finding& f : found)
    ADD_FAILURE() << f.file << ":" << f.line
                  << ": opens a file past the road of user files (model/user_file.h): " << f.text;
}

// The check itself: the forms a reader could open a user's path by are found, and the
// road's own calls and the marked own files are not.
TEST(FileRoad, TheCheckFindsTheWaysOfOpening) {
  const char* const found[] = {
      "  std::ifstream in(path, std::ios::binary);",
      "  std::ifstream file;",
      "  std::fstream both(path);",
      "  FILE* f = fopen(path.c_str(), \"rb\");",
      "  file_ = std::fopen(path.c_str(), \"r\");",
      "  const int fd = open(path.c_str(), O_RDONLY);",
      "  const int fd = ::open(path.c_str(), O_RDONLY);",
      "  if (!image.LoadFile(wxString::FromUTF8(path))) return;",
      "  wxFFile file(name, \"rb\");",
      "  wxFileInputStream in(name);",
      "  wxImage image(wxString::FromUTF8(path));",
  };
  for (const char* line : found) EXPECT_EQ(UnsaidOpenersIn(line).size(), 1u) << line;
  const char* const passed[] = {
      "  UserFile file(path, kMaxCsvLibraryBytes);",
      "  UserFileStream in(path, UserFile::kAnySize);",
      "  if (!file.Open(path, 0, kBlockSize)) return false;",
      "  ReadWholeTextFile(text, path);",
      "  fs::open_mode;",
      "  dialogs.Open(dialog, nullptr);",
      "  std::ifstream in(\"/proc/loadavg\");  // own file: the system keeps it",
      "  // own file: a page the program unpacked\n  browser_->LoadFile(page);",
      "  // std::ifstream in(path);",
      "  wxImage image;",
  };
  for (const char* lines : passed) EXPECT_TRUE(UnsaidOpenersIn(lines).empty()) << lines;
}
