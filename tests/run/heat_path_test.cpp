/*
 * Tests the path from a heat-path result file on disk to the part records used by the program.
 * HptFile lays out a complete file from HptPart descriptions, and the tests write it under various
 * names, cut it short or change its bytes. Name splitting is checked first, then CFLDONECASE,
 * which gathers the files of one series into ordered cycles, then ReadHeatPathResult, which fills
 * HeatPathResults and keeps the case it opened. Messages collects what the readers report, while
 * RecordingHost supplies language texts and records log lines and shown messages.
 */
#include <gtest/gtest.h>

#include "run/heat_path_case.h"
#include "run/heat_path_reader.h"
#include "tests/support/fld_fixture.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"

namespace {

// One line of a part's heat balance. The difference is given rather than computed from in and out,
// so that a test can store 1e20, the mark for no value, in it.
struct Balance {
  std::string cause;
  double in, out, difference;
};
struct Contact {
  // Counted from 1 in the file, whereas the reader's ContactPart counts from 0.
  int part;  // solver part number
  double area, highest, lowest, mean;
};
// The tests fill this by position in nested braces, so the order of the fields must not change
// without changing FourParts.
struct HptPart {
  std::string name;
  int material;
  double volume, minimum, maximum, average;
  std::vector<Balance> balances;
  std::vector<Contact> contacts;
};

// A heat-path file laid out key by key as the solver writes it.
FldFixture HptFile(const std::vector<HptPart>& parts, const std::string& encoding = "UTF-8", bool dataEnd = true) {
  // The part count opens each per-part key as well as "NumberOfParts". The reader compares them
  // for the names key, so they have to agree in a valid file.
  const int n = static_cast<int>(parts.size());
  std::vector<double> volumes, minima, maxima, averages;
  // The four nested keys are built side by side in one pass over the parts and added to the file
  // later, in its key order.
  FldFixture names, heatBetween, tempBetween, balances;
  names.IntItem({n});
  heatBetween.IntItem({n});
  tempBetween.IntItem({n});
  balances.IntItem({n});
  for (const HptPart& p : parts) {
    volumes.push_back(p.volume);
    minima.push_back(p.minimum);
    maxima.push_back(p.maximum);
    averages.push_back(p.average);
    names.IntItem({p.material}).TextItem(p.name, 1024);
    // Contacts appear under two keys with the same count and the same part numbers. The heat
    // values are fixed filler, and the area and temperatures go under the second key.
    heatBetween.IntItem({static_cast<int>(p.contacts.size())});
    tempBetween.IntItem({static_cast<int>(p.contacts.size())});
    for (const Contact& c : p.contacts) {
      heatBetween.IntItem({c.part}).RealItem({0.5, 0.25, 0.25});
      tempBetween.IntItem({c.part}).RealItem({c.area, c.highest, c.lowest, c.mean});
    }
    balances.IntItem({static_cast<int>(p.balances.size())});
    for (const Balance& b : p.balances) {
      // The cause is written with width 20, not the 1024 used for names.
      balances.TextItem(b.cause, 20).RealItem({b.in, b.out, b.difference});
    }
  }
  FldFixture f;
  f.Head("BRNC-HPT", 3);
  f.KeyWith("Application", FldFixture().TextItem("VORTAN  "));
  f.KeyWith("ApplicationVersion", FldFixture().IntItem({12}));
  f.KeyWith("ReleaseDate", FldFixture().IntItem({20160412}));
  f.KeyWith("Encoding", FldFixture().TextItem(encoding, 32));
  f.KeyWith("Atmosphere", FldFixture().RealItem({20.0}));
  f.KeyWith("NumberOfMaterials", FldFixture().IntItem({2}));
  f.KeyWith("NameOfMaterials", FldFixture().IntItem({2}).TextItem("AIR", 1024).TextItem("FR4", 1024));
  f.KeyWith("NumberOfParts", FldFixture().IntItem({n}));
  f.KeyWith("MatAndNameOfParts", names);
  f.KeyWith("VolumeOfParts", FldFixture().IntItem({n}).RealItem(volumes));
  // Areas and positions are constants: their arrays must have one value per part, but no test here
  // looks at the values.
  f.KeyWith("AreaOfParts", FldFixture().IntItem({n}).RealItem(std::vector<double>(parts.size(), 1e-4)));
  FldFixture position;
  position.IntItem({n});
  for (int axis = 0; axis < 6; ++axis) position.RealItem(std::vector<double>(parts.size(), 0.01));
  f.KeyWith("PositionOfParts", position);
  f.KeyWith("Cycle", FldFixture().IntItem({1}).RealItem({0.0}));
  f.KeyWith("HBAL_BTW_PARTS", heatBetween);
  f.KeyWith("TEMP_BTW_PARTS", tempBetween);
  f.KeyWith("HBAL_PARTS", balances);
  f.KeyWith("MEIX_VAR", FldFixture().IntItem({n}).RealItem(minima).RealItem(maxima).RealItem(averages));
  f.KeyWith("ThermalCircuit", FldFixture().IntItem({2}).IntItem({3, 4}));
  // Leaving out the end mark gives a file whose keys are all complete and which is still refused.
  if (dataEnd) f.DataEnd();
  return f;
}

// Shared input of most tests below, which rely on its order and numbers. The second part touches
// the first twice, with different areas and temperatures, to show that repeated contacts are not
// merged, and the last part has no contacts.
std::vector<HptPart> FourParts() {
  return {
      {"AIR_REGION",
       1,
       1e-3,
       20.0,
       20.0,
       20.0,
       {{"heat transfer", 0, 2.0, -2.0}},
       {{2, 1e-4, 41.0, 39.0, 40.0}, {3, 1e-4, 30.0, 29.0, 29.5}}},
      {"基板",
       2,
       2e-6,
       25.0,
       55.5,
       45.25,
       {{"heat transfer", 0, 1.0, -1.0}, {"heat source(V)", 1.5, 0, 1.5}},
       {{1, 1e-4, 41.0, 39.0, 40.0}, {1, 2e-4, 46.0, 44.0, 45.5}, {3, 1e-5, 33.0, 31.0, 32.0}}},
      // The first qualifying cause has no value: no heat, though a later one has.
      {"U1",
       2,
       3e-7,
       26.0,
       60.0,
       50.0,
       {{"heat source(V)", 1e20, 0, 1e20}, {"thermal circuit", 2.0, 0, 2.0}},
       {{2, 1e-5, 33.0, 31.0, 32.0}}},
      {"U2", 2, 4e-7, 27.0, 33.0, 30.0, {{"thermal circuit", 0.75, 0, 0.75}}, {}},
  };
}

}  // namespace

