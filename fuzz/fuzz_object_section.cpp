// Arbitrary section text through the line tokenizer and the serializer of every
// board object kind and of the [MAIN], [WINDOW] and [LAYER] sections, then written
// again.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "model/board_settings.h"
#include "model/layer.h"
#include "model/object_factory.h"
#include "model/project_line.h"
#include "model/property_io.h"
#include "model/window_settings.h"

// Cuts the text into lines and offers each line's key and value to one object per kind, the board
// settings, the window settings and a layer, whatever section the line might belong to. State
// builds up over the lines, so the writing pass at the end starts from the values that the whole
// input left behind.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const char* kinds[] = {"PART", "COOL", "HAISENBOX", "HAISENMAT0", "HAISENPHOTO", "POL", "MAT0POL", "BEER", "ZETUEN"};
  std::unique_ptr<CPartObj> objects[std::size(kinds)];
  for (std::size_t k = 0; k < std::size(kinds); ++k) objects[k] = MakeBoardObject(kinds[k]);
  BoardSettings settings;
  WindowSettings window;
  CObjLayer layer;

  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // The last line needs no newline: for "a\nb" the second pass takes end = 3, and start = 4 then
    // ends the loop.
    if (end == std::string_view::npos) end = text.size();
    const ProjectLine line = SplitProjectLine(text.substr(start, end - start));
    start = end + 1;
    PropertyIo io = PropertyIo::Reader(line.key, line.value);
    for (auto& object : objects) {
      // A kind for which the factory returned null is passed over, here and when writing.
      if (object) object->ReadWriteProperty(io);
    }
    settings.ReadWriteProperty(io);
    window.ReadWriteProperty(io);
    layer.ReadWriteProperty(io);
  }
  std::string out;
  PropertyIo writer = PropertyIo::Writer(out);
  for (auto& object : objects) {
    if (object) object->ReadWriteProperty(writer);
  }
  settings.ReadWriteProperty(writer);
  return 0;
}
