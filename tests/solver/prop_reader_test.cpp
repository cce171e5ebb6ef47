/*
 * Checks the reading of conductivities from a file of big-endian records against a tiny grid held
 * in memory. The fixture builds the file from nested helpers, cells within a section within a
 * material within the file, and gives the reader callbacks onto its own vectors. A read first
 * presets the file materials to the absent mark and then runs the reader; the outcome shows in the
 * returned stop, the values per cell, the material triples and the collected listing lines. The
 * last test calls the preset alone.
 */
#include "solver/prop_reader.h"

#include <gtest/gtest.h>

#include "tests/solver/be_bytes.h"
#include "tests/support/temp_dir.h"

using namespace be_bytes;

namespace {

// A 2 x 2 x 1 grid. Material 1 has a constant conductivity, material 2 comes from file;
// cell (2, 2, 1) is of material 1, the other three of material 2.
class PropFixture : public ::testing::Test {
 protected:
  PropFixture() {
    inputs_.im = 2;
    inputs_.jm = 2;
    inputs_.km = 1;
    inputs_.nfluid = 0;
    inputs_.nmat = 2;
    // Cells are stored with i running fastest: (2, 2, 1) is at (2 - 1) * 2 + (2 - 1) = 3, the one
    // entry holding material 1. k is left out because the grid has a single layer.
    inputs_.cell_material = [this](int i, int j, int k) { return mat_[(j - 1) * 2 + (i - 1)]; };
    inputs_.material_kind = [this](int m) { return kinds_[m]; };
    // The reference return type is needed: without it the lambda would return a copy, and values
    // written through the callback would not reach triples_.
    inputs_.conductivity = [this](int m) -> std::array<double, 3>& { return triples_[m]; };
  }

  static std::string Cell(int mdr, int i, int j, int k, double x, double y, double z) {
    return Rec(Int(mdr) + Int(i) + Int(j) + Int(k) + Real(x) + Real(y) + Real(z));
  }
  static std::string CellEnd() { return Cell(-999, 0, 0, 0, 0, 0, 0); }
  static std::string Section(const std::string& cells) {
    return Rec(Padded("cap:anisotropy", 32)) + Rec(Int(0)) + cells + CellEnd() + Rec(Int(-999));
  }
  static std::string Material(int m, const std::string& cells) {
    return Rec(Int(m)) + Section(cells) + Rec(Padded("exit", 32));
  }
  static std::string File(const std::string& materials, int real_size = 8) {
    return Rec(Int(real_size)) + materials + Rec(Int(-999));
  }
  // The three cells of material 2, each given once.
  static std::string AllCells() {
    return Cell(0, 1, 1, 1, 1, 2, 3) + Cell(0, 2, 1, 1, 4, 1, 5) + Cell(0, 1, 2, 1, 2, 2, 2);
  }

  PropReadStop Read(const std::string& bytes) { return ReadPath((dir_ / "board.prop").string(), bytes); }
  PropReadStop ReadPath(const std::string& path, const std::string& bytes) {
    // Empty bytes write nothing, which lets a test pass a path that has no file behind it.
    if (!bytes.empty()) dir_.Write("board.prop", bytes);
    // Presetting before each read puts the triple of material 2 back to the absent mark, so maxima
    // from an earlier read in the same test cannot carry over.
    EXPECT_TRUE(PresetFileMaterials(inputs_));
    return ReadPropFile(path, inputs_, cells_, [this](const std::string& l) { lines_.push_back(l); });
  }
  double CellValue(int i, int j, int c) const { return cells_[3 * ((j - 1) * 2 + (i - 1)) + c]; }

  TempDir dir_;
  PropReadInputs inputs_;
  std::vector<int> mat_{2, 2, 2, 1};
  std::vector<int> kinds_{0, 0, kMaterialKindFromFile};
  std::vector<std::array<double, 3>> triples_{{0, 0, 0}, {0.4, 0.4, 0.4}, {0, 0, 0}};
  std::vector<double> cells_;
  std::vector<std::string> lines_;
};

const std::vector<std::string> kHeadLines = {
    " *** PROP FILE READ (START) ***",
    "     --- CHECKING UNMATCHED MAT NO.IN PROP FILE ---",
    "        S FILE   PROP FILE",
    "           MAT         MAT  BLOCK  MDR         I         J         K",
};

std::vector<std::string> With(std::vector<std::string> lines, std::initializer_list<std::string> more) {
  lines.insert(lines.end(), more);
  return lines;
}

}  // namespace

