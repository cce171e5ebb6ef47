// Arbitrary bytes as a component-library XML file: decoding by byte-order mark,
// tokenizing and the tag records, then every accessor over what was read.
#include <cstdint>
#include <string_view>

#include "library/xml_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CparseXML xml;
  xml.ParseBytes(std::string_view(reinterpret_cast<const char*>(data), size));
  std::size_t total = 0;
  for (int i = -1; i <= xml.GetTagCount(); ++i) {
    total += xml.GetTagName(i).size() + xml.GetTagText(i).size() + xml.GetFirstAttributeName(i).size();
    total += xml.GetAttributeValue(i, "type").size() + xml.GetAttributeValue(i, "num").size();
    total += xml.IsClosingTag(i, "component") ? 1 : 0;
  }
  return total == static_cast<std::size_t>(-1) ? 1 : 0;
}
