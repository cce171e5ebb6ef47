// Arbitrary bytes as a cabinet: extraction must fail cleanly or write files only below
// its destination folder.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "fuzz/scratch_place.h"
#include "library/cabinet.h"
#include "model/host.h"

namespace {

class QuietHost : public Host {
 public:
  MsgAnswer MessageBox(const std::string&, const std::string&, MsgButtons) override { return MsgAnswer::Ok; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static QuietHost host;
  SetHost(&host);
  std::string folder = ScratchPattern("kalvo-fuzz-cab-");
  if (!mkdtemp(folder.data())) return 0;
  const std::filesystem::path root(folder);
  Messages messages;
  ExtractCabinetData(std::string_view(reinterpret_cast<const char*>(data), size), root / "out", messages);
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
  return 0;
}
