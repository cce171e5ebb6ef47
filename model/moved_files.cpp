#include <algorithm>
#include <filesystem>
#include <system_error>

#include "model/file_names.h"
#include "model/host.h"
#include "model/model_state.h"
#include "model/project_file.h"
#include "model/property_io.h"

namespace fs = std::filesystem;

namespace {

// Deeper folder trees are not searched (a guard against pathological trees).
constexpr int kMaxSearchDepth = 32;

std::vector<fs::directory_entry> SortedEntries(const fs::path& folder) {
  std::vector<fs::directory_entry> entries;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    entries.push_back(*it);
  }
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
  return entries;
}

bool Find(const std::string& name, const fs::path& folder, int depth, std::string& found) {
  const std::vector<fs::directory_entry> entries = SortedEntries(folder);
  std::error_code error;
  for (const auto& entry : entries) {
    if (!entry.is_directory(error) && entry.path().filename() == name) {
      found = entry.path().string();
      return true;
    }
  }
  if (depth >= kMaxSearchDepth) return false;
  for (const auto& entry : entries) {
    // Folder links are not followed: a link loop would never end.
    if (entry.is_symlink(error) || !entry.is_directory(error)) continue;
    if (Find(name, entry.path(), depth + 1, found)) return true;
  }
  return false;
}

std::string MovedQuestion(const std::string& from, const std::string& to) {
  return FillPlaceholders(TranslateText("$MOVEDQUESTION"), {"\"" + from + "\"", "\"" + to + "\""});
}

std::string SkipQuestion() { return TranslateText("$SKIPCONFIRM"); }

}  // namespace

bool FindFileInFolderTree(const std::string& name, const std::string& folder, std::string& found) {
  return !name.empty() && Find(name, folder, 0, found);
}

void ResolveMovedFile(std::string& path, const YesNoQuestion& ask) {
  std::error_code error;
  if (fs::exists(path, error)) return;
  ModelState& state = GetModelState();
  const std::string name = FileNameOfPath(path);
  const fs::path folder = fs::path(state.CurrentProjectPath).parent_path();
  std::string found;
  if (!FindFileInFolderTree(name, folder.empty() ? "." : folder.string(), found)) return;
  if (state.NoSplash) {
    state.SkipMovedFileQuestion = true;
  } else if (!state.SkipMovedFileQuestion) {
    const auto yes = [&ask](const std::string& question) { return !ask || ask(question); };
    if (!yes(MovedQuestion(path, found))) return;
    if (yes(SkipQuestion())) state.SkipMovedFileQuestion = true;
  }
  path = found;
}

namespace {

// Paths of projects made on Windows: "C:\..." and "\\server\..." are absolute there
// and name nothing here; any other path without a leading '/' is relative.
bool IsRelativeProjectPath(const std::string& path) {
  if (path.empty() || path[0] == '/' || path[0] == '\\') return false;
  return !(path.size() >= 2 && path[1] == ':');
}

// The file a relative name (with either separator) means in `folder`.
fs::path InFolder(const fs::path& folder, const std::string& relative) {
  std::string name = relative;
  std::replace(name.begin(), name.end(), '\\', '/');
  std::error_code error;
  return (fs::absolute(folder.empty() ? fs::path(".") : folder, error) / name).lexically_normal();
}

}  // namespace

namespace {

// Entries of a folder looked at for a name a project file altered: a folder holding more
// is not searched to its end.
constexpr std::size_t kMaxAlteredNameEntries = 100000;

bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

// The one entry of `folder` that a project file writes as `written`, or an empty path
// when none or several are.
fs::path EntryWrittenAs(const fs::path& folder, const std::string& written) {
  fs::path match;
  int matches = 0;
  std::size_t looked = 0;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end && looked < kMaxAlteredNameEntries;
       it.increment(error), ++looked) {
    const std::string name = it->path().filename().string();
    if (name != written && HeldPropertyText(name) == written) match = it->path(), ++matches;
  }
  return matches == 1 ? match : fs::path();
}

}  // namespace

std::string FileOfSavedName(const std::string& path) {
  if (path.empty() || Exists(path)) return path;
  std::error_code error;
  const fs::path whole = fs::absolute(path, error);
  if (error) return path;
  fs::path found;
  for (const fs::path& part : whole) {
    const fs::path next = found / part;
    if (found.empty() || part == "." || part == ".." || Exists(next)) {
      found = next;
      continue;
    }
    const fs::path entry = EntryWrittenAs(found, part.string());
    if (entry.empty()) return path;
    found = entry;
  }
  return found.string();
}

std::string SavedPathIn(const std::string& folder, const std::string& written) {
  return IsRelativeProjectPath(written) ? InFolder(folder, written).string() : written;
}

std::string ResolveProjectFile(const std::string& written, const YesNoQuestion& ask) {
  if (written.empty()) return written;
  const fs::path project = GetModelState().CurrentProjectPath;
  std::string path = SavedPathIn(project.parent_path().string(), written);
  std::error_code error;
  if (fs::exists(path, error)) return path;
  // A name the project file could not keep as it was (a character it lacks written as
  // '?') names the file it was saved for.
  if (const std::string saved = FileOfSavedName(path); saved != path && fs::exists(saved, error)) return saved;
  const std::string looked = path;
  ResolveMovedFile(path, ask);
  return path.empty() ? looked : path;
}

std::string ProjectPathText(const std::string& written, const std::string& resolved, const std::string& folder) {
  if (written.empty()) return resolved;
  if (folder.empty() || resolved.empty() || written == resolved) return written;
  if (!IsRelativeProjectPath(written)) return resolved;
  std::error_code error;
  const fs::path in = InFolder(folder, written);
  if (in == fs::absolute(resolved, error).lexically_normal()) return written;
  // A name the file could not keep as it was, read back as the file it was saved for.
  if (fs::equivalent(FileOfSavedName(in.string()), resolved, error)) return written;
  return resolved;
}
