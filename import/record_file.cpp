/*
 * Writes and reads the records of CRecordFile, choosing the layout by a switch on `mode` in each
 * public write method, in ReadTag and in ReadValues. Records carry no description of themselves,
 * so a reader has to call the read methods in the order, and with the counts, used when writing.
 * Binary reads go through Read, which raises the sticky `ended_` flag on a short read; text reads
 * raise it themselves when no line or token is left. A mode that a method has no case for moves no
 * data and reports nothing.
 */
#include "import/record_file.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "model/number_format.h"

namespace {

void ReverseBytes(void* value, int size) {
  auto* bytes = static_cast<unsigned char*>(value);
  std::reverse(bytes, bytes + size);
}

// Text mode: the next blank-separated token of the file.
std::string ReadToken(std::FILE* file) {
  std::string token;
  int c;
  while ((c = std::fgetc(file)) != EOF && (c == ' ' || c == '\t' || c == '\r' || c == '\n')) {
  }
  while (c != EOF && c != ' ' && c != '\t' && c != '\r' && c != '\n') {
    token.push_back(static_cast<char>(c));
    c = std::fgetc(file);
  }
  return token;
}

}  // namespace

void CRecordFile::Close() {
  if (file) std::fclose(file);
  // The null makes a second Close, such as the destructor's after an explicit one, do nothing, and
  // the null checks in the write and read methods rely on it.
  file = nullptr;
}

void CRecordFile::WriteMarker(std::int32_t bytes) {
  // `bytes` is a by-value copy, so callers pass the plain count and must not reverse it first.
  if (mode == kFramedSwapped) ReverseBytes(&bytes, 4);
  std::fwrite(&bytes, 4, 1, file);
}

void CRecordFile::WriteTag(const char* text, int n) {
  if (!file || n < 0) return;
  switch (mode) {
    case kText:
      for (int i = 0; i < n; ++i) std::fprintf(file, "%c", text[i]);
      std::fputc('\n', file);
      break;
    case kRaw: std::fwrite(text, 1, static_cast<std::size_t>(n), file); break;
    case kFramed:
    case kFramedSwapped:
      // The count covers the text alone, not the markers: a tag of 4 characters takes 4 + 4 + 4 =
      // 12 bytes.
      WriteMarker(n);
      std::fwrite(text, 1, static_cast<std::size_t>(n), file);
      WriteMarker(n);
      break;
    default: break;
  }
}

void CRecordFile::WriteInts(const std::int32_t pair[2]) {
  if (!file) return;
  std::int32_t values[2] = {pair[0], pair[1]};
  switch (mode) {
    case kText: {
      for (int i = 0; i < 2; ++i) {
        std::fprintf(file, "%10d", values[i]);
        if ((i + 1) % std::max(intsPerLine, 1) == 0) std::fputc('\n', file);
      }
      // Ends a line the loop left open. With intsPerLine 8 the pair needs this newline; with 1 or
      // 2 the loop has already written it.
      if (2 % std::max(intsPerLine, 1) != 0) std::fputc('\n', file);
      break;
    }
    case kRaw: std::fwrite(values, 4, 2, file); break;
    case kSwapped:
      ReverseBytes(&values[0], 4);
      ReverseBytes(&values[1], 4);
      std::fwrite(values, 4, 2, file);
      break;
    case kFramed:
      WriteMarker(8);
      std::fwrite(values, 4, 2, file);
      WriteMarker(8);
      break;
    case kFramedSwapped:
      WriteMarker(8);
      ReverseBytes(&values[0], 4);
      ReverseBytes(&values[1], 4);
      std::fwrite(values, 4, 2, file);
      WriteMarker(8);
      break;
    default: break;
  }
}

