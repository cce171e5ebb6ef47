// Arbitrary bytes as a property file, read against a small grid of file-input cells.
#include <unistd.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/scratch_place.h"
#include "solver/prop_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string path = ScratchPattern("kalvo-fuzz-prop-");
  const int fd = mkstemp(path.data());
  if (fd < 0) return 0;
  const bool written = write(fd, data, size) == static_cast<ssize_t>(size);
  close(fd);
  if (written) {
    // 2 x 2 x 2 cells: materials 1 (constant) and 2 (from file) alternate.
    std::vector<std::array<double, 3>> triples(3, {1, 1, 1});
    PropReadInputs inputs;
    inputs.im = inputs.jm = inputs.km = 2;
    inputs.nmat = 2;
    inputs.cell_material = [](int i, int j, int k) { return 1 + (i + j + k) % 2; };
    inputs.material_kind = [](int m) { return m == 2 ? kMaterialKindFromFile : 0; };
    inputs.conductivity = [&](int m) -> std::array<double, 3>& { return triples[m]; };
    std::vector<double> cells;
    PresetFileMaterials(inputs);
    ReadPropFile(path, inputs, cells, [](const std::string&) {});
  }
  unlink(path.c_str());
  return 0;
}
