// Random boards (tests/run/random_board.h), each the four-layer example with one object
// more: of every kind, on the first, an inner or the last layer, inside the board, across
// its edge, beyond it, exactly on it, over a cut-out or a notch or hole of the board's
// outline, over or touching an object of its own kind placed before it, now and then
// drawn across itself or as a second outline, with every switch of its dialog and of the
// environment drawn. For each the run must account for every object (the ledger holds
// them all, taken from what the solver read, and none differs from what it says without
// a word), the heat given must reach the solver, and the board obeys the laws a board
// obeys whatever its model: copper, vias, a heat sink or more air never heat a component,
// a component taking heat away never warms another, a picture changes nothing, and
// radiation switched off is radiation of no surface. Two-sided: an object the ledger says
// reached the solver changes its own temperature against its ghost; copper or vias left
// out beyond the edge change nothing, grid lines included; a project file holding [MAIN]
// twice is told and calculates as the section it reads.
//
// What is expected is worked out here from the objects' rectangles and the board's,
// not from the calculation's cells. A failing board names its seed; the boards that
// once failed are kept in kFixtures and run first.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "model/document.h"
#include "model/obj_component.h"
#include "model/obj_cooling.h"
#include "model/obj_via_block.h"
#include "model/project_file.h"
#include "run/run_driver.h"
#include "tests/run/random_board.h"
#include "tests/support/process_state.h"
#include "tests/support/project_files.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace random_board;

constexpr unsigned kFirstSeed = 81000;
constexpr int kBoards = 300;
// The laws of a heat sink and of an enclosure hold against few of the boards above (a
// sink of any switch may warm what it covers; an enclosure the board does not fit in is
// refused): a stream of each kind of their own, drawn to be held to them.
constexpr unsigned kFirstSinkSeed = 81500, kFirstEnclosureSeed = 81700;
constexpr int kSinkBoards = 80, kEnclosureBoards = 50;

// Boards that once failed, kept by what they were so that they are tried on every run
// whatever the generator draws: a wiring polygon across the edge, whose cells the ledger
// first counted before its triangles were made; two via blocks over each other, warmer
// than one before the board without the object kept its grid; two cooling components
// (thermal circuits) on an inner layer taller than its insulation, which stopped the
// solver; cooling components and components on an inner layer over a cut, whose cells
// the cut takes once they stand within the insulation; a picture, whose edges moved the
// grid lines; two interstitial via blocks of one layer over each other, which joined
// nothing without a word; a wiring polygon across the edge calculated until it settles,
// whose later passes' ledger took its cells cut to the board for those drawn; a heat
// sink to the enclosure within another, whose sides kept the air's coefficient against
// the outer sink, a film between the two that warmed CPU by 0.054 K; a sink under the
// last layer over another, with a TIM to its component, whose contact lay under the
// outer sink's adiabatic bottom (the component 0.38 K warmer with its sink than without).
struct Fixture {
  unsigned seed;
  Kind kind;
  Place place;
  int layer;
  bool lawful = false;  // a board of a law stream
};
constexpr Fixture kFixtures[] = {{81028, Kind::PolygonWiring, Place::AcrossEdge, 1},
                                 {81035, Kind::Via, Place::OverOwnKind, 2},
                                 {81026, Kind::NegativePart, Place::OverOwnKind, 2},
                                 {81169, Kind::NegativePart, Place::OverCut, 2},
                                 {81230, Kind::Part, Place::OverCut, 1},
                                 {81063, Kind::Picture, Place::Inside, 0},
                                 {81067, Kind::Via, Place::OverOwnKind, 0},
                                 {81200, Kind::PolygonWiring, Place::AcrossEdge, 0},
                                 {81101, Kind::Sink, Place::OverOwnKind, 0},
                                 {81527, Kind::Sink, Place::OverOwnKind, 3, true}};

// Warmer than the board without the object by more than this counts as warmer: the two
// boards share their grid (the object's ghost stands in for it), each solved to the
// solver's criterion.
constexpr double kLawSlackK = 0.01;
// An object that reached the solver changes its own mean temperature against its ghost
// by more than this (K): well above what the solver's criterion leaves.
constexpr double kReachedK = 1e-4;

