/*
 * Writes the pieces of a keyed result file as big-endian records, all of them through records_.
 * The order is up to the caller: WriteHead once after Open, then WriteKey, the items and WriteEnd
 * for each key, and Finish last. The write methods return no status, so a failure shows only in
 * the result of Finish or in WriteError.
 */
#include "solver/fld_writer.h"

#include <cstring>

std::string PadToWidth(std::string_view text, std::size_t width) {
  std::string padded(text.substr(0, width));
  padded.resize(width, ' ');
  return padded;
}

void FldWriter::WriteHeader(std::int32_t element_size, std::int32_t block_length, std::int32_t blocks) {
  unsigned char header[12];
  StoreInt32BE(header, element_size);
  StoreInt32BE(header + 4, block_length);
  StoreInt32BE(header + 8, blocks);
  records_.WriteRecord(header, sizeof header);
}

void FldWriter::WriteHead(std::string_view magic, std::int32_t version) {
  const std::string magic8 = PadToWidth(magic, 8);
  records_.WriteRecord(reinterpret_cast<const unsigned char*>(magic8.data()), magic8.size());
  unsigned char value[8];
  StoreInt32BE(value, version);
  records_.WriteRecord(value, 4);
  // These two sizes agree with the element sizes that WriteInts and WriteReals put into their item
  // headers.
  StoreInt32BE(value, 4);
  StoreInt32BE(value + 4, 8);
  records_.WriteRecord(value, 8);
}

// Padded on the stack: a thread that writes keys may have to take no memory.
void FldWriter::WriteKey(std::string_view key) {
  char key32[kFldKeyLength];
  const std::size_t length = std::min(key.size(), kFldKeyLength);
  std::memcpy(key32, key.data(), length);
  std::memset(key32 + length, ' ', kFldKeyLength - length);
  records_.WriteRecord(reinterpret_cast<const unsigned char*>(key32), kFldKeyLength);
  // The view points into the stack buffer, so an echo that keeps the key must copy it.
  if (echo_) echo_(std::string_view(key32, kFldKeyLength));
}

void FldWriter::WriteText(std::string_view text, std::size_t length) {
  const std::string padded = PadToWidth(text, length);
  WriteHeader(1, static_cast<std::int32_t>(length), 1);
  records_.WriteRecord(reinterpret_cast<const unsigned char*>(padded.data()), padded.size());
}

// The values of an item from an array, as they are.
template <typename T>
auto FromArray(const T* values) {
  // The captured pointer moves on by n at each call, so the blocks must be asked for in order. For
  // 600 integers the first call returns values and the second values + 512, for the last 88.
  return [values](T*, std::size_t n) mutable {
    const T* these = values;
    values += n;
    return these;
  };
}

void FldWriter::WriteInts(const std::int32_t* values, std::size_t count) {
  WriteNumberItem<kIntsPerBlock, 4, std::int32_t, StoreInt32BE>(count, FromArray(values));
}

void FldWriter::WriteReals(const double* values, std::size_t count) {
  WriteNumberItem<kRealsPerBlock, 8, double, StoreReal64BE>(count, FromArray(values));
}

void FldWriter::WriteEnd() { WriteHeader(0, 0, 0); }

bool FldWriter::Finish() {
  WriteKey("DataEnd");
  return records_.Close();
}