// Digits after the last underscore become the cycle and keep their leading zeros; "x_1a" has a
// letter there and stays whole. A second extension is recognised when it is a number. In
// "x_01.hpt.abc" it is not, so "abc" is the extension and "x_01.hpt" the stem, which has no cycle
// because "01.hpt" is not all digits.
TEST(ResultFileNames, SplitIntoStemCycleAndExtensions) {
  struct Case {
    const char* name;
    ResultFileName parts;
  };
  const Case cases[] = {
      {"board_2.hpt", {"board", "2", "hpt", ""}},
      {"x_01.hpt.2", {"x", "01", "hpt", "2"}},
      {"x.hpt", {"x", "", "hpt", ""}},
      {"X_01.HPT", {"X", "01", "HPT", ""}},
      {"a_b_10.hpt", {"a_b", "10", "hpt", ""}},
      {"x_1a.hpt", {"x_1a", "", "hpt", ""}},
      {"x_01.hpt.abc", {"x_01.hpt", "", "abc", ""}},
      {"noext_5", {"noext", "5", "", ""}},
      {"x_.hpt", {"x_", "", "hpt", ""}},
  };
  for (const Case& c : cases) {
    // The name is printed with each failed comparison, as the loop alone would not tell which case
    // went wrong.
    const ResultFileName got = SplitResultFileName(c.name);
    EXPECT_EQ(got.stem, c.parts.stem) << c.name;
    EXPECT_EQ(got.cycleDigits, c.parts.cycleDigits) << c.name;
    EXPECT_EQ(got.extension, c.parts.extension) << c.name;
    EXPECT_EQ(got.secondExtension, c.parts.secondExtension) << c.name;
  }
}

