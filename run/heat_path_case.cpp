/*
 * Turns the path of one heat-path file into an index of its whole series. CFLDONECASE::Open lets
 * ScanCaseFiles list and sort the names, then hands each run of equal cycle numbers to
 * CFLDONECYC::Open, which opens the files one by one. A file is read twice: first for its header
 * keys, then for the offsets of its keys. An FldError thrown by either pass stops at
 * CFLDONEFILE::Open and becomes a false result, which drops that cycle or, for the opened file's
 * own cycle, fails the case.
 */
#include "run/heat_path_case.h"

#include <algorithm>
#include <climits>
#include <numeric>
#include <tuple>

#include "model/host.h"
#include "model/number_format.h"
#include "model/text_file.h"
#include "run/fld_records.h"

namespace {

constexpr std::size_t kMaxNameLength = 1000;

// Empty text does not count as digits, so "x_.hpt" has no cycle and keeps the stem "x_".
bool IsDigits(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

// The sizes are compared first because std::equal with three iterators would read past the end of
// a shorter `b`. The unsigned parameters keep std::tolower defined for bytes above 127.
bool EqualNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

// The value of a run of digits, held at INT_MAX when it is larger.
int DigitsValue(const std::string& digits) {
  long long value = 0;
  for (const char c : digits) {
    // Capping at every digit keeps the next multiplication within long long, however long the run
    // is. No digits at all give 0, the part number of a file without a second extension.
    value = std::min<long long>(value * 10 + (c - '0'), INT_MAX);
  }
  return static_cast<int>(value);
}

std::string FolderText(const std::filesystem::path& folder) {
  std::string text = folder.string();
  if (text.empty() || text.back() != '/') text += '/';
  return text;
}

}  // namespace

// Takes the name apart from the right, so dots and underscores further left stay in the stem:
// "a.b_07.hpt.2" gives second extension "2", extension "hpt", cycle digits "07" and stem "a.b".
ResultFileName SplitResultFileName(const std::string& name) {
  ResultFileName parts;
  std::string rest = name.substr(0, kMaxNameLength);
  if (const std::size_t dot = rest.rfind('.'); dot != std::string::npos) {
    parts.extension = rest.substr(dot + 1);
    rest.resize(dot);
    // A number counts as second extension only if another dot stands before it; "x.2" simply has
    // the extension "2".
    if (const std::size_t dot2 = rest.rfind('.'); dot2 != std::string::npos && IsDigits(parts.extension)) {
      parts.secondExtension = parts.extension;
      parts.extension = rest.substr(dot2 + 1);
      rest.resize(dot2);
    }
  }
  const std::size_t underscore = rest.rfind('_');
  if (underscore != std::string::npos && IsDigits(rest.substr(underscore + 1))) {
    parts.cycleDigits = rest.substr(underscore + 1);
    rest.resize(underscore);
  }
  parts.stem = rest;
  return parts;
}

bool LocateResultFile(const std::filesystem::path& path, std::filesystem::path& folder, std::string& fileName) {
  std::error_code ec;
  folder = path.has_parent_path() ? path.parent_path() : std::filesystem::current_path(ec);
  fileName = path.filename().string();
  // With the error code nothing is thrown: a path that cannot be examined, or that names a
  // directory, is treated like a missing file.
  if (!std::filesystem::is_regular_file(folder / fileName, ec)) {
    LogMessage(FillPlaceholders(TranslateText("$FILENOTFOUND"), {path.string()}));
    return false;
  }
  return true;
}

bool ScanCaseFiles(const std::filesystem::path& path, CaseFiles& files) {
  std::string fileName;
  if (!LocateResultFile(path, files.folder, fileName)) return false;
  const ResultFileName given = SplitResultFileName(fileName);
  if (!EqualNoCase(given.extension, "hpt")) return false;
  files.stem = given.stem;
  files.names.clear();
  files.cycles.clear();
  files.position = 0;
  // A name without cycle digits forms a series of its own under cycle 0, and the folder is not
  // searched.
  if (given.cycleDigits.empty()) {
    files.names = {fileName};
    files.cycles = {0};
    return true;
  }

  // This text serves the two log lines only; the loop below does the matching on the split names.
  const std::string pattern =

      FolderText(files.folder) + given.stem + "_*." + given.extension + (given.secondExtension.empty() ? "" : ".*");
  LogTrace(FillPlaceholders(TranslateText("$SEARCHSTART"), {pattern}));
  struct Found {
    int cycle;
    int part;
    std::string name;
  };
  std::vector<Found> found;
  std::error_code ec;
  // If listing the folder fails, the loop ends without throwing and the files found so far are
  // kept.
  for (std::filesystem::directory_iterator it(files.folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string name = it->path().filename().string();
    const ResultFileName parts = SplitResultFileName(name);
    // The names the pattern stands for, compared without regard to letter case.
    if (parts.cycleDigits.empty() || !EqualNoCase(parts.stem, given.stem) ||
        !EqualNoCase(parts.extension, given.extension) ||
        parts.secondExtension.empty() != given.secondExtension.empty()) {
      continue;
    }
    // Cycles are kept as numbers, so "x_1.hpt" and "x_01.hpt" fall into the same cycle.
    found.push_back({DigitsValue(parts.cycleDigits), DigitsValue(parts.secondExtension), name});
  }
  LogTrace(FillPlaceholders(TranslateText("$SEARCHEND"), {pattern}));

  // By cycle, then part number; names that tie (X_01.HPT beside x_01.hpt) by their bytes.
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    // Comparing numbers puts cycle 2 before cycle 10. CFLDONECASE::Open depends on this order, as
    // it groups only neighbours with equal cycles.
    return std::tie(a.cycle, a.part, a.name) < std::tie(b.cycle, b.part, b.name);
  });
  bool listed = false;
  for (const Found& f : found) {
    if (f.name == fileName) {
      files.position = files.names.size();
      listed = true;
    }
    files.names.push_back(f.name);
    files.cycles.push_back(f.cycle);
  }
  return listed;
}

