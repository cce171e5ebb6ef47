#pragma once
// The command-line batch export without a window: the options, the IDF partner file,
// the model state of each of the four pictures and the 2 x 2 mosaic BMP file.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "shell/camera_pose.h"

class Document;

struct BatchOptions {
  std::string projectPath;
  std::string idfPath;
  std::string bmpPath;
  std::string reportPath;  // the HTML report, written as the Output button writes it
  int width = 0, height = 0;
  bool close = false;

  bool Any() const {
    return !projectPath.empty() || !idfPath.empty() || !bmpPath.empty() || !reportPath.empty() || width > 0 ||
           height > 0 || close;
  }
  // Nobody is there to answer: the run writes a picture or a report, or quits by itself.
  bool Unattended() const { return close || !bmpPath.empty() || !reportPath.empty(); }
};

// The largest window side the batch accepts: four pictures of it must fit one BMP file.
constexpr int kBatchMaxSide = 4096;

// "/file", "/idf", "/bmp", "/html", "/width", "/height" (each takes the next argument) and
// "/close", compared without letter case; a bare path ending in ".kalvo" is the
// project, one ending in ".brd" or ".emn" the IDF board. A later value replaces an
// earlier one; a value option with nothing after it is ignored. args[0] (the program)
// is skipped. Sizes above kBatchMaxSide are cut to it (`notes` says so).
BatchOptions ParseBatchOptions(const std::vector<std::string>& args, std::vector<std::string>* notes = nullptr);

// Whether `path` ends in `extension` (".kalvo"), letter case ignored.
bool HasExtension(const std::string& path, const std::string& extension);

// The endings of the IDF library file beside a board file, in the order they are
// looked for: ".emn" -> ".emp", ".lib"; ".brd" -> ".pro", ".lib". None for another
// extension.
std::vector<std::string> IdfLibraryEndings(const std::string& boardPath);
// The IDF library file beside a board file: the first of its endings that exists,
// each first in the letter case of the board file's extension, then in lower case.
// Empty when the board file has another extension or no partner exists.
std::string FindIdfPartner(const std::string& boardPath, const std::function<bool(const std::string&)>& exists);

// The four pictures of the mosaic: 1 first layer current, 2 last layer current (both
// model display), 3 first layer with results, 4 last layer from below with results.
struct BatchPicture {
  CameraPose pose;
  bool needsResults = false;  // build the grid and run the analysis before rendering
  bool mirrorX = false;
};
// Shows both sides of layer `onlyLayer` only, or of every layer when it is negative.
void SetLayerDrawing(Document& doc, int onlyLayer);

// Sets the model state of picture `number` (1 to 4) and says how to render it.
// `savedDrawGrid` carries the grid switch from picture 1 to its restore in picture 2.
BatchPicture PrepareBatchPicture(Document& doc, int number, int& savedDrawGrid);

// The BMP file of a mosaic of four numCX x numCY RGBA pictures (bottom row first):
// 24 bits, rows bottom-up, each padded to 4 bytes.
struct MosaicBmpLayout {
  int width = 0, height = 0;  // 2 numCX, 2 numCY
  std::size_t stride = 0, pixelBytes = 0, fileBytes = 0;
};
// False when a side is not positive or the file would not fit its 32-bit size fields.
bool ComputeMosaicLayout(int numCX, int numCY, MosaicBmpLayout& layout);
// The whole file: headers, then pictures 3 and 4 in the lower rows and 1 and 2 in the
// upper rows, left to right. Each picture holds numCX * numCY * 4 bytes.
std::vector<std::uint8_t> BuildMosaicBmp(int numCX, int numCY, const std::vector<std::uint8_t>* pictures[4]);
// Writes it; false when the file cannot be created or written completely (nothing is
// left behind then).
bool WriteMosaicBmp(const std::string& path, const std::vector<std::uint8_t>& bytes);