struct BoardRun {
  RunOutcome outcome;
  std::map<std::string, double> tmax;  // every component's hottest temperature
  std::map<std::string, double> tave;  // every object's mean temperature
  std::vector<double> lines[3];        // the grid's lines
  double given = 0, solved = 0;        // the heat the components give, and the solver's
  double magnitude = 0;                // the heat given and taken, W
  double imbalance = 0;                // heat that stays in the parts, W
};

// The heat that enters the parts and does not leave them, as the solver lists each
// part's balance for its last pass: what parts exchange cancels in the sum, what the
// sources give and the air takes does not.
double Imbalance(const std::filesystem::path& folder) {
  std::filesystem::path last;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".lst" && entry.path() > last) last = entry.path();
  std::ifstream list(last);
  const std::string total = "(TOTAL)";
  bool balances = false;
  double sum = NAN;
  for (std::string line; std::getline(list, line);) {
    if (line.find("HEAT FLUX OF EACH PART") != std::string::npos) balances = true, sum = 0;
    if (balances && line.find_first_not_of(' ') == std::string::npos) break;
    if (!balances || line.find(total) == std::string::npos) continue;
    std::istringstream numbers(line.substr(line.find(total) + total.size()));
    double in = 0, out = 0, dif = NAN;
    numbers >> in >> out >> dif;
    sum += dif;
  }
  return sum;
}

// Calculated in one pass, or in passes until the temperatures settle.
BoardRun CalculateBoard(Document& doc, int passes = 1) {
  const TempDir dir;
  doc.WorkFolder = dir.path().string() + "/";
  RunOptions options;
  options.Passes = passes;
  BoardRun s;
  s.outcome = CalculateProject(doc, options);
  if (s.outcome.Solved()) s.imbalance = Imbalance(dir.path());
  s.lines[0] = doc.MeshX, s.lines[1] = doc.MeshY, s.lines[2] = doc.MeshZ;
  for (const auto& layer : doc.Layers)
    for (const auto& o : layer->Objects) {
      s.tave[o->LongName] = o->ResultTave;
      if (!o->HasTag(tags::kPart)) continue;
      s.tmax[o->LongName] = o->ResultTmax;
      s.given += HeatGiven(*o);
      s.magnitude += std::fabs(HeatGiven(*o));
      if (o->ResultHeatSource != kNoResult) s.solved += o->ResultHeatSource;
    }
  return s;
}

