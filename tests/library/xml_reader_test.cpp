#include "library/xml_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "model/text_codec.h"
#include "tests/support/temp_dir.h"

namespace {

// The records as one line: name[text]{attribute=value,...} per tag, joined by "|".
std::string Records(const CparseXML& xml) {
  std::string out;
  for (int i = 0; i < xml.GetTagCount(); ++i) {
    if (i) out += "|";
    out += std::string(xml.GetTagName(i)) + "[" + std::string(xml.GetTagText(i)) + "]{";
    const int first = xml.GetFirstAttributeIndex(i);
    for (int k = 0; k < xml.GetAttributeCount(i); ++k) {
      if (k) out += ",";
      out += "#" + std::to_string(first + k);
    }
    out += "}";
  }
  return out;
}

// Names and values of every attribute of tag i.
std::string Attributes(const CparseXML& xml, int i, std::initializer_list<const char*> names) {
  std::string out;
  for (const char* name : names) out += std::string(name) + "=" + std::string(xml.GetAttributeValue(i, name)) + ";";
  return out;
}

std::string Parsed(std::string_view text, XmlReadStatus expected = XmlReadStatus::Ok) {
  CparseXML xml;
  EXPECT_EQ(xml.ParseText(text), expected) << text;
  std::string out;
  for (int i = 0; i < xml.GetTagCount(); ++i) {
    if (i) out += "|";
    out += std::string(xml.GetTagName(i)) + "[" + std::string(xml.GetTagText(i)) + "]";
    if (xml.GetAttributeCount(i)) out += "{" + std::string(xml.GetFirstAttributeName(i)) + "...}";
  }
  return out;
}

}  // namespace

// The forms the component-library writer produces, and the edge cases of the
// tokenizer, as tag name [text] {first attribute ...}.
TEST(XmlReader, TokenizesTagsTextsAndAttributes) {
  struct Case {
    const char* input;
    const char* records;
  } const cases[] = {
      {"<property>", "property[]"},
      {"</property>", "/[]{property...}"},
      {"</ x_via_number >", "/[]{x_via_number...}"},
      {"<condition type=\"log_law\"/>", "condition[]{type...}"},
      {"<?xml version=\"1.0\" ?>", "?xml[]{version...}"},
      {"<!-- Material information of (MAT2) -->", "!--[]{Material...}"},
      // Three numbers separated by blanks and commas come out joined by commas.
      {"<size> 1.5e+000 , 2 , 3 </size>", "size[1.5e+000,2,3]|/[]{size...}"},
      // Blanks are lost unless quoted; tabs join words.
      {"<a> b c </a>", "a[bc]|/[]{a...}"},
      {"<a> \"b c\" </a>", "a[b c]|/[]{a...}"},
      {"<a> b\tc d </a>", "a[b\tcd]|/[]{a...}"},
      // A quoted ">" still ends the tag; a quoted "<" in text opens one.
      {"<a k=\">\" x>", "a[x]{k...}"},
      {"<a> \"<\" b>", "a[]|b[]"},
      // A double quote in text hides the closing tag after it.
      {"<a> x\"y </a> z\" </b>", "a[x\"y</a>z\"]|/[]{b...}"},
      // References and CDATA are ordinary characters.
      {"<a> &lt;x&gt; </a>", "a[&lt;x&gt;]|/[]{a...}"},
      // Text after the last closing tag belongs to that record; line ends are blanks.
      {"<a>\r\n</a>\r\n tail\r\n", "/[tail]{a...}"},
      {"<a>\r\nx\ny</a>", "a[xy]|/[]{a...}"},
      {"  \r\n<a>", "a[]"},
  };
  for (const Case& c : cases) {
    const std::string records = Parsed(c.input);
    // The closing "a" record of the text-after-closing-tag case is the second tag.
    if (std::string(c.input).rfind("<a>\r\n</a>", 0) == 0) {
      EXPECT_EQ(records, "a[]|" + std::string(c.records)) << c.input;
    } else {
      EXPECT_EQ(records, c.records) << c.input;
    }
  }
}

TEST(XmlReader, AttributesAndValues) {
  CparseXML xml;
  ASSERT_EQ(xml.ParseText("<entity no=\"3\" name=\"L1\"     type=\"wire\"  >"
                          "<condition type= \"log_law\"/>"
                          "<a k = v w>"
                          "<b k = v = u>"
                          "<!-- Material information of x -->"),
            XmlReadStatus::Ok);
  ASSERT_EQ(xml.GetTagCount(), 5);
  EXPECT_EQ(Attributes(xml, 0, {"no", "name", "type"}), "no=3;name=L1;type=wire;");
  EXPECT_EQ(xml.GetAttributeCount(1), 2);  // type and "/"
  EXPECT_EQ(Attributes(xml, 1, {"type", "/"}), "type=log_law;/=;");
  // The value belongs to the name; the word after it is a further attribute.
  EXPECT_EQ(Attributes(xml, 2, {"k", "w"}), "k=v;w=;");
  // name = value = value: the second value replaces the first.
  EXPECT_EQ(Attributes(xml, 3, {"k"}), "k=u;");
  EXPECT_EQ(xml.GetAttributeCount(4), 5);  // four words and "--"
  // Attribute indices run on over the tags.
  EXPECT_EQ(xml.GetFirstAttributeIndex(0), 0);
  EXPECT_EQ(xml.GetFirstAttributeIndex(1), 3);
  EXPECT_EQ(xml.GetFirstAttributeIndex(2), 5);
  EXPECT_EQ(xml.GetAttributeTotal(), 13);
  // Names are compared exactly; missing ones and bad indices give empty text.
  EXPECT_EQ(xml.GetAttributeValue(0, "Type"), "");
  EXPECT_EQ(xml.GetAttributeValue(0, "typ"), "");
  EXPECT_EQ(xml.GetTagName(5), "");
  EXPECT_EQ(xml.GetTagText(-1), "");
  EXPECT_EQ(xml.GetFirstAttributeName(99), "");
  EXPECT_FALSE(xml.IsClosingTag(4, "Material"));
  EXPECT_EQ(xml.GetFirstAttributeIndex(4) + xml.GetAttributeCount(4), xml.GetAttributeTotal());
}

