#pragma once
// Builds result files in the solver's record format for tests, byte by byte and most
// significant byte first: records framed by their length, item headers, integer, real
// and text items, keys and the end header. Fixtures are written from the key tables
// of the file formats, so the readers are tested independently of any writer.
#include <cstdint>
#include <string>
#include <vector>

class FldFixture {
 public:
  static std::string BigEndian32(std::int32_t value);
  static std::string BigEndian64(double value);

  // Bytes as given, unframed.
  FldFixture& Raw(const std::string& bytes);
  FldFixture& Int32(std::int32_t value) { return Raw(BigEndian32(value)); }
  // One record: length, body, length.
  FldFixture& Record(const std::string& body);
  // Magic text, version record and the sizes record (4, 8).
  FldFixture& Head(const std::string& magic, std::int32_t version);
  // A key record: the name blank-padded to 32 characters.
  FldFixture& Key(const std::string& name);
  // Item header 4, 512, B and the blocks of up to 512 integers.
  FldFixture& IntItem(const std::vector<std::int32_t>& values);
  // Item header 8, 256, B and the blocks of up to 256 reals.
  FldFixture& RealItem(const std::vector<double>& values);
  // Item header 1, L, 1 and one record of the text blank-padded to `width` (at least
  // the text's length).
  FldFixture& TextItem(const std::string& text, std::size_t width = 0);
  // An item header record of three values.
  FldFixture& Header(std::int32_t elementSize, std::int32_t blockLength, std::int32_t blockCount);
  // The all-zero header that ends a key's items.
  FldFixture& End() { return Header(0, 0, 0); }
  // A key with its items' bytes (built by `items`) and the end header.
  FldFixture& KeyWith(const std::string& name, const FldFixture& items);
  FldFixture& DataEnd() { return Key("DataEnd"); }

  const std::string& bytes() const { return bytes_; }
  std::size_t size() const { return bytes_.size(); }

 private:
  std::string bytes_;
};