void CRecordFile::WriteDoubles(const double* values, int n) {
  if (!file || n < 0) return;
  switch (mode) {
    case kText: {
      // At least 1, so the remainder below never divides by zero. Six values at 4 per line give a
      // line of four and a line of two.
      const int perLine = std::max(realsPerLine, 1);
      for (int i = 0; i < n; ++i) {
        std::fputs(FormatText("%20.10e", values[i]).c_str(), file);
        if ((i + 1) % perLine == 0) std::fputc('\n', file);
      }
      if (n % perLine != 0) std::fputc('\n', file);
      break;
    }
    case kRaw: std::fwrite(values, 8, static_cast<std::size_t>(n), file); break;
    case kFramed:
      WriteMarker(8 * n);
      std::fwrite(values, 8, static_cast<std::size_t>(n), file);
      WriteMarker(8 * n);
      break;
    case kFramedSwapped:
      WriteMarker(8 * n);
      for (int i = 0; i < n; ++i) {
        // Reversed in a copy, since the caller's array is const.
        double v = values[i];
        ReverseBytes(&v, 8);
        std::fwrite(&v, 8, 1, file);
      }
      WriteMarker(8 * n);
      break;
    default: break;
  }
}

void CRecordFile::Read(void* buffer, std::size_t bytes) {
  if (std::fread(buffer, 1, bytes, file) != bytes) ended_ = true;
}

void CRecordFile::SkipMarker() {
  unsigned char marker[4];
  // The count is read and dropped, not compared; the caller's n decides how much is read.
  Read(marker, 4);
}

void CRecordFile::ReadTag(char* buffer, int n) {
  if (n < 0) return;
  if (file) {
    switch (mode) {
      case kText: {
        std::string line;
        int c;
        while ((c = std::fgetc(file)) != EOF && c != '\n') line.push_back(static_cast<char>(c));
        // A last line without a newline still counts as read; only finding nothing at all is the
        // end.
        if (c == EOF && line.empty()) ended_ = true;
        // The whole line has been consumed, so what exceeds n characters is lost. For n = 8, a
        // line "ABC" fills [0] to [2] and leaves [3] to [7] as they were.
        std::memcpy(buffer, line.data(), std::min(line.size(), static_cast<std::size_t>(n)));
        break;
      }
      case kRaw: Read(buffer, static_cast<std::size_t>(n)); break;
      case kFramed:
      case kFramedSwapped:
        SkipMarker();
        Read(buffer, static_cast<std::size_t>(n));
        SkipMarker();
        break;
      default: break;
    }
  }
  // Done even with no file open or in a mode without tags, so the buffer must have room for n + 1
  // bytes in every case.
  buffer[n] = '\0';
}

// Reads n values of `size` bytes (4 or 8), reals or integers, in the object's mode.
void CRecordFile::ReadValues(void* values, int n, int size, bool real) {
  if (!file || n <= 0) return;
  auto* bytes = static_cast<unsigned char*>(values);
  const std::size_t total = static_cast<std::size_t>(n) * static_cast<std::size_t>(size);
  switch (mode) {
    case kText:
      for (int i = 0; i < n; ++i) {
        const std::string token = ReadToken(file);
        if (token.empty()) {
          ended_ = true;
          // Values before this one are already stored; this one and the rest keep what the caller
          // had there.
          return;
        }
        if (size == 8) {
          const double v = ParseLeadingReal(token);
          // Copied bytewise because the destination is handled as raw bytes, whatever its element
          // type.
          std::memcpy(bytes + 8 * i, &v, 8);
        } else if (real) {
          const float v = static_cast<float>(ParseLeadingReal(token));
          std::memcpy(bytes + 4 * i, &v, 4);
        } else {
          const auto v = static_cast<std::int32_t>(ParseLeadingInt(token));
          std::memcpy(bytes + 4 * i, &v, 4);
        }
      }
      break;
    case kRaw: Read(bytes, total); break;
    case kSwapped: {
      const bool wasEnded = ended_;
      Read(bytes, total);
      if (ended_ == wasEnded)
        for (int i = 0; i < n; ++i) ReverseBytes(bytes + i * size, size);
      break;
    }
    case kFramed:
      SkipMarker();
      Read(bytes, total);
      SkipMarker();
      break;
    case kFramedSwapped: {
      SkipMarker();
      const bool wasEnded = ended_;
      Read(bytes, total);
      if (ended_ == wasEnded)
        for (int i = 0; i < n; ++i) ReverseBytes(bytes + i * size, size);
      SkipMarker();
      break;
    }
    default: break;
  }
}

void CRecordFile::ReadInts(std::int32_t pair[2]) { ReadValues(pair, 2, 4, false); }
void CRecordFile::ReadFloats(float* values, int n) { ReadValues(values, n, 4, true); }
void CRecordFile::ReadDoubles(double* values, int n) { ReadValues(values, n, 8, true); }
