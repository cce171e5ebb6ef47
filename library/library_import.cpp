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

bool English() { return GetHost().UiLanguage() == 1; }

void Refuse(const std::string& english, const std::string& japanese, Messages& messages) {
  messages.Error(English() ? english : japanese);
}

const char* ReadError(XmlReadStatus status) {
  switch (status) {
    case XmlReadStatus::Ok: return "";
    case XmlReadStatus::Unreadable: return "the file cannot be read";
    case XmlReadStatus::TooLarge: return "the file is too large";
    case XmlReadStatus::TextBeforeFirstTag: return "text before the first tag";
    case XmlReadStatus::ValueWithoutAttribute: return "a value without an attribute";
    case XmlReadStatus::TooManyRecords: return "too many tags";
  }
  return "";
}

const char* ReadError(LibraryReadStatus status) {
  switch (status) {
    case LibraryReadStatus::Ok: return "";
    case LibraryReadStatus::BadPointCount: return "a polygon with a bad number of points";
    case LibraryReadStatus::TooManyComponents: return "too many components";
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
    messages.Error(name + " Not Found", name);
    return false;
  }
  const std::uintmax_t size = fs::is_regular_file(status) ? fs::file_size(cabinet, ec) : 0;
  if (ec || size == 0) {
    messages.Error(name + " Zero Size", name);
    return false;
  }
  if (size < kMinCabinetBytes) {
    messages.Error(name + " too small size", name);
    return false;
  }
  return true;
}

}  // namespace

std::optional<LibraryItemLocation> ResolveLibraryItemPath(std::string_view entryPath, std::string_view rootText,
                                                          const fs::path& libraryFolder) {
  const std::size_t slash = entryPath.rfind('\\');
  if (slash == std::string_view::npos) return std::nullopt;
  if (entryPath.size() <= rootText.size() || entryPath.compare(0, rootText.size(), rootText) != 0 ||
      entryPath[rootText.size()] != '\\') {
    return std::nullopt;
  }
  LibraryItemLocation location;
  std::string_view fileName = entryPath.substr(slash + 1);
  const std::size_t dot = entryPath.rfind('.');
  location.itemName =
      std::string(dot != std::string_view::npos && dot > slash ? fileName.substr(0, dot - slash - 1) : fileName);

  fs::path cabinet = libraryFolder;
  std::string_view rest = entryPath.substr(rootText.size() + 1);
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
    messages.Error("invalid path " + entryPath, entryPath);
    return false;
  }
  if (!CabinetLooksUsable(location->cabinet, messages)) return false;
  const std::string cabinet = location->cabinet.string();

  const PrivateTempFolder folder("kalvo-library-");
  if (folder.path().empty()) {
    Refuse("No temporary folder for " + cabinet, cabinet + " を展開する一時フォルダを作れません。", messages);
    return false;
  }
  if (!ExtractCabinet(location->cabinet, folder.path(), messages)) return false;

  const fs::path xmlPath = folder.path() / (location->itemName + ".xml");
  std::error_code ec;
  if (!fs::is_regular_file(xmlPath, ec)) {
    Refuse(cabinet + " holds no " + location->itemName + ".xml: it is no library item of this name.",
           cabinet + " には " + location->itemName + ".xml がありません。この名前のライブラリ項目ではありません。",
           messages);
    return false;
  }
  CparseXML xml;
  if (const XmlReadStatus status = xml.Parse(xmlPath); status != XmlReadStatus::Ok) {
    Refuse(cabinet + " cannot be read: " + ReadError(status) + ".",
           cabinet + " を読めません: " + ReadError(status) + "。", messages);
    return false;
  }
  LibraryItem item;
  if (const LibraryReadStatus status = ReadLibraryItem(xml, item); status != LibraryReadStatus::Ok) {
    Refuse(cabinet + " cannot be read: " + ReadError(status) + ".",
           cabinet + " を読めません: " + ReadError(status) + "。", messages);
    return false;
  }
  return CreateLibraryItemObjects(doc, item, messages, created);
}
