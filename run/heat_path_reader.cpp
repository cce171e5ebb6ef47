#include "run/heat_path_reader.h"

#include <algorithm>

#include "model/host.h"
#include "model/text_file.h"
#include "run/fld_records.h"

namespace {

// A heat value this large or larger means "none".
constexpr double kMissingValue = 9.99e19;

// A count that does not agree with the file's part or material count.
[[noreturn]] void ThrowCountMismatch() { throw FldError(""); }

std::int32_t ReadCount(CBufferedFile& file) {
  FldReadItemHeader(file);
  const std::int32_t n = FldReadIntRecord(file);
  // Every counted thing takes at least one 8-byte record, so a count the rest of the
  // file cannot hold is not one the solver wrote.
  if (n < 0 || n > file.Remaining() / 8) ThrowCountMismatch();
  return n;
}

void ReadCountOf(CBufferedFile& file, std::size_t expected) {
  if (static_cast<std::size_t>(ReadCount(file)) != expected) ThrowCountMismatch();
}

void ReadRealsExactly(CBufferedFile& file, std::vector<double>& values, std::size_t n) {
  if (FldReadReals(file, values, n) != n) ThrowCountMismatch();
}

class HeatPathKeyReader {
 public:
  HeatPathKeyReader(const CFLDONEFILE& source, std::vector<PartsInfo>& list, const ReadProgress& progress)
      : source_(source), list_(list), progress_(progress) {}

  void ReadAll() {
    ReadKey({"atmosphere", "Atmosphere"}, [](CBufferedFile&) {});
    ReadKey({"NumberOfParts"}, [&](CBufferedFile& f) { list_.resize(ReadCount(f)); });
    ReadKey({"NumberOfMaterials"}, [&](CBufferedFile& f) { materials_ = ReadCount(f); });
    ReadKey({"NameOfMaterials"}, [&](CBufferedFile& f) { ReadCountOf(f, materials_); });
    ReadKey({"Mat&NameOfParts", "MatAndNameOfParts"}, [&](CBufferedFile& f) { ReadNames(f); });
    ReadKey({"VolumeOfParts"}, [&](CBufferedFile& f) { ReadVolumes(f); });
    ReadKey({"HBAL_BTW_PARTS"}, [](CBufferedFile&) {});
    ReadKey({"HBAL_PARTS"}, [&](CBufferedFile& f) { ReadHeat(f); });
    ReadKey({"MEIX_VAR"}, [&](CBufferedFile& f) { ReadTemperatures(f); });
    ReadKey({"AreaOfParts"}, [&](CBufferedFile& f) { ReadCountOf(f, list_.size()); });
    ReadKey({"TEMP_BTW_PARTS"}, [&](CBufferedFile& f) { ReadContacts(f); });
    ReadKey({"ThermalCircuit"}, [](CBufferedFile&) {});
  }

 private:
  // Finds the first of the titles the file holds, reads its key record and hands the
  // file to `read`. Items `read` leaves (all of them for keys nothing is kept of) are
  // not looked at: each key is read through a file of its own.
  template <typename Read>
  void ReadKey(std::initializer_list<const char*> titles, Read read) {
    std::int64_t offset = -1;
    for (const char* title : titles) {
      if ((offset = source_.Blocks[0].FindTitle(title)) >= 0) break;
    }
    if (offset < 0) return;
    CBufferedFile file;
    if (!file.Open(source_.Path, source_.GetEncodingCode(), 1024) || !file.Seek(offset)) {
      throw FldError("");  // the file went away since it was indexed
    }
    // The keys are read in their own order, not the file's: each has its share of the
    // way, within which its file tells how far through the file it is.
    file.TellProgress(progress_.Part(keysRead_ / kKeys, (keysRead_ + 1) / kKeys));
    ++keysRead_;
    FldReadTextRecord(file);
    read(file);
  }

  void ReadNames(CBufferedFile& file) {
    ReadCountOf(file, list_.size());
    for (PartsInfo& part : list_) {
      if (FldReadItemHeader(file).elementSize == 0) break;
      FldReadIntRecord(file);  // the part's material
      FldReadItemHeader(file);
      part.Name = TrimTrailingBlanks(FldReadTextRecord(file));
    }
  }

