// Files the user or a setting names that are no file to read (a pipe no one writes,
// a folder, a device, a link to one, a loop of links, a file beyond any bound) are
// refused at once by every reader, with the path and the reason; none waits, none
// reads a device without end, none calls the file missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "forms/idf_import.h"
#include "import/idf_data.h"
#include "library/cabinet.h"
#include "library/csv_library.h"
#include "library/xml_reader.h"
#include "model/document.h"
#include "model/picture_file.h"
#include "model/project_file.h"
#include "model/user_file.h"
#include "shell/env_settings.h"
#include "tests/support/built_in_texts.h"
#include "tests/support/gif_bytes.h"
#include "tests/support/hostile_paths.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

class HostileFiles : public ::testing::Test {
 protected:
  std::vector<HostilePath> Paths(const std::string& extension) { return HostilePaths(dir, feeders, extension); }
  // No reader opened a pipe and waited for a writer.
  bool NoneWaited() const {
    for (const auto& feeder : feeders)
      if (feeder->Fed()) return false;
    return true;
  }
  static bool Holds(const Messages& said, const std::string& part) {
    const std::vector<std::string> texts = said.Texts();
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.find(part) != t.npos; });
  }

  RecordingHost host;
  BuiltInTexts texts;
  TempDir dir;
  std::vector<std::unique_ptr<FifoFeeder>> feeders;
};

}  // namespace

TEST_F(HostileFiles, TheRoadRefusesWhatIsNoFileWithItsReason) {
  for (const HostilePath& p : Paths(".any")) {
    UserFile file(p.path, std::uint64_t{64} << 20);
    EXPECT_FALSE(file.IsOpen()) << p.name;
    EXPECT_FALSE(file.Missing()) << p.name;
    EXPECT_NE(file.Why().find(p.told), std::string::npos) << p.name << ": " << file.Why();
  }
  EXPECT_TRUE(NoneWaited());
  UserFile absent(dir / "absent", UserFile::kAnySize);
  EXPECT_TRUE(absent.Missing());
  std::string bytes;
  UserFile plain(dir.Write("plain.txt", "one line\n"), 9);
  EXPECT_TRUE(plain.ReadAll(bytes));
  EXPECT_EQ(bytes, "one line\n");
  // A file of /proc says it has no bytes and has some: the bound holds while reading.
  UserFile proc("/proc/self/status", 16);
  EXPECT_TRUE(proc.IsOpen());
  EXPECT_FALSE(proc.ReadAll(bytes));
  EXPECT_NE(proc.Why().find("16 bytes"), std::string::npos) << proc.Why();
}

// The CSV parts library of the settings: refused with its reason, never waited for.
TEST_F(HostileFiles, ACsvLibraryThatIsNoFileIsRefusedWithItsReason) {
  for (const HostilePath& p : Paths(".csv")) {
    CsvLibrary library;
    EXPECT_FALSE(library.Load(p.path)) << p.name;
    EXPECT_NE(library.LoadError().find(p.path), std::string::npos) << p.name << ": " << library.LoadError();
    EXPECT_NE(library.LoadError().find(p.told), std::string::npos) << p.name << ": " << library.LoadError();
    EXPECT_EQ(library.RowCount(), 0);
  }
  EXPECT_TRUE(NoneWaited());
  CsvLibrary library;
  EXPECT_FALSE(library.Load(dir / "absent.csv"));
  EXPECT_EQ(library.LoadError(), "");  // a fresh home folder has none: nothing to tell
  EXPECT_TRUE(library.Load(dir.Write("parts.csv", "partname,x\r\nR1,1\r\n")));
  EXPECT_EQ(library.RowCount(), 1);
}

TEST_F(HostileFiles, AProjectThatIsNoFileIsRefusedWithItsReason) {
  for (const HostilePath& p : Paths(".kalvo")) {
    Document doc;
    Messages said;
    EXPECT_FALSE(LoadProject(doc, p.path, said)) << p.name;
    const std::string told = p.name == "huge" ? "larger than 600 MB" : p.told;
    EXPECT_TRUE(Holds(said, told)) << p.name << ": " << (said.empty() ? "" : said.begin()->text);
  }
  EXPECT_TRUE(NoneWaited());
}