bool CFLDONETIT::Scan(CBufferedFile& file, int version, std::int64_t start, std::int64_t length) {
  ItemOffsets.clear();
  HeadVersion = version;
  Start = start;
  Length = length;
  if (!file.Seek(start)) return false;
  Title = TrimTrailingBlanks(FldReadTextRecord(file));
  while (file.Tell() < start + length) {
    // The offset is noted before the skip, so the item that ends the key is in the list too.
    ItemOffsets.push_back(file.Tell());
    if (!FldSkipItem(file)) return true;
  }
  return false;
}

// Works in two passes: the first finds where the keys start, the second goes back and scans each
// key within the distance to the next one.
bool CFLDONEOV::Scan(CBufferedFile& file, int version, std::int64_t start, std::int64_t length) {
  Items.clear();
  HeadVersion = version;
  Start = start;
  Length = length;
  if (!file.Seek(start)) return false;
  std::vector<std::int64_t> starts;
  while (file.Tell() < start + length) {
    const std::int64_t keyStart = file.Tell();
    if (TrimTrailingBlanks(FldReadTextRecord(file)) == "DataEnd") break;
    starts.push_back(keyStart);
    FldSkipItems(file);
  }
  // The position is now behind the "DataEnd" record, so the last key's length includes that
  // record. With keys at 100 and 180 and an end at 276, the lengths are 80 and 96.
  const std::int64_t end = file.Tell();
  Items.resize(starts.size());
  for (std::size_t i = 0; i < starts.size(); ++i) {
    const std::int64_t next = i + 1 < starts.size() ? starts[i + 1] : end;
    if (!Items[i].Scan(file, version, starts[i], next - starts[i])) return false;
  }
  return true;
}

std::int64_t CFLDONEOV::FindTitle(const std::string& title) const {
  for (const CFLDONETIT& item : Items) {
    if (item.Title == title) return item.Start;
  }
  return -1;
}

// Leaves only at "DataEnd" or by an exception. Keys the file lacks leave their members unchanged.
void CFLDONEFILE::ReadHeaderKeys(CBufferedFile& file) {
  const FldHead head = FldReadHead(file);
  HeadVersion = head.version;
  IntSize = head.intSize;
  RealSize = head.realSize;
  for (;;) {
    const std::string key = TrimTrailingBlanks(FldReadTextRecord(file));
    if (key == "DataEnd") return;
    if (key == "Application" || key == "Encoding" || key == "Comments") {
      FldReadItemHeader(file);
      const std::string text = FldReadTextRecord(file);
      if (key == "Application") Application = text;
      if (key == "Comments") Comments = text;
      if (key == "Encoding") {
        Encoding = text;
        LogTrace("Encoding=" + text);
      }
    } else if (key == "Date" || key == "ApplicationVersion" || key == "ReleaseDate" || key == "Bias" ||
               key == "Dimension") {
      FldReadItemHeader(file);
      const int value = FldReadIntRecord(file);
      if (key == "Date") Date = value;
      if (key == "ApplicationVersion") ApplicationVersion = value;
      if (key == "ReleaseDate") ReleaseDate = value;
      if (key == "Bias") Bias = value;
    } else if (key == "Cycle") {
      FldReadItemHeader(file);
      CycleNumber = FldReadIntRecord(file);
      // The cycle key holds a second item, the time, in single or double precision; another
      // element size leaves CycleTime as it was.
      const FldItemHeader time = FldReadItemHeader(file);
      if (time.elementSize == 4) {
        std::vector<double> value;
        if (FldReadReal4Array(file, value, 1) == 1) CycleTime = value[0];
      } else if (time.elementSize == 8) {
        CycleTime = FldReadRealRecord(file);
      }
    }
    // A file that ends here has no "DataEnd": the next read reports it.
    FldSkipItems(file);
  }
}