TEST(HeatPathCase, IndexesTheSeriesInCycleOrder) {
  RecordingHost host;
  Messages said;
  TempDir dir;
  // All the files have the same content, so the cycles 1, 2 and 10 can come only from their names.
  const std::string file = HptFile(FourParts()).bytes();
  // Written out of order to show the sorting. "y_03.hpt" has another stem and "x_03.txt" another
  // extension, so neither joins the series.
  for (const char* name : {"x_10.hpt", "x_02.hpt", "x_01.hpt", "y_03.hpt", "x_03.txt"}) {
    dir.Write(name, file);
  }
  CFLDONECASE series;
  ASSERT_TRUE(series.Open(dir / "x_02.hpt", said));
  ASSERT_EQ(series.Cycles.size(), 3u);
  EXPECT_EQ(series.Cycles[0].Cycle, 1);
  EXPECT_EQ(series.Cycles[1].Cycle, 2);
  EXPECT_EQ(series.Cycles[2].Cycle, 10);
  // An index into Cycles, not a cycle number: cycle 2 is the second entry, at index 1.
  EXPECT_EQ(series.CurrentCycle, 1);
  EXPECT_EQ(series.Stem, "x");
  const CFLDONEFILE& x02 = series.Cycles[1].Files.at(0);
  EXPECT_EQ(x02.Path, dir / "x_02.hpt");
  EXPECT_EQ(x02.HeadVersion, 3);
  EXPECT_EQ(x02.ApplicationVersion, 12);
  EXPECT_EQ(x02.ReleaseDate, 20160412);
  // Taken from the "Cycle" key inside the file, which HptFile sets to 1, and thus independent of
  // the 2 in the file name.
  EXPECT_EQ(x02.CycleNumber, 1);
  EXPECT_EQ(x02.GetEncodingCode(), 3);  // "UTF-8" padded to 32 characters
  const CFLDONEOV& keys = x02.Blocks.at(0);
  // HptFile writes 18 keys before the end mark, with "MEIX_VAR" as the seventeenth. Adding or
  // moving a key there changes this count and the index 16 used below.
  ASSERT_EQ(keys.Items.size(), 18u);
  EXPECT_EQ(keys.Items[0].Title, "Application");
  EXPECT_EQ(keys.FindTitle("MEIX_VAR"), keys.Items[16].Start);
  EXPECT_EQ(keys.Items[16].ItemOffsets.size(), 5u);  // four items and the end header
  // A title must match as a whole; the beginning of one is not found. The end mark is not listed
  // among the keys either, and both give -1.
  EXPECT_EQ(keys.FindTitle("MEIX"), -1);
  EXPECT_EQ(keys.FindTitle("DataEnd"), -1);
  EXPECT_NE(
      std::find(host.logLines.begin(), host.logLines.end(), "Start seaching " + dir.path().string() + "/x_*.hpt..."),
      host.logLines.end());
}

// A broken file of another pass (left by a stopped solve or an earlier run) stays out
// of the case, without a message; the opened file's own cycle must read.
TEST(HeatPathCase, ABrokenFileOfAnotherCycleIsLeftOut) {
  RecordingHost host;
  Messages said;
  TempDir dir;
  const std::string file = HptFile(FourParts()).bytes();
  // One broken file lies before the opened cycle and one after it, cut at half its length and at
  // 40 bytes.
  dir.Write("x_01.hpt", file.substr(0, file.size() / 2));
  dir.Write("x_02.hpt", file);
  dir.Write("x_03.hpt", file.substr(0, 40));
  CFLDONECASE series;
  ASSERT_TRUE(series.Open(dir / "x_02.hpt", said));
  ASSERT_EQ(series.Cycles.size(), 1u);
  // Looked up through CurrentCycle because dropping cycle 1 moves cycle 2 to the front; an index
  // taken before the drop would point past the end.
  EXPECT_EQ(series.Cycles[series.CurrentCycle].Cycle, 2);
  // The streamed text is evaluated only if the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(said.empty()) << said.Texts().front();

  HeatPathResults results;
  EXPECT_EQ(ReadHeatPathResult(dir / "x_02.hpt", results, said), ResultReadStatus::Ok);
  EXPECT_EQ(results.PartsInfoList.size(), 4u);
  // The same damage that was passed over in silence above is an error with a message when the file
  // is the one asked for.
  EXPECT_FALSE(series.Open(dir / "x_01.hpt", said));
  EXPECT_FALSE(said.empty());
}

