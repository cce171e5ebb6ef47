#pragma once
// Component-library XML: a board, or the selected objects of a board, written as a
// library of components (materials, the layer stack, wiring, cut-outs, via blocks,
// parts and the artwork files). The register command writes library items with it,
// the To-CFD export the solid and panel files of the whole board, and the library
// package import reads items back. UTF-8 with a byte-order mark, CR LF line ends.
//
// Every text taken from the board (title, names, material names, file names) is
// escaped, so every file is well-formed XML whatever the names hold.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class Document;
class Messages;

enum ComponentXmlVariant : int {
  kXmlSolid = 0,  // layers with their own wiring and insulation thicknesses
  kXmlPanel = 1,  // the mean wiring thickness added to every insulation layer
};
enum ComponentXmlScope : int {
  kXmlWholeBoard = 0,   // every object, with the board element and the layer stack
  kXmlLibraryItem = 1,  // the selected objects as components of a library item
};

struct LibraryExportState {
  // Every layer's artwork holds imported data: the export lists the artwork files.
  // The To-CFD export sets it before it writes its files; it keeps its value.
  int AllLayersHaveArtwork = 0;
  void Reset() { *this = LibraryExportState(); }
};
LibraryExportState& GetLibraryExportState();

// The text of the export (UTF-8, "\n" line ends, no byte-order mark). `materials` are
// the material entries of the board's solver input (SolverMaterialEntries, which also
// gives every object its index among them); an object whose material index names no
// entry is written with an empty material. `fileSuffix` goes before the extension of
// every artwork file name listed. A polygon wiring area with holes is written without
// them, with one warning per hole in `messages`.
std::string ComponentXmlText(const Document& doc, const std::vector<std::string>& materials, int variant, int scope,
                             Messages& messages, std::string_view fileSuffix = "");

// Writes that text as the file (replacing it whole). False when it could not be
// written; the old file, if any, is then untouched.
bool ExportComponentXml(const Document& doc, const std::vector<std::string>& materials,
                        const std::filesystem::path& path, int variant, int scope, Messages& messages,
                        std::string_view fileSuffix = "");

// Appends a banner comment, without a line end: the text centred in a line as wide as
// a text of 100 characters framed by "<!--" and ">", filled with "*" (a comment holds
// no "--"). A text too long for the fill is framed alone.
void WriteXmlBanner(std::string& out, std::string_view text);