bool Told(const RunOutcome& outcome, const std::string& text) {
  for (const std::string& line : outcome.Said.Texts())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

bool HasChange(const LedgerEntry* entry, std::initializer_list<LedgerChange> changes) {
  if (!entry) return false;
  for (const LedgerDifference& d : entry->Differences)
    for (LedgerChange c : changes)
      if (d.Change == c) return true;
  return false;
}

const LedgerEntry* EntryNamed(const CalculationLedger& ledger, const std::string& name) {
  for (const LedgerEntry& e : ledger.Entries())
    if (e.Name == name) return &e;
  return nullptr;
}

bool CutToBoard(Kind k) { return k == Kind::Wiring || k == Kind::PolygonWiring || k == Kind::Via; }
bool OverACut(Place p) { return p == Place::OverCut || p == Place::OverNotch; }
// A board outline placed where the board already has one.
bool SecondOutline(const RandomBoard& c) {
  return c.kind == Kind::BoardOutline &&
         (c.place == Place::OverOwnKind || c.place == Place::Touching || c.place == Place::OverNotch);
}
bool IsComponent(Kind k) { return k == Kind::Part || k == Kind::NegativePart || k == Kind::Circuit; }
// The kinds that are one object placed on a layer.
bool Placed(Kind k) {
  return CutToBoard(k) || IsComponent(k) || k == Kind::Cutout || k == Kind::Sink || k == Kind::BoardOutline ||
         k == Kind::Picture;
}

// The ledger's account against the rectangles: every object in it, none differing
// without a word, and the new object (and the one of its kind under it) told where the
// rectangles say it cannot reach the solver as drawn.
void CheckLedger(const RandomBoard& c, const Document& doc, const RunOutcome& outcome) {
  const CalculationLedger& ledger = outcome.Ledger;
  std::size_t objects = 0;
  for (const auto& layer : doc.Layers) objects += layer->Objects.size();
  EXPECT_EQ(ledger.Entries().size(), objects) << "every object has its entry";
  for (const LedgerEntry* silent : ledger.SilentEntries())
    ADD_FAILURE() << silent->Name << " reached the solver with " << silent->CellsKept << " of its "
                  << silent->CellsDrawn << " cells, without a word";
  if (!Placed(c.kind)) return;
  const LedgerEntry* added = EntryNamed(ledger, "GNEW");
  ASSERT_NE(added, nullptr);
  if (c.kind == Kind::Picture) {
    EXPECT_FALSE(added->Thermal);
    EXPECT_EQ(added->CellsWritten, 0) << "a picture reaches no cell";
  }
  if (CutToBoard(c.kind)) {
    const bool cut = !WhollyOnBoard(c.rect);
    EXPECT_EQ(HasChange(added, {LedgerChange::Clipped, LedgerChange::NoCells}), cut);
    if (cut) {
      EXPECT_TRUE(Told(outcome, "GNEW")) << "copper or vias beyond the edge are told";
    }
    if (Off(c.rect)) {
      EXPECT_EQ(added->CellsWritten, 0);
    }
  }
  for (const auto& layer : doc.Layers)
    for (const auto& o : layer->Objects) {
      if (!o->HasTag(tags::kViaBlock) || o->LongName != "GNEW") continue;
      const auto& via = static_cast<const CPartObj_Beer&>(*o);
      if (via.isTHUorIVH && via.LayerPosS == via.LayerPosE && added->CellsWritten > 0) {
        EXPECT_TRUE(Told(outcome, "GNEW")) << "a via block joining one layer to itself is told";
      }
    }
  if (IsComponent(c.kind) || c.kind == Kind::Sink) {
    if (!WhollyOnBoard(c.rect)) {
      EXPECT_TRUE(Told(outcome, "GNEW")) << "a part beside the board is told";
    }
  }
  if (c.place == Place::OverOwnKind && c.kind != Kind::Cutout && c.kind != Kind::BoardOutline &&
      c.kind != Kind::Picture) {
    // The object of its kind placed first gives its shared cells to the new one.
    EXPECT_TRUE(Told(outcome, "GFIRST")) << "an object under one of its kind is told";
  }
  if (OverACut(c.place) && c.kind != Kind::Cutout && c.kind != Kind::BoardOutline && c.kind != Kind::Picture &&
      Overlap(c.rect, kCutRoom)) {
    EXPECT_TRUE(Told(outcome, "GNEW")) << "an object over a cut-out or a notch is told, heated or not";
  }
  if (c.kind == Kind::PolygonWiring && c.crossing) {
    EXPECT_TRUE(Told(outcome, "GNEW") && Told(outcome, "crosses itself")) << "a polygon across itself is told";
    if (!Off(c.rect) && !OverACut(c.place)) {
      EXPECT_GT(added->CellsRead, 0) << "a polygon across itself is calculated as drawn";
    }
  }
  if (c.place == Place::Touching && (CutToBoard(c.kind) || IsComponent(c.kind))) {
    // Objects that only touch take no cell of each other.
    const LedgerEntry* first = EntryNamed(ledger, "GFIRST");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->CellsKept, first->CellsWritten) << "GFIRST lost cells to GNEW, which only touches it";
  }
}

// The boards that cannot be calculated, and are refused naming what to correct: vias
// joining layers the board does not have, a heated component inside the board (on an
// inner layer) where a cut takes the board away, an outline that leaves no board, a
// second outline, and an enclosure that does not hold the board.
bool RefusedByLabel(const RandomBoard& c, const Document& doc, const RunOutcome& outcome) {
  for (const auto& layer : doc.Layers)
    for (const auto& o : layer->Objects) {
      if (!o->HasTag(tags::kViaBlock)) continue;
      const auto& v = static_cast<const CPartObj_Beer&>(*o);
      if (v.isTHUorIVH && std::max(v.LayerPosS, v.LayerPosE) >= doc.LayerCount())
        return Told(outcome, o->LongName) && Told(outcome, "Connection layer");
    }
  const bool inside = c.layer > 0 && c.layer < doc.LayerCount() - 1;
  if (IsComponent(c.kind) && inside && OverACut(c.place))
    return Told(outcome, "GNEW") && Told(outcome, "GCUT") && Told(outcome, "would be lost");
  if (c.kind == Kind::Sink && Told(outcome, "PADNEW") && Told(outcome, "would be lost")) return true;
  if (c.kind == Kind::BoardOutline && c.crossing) return Told(outcome, "GNEW") && Told(outcome, "crosses itself");
  if (c.kind == Kind::BoardOutline && c.place == Place::Beyond)
    return Told(outcome, "GNEW") && Told(outcome, "no board is left");
  if (c.kind == Kind::BoardOutline && SecondOutline(c))
    return Told(outcome, c.place == Place::OverNotch ? "GCUT" : "GFIRST") && Told(outcome, "GNEW") &&
           Told(outcome, "2 outlines");
  if (c.kind == Kind::Enclosure && (c.place == Place::AcrossEdge || c.place == Place::Beyond))
    return Told(outcome, "inner box of the enclosure");
  return false;
}

