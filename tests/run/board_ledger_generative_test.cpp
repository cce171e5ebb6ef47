// Random boards, each the four-layer example with one object more: of every kind, on
// the first, an inner or the last layer, inside the board, across its edge, beyond it,
// over a cut-out or over an object of its own kind placed before it, with the switches
// of its dialog. For each the run must account for every object (the ledger holds them
// all and none differs from what it says without a word), the heat given must reach the
// solver, and the board obeys the laws a board obeys whatever its model: copper, vias, a
// heat sink or more air never heat a component, a component taking heat away never
// warms another, and radiation switched off is radiation of no surface.
//
// What is expected is worked out here from the objects' rectangles and the board's,
// not from the calculation's cells. A failing board names its seed; the seeds of boards
// that once failed are kept in kFixtureSeeds and run first.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "model/document.h"
#include "model/obj_component.h"
#include "model/obj_cooling.h"
#include "model/obj_polygon.h"
#include "model/obj_via_block.h"
#include "model/obj_wiring_area.h"
#include "model/object_factory.h"
#include "model/project_file.h"
#include "run/run_driver.h"
#include "tests/support/process_state.h"
#include "tests/support/recording_host.h"
#include "tests/support/project_files.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr unsigned kFirstSeed = 81000;
constexpr int kBoards = 300;
// Boards that once failed, kept so that they are tried on every run: 81028, a wiring
// polygon across the edge, whose cells the ledger first counted before its triangles
// were made; 81035, two via blocks over each other, warmer than one before the board
// without the object kept its grid; 81026, two thermal circuits on an inner layer taller
// than its insulation, which stopped the solver; 81169 and 81230, components on an inner
// layer over a cut, whose cells the cut takes once they stand within the insulation.
constexpr unsigned kFixtureSeeds[] = {81028, 81035, 81026, 81169, 81230};

// Warmer than the board without the object by more than this counts as warmer: the two
// boards share their grid (the object's ghost stands in for it), each solved to the
// solver's criterion.
constexpr double kLawSlackK = 0.01;

enum class Kind { Wiring, PolygonWiring, Via, Cutout, Part, NegativePart, Sink, MoreAir, Count };
enum class Place { Inside, AcrossEdge, Beyond, OverCut, OverOwnKind, Count };

const char* KindName(Kind k) {
  static const char* const names[] = {"wiring area", "wiring polygon",    "via block", "cut-out",
                                      "component",   "cooling component", "heat sink", "more air"};
  return names[static_cast<int>(k)];
}
const char* PlaceName(Place p) {
  static const char* const names[] = {"inside", "across the edge", "beyond the edge", "over a cut-out",
                                      "over one of its kind"};
  return names[static_cast<int>(p)];
}

struct Rect {
  double x0, y0, x1, y1;
  double W() const { return x1 - x0; }
  double H() const { return y1 - y0; }
};

// The board of the example, and free room on it away from its components.
constexpr double kBoardX = 100, kBoardY = 80;
constexpr Rect kCutRoom{4, 4, 28, 26};
constexpr Rect kOwnKindRoom{4, 30, 28, 54};

bool WhollyOnBoard(const Rect& r) { return r.x0 >= 0 && r.y0 >= 0 && r.x1 <= kBoardX && r.y1 <= kBoardY; }
bool Off(const Rect& r) { return r.x1 <= 0 || r.y1 <= 0 || r.x0 >= kBoardX || r.y0 >= kBoardY; }
bool Overlap(const Rect& a, const Rect& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }

// One random board.
struct RandomBoard {
  unsigned seed = 0;
  Kind kind = Kind::Wiring;
  Place place = Place::Inside;
  int layer = 0;
  Rect rect{};
  std::mt19937 random;

  double Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); }
  int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); }
  std::string Describe() const {
    char text[200];
    std::snprintf(text, sizeof text, "seed %u: a %s on L%d %s (x %g to %g, y %g to %g)", seed, KindName(kind),
                  layer + 1, PlaceName(place), rect.x0, rect.x1, rect.y0, rect.y1);
    return text;
  }
};

