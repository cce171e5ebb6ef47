// The ledger of the solver input: for every object what of it the part list gave the
// solver (after the dry run), beside what the object says.
#include <algorithm>
#include <cmath>

#include "model/host.h"
#include "model/number_format.h"
#include "model/obj_component.h"
#include "model/obj_cooling.h"
#include "model/obj_polygon.h"
#include "model/obj_via_block.h"
#include "model/obj_wiring_area.h"
#include "model/pi.h"
#include "model/told_list.h"
#include "run/mesh_grid.h"
#include "run/object_coefficients.h"
#include "run/solver_deck.h"

namespace {

bool IsCopperObject(const CPartObj& o) { return o.HasTag(tags::kWiringArea) || o.HasTag(tags::kPolygonWiring); }

// The layer's base objects are the ground every other object of the layer is drawn
// over: they give up the cells of those by design.
bool IsBase(const CPartObj& o) {
  if (o.HasTag(tags::kInsulation)) return true;
  return o.HasTag(tags::kWiringArea) && o.OwnerLayer && &o == o.OwnerLayer->Objects.front().get();
}

// Whether `taker`, written after `victim`, takes its cells as the board is drawn: over
// a layer's base objects, and the copper of the layers over the barrel of a via block
// (which acts in the insulation between them).
bool IsCut(const CPartObj& o) { return o.HasTag(tags::kCutout) || o.HasTag(tags::kPolygonCutout); }

bool TakenByDesign(const CPartObj& victim, const CPartObj& taker) {
  // Two cuts over each other cut the board as one.
  return IsBase(victim) || (victim.HasTag(tags::kViaBlock) && IsCopperObject(taker)) || (IsCut(victim) && IsCut(taker));
}

// The copper share of a via block's area: its barrels (or filled holes) over its area.
double ViaCopperShare(const CPartObj_Beer& via) {
  const double area = std::fabs(via.WidthX * via.WidthY);
  if (!(area > 0)) return 0;
  const double r = via.valR1 / 2, inner = via.Filled ? 0.0 : std::max(r - via.valR2 / 1000, 0.0);
  return static_cast<double>(via.numBeerX) * via.numBeerY * kPi * (r * r - inner * inner) / area;
}

double RateOf(const CPartObj& o) {
  if (o.HasTag(tags::kWiringArea)) return static_cast<const CPartObj_HaisenBox&>(o).valRate;
  if (o.HasTag(tags::kPolygonWiring)) return static_cast<const CPartObj_HaisenPol&>(o).valRate;
  if (o.HasTag(tags::kViaBlock)) return ViaCopperShare(static_cast<const CPartObj_Beer&>(o));
  return 0;
}

std::string LedgerText(const char* key, const std::vector<std::string>& args) {
  return FillPlaceholders(TranslateText(key), args);
}

}  // namespace

