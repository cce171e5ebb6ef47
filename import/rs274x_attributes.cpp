// The attribute commands of an RS-274X file (TF, TA, TO, TD). They never change the
// image; the file attributes say what it is (function, polarity) and cannot change
// once set, and names starting with a dot are the format's own.
#include <algorithm>
#include <string>
#include <string_view>

#include "import/rs274x_reader.h"

using namespace rs274x;

namespace {

// The names the format itself defines, by command; ".C..." of TO are component data.
bool StandardName(std::string_view command, std::string_view name) {
  static const char* const kFile[] = {".FileFunction", ".FilePolarity",       ".Part",      ".SameCoordinates",
                                      ".CreationDate", ".GenerationSoftware", ".ProjectId", ".MD5"};
  static const char* const kAperture[] = {".AperFunction", ".DrillTolerance", ".FlashText"};
  static const char* const kObject[] = {".N",    ".P",    ".C",    ".CRot", ".CMfr", ".CMPN", ".CVal", ".CMnt",
                                        ".CFtp", ".CPgN", ".CPgD", ".CHgt", ".CLbN", ".CLbD", ".CSup"};
  const auto among = [&](const auto& names) {
    return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return name == n; });
  };
  if (command == "TF") return among(kFile);
  if (command == "TA") return among(kAperture);
  if (command == "TO") return among(kObject);
  return true;  // TD deletes by name, whatever it is
}

}  // namespace

void Rs274xReader::Attribute(std::string_view text) {
  const std::string_view command = text.substr(0, 2);
  const std::size_t comma = text.find(',');
  const std::string_view name = text.substr(2, comma == std::string_view::npos ? std::string_view::npos : comma - 2);
  const std::string_view value = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
  if (!name.empty() && name[0] == '.' && !StandardName(command, name)) Tell("$GBRATTRIBUTEDOT", {std::string(name)});
  if (command != "TF") return;
  // A file attribute is set once; a second setting changes nothing.
  if (std::find(fileAttributes_.begin(), fileAttributes_.end(), name) != fileAttributes_.end()) {
    Tell("$GBRATTRIBUTEAGAIN", {std::string(name)});
    return;
  }
  fileAttributes_.emplace_back(name);
  if (name == ".FilePolarity" && StartsWith(value, "Negative")) Tell("$GBRNEGATIVEFILE");
  if (name == ".FileFunction" && !value.empty() && !StartsWith(value, "Copper") && !StartsWith(value, "Plated") &&
      !StartsWith(value, "NonPlated"))
    Tell("$GBRNOTCOPPERFILE", {std::string(value.substr(0, value.find(',')))});
}
