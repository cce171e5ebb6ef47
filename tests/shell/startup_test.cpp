/*
 * Checks the steps from launch to a prepared program: start options, window and splash choices,
 * language, the settings store, and PrepareApplication, which fills an AppState from a ConfigStore
 * and StartupInputs. The small functions are called directly with numbers. The
 * PrepareApplicationTest cases work in a temporary folder: they first lay out the registry, the
 * home folder or obstacles in it, then run the start, then look at the AppState and at what is on
 * disk. A second call of PrepareApplication with the same store stands for the next start.
 */
#include "shell/startup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "shell/app_state.h"
#include "shell/config_store.h"
#include "shell/manual_pages.h"
#include "shell/shell_paths.h"
#include "tests/support/hostile_paths.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"

// The two options treat the first argument differently: /eula counts even there, but /nosplash is
// looked for only after it, where the program path normally stands.
TEST(StartOptions, OptionsIgnoreCaseAndSplashSkipsTheProgramPath) {
  EXPECT_TRUE(ParseStartOptions({"kalvo", "/eula"}).showEula);
  EXPECT_TRUE(ParseStartOptions({"/EULA"}).showEula);
  EXPECT_TRUE(ParseStartOptions({"kalvo", "x", "/NoSplash"}).noSplash);
  EXPECT_FALSE(ParseStartOptions({"/nosplash"}).noSplash);
  const StartOptions none = ParseStartOptions({"kalvo", "board.kalvo"});
  EXPECT_FALSE(none.showEula || none.noSplash);
}

// cx and cy are the middle of the chosen monitor, not a corner. The size is 1150 x 800 times the
// scale factor, cut to the monitor: at 1.5 it would be 1725 x 1200, and a height of 1080 leaves
// 1725 x 1080. The monitor left of the primary has negative coordinates, and its middle is -512.
TEST(StartupWindow, SizeAndPlaceFollowTheMonitorUnderTheCursor) {
  const ScreenRect primary{0, 0, 1920, 1080};
  const std::vector<ScreenRect> monitors = {primary, {1920, 0, 3200, 1024}, {-1024, 0, 0, 768}};
  const struct {
    int x, y;
    double dpi;
    StartupWindow expected;
  } cases[] = {
      {2000, 10, 1.0, {2560, 512, 1150, 800}},
      {-10, 10, 1.0, {-512, 384, 1024, 768}},
      {100, 100, 1.5, {960, 540, 1725, 1080}},
      {9999, 9999, 1.0, {960, 540, 1150, 800}},  // under no monitor: the primary
  };
  for (const auto& c : cases) {
    const StartupWindow w = ComputeStartupWindow(monitors, c.x, c.y, primary, c.dpi);
    EXPECT_EQ(w.cx, c.expected.cx);
    EXPECT_EQ(w.cy, c.expected.cy);
    EXPECT_EQ(w.width, c.expected.width);
    EXPECT_EQ(w.height, c.expected.height);
  }
}

TEST(StartupWindow, EditDialogsHangInTheBoardViewsTopRightCorner) {
  const ScreenRect view{450, 180, 1050, 700};
  // The right and top edges are taken from the view and the size is laid off from there: left is
  // 1050 - 300 = 750 and bottom is 180 + 200 = 380.
  const ScreenRect at = EditDialogRect(view, 300, 200);
  EXPECT_EQ(at.left, 750);
  EXPECT_EQ(at.top, 180);
  EXPECT_EQ(at.right, 1050);
  EXPECT_EQ(at.bottom, 380);
  EXPECT_EQ(EditDialogRect(view, 700, 200).left, 350);  // wider than the view: the right edges still meet
}

TEST(StartupWindow, SeasonalSplashRunsFifteenthToTwentyFifthOfDecember) {
  std::tm date{};
  // Months count from 0, so 11 is December. The days tried lie on both sides of each limit, and
  // both limits belong to the season.
  date.tm_mon = 11;
  for (int day : {14, 15, 25, 26}) {
    date.tm_mday = day;
    EXPECT_EQ(IsSeasonalSplash(date), day == 15 || day == 25) << day;
  }
  date.tm_mon = 10;
  // The 20th lies inside the range of days, so only the month can rule this date out.
  date.tm_mday = 20;
  EXPECT_FALSE(IsSeasonalSplash(date));
  EXPECT_EQ(SplashPictureResource(0, false), "splash/400.png");
  EXPECT_EQ(SplashPictureResource(0, true), "splash/401.png");
  EXPECT_EQ(SplashPictureResource(1, true), "splash/403.png");
}

