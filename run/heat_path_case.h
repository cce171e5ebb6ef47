#pragma once
// The index of a heat-path case. A heat-path file belongs to a series: the solver files
// of one analysis carry a cycle number in their names (stem "_" digits ".hpt"), and a
// cycle may be split over several files (the same name followed by "." and a number).
// Opening a case finds every file of the series in the file's folder, orders them by
// cycle, reads each file's head and header keys and records where every key starts,
// so that the heat-path reader can go straight to the key it wants.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "model/buffered_file.h"
#include "model/messages.h"

// The parts of a result file name: "x_01.hpt.2" is stem "x", cycle digits "01",
// extension "hpt" and second extension "2".
struct ResultFileName {
  std::string stem;
  std::string cycleDigits;
  std::string extension;
  std::string secondExtension;
};
ResultFileName SplitResultFileName(const std::string& name);

// Splits a path into its folder and file name; false (with a log line) when the file
// does not exist.
bool LocateResultFile(const std::filesystem::path& path, std::filesystem::path& folder, std::string& fileName);

// The files of the series a heat-path file belongs to, ordered by cycle and part number.
struct CaseFiles {
  std::filesystem::path folder;
  std::string stem;
  std::vector<std::string> names;
  std::vector<int> cycles;
  std::size_t position = 0;  // of the given file in `names`
};
// False when the file is missing, is not a ".hpt" file or is not among its series.
bool ScanCaseFiles(const std::filesystem::path& path, CaseFiles& files);

// One key of a file: its title and where its key record and item headers lie.
class CFLDONETIT {
 public:
  // Reads the key record at `start` and notes every item header up to the end header;
  // false when `length` runs out first. Throws FldError on a broken file.
  bool Scan(CBufferedFile& file, int version, std::int64_t start, std::int64_t length);

  int HeadVersion = 0;
  std::string Title;  // trailing blanks removed
  std::vector<std::int64_t> ItemOffsets;
  std::int64_t Start = 0;
  std::int64_t Length = 0;
};

// The keys of a stretch of a file (every file has one, covering all of it after the head).
class CFLDONEOV {
 public:
  // Indexes the keys from `start` on, up to "DataEnd". Throws FldError on a broken file.
  bool Scan(CBufferedFile& file, int version, std::int64_t start, std::int64_t length);
  // The start of the first key with exactly this title; -1 when there is none.
  std::int64_t FindTitle(const std::string& title) const;

  int HeadVersion = 0;
  std::vector<CFLDONETIT> Items;
  std::int64_t Start = 0;
  std::int64_t Length = 0;
};

// One file of a cycle: its head, its header keys and its key index.
class CFLDONEFILE {
 public:
  // Reads and indexes the file; false when it cannot be read to its "DataEnd" (a
  // broken file says why in `said`).
  bool Open(const std::filesystem::path& path, Messages& said, const ReadProgress& progress = {});
  // 3 (UTF-8) when the file's "Encoding" is "UTF-8", else 0 (ANSI).
  int GetEncodingCode() const;

  int HeadVersion = -1;
  int IntSize = 4;
  int RealSize = 8;
  std::string Encoding;
  std::string Application;
  std::string Comments;
  int Date = 0;
  int ApplicationVersion = 0;
  int ReleaseDate = 0;
  int Bias = 0;
  std::int64_t FileSize = 0;
  int CycleNumber = 0;
  double CycleTime = 0.0;
  std::filesystem::path Path;
  std::vector<CFLDONEOV> Blocks;

 private:
  void ReadHeaderKeys(CBufferedFile& file);
};

// One cycle of a case and its files.
class CFLDONECYC {
 public:
  bool Open(const std::vector<std::string>& names, const std::filesystem::path& folder, int cycle, Messages& said,
            const ReadProgress& progress = {});

  int Cycle = 0;
  std::vector<CFLDONEFILE> Files;
};

// A whole case: the cycles of a series and which of them holds the opened file.
class CFLDONECASE {
 public:
  // False when the opened file's own cycle cannot be read. Another cycle that cannot
  // be read (a broken file left by another pass or an earlier run) is left out of the
  // case without a message: nothing of it is read for this file. Why the opened file
  // cannot be read goes to `said`. The files read tell `progress` how far they have come.
  bool Open(const std::filesystem::path& path, Messages& said, const ReadProgress& progress = {});

  std::vector<CFLDONECYC> Cycles;
  std::string Stem;
  int CurrentCycle = 0;
  std::filesystem::path Folder;
};
