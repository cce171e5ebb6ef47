// Extraction of cabinets with libgcab. libgcab unpacks the data into memory; this file
// adds the rest: names refused when they would leave the destination, CP932 names, the
// files written by the program's road into a staging folder, stored times and the
// read-only attribute applied to the output, and all-or-nothing output.
#include <libgcab.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <system_error>

#include "library/cabinet.h"
#include "library/folder_guard.h"
#include "library/glib_ptr.h"
#include "model/file_road.h"
#include "model/host.h"
#include "model/number_format.h"
#include "model/text_codec.h"
#include "model/user_file.h"

namespace fs = std::filesystem;

namespace {

bool ReportFailure(CabExtractError code, Messages& messages) {
  messages.Error(FillPlaceholders(TranslateText("$CABCOPYFAILED"), {std::to_string(static_cast<int>(code))}));

  return false;
}

// A stored name as a relative path with "/" separators, or nothing when it is not a
// relative path that stays below the destination.
std::optional<std::string> SafeRelativeName(GCabFile* file) {
  const char* raw = gcab_file_get_name(file);
  if (!raw) return std::nullopt;
  const bool isUtf8 = gcab_file_get_attributes(file) & GCAB_FILE_ATTRIBUTE_NAME_IS_UTF;
  std::string name = isUtf8 ? SanitizeUtf8(raw) : Cp932ToUtf8(raw);
  for (char& c : name)
    if (c == '\\') c = '/';
  if (name.empty() || name.front() == '/' || name.back() == '/') return std::nullopt;
  if (name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':') return std::nullopt;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = name.find('/', start);
    const std::string_view part(name.data() + start, (end == std::string::npos ? name.size() : end) - start);
    if (part == "..") return std::nullopt;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return name;
}

// The most the files of one cabinet may take when extracted (they are held in memory
// until written): in all, and for a cabinet past the floor, as a multiple of its own
// size.
constexpr std::uint64_t kMaxExtractedBytes = std::uint64_t{512} << 20;
// A cabinet read whole: a library item packs some kilobytes, the manuals some megabytes.
constexpr std::uint64_t kMaxCabinetBytes = std::uint64_t{256} << 20;
constexpr std::uint64_t kExpansionFloorBytes = std::uint64_t{16} << 20;
constexpr std::uint64_t kMaxExpansion = 100;

// The most a cabinet of this size may unpack to.
std::uint64_t ExtractionLimit(std::uint64_t cabinetSize) {
  return std::min(kMaxExtractedBytes, std::max(kExpansionFloorBytes, kMaxExpansion * cabinetSize));
}

bool TooLargeToExtract(std::uint64_t extracted, std::uint64_t cabinetSize) {
  return extracted > ExtractionLimit(cabinetSize);
}

struct StoredFile {
  std::string relative;  // "/"-separated UTF-8 path below the destination
  std::uint64_t size = 0;
  std::optional<std::time_t> modified;
  bool readOnly = false;
};

// The stored DOS date and time are local wall-clock time.
std::optional<std::time_t> StoredTime(GCabFile* file) {
  const GDateTimePtr stamp(gcab_file_get_date_time(file));
  if (!stamp) return std::nullopt;
  std::tm local{};
  local.tm_year = g_date_time_get_year(stamp.get()) - 1900;
  local.tm_mon = g_date_time_get_month(stamp.get()) - 1;
  local.tm_mday = g_date_time_get_day_of_month(stamp.get());
  local.tm_hour = g_date_time_get_hour(stamp.get());
  local.tm_min = g_date_time_get_minute(stamp.get());
  local.tm_sec = g_date_time_get_second(stamp.get());
  local.tm_isdst = -1;
  const std::time_t t = std::mktime(&local);
  if (t == static_cast<std::time_t>(-1)) return std::nullopt;
  return t;
}

// Checks every stored name, chooses the output names, and lists the files in order.
std::optional<std::vector<StoredFile>> ListStoredFiles(GCabCabinet* cabinet) {
  std::vector<StoredFile> files;
  GPtrArray* folders = gcab_cabinet_get_folders(cabinet);
  for (guint f = 0; folders && f < folders->len; ++f) {
    auto* folder = static_cast<GCabFolder*>(g_ptr_array_index(folders, f));
    GSList* list = gcab_folder_get_files(folder);
    bool safe = true;
    for (GSList* item = list; item && safe; item = item->next) {
      auto* file = static_cast<GCabFile*>(item->data);
      const std::optional<std::string> relative = SafeRelativeName(file);
      if (!relative) {
        safe = false;
        break;
      }
      gcab_file_set_extract_name(file, relative->c_str());
      files.push_back({*relative, gcab_file_get_size(file), StoredTime(file),
                       (gcab_file_get_attributes(file) & GCAB_FILE_ATTRIBUTE_RDONLY) != 0});
    }
    g_slist_free(list);
    if (!safe) return std::nullopt;
  }
  return files;
}

void ApplyStoredAttributes(const fs::path& path, const StoredFile& stored) {
  if (stored.modified) {
    const timespec times[2] = {{*stored.modified, 0}, {*stored.modified, 0}};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
  }
  if (stored.readOnly) {
    std::error_code ec;
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove, ec);
  }
}