TEST_F(PropFixture, StoresEveryCellAndRaisesTheMaterialTripleToItsLargestValues) {
  const PropReadStop stop = Read(File(Material(2, AllCells())));
  EXPECT_EQ(stop.number, 0) << stop.message;
  EXPECT_EQ(CellValue(1, 1, 0), 1.0);
  EXPECT_EQ(CellValue(2, 1, 2), 5.0);
  EXPECT_EQ(CellValue(1, 2, 1), 2.0);
  EXPECT_EQ(CellValue(2, 2, 0), kPropAbsent);  // material 1 reads nothing from the file
  // Each direction takes its own maximum over the three cells: x from 1, 4, 2, y from 2, 1, 2 and
  // z from 3, 5, 2. The result therefore belongs to no single cell.
  EXPECT_EQ(triples_[2], (std::array<double, 3>{4, 2, 5}));
  EXPECT_EQ(triples_[1], (std::array<double, 3>{0.4, 0.4, 0.4}));
  EXPECT_EQ(lines_, With(kHeadLines,
                         {"        THE NUMBER OF UNMATCHED POSITION :         0", " *** PROP FILE READ (END  ) ***"}));
}

TEST_F(PropFixture, SinglePrecisionRealsAreWidenedExactly) {
  auto cell4 = [](int i, int j) {
    return Rec(Int(0) + Int(i) + Int(j) + Int(1) + Real4(0.5f) + Real4(0.5f) + Real4(10.0f));
  };
  // CellEnd() cannot serve here because its reals take eight bytes each; with four-byte reals a
  // cell record holds 28 bytes, not 40.
  const std::string end4 = Rec(Int(-999) + Int(0) + Int(0) + Int(0) + Real4(0) + Real4(0) + Real4(0));
  const std::string file = Rec(Int(4)) + Rec(Int(2)) + Rec(Padded("cap:anisotropy", 32)) + Rec(Int(0)) + cell4(1, 1) +
                           cell4(2, 1) + cell4(1, 2) + end4 + Rec(Int(-999)) + Rec(Padded("exit", 32)) + Rec(Int(-999));
  ASSERT_EQ(Read(file).number, 0);
  // 0.5 and 10 are exact in both precisions, so plain equality holds after widening.
  EXPECT_EQ(CellValue(2, 1, 0), 0.5);
  EXPECT_EQ(CellValue(2, 1, 2), 10.0);
}

TEST_F(PropFixture, RecordsThatDoNotConcernTheGridAreIgnoredSilently) {
  // A non-zero MDR, a material of constant conductivity, a material number outside the
  // table and cells outside the grid are all passed over without a mismatch.
  const std::string ignored =
      Cell(7, 1, 1, 1, 9, 9, 9) + Cell(0, 0, 1, 1, 9, 9, 9) + Cell(0, 3, 1, 1, 9, 9, 9) + Cell(0, 1, 1, 2, 9, 9, 9);
  // The nines exceed every value in AllCells(), so one stored by mistake would show in the triple.
  // The records in ignored drop out on MDR 7, i = 0, i = 3 and k = 2 in turn, and material 5 lies
  // past nmat = 2.
  const std::string file = File(Material(1, Cell(0, 2, 2, 1, 9, 9, 9)) + Material(5, Cell(0, 1, 1, 1, 9, 9, 9)) +
                                Material(2, ignored + AllCells()));
  ASSERT_EQ(Read(file).number, 0);
  EXPECT_EQ(triples_[2], (std::array<double, 3>{4, 2, 5}));
  EXPECT_EQ(lines_[4], "        THE NUMBER OF UNMATCHED POSITION :         0");
}

TEST_F(PropFixture, MismatchesAreListedUpToAHundredAndCountedInFull) {
  std::string mismatching;
  // Cell (2, 2, 1) is of material 1 in the grid, so each of these records under material 2 is a
  // mismatch. The three cells that need values have them, which leaves no shortage to report.
  for (int n = 0; n < 150; ++n) mismatching += Cell(0, 2, 2, 1, 1, 1, 1);
  const PropReadStop stop = Read(File(Material(2, AllCells() + mismatching)));
  EXPECT_EQ(stop.number, 236);
  EXPECT_EQ(stop.message, " //FE236//..  BOTH MAT NO.S AT SAME POSITION ARE NOT SAME IN PROP FILE AND S FILE");
  // Four heading lines, 100 listed mismatches and the total make 105; a stop writes no END line.
  ASSERT_EQ(lines_.size(), kHeadLines.size() + 100 + 1);
  EXPECT_EQ(lines_[4], "             1           2      0    0         2         2         1");
  EXPECT_EQ(lines_.back(), "        THE NUMBER OF UNMATCHED POSITION :       150");
}

