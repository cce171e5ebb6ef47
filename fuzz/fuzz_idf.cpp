// Arbitrary bytes as an IDF file: read, prepared, and built into a two-layer board
// with every load option on (the file may hold library sections as well).
#include <cstdint>
#include <memory>
#include <string_view>

#include "fuzz/import_fuzz_support.h"
#include "import/idf_board.h"
#include "import/idf_builder.h"
#include "import/idf_data.h"
#include "import/idf_reader.h"
#include "model/document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  QuietHost host;
  IdfData idf;
  idf.IdfBoardPath = "fuzz.emn";
  idf.IdfLibraryPath = "fuzz.emp";
  Messages messages;
  ReadIdfBytes(idf, std::string_view(reinterpret_cast<const char*>(data), size), idf.IdfBoardPath, false, messages);
  if (!BuildIdfObjects(idf, messages)) return 0;
  Document doc;
  for (int i = 0; i < 2; ++i) {
    doc.Layers.push_back(std::make_unique<CObjLayer>());
    doc.Layers.back()->PositionZmax = -0.8 * i;
    doc.Layers.back()->WidthHaisenZ = 0.035;
  }
  doc.RenumberLayers();
  TakeIdfIntoBoard(doc, idf);
  BuildIdfBoard(doc, idf, messages);
  return 0;
}