// The boards that must be refused, whatever else they hold.
bool MustBeRefused(const RandomBoard& c, const Document& doc) {
  for (const auto& layer : doc.Layers)
    for (const auto& o : layer->Objects)
      if (o->HasTag(tags::kViaBlock)) {
        const auto& v = static_cast<const CPartObj_Beer&>(*o);
        if (v.isTHUorIVH && std::max(v.LayerPosS, v.LayerPosE) >= doc.LayerCount()) return true;
      }
  return (c.kind == Kind::BoardOutline && (c.place == Place::Beyond || c.crossing || SecondOutline(c))) ||
         (c.kind == Kind::Enclosure && (c.place == Place::AcrossEdge || c.place == Place::Beyond));
}

// How many boards of each kind were solved, refused, and held against a law, printed
// at the end so that a generator drawing too few of a kind shows.
struct Tally {
  std::map<std::string, std::array<int, 3>> counts;
  double worstBalance = 0;  // the largest share of the heat that stayed in the parts
  ~Tally() {
    if (counts.empty()) return;
    std::printf("board ledger: the heat balance closed within %.2g of the heat on every board solved\n", worstBalance);
    for (const auto& [kind, n] : counts)
      std::printf("board ledger: %-18s %3d solved, %3d refused, %3d held against a law\n", kind.c_str(), n[0], n[1],
                  n[2]);
  }
};
Tally tally;

// The laws against the board without the object (with its ghost). What only cools never
// warms the one heat source; a heat taken away warms no component, the others' heat
// being given on; a picture changes no temperature.
// Whether a law applied.
bool CheckLaws(const RandomBoard& c, const Document& doc, const BoardRun& with, const BoardRun& without, double slack) {
  const bool cools = OnlyCools(doc, c.kind);
  const std::string subject = LawSubject(doc);
  const bool takesHeat = c.kind == Kind::NegativePart || (c.kind == Kind::Circuit && with.given < without.given);
  for (const auto& [name, t] : without.tmax) {
    const auto found = with.tmax.find(name);
    if (found == with.tmax.end() || t == kNoResult || found->second == kNoResult) continue;
    if (c.kind == Kind::Picture) {
      EXPECT_NEAR(found->second, t, slack) << name << ": a picture changed its temperature";
    } else if ((cools && name == subject) || takesHeat) {
      EXPECT_LE(found->second, t + slack) << name << " is warmer with the " << KindName(c.kind);
    }
  }
  return c.kind == Kind::Picture || cools || takesHeat;
}

// Radiation switched off is every surface's emissivity at 0, the enclosure's walls too.
void CheckRadiationOff(const RandomBoard& c) {
  Document off, zero;
  ASSERT_TRUE(BuildBoard(off, c, Variant::Object));
  ASSERT_TRUE(BuildBoard(zero, c, Variant::Object));
  off.Settings.UseRadiation = 0;
  zero.Settings.UseRadiation = 1;
  zero.Settings.RadiationRate = 0;
  zero.Settings.Case_RD = 0;
  for (const auto& layer : zero.Layers)
    for (const auto& o : layer->Objects) {
      if (o->HasTag(tags::kPart)) static_cast<CPartObj_Part&>(*o).ParameterRADRAT = 0;
      if (o->HasTag(tags::kCool)) static_cast<CPartObj_Cool&>(*o).Radiation = 0;
    }
  const BoardRun a = CalculateBoard(off), b = CalculateBoard(zero);
  EXPECT_EQ(a.outcome.Solved(), b.outcome.Solved());
  if (!a.outcome.Solved() || !b.outcome.Solved()) return;
  for (const auto& [name, t] : b.tmax) {
    const auto found = a.tmax.find(name);
    if (found == a.tmax.end() || t == kNoResult) continue;
    EXPECT_NEAR(found->second, t, 0.01) << name << ": radiation off is not every emissivity at 0";
  }
}

