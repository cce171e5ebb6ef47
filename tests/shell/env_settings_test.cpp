/*
 * Checks the reader and writer of the settings file from both ends. Text written into a temporary
 * folder is loaded into EnvSettings and, when a pointer is given, FrameEnvSettings; the fields are
 * compared, and the pair is saved again and compared as raw bytes. The other cases feed odd lines,
 * absurd counts, a missing file and a null frame pointer. Each test makes its own folder and
 * settings objects, so none depends on another having run.
 */
#include "shell/env_settings.h"

#include <gtest/gtest.h>

#include "model/text_codec.h"
#include "tests/support/temp_dir.h"

namespace {

// A file as the program writes it, typed by hand: eight blanks, the key in 20
// columns, " =  ", the value, one blank, CR LF.
const char kGoldenFile[] =
    "        USERNAME             =  \"山田 太郎\" \r\n"
    "        WORKFOLDER           =  /home/u/work/ \r\n"
    "        LIBRARYFOLDER        =  /home/u/Library/ \r\n"
    "        CSVLIBPATH           =   \r\n"
    "        DELETE_AT_END2       =  0 \r\n"
    "        DELETE_NOVERIFY2     =  1 \r\n"
    "        MESH_SIZE            =  2.5 \r\n"
    "        SYUUSOKU             =  0.001 \r\n"
    "        GRID_SIZE1           =  1 \r\n"
    "        GRID_SIZE2           =  5 \r\n"
    "        GRIP_RATE            =  0 \r\n"
    "        ESTIMATE_TEMP        =  40.5 \r\n"
    "        CALC_NUM             =  3 \r\n"
    "        DIGIT_TEMP           =  1 \r\n"
    "        DIGIT_HEAT           =  2 \r\n"
    "        USE_ALERT            =  1 \r\n"
    "        TEMPERATURE_ERROR_MODE2 =  1 \r\n"
    "        DEFAULT_ATMS         =  20 \r\n"
    "        DEFAULT_LAYER_NUM    =  4 \r\n"
    "        DEFAULT_REF_LAYER_DZ =  0.035 \r\n"
    "        DEFAULT_ALL_DX       =  1e+020 \r\n"
    "        DEFAULT_ALL_DY       =  100 \r\n"
    "        DEFAULT_ALL_DZ       =  3.35 \r\n"
    "        DEFAULT_APPLY_EACH   =  1 \r\n"
    "        DEFAULT_STRS_NUM     =  2 \r\n"
    "        DEFAULT_STR000001    =  \"4 1 LDZ 0.07\" \r\n"
    "        DEFAULT_STR000002    =  \"4\t2\tRDZ\t0.5\" \r\n"
    "        USE_RENAMEWHENXMLSAVED =  0 \r\n";

}  // namespace

TEST(EnvFile, ReadsAndRewritesTheProgramsOwnFileByteForByte) {
  TempDir dir;
  // The literal is UTF-8 but the file on disk is CP932, so the load has to decode it: USERNAME is
  // compared below as UTF-8 text.
  const std::string golden = Utf8ToCp932(kGoldenFile);
  const auto in = dir.Write("in.env", golden);
  EnvSettings env;
  FrameEnvSettings frame;
  LoadEnvFile(in, env, &frame);

  EXPECT_EQ(env.USERNAME, "山田 太郎");
  EXPECT_EQ(env.WORKFOLDER, "/home/u/work/");
  EXPECT_EQ(env.CSVLIBPATH, "");
  EXPECT_EQ(env.DELETE_AT_END2, 0);
  EXPECT_EQ(env.DELETE_NOVERIFY2, 1);
  EXPECT_EQ(env.MESH_SIZE, 2.5);
  // The file spells this 1e+020, with three exponent digits. The byte comparison below holds only
  // if saving writes that form again, not 1e+20.
  EXPECT_EQ(env.DEFAULT_ALL_DX, 1e20);
  // The tabs inside the quotes belong to the value and must come back as tabs, not blanks.
  EXPECT_EQ(env.DefaultStrs[1], "4\t2\tRDZ\t0.5");
  EXPECT_EQ(env.GRIP_RATE, 0.0);
  EXPECT_EQ(frame.ESTIMATE_TEMP, 40.5);
  EXPECT_EQ(frame.CALC_NUM, 3);
  EXPECT_EQ(env.DEFAULT_APPLY_EACH, 1);
  ASSERT_EQ(env.DefaultStrs.size(), 2u);
  EXPECT_EQ(env.DefaultStrs[0], "4 1 LDZ 0.07");

  const auto out = dir / "out.env";
  // Saving must reproduce the layout too. MESH_SIZE is padded to 20 columns, while
  // TEMPERATURE_ERROR_MODE2, with 23 characters, is written whole and pushes its equals sign to
  // the right.
  ASSERT_TRUE(SaveEnvFile(out, env, &frame));
  const std::string expected = golden;
  EXPECT_EQ(TempDir::Read(out), expected);

  // Fresh objects make the second round depend only on what the saved file holds, not on values
  // left from the first load.
  EnvSettings again;
  FrameEnvSettings frameAgain;
  LoadEnvFile(out, again, &frameAgain);
  ASSERT_TRUE(SaveEnvFile(dir / "again.env", again, &frameAgain));
  EXPECT_EQ(TempDir::Read(dir / "again.env"), expected);
}

