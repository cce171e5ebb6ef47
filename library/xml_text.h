#pragma once
// Texts between the program and component-library XML. Names and other texts from the
// board (which may come from IDF files or CSV libraries) are escaped when written, so
// every file is well-formed XML and no name can open a tag; the library import
// decodes them again from the reader's raw tag texts.
#include <string>
#include <string_view>

// The text with "&", "<", ">", '"' and "'" as entity references. Characters XML does
// not allow (control characters other than tab, invalid UTF-8) become U+FFFD; line
// ends become blanks, as the reader would read them.
std::string EscapeXmlText(std::string_view text);

// Replaces the five entity references and decimal or hexadecimal character references
// by their characters; anything else, a malformed reference included, stays as it is.
std::string DecodeXmlReferences(std::string_view text);
