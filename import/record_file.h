#pragma once
// A small writer and reader of tagged binary records (tags, pairs of 32-bit
// integers, arrays of reals) over an open C file. The ".gbf" drawing file uses the
// raw binary mode; the other layouts are there for callers that want them.
#include <cstdint>
#include <cstdio>

class CRecordFile {
 public:
  enum Mode : int {
    kText = 0,           // printed values, one line per group
    kRaw = 1,            // machine (little-endian) order, no markers
    kSwapped = 2,        // byte-reversed values, no markers (tags and reals not written)
    kFramed = 11,        // each record framed by its byte count before and after
    kFramedSwapped = 12  // framed, markers and values byte-reversed
  };

  CRecordFile() = default;
  CRecordFile(std::FILE* f, int m) : file(f), mode(m) {}
  ~CRecordFile() { Close(); }
  CRecordFile(const CRecordFile&) = delete;
  CRecordFile& operator=(const CRecordFile&) = delete;

  // Writes the first n characters of text.
  void WriteTag(const char* text, int n);
  // Writes exactly two 32-bit integers.
  void WriteInts(const std::int32_t pair[2]);
  void WriteInts(std::int32_t count, std::int32_t size) {
    const std::int32_t pair[2] = {count, size};
    WriteInts(pair);
  }
  void WriteDoubles(const double* values, int n);

  // Reads n bytes into buffer (at least n + 1 bytes) and stores a zero at [n]. A
  // short read leaves the unread bytes as they were.
  void ReadTag(char* buffer, int n);
  void ReadInts(std::int32_t pair[2]);
  void ReadFloats(float* values, int n);
  void ReadDoubles(double* values, int n);

  // True once a read came up short: the file has ended (or failed).
  bool Ended() const { return ended_; }

  // Closes the file if it is open.
  void Close();

  std::FILE* file = nullptr;
  int mode = kText;
  int intsPerLine = 8;
  int realsPerLine = 4;

 private:
  void WriteMarker(std::int32_t bytes);
  void SkipMarker();
  void ReadValues(void* values, int n, int size, bool real);
  void Read(void* buffer, std::size_t bytes);

  bool ended_ = false;
};
