#include "solver/fld_writer.h"

#include <algorithm>

#include "solver/big_endian.h"

namespace {
constexpr std::size_t kIntsPerBlock = 512;
constexpr std::size_t kRealsPerBlock = 256;
}  // namespace

std::string PadToWidth(std::string_view text, std::size_t width) {
  std::string padded(text.substr(0, width));
  padded.resize(width, ' ');
  return padded;
}

void FldWriter::WriteHeader(std::int32_t element_size, std::int32_t block_length,
                            std::int32_t blocks) {
  unsigned char header[12];
  StoreInt32BE(header, element_size);
  StoreInt32BE(header + 4, block_length);
  StoreInt32BE(header + 8, blocks);
  records_.WriteRecord(header, sizeof header);
}

template <std::size_t kPerBlock, std::size_t kBytes, typename T, void (*Store)(unsigned char*, T)>
void FldWriter::WriteNumberItem(const T* values, std::size_t count) {
  // An item of no values still has one (empty) block.
  const std::size_t blocks = count == 0 ? 1 : (count - 1) / kPerBlock + 1;
  WriteHeader(static_cast<std::int32_t>(kBytes), static_cast<std::int32_t>(kPerBlock),
              static_cast<std::int32_t>(blocks));
  unsigned char block[kPerBlock * kBytes];
  for (std::size_t b = 0; b < blocks; ++b) {
    const std::size_t first = b * kPerBlock;
    const std::size_t n = std::min(count - std::min(count, first), kPerBlock);
    for (std::size_t v = 0; v < n; ++v) Store(block + kBytes * v, values[first + v]);
    records_.WriteRecord(block, kBytes * n);
  }
}

void FldWriter::WriteHead(std::string_view magic, std::int32_t version) {
  const std::string magic8 = PadToWidth(magic, 8);
  records_.WriteRecord(reinterpret_cast<const unsigned char*>(magic8.data()), magic8.size());
  unsigned char value[8];
  StoreInt32BE(value, version);
  records_.WriteRecord(value, 4);
  StoreInt32BE(value, 4);
  StoreInt32BE(value + 4, 8);
  records_.WriteRecord(value, 8);
}

void FldWriter::WriteKey(std::string_view key) {
  const std::string key32 = PadToWidth(key, kFldKeyLength);
  records_.WriteRecord(reinterpret_cast<const unsigned char*>(key32.data()), key32.size());
  if (echo_) echo_(key32);
}

void FldWriter::WriteText(std::string_view text, std::size_t length) {
  const std::string padded = PadToWidth(text, length);
  WriteHeader(1, static_cast<std::int32_t>(length), 1);
  records_.WriteRecord(reinterpret_cast<const unsigned char*>(padded.data()), padded.size());
}

void FldWriter::WriteInts(const std::int32_t* values, std::size_t count) {
  WriteNumberItem<kIntsPerBlock, 4, std::int32_t, StoreInt32BE>(values, count);
}

void FldWriter::WriteReals(const double* values, std::size_t count) {
  WriteNumberItem<kRealsPerBlock, 8, double, StoreReal64BE>(values, count);
}

void FldWriter::WriteEnd() { WriteHeader(0, 0, 0); }

bool FldWriter::Finish() {
  WriteKey("DataEnd");
  return records_.Close();
}
