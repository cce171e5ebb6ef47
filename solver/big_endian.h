#pragma once
// Big-endian encoding of the 32-bit integers and IEEE reals of the solver's binary files
// (the property file it reads and the two result files it writes). The byte order is fixed
// by the files, not by the machine, so every value goes through these helpers.
#include <cstdint>
#include <cstring>

// On a little-endian machine the stores swap whole values: the result files hold
// millions of them, and stored byte by byte they cost more than writing the file.
#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#define KALVO_SWAP_STORES 1
#endif

inline void StoreInt32BE(unsigned char* out, std::int32_t value) {
#ifdef KALVO_SWAP_STORES
  const std::uint32_t swapped = __builtin_bswap32(static_cast<std::uint32_t>(value));
  std::memcpy(out, &swapped, sizeof swapped);
#else
  const auto bits = static_cast<std::uint32_t>(value);
  out[0] = static_cast<unsigned char>(bits >> 24);
  out[1] = static_cast<unsigned char>(bits >> 16);
  out[2] = static_cast<unsigned char>(bits >> 8);
  out[3] = static_cast<unsigned char>(bits);
#endif
}

inline void StoreReal64BE(unsigned char* out, double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
#ifdef KALVO_SWAP_STORES
  bits = __builtin_bswap64(bits);
  std::memcpy(out, &bits, sizeof bits);
#else
  for (int b = 7; b >= 0; --b) {
    out[b] = static_cast<unsigned char>(bits);
    bits >>= 8;
  }
#endif
}

inline std::uint32_t LoadUint32BE(const unsigned char* in) {
  return (std::uint32_t{in[0]} << 24) | (std::uint32_t{in[1]} << 16) | (std::uint32_t{in[2]} << 8) |
         std::uint32_t{in[3]};
}

inline std::int32_t LoadInt32BE(const unsigned char* in) { return static_cast<std::int32_t>(LoadUint32BE(in)); }

inline float LoadReal32BE(const unsigned char* in) {
  const std::uint32_t bits = LoadUint32BE(in);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

inline double LoadReal64BE(const unsigned char* in) {
  const std::uint64_t bits = (std::uint64_t{LoadUint32BE(in)} << 32) | LoadUint32BE(in + 4);
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}