RandomBoard MakeCase(unsigned seed) {
  RandomBoard c;
  c.seed = seed;
  c.random.seed(seed);
  c.kind = static_cast<Kind>(c.Pick(static_cast<int>(Kind::Count)));
  c.place = static_cast<Place>(c.Pick(static_cast<int>(Place::Count)));
  const int layers[] = {0, 1, 2, 3};
  c.layer = layers[c.Pick(4)];
  const double w = c.Uniform(12, 22), h = c.Uniform(12, 20);
  switch (c.place) {
    case Place::Inside: {
      const double x = c.Uniform(kCutRoom.x0, kCutRoom.x1 - 12), y = c.Uniform(kCutRoom.y0, kCutRoom.y1 - 12);
      c.rect = {x, y, std::min(x + w, kCutRoom.x1), std::min(y + h, kCutRoom.y1)};
      break;
    }
    case Place::AcrossEdge: {
      // Over the left, lower or right edge, half of it beyond.
      const int edge = c.Pick(3);
      if (edge == 0) c.rect = {-w / 2, 10, w / 2, 10 + h};
      if (edge == 1) c.rect = {6, -h / 2, 6 + w, h / 2};
      if (edge == 2) c.rect = {kBoardX - w / 2, 20, kBoardX + w / 2, 20 + h};
      break;
    }
    case Place::Beyond: c.rect = {kBoardX + 4, 10, kBoardX + 4 + w, 10 + h}; break;
    case Place::OverCut: c.rect = {kCutRoom.x0 + 6, kCutRoom.y0 + 4, kCutRoom.x0 + 6 + w, kCutRoom.y0 + 4 + h}; break;
    case Place::OverOwnKind:
      c.rect = {kOwnKindRoom.x0 + 8, kOwnKindRoom.y0 + 6, kOwnKindRoom.x0 + 8 + w, kOwnKindRoom.y0 + 6 + h};
      break;
    default: break;
  }
  return c;
}

CPartObj& Attach(Document& doc, int layer, const char* tag, const std::string& name, const Rect& r) {
  std::unique_ptr<CPartObj> made = MakeBoardObject(tag);
  CPartObj& o = *made;
  o.SetNames(name, name);
  o.ParentLayer = doc.Layers[layer]->LayerName;
  o.PositionX = r.x0, o.PositionY = r.y0, o.WidthX = r.W(), o.WidthY = r.H();
  doc.Layers[layer]->AttachObject(std::move(made));
  return o;
}

// An object of the case's kind named `name` in `r`, with switches drawn from the case.
void AddRandomObject(Document& doc, RandomBoard& c, const std::string& name, const Rect& r) {
  const int last = doc.LayerCount() - 1;
  switch (c.kind) {
    case Kind::Wiring:
      // More copper than the layer's base of 40 %.
      static_cast<CPartObj_HaisenBox&>(Attach(doc, c.layer, tags::kWiringArea, name, r)).valRate = c.Uniform(50, 100);
      break;
    case Kind::PolygonWiring: {
      auto& p = static_cast<CPartObj_HaisenPol&>(Attach(doc, c.layer, tags::kPolygonWiring, name, r));
      p.valRate = c.Uniform(50, 100);
      if (c.Pick(2)) p.Loops.AddLoop({r.x0, r.x1, r.x1, r.x0}, {r.y0, r.y0, r.y1, r.y1});
      else p.Loops.AddLoop({r.x0, r.x1, r.x0}, {r.y0, r.y0, r.y1});
      p.BuildDisplayTriangles(&doc);  // as drawing or reading a polygon makes them
      break;
    }
    case Kind::Via: {
      auto& v = static_cast<CPartObj_Beer&>(Attach(doc, c.layer, tags::kViaBlock, name, r));
      v.isTHUorIVH = c.Pick(2);
      v.Filled = c.Pick(2);
      v.numBeerX = 2 + c.Pick(4), v.numBeerY = 2 + c.Pick(4);
      v.valR1 = c.Uniform(0.3, 1.0), v.valR2 = c.Uniform(15, 40);
      if (v.isTHUorIVH) {
        // Now and then a range beyond the stack, which is refused by its label.
        const int s = c.Pick(last + 1), e = s + c.Pick(last + 1 - s);
        v.LayerPosS = s, v.LayerPosE = c.Pick(8) == 0 ? last + 1 + c.Pick(3) : e;
      }
      break;
    }
    case Kind::Cutout: Attach(doc, c.layer, tags::kCutout, name, r); break;
    case Kind::Part:
    case Kind::NegativePart: {
      auto& p = static_cast<CPartObj_Part&>(Attach(doc, c.layer, tags::kPart, name, r));
      p.WidthZ = c.Uniform(0.5, 3);
      p.ParameterUSEHEAT = 1;
      p.ParameterHEAT = c.kind == Kind::Part ? c.Uniform(0.05, 1) : -c.Uniform(0.05, 0.5);
      p.ParameterCAP = c.Uniform(0.5, 50);
      p.ParameterRADRAT = c.Uniform(0, 1);
      // Now and then a thermal circuit, or a component whose heat source is off.
      p.ModeHeat = c.Pick(4) == 0 ? 1 : 0;
      if (c.kind == Kind::Part && c.Pick(5) == 0) p.ParameterUSEHEAT = 0;
      break;
    }
    case Kind::Sink: {
      // A sink lies on an outer layer, on the board or on what stands there.
      const int layer = c.layer == 0 ? 0 : last;
      auto& s = static_cast<CPartObj_Cool&>(Attach(doc, layer, tags::kCool, name, r));
      s.CoolType = 1 + c.Pick(2);
      s.WidthZ = c.Uniform(1, 3);
      // No less radiant than the board it covers, so that it cools what it covers.
      s.Radiation = c.Uniform(0.9, 1);
      s.FinN = 2 + c.Pick(4), s.FinD = 0.5, s.FinH = c.Uniform(3, 10), s.Direction = c.Pick(2);
      s.ForceNatural = c.Pick(2);
      s.BuildTargetList(doc.LayerCount());
      // Its contacts made or not.
      for (int& state : s.objState) state = c.Pick(2) ? kContactTouching : kContactNotComputed;
      break;
    }
    default: break;
  }
}

