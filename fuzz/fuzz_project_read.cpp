// Arbitrary bytes as a project file: read, loaded into a document (attached to its
// layers, old layouts converted) and saved again; and the same text pasted.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/scratch_place.h"
#include "model/document.h"
#include "model/host.h"
#include "model/model_state.h"
#include "model/project_file.h"

namespace {

// Answers every question and keeps quiet.
class QuietHost : public Host {
 public:
  MsgAnswer MessageBox(const std::string&, const std::string&, MsgButtons) override { return MsgAnswer::No; }
  void Log(int, const std::string&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static QuietHost host;
  SetHost(&host);
  GetModelState().Reset();
  GetModelState().QuietLog = 1;
  {
    // The bytes as pasted text: [MAIN] and [WINDOW] are passed over.
    Document doc;
    ProjectSections pasted;
    ReadProjectBytes(std::string_view(reinterpret_cast<const char*>(data), size), doc, pasted, ProjectReadMode::Paste);
  }

  // A folder of its own: moved files are searched for beside the project.
  std::string folder = ScratchPattern("kalvo-fuzz-project-");
  if (!mkdtemp(folder.data())) return 0;
  const std::string path = std::string(folder) + "/p.kalvo";
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return 0;
  const bool written = std::fwrite(data, 1, size, file) == size;
  std::fclose(file);
  if (written) {
    Document doc;
    Messages messages;
    if (LoadProject(doc, path, messages, [](const std::string&) { return false; })) {
      const std::string text = ProjectText(doc);
      ProjectSections pasted;
      ReadProjectText(text, doc, pasted, ProjectReadMode::Paste);
    }
  }
  unlink(path.c_str());
  rmdir(folder.c_str());
  SetHost(nullptr);
  return 0;
}
