/*
 * Appends big-endian records to a byte string that grows with each call. The item and key methods
 * all go through Record, which puts the length on both sides of the body, and Raw does the
 * appending. Methods return the fixture itself so that calls can be chained, and their order is
 * the order in the file.
 */
#include "tests/support/fld_fixture.h"

#include <algorithm>
#include <cstring>

std::string FldFixture::BigEndian32(std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  // Shifting the value gives the same bytes on any host: 258 becomes 0, 0, 1, 2.
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

std::string FldFixture::BigEndian64(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  std::string out(8, '\0');
  for (int i = 7; i >= 0; --i, bits >>= 8) out[static_cast<std::size_t>(i)] = static_cast<char>(bits);
  return out;
}

FldFixture& FldFixture::Raw(const std::string& bytes) {
  bytes_ += bytes;
  return *this;
}

FldFixture& FldFixture::Record(const std::string& body) {
  const std::string length = BigEndian32(static_cast<std::int32_t>(body.size()));
  return Raw(length + body + length);
}

FldFixture& FldFixture::Head(const std::string& magic, std::int32_t version) {
  Record(magic);
  Record(BigEndian32(version));
  return Record(BigEndian32(4) + BigEndian32(8));
}

FldFixture& FldFixture::Key(const std::string& name) {
  std::string padded = name;
  // Taking the larger size keeps a name longer than 32 characters whole instead of cutting it.
  padded.resize(std::max<std::size_t>(32, name.size()), ' ');
  return Record(padded);
}

FldFixture& FldFixture::Header(std::int32_t elementSize, std::int32_t blockLength, std::int32_t blockCount) {
  return Record(BigEndian32(elementSize) + BigEndian32(blockLength) + BigEndian32(blockCount));
}

namespace {

// An item of numbers: header (element size, elements per block, block count) and the
// blocks; an item of no values still has one empty block.
template <typename T, typename Encode>
FldFixture& NumberItem(FldFixture& f, std::int32_t elementSize, std::int32_t perBlock, const std::vector<T>& values,
                       Encode encode) {
  const auto n = static_cast<std::int32_t>(values.size());
  // The count must be signed: for no values, -1 / perBlock truncates to 0 and gives one block.
  // With 512 per block, 512 values take one block and 513 take two.
  const std::int32_t blocks = (n - 1) / perBlock + 1;
  f.Header(elementSize, perBlock, blocks);
  for (std::int32_t b = 0; b < blocks; ++b) {
    std::string body;
    for (std::int32_t i = perBlock * b; i < std::min(n, perBlock * (b + 1)); ++i) {
      body += encode(values[static_cast<std::size_t>(i)]);
    }
    f.Record(body);
  }
  return f;
}

}  // namespace

FldFixture& FldFixture::IntItem(const std::vector<std::int32_t>& values) {
  return NumberItem(*this, 4, 512, values, BigEndian32);
}

FldFixture& FldFixture::RealItem(const std::vector<double>& values) {
  return NumberItem(*this, 8, 256, values, BigEndian64);
}

FldFixture& FldFixture::TextItem(const std::string& text, std::size_t width) {
  std::string padded = text;
  padded.resize(std::max(width, text.size()), ' ');
  // The header gives the padded length, not the text's own, so it matches the record that follows.
  Header(1, static_cast<std::int32_t>(padded.size()), 1);
  return Record(padded);
}

FldFixture& FldFixture::KeyWith(const std::string& name, const FldFixture& items) {
  Key(name);
  // The items go in unframed because their bytes already hold complete records; another Record
  // would wrap them a second time.
  Raw(items.bytes());
  return End();
}