void SolverDeck::AccountForObjects(CalculationLedger& ledger) const {
  ledger.Clear();
  // Who owns each cell once the part list is written.
  const std::vector<int>& owner = CellOwners();
  const auto clamp = [&](const PartBox& b) {
    return PartBox{b.part,
                   std::max(b.is, 1),
                   std::min(b.ie, nx_),
                   std::max(b.js, 1),
                   std::min(b.je, ny_),
                   std::max(b.ks, 1),
                   std::min(b.ke, nz_)};
  };
  std::unordered_map<int, std::vector<PartBox>> boxesOf;
  for (const PartBox& box : partBoxes_) {
    const PartBox c = clamp(box);
    boxesOf[box.part].push_back(c);
  }
  ForEachObject([&](int l, const CPartObj& o) {
    LedgerEntry entry;
    entry.Object = &o;
    entry.Name = o.LongName;
    entry.Kind = o.TypeTag;
    entry.Layer = l;
    entry.Thermal = !o.HasTag(tags::kPicture);
    if (!entry.Thermal) {
      ledger.Add(std::move(entry));
      return;
    }
    entry.SolverName = names_(o);
    const auto drawn = drawnCells_.find(&o);
    entry.CellsDrawn = drawn == drawnCells_.end() ? 0 : drawn->second;
    // What the part list gave it: the boxes written under its part number.
    const auto written = partObjects_.find(o.tmp_PartID);
    const int self = !LeftOut(o) && written != partObjects_.end() && written->second == &o ? o.tmp_PartID : 0;
    entry.Part = self;
    if (self > 0)
      for (const PartBox& c : boxesOf[self])
        entry.CellsWritten +=
            1LL * std::max(c.ie - c.is + 1, 0) * std::max(c.je - c.js + 1, 0) * std::max(c.ke - c.ks + 1, 0);
    entry.Heat = GivesHeat(o) ? static_cast<const CPartObj_Part&>(o).EffectiveHeat() : 0.0;
    entry.Rate = RateOf(o);
    // The cells it keeps, and the objects that take the others.
    std::vector<const CPartObj*> takers;  // null for the enclosure
    if (self > 0) {
      // Neighbouring cells mostly share their owner: what an owner means for this
      // object is worked out when the owner changes, not at every cell (a board outline
      // covers the whole board, and a project may hold hundreds of thousands).
      int lastWho = -1;
      bool kept = false;
      for (const PartBox& c : boxesOf[self]) {
        for (int k = c.ks; k <= c.ke; ++k)
          for (int j = c.js; j <= c.je; ++j)
            for (int i = c.is; i <= c.ie; ++i) {
              const int who = owner[CellIndex(i, j, k)];
              if (who != lastWho) {
                lastWho = who;
                const auto taker = partObjects_.find(who);
                const CPartObj* by = taker == partObjects_.end() ? nullptr : taker->second;
                // The enclosure's walls take what lies in them; only a cut (the board
                // outline's frame) reaches there.
                kept = who == self || (by ? TakenByDesign(o, *by) : IsCut(o));
                if (!kept && std::find(takers.begin(), takers.end(), by) == takers.end()) takers.push_back(by);
              }
              if (kept) ++entry.CellsKept;
              if (who == self) ++entry.CellsOwned;
            }
      }
      // A thermal circuit every cell of which is taken is left out with its faces.
      if (!TakenCircuit(o, entry)) entry.Faces = LedgerFaces(o);
    }
    LedgerEntry& added = ledger.Add(std::move(entry));
    TellDifferences(o, added, takers);
  });
}

