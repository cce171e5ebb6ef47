/*
 * Translates between artwork objects and the cells of the two lists, and writes a page's typed
 * fields into the model. The texts shown, the choices offered and the texts a commit compares come
 * from the same strings, so a change to one has to be made in the others. Values go straight into
 * the document without a commit or redraw, which leaves reporting them to the caller. Files are
 * read again here only when the wiring page's rotation changes; the other fields are plain
 * assignments.
 */
#include "forms/gerber_rows.h"

#include <algorithm>
#include <cmath>

#include "forms/gerber_files.h"
#include "forms/ui_message.h"
#include "import/gerber_import.h"
#include "import/obj_gerber.h"
#include "model/document.h"
#include "model/file_names.h"
#include "model/host.h"
#include "model/number_format.h"

namespace {

std::string ColorText(int color) { return FormatText("#%d", color); }

// The number a cell's text gives, or `fallback` when it is none.
double RealOf(const std::string& text, double fallback) {
  double value = 0;
  // A result that is infinite or not a number is refused as well, so a line width keeps its last
  // usable value.
  return ParseReal(text, value) && std::isfinite(value) ? value : fallback;
}

const std::vector<std::string> kLineWidths = {"1", "2", "3", "4", "5"};

// Every artwork of the layers and every drill object.
template <typename Visit>
void ForEachArtwork(Document& doc, Visit visit) {
  for (int i = 0; i < static_cast<int>(doc.Layers.size()); ++i)
    if (CObjGerber* art = LayerGerber(doc, i)) visit(*art);
  // A layer without artwork is skipped, but the first null drill object ends the walk, since drill
  // rows have no gaps.
  for (int row = 0; CObjGerber* art = DrillGerber(doc, row); ++row) visit(*art);
}

// The board size goes to each layer's base wiring area and insulating layer.
void ApplyBoardFields(Document& doc, const BoardFields& board) {
  BoardSettings& s = doc.Settings;
  s.Dialog_LayerDX = board.boardX;
  s.Dialog_LayerDY = board.boardY;
  s.MeshWidth = board.meshWidth;
  for (auto& layer : doc.Layers) {
    auto& objects = layer->Objects;
    // Both the position and the tag have to match; a layer with other or missing objects in these
    // two places is left alone.
    if (!objects.empty() && objects[0]->HasTag(tags::kWiringArea))
      objects[0]->WidthX = board.boardX, objects[0]->WidthY = board.boardY;
    if (objects.size() > 1 && objects[1]->HasTag(tags::kInsulation))
      objects[1]->WidthX = board.boardX, objects[1]->WidthY = board.boardY;
  }
}

// Reads a layer's file again: a layer of a drawing file from that file, any other
// source converted again.
void ReloadLayerFile(Document& doc, CObjGerber& art, Messages& messages, const ImportProgress& progress) {
  // A drawing file may hold a single layer, so the count alone does not settle it and the
  // extension is tested too. A negative GbfLayer is read as layer 0.
  if (art.GbfLayerCount > 1 || HasGbfExtension(art.OrgPath))
    art.Load(doc, art.OrgPath, std::max(art.GbfLayer, 0), messages, progress);
  else art.LoadGerber(doc, art.OrgPath, messages, progress);
}

bool Selected(const std::vector<bool>& selected, std::size_t i) { return i < selected.size() && selected[i]; }

}  // namespace

std::string ArtworkFileText(const CObjGerber* art) {
  // A GbfLayerCount of -1 marks artwork without a file, which gets the same text as no artwork at
  // all.
  if (!art || art->GbfLayerCount == -1) return TranslateText("$0001");
  const std::string name = FileNameOfPath(art->OrgPath), title = art->GetDisplayName();
  // The layer is shown counted from 1: GbfLayer 1 in a file of four layers reads "L=2".
  if (art->GbfLayerCount > 1) return FormatText("%s : L=%d ( %s )", name.c_str(), art->GbfLayer + 1, title.c_str());
  return FormatText("%s (%s)", name.c_str(), title.c_str());
}