  void ReadVolumes(CBufferedFile& file) {
    ReadCountOf(file, list_.size());
    std::vector<double> volumes;
    FldReadReals(file, volumes, list_.size());
    for (std::size_t i = 0; i < volumes.size(); ++i) list_[i].Volume = volumes[i];
  }

  // The heat of a part is the difference of its first heat-source or thermal-circuit
  // balance; parts without one have none.
  void ReadHeat(CBufferedFile& file) {
    const std::int32_t parts = ReadCount(file);
    std::vector<double> balance;
    for (std::int32_t i = 0; i < parts; ++i) {
      const std::int32_t causes = ReadCount(file);
      bool found = false;
      double heat = 0.0;
      for (std::int32_t c = 0; c < causes; ++c) {
        FldReadItemHeader(file);
        // The solver pads the names to 20 characters.
        const std::string cause = TrimTrailingBlanks(FldReadTextRecord(file));
        ReadRealsExactly(file, balance, 3);
        if (!found && (cause == "heat source(V)" || cause == "thermal circuit")) {
          found = true;
          if (balance[2] < kMissingValue) heat = balance[2];
        }
      }
      if (static_cast<std::size_t>(i) < list_.size()) list_[static_cast<std::size_t>(i)].Heat = heat;
    }
  }

  void ReadTemperatures(CBufferedFile& file) {
    const auto count = static_cast<std::size_t>(ReadCount(file));
    std::vector<double> minimum, maximum, average;
    ReadRealsExactly(file, minimum, count);
    ReadRealsExactly(file, maximum, count);
    ReadRealsExactly(file, average, count);
    for (std::size_t i = 0; i < std::min(count, list_.size()); ++i) {
      list_[i].MaxTemp = maximum[i];
      list_[i].AvgTemp = average[i];
    }
  }

  void ReadContacts(CBufferedFile& file) {
    ReadCountOf(file, list_.size());
    std::vector<double> values;
    for (PartsInfo& part : list_) {
      const auto partners = static_cast<std::size_t>(ReadCount(file));
      part.ContactPart.assign(partners, 0);
      part.ContactMeanTemp.assign(partners, 0.0);
      for (std::size_t j = 0; j < partners; ++j) {
        FldReadItemHeader(file);
        part.ContactPart[j] = FldReadIntRecord(file) - 1;
        ReadRealsExactly(file, values, 4);  // area, highest, lowest, mean temperature
        part.ContactMeanTemp[j] = values[3];
      }
    }
  }

  const CFLDONEFILE& source_;
  std::vector<PartsInfo>& list_;
  ReadProgress progress_;
  static constexpr double kKeys = 12;  // the keys ReadAll looks for
  int keysRead_ = 0;
  std::size_t materials_ = 0;
};

std::string ParseErrorText(const std::filesystem::path& path) {
  return FillPlaceholders(TranslateText("$PARSEERROR"), {path.string()});
}

void ReportParseError(const std::filesystem::path& path, Messages& said) {
  LogMessage("");
  LogMessage(std::string(35, '-'));
  LogMessage(TranslateText("$READFAILED"));

  LogMessage("");
  said.Error(ParseErrorText(path), path.string());
}

}  // namespace

ResultReadStatus ReadHeatPathResult(const std::filesystem::path& path, HeatPathResults& results, Messages& said,
                                    const ReadProgress& progress) {
  results.CurrentCase = std::make_unique<CFLDONECASE>();
  const CFLDONECASE& found = *results.CurrentCase;
  // The index of the files takes the first half of the way, the keys read the rest.
  if (!results.CurrentCase->Open(path, said, progress.Part(0, 0.5))) {
    ReportParseError(path, said);
    results.PartsInfoList.clear();
    std::error_code ec;
    return std::filesystem::exists(path, ec) ? ResultReadStatus::Broken : ResultReadStatus::Missing;
  }
  // The first file of the cycle that holds the given one.
  const CFLDONEFILE& source = found.Cycles[static_cast<std::size_t>(found.CurrentCycle)].Files.front();
  std::vector<PartsInfo> list = results.PartsInfoList;
  try {
    HeatPathKeyReader(source, list, progress.Part(0.5, 1)).ReadAll();
  } catch (const FldError& error) {
    if (*error.what()) said.Error(error.what(), path.string());
    ReportParseError(path, said);
    results.PartsInfoList.clear();
    return ResultReadStatus::Broken;
  }
  results.PartsInfoList = std::move(list);
  return ResultReadStatus::Ok;
}
