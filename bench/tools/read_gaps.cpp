// How long a read of a huge Gerber or drill file goes without reporting its progress:
// the window answers its close box only when the read reports, so the longest gap is
// how long a user waits for the close box at worst. Reads a generated file (about
// `megabytes` MB of flashes or drill hits) as the Gerber dialog's pages do, the board
// fitted to it and its coverage rendered within the read; then times what the grid
// build after it renders again without telling its progress.
//
//   kalvo_read_gaps gerber|drill [megabytes]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "forms/gerber_files.h"
#include "forms/gerber_rows.h"
#include "import/board_fit.h"
#include "import/obj_gerber.h"
#include "model/document.h"
#include "model/host.h"
#include "model/layer.h"
#include "model/messages.h"
#include "shell/language_table.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

const char* StepName(ImportStep step) {
  return step == ImportStep::Reading ? "reading" : step == ImportStep::Preparing ? "preparing" : "building";
}

// Flashes of a small round pad on a 0.5 mm pitch, or drill hits, until the file holds
// `bytes` bytes; far more than the readers take, as a hostile or mistaken file would.
void WriteHugeFile(const std::string& path, bool drill, long long bytes) {
  FILE* file = std::fopen(path.c_str(), "w");
  if (!file) {
    std::perror(path.c_str());
    std::exit(1);
  }
  long long written = std::fprintf(
      file, "%s", drill ? "M48\nMETRIC,TZ\nT1C0.300\n%\nT1\n" : "%FSLAX46Y46*%\n%MOMM*%\n%ADD10C,0.100000*%\nD10*\n");
  for (long long i = 0; written < bytes; ++i) {
    const long long x = i % 400, y = i / 400 % 400;
    written += drill ? std::fprintf(file, "X%.1fY%.1f\n", x * 0.5, y * 0.5)
                     : std::fprintf(file, "X%lldY%lldD03*\n", x * 500000, y * 500000);
  }
  std::fputs(drill ? "M30\n" : "M02*\n", file);
  std::fclose(file);
}

// The longest time between two reports, and where it lay.
struct Gaps {
  Clock::time_point last = Clock::now();
  ImportStep lastStep = ImportStep::Reading;
  double lastDone = 0;
  double longest = 0;
  std::string where;
  long long reports = 0;

  bool Report(ImportStep step, double done) {
    const Clock::time_point now = Clock::now();
    const double gap = Seconds(now - last);
    if (gap > 0.5 || gap > longest) {
      char text[160];
      std::snprintf(text, sizeof text, "%.2f s after %s %.3f%% until %s %.3f%%", gap, StepName(lastStep),
                    lastDone * 100, StepName(step), done * 100);
      if (gap > 0.5) std::printf("  gap %s\n", text);
      if (gap > longest) longest = gap, where = text;
    }
    last = now, lastStep = step, lastDone = done;
    ++reports;
    return true;
  }
};

}  // namespace

int main(int argc, char** argv) {
  const bool drill = argc > 1 && std::string(argv[1]) == "drill";
  const long long megabytes = argc > 2 ? std::atoll(argv[2]) : 200;
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kalvo-read-gaps";
  std::filesystem::create_directories(dir / "work");
  const std::string path =
      (dir / (std::string("huge_") + std::to_string(megabytes) + (drill ? ".drl" : ".gtl"))).string();
  if (!std::filesystem::exists(path)) WriteHugeFile(path, drill, megabytes << 20);

  UseBuiltInLanguageTable();
  InstallArtworkObjects();
  Document doc;
  doc.Settings.Dialog_LayerDX = 100;
  doc.Settings.Dialog_LayerDY = 100;
  doc.Settings.Title = "board";
  doc.WorkFolder = (dir / "work").string() + "/";
  for (int l = 0; l < 2; ++l) {
    doc.Layers.push_back(std::make_unique<CObjLayer>());
    doc.Layers.back()->LayerName = "L" + std::to_string(l + 1);
    doc.Layers.back()->LayerIndex = l;
  }

  Gaps gaps;
  const ImportProgress progress([&](ImportStep step, double done) { return gaps.Report(step, done); });
  Messages messages;
  const Clock::time_point start = Clock::now();
  gaps.last = start;
  // As the Gerber dialog's pages do: the board fitted to the file and its coverage
  // rendered for it within the read.
  const auto fitAndRender = [&] {
    FitBoardToGerber(doc, true, {});
    RefreshArtworkCoverage(doc, progress);
  };
  const int taken = drill ? AssignDrillFiles(doc, {}, {path}, messages, progress, fitAndRender)
                          : AssignGerberFiles(doc, {true, false}, {path}, messages, progress, fitAndRender);
  gaps.Report(ImportStep::Building, 1);
  const double read = Seconds(Clock::now() - start);
  for (const auto& m : messages) std::printf("  said: %s\n", m.text.c_str());
  std::printf("%s, %lld MB: read in %.2f s (%d taken), %lld reports, longest gap %s\n", drill ? "drill" : "Gerber",
              megabytes, read, taken, gaps.reports, gaps.where.c_str());

  // What the grid build after the read finds to render again, with no progress told.
  const Clock::time_point renderStart = Clock::now();
  for (const auto& layer : doc.Layers)
    if (layer->Artwork) layer->Artwork->RefreshCoverage(doc);
  for (const auto& artwork : doc.BoardArtworks) artwork->RefreshCoverage(doc);
  std::printf("the grid build's refresh of the coverage afterwards: %.2f s\n", Seconds(Clock::now() - renderStart));
  return 0;
}
