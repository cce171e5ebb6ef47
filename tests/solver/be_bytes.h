#pragma once
// Builds expected big-endian record bytes by hand, value by value, for byte-exact checks
// of the solver's binary files and for property-file fixtures.
#include <cstdint>
#include <cstring>
#include <string>

namespace be_bytes {

inline std::string Int(std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  return {static_cast<char>(u >> 24), static_cast<char>(u >> 16), static_cast<char>(u >> 8), static_cast<char>(u)};
}

inline std::string Real(double v) {
  std::uint64_t u;
  std::memcpy(&u, &v, 8);
  return Int(static_cast<std::int32_t>(u >> 32)) + Int(static_cast<std::int32_t>(u));
}

inline std::string Real4(float v) {
  std::uint32_t u;
  std::memcpy(&u, &v, 4);
  return Int(static_cast<std::int32_t>(u));
}

// One record: its length, the data, the length again.
inline std::string Rec(const std::string& data) {
  const std::string length = Int(static_cast<std::int32_t>(data.size()));
  return length + data + length;
}

inline std::string Padded(const std::string& text, std::size_t width) {
  std::string s = text.substr(0, width);
  s.resize(width, ' ');
  return s;
}

// Items of the keyed result files.
inline std::string Header(int size, int block, int count) { return Rec(Int(size) + Int(block) + Int(count)); }
inline std::string KeyRec(const std::string& key) { return Rec(Padded(key, 32)); }
inline std::string EndRec() { return Header(0, 0, 0); }
inline std::string TextItem(const std::string& text, std::size_t width) {
  return Header(1, static_cast<int>(width), 1) + Rec(Padded(text, width));
}
// An item of integers or reals small enough for one block.
inline std::string IntItem(std::initializer_list<std::int32_t> values) {
  std::string data;
  for (std::int32_t v : values) data += Int(v);
  return Header(4, 512, 1) + Rec(data);
}
inline std::string RealItem(std::initializer_list<double> values) {
  std::string data;
  for (double v : values) data += Real(v);
  return Header(8, 256, 1) + Rec(data);
}

}  // namespace be_bytes
