// Gerber files beyond the reader's bounds: reading stops at the bound, keeps what it
// read and names the bound; a drawing file beyond its bound is neither written nor read.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "import/gbf_records.h"
#include "import/gerber_import.h"
#include "import/obj_gerber.h"
#include "model/document.h"
#include "model/project_file.h"
#include "tests/support/built_in_texts.h"
#include "tests/support/hostile_paths.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"

namespace {

// A Gerber file of `flashes` flashes of a round aperture.
std::string Flashes(int flashes, bool ended = true) {
  std::string text = "%FSLAX46Y46*%\n%MOMM*%\n%ADD10C,0.100000*%\nD10*\n";
  for (int i = 0; i < flashes; ++i) text += "X" + std::to_string(i * 1000) + "Y0D03*\n";
  return ended ? text + "M02*\n" : text;
}

// Reads `text` as the copper file "board.gtl" into `import`, whose bounds the caller
// set; what was read, or null when the reader refused the file.
const Gm2DDrawing* ReadBounded(CGerberImport& import, const std::string& text) {
  std::istringstream in(text);
  if (!import.ReadRS274X(in, "board.gtl", 0.000001)) return nullptr;
  return import.WiringDrawing();
}

bool Told(const Messages& said, const std::string& key) {
  for (const Message& m : said)
    if (m.text.find(key) != std::string::npos) return true;
  return false;
}

}  // namespace

TEST(ReaderBounds, AGerberFileStopsAtItsBoundsAndSaysSo) {
  RecordingHost host;
  const struct {
    const char* name;
    std::string text;
    long long maxBytes, maxOperations;
    const char* told;  // null: read whole, without a word of a bound
    int entities;
  } cases[] = {
      {"within both", Flashes(20), 1 << 20, 100, nullptr, 20},
      {"exactly the bytes", Flashes(20), static_cast<long long>(Flashes(20).size()), 100, nullptr, 20},
      {"too many flashes", Flashes(20), 1 << 20, 8, "$GBRTOOMANY", 7},
      {"too many bytes", Flashes(200), 1000, 1000, "$GBRTOOLONG", -1},
  };
  for (const auto& c : cases) {
    CGerberImport import;
    import.maxGerberBytes = c.maxBytes;
    import.maxGerberOperations = c.maxOperations;
    const Gm2DDrawing* drawing = ReadBounded(import, c.text);
    ASSERT_NE(drawing, nullptr) << c.name;
    if (c.entities >= 0) {
      EXPECT_EQ(drawing->GetEntityCount(), c.entities) << c.name;
    }
    EXPECT_GT(drawing->GetEntityCount(), 0) << c.name << ": what was read is kept";
    if (c.told) {
      EXPECT_TRUE(Told(import.messages, c.told)) << c.name;
      EXPECT_FALSE(Told(import.messages, "$GBRNOEND")) << c.name << ": a cut at a bound is no damaged end";
    } else {
      EXPECT_TRUE(import.messages.empty()) << c.name;
    }
  }
}

// One block may make many entities (a flash of a polygon makes an area and an edge
// for every vertex, a rectangle carried along an arc an area for every degree): the
// entities are bounded too. The block that would pass the bound makes nothing, and
// reading stops there, keeping what was read and naming the bound.
TEST(ReaderBounds, AGerberFileStopsAtItsBoundOfEntities) {
  RecordingHost host;
  const BuiltInTexts texts;
  const std::string head = "%FSLAX46Y46*%\n%MOMM*%\n%ADD10C,0.1*%\n%ADD11P,1X100*%\n%ADD12R,1X0.5*%\n";
  std::string polygons = head + "D11*\n";
  for (int i = 0; i < 20; ++i) polygons += "X" + std::to_string(i * 2000000) + "Y0D03*\n";
  const std::string arc = head + "D10*\nX0Y0D03*\nD12*\nX0Y0D02*\nG75*\nG03X0Y0I5000000J0D01*\nM02*\n";
  const struct {
    const char* name;
    std::string text;
    long long maxEntities;
    int entities;
    bool told;
  } cases[] = {
      {"polygons within the bound", polygons + "M02*\n", 2020, 2020, false},
      {"polygons beyond it", polygons + "M02*\n", 1000, 909, true},  // nine flashes of 101
      {"an arc carried beyond it", arc, 1000, 1, true},
      {"the arc within it", arc, 100000, 361, false},
  };
  for (const auto& c : cases) {
    CGerberImport import;
    import.maxGerberEntities = c.maxEntities;
    const Gm2DDrawing* drawing = ReadBounded(import, c.text);
    ASSERT_NE(drawing, nullptr) << c.name;
    EXPECT_LE(drawing->GetEntityCount(), c.maxEntities) << c.name;
    // The head's polygon aperture of 100 vertices is more than the format allows, and
    // told; so is a rectangle carried along an arc, which the format leaves undefined.
    const std::size_t faults = 1 + (c.text == arc);
    if (c.told) {
      EXPECT_EQ(drawing->GetEntityCount(), c.entities) << c.name;
      ASSERT_EQ(import.messages.size(), faults + 1) << c.name;
      const std::string bound = "board.gtl makes more than " + std::to_string(c.maxEntities) + " shapes";
      EXPECT_NE(import.messages[import.messages.size() - 1].text.find(bound), std::string::npos)
          << import.messages[import.messages.size() - 1].text;
    } else {
      EXPECT_EQ(import.messages.size(), faults) << c.name;
      // Areas of the arc: one per degree, each with its edges.
      if (c.entities == 361) {
        int areas = 0;
        for (int i = 1; i <= drawing->GetEntityCount(); ++i) areas += drawing->EntityAt(i)->IsType(kGm2DArea);
        EXPECT_EQ(areas, 360) << c.name;
      } else {
        EXPECT_EQ(drawing->GetEntityCount(), c.entities) << c.name;
      }
    }
  }
}

