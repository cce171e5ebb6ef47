/*
 * Builds a report and its pictures in a staging folder inside the report's own folder, then
 * renames them into place. Open must succeed first; the caller then writes under ImageFolder and
 * StagedReport, and Commit carries over other old pictures, swaps the picture folders and moves
 * the report last. The destructor deletes the staging folder with whatever it then holds, such as
 * the replaced pictures. For processes that ended before that, a list of report folders lets
 * RemoveLeftReportStaging find what they left.
 */
#include "shell/report_staging.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <system_error>
#include <vector>

#include "model/file_road.h"
#include "model/host.h"
#include "model/system_reason.h"
#include "model/user_file.h"

namespace fs = std::filesystem;

namespace {

constexpr char kStagingPrefix[] = ".kalvo-report-";
constexpr char kImages[] = "IMG";
constexpr char kNewImages[] = "pictures";
constexpr char kOldImages[] = "pictures.old";

// Links are not followed, so a dangling link counts as existing.
bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// Whether the process that made a staging folder has ended (its id is in the name).
bool MakerHasEnded(const std::string& name) {
  // sizeof counts the closing zero, hence the - 1. ".kalvo-report-4711-x" yields 4711.
  const char* id = name.c_str() + sizeof kStagingPrefix - 1;
  char* end = nullptr;
  const long pid = std::strtol(id, &end, 10);
  // A name without a positive id and "-" counts as still in use, so its folder is kept. Zero and
  // negative ids would make kill address process groups.
  if (end == id || *end != '-' || pid <= 0) return false;
  // Signal 0 sends nothing and only checks for the process. Other errors, such as EPERM for
  // another user's process, mean that it exists.
  return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// A link to a directory does not qualify, whatever its name.
bool IsStagingFolder(const fs::directory_entry& entry) {
  std::error_code ec;
  return entry.path().filename().string().rfind(kStagingPrefix, 0) == 0 &&
         fs::is_directory(fs::symlink_status(entry.path(), ec));
}

// Removes the staging folders in `folder` whose process has ended; `running` tells
// whether one of a running process is left.
int RemoveStaleStagingFolders(const fs::path& folder, bool* running = nullptr) {
  int removed = 0;
  std::error_code ec;
  for (fs::directory_iterator entry(folder, ec), end; !ec && entry != end; entry.increment(ec)) {
    if (!IsStagingFolder(*entry)) continue;
    if (!MakerHasEnded(entry->path().filename().string())) {
      if (running) *running = true;
      continue;
    }
    std::error_code gone;
    fs::remove_all(entry->path(), gone);
    // Counted only when the removal reported no error.
    removed += !gone;
  }
  return removed;
}

// The list names some folders; one of megabytes is no list the program wrote.
constexpr std::uint64_t kMaxFolderListBytes = std::uint64_t{4} << 20;

// The folders of the list; none when it is missing or refused (a pipe, a device: the
// log says so, and the start goes on).
std::vector<std::string> ReadFolderList(const fs::path& list) {
  std::vector<std::string> folders;
  UserFile file(list, kMaxFolderListBytes);
  std::string bytes;
  if (!file.ReadAll(bytes)) {
    if (!file.Missing()) LogMessage(UserFileNotRead(list.string(), file.Why()));
    return folders;
  }
  std::istringstream in(bytes);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) folders.push_back(line);
  }
  return folders;
}

// Written beside itself and renamed over, so that a reader never sees half a list.
void WriteFolderList(const fs::path& list, const std::vector<std::string>& folders) {
  std::string text;
  for (const std::string& folder : folders) text += folder + '\n';
  WriteOwnFile(list, text, nullptr, Durability::Scratch);
}

