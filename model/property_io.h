#pragma once
// The two directions of a section serializer. Every persistent class has one routine
// that lists each of its keys once, taking a PropertyIo: a writer appends the section
// header and every key line in order; a reader carries one (key, value) pair from a
// file and assigns the member whose key matches exactly. One list for both directions
// keeps the written and the accepted keys from drifting apart.
//
// Writers produce text with "\n" line ends; the file layer turns them into CR LF and
// the file's encoding.
#include <string>
#include <string_view>

class PropertyIo {
 public:
  // A writer appending to `out`.
  static PropertyIo Writer(std::string& out) { return PropertyIo(&out, {}, {}); }
  // A reader holding one key line's key and value.
  static PropertyIo Reader(std::string_view key, std::string_view value) {
    return PropertyIo(nullptr, key, value);
  }

  bool IsWriting() const { return out_ != nullptr; }
  const std::string& Key() const { return key_; }
  const std::string& Value() const { return value_; }

  // Writes "\n[name]\n"; does nothing when reading.
  void Section(std::string_view name);

  // Each writes its key line, or, when reading and the key equals `key`, assigns the
  // value to the member and returns true.
  bool Int(const char* key, int& member);
  bool Real(const char* key, double& member);
  // Strings holding a blank are written in double quotes (the reader drops quotes).
  bool String(const char* key, std::string& member);
  // "C" followed by the integer (the artwork colours).
  bool Color(const char* key, int& member);

  // Writing only: a line with a value that is already text.
  void WriteLine(std::string_view key, std::string_view value);

 private:
  PropertyIo(std::string* out, std::string_view key, std::string_view value)
      : out_(out), key_(key), value_(value) {}
  bool Matches(const char* key) const { return !out_ && key_ == key; }

  std::string* out_;
  std::string key_;
  std::string value_;
};

// The value of a key line as the integer keys read it: leading blanks skipped,
// optional sign, the decimal digits up to the first other character (0 when there
// are none), clamped to the 32-bit range.
int ParsePropertyInt(std::string_view text);
// The same for reals (0 when no number starts the text).
double ParsePropertyReal(std::string_view text);
