/*
 * Holds each thermal object of the ledger against the model the solver has read, and stores both
 * the values read and the differences found in the object's ledger entry. The per-part cells and
 * heats are gathered once; then each entry is matched to its solver part by number and name, and
 * its cells, material, heat and faces are checked in turn. One helper works out the conductivity
 * the object claims, the other reads the solver's value and compares. The cell count has to come
 * first, since the material check relies on it. An object whose part is not recognised goes on as
 * part 0, which reads as no cells and no heat.
 */
#include "run/ledger_read_back.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "model/document.h"
#include "model/host.h"
#include "model/number_format.h"
#include "model/obj_component.h"
#include "model/obj_cooling.h"
#include "model/obj_polygon.h"
#include "model/obj_via_block.h"
#include "model/obj_wiring_area.h"
#include "model/pi.h"
#include "model/told_list.h"
#include "run/calculation_ledger.h"
#include "run/cell_rates.h"
#include "solver/input_view.h"

namespace {

using Triple = std::array<double, 3>;

// The S file holds its reals to six decimals of their exponent form.
bool Near(double read, double said) { return std::fabs(read - said) <= 1e-5 * std::fabs(said) + 1e-9; }
bool NearTriple(const Triple& read, const Triple& said) {
  return Near(read[0], said[0]) && Near(read[1], said[1]) && Near(read[2], said[2]);
}

std::string Number(double value) { return FormatText("%g", value); }

// Equal values along all three axes are shown as one number; otherwise they are shown in the order
// x / y / z.
std::string TripleText(const Triple& k) {
  if (k[0] == k[1] && k[1] == k[2]) return Number(k[0]);
  return Number(k[0]) + " / " + Number(k[1]) + " / " + Number(k[2]);
}

bool IsCut(const CPartObj& o) { return o.HasTag(tags::kCutout) || o.HasTag(tags::kPolygonCutout); }
bool IsCopper(const CPartObj& o) { return o.HasTag(tags::kWiringArea) || o.HasTag(tags::kPolygonWiring); }

// The copper share of a via block's area, from its barrels as the object gives them (mm).
double ViaShare(const CPartObj_Beer& via) {
  // A width may be negative, so the area is taken by magnitude. Without an area the share is 0,
  // which avoids a division by zero.
  const double area = std::fabs(via.WidthX * via.WidthY);
  if (!(area > 0)) return 0;
  // valR1 is halved to a radius and valR2 is a wall thickness in thousandths of valR1's unit. With
  // valR1 0.3 and valR2 25 the radii are 0.15 and 0.125, a ring of about 0.0216; 10 x 10 such
  // barrels on a 10 x 10 block give a share of 0.0216. A filled barrel has no inner radius and
  // counts as a full disc.
  const double outer = via.valR1 / 2, inner = via.Filled ? 0.0 : outer - via.valR2 / 1000;
  return static_cast<double>(via.numBeerX) * via.numBeerY * kPi * (outer * outer - inner * inner) / area;
}

// What an object says it conducts with: nothing (its cells hold no material: a cut-out,
// a thermal circuit), its own conductivities, or for a layer's base copper and crossed
// insulation, where the layer's artwork gives them, each cell its own from the rates.
class SaidConduction {
 public:
  SaidConduction(const Document& doc, const CPartObj& o) : doc_(doc), s_(doc.Settings) {
    none_ = IsCut(o) || (o.HasTag(tags::kPart) && o.ModeHeat == 1);
    const double insulation = s_.ZETUEN_R;
    if (o.HasTag(tags::kPart)) {
      own_.fill(static_cast<const CPartObj_Part&>(o).ParameterCAP);
    } else if (o.HasTag(tags::kCool)) {
      own_.fill(static_cast<const CPartObj_Cool&>(o).CoolCap);
    } else if (o.HasTag(tags::kWiringArea) || o.HasTag(tags::kPolygonWiring)) {
      const double percent = o.HasTag(tags::kWiringArea) ? static_cast<const CPartObj_HaisenBox&>(o).valRate
                                                         : static_cast<const CPartObj_HaisenPol&>(o).valRate;
      own_.fill(Mixture(percent / 100));
    } else if (o.HasTag(tags::kViaBlock)) {
      const double share = ViaShare(static_cast<const CPartObj_Beer&>(o));
      // The barrels run along z, so the copper share raises the z conductivity alone; in the plane
      // the block conducts as insulation.
      own_ = {insulation, insulation, Mixture(share)};
    } else {
      own_.fill(insulation);
    }
    // The layer's base copper and insulation take the artwork's rates cell by cell.
    const CObjLayer* layer = o.OwnerLayer;
    // The place in the layer's list decides: object 0 is the base copper and object 1 the
    // insulation. Other wiring on the layer keeps its own uniform rate.
    if (!layer || layer->Objects.empty()) return;
    if (&o == layer->Objects[0].get() && o.HasTag(tags::kWiringArea)) wiringRates_ = &layer->WiringRates;
    if (layer->Objects.size() > 1 && &o == layer->Objects[1].get() && o.HasTag(tags::kInsulation))
      viaRates_ = &layer->ViaRates;
  }