void AddToFolderList(const fs::path& list, const std::string& folder) {
  std::error_code ec;
  // Absolute, because a later start may have another working folder; normalised, so that "a/../b"
  // and "b" make one entry.
  fs::path normal = fs::absolute(folder, ec).lexically_normal();
  if (!normal.has_filename()) normal = normal.parent_path();  // no trailing "/"
  const std::string absolute = normal.string();
  // The list holds one folder a line, so a name with a line break would be read back as two.
  if (ec || absolute.empty() || absolute.find('\n') != std::string::npos) return;
  std::vector<std::string> folders = ReadFolderList(list);
  for (const std::string& known : folders) {
    if (known == absolute) return;
  }
  folders.push_back(absolute);
  WriteFolderList(list, folders);
}

}  // namespace

fs::path ReportFolderListPath(const std::string& homeFolder) { return fs::path(homeFolder) / "report-folders.txt"; }

// Cleans each listed folder and shortens the list to those where a staging folder still counts as
// in use; a later start tries these again.
int RemoveLeftReportStaging(const fs::path& folderList) {
  std::error_code ec;
  if (!fs::exists(folderList, ec)) return 0;
  int removed = 0;
  std::vector<std::string> kept;
  for (const std::string& folder : ReadFolderList(folderList)) {
    bool running = false;
    removed += RemoveStaleStagingFolders(folder, &running);
    if (running) kept.push_back(folder);
  }
  WriteFolderList(folderList, kept);
  return removed;
}

// An empty folder stands for the working folder. pictures_ is relative to it: "IMG/" and the
// picture folder's name.
ReportStaging::ReportStaging(const std::string& folder, const std::string& reportName, const std::string& pictureFolder,
                             const std::string& folderList)
    : folder_(folder.empty() ? "." : folder),
      folderList_(folderList),
      reportName_(reportName),
      pictures_((fs::path(kImages) / pictureFolder).string()) {}

ReportStaging::~ReportStaging() {
  std::error_code ec;
  if (!staging_.empty()) fs::remove_all(staging_, ec);
}

// Returns false so that a failing step can store its reason and leave in one statement.
bool ReportStaging::Fail(std::string why) {
  error_ = std::move(why);
  return false;
}

bool ReportStaging::Open() {
  RemoveStaleStagingFolders(folder_);
  const fs::path all = fs::path(folder_) / kImages, images = fs::path(folder_) / pictures_;
  const fs::path report = fs::path(folder_) / reportName_;
  std::error_code ec;
  // Exists does not follow links but is_directory does: a link to a folder is accepted, a dangling
  // one refused.
  for (const fs::path& place : {all, images}) {
    if (Exists(place) && !fs::is_directory(place, ec))
      return Fail(FillPlaceholders(TranslateText("$WHYFOLDERNOTMADE"), {place.string()}));
  }
  if (fs::is_directory(report, ec)) return Fail(FillPlaceholders(TranslateText("$WHYISFOLDER"), {report.string()}));
  int error = 0;
  // Made inside the report's folder so that Commit can normally rename instead of copying across
  // file systems. The process id in the name is what MakerHasEnded reads.
  staging_ = MakeUniqueFolder(folder_, kStagingPrefix + std::to_string(getpid()) + "-", &error).string();
  if (staging_.empty())
    return Fail(FillPlaceholders(TranslateText("$WHYFOLDERNOTMADEBECAUSE"), {images.string(), SystemReason(error)}));
  // Listed before anything is staged, so that a start after a kill finds it.
  if (!folderList_.empty()) AddToFolderList(folderList_, folder_);
  if (const int made = MakeFolder(fs::path(staging_) / kNewImages))
    return Fail(FillPlaceholders(TranslateText("$WHYFOLDERNOTMADEBECAUSE"), {images.string(), SystemReason(made)}));
  // Only the parent folder is made here; the report's own picture folder arrives by the rename in
  // SwapImages.
  if (const int made = MakeFolder(all))
    return Fail(FillPlaceholders(TranslateText("$WHYFOLDERNOTMADEBECAUSE"), {all.string(), SystemReason(made)}));
  return true;
}

// Ends in "/" so that a file name can be appended directly.
std::string ReportStaging::ImageFolder() const { return (fs::path(staging_) / kNewImages).string() + "/"; }

