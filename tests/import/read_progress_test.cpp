// Long reads of artwork tell how far they have come and stop when asked: a Gerber or
// drill load, or a project load that reads its artwork, stopped at any step leaves the
// model as it was and says nothing; one that is not stopped is told from start to end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "import/obj_gerber.h"
#include "model/project_file.h"
#include "tests/import/artwork_support.h"
#include "tests/support/built_in_texts.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"

namespace {

// A Gerber file of `flashes` round flashes in rows, and a drill file of as many holes.
std::string GerberFlashes(int flashes) {
  std::string text = "%FSLAX46Y46*%\n%MOMM*%\n%ADD10C,0.100000*%\nD10*\n";
  for (int i = 0; i < flashes; ++i)
    text += "X" + std::to_string(i % 100 * 500000) + "Y" + std::to_string(i / 100 * 500000) + "D03*\n";
  return text + "M02*\n";
}
std::string DrillHoles(int holes) {
  std::string text = "M48\nMETRIC,TZ\nT1C0.300\n%\nT1\n";
  for (int i = 0; i < holes; ++i)
    text += "X" + std::to_string(i % 100 * 0.5) + "Y" + std::to_string(i / 100 * 0.5) + "\n";
  return text + "M30\n";
}

// Records what a read reports, and stops it at the first report of `stopAt` (the n-th
// of that step) when asked to.
struct Watch {
  struct Report {
    ImportStep step;
    double done;
  };
  std::vector<Report> reports;
  bool stop = false;
  ImportStep stopAt = ImportStep::Reading;
  int stopAtCount = 1;
  ImportProgress progress{[this](ImportStep step, double done) {
    reports.push_back({step, done});
    if (stop && step == stopAt && --stopAtCount == 0) return false;
    return true;
  }};
  bool Saw(ImportStep step) const {
    for (const Report& r : reports)
      if (r.step == step) return true;
    return false;
  }
};

// The board's drill artwork, made when the board has none.
LayerArtwork& BoardArt(Document& doc) {
  if (doc.BoardArtworks.empty()) doc.BoardArtworks.push_back(MakeArtwork(nullptr, 1));
  return *doc.BoardArtworks.front();
}

class ReadProgress : public ::testing::Test {
 protected:
  std::string Work() const { return dir.path().string() + "/"; }
  std::string Write(const char* name, const std::string& text) { return dir.Write(name, text).string(); }
  RecordingHost host;
  TempDir dir;
};

}  // namespace

// Each kind of artwork file, stopped in each step it reports, keeps the artwork it had.
TEST_F(ReadProgress, AStoppedArtworkLoadKeepsTheArtworkItHadAndSaysNothing) {
  const std::string oldGerber = Write("old.gtl", GerberFlashes(3));
  const std::string oldDrill = Write("old.drl", DrillHoles(3));
  const std::string bigGerber = Write("big.gtl", GerberFlashes(5000));
  const std::string bigDrill = Write("big.drl", DrillHoles(5000));
  // The last report of the reading step is the drawing file's.
  const auto readingReports = [&](bool drill) {
    auto doc = ArtworkBoardDoc(100, 100, Work());
    Watch watch;
    Messages said;
    if (drill) BoardArt(*doc).LoadDrill(*doc, bigDrill, said, watch.progress);
    else LayerArt(*doc).LoadGerber(*doc, bigGerber, said, watch.progress);
    int count = 0;
    for (const Watch::Report& r : watch.reports) count += r.step == ImportStep::Reading;
    return count;
  };
  struct Case {
    const char* name;
    bool drill;
    ImportStep stopAt;
    int count;
  };
  for (const Case c : {Case{"Gerber, reading the file", false, ImportStep::Reading, 1},
                       Case{"Gerber, reading its drawing file", false, ImportStep::Reading, readingReports(false)},
                       Case{"Gerber, building", false, ImportStep::Building, 2},
                       Case{"drill, reading the file", true, ImportStep::Reading, 1},
                       Case{"drill, reading its drawing file", true, ImportStep::Reading, readingReports(true)},
                       Case{"drill, building", true, ImportStep::Building, 2}}) {
    auto doc = ArtworkBoardDoc(100, 100, Work());
    LayerArtwork& art = c.drill ? BoardArt(*doc) : LayerArt(*doc);
    auto& gerber = static_cast<CObjGerber&>(art);
    Messages said;
    if (c.drill) art.LoadDrill(*doc, oldDrill, said);
    else art.LoadGerber(*doc, oldGerber, said);
    ASSERT_EQ(gerber.PrimKind.size(), 3u) << c.name;
    const std::string oldPath = art.OrgPath, oldGbf = gerber.GbfPath;
    const unsigned generation = gerber.GeometryGeneration();
    const std::vector<std::uint8_t> pixels = gerber.CoveragePixels;

    Watch watch;
    watch.stop = true;
    watch.stopAt = c.stopAt;
    watch.stopAtCount = c.count;
    Messages stopped;
    if (c.drill) art.LoadDrill(*doc, bigDrill, stopped, watch.progress);
    else art.LoadGerber(*doc, bigGerber, stopped, watch.progress);
    EXPECT_TRUE(watch.progress.Stopped()) << c.name << ": the step was never reported";
    EXPECT_EQ(gerber.PrimKind.size(), 3u) << c.name;
    EXPECT_EQ(art.OrgPath, oldPath) << c.name;
    EXPECT_EQ(gerber.GbfPath, oldGbf) << c.name;
    EXPECT_EQ(gerber.GeometryGeneration(), generation) << c.name;
    EXPECT_EQ(gerber.CoveragePixels, pixels) << c.name;
    EXPECT_TRUE(stopped.empty()) << c.name << ": " << (stopped.empty() ? std::string() : stopped[0].text);
  }
}

