#include "model/text_codec.h"

#include <iconv.h>

#include <cerrno>
#include <algorithm>
#include <cstdint>
#include <mutex>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at text[pos]; advances pos. Invalid sequences give
// U+FFFD and consume one byte.
char32_t NextCodePoint(std::string_view text, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char b0 = byte(pos);
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  int extra = 0;
  char32_t c = 0;
  char32_t minimum = 0;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1, c = b0 & 0x1F, minimum = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, c = b0 & 0x0F, minimum = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3, c = b0 & 0x07, minimum = 0x10000;
  } else {
    ++pos;
    return kReplacement;
  }
  if (pos + extra >= text.size()) {
    ++pos;
    return kReplacement;
  }
  for (int i = 1; i <= extra; ++i) {
    const unsigned char b = byte(pos + i);
    if ((b & 0xC0) != 0x80) {
      ++pos;
      return kReplacement;
    }
    c = (c << 6) | (b & 0x3F);
  }
  if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++pos;
    return kReplacement;
  }
  pos += extra + 1;
  return c;
}

// One iconv conversion per direction, opened once; iconv descriptors are not
// thread-safe, so each use is guarded.
struct IconvPair {
  iconv_t toCp932 = iconv_open("CP932", "UTF-8");
  iconv_t fromCp932 = iconv_open("UTF-8", "CP932");
  std::mutex lock;
};

IconvPair& Converters() {
  static IconvPair pair;
  return pair;
}

// Converts as much as iconv can; on an invalid or unconvertible sequence, emits
// `fallback` and skips `skip(in)` input bytes.
template <typename Skip>
std::string Convert(iconv_t cd, std::string_view input, const std::string& fallback, Skip skip) {
  std::string out;
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(input);
  out.reserve(input.size() + input.size() / 8);  // mostly ASCII: about one byte per byte
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* in = const_cast<char*>(input.data());
  size_t inLeft = input.size();
  char buffer[1024];
  while (inLeft > 0) {
    char* dst = buffer;
    size_t dstLeft = sizeof buffer;
    const size_t rc = iconv(cd, &in, &inLeft, &dst, &dstLeft);
    out.append(buffer, dst - buffer);
    if (rc == static_cast<size_t>(-1)) {
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL (a truncated sequence at the end).
      out += fallback;
      const size_t n = std::min(inLeft, skip(std::string_view(in, inLeft)));
      in += n;
      inLeft -= n;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  char* dst = buffer;
  size_t dstLeft = sizeof buffer;
  iconv(cd, nullptr, nullptr, &dst, &dstLeft);
  out.append(buffer, dst - buffer);
  return out;
}

}  // namespace

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string SanitizeUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t pos = 0;
  while (pos < bytes.size()) AppendUtf8(out, NextCodePoint(bytes, pos));
  return out;
}

std::size_t Utf8Length(std::string_view utf8) {
  std::size_t n = 0;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    NextCodePoint(utf8, pos);
    ++n;
  }
  return n;
}

namespace {

// Appends ASCII text, with a carriage return before every line feed when `crLf`.
void AppendAscii(std::string& out, std::string_view ascii, bool crLf) {
  if (!crLf) {
    out.append(ascii);
    return;
  }
  std::size_t pos = 0;
  for (std::size_t lf; (lf = ascii.find('\n', pos)) != std::string_view::npos; pos = lf + 1) {
    out.append(ascii.substr(pos, lf - pos));
    out += "\r\n";
  }
  out.append(ascii.substr(pos));
}

void ToCp932(std::string_view utf8, bool crLf, std::string& out) {
  IconvPair& c = Converters();
  std::lock_guard<std::mutex> guard(c.lock);
  // Skip one whole (possibly invalid) UTF-8 character per unconvertible one.
  const auto skip = [](std::string_view rest) {
    std::size_t pos = 0;
    NextCodePoint(rest, pos);
    return pos;
  };
  // ASCII is the same in both, and project text is mostly ASCII: only the runs of
  // other characters go through the converter. Line ends are ASCII, so they never
  // split such a run.
  // A buffer kept for the next text gets room to spare: a text a few bytes longer
  // than the last one then fits in the memory it has.
  const std::size_t needed = utf8.size() + (crLf ? std::count(utf8.begin(), utf8.end(), '\n') : 0);
  out.clear();
  if (out.capacity() < needed) out.reserve(needed + needed / 16);
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    std::size_t end = pos;
    while (end < utf8.size() && static_cast<unsigned char>(utf8[end]) < 0x80) ++end;
    AppendAscii(out, utf8.substr(pos, end - pos), crLf);
    pos = end;
    while (end < utf8.size() && static_cast<unsigned char>(utf8[end]) >= 0x80) ++end;
    if (end > pos) out += Convert(c.toCp932, utf8.substr(pos, end - pos), "?", skip);
    pos = end;
  }
}

}  // namespace

std::string Utf8ToCp932(std::string_view utf8) {
  std::string out;
  ToCp932(utf8, false, out);
  return out;
}

void Utf8ToCp932CrLf(std::string_view utf8, std::string& out) { ToCp932(utf8, true, out); }

std::string Cp932ToUtf8(std::string_view cp932) {
  IconvPair& c = Converters();
  std::lock_guard<std::mutex> guard(c.lock);
  return Convert(c.fromCp932, cp932, "\xEF\xBF\xBD", [](std::string_view) { return std::size_t{1}; });
}

std::string Utf8ToUtf16Bytes(std::string_view utf8, bool bigEndian) {
  std::string out;
  out.reserve(utf8.size() * 2);
  const auto put = [&](std::uint16_t unit) {
    const char hi = static_cast<char>(unit >> 8);
    const char lo = static_cast<char>(unit & 0xFF);
    if (bigEndian) {
      out += hi;
      out += lo;
    } else {
      out += lo;
      out += hi;
    }
  };
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const char32_t c = NextCodePoint(utf8, pos);
    if (c >= 0x10000) {
      const char32_t v = c - 0x10000;
      put(static_cast<std::uint16_t>(0xD800 | (v >> 10)));
      put(static_cast<std::uint16_t>(0xDC00 | (v & 0x3FF)));
    } else {
      put(static_cast<std::uint16_t>(c));
    }
  }
  return out;
}

std::string Utf16BytesToUtf8(std::string_view bytes, bool bigEndian) {
  std::string out;
  out.reserve(bytes.size());
  const std::size_t units = bytes.size() / 2;
  const auto unit = [&](std::size_t i) -> std::uint16_t {
    const auto a = static_cast<unsigned char>(bytes[2 * i]);
    const auto b = static_cast<unsigned char>(bytes[2 * i + 1]);
    return bigEndian ? static_cast<std::uint16_t>(a << 8 | b) : static_cast<std::uint16_t>(b << 8 | a);
  };
  for (std::size_t i = 0; i < units; ++i) {
    const std::uint16_t u = unit(i);
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
      const std::uint16_t low = unit(i + 1);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        AppendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (low - 0xDC00));
        ++i;
        continue;
      }
    }
    AppendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? kReplacement : char32_t(u));
  }
  if (bytes.size() % 2) AppendUtf8(out, kReplacement);
  return out;
}
