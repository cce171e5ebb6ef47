/*
 * Converts between the UTF-8 text held in memory and the four file encodings, and opens, reads and
 * writes the files. When reading, DetectBom turns the byte-order mark into a code, and that code
 * picks the decoder in DecodeToWideText, for a whole file at once or for single lines. Reading by
 * lines needs OpenTextFileSkipBom first, whose code is then passed to each ReadEncodedLine.
 * Formatted output runs through EncodeCrLfText, which adds no mark of its own.
 */
#include "model/text_file.h"

#include <cstdarg>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "model/atomic_file.h"
#include "model/host.h"
#include "model/number_format.h"
#include "model/system_reason.h"
#include "model/text_codec.h"
#include "model/user_file.h"

namespace {

// Counts bytes in the byte encodings but two-byte units in UTF-16LE, so a piece there can take
// 1998 bytes.
constexpr std::size_t kLinePiece = 999;

// Each test checks `n` first, so unread bytes are never compared. An empty file is ANSI with a
// mark of length 0, while FF FE 41 gives UTF-16LE and 2.
int DetectBom(const unsigned char* b, std::size_t n, std::size_t& markLength) {
  markLength = 0;
  if (n >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
    markLength = 2;
    return kEncodingUtf16LE;
  }
  if (n >= 2 && b[0] == 0xFE && b[1] == 0xFF) {
    markLength = 2;
    return kEncodingUtf16BE;
  }
  if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
    markLength = 3;
    return kEncodingUtf8;
  }
  return kEncodingAnsi;
}

}  // namespace

FilePtr OpenFile(const std::filesystem::path& path, const char* mode) {
  // A file read may be one the user named: it takes the road that waits for no pipe.
  const std::string_view how(mode);
  if (how.find('r') != std::string_view::npos && how.find('+') == std::string_view::npos)
    return UserFile(path, UserFile::kAnySize).TakeStream();
  return FilePtr(std::fopen(path.c_str(), mode));  // own file: written where the program chose
}

std::string CannotWriteText(const std::string& path, int error) {
  if (error == ENOSPC || error == EDQUOT)
    return FillPlaceholders(TranslateText("$CANNOTWRITENOSPACE"), {path, TranslateText("$NOSPACELEFT")});
  // Tested before SystemReason is asked, which would give the C library's text for "no error" as
  // the reason.
  if (error == 0) return FillPlaceholders(TranslateText("$CANNOTWRITE"), {path});
  return FillPlaceholders(TranslateText("$CANNOTWRITEBECAUSE"), {path, SystemReason(error)});
}

std::string EncodeWideText(int code, std::string_view text) {
  switch (code) {
    case kEncodingUtf16LE: return Utf8ToUtf16Bytes(text, false);
    case kEncodingUtf16BE: return Utf8ToUtf16Bytes(text, true);
    case kEncodingUtf8: return SanitizeUtf8(text);
    default: return Utf8ToCp932(text);
  }
}

std::string DecodeToWideText(int code, std::string_view bytes) {
  switch (code) {
    case kEncodingUtf16LE: return Utf16BytesToUtf8(bytes, false);
    case kEncodingUtf16BE: return Utf16BytesToUtf8(bytes, true);
    default: {
      // Only the byte encodings are cut here: in UTF-16 a zero byte is half of an ordinary unit,
      // as in 41 00 for "A".
      const std::size_t zero = bytes.find('\0');
      if (zero != std::string_view::npos) bytes = bytes.substr(0, zero);
      return code == kEncodingUtf8 ? SanitizeUtf8(bytes) : Cp932ToUtf8(bytes);
    }
  }
}

std::string ToCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + std::count(text.begin(), text.end(), '\n'));
  std::size_t pos = 0;
  for (std::size_t lf; (lf = text.find('\n', pos)) != std::string_view::npos; pos = lf + 1) {
    out.append(text.substr(pos, lf - pos));
    out += "\r\n";
  }
  out.append(text.substr(pos));
  return out;
}

std::string EncodeCrLfText(int code, std::string_view text) {
  // ANSI, the encoding of project files, converts and widens the line ends at once.
  if (code >= kEncodingUtf16LE && code <= kEncodingUtf8) return EncodeWideText(code, ToCrLf(text));
  std::string bytes;
  Utf8ToCp932CrLf(text, bytes);
  return bytes;
}