// Only the component `name` gives heat.
void SoleSource(Document& doc, const std::string& name) {
  for (const auto& layer : doc.Layers)
    for (const auto& o : layer->Objects)
      if (o->HasTag(tags::kPart) && o->LongName != name) o->ParameterUSEHEAT = 0;
}

// Forced air over the board, at a velocity the case draws.
void ForcedAir(Document& doc, double velocity) {
  doc.Settings.CoolingType = 1;
  doc.Settings.CoolingTemp = velocity;
}

// Whether the case's object can only cool: copper above the layer's base, vias, a heat
// sink, more air.
bool Cools(Kind k) {
  return k == Kind::Wiring || k == Kind::PolygonWiring || k == Kind::Via || k == Kind::Sink || k == Kind::MoreAir;
}

// In place of the object, one that brings the same grid lines and nothing else: copper
// of the layer's base coverage, vias of no copper, a component of no heat, or for a
// heat sink the base copper under its footprint.
void MakeGhost(Document& doc, RandomBoard& c, const std::string& name, const Rect& r) {
  const Kind kind = c.kind;
  if (kind == Kind::Sink) {
    c.kind = Kind::Wiring;
    c.layer = c.layer == 0 ? 0 : doc.LayerCount() - 1;  // the sink's layer
  }
  AddRandomObject(doc, c, name, r);
  c.kind = kind;
  CPartObj& ghost = *doc.Layers[c.layer]->Objects.back();
  const double base = ghost.OwnerLayer ? ghost.OwnerLayer->BaseCuRatio : 0;
  if (ghost.HasTag(tags::kWiringArea)) static_cast<CPartObj_HaisenBox&>(ghost).valRate = base;
  if (ghost.HasTag(tags::kPolygonWiring)) static_cast<CPartObj_HaisenPol&>(ghost).valRate = base;
  if (ghost.HasTag(tags::kViaBlock)) {
    auto& v = static_cast<CPartObj_Beer&>(ghost);
    v.Filled = 1, v.valR1 = 1e-4;
  }
  if (ghost.HasTag(tags::kPart)) static_cast<CPartObj_Part&>(ghost).ParameterHEAT = 0;
}