TEST(AppState, FacesColumnsAndLanguageCodes) {
  EXPECT_EQ(FontFacesFor(1).FontFaceFixed, "Courier");
  EXPECT_EQ(FontFacesFor(1).FontFaceUI, "Arial");
  EXPECT_EQ(FontFacesFor(0).FontFaceMain, "メイリオ");
  const auto columns = PartsListColumnRows(1);
  ASSERT_EQ(columns.size(), 26u);
  EXPECT_EQ(columns[0].key, "$POINTER$");
  EXPECT_EQ(columns[25].caption, "Convection correction factor");
  EXPECT_EQ(PartsListColumnRows(0)[12].caption, "許容温度[℃]");
  AppState app;
  // DetectLanguage can return 2, but the interface has texts for 0 and 1 here; SetUILanguage turns
  // 2 into 1, English.
  SetUILanguage(app, 2);
  EXPECT_EQ(app.UILanguage, 1);
}

TEST(ShellPaths, LanguageMarkersAndLocale) {
  TempDir dir;
  // No marker file exists yet, so the Windows language number decides: 1033 is US English, 1041
  // Japanese and 2052 simplified Chinese.
  EXPECT_EQ(DetectLanguage(dir.path(), 1033), 1);
  EXPECT_EQ(DetectLanguage(dir.path(), 1041), 0);
  EXPECT_EQ(DetectLanguage(dir.path(), 2052), 2);
  // The marker files pile up in the same folder from here on, so the order of the writes shows
  // their rank: any marker beats the language number, eng beats chs, and jpn beats both.
  dir.Write("brenic_lang_chs", "");
  EXPECT_EQ(DetectLanguage(dir.path(), 1041), 2);
  dir.Write("brenic_lang_eng", "");
  EXPECT_EQ(DetectLanguage(dir.path(), 1041), 1);
  dir.Write("brenic_lang_jpn", "");
  EXPECT_EQ(DetectLanguage(dir.path(), 1033), 0);
}

TEST(ConfigStore, ValuesAreFoundWithoutRegardToCase) {
  TempDir dir;
  const ConfigStore store(dir / "sub" / "registry.conf");
  // Neither the file nor its folder exists yet. Reading must then simply find nothing, and the
  // first Write has to create both.
  EXPECT_FALSE(store.Read("software/BRENIC/KALVO2/kalvo", "EnvHomeDirectory"));
  ASSERT_TRUE(store.Write("Software/Brenic/KALVO2/kalvo", "EnvHomeDirectory", "/tmp/x"));
  ASSERT_TRUE(store.Write("Software/Brenic/Tools/kalvo", "EndUserAgreement2", ""));
  // The same key and name in other letter case must replace the earlier value, not stand beside
  // it; otherwise the read below could still find /tmp/x.
  ASSERT_TRUE(store.Write("SOFTWARE/brenic/kalvo2/KALVO", "envhomedirectory", "/tmp/y"));
  EXPECT_EQ(store.Read("software/BRENIC/KALVO2/kalvo", "EnvHomeDirectory"), "/tmp/y");
  EXPECT_EQ(store.Read("software/brenic/tools/kalvo", "endUserAgreement2"), "");
  EXPECT_TRUE(ReadEulaAccepted(store, "kalvo"));
  // The agreement is kept per program name, so accepting it for kalvo says nothing about another
  // name.
  EXPECT_FALSE(ReadEulaAccepted(store, "other"));
}

// Googletest builds a new fixture object for each test, so each one starts with its own temporary
// folder and no settings from another test.
class PrepareApplicationTest : public ::testing::Test {
 protected:
  // The bin folder is named but not created, so unless a test puts a marker file there, language
  // number 1033 leads to English. The temporary folder is given with a closing slash, which
  // AppState::TempFolder must not keep.
  StartupInputs Inputs() const {
    StartupInputs in;
    in.exePath = dir_ / "bin" / "kalvo";
    in.configFolder = dir_ / "config";
    in.tempFolder = dir_.path().string() + "/";
    in.userName = "taro";
    in.systemLanguageId = 1033;
    return in;
  }
  TempDir dir_;
};

