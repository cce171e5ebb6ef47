#pragma once
// The To-CFD export: the board as component-library XML for a thermal-fluid tool,
// packed with its artwork files into cabinets in a folder the user chose. When every
// layer carries imported artwork only the panel archive is made, holding the panel
// XML and the artwork files; otherwise a solid and a panel archive, each holding its
// XML. The solver input and the XML files stay in the work folder.
#include <filesystem>
#include <string>
#include <vector>

#include "model/messages.h"

class Document;

struct CfdExportResult {
  bool ok = false;
  std::vector<std::filesystem::path> archives;  // written, solid first
  std::string error;                            // why it failed ("" when ok)
  Messages messages;                            // what its steps had to say
};

// Writes the archives into `folder`. `renameArtwork` (the environment's
// USE_RENAMEWHENXMLSAVED) gives the packed artwork files and their names in the panel
// XML the project title as a suffix; the renamed copies are made in a private
// temporary folder and removed. Only the export's own XML and the source files of
// the board's loaded artwork are packed; IDF drilled holes have no file. `language`
// (0 Japanese, 1 English) is that of the names in the solver input and the XML. The
// board's analysis grid is that of the board as it is (the window asks the calculation
// trigger for it); without one nothing is written.
CfdExportResult ExportToCfd(Document& doc, const std::filesystem::path& folder, bool renameArtwork, int language);

// The command after the folder dialog: nothing at all for an empty folder (the user
// cancelled), else the export into it; returns what its steps said and the message
// that reports how it ended, for the window to show.
Messages RunCfdExportCommand(Document& doc, const std::string& pickedFolder, bool renameArtwork, int language);

// The message that reports the result in the interface language (1 English).
std::string CfdExportReport(const CfdExportResult& result, int language);