  bool None() const { return none_; }
  const Triple& Own() const { return own_; }
  // Empty rate vectors mean there is no artwork to follow, and the object's own uniform
  // conductivity holds.
  bool PerCell() const { return (wiringRates_ && !wiringRates_->empty()) || (viaRates_ && !viaRates_->empty()); }
  // The conductivities cell (i, j) of the board takes from the layer's rates.
  Triple OfCell(int i, int j) const {
    // Call this when PerCell() is true, as one of the rate vectors must exist. Solver cells count
    // from 1 and the rates are stored row by row from the board's first cell: with BoardCellI0 2
    // and BoardCellNX 10, cell i = 5 in the second board row is column 2, row 1, index 12.
    const BoardCellRange& b = doc_.BoardCells;
    const int a = i - 1 - b.BoardCellI0, r = j - 1 - b.BoardCellJ0;
    const std::vector<double>& rates = wiringRates_ && !wiringRates_->empty() ? *wiringRates_ : *viaRates_;
    const std::size_t at = static_cast<std::size_t>(r) * b.BoardCellNX + a;
    // The column is checked against the row length as well, or a cell right of the board would
    // take a rate from the next row. A cell outside the board gets rate 0, plain insulation.
    const double rate = a >= 0 && r >= 0 && a < b.BoardCellNX && at < rates.size() ? rates[at] : 0.0;
    if (wiringRates_ && !wiringRates_->empty()) return {Mixture(rate), Mixture(rate), Mixture(rate)};
    return {s_.ZETUEN_R, s_.ZETUEN_R, (1 - rate) * s_.ZETUEN_R + rate * kDrillCopperConductivity};
  }

 private:
  // Linear in the copper share: with insulation 0.4, copper 400 and share 0.25 the result is 0.3 +
  // 100 = 100.3.
  double Mixture(double share) const { return (1 - share) * s_.ZETUEN_R + share * s_.HAISEN_R; }

  const Document& doc_;
  const BoardSettings& s_;
  bool none_ = false;
  Triple own_{};
  // These point into the layer's own vectors and stay null for objects that take no rates from the
  // artwork.
  const std::vector<double>* wiringRates_ = nullptr;
  const std::vector<double>* viaRates_ = nullptr;
};

class ObjectReadBack {
 public:
  ObjectReadBack(const Document& doc, const SolverInputView& read, LedgerEntry& entry)
      : doc_(doc), read_(read), e_(entry), o_(*entry.Object), name_(ShownName(entry.Name)) {}

  void Cells(int part, const std::vector<long long>& cells) {
    // Part 0 stands for an object the solver does not know, so it reads as 0 cells. That is a
    // difference only if the object owns cells.
    e_.CellsRead = part > 0 && static_cast<std::size_t>(part) < cells.size() ? cells[part] : 0;
    if (e_.CellsRead != e_.CellsOwned)
      Differs("$READCELLS", {name_, std::to_string(e_.CellsRead), std::to_string(e_.CellsOwned)});
  }

  void Material(int part) {
    // Without cells there is no conductivity to compare, and the cell count has already told any
    // difference.
    if (part <= 0 || e_.CellsRead == 0) return;
    const SaidConduction said(doc_, o_);
    const int material = read_.PartMaterial(part);
    if (said.None() || material == 0) {
      // Material 0 means the cells hold no material. It is a difference when just one side says
      // so; when both do, there is nothing further to read.
      if (said.None() != (material == 0))
        Differs("$READMATERIAL", {name_, said.None() ? Number(0) : TripleText(said.Own()),
                                  material == 0 ? Number(0) : TripleText(read_.MaterialConductivity(material))});
      return;
    }
    Triple k{};
    if (read_.PerCellMaterial(material)) {
      k = CellByCell(part, said);
    } else {
      k = read_.MaterialConductivity(material);
      if (!NearTriple(k, said.Own())) Differs("$READMATERIAL", {name_, TripleText(said.Own()), TripleText(k)});
    }
    std::copy(k.begin(), k.end(), e_.ConductivityRead);
    // The rate the conductivity stands for: copper coverage (%) or a via block's share.
    const BoardSettings& s = doc_.Settings;
    const double span = s.HAISEN_R - s.ZETUEN_R;
    // With equal copper and insulation conductivities no rate can be derived, and the division
    // below would be by zero.
    if (span == 0) return;
    // This inverts the mixture: 100.3 read with insulation 0.4 and copper 400 gives 99.9 / 399.6 *
    // 100 = 25 %. A via block is read along z, the axis that carries its share, and as a fraction
    // instead of a percentage.
    if (IsCopper(o_)) e_.RateRead = (k[0] - s.ZETUEN_R) / span * 100;
    if (o_.HasTag(tags::kViaBlock)) e_.RateRead = (k[2] - s.ZETUEN_R) / span;
  }