// A read not stopped is told in every step, and loads.
TEST_F(ReadProgress, AnArtworkLoadTellsEachStepInOrder) {
  for (const bool drill : {false, true}) {
    const std::string path = drill ? Write("big.drl", DrillHoles(5000)) : Write("big.gtl", GerberFlashes(5000));
    auto doc = ArtworkBoardDoc(100, 100, Work());
    LayerArtwork& art = drill ? BoardArt(*doc) : LayerArt(*doc);
    Watch watch;
    Messages said;
    if (drill) art.LoadDrill(*doc, path, said, watch.progress);
    else art.LoadGerber(*doc, path, said, watch.progress);
    EXPECT_EQ(static_cast<CObjGerber&>(art).PrimKind.size(), 5000u);
    EXPECT_TRUE(watch.Saw(ImportStep::Reading)) << drill;
    EXPECT_TRUE(watch.Saw(ImportStep::Building)) << drill;
    for (const Watch::Report& r : watch.reports) {
      EXPECT_GE(r.done, 0.0) << drill;
      EXPECT_LE(r.done, 1.0) << drill;
    }
    EXPECT_EQ(watch.reports.back().step, ImportStep::Building);
  }
}

// A project whose artwork read is stopped leaves the project that was open as it was.
TEST_F(ReadProgress, AStoppedProjectLoadLeavesTheOpenProjectAsItWas) {
  // The example names its drill file first, then the copper of its first layer.
  const std::string project =
      Write("imported_copper.kalvo", TempDir::Read(KALVO_SOURCE_DIR "/examples/imported_copper.kalvo"));
  Write("imported_copper.drl", DrillHoles(5000));
  Write("imported_copper_L1.gbr", GerberFlashes(5000));
  // Stopped in the drill file's first report, or in the Gerber file's (after the drill
  // file and its drawing file).
  for (const int stopAt : {1, 3}) {
    auto doc = ArtworkBoardDoc(50, 40, Work(), 3);
    doc->ProjectFile = "/somewhere/open.kalvo";
    CObjLayer* firstLayer = doc->Layers[0].get();
    const LayerArtwork* drill = &BoardArt(*doc);
    Watch watch;
    watch.stop = true;
    watch.stopAtCount = stopAt;
    Messages said;
    EXPECT_FALSE(LoadProject(*doc, project, said, {}, watch.progress)) << stopAt;
    EXPECT_TRUE(watch.progress.Stopped()) << stopAt;
    EXPECT_TRUE(said.empty()) << stopAt << ": " << (said.empty() ? std::string() : said[0].text);
    EXPECT_EQ(doc->Settings.Title, "board") << stopAt;
    EXPECT_EQ(doc->Settings.Dialog_LayerDX, 50) << stopAt;
    ASSERT_EQ(doc->Layers.size(), 3u) << stopAt;
    EXPECT_EQ(doc->Layers[0].get(), firstLayer) << stopAt;
    EXPECT_EQ(doc->ProjectFile, "/somewhere/open.kalvo") << stopAt;
    EXPECT_TRUE(doc->BoardArtworks.size() == 1 && doc->BoardArtworks[0].get() == drill) << stopAt;
  }
  // Not stopped, the same project loads with both files.
  auto doc = ArtworkBoardDoc(50, 40, Work(), 3);
  Watch watch;
  Messages said;
  ASSERT_TRUE(LoadProject(*doc, project, said, {}, watch.progress));
  EXPECT_EQ(doc->Settings.Title, "imported_copper");
  ASSERT_EQ(doc->Layers.size(), 2u);
  EXPECT_TRUE(doc->Layers[0]->Artwork->HasData());
  ASSERT_EQ(doc->BoardArtworks.size(), 1u);
  EXPECT_TRUE(doc->BoardArtworks[0]->HasData());
}
