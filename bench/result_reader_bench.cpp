// Reading the board result file of a 1,000,000-cell board (100 x 100 x 100 cells, about
// 40 MB), as the run does after its last pass: with the program's 1,024-byte block and,
// for comparison, a 64 KiB block.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "run/board_result_reader.h"
#include "tests/support/board_result_fixture.h"

namespace {

class BigBoardFile {
 public:
  BigBoardFile() {
    BoardResultContent c;
    c.im = c.jm = c.km = 100;
    c.hfx.assign(101 * 100 * 100, 1.5);
    c.hfy.assign(100 * 101 * 100, -2.5);
    c.hfz.assign(100 * 100 * 101, 0.25);
    // A fluid record and 400 parts of 50 faces each.
    c.parts.assign(401, {});
    for (std::size_t p = 1; p < c.parts.size(); ++p) {
      for (int e = 0; e < 50; ++e) c.parts[p].push_back({1 + e, 1 + static_cast<int>(p % 100), 1, 3, 40.0, 1.0});
    }
    path_ = std::filesystem::temp_directory_path() / ("kalvo-bench-" + std::to_string(::getpid()) + ".pcb");
    const std::string bytes = BoardResultFile(c);
    std::ofstream(path_, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    size_ = bytes.size();
  }
  ~BigBoardFile() {
    std::error_code ec;
    std::filesystem::remove(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  std::size_t size() const { return size_; }

 private:
  std::filesystem::path path_;
  std::size_t size_ = 0;
};

const BigBoardFile& BigBoard() {
  static const BigBoardFile file;
  return file;
}

void BM_ReadBoardResult_1M_Cells(benchmark::State& state) {
  const BigBoardFile& file = BigBoard();
  const int blockSize = static_cast<int>(state.range(0));
  for (auto _ : state) {
    ResultCellField field;
    Messages said;
    if (ReadBoardResult(file.path(), field, said, blockSize) != ResultReadStatus::Ok) {
      state.SkipWithError("the file did not read");
      break;
    }
    benchmark::DoNotOptimize(field.NodeFluxX.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_ReadBoardResult_1M_Cells)->Arg(1024)->Arg(65536)->Unit(benchmark::kMillisecond);

}  // namespace