TEST(HeatPathCase, SplitCyclesSingleFilesAndLetterCase) {
  RecordingHost host;
  Messages said;
  TempDir dir;
  const std::string file = HptFile(FourParts()).bytes();
  // Part 2 is written and opened first, yet Files must begin with part 1: the order follows the
  // number in the second extension.
  dir.Write("x_01.hpt.2", file);
  dir.Write("x_01.hpt.1", file);
  CFLDONECASE split;
  ASSERT_TRUE(split.Open(dir / "x_01.hpt.2", said));
  ASSERT_EQ(split.Cycles.size(), 1u);
  ASSERT_EQ(split.Cycles[0].Files.size(), 2u);
  EXPECT_EQ(split.Cycles[0].Files[0].Path.filename(), "x_01.hpt.1");

  dir.Write("single.hpt", file);
  CFLDONECASE single;
  ASSERT_TRUE(single.Open(dir / "single.hpt", said));
  ASSERT_EQ(single.Cycles.size(), 1u);
  // A name without cycle digits counts as cycle 0.
  EXPECT_EQ(single.Cycles[0].Cycle, 0);

  dir.Write("board_2.hpt", file);
  // Stem and extension are matched without regard to letter case, so this file and "board_2.hpt"
  // form one series. Stem keeps the spelling of the file that was opened.
  dir.Write("BOARD_1.HPT", file);
  CFLDONECASE upper;
  ASSERT_TRUE(upper.Open(dir / "BOARD_1.HPT", said));
  EXPECT_EQ(upper.Stem, "BOARD");
  ASSERT_EQ(upper.Cycles.size(), 2u);
  EXPECT_EQ(upper.CurrentCycle, 0);
  EXPECT_EQ(upper.Cycles[1].Files[0].Path.filename(), "board_2.hpt");

  CFLDONECASE failed;
  // These three refusals are silent, unlike that of a broken file: two names do not exist, and the
  // third file has valid content but an extension that is not accepted.
  EXPECT_FALSE(failed.Open(dir / "missing_1.hpt", said));
  EXPECT_FALSE(failed.Open(dir / "x_01.hpt.2x", said));
  dir.Write("x_01.pcb", file);
  EXPECT_FALSE(failed.Open(dir / "x_01.pcb", said));
  EXPECT_TRUE(said.empty());
}

TEST(HeatPathReader, FillsOneRecordPerSolverPart) {
  RecordingHost host;
  Messages said;
  TempDir dir;
  HeatPathResults results;
  const auto path = dir.Write("T_01.hpt", HptFile(FourParts()).bytes());
  ASSERT_EQ(ReadHeatPathResult(path, results, said), ResultReadStatus::Ok);
  EXPECT_TRUE(said.empty());
  const auto& list = results.PartsInfoList;
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].Name, "AIR_REGION");
  EXPECT_EQ(list[1].Name, "基板");
  EXPECT_EQ(list[1].Volume, 2e-6);
  EXPECT_EQ(list[1].MaxTemp, 55.5);
  EXPECT_EQ(list[1].AvgTemp, 45.25);
  // Solver parts 1, 1 and 3 become indexes 0, 0 and 2. The order of the file and the repeated
  // contact are kept, so each entry lines up with the mean temperature at the same position.
  EXPECT_EQ(list[1].ContactPart, (std::vector<int>{0, 0, 2}));
  EXPECT_EQ(list[1].ContactMeanTemp, (std::vector<double>{40.0, 45.5, 32.0}));
  EXPECT_TRUE(list[3].ContactPart.empty());
  // Heat: none for heat transfer alone, the heat source's difference, 0 when the first
  // qualifying cause has no value, and a thermal circuit's difference.
  EXPECT_EQ(list[0].Heat, 0.0);
  EXPECT_EQ(list[1].Heat, 1.5);
  EXPECT_EQ(list[2].Heat, 0.0);
  EXPECT_EQ(list[3].Heat, 0.75);
  // The opened case stays available through the results after reading. It has one cycle because
  // the directory holds no other file.
  ASSERT_TRUE(results.CurrentCase);
  EXPECT_EQ(results.CurrentCase->Cycles.size(), 1u);
}