// A folder below the destination that holds the output until all of it is complete.
class StagingFolder {
 public:
  explicit StagingFolder(const fs::path& destination) : path_(MakeUniqueFolder(destination, ".kalvo-cab-")) {}
  ~StagingFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  StagingFolder(const StagingFolder&) = delete;
  StagingFolder& operator=(const StagingFolder&) = delete;
  bool ok() const { return !path_.empty(); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Makes the sub-folders of a stored name below the destination. A link or a file found
// where a sub-folder goes is taken away and a folder made in its place: the output
// never goes through a link into another folder, and what the link leads to is left.
bool PlaceSubFolders(const fs::path& destination, const std::string& relative, FolderGuard& folders) {
  fs::path level = destination;
  const fs::path parent = fs::path(relative).parent_path();
  for (const fs::path& part : parent) {
    level /= part;
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(level, ec);
    if (fs::is_directory(status)) continue;
    std::error_code removed;
    if (fs::exists(status)) fs::remove(level, removed);
    if (removed || !folders.Ensure(level)) return false;
  }
  return true;
}

// Moves the staged files to their places. Nothing is moved unless every target can
// take a file; a move that fails still takes back the ones made before it.
bool MoveIntoPlace(const fs::path& staging, const fs::path& destination, const std::vector<StoredFile>& files,
                   FolderGuard& folders) {
  for (const StoredFile& file : files) {
    const fs::path target = destination / file.relative;
    std::error_code ec;
    if (fs::is_directory(fs::symlink_status(target, ec)) || !PlaceSubFolders(destination, file.relative, folders))
      return false;
  }
  std::vector<fs::path> moved;
  for (const StoredFile& file : files) {
    const fs::path target = destination / file.relative;
    std::error_code ec;
    // A link of the file's name is replaced by the file, never written through.
    if (RenameOnRoad(staging / file.relative, target) == 0) {
      moved.push_back(target);
      continue;
    }
    if (!fs::exists(staging / file.relative, ec)) continue;  // a repeated name, moved already
    for (const fs::path& done : moved) fs::remove(done, ec);
    return false;
  }
  return true;
}

// Writes the files the cabinet unpacked in memory into the staging folder.
bool WriteStagedFiles(GCabCabinet* cabinet, const fs::path& staging) {
  GPtrArray* folders = gcab_cabinet_get_folders(cabinet);
  for (guint f = 0; folders && f < folders->len; ++f) {
    GSList* list = gcab_folder_get_files(static_cast<GCabFolder*>(g_ptr_array_index(folders, f)));
    bool written = true;
    for (GSList* item = list; item && written; item = item->next) {
      auto* file = static_cast<GCabFile*>(item->data);
      const fs::path target = staging / gcab_file_get_extract_name(file);
      GBytes* data = gcab_file_get_bytes(file);
      gsize size = 0;
      const char* bytes = data ? static_cast<const char*>(g_bytes_get_data(data, &size)) : "";
      written = MakeFolders(target.parent_path(), 0700) == 0 &&
                WriteOwnFile(target, std::string_view(bytes, size), nullptr, Durability::Scratch);
    }
    g_slist_free(list);
    if (!written) return false;
  }
  return true;
}

// Unpacks into memory, writes the files into a staging folder below the destination and
// moves them into place when all of them are complete; the staging folder goes in
// every case.
std::optional<CabExtractError> ExtractThroughStaging(GCabCabinet* cabinet, const std::vector<StoredFile>& files,
                                                     const fs::path& destination, FolderGuard& folders) {
  ErrorSlot error;
  if (!gcab_cabinet_extract(cabinet, nullptr, nullptr, nullptr, nullptr, nullptr, error.out()))
    return CabExtractError::CorruptCabinet;
  StagingFolder staging(destination);
  if (!staging.ok() || !WriteStagedFiles(cabinet, staging.path())) return CabExtractError::TargetFile;
  for (const StoredFile& file : files) ApplyStoredAttributes(staging.path() / file.relative, file);
  if (!MoveIntoPlace(staging.path(), destination, files, folders)) return CabExtractError::TargetFile;
  return std::nullopt;
}

// The sum of the stored sizes, when the cabinet can be read that far.
std::optional<std::uint64_t> StoredBytes(std::string_view cabinetBytes) {
  const GObjectPtr<GInputStream> stream(
      g_memory_input_stream_new_from_data(cabinetBytes.data(), cabinetBytes.size(), nullptr));
  const GObjectPtr<GCabCabinet> cabinet(gcab_cabinet_new());
  ErrorSlot error;
  if (!gcab_cabinet_load(cabinet.get(), stream.get(), nullptr, error.out())) return std::nullopt;
  const std::optional<std::vector<StoredFile>> files = ListStoredFiles(cabinet.get());
  if (!files) return std::nullopt;
  std::uint64_t stored = 0;
  for (const StoredFile& file : *files) stored += file.size;
  return stored;
}

std::string Megabytes(std::uint64_t bytes) { return FormatText("%.1f", bytes / 1048576.0); }

// A refusal for size says so, with the limit; the other failures keep their codes.
bool ReportFailure(CabExtractError code, std::string_view cabinetBytes, Messages& messages) {
  const std::optional<std::uint64_t> stored =
      code == CabExtractError::TooLarge ? StoredBytes(cabinetBytes) : std::nullopt;
  if (!stored) return ReportFailure(code, messages);
  messages.Error(FillPlaceholders(TranslateText("$CABTOOLARGE"),
                                  {Megabytes(*stored), Megabytes(ExtractionLimit(cabinetBytes.size()))}));
  return false;
}

}  // namespace

std::optional<CabExtractError> TryExtractCabinetData(std::string_view cabinetBytes, const fs::path& destination) {
  const GObjectPtr<GInputStream> stream(
      g_memory_input_stream_new_from_data(cabinetBytes.data(), cabinetBytes.size(), nullptr));
  const GObjectPtr<GCabCabinet> cabinet(gcab_cabinet_new());
  {
    ErrorSlot error;
    if (!gcab_cabinet_load(cabinet.get(), stream.get(), nullptr, error.out())) return CabExtractError::NotACabinet;
  }
  const std::optional<std::vector<StoredFile>> files = ListStoredFiles(cabinet.get());
  if (!files) return CabExtractError::CorruptCabinet;
  std::uint64_t extracted = 0;
  for (const StoredFile& file : *files) extracted += file.size;
  if (TooLargeToExtract(extracted, cabinetBytes.size())) return CabExtractError::TooLarge;

  FolderGuard folders;
  if (!folders.Ensure(destination)) return CabExtractError::TargetFile;
  if (const auto error = ExtractThroughStaging(cabinet.get(), *files, destination, folders)) {
    folders.RemoveCreated();
    return error;
  }
  return std::nullopt;
}

bool ExtractCabinetData(std::string_view cabinetBytes, const fs::path& destination, Messages& messages) {
  if (const auto error = TryExtractCabinetData(cabinetBytes, destination))
    return ReportFailure(*error, cabinetBytes, messages);
  return true;
}

bool ExtractCabinet(const fs::path& cabinet, const fs::path& destination, Messages& messages) {
  UserFile in(cabinet, kMaxCabinetBytes);
  std::string bytes;
  if (!in.ReadAll(bytes)) {
    if (in.Missing()) return ReportFailure(CabExtractError::CabinetNotFound, messages);
    messages.Error(UserFileNotRead(cabinet.string(), in.Why()), cabinet.string());
    return false;
  }
  return ExtractCabinetData(bytes, destination, messages);
}