// An IDF board file, and the library file found beside a good board: refused with its
// reason, or read as the nothing it holds (the files of /proc say they are empty), told
// once with what follows from it, never part by part.
TEST_F(HostileFiles, IdfFilesThatAreNoFilesAreRefusedWithTheirReason) {
  for (const HostilePath& p : Paths(".emn")) {
    Document doc;
    IdfData idf;
    IdfImportRoad road(doc, idf);
    const IdfImportStart start = road.Open(p.path);
    EXPECT_FALSE(start.read) << p.name;
    EXPECT_TRUE(Holds(start.messages, p.name == "huge" ? "too large for an IDF file" : p.told)) << p.name;
  }
  const std::string board = KALVO_SOURCE_DIR "/tests/data/import/idf/video_idf.emn";
  const struct {
    const char* name;
    const char* told;
  } libraries[] = {{"pipe", "pipe (FIFO)"},
                   {"zero", "is a device"},
                   {"folder", "is a folder"},
                   {"loop", "loop"},
                   {"proc", "holds no component outline"}};
  for (const auto& library : libraries) {
    const fs::path folder = dir / library.name;
    fs::create_directories(folder);
    fs::copy_file(board, folder / "video_idf.emn");
    const fs::path beside = folder / "video_idf.emp";
    const std::string kind = library.name;
    if (kind == "pipe") feeders.push_back(std::make_unique<FifoFeeder>(beside));
    if (kind == "zero") fs::create_symlink("/dev/zero", beside);
    if (kind == "folder") fs::create_directory(beside);
    if (kind == "loop") fs::create_symlink(beside, beside);
    if (kind == "proc") fs::create_symlink("/proc/self/mem", beside);
    Document doc;
    IdfData idf;
    IdfImportRoad road(doc, idf);
    const IdfImportStart start = road.Open((folder / "video_idf.emn").string());
    EXPECT_TRUE(start.read) << kind;  // the board itself is read
    EXPECT_TRUE(Holds(start.messages, beside.string())) << kind;
    EXPECT_TRUE(Holds(start.messages, library.told)) << kind;
    EXPECT_FALSE(Holds(start.messages, "There is no library file")) << kind;
    EXPECT_FALSE(Holds(start.messages, "part number")) << kind << ": told part by part";
    EXPECT_LE(start.messages.size(), 2u) << kind << ": " << ConsoleText(start.messages);
  }
  EXPECT_TRUE(NoneWaited());
}

// The XML library items, the environment file and the cabinets.
TEST_F(HostileFiles, LibraryFilesAndSettingsThatAreNoFilesAreRefused) {
  for (const HostilePath& p : Paths(".xml")) {
    CparseXML xml;
    EXPECT_EQ(xml.Parse(p.path), p.name == "huge" ? XmlReadStatus::TooLarge : XmlReadStatus::Unreadable) << p.name;
  }
  for (const HostilePath& p : Paths(".env")) {
    EnvSettings env;
    const std::string before = env.CSVLIBPATH;
    const std::string refused = LoadEnvFile(p.path, env, nullptr);
    EXPECT_EQ(env.CSVLIBPATH, before) << p.name;
    EXPECT_NE(refused.find(p.told), std::string::npos) << p.name << ": " << refused;
    EXPECT_EQ(refused.find('$'), std::string::npos) << refused;
  }
  for (const HostilePath& p : Paths(".cab")) {
    Messages said;
    EXPECT_FALSE(ExtractCabinet(p.path, dir / "out", said)) << p.name;
    EXPECT_TRUE(Holds(said, p.told)) << p.name;
  }
  EXPECT_TRUE(NoneWaited());
}

// A picture's image: no path that is no file, and no image larger than the bound,
// whatever its file's size; the refusal gives the image's figures.
TEST_F(HostileFiles, APictureIsMeasuredBeforeItIsDecoded) {
  for (const HostilePath& p : Paths(".png")) {
    std::string bytes, refusal;
    EXPECT_FALSE(ReadPictureFile(p.path, bytes, refusal)) << p.name;
    EXPECT_NE(refusal.find(p.told), std::string::npos) << p.name << ": " << refusal;
  }
  EXPECT_TRUE(NoneWaited());
  std::string bytes, refusal;
  EXPECT_FALSE(ReadPictureFile(KALVO_SOURCE_DIR "/tests/data/pictures/bomb_20000.png", bytes, refusal));
  EXPECT_NE(refusal.find("20000 x 20000 pixels"), std::string::npos) << refusal;
  EXPECT_TRUE(bytes.empty());
}

