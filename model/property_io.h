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
#include <vector>

// A string a file could not keep as it was: what it held and what was written.
struct AlteredString {
  std::string key, before, after;
};

class PropertyIo {
 public:
  // A writer appending to `out`; `folder` is the folder of the file the text goes to
  // (paths it names may be kept relative to it), empty when unknown.
  static PropertyIo Writer(std::string& out, std::string folder = {}) {
    PropertyIo io(&out, {}, {});
    io.folder_ = std::move(folder);
    return io;
  }
  // A reader holding one key line's key and value.
  static PropertyIo Reader(std::string_view key, std::string_view value) { return PropertyIo(nullptr, key, value); }

  bool IsWriting() const { return out_ != nullptr; }
  const std::string& Key() const { return key_; }
  const std::string& Value() const { return value_; }
  const std::string& Folder() const { return folder_; }

  // Writes "\n[name]\n"; does nothing when reading.
  void Section(std::string_view name);

  // Each writes its key line, or, when reading and the key equals `key`, assigns the
  // value to the member and returns true.
  bool Int(const char* key, int& member);
  // Int for a count that sizes loops or drawing: a value read outside low..high
  // becomes the nearer bound, with a log line naming `owner` and the key.
  bool IntWithin(const char* key, int& member, int low, int high, const std::string& owner);
  bool Real(const char* key, double& member);
  // Strings holding a blank or a tab are written in double quotes, so that the
  // reader keeps them whole. What a line cannot hold (a double quote, a line break,
  // a character CP932 lacks, text beyond what the reader takes) is written as what
  // a reader will get back; the member then takes that text too, and the change is
  // kept for TakeAlteredStrings.
  bool String(const char* key, std::string& member);
  // "C" followed by the integer (the artwork colours).
  bool Color(const char* key, int& member);

  // Writing only: a line with a value that is already text.
  void WriteLine(std::string_view key, std::string_view value);
  // Writing only: key lines that another writer wrote.
  void WriteLines(std::string_view lines);

  // The strings String had to change since the last call, in write order.
  std::vector<AlteredString> TakeAlteredStrings() { return std::move(altered_); }
  // Reading: the value as an integer key takes it (ReadIntegerKey), noting what the
  // two questions below answer.
  int ReadInt();
  // Reading: Int took a value that is no number at all ("nan", "inf"), read as 0.
  bool IntWasNoNumber() const { return intNoNumber_; }
  // Reading: Int took a number that is no whole number of the 32-bit range ("1e+300",
  // "3.5"), read as the nearest such number towards zero.
  bool IntWasNotInteger() const { return intNotInteger_; }

 private:
  PropertyIo(std::string* out, std::string_view key, std::string_view value) : out_(out), key_(key), value_(value) {}
  // A reader asks every key of a section for every line it reads: the first letter
  // turns most of them away without measuring the key.
  bool Matches(const char* key) const { return !out_ && !key_.empty() && key_[0] == key[0] && key_ == key; }

  std::string* out_;
  std::string key_;
  std::string value_;
  std::string folder_;
  std::vector<AlteredString> altered_;
  bool intNoNumber_ = false;
  bool intNotInteger_ = false;
};

// The text a key line gives back for `text`: a double quote becomes U+201D (the
// reader drops double quotes), line breaks and other control characters but the tab
// become blanks, characters CP932 cannot hold become what CP932 brings back ("?" or
// a look-alike), and text beyond the 999 characters a token keeps is cut.
std::string HeldPropertyText(std::string_view text);

// The value of a key line as the integer keys read it: leading blanks skipped,
// optional sign, the decimal digits up to the first other character (0 when there
// are none), clamped to the 32-bit range.
int ParsePropertyInt(std::string_view text);
// The same for reals (0 when no number starts the text).
double ParsePropertyReal(std::string_view text);

// The value of a key line as an integer key takes it: the number the text says, so that
// "3", "3.0" and "3e0" are all 3, where that is a whole number of the 32-bit range.
// Any other number is no integer the key can hold: a whole number beyond the range
// becomes the range's nearer end, a fraction its whole part, and `notInteger` says so
// (the leading digits alone would read "1e+300" as 1, a silent wrong value). A text
// that is no number at all ("nan") reads as its leading digits, 0 mostly.
struct IntegerKey {
  int value = 0;
  bool noNumber = false;
  bool notInteger = false;
};
IntegerKey ReadIntegerKey(std::string_view text);
