#pragma once
// Which layer or drill row of the "Gerber File" dialog takes which file: the walks of
// its two pages over the selected rows, the kinds of file, and the loads that keep
// the artwork a row had when a file cannot be used. No windows.
#include <functional>
#include <string>
#include <vector>

#include "model/import_progress.h"
#include "model/messages.h"

class CObjGerber;
class Document;

// 1 for a ".gbf" drawing file (its first four bytes are "CODE" or "BORD"), 0 for any
// other file that opens, -1 with the error "%s NotFound" for one that does not.
int IsMultiLayerGbf(const std::string& path, Messages& messages);

// The artwork of layer `layer`, the drill object of row `row` (board artwork of type
// 1 in `BoardArtworks`); null when there is none.
CObjGerber* LayerGerber(const Document& doc, int layer);
CObjGerber* DrillGerber(const Document& doc, int row);

// The wiring page: the selected layers take the files in order; surplus selected
// layers take the last file and surplus files are left over. A multi-layer ".gbf" file
// gives its layers to one selected layer after another. A file that is missing or
// holds no copper is named in a message and its layer keeps its artwork; what the
// readers said of the files goes to `messages` as well. Returns the number of layers
// that took new artwork. The reading tells `progress` how far it has come; when it
// stops the reading, every layer keeps the artwork it had, nothing is said and 0 is
// returned. `afterRead`, when given, runs once the files are taken (it fits the board
// to them and renders their coverage): a stop within it gives back the artwork, the
// board settings and the sizes of the layers' base objects as they were as well.
int AssignGerberFiles(Document& doc, const std::vector<bool>& selectedLayers, const std::vector<std::string>& paths,
                      Messages& messages, const ImportProgress& progress = NoImportProgress(),
                      const std::function<void()>& afterRead = {});

// The drill page: with rows selected they take the files as on the wiring page (the
// layers of a ".gbf" file that hold no hole take no row); with none, every file adds
// rows at the end. A file that is missing or holds no hole is named in a message and
// takes no row. Returns the number of drill objects made. A reading `progress` stops
// leaves the rows as they were, as on the wiring page (`afterRead` likewise).
int AssignDrillFiles(Document& doc, const std::vector<bool>& selectedRows, const std::vector<std::string>& paths,
                     Messages& messages, const ImportProgress& progress = NoImportProgress(),
                     const std::function<void()>& afterRead = {});

// Converts a drill row's source file again with its number of decimals; a layer of a
// ".gbf" file is read again as it is, and IDF holes are left as they are. False when
// nothing changed (the row keeps its holes), also when `progress` stopped the reading.
bool ReconvertDrill(Document& doc, int row, Messages& messages, const ImportProgress& progress = NoImportProgress());

// The selected layers get new, empty artwork; the selected drill rows are removed.
void DeleteLayerFiles(Document& doc, const std::vector<bool>& selectedLayers);
void DeleteDrillRows(Document& doc, const std::vector<bool>& selectedRows);