TEST(HeatPathReader, PrefersTheOlderKeyNamesAndKeepsWhatAFileLeavesOut) {
  RecordingHost host;
  Messages said;
  TempDir dir;
  HeatPathResults results;
  // Records left from an earlier reading, fewer than the file's three parts. The list has to grow,
  // and the old name and the 99.0 must give way to the new values.
  results.PartsInfoList.resize(2);
  results.PartsInfoList[1].MaxTemp = 99.0;
  results.PartsInfoList[1].Name = "old";
  FldFixture f;
  f.Head("BRNC-HPT", 3);
  f.KeyWith("Encoding", FldFixture().TextItem("UTF-8", 32));
  f.KeyWith("NumberOfParts", FldFixture().IntItem({3}));
  // Both spellings of the names key are present with different names, so the result shows which
  // one was used.
  f.KeyWith("MatAndNameOfParts", FldFixture()
                                     .IntItem({3})
                                     .IntItem({1})
                                     .TextItem("new", 1024)
                                     .IntItem({1})
                                     .TextItem("new", 1024)
                                     .IntItem({1})
                                     .TextItem("new", 1024));
  // The name "B  " also shows that trailing blanks are removed.
  f.KeyWith("Mat&NameOfParts", FldFixture()
                                   .IntItem({3})
                                   .IntItem({1})
                                   .TextItem("A", 1024)
                                   .IntItem({2})
                                   .TextItem("B  ", 1024)
                                   .IntItem({2})
                                   .TextItem("C", 1024));
  // Five values per array for three parts, as minima, maxima and averages. The second part's
  // maximum is therefore 7 and the third part's average 13.
  f.KeyWith(
      "MEIX_VAR",
      FldFixture().IntItem({5}).RealItem({1, 2, 3, 4, 5}).RealItem({6, 7, 8, 9, 10}).RealItem({11, 12, 13, 14, 15}));
  f.DataEnd();
  ASSERT_EQ(ReadHeatPathResult(dir.Write("a.hpt", f.bytes()), results, said), ResultReadStatus::Ok);
  const auto& list = results.PartsInfoList;
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].Name, "A");
  EXPECT_EQ(list[1].Name, "B");
  // A count above the number of records fills only the records there are.
  EXPECT_EQ(list[1].MaxTemp, 7.0);
  EXPECT_EQ(list[2].AvgTemp, 13.0);
  EXPECT_TRUE(said.empty());
}

TEST(HeatPathReader, NamesAreAnsiUnlessTheFileSaysUtf8) {
  RecordingHost host;
  Messages said;
  TempDir dir;
  std::vector<HptPart> parts = FourParts();
  // Stored as raw CP932 bytes, while the expected name is UTF-8: the reader converts names that
  // the file does not declare as UTF-8.
  parts[1].name = "\x8A\xEE\x94\xC2";  // "基板" in CP932
  HeatPathResults results;
  ASSERT_EQ(ReadHeatPathResult(dir.Write("a.hpt", HptFile(parts, "SJIS").bytes()), results, said),
            ResultReadStatus::Ok);
  EXPECT_EQ(results.PartsInfoList.at(1).Name, "基板");

  // A file named "Encoding" beside it overrides the file's own value.
  TempDir other;
  // The line ending after the value must not prevent it from being recognised. The part names are
  // UTF-8 here although the file's own key says "SJIS", so they come out right only if the
  // override wins.
  other.Write("Encoding", "UTF-8\r\n");
  ASSERT_EQ(ReadHeatPathResult(other.Write("a.hpt", HptFile(FourParts(), "SJIS").bytes()), results, said),
            ResultReadStatus::Ok);
  EXPECT_EQ(results.PartsInfoList.at(1).Name, "基板");
}

