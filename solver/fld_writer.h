#pragma once
// The keyed record format of the solver's result files. A file is a magic record, a
// version record and a sizes record (4, 8), then keys: a 32-character key record, the
// key's data items and an end record of three zero integers. The last key, "DataEnd", has
// neither items nor end record. An item is a header record (element size, block length,
// block count) followed by its blocks: one record for a text, blocks of at most 512
// integers or 256 reals for numbers.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "solver/be_records.h"
#include "solver/big_endian.h"

class FldWriter {
 public:
  // Called with each key as it is written, for the echo line of the list file.
  using KeyEcho = std::function<void(std::string_view key32)>;

  explicit FldWriter(KeyEcho echo = {}) : echo_(std::move(echo)) {}

  bool Open(const std::string& path) { return records_.Open(path); }
  bool IsOpen() const { return records_.is_open(); }
  // See BeRecordWriter::SignEvery.
  void SignEvery(std::size_t bytes, std::function<void()> sign) { records_.SignEvery(bytes, std::move(sign)); }
  // Magic (8 characters), version and the sizes record 4, 8.
  void WriteHead(std::string_view magic, std::int32_t version);
  void WriteKey(std::string_view key);
  // A text item of exactly `length` characters: `text` cut or padded with blanks.
  void WriteText(std::string_view text, std::size_t length);
  void WriteInts(const std::int32_t* values, std::size_t count);
  // An item of count integers that fill(out, n) puts into out n at a time, in order: for
  // values that are not at hand as one array, without a copy of them all.
  template <class Fill>
  void WriteIntsBy(std::size_t count, Fill fill) {
    WriteNumberItem<kIntsPerBlock, 4, std::int32_t, StoreInt32BE>(count, [&fill](std::int32_t* out, std::size_t n) {
      fill(out, n);
      return static_cast<const std::int32_t*>(out);
    });
  }
  void WriteInt(std::int32_t value) { WriteInts(&value, 1); }
  void WriteReals(const double* values, std::size_t count);
  void WriteReal(double value) { WriteReals(&value, 1); }
  // The end record of a key; "DataEnd" takes none.
  void WriteEnd();
  // Writes the closing key "DataEnd" and closes the file; true when all of it was written.
  bool Finish();
  // Closes and deletes a file that cannot be completed.
  void Discard() { records_.Discard(); }
  // The system's error number of the first write that failed, 0 if none did.
  int WriteError() const { return records_.error(); }

 private:
  static constexpr std::size_t kIntsPerBlock = 512;
  static constexpr std::size_t kRealsPerBlock = 256;

  void WriteHeader(std::int32_t element_size, std::int32_t block_length, std::int32_t blocks);
  // next(scratch, n) returns the next n values, in scratch or where they are.
  template <std::size_t kPerBlock, std::size_t kBytes, typename T, void (*Store)(unsigned char*, T), class Next>
  void WriteNumberItem(std::size_t count, Next next) {
    // An item of no values still has one (empty) block.
    const std::size_t blocks = count == 0 ? 1 : (count - 1) / kPerBlock + 1;
    WriteHeader(static_cast<std::int32_t>(kBytes), static_cast<std::int32_t>(kPerBlock),
                static_cast<std::int32_t>(blocks));
    T scratch[kPerBlock];
    unsigned char block[kPerBlock * kBytes];
    for (std::size_t b = 0; b < blocks; ++b) {
      const std::size_t first = b * kPerBlock;
      const std::size_t n = std::min(count - std::min(count, first), kPerBlock);
      const T* values = next(scratch, n);
      for (std::size_t v = 0; v < n; ++v) Store(block + kBytes * v, values[v]);
      records_.WriteRecord(block, kBytes * n);
    }
  }

  BeRecordWriter records_;
  KeyEcho echo_;
};

// The width of key records and the blank-padding of fixed-width texts.
constexpr std::size_t kFldKeyLength = 32;
std::string PadToWidth(std::string_view text, std::size_t width);
