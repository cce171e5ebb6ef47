#include "forms/library_register.h"

#include <cctype>
#include <system_error>

#include "library/cabinet.h"
#include "library/component_xml.h"
#include "library/folder_guard.h"
#include "model/document.h"
#include "model/host.h"
#include "run/solver_input.h"

namespace fs = std::filesystem;

namespace {

// The language table's text of `key` in `language`, with `args` put in.
std::string Text(int language, const char* key, const std::vector<std::string>& args = {}) {
  return FillPlaceholders(GetHost().TranslateText(key, language), args);
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The existing entry of the library folder that the new item would replace: the
// cabinet of that name in any letter case (another system may read the folder
// without letter case).
fs::path ExistingItem(const fs::path& folder, const std::string& fileName) {
  std::error_code ec;
  const std::string wanted = Lower(fileName);
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (Lower(it->path().filename().string()) == wanted) return it->path();
  }
  return {};
}

RegisterOutcome Fail(const std::string& text, Messages& messages) {
  messages.Error(text);
  return RegisterOutcome::Failed;
}

}  // namespace

std::vector<std::string> SelectedObjectNames(const Document& doc) {
  std::vector<std::string> names;
  for (const auto& layer : doc.Layers) {
    for (int i = 0; i < layer->GetObjectCount(); ++i) {
      if (layer->IsObjectSelected(i)) names.push_back(layer->GetObjectLongName(i));
    }
  }
  return names;
}

std::string EntryNameProblem(const std::string& name, int language) {
  // A name of blanks alone names nothing: the item would be a file called ".cab" to the
  // eye. Blanks are spaces, tabs and the full-width space of Japanese input.
  std::string rest = name;
  for (const std::string blank : {" ", "\t", "\u3000"})
    for (std::size_t at; (at = rest.find(blank)) != std::string::npos;) rest.erase(at, blank.size());
  if (rest.empty()) return Text(language, "$LIBENTERNAME");
  bool control = false;
  for (unsigned char c : name) control = control || c < 0x20 || c == 0x7F;
  if (control || name.find_first_of("/\\") != std::string::npos || name == "." || name == "..") {
    return Text(language, "$LIBNAMENOTFILE", {"\"" + name + "\""});
  }
  // The item is the name with ".cab" after it: a dot or blank at the end would run
  // into the extension ("U2." as "U2..cab") and is lost by systems that strip them.
  if (const char last = name.back(); last == '.' || last == ' ') {
    return Text(language, "$LIBNAMEENDS", {"\"" + name + "\""});
  }
  if (name.size() + 4 > 255) {
    return Text(language, "$LIBNAMETOOLONG");
  }
  return "";
}

RegisterOutcome RegisterLibraryItem(Document& doc, const fs::path& libraryFolder, const std::string& entryName,
                                    Messages& messages, const YesNoQuestion& ask) {
  const int language = GetHost().UiLanguage();
  if (const std::string problem = EntryNameProblem(entryName, language); !problem.empty()) {
    messages.Error(problem);
    return RegisterOutcome::Refused;
  }
  if (libraryFolder.empty()) {
    messages.Error(Text(language, "$LIBNOFOLDER"));
    return RegisterOutcome::Refused;
  }
  FolderGuard folders;
  if (!folders.Ensure(libraryFolder)) {
    messages.Error(Text(language, "$LIBFOLDERNOTMADE", {libraryFolder.string()}));
    return RegisterOutcome::Refused;
  }
  const fs::path cabinet = libraryFolder / (entryName + ".cab");
  fs::path replaced;
  if (const fs::path existing = ExistingItem(libraryFolder, entryName + ".cab"); !existing.empty()) {
    std::error_code ec;
    if (fs::is_directory(existing, ec)) {
      messages.Error(Text(language, "$LIBNAMEISFOLDER", {existing.string()}));
      return RegisterOutcome::Refused;
    }
    const std::string question = Text(language, "$LIBREPLACEITEM", {existing.filename().string()});
    if (ask && !ask(question)) return RegisterOutcome::Declined;
    replaced = existing;
  }

  // The material entries of the XML are those of the solver input of the board as it is,
  // on the grid the caller had built.
  if (doc.MeshX.empty() || doc.MeshY.empty()) {
    return Fail(Text(language, "$LIBNOGRID"), messages);
  }
  SolverInputOptions options;
  options.language = language;
  const std::vector<std::string> materials = SolverMaterialEntries(doc, options);
  const PrivateTempFolder scratch("kalvo-register-");
  if (scratch.path().empty()) return Fail(Text(language, "$LIBNOTEMP"), messages);
  const fs::path xml = scratch.path() / (entryName + ".xml");
  if (!ExportComponentXml(doc, materials, xml, kXmlSolid, kXmlLibraryItem, messages)) {
    return Fail(Text(language, "$LIBXMLNOTWRITTEN"), messages);
  }
  // The cabinet replaces the old one only once it is complete.
  if (!CreateCabinet(cabinet, std::vector<fs::path>{xml}, messages)) return RegisterOutcome::Failed;
  // The item it replaced under another letter case goes only now.
  std::error_code ec;
  if (!replaced.empty() && replaced.filename() != cabinet.filename()) fs::remove(replaced, ec);
  return RegisterOutcome::Registered;
}

LibraryPageButtons LibraryPageButtonStates(const Document& doc, int selectedObjects, int selectedNodes) {
  const bool layer = doc.CurrentLayer() != nullptr;
  return {selectedObjects > 0 && layer, selectedNodes > 0 && layer};
}