void SolverDeck::TellDifferences(const CPartObj& o, LedgerEntry& e, const std::vector<const CPartObj*>& takers) const {
  const std::string name = ShownName(o.LongName);
  // What the object keeps once cut to the board, before the part list.
  const long long onBoard = LeftOut(o) ? 0 : CellCount(o);
  // Wholly beyond the edge, it may lie where the grid has no cell (it brings no line).
  if (ClippedToBoard(o) && (onBoard < e.CellsDrawn || (onBoard == 0 && WhollyBeyondTheBoard(doc_, o)))) {
    if (onBoard == 0) {
      e.Differences.push_back({LedgerChange::NoCells, LedgerText("$LEDGEROFFBOARD", {name})});
    } else {
      e.Differences.push_back({LedgerChange::Clipped, LedgerText("$LEDGERCLIPPED", {name, std::to_string(onBoard),
                                                                                    std::to_string(e.CellsDrawn)})});
    }
  } else if (Embedded(o) && onBoard < e.CellsDrawn && onBoard > 0) {
    const double room = RoomAbove(o) - o.PositionZ;
    e.Differences.push_back(
        {LedgerChange::Clipped,
         LedgerText("$LEDGERPARTROOM", {name, doc_.Layers[e.Layer]->LayerName, FormatText("%g", room),
                                        FormatText("%g", o.WidthZ), TranslateText("$PARTS3")})});
  } else if (e.CellsDrawn == 0 && e.Part == 0 && (o.HasTag(tags::kPart) || o.HasTag(tags::kCool))) {
    // Said by the check of objects left out for want of a cell.
    e.Differences.push_back({LedgerChange::NoCells, TranslateText("$LEFTOUTNOCELL"), true});
  }
  // An object with cells that the part list did not take has no reason the user could
  // be told: the run stops (CalculationLedger::Untold).
  if (onBoard > 0 && e.CellsWritten < onBoard)
    e.Differences.push_back(
        {LedgerChange::Unexplained, LedgerText("$LEDGERNOTWRITTEN", {name, std::to_string(onBoard - e.CellsWritten)})});
  if (o.HasTag(tags::kViaBlock) && e.CellsWritten > 0) {
    // An interstitial block of one layer stands within that layer's copper, which takes
    // its cells by design: it would change nothing without a word.
    const auto& via = static_cast<const CPartObj_Beer&>(o);
    if (via.isTHUorIVH && via.LayerPosS == via.LayerPosE && via.LayerPosS >= 0 && via.LayerPosS < doc_.LayerCount())
      e.Differences.push_back(
          {LedgerChange::CellsTaken,
           LedgerText("$LEDGERVIAONELAYER", {name, doc_.Layers[via.LayerPosS]->LayerName, TranslateText("$VIA2")})});
  }
  if (e.CellsKept < e.CellsWritten) {
    const bool heated = GivesHeat(o);
    // A heated component short of half of its cells, of all, or of those a heat sink
    // takes, is told with its heat (LostHeat); any component or sink that keeps none is
    // told with its result (a thermal circuit that keeps none is left out of the solver
    // input, and told here).
    const bool sinkTakes = std::any_of(takers.begin(), takers.end(),
                                       [](const CPartObj* taker) { return taker && taker->HasTag(tags::kCool); });
    const bool elsewhere =
        (heated && (2 * e.CellsKept < e.CellsWritten || sinkTakes)) ||
        (e.CellsKept == 0 && (o.HasTag(tags::kPart) || o.HasTag(tags::kCool)) && !TakenCircuit(o, e)) ||
        ViaOverCutOnly(o, takers);
    std::vector<std::string> names;
    for (const CPartObj* taker : takers) names.push_back(taker ? taker->LongName : TranslateText("$0114"));
    e.Differences.push_back({LedgerChange::CellsTaken,
                             LedgerText("$LEDGERTAKEN", {name, std::to_string(e.CellsKept),
                                                         std::to_string(e.CellsWritten), ToldNames(names)}),
                             elsewhere});
  }
  if (!o.HasTag(tags::kCool)) return;
  const auto& sink = static_cast<const CPartObj_Cool&>(o);
  if (sink.CoolType == 3 && !doc_.Settings.Case_Use)
    e.Differences.push_back(
        {LedgerChange::Overridden,
         LedgerText("$SINKNOENCLOSURE", {name, TranslateText("$0114"), TranslateText("$HEATSINKPROP")})});
  for (int c = 0; c < sink.ContactCount(); ++c) {
    if (!ContactWritten(sink, c)) continue;
    const CPartObj* part = ContactTarget(sink, c);
    if (!part) {
      if (sink.IsBoardContact(c)) e.Contacts.push_back(TranslateText("$PCB"));
      else e.Differences.push_back({LedgerChange::NoContact, sink.objName[c], true});
      continue;
    }
    if (ContactFace(sink, *part).Empty()) {
      // Said as the contact is left out (ReportLeftOut).
      e.Differences.push_back({LedgerChange::NoContact, part->LongName, true});
    } else {
      e.Contacts.push_back(part->LongName);
    }
  }
}

