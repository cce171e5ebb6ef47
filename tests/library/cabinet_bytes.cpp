/*
 * Builds a small uncompressed cabinet in memory and reads the file records of a cabinet back. The
 * writer gathers records and contents first, since the header's offsets depend on their sizes,
 * then emits header, one folder, records and a single data block. The reader follows the header's
 * offsets and returns names, dates, times and attributes, but no contents. Both sides use
 * little-endian helpers, and a numeric read past the end throws.
 */
#include "tests/library/cabinet_bytes.h"

#include <stdexcept>

namespace {

void Put16(std::string& out, std::uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
std::uint32_t Get(const std::string& in, std::size_t at, int size) {
  if (at + static_cast<std::size_t>(size) > in.size()) throw std::runtime_error("short cabinet");
  std::uint32_t v = 0;
  // Starts at the highest byte, so the bytes 34 12 (hex) become 0x1234.
  for (int i = size - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(in[at + i]);
  return v;
}

// The checksum of a data block: its bytes XOR-ed as little-endian 32-bit words, the
// last one to three bytes taken high byte first.
std::uint32_t Checksum(const std::string& bytes, std::uint32_t seed) {
  std::uint32_t sum = seed;
  std::size_t i = 0;
  for (; i + 4 <= bytes.size(); i += 4) sum ^= Get(bytes, i, 4);
  std::uint32_t rest = 0;
  for (; i < bytes.size(); ++i) rest = (rest << 8) | static_cast<unsigned char>(bytes[i]);
  return sum ^ rest;
}

}  // namespace

std::string BuildPlainCabinet(const std::vector<CabEntry>& entries) {
  std::string fileRecords, data;
  for (const CabEntry& e : entries) {
    Put32(fileRecords, static_cast<std::uint32_t>(e.data.size()));
    // The offset is taken before this entry's data is appended: entries of 5 and 3 bytes get
    // offsets 0 and 5.
    Put32(fileRecords, static_cast<std::uint32_t>(data.size()));
    Put16(fileRecords, 0);
    Put16(fileRecords, e.date);
    Put16(fileRecords, e.time);
    Put16(fileRecords, e.attributes);
    fileRecords += e.name;
    fileRecords += '\0';
    data += e.data;
  }
  const std::uint32_t headerSize = 36, folderSize = 8;
  const std::uint32_t dataStart = headerSize + folderSize + static_cast<std::uint32_t>(fileRecords.size());
  // The extra 8 bytes are the data block's own header: a 4-byte checksum and two 2-byte sizes.
  const std::uint32_t total = dataStart + 8 + static_cast<std::uint32_t>(data.size());
  std::string cab = "MSCF";
  Put32(cab, 0);
  Put32(cab, total);
  Put32(cab, 0);
  Put32(cab, headerSize + folderSize);
  Put32(cab, 0);
  cab += '\3';
  cab += '\1';
  Put16(cab, 1);  // folders
  Put16(cab, static_cast<std::uint32_t>(entries.size()));
  Put16(cab, 0);  // flags
  Put16(cab, 0);  // set id
  Put16(cab, 0);  // cabinet number
  Put32(cab, dataStart);
  Put16(cab, 1);  // data blocks
  Put16(cab, 0);  // no compression
  cab += fileRecords;
  std::string sizes;
  // Stored and unpacked sizes are equal without compression. Both are 16-bit fields, so all
  // contents together must stay below 64 KiB.
  Put16(sizes, static_cast<std::uint32_t>(data.size()));
  Put16(sizes, static_cast<std::uint32_t>(data.size()));
  // The checksum of the contents seeds that of the size fields, so one value covers both.
  Put32(cab, Checksum(sizes, Checksum(data, 0)));
  cab += sizes;
  cab += data;
  return cab;
}

CabRecords ReadCabinetRecords(const std::string& bytes) {
  if (bytes.compare(0, 4, "MSCF") != 0) throw std::runtime_error("not a cabinet");
  CabRecords r;
  const std::uint32_t filesAt = Get(bytes, 16, 4);
  r.folderCount = static_cast<int>(Get(bytes, 26, 2));
  const std::uint32_t fileCount = Get(bytes, 28, 2);
  const std::uint32_t flags = Get(bytes, 30, 2);
  std::size_t folderAt = 36;
  // The header then grows by 4 bytes plus the length stored at 36: a length of 20 moves the folder
  // to 60.
  if (flags & 4) folderAt += 4 + Get(bytes, 36, 2);  // reserved areas
  r.compression = static_cast<int>(Get(bytes, folderAt + 6, 2));
  std::size_t at = filesAt;
  for (std::uint32_t i = 0; i < fileCount; ++i) {
    CabEntry e;
    e.date = static_cast<std::uint16_t>(Get(bytes, at + 10, 2));
    e.time = static_cast<std::uint16_t>(Get(bytes, at + 12, 2));
    e.attributes = static_cast<std::uint16_t>(Get(bytes, at + 14, 2));
    // Names have no stored length; the zero byte ends one record and fixes the start of the next.
    const std::size_t end = bytes.find('\0', at + 16);
    if (end == std::string::npos) throw std::runtime_error("short cabinet");
    e.name = bytes.substr(at + 16, end - at - 16);
    r.files.push_back(e);
    at = end + 1;
  }
  return r;
}