TEST(HeatPathReader, FailuresAreReportedAndLeaveNoResult) {
  RecordingHost host;
  Messages said;
  TempDir dir;
  HeatPathResults results;
  // Filled beforehand so that the empty list after the failure shows that old records are removed,
  // not just that none were added.
  results.PartsInfoList.resize(4);

  EXPECT_EQ(ReadHeatPathResult(dir / "T_01.hpt", results, said), ResultReadStatus::Missing);
  EXPECT_EQ(said.Texts(), std::vector<std::string>{"Parse error " + (dir / "T_01.hpt").string()});
  EXPECT_TRUE(results.PartsInfoList.empty());

  // The language table's text is used when it has one.
  host.texts["$PARSEERROR"] = "%s の解釈に失敗しました";
  said.clear();
  results.PartsInfoList.resize(4);
  const auto noEnd = dir.Write("n.hpt", HptFile(FourParts(), "UTF-8", false).bytes());
  EXPECT_EQ(ReadHeatPathResult(noEnd, results, said), ResultReadStatus::Broken);
  // The specific reason comes first and the general parse error with the path second.
  EXPECT_EQ(said.Texts(), (std::vector<std::string>{"This File is not valid (not found DataEnd) ",
                                                    noEnd.string() + " の解釈に失敗しました"}));
  EXPECT_TRUE(results.PartsInfoList.empty());

  // A part count that disagrees with "NumberOfParts" fails the reading, nothing more.
  FldFixture f;
  f.Head("BRNC-HPT", 3);
  f.KeyWith("NumberOfParts", FldFixture().IntItem({2}));
  // The key holds nothing but its count of 3, which already contradicts the 2 above.
  f.KeyWith("MatAndNameOfParts", FldFixture().IntItem({3}));
  f.DataEnd();
  said.clear();
  const auto mismatch = dir.Write("m.hpt", f.bytes());
  EXPECT_EQ(ReadHeatPathResult(mismatch, results, said), ResultReadStatus::Broken);
  EXPECT_EQ(said.size(), 1u);
  EXPECT_TRUE(host.messages.empty()) << "the caller shows what the reader said";
}

TEST(HeatPathReader, DamagedFilesNeverCrash) {
  RecordingHost host;
  Messages said;
  TempDir dir;
  const std::string whole = HptFile(FourParts()).bytes();
  std::vector<std::string> damaged;
  // Cut lengths start at 0, an empty file, and stay below the full size, so each copy lacks at
  // least its last byte.
  for (std::size_t cut = 0; cut < whole.size(); cut += 61) damaged.push_back(whole.substr(0, cut));
  for (std::size_t at = 0; at < whole.size(); at += 37) {
    std::string bytes = whole;
    // XOR with a nonzero mask is certain to change the byte, so no copy equals the original.
    bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
    damaged.push_back(bytes);
  }
  int failed = 0;
  for (const std::string& bytes : damaged) {
    HeatPathResults results;
    said.clear();
    // Success is allowed, because a changed byte may fall in a plain value that no check covers.
    // What counts is that a reported failure leaves no parts and at most two messages.
    if (ReadHeatPathResult(dir.Write("d.hpt", bytes), results, said) == ResultReadStatus::Ok) continue;
    ++failed;
    EXPECT_TRUE(results.PartsInfoList.empty());
    EXPECT_LE(said.size(), 2u);
  }
  // In effect, the cut files must all fail. With 1000 bytes there would be 17 cuts, from 0 to 976,
  // against 1000 / 61 = 16; if the size divides evenly, at least one changed copy has to fail too.
  EXPECT_GT(failed, static_cast<int>(whole.size() / 61));
}
