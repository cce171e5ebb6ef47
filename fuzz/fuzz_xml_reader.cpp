// Arbitrary bytes as a component-library XML file: decoding by byte-order mark,
// tokenizing and the tag records, every accessor over what was read, and the library
// import's walk over the records.
#include <cstdint>
#include <string_view>

#include "library/library_item.h"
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
  LibraryItem item;
  ReadLibraryItem(xml, item);
  for (const LibraryComponent& c : item.components) total += c.points.size() + c.name.size();
  return total == static_cast<std::size_t>(-1) ? 1 : 0;
}