// The board of the case with the object (`withObject`) or with its ghost. Where the
// object can only cool, CPU is the board's one heat source: with more than one, a
// better path from a hot part can warm a cooler one.
bool BuildBoard(Document& doc, RandomBoard c, bool withObject) {
  if (!LoadProjectFile(doc, std::string(KALVO_SOURCE_DIR) + "/examples/four_layer.kalvo")) return false;
  doc.Settings.MeshWidth = 10;
  const bool forced = c.Pick(3) == 0;
  const double velocity = c.Uniform(0.5, 3);
  if (forced || c.kind == Kind::MoreAir) ForcedAir(doc, velocity);
  if (c.place == Place::OverCut) {
    // The cut stands on a layer of its own choosing: a cut acts on the whole board.
    Attach(doc, c.Pick(doc.LayerCount()), tags::kCutout, "GCUT", kCutRoom);
  }
  if (c.kind == Kind::MoreAir) {
    if (withObject) doc.Settings.CoolingTemp = velocity * 2;
    SoleSource(doc, "CPU");
    return true;
  }
  if (c.place == Place::OverOwnKind) {
    RandomBoard first = c;
    AddRandomObject(doc, first, "GFIRST", kOwnKindRoom);
  }
  if (withObject) AddRandomObject(doc, c, "GNEW", c.rect);
  else if (c.kind != Kind::Cutout) MakeGhost(doc, c, "GNEW", c.rect);
  if (Cools(c.kind)) SoleSource(doc, "CPU");
  return true;
}

struct BoardRun {
  RunOutcome outcome;
  std::map<std::string, double> tmax;  // every component's hottest temperature
  double given = 0, solved = 0;        // the heat the components give, and the solver's
};

BoardRun CalculateBoard(Document& doc, const TempDir& dir) {
  doc.WorkFolder = dir.path().string() + "/";
  RunOptions options;
  options.Passes = 1;
  BoardRun s;
  s.outcome = CalculateProject(doc, options);
  for (const auto& layer : doc.Layers)
    for (const auto& o : layer->Objects) {
      if (!o->HasTag(tags::kPart)) continue;
      s.tmax[o->LongName] = o->ResultTmax;
      s.given += HeatGiven(*o);
      if (o->ResultHeatSource != kNoResult) s.solved += o->ResultHeatSource;
    }
  return s;
}

bool Told(const RunOutcome& outcome, const std::string& name) {
  for (const std::string& line : outcome.Said.Texts())
    if (line.find(name) != std::string::npos) return true;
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
  if (c.kind == Kind::MoreAir) return;
  const LedgerEntry* added = EntryNamed(ledger, "GNEW");
  ASSERT_NE(added, nullptr);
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
  if (c.kind == Kind::Part || c.kind == Kind::NegativePart || c.kind == Kind::Sink) {
    if (!WhollyOnBoard(c.rect)) {
      EXPECT_TRUE(Told(outcome, "GNEW")) << "a part beside the board is told";
    }
  }
  if (c.place == Place::OverOwnKind && c.kind != Kind::Cutout) {
    // The object of its kind placed first gives its shared cells to the new one.
    EXPECT_TRUE(Told(outcome, "GFIRST")) << "an object under one of its kind is told";
  }
  if (c.place == Place::OverCut && (c.kind == Kind::Via || CutToBoard(c.kind)) && Overlap(c.rect, kCutRoom)) {
    EXPECT_TRUE(Told(outcome, "GNEW")) << "copper or vias over a cut-out are told";
  }
}

// The boards that cannot be calculated, and are refused naming what to correct: vias
// joining layers the board does not have, and a heated component inside the board (on an
// inner layer) where a cut takes the board away.
bool RefusedByLabel(const RandomBoard& c, const Document& doc, const RunOutcome& outcome) {
  for (const auto& layer : doc.Layers)
    for (const auto& o : layer->Objects) {
      if (!o->HasTag(tags::kViaBlock)) continue;
      const auto& v = static_cast<const CPartObj_Beer&>(*o);
      if (v.isTHUorIVH && (v.LayerPosS >= doc.LayerCount() || v.LayerPosE >= doc.LayerCount()))
        return Told(outcome, o->LongName) && Told(outcome, "Connection layer");
    }
  const bool inside = c.layer > 0 && c.layer < doc.LayerCount() - 1;
  if ((c.kind == Kind::Part || c.kind == Kind::NegativePart) && inside && c.place == Place::OverCut)
    return Told(outcome, "GNEW") && Told(outcome, "GCUT") && Told(outcome, "would be lost");
  return false;
}

