#pragma once
// The reader of component-library XML files (library items, CFD exports): it turns a
// file into flat lists of tag records in document order, without building a tree or
// checking that elements are balanced. The library package import walks the records
// once and keeps its own state of which element it is in.
//
// How text becomes records:
// - Line ends become blanks; tabs stay.
// - Outside double quotes, each of "<", "=", ">" and "/" stands alone as a token; a
//   double quote toggles the quoted state and a quoted run is one token (without its
//   quotes). Other tokens run up to the next blank (a tab does not end them), so the
//   text of an element loses its blanks: "<size> 1 , 2 , 3 </size>" gives the text
//   "1,2,3". A token keeps at most kMaxXmlTokenChars characters.
// - "<" opens a tag whose name is the next token ("property", "/", "?xml", "!--");
//   inside it every token is a new attribute, and "=" gives the token after it to the
//   last attribute as its value; ">" closes it. Tokens after ">" are appended,
//   without separator, to the text of the last tag.
// - A closing tag is the record "/" whose first attribute names the element:
//   "</property>" and "</ property >" both give tag "/" with attribute "property".
// - Character references and CDATA are not decoded; the client decodes what it needs
//   (xml_text.h).
//
// Reading is bounded: files larger than kMaxXmlFileBytes and documents of more than
// kMaxXmlRecords tags and attributes are refused, and nothing here throws.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::uintmax_t kMaxXmlFileBytes = 8u << 20;
inline constexpr std::size_t kMaxXmlRecords = 500000;
inline constexpr std::size_t kMaxXmlTokenChars = 9999;

enum class XmlReadStatus {
  Ok,
  Unreadable,             // the file is missing, not a file, or cannot be read: no records
  TooLarge,               // the file is larger than kMaxXmlFileBytes: no records
  TextBeforeFirstTag,     // text before the first tag; also an empty or blank file
  ValueWithoutAttribute,  // "=" and a value before any attribute was read
  TooManyRecords,         // more than kMaxXmlRecords tags and attributes
};

class CparseXML {
 public:
  // Reads the file and appends its tags and attributes to the records. The
  // byte-order mark chooses the encoding: FF FE UTF-16LE, FE FF UTF-16BE, EF BB BF
  // UTF-8, none CP932. After an error the records keep what was read before it.
  XmlReadStatus Parse(const std::filesystem::path& path);
  // The same for the bytes of a file.
  XmlReadStatus ParseBytes(std::string_view bytes);
  // The same for text already decoded (UTF-8, line ends still in it).
  XmlReadStatus ParseText(std::string_view text);

  int GetTagCount() const { return static_cast<int>(tags_.size()); }
  // The accessors give empty text for an index that names no tag. Their views stay
  // valid until the next Parse.
  std::string_view GetTagName(int i) const;
  // The text after the tag's ">" up to the next tag, its tokens joined.
  std::string_view GetTagText(int i) const;
  int GetAttributeCount(int i) const;
  // The name of the first attribute; for a closing tag the element it closes.
  std::string_view GetFirstAttributeName(int i) const;
  // The value of the first attribute of tag i whose name equals `name` exactly;
  // empty when it has none.
  std::string_view GetAttributeValue(int i, std::string_view name) const;
  // True when tag i closes `element`: its name is "/" and its first attribute names it.
  bool IsClosingTag(int i, std::string_view element) const;
  // Index of tag i's first attribute among all attributes, -1 when it has none.
  int GetFirstAttributeIndex(int i) const;
  int GetAttributeTotal() const { return static_cast<int>(attributes_.size()); }

 private:
  struct Span {
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
  };
  struct TagRecord {
    Span name, text;
    int firstAttribute = -1;
    int attributeCount = 0;
  };
  struct AttributeRecord {
    Span name, value;
  };
  enum class State { Outside, TagStart, InTag, AfterEquals };

  XmlReadStatus Take(State& state, const std::string& token);
  Span Store(std::string_view text);
  void AppendText(TagRecord& tag, std::string_view token);
  std::string_view View(const Span& span) const;
  bool HasTag(int i) const { return i >= 0 && i < GetTagCount(); }

  // Every token kept (names, texts, values) lies in one pool; records point into it.
  std::string pool_;
  std::vector<TagRecord> tags_;
  std::vector<AttributeRecord> attributes_;
};