std::vector<std::string> WiringRowTexts(const Document& doc, int layer) {
  // Starts with one empty text per column, so a layer without artwork still gives a row of full
  // length.
  std::vector<std::string> texts(kWiringColumns);
  texts[kWiringId] = FormatText("%d", layer);
  texts[kWiringLayer] = FormatText("%d", layer + 1);
  const CObjGerber* art = LayerGerber(doc, layer);
  texts[kWiringFile] = ArtworkFileText(art);
  if (!art) return texts;
  if (art->GbfLayerCount != -1) {
    texts[kWiringReverse] = TranslateText(art->IsInverse == 1 ? "$NEGA" : "$POSI");
    texts[kWiringConductivity] = TranslateText(art->ConstCAP == 1 ? "$CNSTV" : "$DSTRB");
  }
  texts[kWiringSurfaceColor] = ColorText(art->SurfColor);
  texts[kWiringLineColor] = ColorText(art->LineColor);
  texts[kWiringLineWidth] = FormatText("%g", art->LineWidth);
  return texts;
}

std::vector<std::string> DrillRowTexts(const Document& doc, int row) {
  std::vector<std::string> texts(kDrillColumns);
  texts[kDrillId] = FormatText("%d", row);
  texts[kDrillRow] = FormatText("%d", row + 1);
  const CObjGerber* art = DrillGerber(doc, row);
  texts[kDrillFile] = ArtworkFileText(art);
  if (!art) return texts;
  const int layers = static_cast<int>(doc.Layers.size());
  // A negative end stands for the outermost layer on that side. With four layers, HoleF -1 and
  // HoleT 2 show as 1 to 3, and -1 for both as 1 to 4.
  const int from = art->HoleF < 0 ? 1 : art->HoleF + 1, to = art->HoleT < 0 ? layers : art->HoleT + 1;
  texts[kDrillLayers] = FillPlaceholders(TranslateText("$DRLRNG"), {std::to_string(from), std::to_string(to)});
  texts[kDrillFilled] = art->Filled ? "ON" : "OFF";
  texts[kDrillDecimals] = FormatText("%d", art->Digit);
  texts[kDrillSurfaceColor] = ColorText(art->SurfColor);
  texts[kDrillLineColor] = ColorText(art->LineColor);
  texts[kDrillLineWidth] = FormatText("%g", art->LineWidth);
  return texts;
}

std::vector<std::string> WiringCellChoices(int column) {
  switch (column) {
    case kWiringReverse: return {TranslateText("$NEGA"), TranslateText("$POSI")};
    case kWiringConductivity: return {TranslateText("$CNSTV"), TranslateText("$DSTRB")};
    case kWiringLineWidth: return kLineWidths;
    default: return {};
  }
}