TEST_F(PrepareApplicationTest, FirstStartCreatesTheHomeFolderAndItsLibrary) {
  const ConfigStore store(dir_ / "config" / "Brenic" / "registry.conf");
  AppState app;
  PrepareApplication(app, store, Inputs());
  // With no home folder in the registry, the home folder is built below the configuration folder.
  const std::string home = (dir_ / "config").string() + "/Brenic/KALVO2/kalvo/";
  EXPECT_EQ(app.HomeFolderPath, home);
  EXPECT_TRUE(std::filesystem::is_directory(home));
  EXPECT_TRUE(std::filesystem::is_directory(home + "Library/"));
  // Masking with others_all leaves the rights of users outside the owner and group; none of them
  // may be set on the home folder.
  EXPECT_EQ(std::filesystem::status(home).permissions() & std::filesystem::perms::others_all,
            std::filesystem::perms::none);
  // With no kalvo.env in the home folder, the work folder, library folder and CSV library path are
  // derived from the home folder.
  EXPECT_EQ(app.EnvSettings.WORKFOLDER, home);
  EXPECT_EQ(app.EnvSettings.LIBRARYFOLDER, home + "Library/");
  EXPECT_EQ(app.EnvSettings.CSVLIBPATH, home + "CSVlibrary.csv");
  EXPECT_EQ(app.EnvSettings.USERNAME, "taro");
  EXPECT_EQ(app.TempFolder, dir_.path().string());
  EXPECT_EQ(app.UILanguage, 1);
  EXPECT_EQ(app.LanguageTable.Translate("$CANCEL", 1), "Cancel");
  EXPECT_EQ(app.PartsListColumns.size(), 26u);
}

TEST_F(PrepareApplicationTest, ConfiguredHomeFolderAndEnvironmentFileApply) {
  const ConfigStore store(dir_ / "registry.conf");
  const std::string home = (dir_ / "myhome").string();
  // The key is written with BRENIC in capitals and the path without a closing slash.
  // PrepareApplication must find the key all the same and add the slash, since file names are
  // appended directly to HomeFolderPath.
  store.Write("Software/BRENIC/KALVO2/kalvo", "EnvHomeDirectory", home);
  std::filesystem::create_directories(home);
  dir_.Write("myhome/kalvo.env", "MESH_SIZE = 2.5\r\nWORKFOLDER = /w/\r\nCALC_NUM = 9\r\n");
  std::filesystem::create_directories(dir_ / "bin");
  // The marker lies beside the program file, and it must win over language number 1033 from
  // Inputs(), which would give English.
  dir_.Write("bin/brenic_lang_jpn", "");
  AppState app;
  PrepareApplication(app, store, Inputs());
  EXPECT_EQ(app.HomeFolderPath, home + "/");
  EXPECT_EQ(app.EnvSettings.MESH_SIZE, 2.5);
  EXPECT_EQ(app.EnvSettings.WORKFOLDER, "/w/");
  EXPECT_EQ(app.UILanguage, 0);
  EXPECT_EQ(app.Fonts.FontFaceFixed, "ＭＳ ゴシック");
}

// The manual pages of both languages come out of the program's own cabinets at every
// start, and they are the pages kept with the sources.
TEST_F(PrepareApplicationTest, EveryStartUnpacksBothManuals) {
  RecordingHost host;
  const ConfigStore store(dir_ / "registry.conf");
  AppState app;
  PrepareApplication(app, store, Inputs());
  const std::string sources = std::string(KALVO_SOURCE_DIR) + "/resources/manual/";
  for (int language : {0, 1}) {
    // The page's folder has the same name below the home folder and in the sources, so that name
    // leads to the page to compare with. The stylesheet exists once in the sources and is unpacked
    // beside the page of each language.
    const std::filesystem::path page = ManualPagePath(app.HomeFolderPath, language);
    const std::string pages = page.parent_path().filename().string();
    ASSERT_TRUE(std::filesystem::exists(page)) << page;
    for (const auto& [unpacked, source] : {std::pair(page, sources + pages + "/" + page.filename().string()),
                                           std::pair(page.parent_path() / "manual.css", sources + "manual.css")}) {
      EXPECT_EQ(TempDir::Read(unpacked), TempDir::Read(source))
          << "the built-in manual is older than " << source << ": run kalvo_make_manuals";
    }
  }
  // An edited or damaged page is put right by the next start.
  const std::string english = ManualPagePath(app.HomeFolderPath, 1);
  // dir_.Write takes a path relative to the temporary folder, so the absolute page path has to be
  // converted first.
  dir_.Write(std::filesystem::relative(english, dir_.path()).string(), "damaged");
  PrepareApplication(app, store, Inputs());
  EXPECT_NE(TempDir::Read(english), "damaged");
  EXPECT_TRUE(host.messages.empty());
}

