// Writes the projects the flood benchmark (bench/floods.sh) calculates: a board of one
// layer holding COUNT objects of one kind, made as the program makes new objects; COUNT
// copies of its layer; COUNT artwork sections without a type, or of wiring artwork
// whose files are missing; or a Gerber file of COUNT flashes with the project that
// loads it on its layer. The files are made, never kept in the repository.
//
//   kalvo_flood_project KIND COUNT OUT.kalvo
//     KIND: an object's section name (PART, COOL, HAISENBOX, HAISENMAT0, HAISENPHOTO,
//     POL, MAT0POL, BEER, ZETUEN), LAYER, UNTYPED, MISSING (wiring artwork, each
//     naming a file of its own that is not there), or GERBER (writes OUT_L1.gbr
//     beside OUT).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "model/document.h"
#include "model/model_state.h"
#include "model/obj_component.h"
#include "model/obj_polygon.h"
#include "model/obj_via_block.h"
#include "model/project_file.h"
#include "run/board_setup.h"
#include "shell/language_table.h"

namespace {

// COUNT flashes of a small round aperture in rows over the board, each on a line.
void WriteFlashes(const std::string& path, long count) {
  std::ofstream out(path, std::ios::binary);
  out << "%FSLAX46Y46*%\n%MOMM*%\n%ADD10C,0.050000*%\nD10*\n";
  for (long i = 0; i < count; ++i) {
    out << 'X' << 1000000 + (i % 1900) * 50000 << 'Y' << 1000000 + (i / 1900) * 75000 << "D03*\n";
  }
  out << "M02*\n";
}

void AddObjects(Document& doc, const std::string& kind, long count) {
  GetModelState().BulkCreation = true;
  CObjLayer& layer = *doc.Layers[0];
  for (long i = 0; i < count; ++i) {
    CPartObj* object = CObjLayer::CreateObject(doc, layer, kind);
    object->LongName = kind + std::to_string(i);
    object->PositionX = 1 + static_cast<double>(i % 90);
    object->PositionY = 1 + static_cast<double>((i / 90) % 70);
    object->WidthX = object->WidthY = 0.5;
    if (kind == "PART") static_cast<CPartObj_Part&>(*object).ParameterCAP = 10;
    if (kind == "BEER") {
      static_cast<CPartObj_Beer&>(*object).valR1 = 0.3;
      static_cast<CPartObj_Beer&>(*object).valR2 = 0.02;
    }
    if (kind == "POL" || kind == "MAT0POL") {
      auto& polygon = static_cast<CPartObj_Pol&>(*object);
      const double x = object->PositionX, y = object->PositionY;
      polygon.Loops = PolygonSet();
      polygon.Loops.AddLoop({x, x + 0.5, x}, {y, y, y + 0.5});
    }
  }
  GetModelState().BulkCreation = false;
}

// The sections put into the saved text by hand: an artwork is saved only once it holds
// data, and a board of COUNT layers would be built layer by layer.
std::string HandSections(const std::string& kind, long count, const std::string& text, const std::string& gerber) {
  std::string sections;
  if (kind == "GERBER") {
    sections = "[GERBER]\r\n        ParentLayer          =  L1\r\n        OrgPath              =  " + gerber +
               "\r\n        Type                 =  0\r\n        Digit                =  -1\r\n\r\n";
  } else if (kind == "MISSING") {
    for (long i = 0; i < count; ++i)
      sections += "[GERBER]\r\n        ParentLayer          =  L1\r\n        OrgPath              =  missing" +
                  std::to_string(i) + ".gbr\r\n        Type                 =  0\r\n\r\n";
  } else if (kind == "LAYER") {
    // The saved layer again and again after the one the board has, each named anew.
    const std::size_t begin = text.find("[LAYER]");
    const std::size_t end = text.find("\r\n[", begin + 1);
    const std::string layer = begin == std::string::npos ? "[LAYER]\r\n" : text.substr(begin, end + 2 - begin);
    const std::size_t name = layer.find("=  L1");
    for (long i = 1; i < count; ++i) {
      std::string copy = layer;
      if (name != std::string::npos) copy.replace(name, 5, "=  L" + std::to_string(i + 1));
      sections += copy;
    }
  } else {
    for (long i = 0; i < count; ++i) sections += "[GERBER]\r\n";
  }
  return sections;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: kalvo_flood_project KIND COUNT OUT.kalvo\n", stderr);  // developer-only
    return 2;
  }
  UseBuiltInLanguageTable();
  GetModelState().QuietLog = 1;
  const std::string kind = argv[1];
  const long count = std::atol(argv[2]);
  const std::string out = argv[3];
  Document doc;
  NewBoard(doc, 1, "");
  CObjLayer& layer = *doc.Layers[0];
  layer.WidthHaisenZ = 0.035;
  layer.WidthZetuenZ = 1.6;
  layer.BaseCuRatio = 50;
  GetModelState().BulkCreation = true;
  layer.UpdateCoverageCaption(doc);
  GetModelState().BulkCreation = false;
  if (kind == "GERBER") {
    const std::filesystem::path gerber = std::filesystem::path(out).replace_extension().string() + "_L1.gbr";
    WriteFlashes(gerber.string(), count);
  } else if (kind != "UNTYPED" && kind != "MISSING" && kind != "LAYER") {
    AddObjects(doc, kind, count);
  }
  Messages messages;
  if (!SaveProject(doc, out, messages)) return 1;
  if (kind == "GERBER" || kind == "UNTYPED" || kind == "MISSING" || kind == "LAYER") {
    std::string text;
    {
      std::ifstream in(out, std::ios::binary);
      text.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string name = std::filesystem::path(out).replace_extension().filename().string() + "_L1.gbr";
    const std::string sections = HandSections(kind, count, text, name);
    const std::size_t end = text.rfind("[END]");
    text.insert(end == std::string::npos ? text.size() : end, sections);
    std::ofstream(out, std::ios::binary) << text;
  }
  return 0;
}
