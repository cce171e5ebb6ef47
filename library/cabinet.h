#pragma once
// Microsoft cabinet files with MSZIP compression: user-library items, the built-in
// manual pages and the exported CFD archives.
//
// Creation and extraction put a failure in the caller's messages (a fixed Japanese text
// with an error code) and return false; no exception leaves them.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/messages.h"

// Error codes shown as "ErrorCode %d" in the failure messages. They follow the
// numbering of the Windows cabinet API, so the numbers mean what users of the
// earlier builds of the program saw.
enum class CabExtractError {
  CabinetNotFound = 1,  // missing or unreadable cabinet
  NotACabinet = 2,      // not of cabinet format, truncated header
  TooLarge = 3,         // its files would take more room than a cabinet may ask for
                        // (the Windows cabinet API's "not enough memory")
  CorruptCabinet = 4,   // damaged data, or a stored name that leaves the destination
  TargetFile = 8,       // an output file or folder could not be written
};
enum class CabCreateError {
  BadFileList = 0,  // an empty list, or two files with the same base name
  OpenSource = 1,
  ReadSource = 2,
  CabinetFile = 6,  // the cabinet could not be built or written
};

// Unpacks every file of a cabinet into a folder (created when missing); stored names
// may hold sub-folders ("\" or "/"), which are created too. Each file gets its stored
// time stamp, read as local time, and loses its write permission when the stored
// attributes say read-only. Names without the UTF-8 flag are read as CP932.
//
// All or nothing: a stored name that is absolute, carries a drive letter or a ".."
// component refuses the whole cabinet before anything is written, and so do stored
// sizes beyond 512 MiB in all, or beyond 100 times the cabinet's own size once past
// 16 MiB (what no library item or manual needs: a cabinet built to fill the disk); a
// failure part way through removes what this call wrote. Existing files of the same names are
// replaced only when the whole cabinet extracted.
bool ExtractCabinet(const std::filesystem::path& cabinet, const std::filesystem::path& destination, Messages& messages);
// The same for a cabinet held in memory (a built-in resource).
bool ExtractCabinetData(std::string_view cabinetBytes, const std::filesystem::path& destination, Messages& messages);
// The same again, reporting nothing: the error, or nothing when every file extracted.
std::optional<CabExtractError> TryExtractCabinetData(std::string_view cabinetBytes,
                                                     const std::filesystem::path& destination);

// Packs files, in list order, into one MSZIP folder of a new cabinet. Each file is
// stored under its base name (the text after the last "/" or "\") with its
// modification time as local time. The files are read by the road of the user's files
// and held in memory while the cabinet is made: 256 MiB of them in all at most (a file
// beyond that is refused with its size and the bound). The cabinet is written under a temporary name and
// renamed over the target, so an existing cabinet of that name is replaced on success
// and untouched on failure. An empty list and two files with the same base name are
// refused. Returns whether the cabinet was written.
bool CreateCabinet(const std::filesystem::path& cabinet, const std::vector<std::filesystem::path>& files,
                   Messages& messages);

// A file and the name it is stored under, which may hold sub-folders separated by "\".
struct CabinetEntry {
  std::string storedName;
  std::filesystem::path source;
};
// The same with the stored names given; two entries of one stored name are refused.
bool CreateCabinet(const std::filesystem::path& cabinet, const std::vector<CabinetEntry>& entries, Messages& messages);
