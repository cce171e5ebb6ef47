#pragma once
// The rows of the "Gerber File" dialog's two lists, their in-place edits, the colour
// presets and what the pages' fields change in the model. No windows.
#include <string>
#include <vector>

#include "model/import_progress.h"
#include "model/messages.h"

class CObjGerber;
class Document;

// Columns of the wiring page's list: one row per layer.
enum WiringColumn {
  kWiringId,
  kWiringLayer,
  kWiringFile,
  kWiringReverse,
  kWiringConductivity,
  kWiringSurfaceColor,
  kWiringLineColor,
  kWiringLineWidth,
  kWiringColumns
};
// Columns of the drill page's list: one row per drill object.
enum DrillColumn {
  kDrillId,
  kDrillRow,
  kDrillFile,
  kDrillLayers,
  kDrillFilled,
  kDrillDecimals,
  kDrillSurfaceColor,
  kDrillLineColor,
  kDrillLineWidth,
  kDrillColumns
};

// "(Untitled)" without a file, "name (title)" for a file of one layer, "name : L=n (
// title )" for layer n of a multi-layer drawing file.
std::string ArtworkFileText(const CObjGerber* art);

// The texts of every column of a row; the row's check box is the artwork's IsShow.
std::vector<std::string> WiringRowTexts(const Document& doc, int layer);
std::vector<std::string> DrillRowTexts(const Document& doc, int row);

// The choices of a cell edited in place; none for a column that is not.
std::vector<std::string> WiringCellChoices(int column);
std::vector<std::string> DrillCellChoices(int column);
// Commits the text of a cell edited in place; a text that is none of the column's
// values changes nothing. The drill commit is true when the number of decimals
// changed, so that the row's file is converted again.
void CommitWiringCell(CObjGerber& art, int column, const std::string& text);
bool CommitDrillCell(CObjGerber& art, int column, const std::string& text);

// The copper surface colour (0x00BBGGRR) of layer `layer` of `layers`: lighter on top.
int CopperSurfaceColor(int layer, int layers);
// The presets: yellow wiring with black lines, copper shades, white holes.
void SetWiringColors(Document& doc);
void SetCopperColors(Document& doc);
void SetWhiteDrillColors(Document& doc);

// The general settings both pages show.
struct BoardFields {
  double boardX = 0, boardY = 0, meshWidth = 0;
};
// The wiring page's fields; reverse and constant go to the selected layers.
struct WiringFields {
  double offsetX = 0, offsetY = 0, rotation = 0;
  BoardFields board;
  bool reverse = false, constant = false;
};
// The drill page's fields; all but the board go to the selected rows. viaType is 0
// (through hole), 1 (IVH) or -1 (neither button checked: unchanged); holeFrom and
// holeTo are 0-based layers, -1 for none chosen.
struct DrillFields {
  BoardFields board;
  double plating = 0;
  int viaType = -1;
  double offsetX = 0, offsetY = 0, rotation = 0;
  bool filled = false;
  int holeFrom = -1, holeTo = -1;
};

// Takes the fields into the model. Only a rotation change makes files be read again
// (every layer file); offsets, sizes and settings change the coverage alone, which
// RefreshArtworkCoverage brings up to date. Returns the number of files read again;
// what their readers said goes to `messages`. A reading `progress` stops leaves the
// layers not yet read again with the artwork they had.
int ApplyWiringFields(Document& doc, const WiringFields& fields, const std::vector<bool>& selectedLayers,
                      Messages& messages, const ImportProgress& progress = NoImportProgress());
void ApplyDrillFields(Document& doc, const DrillFields& fields, const std::vector<bool>& selectedRows);
// Renders the coverage of every layer and drill artwork again where the board, an
// offset, the plating or the filling changed since it was last rendered.
void RefreshArtworkCoverage(Document& doc, const ImportProgress& progress = NoImportProgress());