int WriteEncodedString(std::FILE* file, int code, std::string_view text) {
  // The range is checked here because EncodeCrLfText would take an unknown code for ANSI.
  if (!file || code < kEncodingAnsi || code > kEncodingUtf8) return 0;
  const std::string bytes = EncodeCrLfText(code, text);
  // Counts encoded bytes, not characters: "a\n" in UTF-16 becomes three units and gives 6.
  return static_cast<int>(std::fwrite(bytes.data(), 1, bytes.size(), file));
}

int WriteEncodedText(std::FILE* file, int code, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = FormatTextV(format, args);
  va_end(args);
  return WriteEncodedString(file, code, text);
}

FilePtr OpenTextFileSkipBom(const std::filesystem::path& path, int& code) {
  FilePtr file = OpenFile(path, "rb");
  if (!file) return file;
  unsigned char head[3] = {0, 0, 0};
  const std::size_t n = std::fread(head, 1, 3, file.get());
  std::size_t mark = 0;
  code = DetectBom(head, n, mark);
  // Goes back to just behind the mark, since up to three bytes were read to find it: to 0 for
  // plain "abc", to 2 for UTF-16. The seek also clears the end-of-file state that a shorter file
  // has set.
  std::fseek(file.get(), static_cast<long>(mark), SEEK_SET);
  return file;
}

bool ReadEncodedLine(std::string& dest, std::FILE* file, int code) {
  dest.clear();
  if (!file) return false;
  if (code == kEncodingUtf16BE) {
    LogMessage(TranslateText("$UTF16BENOTREAD"));
    return false;
  }
  std::string raw;
  if (code == kEncodingUtf16LE) {
    // Up to 999 UTF-16 units, including the line feed that ends the line.
    std::size_t units = 0;
    unsigned char pair[2];
    while (units < kLinePiece && std::fread(pair, 1, 2, file) == 2) {
      raw += static_cast<char>(pair[0]);
      raw += static_cast<char>(pair[1]);
      ++units;
      // Both bytes must match, because U+010A is stored as 0A 01 and its first byte alone looks
      // like a line feed.
      if (pair[0] == '\n' && pair[1] == 0) break;
    }
    if (units == 0) return false;
    dest = Utf16BytesToUtf8(raw, false);
    return true;
  }
  // An int, so that the byte 0xFF stays distinct from EOF.
  int c = 0;
  while (raw.size() < kLinePiece && (c = std::fgetc(file)) != EOF) {
    raw += static_cast<char>(c);
    if (c == '\n') break;
  }
  // A last line without a line feed still counts as read; only a call that got no byte at all
  // reports the end.
  if (raw.empty()) return false;
  dest = DecodeToWideText(code, raw);
  return true;
}

bool ReadEncodedLineTrimmed(std::string& dest, std::FILE* file, int code) {
  const bool ok = ReadEncodedLine(dest, file, code);
  std::size_t cut = dest.rfind('\n');
  if (cut != std::string::npos) dest.erase(cut);
  // "ab\r\n" becomes "ab", but so does "ab\rcd\n", as everything behind the last carriage return
  // goes.
  cut = dest.rfind('\r');
  if (cut != std::string::npos) dest.erase(cut);
  return ok;
}

bool ReadWholeTextFile(std::string& text, const std::filesystem::path& path, int* code, std::size_t maxBytes,
                       std::string* why) {
  UserFile file(path, maxBytes);
  std::string bytes;
  if (!file.ReadAll(bytes)) {
    if (why) *why = file.Why();
    // Set after the message is copied, so that building it cannot change the value.
    errno = file.ErrorNumber();
    return false;
  }
  // Plain ASCII (no byte-order mark, no zero byte) reads the same in every encoding
  // the files come in: the bytes are the text, and the file is not held twice.
  if (std::all_of(bytes.begin(), bytes.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte != 0 && byte < 0x80;
      })) {
    // DetectBom would give the same code, as no mark starts with an ASCII byte. An empty file ends
    // here too.
    if (code) *code = kEncodingAnsi;
    text = std::move(bytes);
    return true;
  }
  text = DecodeTextFileBytes(bytes, code);
  return true;
}

std::string DecodeTextFileBytes(std::string_view bytes, int* code) {
  std::size_t mark = 0;
  const int detected =
      DetectBom(reinterpret_cast<const unsigned char*>(bytes.data()), std::min<std::size_t>(bytes.size(), 3), mark);
  if (code) *code = detected;
  // The mark is taken off before decoding, or it would stay in the text as a leading U+FEFF.
  return DecodeToWideText(detected, bytes.substr(mark));
}

bool WriteAnsiTextFile(std::string_view text, const std::filesystem::path& path) {
  // The whole text is converted before the file is touched.
  return ReplaceFileAtomically(path, Utf8ToCp932(text));
}
