#pragma once
// The record routines of the solver's result files. An FLD file is a sequence of
// records, each body framed by its 4-byte length before and after, every number
// most significant byte first. Each routine reads one kind of record from a
// CBufferedFile, turns the bytes into the machine's order and checks the framing.
//
// Nothing read from a file is trusted: a broken frame, a negative or oversized length,
// more values than the destination may hold, or an early end of the file throws
// FldError. The file readers catch it, show its text once and give up the file, so a
// damaged file never overruns a buffer, never loops and never ends the program.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "model/buffered_file.h"

class FldError : public std::runtime_error {
 public:
  // An empty text means the user was already told (a failed file read).
  using std::runtime_error::runtime_error;
};

// The text shown when a file ends before its last key.
extern const char* const kFldMissingDataEnd;
// The longest text record the readers accept (keys are 32 characters, names 1024).
constexpr std::int32_t kFldMaxTextLength = 10000;

// An item header: element size, elements per full block, block count.
struct FldItemHeader {
  std::int32_t elementSize = 0;
  std::int32_t blockLength = 0;
  std::int32_t blockCount = 0;
  // The all-zero header that ends a key's items.
  bool IsEnd() const { return elementSize == 0 && blockLength == 0 && blockCount == 0; }
};

// 4 bytes, no framing.
std::int32_t FldReadInt32(CBufferedFile& file);
// n bytes of text decoded by the file's text code, then the trailing length ("?23"
// when it is not n).
std::string FldReadStringBody(CBufferedFile& file, std::int32_t n);
// A whole text record (length, text, length); the length must be 0..kFldMaxTextLength.
std::string FldReadTextRecord(CBufferedFile& file);
// Length 4, int32, length 4 ("?5" / "?6").
std::int32_t FldReadIntRecord(CBufferedFile& file);
// Length 8, real*8, length 8 ("?511" / "?611").
double FldReadRealRecord(CBufferedFile& file);
// An int record whose lengths are not looked at.
std::int32_t FldReadIntRecordUnchecked(CBufferedFile& file);
// Length 8, two int32, length 8 ("?7" / "?8").
std::pair<std::int32_t, std::int32_t> FldReadIntPairRecord(CBufferedFile& file);
// An item header; both lengths must be 12 (else the broken-file message).
FldItemHeader FldReadItemHeader(CBufferedFile& file);
// One item passed over without reading its data; false when it was the end header.
bool FldSkipItem(CBufferedFile& file);
// Items passed over up to and including the end header.
void FldSkipItems(CBufferedFile& file);

// One data block of the given element size, appended to `dest`, which may hold at most
// `limit` elements in all. Integers are sign-extended to int32, real*4 widened. Returns
// the number of elements appended; bytes of a last partial element are passed over.
std::size_t FldReadInt8Array(CBufferedFile& file, std::vector<std::int32_t>& dest, std::size_t limit);
std::size_t FldReadInt16Array(CBufferedFile& file, std::vector<std::int32_t>& dest, std::size_t limit);
std::size_t FldReadInt32Array(CBufferedFile& file, std::vector<std::int32_t>& dest, std::size_t limit);
std::size_t FldReadReal4Array(CBufferedFile& file, std::vector<double>& dest, std::size_t limit);
std::size_t FldReadReal8Array(CBufferedFile& file, std::vector<double>& dest, std::size_t limit);

// An item header and an int record (lengths not looked at).
std::int32_t FldReadHeaderAndInt(CBufferedFile& file);
// An item header and all its blocks: `dest` receives at most `limit` values (reals of
// 4 or 8 bytes; integers of 1, 2 or 4 bytes). Returns the number of values read.
std::size_t FldReadReals(CBufferedFile& file, std::vector<double>& dest, std::size_t limit);
std::size_t FldReadInts(CBufferedFile& file, std::vector<std::int32_t>& dest, std::size_t limit);

// Removes trailing blanks.
std::string TrimTrailingBlanks(std::string text);

// The file head: magic text, version, integer and real sizes. Returns the version.
struct FldHead {
  std::string magic;
  std::int32_t version = 0;
  std::int32_t intSize = 4;
  std::int32_t realSize = 8;
};
FldHead FldReadHead(CBufferedFile& file);