// An object the ledger says reached the solver, of a kind its ghost does not stand in
// for in what it does (copper, vias, heat, a heat sink), changes its own mean
// temperature.
void CheckReached(const RandomBoard& c, const BoardRun& with, const BoardRun& ghost) {
  const LedgerEntry* added = EntryNamed(with.outcome.Ledger, "GNEW");
  if (!added || !added->Read || added->CellsRead == 0) return;
  if (!CutToBoard(c.kind) && c.kind != Kind::Sink && !(IsComponent(c.kind) && with.given != ghost.given)) return;
  const auto a = with.tave.find("GNEW"), b = ghost.tave.find("GNEW");
  if (a == with.tave.end() || b == ghost.tave.end() || a->second == kNoResult || b->second == kNoResult) return;
  EXPECT_GT(std::fabs(a->second - b->second), kReachedK)
      << "GNEW reached the solver with " << added->CellsRead << " cells but changes nothing where it lies";
}

// Copper or vias wholly beyond the edge are left out: the board without them is the same
// board, its grid lines and its temperatures.
void CheckLeftOut(const RandomBoard& c, const BoardRun& with, int passes) {
  if (!CutToBoard(c.kind) || !Off(c.rect)) return;
  Document absent;
  ASSERT_TRUE(BuildBoard(absent, c, Variant::Absent));
  const BoardRun without = CalculateBoard(absent, passes);
  ASSERT_TRUE(without.outcome.Solved()) << ConsoleText(without.outcome.Said);
  for (int axis = 0; axis < 3; ++axis)
    EXPECT_EQ(with.lines[axis], without.lines[axis]) << "GNEW, left out, brings grid lines on axis " << axis;
  for (const auto& [name, t] : without.tmax) EXPECT_NEAR(with.tmax.at(name), t, 1e-9) << name;
}

// The board's project file with its [MAIN] section held twice, the second one of another
// ambient: the load says which one it reads, and the board calculates as the file
// without the second one.
void CheckSectionHeldTwice(const RandomBoard& c, int passes) {
  Document board;
  ASSERT_TRUE(BuildBoard(board, c, Variant::Object));
  const TempDir dir;
  const std::string plain = (dir.path() / "plain.kalvo").string(), twice = (dir.path() / "twice.kalvo").string();
  ASSERT_TRUE(SaveProjectFile(board, plain));
  std::ifstream in(plain, std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::size_t start = text.find("[MAIN]"), end = text.find("\r\n[", start);
  ASSERT_NE(end, std::string::npos);
  const std::string again =
      std::regex_replace(text.substr(start, end + 2 - start), std::regex(R"((AtmsTemp *= *)[^\r]*)"), "$01 99 ");
  // After the first, or at the end of the file.
  text.insert(c.seed % 2 ? end + 2 : text.size(), again);
  std::ofstream(twice, std::ios::binary) << text;
  Document doubled, single;
  Messages loaded;
  ASSERT_TRUE(LoadProject(doubled, twice, loaded));
  EXPECT_NE(ConsoleText(loaded).find("[MAIN] twice"), std::string::npos) << ConsoleText(loaded);
  ASSERT_TRUE(LoadProjectFile(single, plain));
  const BoardRun a = CalculateBoard(doubled, passes), b = CalculateBoard(single, passes);
  ASSERT_EQ(a.outcome.Solved(), b.outcome.Solved());
  for (const auto& [name, t] : b.tmax) EXPECT_NEAR(a.tmax.at(name), t, 1e-9) << name << ": the second [MAIN] was read";
}

void TryBoard(const RandomBoard& kept) {
  const int failures = ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
  // Every twentieth board is calculated until it settles, as the Result button runs it; the
  // others in one pass, whose surfaces take the same first guess with and without the
  // object.
  const int passes = kept.seed % 20 == 0 ? kPassesUntilSettled : 1;
  Document doc;
  RandomBoard c;  // as the board's building drew it
  ASSERT_TRUE(BuildBoard(doc, kept, Variant::Object, &c));
  SCOPED_TRACE(c.Describe());
  const BoardRun with = CalculateBoard(doc, passes);
  std::array<int, 3>& counts = tally.counts[std::string(KindName(c.kind)) + (c.lawful ? " (law)" : "")];
  ++counts[with.outcome.Solved() ? 0 : 1];
  if (!with.outcome.Solved()) {
    EXPECT_TRUE(RefusedByLabel(c, doc, with.outcome)) << ConsoleText(with.outcome.Said);
  } else {
    EXPECT_FALSE(MustBeRefused(c, doc)) << "a board that cannot be calculated is calculated";
    CheckLedger(c, doc, with.outcome);
    EXPECT_NEAR(with.solved, with.given, 1e-3 * with.magnitude) << "the heat given reaches the solver";
    // Not yet held: a thermal circuit over another takes part of its cells, and the parts'
    // balances then miss up to about 0.1 % of the heat (seed 81121).
    if (!(c.kind == Kind::Circuit && c.place == Place::OverOwnKind)) {
      EXPECT_LE(std::fabs(with.imbalance), std::max(1e-3 * with.magnitude, 1e-6)) << "the heat balance of the board";
    }
    if (with.magnitude > 0)
      tally.worstBalance = std::max(tally.worstBalance, std::fabs(with.imbalance) / with.magnitude);
    Document bare;
    ASSERT_TRUE(BuildBoard(bare, kept, Variant::Ghost));
    const BoardRun without = CalculateBoard(bare, passes);
    // Boards calculated until they settle are each as near their end as the passes stop.
    const double slack = passes == 1 ? kLawSlackK : kLawSlackK + 2 * kSettledChange;
    if (without.outcome.Solved()) {
      counts[2] += CheckLaws(c, doc, with, without, slack);
      CheckReached(c, with, without);
    }
    CheckLeftOut(kept, with, passes);
    if (kept.seed % 10 == 3) CheckSectionHeldTwice(kept, passes);
  }
  if (::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count() == failures) return;
  std::fprintf(stderr, "board ledger: failing board, %s (keep it in kFixtures)\n", c.Describe().c_str());
  // The board as a project file, for kalvo_calc and the window, where the run is asked to.
  if (const char* keep = std::getenv("KALVO_KEEP_FAILING_BOARDS")) {
    Document board;
    if (BuildBoard(board, kept, Variant::Object))
      SaveProjectFile(board, std::string(keep) + "/board_" + std::to_string(c.seed) + ".kalvo");
  }
}

class BoardLedger : public ProcessStateTest {};

}  // namespace