  void Heat(int part, const std::vector<double>& sources, const std::vector<double>& circuits) {
    const auto at = [&](const std::vector<double>& heat) {
      return part > 0 && static_cast<std::size_t>(part) < heat.size() ? heat[part] : 0.0;
    };
    // An object's heat may reach the solver as a source or through a thermal circuit, so both are
    // added before the comparison.
    e_.HeatRead = at(sources) + at(circuits);
    // The tolerance is relative above 1 and absolute below it: 5e-9 for a heat of 5, and 1e-9 for
    // a heat of 0.
    if (std::fabs(e_.HeatRead - e_.Heat) > 1e-9 * std::max(1.0, std::fabs(e_.Heat)))
      Differs("$READHEAT", {name_, Number(e_.Heat), Number(e_.HeatRead)});
  }

  void Faces(const CalculationLedger& ledger) {
    for (const LedgerFace& face : e_.Faces) {
      // Faces are looked up by region name, not by part number. A region that is missing or has no
      // groups counts as a difference even for an adiabatic face.
      const FaceConditionRead c = read_.ConditionOf(RegionName(ledger, face));
      if (c.regionFound && c.groups > 0 && Matches(face, c)) continue;
      Differs("$READFACE", {name_, Shown(face), SaidText(face),
                            c.regionFound && c.groups > 0 ? ReadText(face, c) : TranslateText("$READFACENONE")});
    }
  }

 private:
  // The mean of the conductivities of the part's cells, each held against its own.
  Triple CellByCell(int part, const SaidConduction& said) {
    Triple sum{};
    long long cells = 0, astray = 0;
    Triple firstRead{}, firstSaid{};
    // The object's cell range is inclusive and is clamped to the solver's grid, which counts from
    // 1.
    for (int k = std::max(o_.CellKS, 1); k <= std::min(o_.CellKE, read_.CellsZ()); ++k)
      for (int j = std::max(o_.CellJS, 1); j <= std::min(o_.CellJE, read_.CellsY()); ++j)
        for (int i = std::max(o_.CellIS, 1); i <= std::min(o_.CellIE, read_.CellsX()); ++i) {
          // Cells within the range may belong to another part, for instance where objects overlap;
          // they are left out of the mean and the comparison.
          if (read_.PartOf(i, j, k) != part) continue;
          const Triple read = read_.CellConductivity(i, j, k);
          const Triple own = said.PerCell() ? said.OfCell(i, j) : said.Own();
          for (int axis = 0; axis < 3; ++axis) sum[axis] += read[axis];
          ++cells;
          // Every deviating cell is counted but just the first one's values are kept, so a large
          // object yields one message instead of one per cell.
          if (!NearTriple(read, own) && astray++ == 0) firstRead = read, firstSaid = own;
        }
    if (astray > 0)
      Differs("$READCELLMATERIAL",
              {name_, std::to_string(astray), std::to_string(cells), TripleText(firstSaid), TripleText(firstRead)});
    // Each cell weighs the same in the mean, whatever its volume. With no cells the sum stays
    // zero.
    if (cells > 0)
      for (double& k : sum) k /= static_cast<double>(cells);
    return sum;
  }

  // The region the solver input names the face by.
  std::string RegionName(const CalculationLedger& ledger, const LedgerFace& face) const {
    switch (face.Kind) {
      case LedgerFaceKind::TopAir: return e_.SolverName + "_top_air";
      case LedgerFaceKind::SideAir: return e_.SolverName + "_side_air";
      case LedgerFaceKind::Top: return e_.SolverName + "_top";
      case LedgerFaceKind::Side: return e_.SolverName + "_side";
      case LedgerFaceKind::Bottom: return e_.SolverName + "_bottom";
      case LedgerFaceKind::OnPart: {
        // The name starts with the part the object stands on: B standing on A is looked up as
        // "A_B_top". A target that is absent or not in the ledger leaves the first half empty.
        const LedgerEntry* part = face.Target ? ledger.Find(*face.Target) : nullptr;
        return (part ? part->SolverName : std::string()) + "_" + e_.SolverName + "_top";
      }
    }
    return {};
  }

  static std::string Shown(const LedgerFace& face) {
    if (face.Contact)
      return FillPlaceholders(TranslateText("$LEDGERCONTACTFACE"),
                              {face.Target ? face.Target->LongName : TranslateText("$PCB")});
    switch (face.Kind) {
      case LedgerFaceKind::TopAir:
      case LedgerFaceKind::Top: return TranslateText("$LEDGERTOPFACE");
      case LedgerFaceKind::Bottom: return TranslateText("$LEDGERBOTTOMFACE");
      default: return TranslateText("$LEDGERSIDEFACE");
    }
  }

