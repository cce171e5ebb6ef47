/*
 * Turns the command line into options, finds the library file beside an IDF board, puts the
 * document into the state of each picture and joins four RGBA buffers into one BMP. The four
 * pictures share the document, so PrepareBatchPicture has to be called for 1, 2, 3 and 4 in turn:
 * 2 relies on the layers 1 made visible, and 3 puts back the grid switch 1 saved. The layout is
 * computed before any pixel is copied, and an empty byte vector carries a refusal on to the
 * writer.
 */
#include "shell/batch_export.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "model/atomic_file.h"
#include "model/bmp24.h"
#include "model/document.h"
#include "model/host.h"
#include "model/number_format.h"
#include "model/property_io.h"
#include "shell/calculation_trigger.h"

namespace {

bool IsOption(const std::string& token, const char* option) { return strcasecmp(token.c_str(), option) == 0; }

// Only the upper limit is applied here: zero and negative values pass through unchanged. `notes`
// may be null, and then the cut is silent.
int CappedSide(int value, const char* option, std::vector<std::string>* notes) {
  if (value <= kBatchMaxSide) return value;
  if (notes)
    notes->push_back(FillPlaceholders(TranslateText("$BATCHSIDECAPPED"),
                                      {option, std::to_string(value), std::to_string(kBatchMaxSide)}));
  return kBatchMaxSide;
}

}  // namespace

void SetLayerDrawing(Document& doc, int onlyLayer) {
  for (int i = 0; i < doc.LayerCount(); ++i) {
    const int on = (onlyLayer < 0 || i == onlyLayer) ? 1 : 0;
    doc.Layers[i]->isDrawParts = on;
    doc.Layers[i]->isDrawOthers = on;
  }
}

bool HasExtension(const std::string& path, const std::string& extension) {
  // The length test comes first, so the pointer arithmetic below cannot start before the string. A
  // path that is nothing but the extension matches too.
  return path.size() >= extension.size() &&
         strcasecmp(path.c_str() + path.size() - extension.size(), extension.c_str()) == 0;
}

BatchOptions ParseBatchOptions(const std::vector<std::string>& args, std::vector<std::string>* notes) {
  BatchOptions o;
  // The option still waiting for its value. The next argument is taken as that value whatever it
  // looks like: "/bmp /close" stores "/close" as the picture path and leaves `close` false.
  enum Pending { None, File, Idf, Bmp, Html, Width, Height } pending = None;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& token = args[i];
    switch (pending) {
      case File: o.projectPath = token; break;
      case Idf: o.idfPath = token; break;
      case Bmp: o.bmpPath = token; break;
      case Html: o.reportPath = token; break;
      case Width: o.width = CappedSide(ParsePropertyInt(token), "/width", notes); break;
      case Height: o.height = CappedSide(ParsePropertyInt(token), "/height", notes); break;
      case None:
        if (IsOption(token, "/width")) pending = Width;
        else if (IsOption(token, "/height")) pending = Height;
        else if (IsOption(token, "/file")) pending = File;
        else if (IsOption(token, "/idf")) pending = Idf;
        else if (IsOption(token, "/bmp")) pending = Bmp;
        else if (IsOption(token, "/html")) pending = Html;
        else if (IsOption(token, "/close")) o.close = true;
        else if (HasExtension(token, ".kalvo")) o.projectPath = token;
        else if (HasExtension(token, ".brd") || HasExtension(token, ".emn")) o.idfPath = token;
        // Goes on with the for loop, past the reset below, so an option just put in `pending`
        // survives until the next argument.
        continue;
    }
    pending = None;
  }
  return o;
}

std::vector<std::string> IdfLibraryEndings(const std::string& boardPath) {
  if (HasExtension(boardPath, ".emn")) return {".emp", ".lib"};
  if (HasExtension(boardPath, ".brd")) return {".pro", ".lib"};
  return {};
}

std::string FindIdfPartner(const std::string& boardPath, const std::function<bool(const std::string&)>& exists) {
  // The min keeps the subtraction from wrapping on a path shorter than four characters. The loop
  // below runs only for a four-character ending, so `given` then has all the characters it
  // indexes.
  const std::string stem = boardPath.substr(0, boardPath.size() - std::min<std::size_t>(4, boardPath.size()));
  const std::string given = boardPath.substr(stem.size());
  for (const std::string& partner : IdfLibraryEndings(boardPath)) {
    // Follow the board file's letter case letter by letter (".EMN" -> ".EMP").
    std::string sameCase = partner;
    // Starts behind the dot. ".Emn" gives ".Emp" first and then ".Lib".
    for (std::size_t i = 1; i < 4; ++i) {
      if (std::isupper(static_cast<unsigned char>(given[i]))) {
        sameCase[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(sameCase[i])));
      }
    }
    if (exists(stem + sameCase)) return stem + sameCase;
    // Skipped when both spellings are equal, so the same path is not asked for twice.
    if (sameCase != partner && exists(stem + partner)) return stem + partner;
  }
  return "";
}