bool CFLDONEFILE::Open(const std::filesystem::path& path, Messages& said, const ReadProgress& progress) {
  Blocks.clear();
  Path = path;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  FileSize = static_cast<std::int64_t>(std::filesystem::file_size(path, ec));
  try {
    {
      CBufferedFile file;
      if (!file.Open(path, kEncodingAnsi, 1024)) return false;
      ReadHeaderKeys(file);
    }
    // A side file named "Encoding" beside the result file overrides its encoding.
    if (FilePtr side = OpenFile(path.parent_path() / "Encoding", "rb")) {
      std::string line;
      if (ReadEncodedLine(line, side.get(), kEncodingAnsi)) Encoding = line;
    }
    CBufferedFile file;
    if (!file.Open(path, kEncodingAnsi, 1024)) return false;
    file.TellProgress(progress);
    // The head is read again to place this newly opened file just behind it, where the key index
    // begins.
    const FldHead head = FldReadHead(file);
    Blocks.resize(1);
    return Blocks[0].Scan(file, head.version, file.Tell(), file.Size() - file.Tell());
  } catch (const FldError& error) {
    // Some errors carry no text; these add no message here, and the caller learns of them by the
    // false result alone.
    if (*error.what()) said.Error(error.what(), path.string());
    Blocks.clear();
    return false;
  }
}

// The comparison is exact once the padding is cut: "UTF-8  \r\n" matches, "utf-8" does not, and an
// empty or blank value means ANSI.
int CFLDONEFILE::GetEncodingCode() const {
  // The solver pads the value with blanks, and a side file's line keeps its line end.
  const std::size_t end = Encoding.find_last_not_of(" \r\n");
  const std::string value = end == std::string::npos ? "" : Encoding.substr(0, end + 1);
  return value == "UTF-8" ? kEncodingUtf8 : kEncodingAnsi;
}

bool CFLDONECYC::Open(const std::vector<std::string>& names, const std::filesystem::path& folder, int cycle,
                      Messages& said, const ReadProgress& progress) {
  Cycle = cycle;
  // New objects are needed because CFLDONEFILE::Open clears only its blocks, and header values of
  // an earlier file could otherwise remain.
  Files.assign(names.size(), CFLDONEFILE());
  for (std::size_t i = 0; i < names.size(); ++i) {
    const double count = static_cast<double>(names.size());
    // The first file that fails ends the cycle. Of four files, the second reports progress from
    // 0.25 to 0.5.
    if (!Files[i].Open(folder / names[i], said, progress.Part(i / count, (i + 1) / count))) return false;
  }
  return true;
}

bool CFLDONECASE::Open(const std::filesystem::path& path, Messages& said, const ReadProgress& progress) {
  Cycles.clear();
  CaseFiles files;
  if (!ScanCaseFiles(path, files)) return false;
  Stem = files.stem;
  Folder = files.folder;
  // Each round takes one run of equal cycles as the range from `first` up to but not including
  // `last`: cycles 1, 1, 2 give 0 to 2, then 2 to 3.
  for (std::size_t first = 0; first < files.names.size();) {
    std::size_t last = first;
    while (last < files.names.size() && files.cycles[last] == files.cycles[first]) ++last;
    const bool current = files.position >= first && files.position < last;
    CFLDONECYC cycle;
    Messages otherCycle;
    const bool read = cycle.Open({files.names.begin() + static_cast<std::ptrdiff_t>(first),
                                  files.names.begin() + static_cast<std::ptrdiff_t>(last)},
                                 files.folder, files.cycles[first], current ? said : otherCycle,
                                 progress.Part(static_cast<double>(first) / static_cast<double>(files.names.size()),
                                               static_cast<double>(last) / static_cast<double>(files.names.size())));
    // Must come before the `continue` below, or an unreadable cycle would be tried again without
    // end.
    first = last;
    if (!read) {
      if (current) return false;
      continue;
    }
    // The index counts only cycles kept so far: if cycle 1 was left out and cycle 2 holds the
    // opened file, it is 0.
    if (current) CurrentCycle = static_cast<int>(Cycles.size());
    Cycles.push_back(std::move(cycle));
  }
  return true;
}