// A drawing file larger than any conversion writes is not read.
TEST(ReaderBounds, ADrawingFileBeyondItsBoundIsNotRead) {
  RecordingHost host;
  TempDir dir;
  const std::filesystem::path small = dir / "small.gbf";
  Messages said;
  ASSERT_TRUE(ConvertGerberToGbf(dir.Write("board.gtl", Flashes(3)).string(), small.string(), said));
  std::vector<GbfRecord> records;
  EXPECT_TRUE(ReadGbfRecords(small.string(), records));
  EXPECT_FALSE(records.empty());
  // The same file, grown past the bound by a hole (no bytes written).
  std::filesystem::resize_file(small, static_cast<std::uintmax_t>(kMaxDrawingFileBytes) + 1);
  records.clear();
  EXPECT_FALSE(ReadGbfRecords(small.string(), records));
  EXPECT_TRUE(records.empty());
}

// An artwork path that names no file is told as what it is: a device, a pipe or a
// folder is no missing file, and a loop of links is said as one.
TEST(ReaderBounds, AnArtworkPathThatIsNoFileIsToldAsWhatItIs) {
  RecordingHost host;
  const BuiltInTexts builtIn;
  InstallArtworkObjects();
  TempDir dir;
  std::filesystem::create_directories(dir / "work");
  std::filesystem::create_symlink(dir / "loop_b", dir / "loop_a");
  std::filesystem::create_symlink(dir / "loop_a", dir / "loop_b");
  const FifoFeeder pipe(dir / "pipe.gbr");
  const std::string project = TempDir::Read(KALVO_SOURCE_DIR "/examples/imported_copper.kalvo");
  const struct {
    std::string path;
    const char* told;
  } cases[] = {
      {"/dev/null", "was not read: it is a device"},
      {dir.path().string(), "was not read: it is a folder"},
      {(dir / "pipe.gbr").string(), "was not read: it is a pipe (FIFO)"},
      {(dir / "loop_a").string(), "was not read: its links lead round in a loop"},
      {(dir / "absent.gbr").string(), "is missing"},
  };
  for (const auto& c : cases) {
    std::string text = project;
    const std::size_t at = text.find("imported_copper_L1.gbr");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::string("imported_copper_L1.gbr").size(), c.path);
    Document doc;
    doc.WorkFolder = (dir / "work").string() + "/";
    Messages said;
    host.logLines.clear();
    ASSERT_TRUE(LoadProject(doc, dir.Write("odd.kalvo", text).string(), said)) << c.path;
    bool told = false;
    for (const std::string& line : host.logLines)
      told = told || (line.find(c.path) != std::string::npos && line.find(c.told) != std::string::npos);
    EXPECT_TRUE(told) << c.path << " " << c.told;
  }
  EXPECT_FALSE(pipe.Fed());
}

// A flash whose coordinate has more digits than a coordinate holds (a million, or
// only eleven) is left out and told with the file, its line and the block, never put
// somewhere else; the flashes around it stay, and a later block without X keeps the
// X before it.
TEST(ReaderBounds, ACoordinateOfTooManyDigitsIsToldNotMoved) {
  const BuiltInTexts texts;
  for (const std::size_t digits : {std::size_t{11}, std::size_t{1000000}}) {
    CGerberImport import;
    const std::string text = "%FSLAX46Y46*%\n%MOMM*%\n%ADD10C,0.100000*%\nD10*\nX1000000Y1000000D03*\nX" +
                             std::string(digits, '7') + "Y2000000D03*\nY3000000D03*\nX-" + std::string(digits, '1') +
                             "D03*\nM02*\n";
    const Gm2DDrawing* drawing = ReadBounded(import, text);
    ASSERT_NE(drawing, nullptr) << digits;
    ASSERT_EQ(drawing->GetEntityCount(), 2) << digits;
    const auto* first = static_cast<const Gm2DCircle*>(drawing->EntityAt(1));
    const auto* kept = static_cast<const Gm2DCircle*>(drawing->EntityAt(2));
    EXPECT_EQ(kept->Centre.x, first->Centre.x) << digits;  // the X before the block left out
    EXPECT_DOUBLE_EQ(kept->Centre.y, 3 * first->Centre.y) << digits;
    const std::string block = "X" + std::string(digits, '7') + "Y2000000D03";
    const std::string shown = block.size() > 80 ? block.substr(0, 77) + "..." : block;
    ASSERT_EQ(import.messages.size(), 2u) << ConsoleText(import.messages);
    EXPECT_EQ(import.messages[0].text, "board.gtl:6: " + shown + "*: holds a number of " + std::to_string(digits) +
                                           " digits after X, more than a coordinate can hold; the block was left out.")
        << digits;
    EXPECT_EQ(import.messages[1].text, "board.gtl: 1 more blocks like the one told at line 6.") << digits;
  }
}