TEST(PictureSize, EachFormatsHeaderGivesTheDimensions) {
  const std::string png = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\xfd\xe8\0\0\x01\x02", 24);
  const std::string bmp =
      std::string("BM", 2) + std::string(12, '\0') + std::string("\x28\0\0\0\x20\x03\0\0\x38\xff\xff\xff", 12);
  const std::string gif = GifOfFrames({{10000, 5}});
  const std::string jpeg = std::string("\xFF\xD8\xFF\xE0\0\x04\0\0\xFF\xC2\0\x11\x08\x01\x2c\x02\x58", 17);
  const struct {
    std::string bytes;
    std::int64_t width, height;
  } cases[] = {{png, 65000, 258}, {bmp, 800, 200}, {gif, 10000, 5}, {jpeg, 600, 300}};
  for (const auto& c : cases) {
    const PictureSize size = ProbePictureSize(c.bytes);
    EXPECT_TRUE(size.known) << c.bytes.substr(0, 3);
    EXPECT_EQ(size.width, c.width) << c.bytes.substr(0, 3);
    EXPECT_EQ(size.height, c.height) << c.bytes.substr(0, 3);
  }
  EXPECT_FALSE(ProbePictureSize("not an image").known);
  EXPECT_FALSE(ProbePictureSize(png.substr(0, 20)).known);  // a header cut short
  EXPECT_FALSE(ProbePictureSize(jpeg.substr(0, 12)).known);
}

// A GIF's frames are as large as their own descriptors say, whatever its screen says;
// only the first is decoded, so it is the one measured (with the screen), and found whole.
TEST(PictureSize, AGifIsMeasuredByItsFirstFrame) {
  const std::string bomb = GifOfFrames({{65535, 65535}});
  ASSERT_EQ(bomb.size(), 35u);
  const std::string withExtension = [] {
    std::string gif = GifOfFrames({{3, 2}});
    return gif.insert(19, std::string("\x21\xF9\x04\x01\x00\x00\x00\x00", 8));  // a graphic control block
  }();
  const struct {
    std::string bytes;
    bool known;
    std::int64_t width, height;
    std::size_t firstFrameEnd;
  } cases[] = {
      {bomb, true, 65535, 65535, 34},
      {GifOfFrames({{1, 1}, {65535, 65535}, {8000, 8000}}), true, 1, 1, 34},
      {GifOfFrames({{2, 3}}, 40, 1), true, 40, 3, 34},
      {withExtension, true, 3, 2, 42},
      {GifOfFrames({}), false, 0, 0, 0},     // no frame
      {bomb.substr(0, 30), false, 0, 0, 0},  // its frame's data cut short
      {bomb.substr(0, 20), false, 0, 0, 0},  // its descriptor cut short
  };
  for (const auto& c : cases) {
    const PictureSize size = ProbePictureSize(c.bytes);
    EXPECT_EQ(size.known, c.known) << c.bytes.size();
    if (!c.known) continue;
    EXPECT_EQ(size.format, PictureFormat::Gif);
    EXPECT_EQ(size.width, c.width) << c.bytes.size();
    EXPECT_EQ(size.height, c.height) << c.bytes.size();
    EXPECT_EQ(size.firstFrameEnd, c.firstFrameEnd) << c.bytes.size();
  }
}

// The bytes handed to the decoder: the first frame and the trailer, however many
// frames of whatever size follow it; a first frame beyond the bound is refused with its
// figures, before any decoding.
TEST_F(HostileFiles, OnlyAGifsFirstFrameIsHandedOn) {
  std::string bytes, refusal;
  PictureFormat format = PictureFormat::Unknown;
  const std::string frames = GifOfFrames({{1, 1}, {65535, 65535}, {8000, 8000}});
  ASSERT_TRUE(ReadPictureFile(dir.Write("frames.gif", frames).string(), bytes, refusal, &format)) << refusal;
  EXPECT_EQ(format, PictureFormat::Gif);
  EXPECT_EQ(bytes, GifOfFrames({{1, 1}}));
  // The largest first frame taken, and the smallest refused.
  EXPECT_TRUE(ReadPictureFile(dir.Write("largest.gif", GifOfFrames({{4096, 4096}})).string(), bytes, refusal));
  for (const auto& frame :
       {std::pair<int, int>{65535, 65535}, {16000, 16000}, {8000, 8000}, {4097, 4096}, {20000, 10}}) {
    const std::string first = GifOfFrames({frame, {1, 1}});
    EXPECT_FALSE(ReadPictureFile(dir.Write("first.gif", first).string(), bytes, refusal));
    const std::string figures = std::to_string(frame.first) + " x " + std::to_string(frame.second) + " pixels";
    EXPECT_NE(refusal.find(figures), std::string::npos) << refusal;
    EXPECT_TRUE(bytes.empty());
  }
}