std::vector<std::string> DrillCellChoices(int column) {
  switch (column) {
    case kDrillFilled: return {"ON", "OFF"};
    case kDrillDecimals: return {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    case kDrillLineWidth: return kLineWidths;
    default: return {};
  }
}

// Texts are compared with the translated choices. One that matches neither leaves the flag as it
// was.
void CommitWiringCell(CObjGerber& art, int column, const std::string& text) {
  switch (column) {
    case kWiringReverse:
      if (text == TranslateText("$NEGA")) art.IsInverse = 1;
      else if (text == TranslateText("$POSI")) art.IsInverse = 0;
      break;
    case kWiringConductivity:
      if (text == TranslateText("$CNSTV")) art.ConstCAP = 1;
      else if (text == TranslateText("$DSTRB")) art.ConstCAP = 0;
      break;
    case kWiringLineWidth: art.LineWidth = RealOf(text, art.LineWidth); break;
    default: break;
  }
}

bool CommitDrillCell(CObjGerber& art, int column, const std::string& text) {
  switch (column) {
    // Any text but "ON" switches filling off, unlike the wiring flags, which ignore a text they do
    // not know.
    case kDrillFilled: art.Filled = text == "ON" ? 1 : 0; return false;
    case kDrillDecimals: {
      // A drill file gives at most nine decimals; other texts change nothing.
      long long value = -1;
      if (!ParseInt(text, value) || value < 0 || value > 9) return false;
      const int digit = static_cast<int>(value);
      // Compared before the new value is stored. Choosing the same number again gives false, which
      // spares the caller a conversion.
      const bool changed = digit != art.Digit;
      art.Digit = digit;
      return changed;
    }
    case kDrillLineWidth: art.LineWidth = RealOf(text, art.LineWidth); return false;
    default: return false;
  }
}

int CopperSurfaceColor(int layer, int layers) {
  // Shades darken with depth. With four layers k equals the layer index: layer 0 gives 229, 178,
  // 127 and layer 3 gives 160, 124, 89. For layers from 0 to layers - 1, k stays below 4, so no
  // component turns negative. The test avoids dividing by zero layers.
  const double k = layers > 0 ? layer / (0.25 * layers) : 0;
  const int red = static_cast<int>((0.9 - 0.09 * k) * 255);
  const int green = static_cast<int>((0.7 - 0.07 * k) * 255);
  const int blue = static_cast<int>((0.5 - 0.05 * k) * 255);
  // Red is the low byte and blue the high one, the reverse of the usual RRGGBB notation.
  return red + 256 * green + 65536 * blue;
}

void SetWiringColors(Document& doc) {
  // With red in the low byte 0x00FFFF is yellow; 0 is black.
  for (int i = 0; i < static_cast<int>(doc.Layers.size()); ++i)
    if (CObjGerber* art = LayerGerber(doc, i)) art->SurfColor = 0x00FFFF, art->LineColor = 0, art->LineWidth = 2.0;
}

void SetCopperColors(Document& doc) {
  const int layers = static_cast<int>(doc.Layers.size());
  // The shade follows the position in the board, so a layer without artwork still uses up its
  // step.
  for (int i = 0; i < layers; ++i)
    if (CObjGerber* art = LayerGerber(doc, i))
      art->SurfColor = CopperSurfaceColor(i, layers), art->LineColor = 0, art->LineWidth = 1.0;
}

void SetWhiteDrillColors(Document& doc) {
  // Reaches each drill row, selected or not.
  for (int row = 0; CObjGerber* art = DrillGerber(doc, row); ++row)
    art->SurfColor = 0xFFFFFF, art->LineColor = 0, art->LineWidth = 2.0;
}

int ApplyWiringFields(Document& doc, const WiringFields& fields, const std::vector<bool>& selectedLayers,
                      Messages& messages, const ImportProgress& progress) {
  BoardSettings& s = doc.Settings;
  // Has to be worked out before the new rotation is stored below, or the difference would be lost.
  const bool rotated = fields.rotation != s.GerberAllOfsR;
  s.GerberAllOfsX = fields.offsetX;
  s.GerberAllOfsY = fields.offsetY;
  s.GerberAllOfsR = fields.rotation;
  ApplyBoardFields(doc, fields.board);
  for (int i = 0; i < static_cast<int>(doc.Layers.size()); ++i) {
    CObjGerber* art = LayerGerber(doc, i);
    if (art && Selected(selectedLayers, i)) art->IsInverse = fields.reverse, art->ConstCAP = fields.constant;
  }
  // New offsets, sizes and flags alone cause no reading; 0 says that no layer was read again.
  if (!rotated) return 0;
  int read = 0;
  for (int i = 0; i < static_cast<int>(doc.Layers.size()); ++i) {
    CObjGerber* art = LayerGerber(doc, i);
    if (!art || art->OrgPath.empty() || !art->HasData()) continue;
    ReloadLayerFile(doc, *art, messages, progress);
    if (progress.Stopped()) break;  // the layers not read again keep their artwork
    // Counted after the stop test, so a stop during the third reading returns 2. The count is of
    // readings done, whatever they brought.
    ++read;
  }
  return read;
}

void ApplyDrillFields(Document& doc, const DrillFields& fields, const std::vector<bool>& selectedRows) {
  // The board size belongs to the whole board and is applied even with no row selected; the other
  // fields need a selected row.
  ApplyBoardFields(doc, fields.board);
  for (int row = 0; CObjGerber* art = DrillGerber(doc, row); ++row) {
    if (!Selected(selectedRows, row)) continue;
    // Plating and filling set the holes' shade: the coverage is rendered again, the
    // file itself does not change.
    art->Plating = fields.plating;
    // Any other viaType leaves each row the kind it has.
    if (fields.viaType == 0 || fields.viaType == 1) art->Thu_IVH = fields.viaType;
    // Offsets and rotation are held by each drill object, whereas the wiring page keeps one set in
    // the settings for all layers.
    art->myXofs = fields.offsetX;
    art->myYofs = fields.offsetY;
    art->myRofs = fields.rotation;
    art->Filled = fields.filled ? 1 : 0;
    // Layer indices from 0, with a negative value for an open end, as DrillRowTexts shows them.
    art->HoleF = fields.holeFrom;
    art->HoleT = fields.holeTo;
  }
}

void RefreshArtworkCoverage(Document& doc, const ImportProgress& progress) {
  // The walk does not test progress itself: after a stop RefreshCoverage is still called for the
  // remaining artwork, with the same progress object.
  ForEachArtwork(doc, [&](CObjGerber& art) { art.RefreshCoverage(doc, progress); });
}
