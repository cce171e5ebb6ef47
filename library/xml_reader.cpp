#include "library/xml_reader.h"

#include <cerrno>
#include <cstdio>
#include <limits>
#include <system_error>

#include "model/text_file.h"
#include "model/user_file.h"

namespace {

// Decoding can make text half as long again as its bytes (UTF-16 and CP932 to UTF-8).
constexpr std::size_t kMaxXmlTextBytes = kMaxXmlFileBytes / 2 * 3;

bool IsSymbol(char c) { return c == '<' || c == '=' || c == '>' || c == '/'; }
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The text as the tokenizer sees it, produced one character at a time: line ends as
// blanks, and outside double quotes each of "<", "=", ">" and "/" with a blank on
// either side. Nothing of the size of the text is allocated for it.
class ExpandedText {
 public:
  explicit ExpandedText(std::string_view text) : text_(text) { Fill(); }
  bool AtEnd() const { return next_ == count_; }
  char Peek() const { return pending_[next_]; }
  void Next() {
    if (++next_ == count_) Fill();
  }

 private:
  void Fill() {
    next_ = count_ = 0;
    if (read_ == text_.size()) return;
    char c = text_[read_++];
    if (c == '\r' || c == '\n') c = ' ';
    if (c == '"') {
      quoted_ = !quoted_;
    } else if (!quoted_ && IsSymbol(c)) {
      pending_[0] = ' ';
      pending_[1] = c;
      pending_[2] = ' ';
      count_ = 3;
      return;
    }
    pending_[0] = c;
    count_ = 1;
  }

  std::string_view text_;
  std::size_t read_ = 0;
  bool quoted_ = false;
  char pending_[3] = {0, 0, 0};
  int next_ = 0, count_ = 0;
};

// Collects one token, keeping its first kMaxXmlTokenChars characters.
class TokenText {
 public:
  void Clear() {
    text_.clear();
    chars_ = 0;
    full_ = false;
  }
  void Add(char c) {
    if (!IsContinuationByte(c)) {
      if (chars_ == kMaxXmlTokenChars) full_ = true;
      else ++chars_;
    }
    if (!full_) text_ += c;
  }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
  std::size_t chars_ = 0;
  bool full_ = false;
};

}  // namespace

XmlReadStatus CparseXML::Parse(const std::filesystem::path& path) {
  UserFile file(path, kMaxXmlFileBytes);
  std::string bytes;
  if (!file.ReadAll(bytes)) return file.ErrorNumber() == EFBIG ? XmlReadStatus::TooLarge : XmlReadStatus::Unreadable;
  return ParseBytes(bytes);
}

XmlReadStatus CparseXML::ParseBytes(std::string_view bytes) {
  if (bytes.size() > kMaxXmlFileBytes) return XmlReadStatus::TooLarge;
  return ParseText(DecodeTextFileBytes(bytes));
}

XmlReadStatus CparseXML::ParseText(std::string_view text) {
  if (text.size() > kMaxXmlTextBytes || pool_.size() > std::numeric_limits<std::uint32_t>::max() - text.size()) {
    return XmlReadStatus::TooLarge;
  }
  // Every token is a distinct piece of the text, so the pool never outgrows this.
  pool_.reserve(pool_.size() + text.size());
  ExpandedText in(text);
  TokenText token;
  State state = State::Outside;
  for (;;) {
    while (!in.AtEnd() && (in.Peek() == ' ' || in.Peek() == '\t')) in.Next();
    token.Clear();
    if (!in.AtEnd() && in.Peek() == '"') {
      in.Next();
      for (; !in.AtEnd() && in.Peek() != '"'; in.Next()) token.Add(in.Peek());
      if (!in.AtEnd()) in.Next();
    } else {
      // A tab or a double quote inside does not end it; the end of the text does,
      // so text that ends in blanks ends with an empty token.
      for (; !in.AtEnd() && in.Peek() != ' '; in.Next()) token.Add(in.Peek());
    }
    const XmlReadStatus status = Take(state, token.Text());
    if (status != XmlReadStatus::Ok) return status;
    if (in.AtEnd()) return XmlReadStatus::Ok;
  }
}

