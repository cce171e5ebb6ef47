#pragma once
// Reading and writing text files in the four encodings the program meets.
// Text inside the program is UTF-8; these helpers convert at the file boundary.
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

// Encoding codes as stored and passed around by the program.
enum TextEncoding : int {
  kEncodingAnsi = 0,     // CP932, no byte-order mark
  kEncodingUtf16LE = 1,  // FF FE
  kEncodingUtf16BE = 2,  // FE FF
  kEncodingUtf8 = 3,     // EF BB BF
};

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Opens a file with a UTF-8 path: for reading ("r", "rb") by the road of files the
// user names (a regular file only, opened without waiting); for writing (any other
// mode, taken as "wb") as a new file under a name the program chose (CreateOwnFile).
FilePtr OpenFile(const std::filesystem::path& path, const char* mode);
// What the user reads when a file could not be written, with the system's reason
// (`error`, an errno value; 0 when none is known): a full disk is said in plain words.
std::string CannotWriteText(const std::string& path, int error);

// Text -> the bytes of an encoding, without terminator. Codes other than 1, 2, 3
// are ANSI.
std::string EncodeWideText(int code, std::string_view text);
// The bytes of an encoding -> text. Codes 0 and 3 stop at the first zero byte.
std::string DecodeToWideText(int code, std::string_view bytes);

// printf-style output (with the program's number format), every "\n" written as
// "\r\n" (also one that follows a "\r"), encoded with `code`. Codes outside 0..3 write
// nothing. Returns the number of bytes written.
int WriteEncodedText(std::FILE* file, int code, const char* format, ...) __attribute__((format(printf, 3, 4)));
// The same for text that is already formatted (never pass outside text as a format).
int WriteEncodedString(std::FILE* file, int code, std::string_view text);

// Opens a file for binary reading and skips its byte-order mark, setting `code`
// (FF FE -> 1, FE FF -> 2, EF BB BF -> 3, else 0). Null when it cannot be opened
// (then `code` is left as it was).
FilePtr OpenTextFileSkipBom(const std::filesystem::path& path, int& code);

// Reads one line (up to and including its line feed), at most 999 bytes for codes 0
// and 3 or 999 UTF-16 units for code 1; a longer line comes back in pieces. Code 2
// cannot be read by lines: the message pane says "error" and false is returned.
// False at the end of the file (dest is then empty).
bool ReadEncodedLine(std::string& dest, std::FILE* file, int code);
// ReadEncodedLine, then cuts the text at its last line feed and then at its last
// carriage return.
bool ReadEncodedLineTrimmed(std::string& dest, std::FILE* file, int code);

// Reads a whole file in the encoding its byte-order mark gives, by the road of files
// the user names (model/user_file.h). False (and `text` and `code` unchanged) when it
// cannot be read: errno tells why (EFBIG for a file of more than `maxBytes`, also found
// while reading, since a file of /proc says it has none) and `why` says it to the user.
bool ReadWholeTextFile(std::string& text, const std::filesystem::path& path, int* code = nullptr,
                       std::size_t maxBytes = std::numeric_limits<std::size_t>::max(), std::string* why = nullptr);
// The text of a whole file's bytes as ReadWholeTextFile reads it: the byte-order mark
// chooses the encoding (none: ANSI) and is left out. `code` gets the encoding.
std::string DecodeTextFileBytes(std::string_view bytes, int* code = nullptr);

// Creates or truncates the file and writes the text as ANSI (CP932), with no
// terminator and no line-end conversion. False when the file cannot be written.
bool WriteAnsiTextFile(std::string_view text, const std::filesystem::path& path);

// "\n" -> "\r\n", as WriteEncodedText does.
std::string ToCrLf(std::string_view text);
// EncodeWideText of ToCrLf's text, without a copy of the whole text between.
std::string EncodeCrLfText(int code, std::string_view text);