// The laws against the board without the object (with its ghost). What only cools never
// warms the one heat source; a heat taken away warms no component, the others' heat
// being given on.
void CheckLaws(const RandomBoard& c, const BoardRun& with, const BoardRun& without) {
  if (!Cools(c.kind) && c.kind != Kind::NegativePart) return;
  for (const auto& [name, t] : without.tmax) {
    if (Cools(c.kind) && name != "CPU") continue;
    const auto found = with.tmax.find(name);
    if (found == with.tmax.end() || t == kNoResult || found->second == kNoResult) continue;
    EXPECT_LE(found->second, t + kLawSlackK) << name << " is warmer with the " << KindName(c.kind);
  }
}

// Radiation switched off is every surface's emissivity at 0.
void CheckRadiationOff(const RandomBoard& c, const TempDir& dir) {
  Document off, zero;
  ASSERT_TRUE(BuildBoard(off, c, true));
  ASSERT_TRUE(BuildBoard(zero, c, true));
  off.Settings.UseRadiation = 0;
  zero.Settings.RadiationRate = 0;
  for (const auto& layer : zero.Layers)
    for (const auto& o : layer->Objects) {
      if (o->HasTag(tags::kPart)) static_cast<CPartObj_Part&>(*o).ParameterRADRAT = 0;
      if (o->HasTag(tags::kCool)) static_cast<CPartObj_Cool&>(*o).Radiation = 0;
    }
  const BoardRun a = CalculateBoard(off, dir), b = CalculateBoard(zero, dir);
  if (!a.outcome.Solved() || !b.outcome.Solved()) return;
  for (const auto& [name, t] : b.tmax) {
    const auto found = a.tmax.find(name);
    if (found == a.tmax.end() || t == kNoResult) continue;
    EXPECT_NEAR(found->second, t, 0.01) << name << ": radiation off is not every emissivity at 0";
  }
}

void TryBoard(unsigned seed) {
  const RandomBoard c = MakeCase(seed);
  SCOPED_TRACE(c.Describe());
  const int failures = ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
  TempDir dir;
  Document doc;
  ASSERT_TRUE(BuildBoard(doc, c, true));
  const BoardRun with = CalculateBoard(doc, dir);
  if (!with.outcome.Solved()) {
    EXPECT_TRUE(RefusedByLabel(c, doc, with.outcome)) << ConsoleText(with.outcome.Said);
  } else {
    CheckLedger(c, doc, with.outcome);
    EXPECT_NEAR(with.solved, with.given, 1e-3 * std::fabs(with.given)) << "the heat balance";
    Document bare;
    ASSERT_TRUE(BuildBoard(bare, c, false));
    const BoardRun without = CalculateBoard(bare, dir);
    if (without.outcome.Solved()) CheckLaws(c, with, without);
  }
  if (::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count() == failures) return;
  std::fprintf(stderr, "board ledger: failing board, %s (keep its seed in kFixtureSeeds)\n", c.Describe().c_str());
  // The board as a project file, for kalvo_calc and the window, where the run is asked to.
  if (const char* keep = std::getenv("KALVO_KEEP_FAILING_BOARDS")) {
    Document board;
    if (BuildBoard(board, c, true))
      SaveProjectFile(board, std::string(keep) + "/board_" + std::to_string(seed) + ".kalvo");
  }
}

class BoardLedger : public ProcessStateTest {};

}  // namespace

TEST_F(BoardLedger, RandomBoardsAccountForEveryObjectAndObeyTheLaws) {
  RecordingHost host;
  for (const unsigned seed : kFixtureSeeds) TryBoard(seed);
  for (int i = 0; i < kBoards; ++i) TryBoard(kFirstSeed + static_cast<unsigned>(i));
}

// Every eighth board of the same run, with radiation switched off and with every
// emissivity at 0: the same temperatures.
TEST_F(BoardLedger, RadiationSwitchedOffIsEveryEmissivityAtZero) {
  RecordingHost host;
  TempDir dir;
  for (int i = 0; i < kBoards; i += 8) {
    const RandomBoard c = MakeCase(kFirstSeed + static_cast<unsigned>(i));
    SCOPED_TRACE(c.Describe());
    CheckRadiationOff(c, dir);
  }
}
