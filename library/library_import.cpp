/*
 * Turns a library entry's path into objects of a document. ResolveLibraryItemPath maps the path to
 * a cabinet and an item name, then ImportLibraryPackage checks the cabinet, unpacks it into a
 * temporary folder, parses the item's XML and creates the objects. Each step runs only if the one
 * before succeeded. The document is passed on only in the last step, so a refusal before it leaves
 * the document as it was.
 */
#include "library/library_import.h"

#include "library/cabinet.h"
#include "library/folder_guard.h"
#include "library/library_item.h"
#include "library/xml_reader.h"
#include "model/host.h"

namespace fs = std::filesystem;

namespace {

// Cabinets smaller than this cannot hold a library item.
constexpr std::uintmax_t kMinCabinetBytes = 100;

// A refusal: the language table's text of `key` with `args` put in.
void Refuse(const char* key, const std::vector<std::string>& args, Messages& messages, const std::string& where = {}) {
  messages.Error(FillPlaceholders(TranslateText(key), args), where);
}

std::string ReadError(XmlReadStatus status) {
  switch (status) {
    case XmlReadStatus::Ok: return "";
    case XmlReadStatus::Unreadable: return TranslateText("$XMLUNREADABLE");
    case XmlReadStatus::TooLarge: return TranslateText("$XMLTOOLARGE");
    case XmlReadStatus::TextBeforeFirstTag: return TranslateText("$XMLTEXTBEFORETAG");
    case XmlReadStatus::ValueWithoutAttribute: return TranslateText("$XMLVALUENOATTR");
    case XmlReadStatus::TooManyRecords: return TranslateText("$XMLTOOMANYTAGS");
  }
  return "";
}

std::string ReadError(LibraryReadStatus status) {
  switch (status) {
    case LibraryReadStatus::Ok: return "";
    case LibraryReadStatus::BadPointCount: return TranslateText("$LIBBADPOINTCOUNT");
    case LibraryReadStatus::TooManyComponents: return TranslateText("$LIBTOOMANYCOMPS");
  }
  return "";
}

// The cabinet is one a library item can be: the refusal of the first check that fails
// goes to `messages`.
bool CabinetLooksUsable(const fs::path& cabinet, Messages& messages) {
  const std::string name = cabinet.string();
  std::error_code ec;
  const fs::file_status status = fs::status(cabinet, ec);
  if (ec || !fs::exists(status)) {
    Refuse("$CABNOTFOUND", {name}, messages, name);
    return false;
  }
  // A folder counts as size 0 and gets the same refusal as an empty file or one whose size cannot
  // be read.
  const std::uintmax_t size = fs::is_regular_file(status) ? fs::file_size(cabinet, ec) : 0;
  if (ec || size == 0) {
    Refuse("$CABZEROSIZE", {name}, messages, name);
    return false;
  }
  if (size < kMinCabinetBytes) {
    Refuse("$CABTOOSMALL", {name}, messages, name);
    return false;
  }
  return true;
}

}  // namespace

std::optional<LibraryItemLocation> ResolveLibraryItemPath(std::string_view entryPath, std::string_view rootText,
                                                          const fs::path& libraryFolder) {
  const std::size_t slash = entryPath.rfind('\\');
  if (slash == std::string_view::npos) return std::nullopt;
  // The character after the root must be a backslash, so root "Lib" does not match
  // "Library\U1.cab". The length test comes first, as it makes that index valid.
  if (entryPath.size() <= rootText.size() || entryPath.compare(0, rootText.size(), rootText) != 0 ||
      entryPath[rootText.size()] != '\\') {
    return std::nullopt;
  }
  LibraryItemLocation location;
  std::string_view fileName = entryPath.substr(slash + 1);
  // A dot counts only after the last backslash: "Lib\Parts\U1.cab" gives item U1, and
  // "Lib\v1.2\U1" keeps U1 whole.
  const std::size_t dot = entryPath.rfind('.');
  location.itemName =
      std::string(dot != std::string_view::npos && dot > slash ? fileName.substr(0, dot - slash - 1) : fileName);

  fs::path cabinet = libraryFolder;
  std::string_view rest = entryPath.substr(rootText.size() + 1);
  // The whole rest, file name included, is the cabinet's place under libraryFolder: "Parts\U1.cab"
  // becomes Parts/U1.cab there. Empty and "." parts are skipped; ".." refuses the entry, as it
  // could lead out of the folder.
  while (!rest.empty()) {
    const std::size_t end = rest.find_first_of("\\/");
    const std::string_view part = rest.substr(0, end);
    if (part == "..") return std::nullopt;
    if (!part.empty() && part != ".") cabinet /= std::string(part);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  location.cabinet = cabinet;
  return location;
}

bool ImportLibraryPackage(Document& doc, const std::string& entryPath, const fs::path& libraryFolder,
                          Messages& messages, std::vector<CPartObj*>* created) {
  const std::optional<LibraryItemLocation> location =
      ResolveLibraryItemPath(entryPath, TranslateText("$I/O"), libraryFolder);
  if (!location) {
    Refuse("$LIBINVALIDPATH", {entryPath}, messages, entryPath);
    return false;
  }
  if (!CabinetLooksUsable(location->cabinet, messages)) return false;
  const std::string cabinet = location->cabinet.string();

  // Lives to the end of the function, so the unpacked files stay while the XML is read and go on
  // every return, failed or not.
  const PrivateTempFolder folder("kalvo-library-");
  if (folder.path().empty()) {
    Refuse("$LIBNOTEMPFOLDER", {cabinet}, messages);
    return false;
  }
  if (!ExtractCabinet(location->cabinet, folder.path(), messages)) return false;

  // The XML must bear the cabinet's name: a U1.cab renamed to U2.cab is asked for U2.xml and
  // refused if it holds only U1.xml.
  const fs::path xmlPath = folder.path() / (location->itemName + ".xml");
  std::error_code ec;
  if (!fs::is_regular_file(xmlPath, ec)) {
    Refuse("$LIBNOITEMXML", {cabinet, location->itemName}, messages);

    return false;
  }
  CparseXML xml;
  if (const XmlReadStatus status = xml.Parse(xmlPath); status != XmlReadStatus::Ok) {
    Refuse("$CABUNREADABLE", {cabinet, ReadError(status)}, messages);
    return false;
  }
  LibraryItem item;
  if (const LibraryReadStatus status = ReadLibraryItem(xml, item); status != LibraryReadStatus::Ok) {
    Refuse("$CABUNREADABLE", {cabinet, ReadError(status)}, messages);
    return false;
  }
  return CreateLibraryItemObjects(doc, item, messages, created);
}