BatchPicture PrepareBatchPicture(Document& doc, int number, int& savedDrawGrid) {
  BoardSettings& s = doc.Settings;
  // Stays 0 for a document without layers, where the count minus one would be -1.
  const int last = std::max(doc.LayerCount() - 1, 0);
  BatchPicture picture;
  switch (number) {
    case 1:
      picture.pose = StandardTopPose(s.Dialog_LayerDX, s.Dialog_LayerDY);
      SetLayerDrawing(doc, -1);
      for (auto& layer : doc.Layers) {
        for (auto& object : layer->Objects) object->isDraw = 1;
      }
      // Has to be read before the switch is cleared. The grid then stays off through picture 2,
      // which does not touch it.
      savedDrawGrid = s.DrawGrid;
      s.DrawGrid = 0;
      // The upper pictures show the model, even of a project saved in result display.
      CalculationTrigger::LeaveResultMode(doc);
      s.CurLayer = 0;
      break;
    case 2:
      CalculationTrigger::LeaveResultMode(doc);
      picture.pose = StandardTopPose(s.Dialog_LayerDX, s.Dialog_LayerDY);
      s.CurLayer = last;
      break;
    case 3:
      s.DrawGrid = savedDrawGrid;
      picture.pose = StandardTopPose(s.Dialog_LayerDX, s.Dialog_LayerDY);
      SetLayerDrawing(doc, 0);
      s.CurLayer = 0;
      // The lower pictures show the one calculation made for them.
      CalculationTrigger::ShowStillResult(doc);
      picture.needsResults = true;
      break;
    // Any number other than 1 to 3 is prepared as picture 4.
    default:
      picture.pose = StandardBottomPose(s.Dialog_LayerDX, s.Dialog_LayerDY);
      SetLayerDrawing(doc, last);
      s.CurLayer = last;
      CalculationTrigger::ShowStillResult(doc);
      picture.needsResults = true;
      picture.mirrorX = true;
      break;
  }
  return picture;
}

bool ComputeMosaicLayout(int numCX, int numCY, MosaicBmpLayout& layout) {
  // Bounding the sides first keeps the doubled int values below small. A half 101 pixels wide
  // makes a row of 202 pixels, 606 bytes, which the stride pads to 608.
  if (numCX <= 0 || numCY <= 0 || numCX > 2 * kBatchMaxSide || numCY > 2 * kBatchMaxSide) return false;
  layout.width = 2 * numCX;
  layout.height = 2 * numCY;
  layout.stride = Bmp24Stride(layout.width);
  layout.pixelBytes = layout.stride * static_cast<std::size_t>(layout.height);
  layout.fileBytes = layout.pixelBytes + kBmp24HeaderBytes;
  return layout.fileBytes <= 0xFFFFFFFFu;
}

std::vector<std::uint8_t> BuildMosaicBmp(int numCX, int numCY, const std::vector<std::uint8_t>* pictures[4]) {
  MosaicBmpLayout layout;
  if (!ComputeMosaicLayout(numCX, numCY, layout)) return {};
  // The cast stands on the first factor so that the whole product is computed in size_t rather
  // than int.
  const std::size_t pictureBytes = static_cast<std::size_t>(numCX) * numCY * 4;
  for (int i = 0; i < 4; ++i) {
    // A larger buffer is accepted and its tail ignored; a shorter one would be read past its end.
    if (!pictures[i] || pictures[i]->size() < pictureBytes) return {};
  }
  // The zero fill also supplies the padding at the end of each row, which the copy below never
  // writes.
  std::vector<std::uint8_t> out(layout.fileBytes, 0);
  WriteBmp24Header(out.data(), layout.width, layout.height, layout.pixelBytes);
  // File rows 0..numCY-1 (the bottom) hold pictures 3 and 4, the rows above 1 and 2.
  const std::vector<std::uint8_t>* lower[2] = {pictures[2], pictures[3]};
  const std::vector<std::uint8_t>* upper[2] = {pictures[0], pictures[1]};
  for (int row = 0; row < layout.height; ++row) {
    const auto& pair = row < numCY ? lower : upper;
    // The sources are stored bottom row first like the file, so no flip is needed. With numCY 300,
    // file row 299 is the last row of the lower pair and row 300 is row 0 of the upper pair.
    const int sourceRow = row % numCY;
    std::uint8_t* dst = out.data() + kBmp24HeaderBytes + static_cast<std::size_t>(row) * layout.stride;
    // The right half follows the left one directly, numCX * 3 bytes on; padding comes only after
    // both.
    for (int half = 0; half < 2; ++half, dst += static_cast<std::size_t>(numCX) * 3) {
      RgbaToBgr(pair[half]->data() + static_cast<std::size_t>(sourceRow) * numCX * 4, numCX, dst);
    }
  }
  return out;
}

bool WriteMosaicBmp(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  // BuildMosaicBmp returns no bytes when it refuses its input, so a file already at `path` is not
  // replaced by an empty one.
  if (bytes.empty()) return false;
  return ReplaceFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
