#pragma once
// Reading the records of a ".gbf" drawing file safely: every count and length taken
// from the file is checked against what the file still holds before anything is
// allocated or skipped, and the end of the file is always noticed.
//
// Layout: a 4-byte tag; except for "CODE", "UTF8", "BORD" and "EOF " a pair of
// 32-bit integers (count, size) follows, and then count * size payload bytes
// (reals, or the text of "NAME", "UNIT" and "TYPE").
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "import/record_file.h"

class GbfRecordReader {
 public:
  // Opens the file for binary reading; false when it cannot be opened.
  bool Open(const std::string& path);

  // The next 4-byte tag; false at the end of the file.
  bool ReadTag(std::string& tag);
  // The pair of a record and the byte length of its payload; false when the file
  // ends or the length is negative, overflows or runs past the end of the file.
  bool ReadPair(std::int32_t& count, std::int32_t& size, std::int64_t& payload);
  // n reals of 8 bytes (or 4-byte floats) into values; false when the file ends.
  bool ReadReals(int n, bool floats, std::vector<double>& values);
  // At most `keep` bytes of a text of `length` bytes; the rest is skipped.
  bool ReadText(std::int64_t length, std::size_t keep, std::string& text);
  // Skips n bytes; false when fewer remain.
  bool Skip(std::int64_t n);

  std::int64_t Remaining() const { return remaining_; }

 private:
  CRecordFile file_;
  std::int64_t remaining_ = 0;
};

// True when the tag starts with `name`, compared without regard to case.
bool GbfTagIs(std::string_view tag, std::string_view name);
// True for the four tags that carry no pair.
bool GbfTagHasNoPair(std::string_view tag);

// The text of a "NAME", "UNIT" or "TYPE" record as UTF-8: files that declare "UTF8"
// are taken as they are (invalid bytes replaced), others are decoded from the ANSI
// code page (CP932). Stops at the first zero byte.
std::string DecodeGbfText(std::string_view bytes, bool utf8);

// One record as it stands in the file, for dumps and checks.
struct GbfRecord {
  std::string tag;
  bool hasPair = false;
  std::int32_t count = 0, size = 0;
  std::string text;           // raw payload of the text records
  std::vector<double> reals;  // payload of the other records (8-byte reals)
};

// Reads every record of a ".gbf" file. False when the file cannot be opened or a
// record is cut or corrupt (the records before it are kept).
bool ReadGbfRecords(const std::string& path, std::vector<GbfRecord>& records);
// One line: the tag, the pair, then the text in quotes or the reals ("%.12g").
std::string FormatGbfRecord(const GbfRecord& record);