XmlReadStatus CparseXML::Take(State& state, const std::string& token) {
  // A token acts as a symbol only when it is exactly that one character, quoted or not.
  const char symbol = token.size() == 1 ? token[0] : '\0';
  if (symbol == '>') {
    state = State::Outside;
    return XmlReadStatus::Ok;
  }
  const bool full = tags_.size() + attributes_.size() >= kMaxXmlRecords;
  switch (state) {
    case State::Outside:
      if (symbol == '<') {
        state = State::TagStart;
      } else if (tags_.empty()) {
        return XmlReadStatus::TextBeforeFirstTag;
      } else {
        AppendText(tags_.back(), token);
      }
      return XmlReadStatus::Ok;
    case State::TagStart: {
      if (full) return XmlReadStatus::TooManyRecords;
      TagRecord tag;
      tag.name = Store(token);
      tags_.push_back(tag);
      state = State::InTag;
      return XmlReadStatus::Ok;
    }
    case State::InTag: {
      if (symbol == '=') {
        state = State::AfterEquals;
        return XmlReadStatus::Ok;
      }
      if (full) return XmlReadStatus::TooManyRecords;
      AttributeRecord attribute;
      attribute.name = Store(token);
      attributes_.push_back(attribute);
      TagRecord& tag = tags_.back();
      ++tag.attributeCount;
      tag.firstAttribute = static_cast<int>(attributes_.size()) - tag.attributeCount;
      return XmlReadStatus::Ok;
    }
    case State::AfterEquals:
      // The value goes to the last attribute read, even when that belongs to an
      // earlier tag ("<a k=1> <b = 2>" gives k the value 2).
      if (attributes_.empty()) return XmlReadStatus::ValueWithoutAttribute;
      attributes_.back().value = Store(token);
      state = State::InTag;
      return XmlReadStatus::Ok;
  }
  return XmlReadStatus::Ok;
}

CparseXML::Span CparseXML::Store(std::string_view text) {
  Span span;
  span.offset = static_cast<std::uint32_t>(pool_.size());
  span.length = static_cast<std::uint32_t>(text.size());
  pool_.append(text);
  return span;
}

void CparseXML::AppendText(TagRecord& tag, std::string_view token) {
  if (token.empty()) return;
  if (tag.text.length == 0) {
    tag.text = Store(token);
    return;
  }
  // Only the last tag takes text, and nothing is stored between its text tokens, so
  // its text stays at the end of the pool.
  if (tag.text.offset + tag.text.length != pool_.size()) tag.text = Store(std::string(View(tag.text)));
  pool_.append(token);
  tag.text.length += static_cast<std::uint32_t>(token.size());
}

std::string_view CparseXML::View(const Span& span) const {
  return std::string_view(pool_).substr(span.offset, span.length);
}

std::string_view CparseXML::GetTagName(int i) const { return HasTag(i) ? View(tags_[i].name) : std::string_view(); }

std::string_view CparseXML::GetTagText(int i) const { return HasTag(i) ? View(tags_[i].text) : std::string_view(); }

int CparseXML::GetAttributeCount(int i) const { return HasTag(i) ? tags_[i].attributeCount : 0; }

int CparseXML::GetFirstAttributeIndex(int i) const { return HasTag(i) ? tags_[i].firstAttribute : -1; }

std::string_view CparseXML::GetFirstAttributeName(int i) const {
  if (GetAttributeCount(i) == 0) return {};
  return View(attributes_[tags_[i].firstAttribute].name);
}

std::string_view CparseXML::GetAttributeValue(int i, std::string_view name) const {
  for (int k = 0; k < GetAttributeCount(i); ++k) {
    const AttributeRecord& attribute = attributes_[tags_[i].firstAttribute + k];
    if (View(attribute.name) == name) return View(attribute.value);
  }
  return {};
}

bool CparseXML::IsClosingTag(int i, std::string_view element) const {
  return GetTagName(i) == "/" && GetAttributeCount(i) > 0 && GetFirstAttributeName(i) == element;
}
