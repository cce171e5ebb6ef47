#pragma once
// Byte builders and record helpers for the ".gbf" and record-file tests.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "import/gbf_records.h"

inline std::string Le32(std::int32_t v) {
  std::string s(4, '\0');
  std::memcpy(s.data(), &v, 4);
  return s;
}

inline std::string Le64(double v) {
  std::string s(8, '\0');
  std::memcpy(s.data(), &v, 8);
  return s;
}

inline std::string Reals(std::initializer_list<double> values) {
  std::string s;
  for (double v : values) s += Le64(v);
  return s;
}

// A record with its pair: tag, count, size and payload bytes.
inline std::string Record(const char* tag, std::int32_t count, std::int32_t size, const std::string& payload = {}) {
  return std::string(tag, 4) + Le32(count) + Le32(size) + payload;
}

inline const double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

inline std::string IdentityTran() {
  std::string s;
  for (double v : kIdentity) s += Le64(v);
  return Record("TRAN", 1, 128, s);
}

// Every record of a file as its dump line.
inline std::vector<std::string> DumpLines(const std::string& path) {
  std::vector<GbfRecord> records;
  ReadGbfRecords(path, records);
  std::vector<std::string> lines;
  for (const auto& r : records) lines.push_back(FormatGbfRecord(r));
  return lines;
}

// The records with a given tag.
inline std::vector<GbfRecord> RecordsTagged(const std::string& path, const std::string& tag) {
  std::vector<GbfRecord> records, out;
  ReadGbfRecords(path, records);
  for (auto& r : records)
    if (r.tag == tag) out.push_back(r);
  return out;
}
