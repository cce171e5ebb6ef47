// Arbitrary bytes through the picture header reader: it reads only inside the bytes
// and, when it finds dimensions, they are what a header of that size can hold.
#include <cstdint>
#include <string_view>

#include "model/picture_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const PictureSize found = ProbePictureSize(bytes);
  if (found.known && (found.width < 0 || found.height < 0 || found.width > 0xFFFFFFFFLL || found.height > 0xFFFFFFFFLL))
    __builtin_trap();
  return 0;
}
