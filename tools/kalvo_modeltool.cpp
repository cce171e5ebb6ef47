// Loads and saves projects without a display, for checking project files by hand.
//   kalvo_modeltool roundtrip IN OUT   load IN and save it as OUT
//   kalvo_modeltool dump IN            list the layers and objects of IN
// Message boxes go to standard error; questions are answered Yes.
#include <cstdio>
#include <cstring>
#include <string>

#include "model/document.h"
#include "model/project_file.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: kalvo_modeltool roundtrip IN OUT | dump IN\n");
  return 2;
}

void Dump(const Document& doc) {
  std::printf("Title=%s layers=%d\n", doc.Settings.Title.c_str(), doc.LayerCount());
  for (const auto& layer : doc.Layers) {
    std::printf("%s z=%g copper=%g insulation=%g objects=%d\n", layer->LayerName.c_str(),
                layer->PositionZmax, layer->WidthHaisenZ, layer->WidthZetuenZ,
                layer->GetObjectCount());
    for (const auto& object : layer->Objects) {
      std::printf("  %s %s at (%g, %g, %g) size (%g, %g, %g)\n", object->TypeTag.c_str(),
                  object->LongName.c_str(), object->PositionX, object->PositionY,
                  object->PositionZ, object->WidthX, object->WidthY, object->WidthZ);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  Document doc;
  if (!LoadProject(doc, argv[2])) return 1;
  if (std::strcmp(argv[1], "dump") == 0 && argc == 3) {
    Dump(doc);
    return 0;
  }
  if (std::strcmp(argv[1], "roundtrip") == 0 && argc == 4) return SaveProject(doc, argv[3]) ? 0 : 1;
  return Usage();
}
