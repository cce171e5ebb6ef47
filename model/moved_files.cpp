#include <algorithm>
#include <filesystem>
#include <system_error>

#include "model/file_names.h"
#include "model/host.h"
#include "model/model_state.h"
#include "model/project_file.h"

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

std::string ResolveProjectFile(const std::string& written, const YesNoQuestion& ask) {
  if (written.empty()) return written;
  const fs::path project = GetModelState().CurrentProjectPath;
  std::string path = IsRelativeProjectPath(written) ? InFolder(project.parent_path(), written).string() : written;
  std::error_code error;
  if (fs::exists(path, error)) return path;
  const std::string looked = path;
  ResolveMovedFile(path, ask);
  return path.empty() ? looked : path;
}

std::string ProjectPathText(const std::string& written, const std::string& resolved, const std::string& folder) {
  if (written.empty()) return resolved;
  if (folder.empty() || resolved.empty() || written == resolved) return written;
  std::error_code error;
  if (IsRelativeProjectPath(written) && InFolder(folder, written) == fs::absolute(resolved, error).lexically_normal()) {
    return written;
  }
  return resolved;
}