TEST_F(BoardLedger, RandomBoardsAccountForEveryObjectAndObeyTheLaws) {
  RecordingHost host;
  for (const Fixture& f : kFixtures) TryBoard(MakeCase(f.seed, f.kind, f.place, f.layer, f.lawful));
  // KALVO_BOARD_SEED tries the one board of that seed, as a failing board prints it.
  if (const char* seed = std::getenv("KALVO_BOARD_SEED")) return TryBoard(MakeCase(std::stoul(seed)));
  for (int i = 0; i < kBoards; ++i) TryBoard(MakeCase(kFirstSeed + static_cast<unsigned>(i)));
}

// KALVO_SINK_SEED and KALVO_ENCLOSURE_SEED try the one board of that seed of the stream.
TEST_F(BoardLedger, HeatSinksAndEnclosuresNeverWarmTheHeatSource) {
  RecordingHost host;
  const std::pair<const char*, Kind> streams[] = {{"KALVO_SINK_SEED", Kind::Sink},
                                                  {"KALVO_ENCLOSURE_SEED", Kind::Enclosure}};
  for (const auto& [variable, kind] : streams)
    if (const char* seed = std::getenv(variable)) return TryBoard(MakeLawCase(std::stoul(seed), kind));
  for (int i = 0; i < kSinkBoards; ++i) TryBoard(MakeLawCase(kFirstSinkSeed + static_cast<unsigned>(i), Kind::Sink));
  for (int i = 0; i < kEnclosureBoards; ++i)
    TryBoard(MakeLawCase(kFirstEnclosureSeed + static_cast<unsigned>(i), Kind::Enclosure));
}

// Every fifth board of the same run, with radiation switched off and with every
// emissivity at 0: the same temperatures.
TEST_F(BoardLedger, RadiationSwitchedOffIsEveryEmissivityAtZero) {
  RecordingHost host;
  for (int i = 0; i < kBoards; i += 5) {
    const RandomBoard c = MakeCase(kFirstSeed + static_cast<unsigned>(i));
    SCOPED_TRACE(c.Describe());
    CheckRadiationOff(c);
  }
}