TEST(XmlReader, EqualsAfterTagNameGivesTheValueToTheLastAttribute) {
  CparseXML xml;
  ASSERT_EQ(xml.ParseText("<a k=1> <b = 2>"), XmlReadStatus::Ok);
  EXPECT_EQ(xml.GetAttributeValue(0, "k"), "2");
  EXPECT_EQ(xml.GetAttributeCount(1), 0);
}

TEST(XmlReader, ErrorsStopWithAStatus) {
  EXPECT_EQ(Parsed("", XmlReadStatus::TextBeforeFirstTag), "");
  EXPECT_EQ(Parsed("   \r\n ", XmlReadStatus::TextBeforeFirstTag), "");
  EXPECT_EQ(Parsed("x <a>", XmlReadStatus::TextBeforeFirstTag), "");
  EXPECT_EQ(Parsed("<b = 2>", XmlReadStatus::ValueWithoutAttribute), "b[]");
  // A stray ">" before any tag is no text.
  EXPECT_EQ(Parsed("> <a>"), "a[]");

  std::string many;
  for (std::size_t i = 0; i <= kMaxXmlRecords; ++i) many += "<a>";
  CparseXML xml;
  EXPECT_EQ(xml.ParseText(many), XmlReadStatus::TooManyRecords);
  EXPECT_EQ(static_cast<std::size_t>(xml.GetTagCount()), kMaxXmlRecords);
}

TEST(XmlReader, LongTokensKeepTheirFirstCharacters) {
  const std::string longName(kMaxXmlTokenChars + 1, 'n');
  // Two-byte characters count as one each and are never cut in half.
  std::string longText;
  for (std::size_t i = 0; i < kMaxXmlTokenChars + 1; ++i) longText += "\xC3\xA9";
  CparseXML xml;
  ASSERT_EQ(xml.ParseText("<" + longName + "> " + longText + " \"" + longName + "\""), XmlReadStatus::Ok);
  EXPECT_EQ(xml.GetTagName(0), longName.substr(0, kMaxXmlTokenChars));
  // The text joins the cut two-byte token and the cut quoted one.
  EXPECT_EQ(xml.GetTagText(0).size(), 3 * kMaxXmlTokenChars);
  EXPECT_EQ(Utf8Length(xml.GetTagText(0)), 2 * kMaxXmlTokenChars);
}

TEST(XmlReader, ReadsEveryEncodingByItsByteOrderMark) {
  const std::string text =
      "<?xml version=\"1.0\" ?>\r\n<library type=\"component\">\r\n"
      "  <component type=\"cube\">\r\n    <name> \xE9\x83\xA8\xE5\x93\x81 </name>\r\n"
      "  </component>\r\n</library>\r\n";
  CparseXML reference;
  ASSERT_EQ(reference.ParseText(text), XmlReadStatus::Ok);
  ASSERT_EQ(reference.GetTagText(3), "\xE9\x83\xA8\xE5\x93\x81");  // 部品

  TempDir dir;
  const std::pair<const char*, std::string> files[] = {
      {"le.xml", "\xFF\xFE" + Utf8ToUtf16Bytes(text, false)},
      {"be.xml", "\xFE\xFF" + Utf8ToUtf16Bytes(text, true)},
      {"utf8.xml", "\xEF\xBB\xBF" + text},
      {"cp932.xml", Utf8ToCp932(text)},
  };
  for (const auto& [name, bytes] : files) {
    CparseXML xml;
    EXPECT_EQ(xml.Parse(dir.Write(name, bytes)), XmlReadStatus::Ok) << name;
    EXPECT_EQ(Records(xml), Records(reference)) << name;
    EXPECT_EQ(xml.GetTagText(3), reference.GetTagText(3)) << name;
  }
}

TEST(XmlReader, RefusesMissingAndOversizedFilesWithoutRecords) {
  TempDir dir;
  CparseXML xml;
  EXPECT_EQ(xml.Parse(dir / "none.xml"), XmlReadStatus::Unreadable);
  EXPECT_EQ(xml.Parse(dir.path()), XmlReadStatus::Unreadable);
  const auto big = dir.Write("big.xml", "<a>");
  std::filesystem::resize_file(big, kMaxXmlFileBytes + 1);
  EXPECT_EQ(xml.Parse(big), XmlReadStatus::TooLarge);
  EXPECT_EQ(xml.GetTagCount(), 0);
}