// A manual that cannot be unpacked is left out without a word; the other one and the
// rest of the start are not held up.
TEST_F(PrepareApplicationTest, AManualThatCannotBeUnpackedIsLeftOutQuietly) {
  RecordingHost host;
  const ConfigStore store(dir_ / "registry.conf");
  const std::string home = (dir_ / "config").string() + "/Brenic/KALVO2/kalvo/";
  std::filesystem::create_directories(home);
  // A plain file occupies the name of the Japanese manual's folder, so that folder can't be made.
  // It has to be there before the start runs.
  dir_.Write("config/Brenic/KALVO2/kalvo/HTML_Kalvo_Jpn", "a file where the folder belongs");
  dir_.Write("config/Brenic/KALVO2/kalvo/kalvo.env", "MESH_SIZE = 2.5\r\n");
  AppState app;
  PrepareApplication(app, store, Inputs());
  EXPECT_FALSE(std::filesystem::exists(ManualPagePath(home, 0)));
  EXPECT_TRUE(std::filesystem::exists(ManualPagePath(home, 1)));
  // The operand after << is evaluated only if the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(host.messages.empty()) << host.messages.front();
  EXPECT_TRUE(std::filesystem::is_directory(home + "Library/"));
  // The mesh size comes from the kalvo.env written above, which shows that the environment file is
  // still applied although one manual failed.
  EXPECT_EQ(app.EnvSettings.MESH_SIZE, 2.5);
}

// The manual pages written at every start go into folders of their own below the home
// folder: a link planted there, in the place of a page or of the pages' folder, is
// replaced, and what it leads to is left as it was.
TEST_F(PrepareApplicationTest, TheManualPagesAreNeverWrittenThroughALink) {
  RecordingHost host;
  const ConfigStore store(dir_ / "registry.conf");
  const std::string home = (dir_ / "config").string() + "/Brenic/KALVO2/kalvo/";
  const std::filesystem::path victim = dir_.Write("elsewhere/victim.htm", "keep me");
  const std::filesystem::path japanese = ManualPagePath(home, 0), english = ManualPagePath(home, 1);
  std::filesystem::create_directories(japanese.parent_path());
  // The two languages try two kinds of link: for Japanese the page itself is a link to the victim,
  // for English the folder that holds the page is a link to the victim's folder.
  std::filesystem::create_symlink(victim, japanese);
  // Only the folder above is created, because the page folder's own name must be free for the
  // link.
  std::filesystem::create_directories(english.parent_path().parent_path());
  std::filesystem::create_directory_symlink(victim.parent_path(), english.parent_path());
  AppState app;
  PrepareApplication(app, store, Inputs());
  EXPECT_EQ(TempDir::Read(victim), "keep me");
  // The victim's content alone would not show files unpacked beside it through the folder link, so
  // the entries are counted as well: the victim must still be alone.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(victim.parent_path()), {}), 1);
  for (const std::filesystem::path& page : {japanese, english}) {
    // symlink_status looks at the entry itself. Plain status would follow a link and report a
    // regular file even if the link had survived.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(page))) << page;
    EXPECT_FALSE(std::filesystem::is_symlink(page.parent_path())) << page;
  }
  // A link in the place of a manual's own folder, at the next start.
  const std::filesystem::path manualFolder = japanese.parent_path().parent_path();
  // The first start left a real folder here, which has to go before a link can take its name.
  std::filesystem::remove_all(manualFolder);
  std::filesystem::create_directory_symlink(victim.parent_path(), manualFolder);
  PrepareApplication(app, store, Inputs());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(victim.parent_path()), {}), 1);
  EXPECT_FALSE(std::filesystem::is_symlink(manualFolder));
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(japanese)));
}

