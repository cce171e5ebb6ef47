// Creation of cabinets with libgcab: one MSZIP folder, each file under its base name (or
// a stored name the caller gives) with its time as local wall-clock time (libgcab on its
// own stores the UTC clock).
#include <libgcab.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <set>
#include <string>
#include <system_error>

#include "library/cabinet.h"
#include "library/glib_ptr.h"
#include "model/atomic_file.h"
#include "model/host.h"
#include "model/number_format.h"
#include "model/user_file.h"

namespace fs = std::filesystem;

namespace {

bool ReportAddFailure(CabCreateError code, Messages& messages) {
  messages.Error(FillPlaceholders(TranslateText("$CABADDFAILED"), {std::to_string(static_cast<int>(code))}));
  return false;
}

bool ReportCabinetFailure(Messages& messages) {
  messages.Error(FillPlaceholders(TranslateText("$CABCREATEFAILED"),
                                  {std::to_string(static_cast<int>(CabCreateError::CabinetFile))}));

  return false;
}

// The text after the last "/" or "\": paths handed down from projects made on
// Windows may still use backslashes.
std::string BaseName(const fs::path& file) {
  const std::string text = file.string();
  const std::size_t slash = text.find_last_of("/\\");
  return slash == std::string::npos ? text : text.substr(slash + 1);
}

// The file's modification time as local wall-clock fields, the way cabinets store it.
GDateTimePtr LocalModificationTime(const struct stat& info) {
  std::tm local{};
  const std::time_t t = info.st_mtime;
  if (!localtime_r(&t, &local)) return nullptr;
  return GDateTimePtr(g_date_time_new_utc(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                          local.tm_min, local.tm_sec));
}

// What the files of one cabinet may take in all: they are held in memory while the
// cabinet is made. A library item packs some kilobytes, an export some artwork files.
constexpr std::uint64_t kMaxCabinetInputBytes = std::uint64_t{256} << 20;

// One source file read into a cabinet entry, taking its bytes from what `budget` leaves;
// a file refused by the road is said in `messages` with its reason.
std::optional<CabCreateError> AddFile(GCabFolder* folder, const CabinetEntry& entry, std::uint64_t& budget,
                                      Messages& messages) {
  const fs::path& source = entry.source;
  UserFile in(source, budget);
  struct stat info {};
  // Beyond the bound the code alone would not say why.
  if (in.ErrorNumber() == EFBIG) messages.Error(UserFileNotRead(source.string(), in.Why()), source.string());
  if (!in.IsOpen() || stat(source.c_str(), &info) != 0) return CabCreateError::OpenSource;
  std::string bytes;
  if (!in.ReadAll(bytes)) {
    if (in.ErrorNumber() == EFBIG) messages.Error(UserFileNotRead(source.string(), in.Why()), source.string());
    return CabCreateError::ReadSource;
  }
  budget -= bytes.size();

  const GBytesPtr data(g_bytes_new(bytes.data(), bytes.size()));
  const GObjectPtr<GCabFile> file(gcab_file_new_with_bytes(entry.storedName.c_str(), data.get()));
  guint32 attributes = GCAB_FILE_ATTRIBUTE_ARCH;
  if ((info.st_mode & S_IWUSR) == 0) attributes |= GCAB_FILE_ATTRIBUTE_RDONLY;
  gcab_file_set_attributes(file.get(), attributes);
  if (const GDateTimePtr stamp = LocalModificationTime(info)) gcab_file_set_date_time(file.get(), stamp.get());
  ErrorSlot error;
  if (!gcab_folder_add_file(folder, file.get(), FALSE, nullptr, error.out())) return CabCreateError::BadFileList;
  return std::nullopt;
}

}  // namespace

bool CreateCabinet(const fs::path& cabinet, const std::vector<fs::path>& files, Messages& messages) {
  std::vector<CabinetEntry> entries;
  for (const fs::path& file : files) entries.push_back({BaseName(file), file});
  return CreateCabinet(cabinet, entries, messages);
}

bool CreateCabinet(const fs::path& cabinet, const std::vector<CabinetEntry>& entries, Messages& messages) {
  if (entries.empty()) return ReportAddFailure(CabCreateError::BadFileList, messages);
  std::set<std::string> names;
  for (const CabinetEntry& entry : entries)
    if (!names.insert(entry.storedName).second || entry.storedName.empty())
      return ReportAddFailure(CabCreateError::BadFileList, messages);

  const GObjectPtr<GCabFolder> folder(gcab_folder_new(GCAB_COMPRESSION_MSZIP));
  std::uint64_t budget = kMaxCabinetInputBytes;
  for (const CabinetEntry& entry : entries)
    if (const auto error = AddFile(folder.get(), entry, budget, messages)) return ReportAddFailure(*error, messages);

  const GObjectPtr<GCabCabinet> archive(gcab_cabinet_new());
  const GObjectPtr<GOutputStream> stream(g_memory_output_stream_new_resizable());
  ErrorSlot error;
  if (!gcab_cabinet_add_folder(archive.get(), folder.get(), error.out()) ||
      !gcab_cabinet_write_simple(archive.get(), stream.get(), nullptr, nullptr, nullptr, error.out()) ||
      !g_output_stream_close(stream.get(), nullptr, error.out()))
    return ReportCabinetFailure(messages);
  auto* memory = G_MEMORY_OUTPUT_STREAM(stream.get());
  // A reader never sees a half-written cabinet: it replaces the old one only when whole.
  if (!WriteOwnFile(cabinet, std::string_view(static_cast<const char*>(g_memory_output_stream_get_data(memory)),
                                              g_memory_output_stream_get_data_size(memory))))
    return ReportCabinetFailure(messages);
  return true;
}
