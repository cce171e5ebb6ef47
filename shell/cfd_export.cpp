#include "shell/cfd_export.h"

#include <algorithm>

#include "library/cabinet.h"
#include "library/component_xml.h"
#include "library/folder_guard.h"
#include "model/document.h"
#include "model/file_names.h"
#include "model/file_road.h"
#include "model/host.h"
#include "model/read_limits.h"
#include "model/text_tokens.h"
#include "run/solver_input.h"

namespace fs = std::filesystem;

namespace {

// Keeps the artwork flag of the export only while it runs.
class ArtworkFlag {
 public:
  explicit ArtworkFlag(int value) { GetLibraryExportState().AllLayersHaveArtwork = value; }
  ~ArtworkFlag() { GetLibraryExportState().AllLayersHaveArtwork = 0; }
  ArtworkFlag(const ArtworkFlag&) = delete;
  ArtworkFlag& operator=(const ArtworkFlag&) = delete;
};

bool EveryLayerHasArtwork(const Document& doc) {
  for (const auto& layer : doc.Layers) {
    if (!layer->Artwork || !layer->Artwork->HasData()) return false;
  }
  return true;
}

// The source files of the loaded artwork, layers first, then the board's (never the
// IDF holes, which have no file).
std::vector<fs::path> ArtworkFiles(const Document& doc) {
  std::vector<fs::path> files;
  for (const auto& layer : doc.Layers) files.push_back(layer->Artwork->OrgPath);
  for (const auto& artwork : doc.BoardArtworks) {
    if (artwork->OrgPath != kIdfArtworkPath && artwork->HasData()) files.push_back(artwork->OrgPath);
  }
  // A path of the project that names no plain file (a folder, a device) is never packed.
  std::error_code ec;
  files.erase(
      std::remove_if(files.begin(), files.end(), [&](const fs::path& f) { return !fs::is_regular_file(f, ec); }),
      files.end());
  return files;
}

CfdExportResult Failed(std::string error, Messages messages) {
  CfdExportResult result;
  result.error = std::move(error);
  result.messages = std::move(messages);
  return result;
}

}  // namespace

CfdExportResult ExportToCfd(Document& doc, const fs::path& folder, bool renameArtwork, int language) {
  Messages said;
  if (doc.WorkFolder.empty()) return Failed(TranslateText("$WHYNOWORKFOLDER"), said);
  const int panelOnly = EveryLayerHasArtwork(doc) ? 1 : 0;
  const ArtworkFlag flag(panelOnly);
  const std::string title = SafeFileStem(doc.Settings.Title);
  const fs::path work = doc.WorkFolder;

  // The solver input, and with it the material entries the XML lists, needs the grid
  // of the board as it is now, which the caller had built.
  if (doc.MeshX.empty() || doc.MeshY.empty()) return Failed(TranslateText("$WHYNOGRID"), said);
  SolverInputOptions options;
  options.pass = 1;
  options.cfdPanelExport = panelOnly != 0;
  options.language = language;
  // The solver input stays in the work folder for the tool that takes the archives.
  if (!WriteSolverInput(doc, (work / (title + ".s")).string(), options, said)) {
    return Failed(TranslateText("$WHYNOSOLVERINPUT"), said);
  }
  const std::vector<std::string> materials = SolverMaterialEntries(doc, options);
  const std::string suffix = renameArtwork ? title : "";
  const fs::path solidXml = work / (title + "_solid.xml");
  const fs::path panelXml = work / (title + "_panel.xml");
  if (!ExportComponentXml(doc, materials, solidXml, kXmlSolid, kXmlWholeBoard, said) ||
      !ExportComponentXml(doc, materials, panelXml, kXmlPanel, kXmlWholeBoard, said, suffix)) {
    return Failed(FillPlaceholders(TranslateText("$WHYNOXML"), {work.string()}), said);
  }

  CfdExportResult result;
  if (!panelOnly) {
    const fs::path solid = folder / (title + "_solid.cab");
    if (!CreateCabinet(solid, std::vector<fs::path>{solidXml}, said))
      return Failed(FillPlaceholders(TranslateText("$WHYCANNOTWRITE"), {solid.string()}), said);
    result.archives.push_back(solid);
  }
  std::vector<fs::path> files{panelXml};
  const PrivateTempFolder copies("kalvo-cfd-");
  if (panelOnly) {
    for (const fs::path& source : ArtworkFiles(doc)) {
      if (suffix.empty()) {
        files.push_back(source);
        continue;
      }
      if (copies.path().empty()) return Failed(TranslateText("$WHYNOTEMPFOLDER"), said);
      const fs::path copy = copies.path() / InsertSuffixBeforeExtension(FileNameOfPath(source.string()), suffix);
      // Copied by the road with the bound of the artwork readers: an artwork file is
      // never larger than a Gerber file the reader takes.
      const CopyOutcome copied =
          CopyFileOnRoad(source, copy, kMaxGerberFileBytes, ExistingTarget::Replace, Durability::Scratch);
      if (!copied.copied)
        return Failed(FillPlaceholders(TranslateText("$WHYCANNOTCOPY"), {source.string(), copied.why}), said);
      files.push_back(copy);
    }
  }
  const fs::path panel = folder / (title + "_panel.cab");
  if (!CreateCabinet(panel, files, said))
    return Failed(FillPlaceholders(TranslateText("$WHYCANNOTWRITE"), {panel.string()}), said);
  result.archives.push_back(panel);
  result.ok = true;
  result.messages = std::move(said);
  return result;
}

Messages RunCfdExportCommand(Document& doc, const std::string& pickedFolder, bool renameArtwork, int language) {
  if (pickedFolder.empty()) return {};
  const CfdExportResult result = ExportToCfd(doc, pickedFolder, renameArtwork, language);
  Messages messages = result.messages;
  const std::string report = CfdExportReport(result, language);
  if (result.ok) messages.Info(report);
  else messages.Error(report);
  return messages;
}

std::string CfdExportReport(const CfdExportResult& result, int language) {
  const auto said = [language](const char* key, const std::vector<std::string>& args) {
    return FillPlaceholders(GetHost().TranslateText(key, language), args);
  };
  if (!result.ok) return said("$CFDEXPORTFAILED", {result.error});
  if (result.archives.size() == 1) return said("$CFDSAVEDONE", {result.archives[0].string()});
  return said("$CFDSAVEDTWO", {result.archives[0].string(), result.archives[1].string()});
}
