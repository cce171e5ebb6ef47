#pragma once
// Conversions between the program's text (UTF-8 in std::string) and the byte forms
// of its files: CP932 (the "ANSI" code page of project, environment and log files),
// UTF-16 in both byte orders, and UTF-8 itself.
//
// Invalid input never stops a conversion: a byte that starts no valid character
// becomes U+FFFD and decoding goes on with the next byte; a character CP932 cannot
// hold is written as "?".
#include <string>
#include <string_view>

// UTF-8 -> CP932 bytes.
std::string Utf8ToCp932(std::string_view utf8);
// The same with every "\n" written as "\r\n" (Utf8ToCp932 of ToCrLf's text), in one
// pass over the text, into `out` (replacing what it held, in the memory it has).
void Utf8ToCp932CrLf(std::string_view utf8, std::string& out);
// CP932 bytes -> UTF-8.
std::string Cp932ToUtf8(std::string_view cp932);

// UTF-8 -> UTF-16 code units as bytes, little-endian or big-endian.
std::string Utf8ToUtf16Bytes(std::string_view utf8, bool bigEndian);
// UTF-16 bytes -> UTF-8. A trailing odd byte and lone surrogates become U+FFFD.
std::string Utf16BytesToUtf8(std::string_view bytes, bool bigEndian);

// Replaces every invalid UTF-8 sequence by U+FFFD.
std::string SanitizeUtf8(std::string_view bytes);

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t c);

// Number of code points of valid UTF-8 text (each invalid byte counts as one).
std::size_t Utf8Length(std::string_view utf8);
