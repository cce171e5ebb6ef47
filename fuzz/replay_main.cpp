// Replays a fuzz target over every file of its seed corpus, so the sanitizer builds
// of the tests exercise each target without libFuzzer: kalvo_fuzz_replay <target> <files or
// folders>...
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using ReplayEntry = int (*)(const std::uint8_t* data, std::size_t size);

// The entry point of the fuzz target of that name (fuzz_<name>.cpp), or null.
ReplayEntry FindReplayTarget(const char* name);

int main(int argc, char** argv) {
  const ReplayEntry entry = argc > 1 ? FindReplayTarget(argv[1]) : nullptr;
  if (!entry) {
    std::fprintf(stderr, "usage: kalvo_fuzz_replay <fuzz target> <files or folders>...\n");
    return 2;
  }
  int count = 0;
  for (int i = 2; i < argc; ++i) {
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(argv[i])) {
      for (const auto& e : std::filesystem::recursive_directory_iterator(argv[i]))
        if (e.is_regular_file()) files.push_back(e.path());
    } else {
      files.emplace_back(argv[i]);
    }
    for (const auto& f : files) {
      std::ifstream in(f, std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
      ++count;
    }
  }
  std::printf("replayed %d inputs\n", count);
  return count > 0 ? 0 : 1;
}
