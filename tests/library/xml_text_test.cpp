/*
 * Checks XML escaping and reference decoding against fixed strings: escaping also replaces
 * characters and bytes that XML text cannot hold, while decoding yields UTF-8 and leaves alone
 * whatever it cannot resolve.
 */
#include "library/xml_text.h"

#include <gtest/gtest.h>

TEST(XmlText, EscapesWhatXmlCannotHoldAndDecodesItBack) {
  EXPECT_EQ(EscapeXmlText("a<b>&\"c'd"), "a&lt;b&gt;&amp;&quot;c&apos;d");
  EXPECT_EQ(EscapeXmlText("x\x01y\r\nz\t"), "x\xEF\xBF\xBDy  z\t");
  EXPECT_EQ(EscapeXmlText("bad\xFF"), "bad\xEF\xBF\xBD");
  EXPECT_EQ(EscapeXmlText("\xEF\xBF\xBE"), "\xEF\xBF\xBD");
  EXPECT_EQ(EscapeXmlText("\xE9\x83\xA8\xE5\x93\x81"), "\xE9\x83\xA8\xE5\x93\x81");

  EXPECT_EQ(DecodeXmlReferences("a&lt;b&gt;&amp;&quot;c&apos;d"), "a<b>&\"c'd");
  EXPECT_EQ(DecodeXmlReferences("&#65;&#x42;&#x90E8;"), "AB\xE9\x83\xA8");
  // Unknown and malformed references, and ones naming no character, stay.
  for (const char* kept : {"&nbsp;", "&#0;", "&#xD800;", "&#1114112;", "&", "a & b", "&#x;", "&amp"}) {
    EXPECT_EQ(DecodeXmlReferences(kept), kept);
  }
  // Decoding makes one pass: the ampersand that comes out of the first reference does not start a
  // new one.
  EXPECT_EQ(DecodeXmlReferences("&amp;lt;"), "&lt;");
}