std::string ReportStaging::StagedReport() const { return (fs::path(staging_) / reportName_).string(); }

// The report's rename comes last, so when it fails only the picture swap has to be undone.
bool ReportStaging::Commit() {
  if (staging_.empty()) return Fail(TranslateText("$WHYNOTHINGSTAGED"));
  if (!KeepOtherOldFiles() || !SwapImages()) return false;
  const fs::path report = fs::path(folder_) / reportName_;
  if (const int error = RenameOnRoad(StagedReport(), report)) {
    SwapImagesBack();
    return Fail(FillPlaceholders(TranslateText("$WHYCANNOTWRITEBECAUSE"), {report.string(), SystemReason(error)}));
  }
  return true;
}

// The picture folder is replaced as a whole, so old files that the new set lacks must be brought
// into it first. With a.bmp and note.txt in the old folder and a.bmp in the new, only note.txt is
// carried over.
bool ReportStaging::KeepOtherOldFiles() {
  const fs::path old = fs::path(folder_) / pictures_, fresh = fs::path(staging_) / kNewImages;
  std::error_code ec;
  if (!fs::is_directory(old, ec)) return true;
  for (fs::directory_iterator entry(old, ec), end; !ec && entry != end; entry.increment(ec)) {
    const fs::path kept = fresh / entry->path().filename();
    if (Exists(kept)) continue;  // the new report's own
    // Links to the same data where the file system allows, copies where not.
    if (const int error = LinkOrCopy(entry->path(), kept))
      return Fail(FillPlaceholders(TranslateText("$WHYCANNOTKEEP"), {entry->path().string(), SystemReason(error)}));
  }
  // A read error also ends the loop; going on would swap out a folder whose remaining files had
  // not been carried over.
  if (ec) return Fail(FillPlaceholders(TranslateText("$WHYCANNOTREADFOLDER"), {old.string(), ec.message()}));
  return true;
}

bool ReportStaging::SwapImages() {
  const fs::path old = fs::path(folder_) / pictures_, fresh = fs::path(staging_) / kNewImages;
  std::error_code ec;
  if (!Exists(old)) {
    const int error = RenameOnRoad(fresh, old);
    return !error ||
           Fail(FillPlaceholders(TranslateText("$WHYFOLDERNOTMADEBECAUSE"), {old.string(), SystemReason(error)}));
  }
  // The rename brings the staged folder's own permissions along, so it is given those of the
  // folder it replaces.
  fs::permissions(fresh, fs::status(old, ec).permissions(), ec);
  // Both names change places in one step, leaving the old pictures under the staging name.
  if (ExchangeOnRoad(fresh, old) == 0) {
    exchanged_ = true;
    return true;
  }
  // A file system that cannot exchange: the old pictures step aside for a moment.
  const fs::path aside = fs::path(staging_) / kOldImages;
  if (const int error = RenameOnRoad(old, aside))
    return Fail(FillPlaceholders(TranslateText("$WHYCANNOTREPLACEFOLDER"), {old.string(), SystemReason(error)}));
  // The old pictures are already aside here, so a failure first tries to put them back under their
  // name.
  if (const int error = RenameOnRoad(fresh, old)) {
    RenameOnRoad(aside, old);
    return Fail(FillPlaceholders(TranslateText("$WHYCANNOTREPLACEFOLDER"), {old.string(), SystemReason(error)}));
  }
  return true;
}

// Undoes whichever way SwapImages took; exchanged_ tells them apart.
void ReportStaging::SwapImagesBack() {
  const fs::path old = fs::path(folder_) / pictures_, fresh = fs::path(staging_) / kNewImages;
  if (exchanged_) {
    ExchangeOnRoad(fresh, old);
    return;
  }
  const fs::path aside = fs::path(staging_) / kOldImages;
  // The new pictures must leave first to free the name. Nothing lies aside when there were no old
  // pictures, and then the name simply stays free.
  RenameOnRoad(old, fresh);
  if (Exists(aside)) RenameOnRoad(aside, old);
}