TEST(EnvFile, LineForms) {
  TempDir dir;
  // The lower-case mesh_size line comes after MESH_SIZE, so a reader that ignored letter case
  // would end with 9 instead of 2.5.
  const auto file = dir.Write("e.env",
                              "USERNAME = Taro Yamada\r\n"
                              "MESH_SIZE=2.5\n"
                              "        mesh_size = 9\r\n"
                              "GRID_SIZE1 = abc\r\n"
                              "GRID_SIZE2 7\r\n"
                              "WORKFOLDER = \"/a b/c=d/\"\r\n"
                              "\r\n"
                              "DEFAULT_STRS_NUM = 2\r\n"
                              "DEFAULT_STR000003 = 4 3 LRT 1\r\n"
                              "DEFAULT_STR000002 = x\r\n"
                              "CALC_NUM = 7\r\n");
  EnvSettings env;
  FrameEnvSettings frame;
  LoadEnvFile(file, env, nullptr);
  EXPECT_EQ(env.USERNAME, "Taro");         // unquoted: up to the blank
  EXPECT_EQ(env.MESH_SIZE, 2.5);           // no blanks around "="
  EXPECT_EQ(env.GRID_SIZE1, 0.0);          // no number
  // 5 is the value the field had before the load; the 7 on the line is not taken.
  EXPECT_EQ(env.GRID_SIZE2, 5.0);          // no "=": nothing
  // The quotes also keep the blank in the value, where the unquoted USERNAME stops at its first
  // one.
  EXPECT_EQ(env.WORKFOLDER, "/a b/c=d/");  // only the first "=" separates
  // Stops the test before the index below could run past a shorter list.
  ASSERT_EQ(env.DefaultStrs.size(), 2u);
  EXPECT_EQ(env.DefaultStrs[1], "x");  // number 3 is beyond the count
  // Without the main frame its keys are skipped; with it they apply.
  LoadEnvFile(file, env, &frame);
  EXPECT_EQ(frame.CALC_NUM, 7);
}

TEST(EnvFile, PresetCountIsCappedAndMissingFileChangesNothing) {
  TempDir dir;
  const auto file = dir.Write("big.env", "DEFAULT_STRS_NUM = 2000000000\r\nDEFAULT_STRS_NUM = -1\r\n");
  EnvSettings env;
  LoadEnvFile(file, env, nullptr);
  // 2000000000 is cut to the cap, and the -1 on the next line leaves the list at that size.
  EXPECT_EQ(env.DefaultStrs.size(), static_cast<std::size_t>(kMaxDefaultStrs));

  EnvSettings untouched;
  LoadEnvFile(dir / "missing.env", untouched, nullptr);
  // 3.0 is what a newly made EnvSettings holds.
  EXPECT_EQ(untouched.MESH_SIZE, 3.0);
  // The parent folders do not exist: saving reports false and does not create them.
  EXPECT_FALSE(SaveEnvFile(dir / "no" / "such" / "kalvo.env", untouched, nullptr));
}

TEST(EnvFile, WithoutTheFrameItsKeysAreNotWritten) {
  TempDir dir;
  EnvSettings env;
  ASSERT_TRUE(SaveEnvFile(dir / "k.env", env, nullptr));
  const std::string text = TempDir::Read(dir / "k.env");
  EXPECT_EQ(text.find("CALC_NUM"), std::string::npos);
  EXPECT_EQ(text.find("TEMPERATURE_ERROR_MODE2"), std::string::npos);
  // The keys outside the frame are still written, here with the value a new EnvSettings starts
  // with.
  EXPECT_NE(text.find("        SYUUSOKU             =  0.001 \r\n"), std::string::npos);
}
