#pragma once
// The keyed record format of the solver's result files. A file is a magic record, a
// version record and a sizes record (4, 8), then keys: a 32-character key record, the
// key's data items and an end record of three zero integers. The last key, "DataEnd", has
// neither items nor end record. An item is a header record (element size, block length,
// block count) followed by its blocks: one record for a text, blocks of at most 512
// integers or 256 reals for numbers.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "solver/be_records.h"

class FldWriter {
 public:
  // Called with each key as it is written, for the echo line of the list file.
  using KeyEcho = std::function<void(std::string_view key32)>;

  explicit FldWriter(KeyEcho echo = {}) : echo_(std::move(echo)) {}

  bool Open(const std::string& path) { return records_.Open(path); }
  // Magic (8 characters), version and the sizes record 4, 8.
  void WriteHead(std::string_view magic, std::int32_t version);
  void WriteKey(std::string_view key);
  // A text item of exactly `length` characters: `text` cut or padded with blanks.
  void WriteText(std::string_view text, std::size_t length);
  void WriteInts(const std::int32_t* values, std::size_t count);
  void WriteInt(std::int32_t value) { WriteInts(&value, 1); }
  void WriteReals(const double* values, std::size_t count);
  void WriteReal(double value) { WriteReals(&value, 1); }
  // The end record of a key; "DataEnd" takes none.
  void WriteEnd();
  // Writes the closing key "DataEnd" and closes the file; true when all of it was written.
  bool Finish();
  // Closes and deletes a file that cannot be completed.
  void Discard() { records_.Discard(); }

 private:
  void WriteHeader(std::int32_t element_size, std::int32_t block_length, std::int32_t blocks);
  template <std::size_t kPerBlock, std::size_t kBytes, typename T,
            void (*Store)(unsigned char*, T)>
  void WriteNumberItem(const T* values, std::size_t count);

  BeRecordWriter records_;
  KeyEcho echo_;
};

// The width of key records and the blank-padding of fixed-width texts.
constexpr std::size_t kFldKeyLength = 32;
std::string PadToWidth(std::string_view text, std::size_t width);