TEST_F(PropFixture, EachBrokenRuleStopsWithItsMessage) {
  struct Case {
    const char* what;
    std::string file;
    int number;
    std::string message;
  };
  const std::string label = Rec(Padded("cap:ANISOTROPY", 32));
  const std::vector<Case> cases = {
      {"real size", File(Material(2, AllCells()), 6), 230, " //FE230//..  I48( 6) IN PROP FILE MUST BE 4 OR 8"},
      {"no material data at all", File(""), 231,
       " //FE231//..  CONDUCTIVITY OF MAT(    2) DOES NOT EXIST IN PROP FILE"},
      {"block identifier", File(Rec(Int(2)) + Rec(Padded("cap:anisotropy", 32)) + Rec(Int(3))), 232,
       " //FE232//..  ID(    3) IN PROP FILE DOES NOT EXIST"},
      {"label (case matters)", File(Rec(Int(2)) + label), 233,
       " //FE233//..  LPROP(cap:ANISOTROPY                  ) IN PROP FILE IS NOT DEFINED"},
      {"a cell left without values", File(Material(2, Cell(0, 1, 1, 1, 1, 1, 1))), 234,
       " //FE234//..  DATA IN PROP FILE IS INSUFFICIENT"},
      {"a cell given twice", File(Material(2, AllCells() + Cell(0, 1, 1, 1, 1, 1, 1))), 235,
       " //FE235//..  DATA IN PROP FILE IS TOO MANY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Read() appends to lines_, so without this the listing of one case would run into the next.
    lines_.clear();
    const PropReadStop stop = Read(c.file);
    EXPECT_EQ(stop.number, c.number);
    EXPECT_EQ(stop.message, c.message);
    EXPECT_NE(lines_.back(), " *** PROP FILE READ (END  ) ***");
  }
}

TEST_F(PropFixture, MissingTruncatedOrMisframedFilesStopInOrder) {
  const std::string good = File(Material(2, AllCells()));
  std::string absurd_length = good;
  // The size record takes 12 bytes (length, four bytes of data, length), so the next record starts
  // at offset 12.
  absurd_length.replace(12, 4, Int(0x7FFFFFFF));  // the first material record's length
  std::string unequal_lengths = good;
  // Byte 15 is the low byte of the big-endian length ahead of the data: it becomes 5 while the
  // length behind the data stays 4.
  unequal_lengths[15] = 5;  // trailing length of the first material record
  // The lengths around this record agree, but it holds 24 bytes where a cell needs 40.
  const std::string short_cell = Rec(Int(8)) + Rec(Int(2)) + Rec(Padded("cap:anisotropy", 32)) + Rec(Int(0)) +
                                 Rec(Int(0) + Int(1) + Int(1) + Int(1) + Real(1));
  // The closing -999 record is 12 bytes long: taking off 3 cuts into it, taking off 12 removes it
  // whole.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"cut inside a record", good.substr(0, good.size() - 3)},
      {"ends before the closing material record", good.substr(0, good.size() - 12)},
      {"absurd record length", absurd_length},
      {"lengths around a record differ", unequal_lengths},
      {"a cell record shorter than its fields", short_cell},
      {"a size record with no data", Rec("")},
  };
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    EXPECT_EQ(Read(bytes).number, 234);
  }
  EXPECT_EQ(ReadPath((dir_ / "no-such.prop").string(), "").number, 234);
}

TEST(PropPreset, OnlySolidFileMaterialsAreReset) {
  std::vector<int> kinds{0, kMaterialKindFromFile, 0, kMaterialKindFromFile};
  std::vector<std::array<double, 3>> triples(4, {1, 1, 1});
  PropReadInputs inputs;
  inputs.nfluid = 1;  // material 1 is a fluid
  inputs.nmat = 3;
  inputs.material_kind = [&](int m) { return kinds[m]; };
  inputs.conductivity = [&](int m) -> std::array<double, 3>& { return triples[m]; };
  // Material 1 is of the file kind too, but its number is within nfluid; material 2 is a solid of
  // constant conductivity. That leaves material 3 as the one to reset.
  EXPECT_TRUE(PresetFileMaterials(inputs));
  EXPECT_EQ(triples[1], (std::array<double, 3>{1, 1, 1}));
  EXPECT_EQ(triples[2], (std::array<double, 3>{1, 1, 1}));
  EXPECT_EQ(triples[3], (std::array<double, 3>{kPropAbsent, kPropAbsent, kPropAbsent}));
  kinds[3] = 0;
  // The fluid is now the only material of the file kind and does not count, so there is nothing to
  // read a file for.
  EXPECT_FALSE(PresetFileMaterials(inputs));
}