  // A contact's resistance reaches the solver as a transfer coefficient of 1 / (resistance *
  // area): resistance 2 on area 0.0001 gives 5000, turned back into 2 here. Zero resistance or no
  // area has no such coefficient, and the face must then be joined by conduction. For air, a
  // negative Coefficient means the face states none, so just the temperature is compared.
  static bool Matches(const LedgerFace& face, const FaceConditionRead& c) {
    if (face.Adiabatic) return c.kind == FaceConditionKind::Adiabatic;
    if (face.Contact) {
      if (face.Resistance == 0 || !(face.Area > 0)) return c.kind == FaceConditionKind::Conduction;
      return c.kind == FaceConditionKind::Transfer && c.coefficient != 0 &&
             Near(1 / (c.coefficient * face.Area), face.Resistance);
    }
    return c.kind == FaceConditionKind::Transfer && Near(c.temperature, face.Temperature) &&
           (face.Coefficient < 0 || Near(c.coefficient, face.Coefficient));
  }

  static std::string KindText(FaceConditionKind kind) {
    switch (kind) {
      case FaceConditionKind::Adiabatic: return TranslateText("$READFACEADIABATIC");
      case FaceConditionKind::Conduction: return TranslateText("$READFACEJOINED");
      case FaceConditionKind::Transfer: return TranslateText("$READFACETRANSFER");
      default: return TranslateText("$READFACENONE");
    }
  }

  // Takes its cases in the same order as Matches, so the message shows the values that were
  // compared. Keep the two in step.
  static std::string SaidText(const LedgerFace& face) {
    if (face.Adiabatic) return KindText(FaceConditionKind::Adiabatic);
    if (face.Contact) {
      if (face.Resistance == 0 || !(face.Area > 0)) return KindText(FaceConditionKind::Conduction);
      return FillPlaceholders(TranslateText("$READFACERESISTANCE"), {Number(face.Resistance)});
    }
    std::string text = FillPlaceholders(TranslateText("$READFACEAIR"), {Number(face.Temperature)});
    if (face.Coefficient >= 0) text += " " + FillPlaceholders(TranslateText("$READFACEH"), {Number(face.Coefficient)});
    return text;
  }

  static std::string ReadText(const LedgerFace& face, const FaceConditionRead& c) {
    if (c.kind != FaceConditionKind::Transfer) return KindText(c.kind);
    // A contact's coefficient is shown as a resistance, to stand beside the one the object states.
    // A zero coefficient cannot be inverted and is shown as air values.
    if (face.Contact && face.Area > 0 && c.coefficient != 0)
      return FillPlaceholders(TranslateText("$READFACERESISTANCE"), {Number(1 / (c.coefficient * face.Area))});
    return FillPlaceholders(TranslateText("$READFACEAIR"), {Number(c.temperature)}) + " " +
           FillPlaceholders(TranslateText("$READFACEH"), {Number(c.coefficient)});
  }

  void Differs(const char* key, const std::vector<std::string>& args) {
    e_.Differences.push_back({LedgerChange::Unexplained, FillPlaceholders(TranslateText(key), args)});
  }

  const Document& doc_;
  const SolverInputView& read_;
  // Results are written straight into the ledger's entry, so the entry must stay in place while
  // this object lives.
  LedgerEntry& e_;
  const CPartObj& o_;
  const std::string name_;
};

}  // namespace

void ReadBackLedger(const Document& doc, const SolverInputView& read, CalculationLedger& ledger) {
  // The three lists are indexed by the solver's part number and fetched once for all entries.
  const std::vector<long long> cells = read.CellsOfParts();
  const std::vector<double> sources = read.SourceHeatOfParts();
  const std::vector<double> circuits = read.CircuitHeatOfParts();
  for (LedgerEntry& entry : ledger.MutableEntries()) {
    if (!entry.Thermal || !entry.Object) continue;
    entry.Read = true;
    // The part the input was written with, as long as the solver names it after the
    // object (it keeps the first thousand or so characters of a name).
    const int written = entry.Object->tmp_PartID;
    const std::string& named = read.PartName(written);
    // The ledger's name must begin with the name the solver holds. An empty name would match any
    // object, so it is refused, as is a part number not above 0.
    const bool same = written > 0 && !named.empty() && entry.SolverName.compare(0, named.size(), named) == 0;
    const int part = same ? written : 0;
    ObjectReadBack object(doc, read, entry);
    object.Cells(part, cells);
    object.Material(part);
    object.Heat(part, sources, circuits);
    object.Faces(ledger);
  }
}