// The program's own settings files, the registry and the list of report folders, are
// read by the road: a pipe, a device or a folder under their names is told with the
// reason and never waited for, and the start goes on.
TEST_F(PrepareApplicationTest, SettingsFilesThatAreNoFilesAreToldAndNeverWaitedFor) {
  RecordingHost host;
  const std::string home = (dir_ / "config").string() + "/Brenic/KALVO2/kalvo/";
  std::filesystem::create_directories(home);
  // The feeders are kept until after the loop, because Fed() is asked of each of them at the end.
  std::vector<std::unique_ptr<FifoFeeder>> feeders;
  const struct {
    const char* name;
    std::string told;
  } cases[] = {{"device", "device"}, {"folder", "folder"}, {"huge", "more than"}, {"pipe", "pipe"}};  // the pipe last:
  // its feeder would feed whatever is put under the name after it
  for (const auto& c : cases) {
    // Each case has a registry folder of its own, while the home folder is shared; that is why the
    // list of report folders is removed in each round.
    const std::filesystem::path registry = dir_ / c.name / "registry.conf";
    std::filesystem::create_directories(registry.parent_path());
    const std::string kind = c.name;
    if (kind == "pipe") feeders.push_back(std::make_unique<FifoFeeder>(registry));
    if (kind == "device") std::filesystem::create_symlink("/dev/zero", registry);
    if (kind == "folder") std::filesystem::create_directories(registry);
    // 1 << 30 bytes is 1 GiB. The file is extended by resize_file and not written out, so setting
    // up the case costs little time.
    if (kind == "huge") std::filesystem::resize_file(dir_.Write(c.name + std::string("/registry.conf"), ""), 1 << 30);
    // The list of report folders is as much no file.
    std::filesystem::remove_all(home + "report-folders.txt");
    if (kind == "pipe") feeders.push_back(std::make_unique<FifoFeeder>(home + "report-folders.txt"));
    if (kind == "device") std::filesystem::create_symlink("/dev/zero", home + "report-folders.txt");
    const auto start = std::chrono::steady_clock::now();
    const ConfigStore store(registry);
    // A registry that can't be read counts as one without the agreement. Problem() must then name
    // both the path and the kind of obstacle, so that the user can find it.
    EXPECT_FALSE(ReadEulaAccepted(store, "kalvo")) << c.name;
    EXPECT_NE(store.Problem().find(registry.string()), std::string::npos) << c.name << ": " << store.Problem();
    EXPECT_NE(store.Problem().find(c.told), std::string::npos) << c.name << ": " << store.Problem();
    // Writing has to fail too and not put a new file in the obstacle's place; for the pipe this is
    // checked again after the loop.
    EXPECT_FALSE(store.Write("Software/Brenic/Tools/kalvo", "EndUserAgreement2", "")) << c.name;
    AppState app;
    PrepareApplication(app, store, Inputs());
    EXPECT_EQ(app.HomeFolderPath, home) << c.name;
    // The limit covers both reading the registry and the whole start. /dev/zero never ends, so a
    // plain read to the end of the file would not return.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.name;
  }
  // A feeder that has fed means something read from its pipe, which must not happen for the
  // registry or for the list.
  for (const auto& feeder : feeders) EXPECT_FALSE(feeder->Fed());
  EXPECT_TRUE(std::filesystem::is_fifo(dir_ / "pipe" / "registry.conf"));
}

// The folder is appended as it stands, so the home path must already end in a slash, as
// HomeFolderPath does after PrepareApplication.
TEST(ManualPagePath, FollowsTheInterfaceLanguage) {
  EXPECT_EQ(ManualPagePath("/h/", 1), "/h/HTML_Kalvo_Eng/KALVO_manual_eng/KALVO_manual_eng.htm");
  EXPECT_EQ(ManualPagePath("/h/", 0), "/h/HTML_Kalvo_Jpn/KALVO_manual_jpn/KALVO_manual_jpn.htm");
}
