#pragma once
// Cabinets written and read byte by byte, independent of the code under test: a writer
// of uncompressed cabinets for names and attributes no tool would store, and a reader
// of the header, folder and file records.
#include <cstdint>
#include <string>
#include <vector>

struct CabEntry {
  std::string name;  // stored bytes, as they are
  std::string data;
  std::uint16_t date = 0x5A8F;  // 2025-04-15
  std::uint16_t time = 0x6123;  // 12:09:06
  std::uint16_t attributes = 0x20;
};

// One folder without compression, one data block.
std::string BuildPlainCabinet(const std::vector<CabEntry>& entries);

struct CabRecords {
  int folderCount = 0;
  int compression = -1;         // of the first folder
  std::vector<CabEntry> files;  // names and fields; data left empty
};
// Reads the records of a cabinet; throws std::runtime_error on a short file.
CabRecords ReadCabinetRecords(const std::string& bytes);