std::vector<LedgerFace> SolverDeck::LedgerFaces(const CPartObj& o) const {
  std::vector<LedgerFace> faces;
  const double ambient = doc_.Settings.AtmsTemp;
  const auto contact = [&](LedgerFaceKind kind, const CPartObj* target, double r, double area) {
    LedgerFace face;
    face.Kind = kind, face.Target = target, face.Resistance = r, face.Area = area;
    faces.push_back(face);
  };
  const auto surface = [&](LedgerFaceKind kind, double temperature, double h) {
    LedgerFace face;
    face.Kind = kind, face.Contact = false, face.Temperature = temperature, face.Coefficient = h;
    faces.push_back(face);
  };
  if (o.HasTag(tags::kPart)) {
    const auto& part = static_cast<const CPartObj_Part&>(o);
    const double h = SurfaceHeatTransferCoefficient(AirCoolingOf(doc_.Settings, options_.calcNum), o, options_.pass,
                                                    part.ParameterRADRAT, part.ParameterHOSEI);
    surface(LedgerFaceKind::TopAir, ambient, h);
    surface(LedgerFaceKind::SideAir, ambient, part.ModeHeat == 1 ? 0.0 : h);
    const auto span = [](const std::vector<double>& lines, int first, int last) {
      return first >= 1 && last < static_cast<int>(lines.size()) && first <= last ? lines[last] - lines[first - 1]
                                                                                  : 0.0;
    };
    contact(LedgerFaceKind::Bottom, nullptr, part.ParameterSTSNTK,
            span(doc_.MeshX, o.CellIS, o.CellIE) * span(doc_.MeshY, o.CellJS, o.CellJE) / 1e6);
    return faces;
  }
  if (!o.HasTag(tags::kCool)) return faces;
  const auto& sink = static_cast<const CPartObj_Cool&>(o);
  bool onParts = false;
  for (int e = 0; e < sink.ContactCount(); ++e) {
    const CPartObj* part = ContactWritten(sink, e) ? ContactTarget(sink, e) : nullptr;
    if (!part) continue;
    onParts = true;
    if (ContactFace(sink, *part).Empty()) continue;  // told as the contact is left out
    const auto overlap = [](double a0, double aw, double b0, double bw) {
      return std::max(0.0, std::min(a0 + aw, b0 + bw) - std::max(a0, b0));
    };
    contact(LedgerFaceKind::OnPart, part, sink.objR[e],
            overlap(sink.PositionX, sink.WidthX, part->PositionX, part->WidthX) *
                overlap(sink.PositionY, sink.WidthY, part->PositionY, part->WidthY) / 1e6);
  }
  if (onParts) {
    LedgerFace bottom;
    bottom.Kind = LedgerFaceKind::Bottom, bottom.Contact = false, bottom.Adiabatic = true;
    faces.push_back(bottom);
  } else if (sink.ContactCount() > 0) {
    contact(LedgerFaceKind::Bottom, nullptr, sink.objR[0], sink.WidthX * sink.WidthY / 1e6);
  }
  // The fin model's coefficient is its own; the air it takes is the sink's.
  const double fluid = sink.CoolType == 2 ? SinkFluidTemperature(sink) : ambient;
  if (sink.CoolType == 1 || sink.CoolType == 2)
    surface(LedgerFaceKind::Top, sink.CoolType == 2 && sink.ForceNatural ? ambient : fluid, -1);
  surface(LedgerFaceKind::Side, fluid, -1);
  return faces;
}

bool SolverDeck::ViaOverCutOnly(const CPartObj& o, const std::vector<const CPartObj*>& takers) const {
  // A via block over a cut-out is told by the check of objects over cuts, with the share
  // of it that carries no heat.
  if (!o.HasTag(tags::kViaBlock) || takers.empty()) return false;
  for (const CPartObj* taker : takers)
    if (!taker || !IsCut(*taker)) return false;
  return true;
}

bool SolverDeck::TakenCircuit(const CPartObj& o, const LedgerEntry& e) const {
  return o.HasTag(tags::kPart) && o.ModeHeat == 1 && e.CellsWritten > 0 && e.CellsKept == 0;
}

void SolverDeck::LeaveOutTakenCircuits(const CalculationLedger& ledger) {
  // A thermal circuit joins the board through the faces of its cells: with none left
  // its circuit would join nothing and stop the solver, so it is left out.
  ForEachObject([&](int, CPartObj& o) {
    const LedgerEntry* e = ledger.Find(o);
    if (!e || !TakenCircuit(o, *e)) return;
    takenCircuits_.insert(&o);
    o.tmp_PartID = 0;
  });
}
