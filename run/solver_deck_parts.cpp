// Cell ranges of the objects and the PARTS section of the S file.
#include <algorithm>
#include <cmath>
#include <limits>

#include "model/host.h"
#include "model/obj_component.h"
#include "model/obj_cooling.h"
#include "model/obj_polygon.h"
#include "model/obj_via_block.h"
#include "model/told_list.h"
#include "run/board_consistency.h"
#include "run/mesh_grid.h"
#include "run/mesh_lines.h"
#include "run/part_results.h"
#include "run/solver_deck.h"

namespace {

// Covers both kinds of cut-out, the box and the polygon; both are written in phase 4, after
// everything they cut.
bool IsCutout(const CPartObj& o) { return o.HasTag(tags::kCutout) || o.HasTag(tags::kPolygonCutout); }

}  // namespace

// Tells in which of the five writing phases an object belongs. Where parts overlap, the one
// written later holds the cells, so the phase numbers are a precedence: vias override insulation,
// wiring overrides vias, and cut-outs override them all.
bool SolverDeck::InPhase(int phase, int layer, const CPartObj& o) const {
  // A part on an inner layer stands in the insulation above its layer: written after
  // that insulation, it takes those cells instead of losing them to it.
  const bool embedded = Embedded(o);
  switch (phase) {
    case 0: return (o.HasTag(tags::kPart) && !embedded) || o.HasTag(tags::kCool);
    case 1: return o.HasTag(tags::kInsulation) || embedded;
    // Via blocks and cut-outs act on the whole board (or on the layers of their range)
    // from whichever layer holds them: the layer is where they are drawn.
    case 2: return o.HasTag(tags::kViaBlock);
    case 3: return o.HasTag(tags::kWiringArea) || o.HasTag(tags::kPolygonWiring);
    case 4: return IsCutout(o);
    default: return false;
  }
}

// WriteRegions walks the same phases as WriteParts through this test. A polygon cut-out is written
// as a part but gets no volume region of its own.
bool SolverDeck::HasVolumeRegion(int phase, int layer, const CPartObj& o) const {
  return InPhase(phase, layer, o) && !o.HasTag(tags::kPolygonCutout);
}

bool SolverDeck::OnLastLayer(const CPartObj& object) const { return object.OwnerLayerIndex() == LastLayer(); }

// Turns each object's position and size into inclusive, 1-based cell ranges. It must run before
// anything else reads CellIS to CellKE, and again after the grid or the objects change.
void SolverDeck::AssignCellRanges() {
  const BoardSettings& s = doc_.Settings;
  ForEachObject([&](int l, CPartObj& o) {
    double z = o.PositionZ;
    double dz = o.WidthZ;
    if (ReachesEnclosure(o)) {
      // A sink connected to the enclosure reaches its ceiling (first layer) or floor.
      if (l == 0) {
        // The lower face stays and the top moves to the ceiling: with Case_OZ 30 and z 5 the sink
        // becomes 25 high.
        dz = s.Case_OZ - z;
      } else {
        // With Case_BD 2, Case_OZ 30 and Case_DZ 50 the floor is at -16. A sink at z -10, 4 high,
        // keeps its top at -6 and becomes 10 high. The height has to be computed before z is
        // overwritten.
        const double floor = s.Case_BD + s.Case_OZ - s.Case_DZ + s.Case_BD;
        dz = z + dz - floor;
        z = floor;
      }
    }
    // A wiring polygon's cells as drawn: an earlier pass of the run cut them to the board.
    if (o.HasTag(tags::kPolygonWiring)) o.BuildCellRects(doc_);
    CellSpan(doc_.MeshX, o.PositionX, o.WidthX, o.CellIS, o.CellIE);
    CellSpan(doc_.MeshY, o.PositionY, o.WidthY, o.CellJS, o.CellJE);
    CellSpan(doc_.MeshZ, z, dz, o.CellKS, o.CellKE);
    // Counted before the clipping below, so that it holds the cells as drawn and not those that
    // remain on the board.
    drawnCells_[&o] = CellCount(o);
    if (ClippedToBoard(o)) ClipToBoard(o);
    // Only embedded parts can be shortened here, as RoomAbove is infinite for the others. The max
    // keeps the height from going negative when the part starts above that room.
    if (const double room = RoomAbove(o); z + dz > room)
      CellSpan(doc_.MeshZ, z, std::max(room - z, 0.0), o.CellKS, o.CellKE);
  });
}

bool SolverDeck::Embedded(const CPartObj& o) const {
  const int l = o.OwnerLayerIndex();
  return o.HasTag(tags::kPart) && l > 0 && l < LastLayer();
}

double SolverDeck::RoomAbove(const CPartObj& o) const {
  // A component on an inner layer stands in the insulation above its layer, up to the
  // copper of the layer above: taller, it would pass through the layers above it (a
  // thermal circuit's cells there would join nothing and stop the solver).
  if (!Embedded(o)) return std::numeric_limits<double>::infinity();
  // Embedded has made sure that the layer index is above 0, so the index less one is valid.
  const CObjLayer& above = *doc_.Layers[o.OwnerLayerIndex() - 1];
  return above.PositionZmax - above.WidthHaisenZ;
}

// Ranges are inclusive, so 5 to 7 is three cells, and an inverted range counts as none. The
// product is taken in 64 bits because a fine grid can exceed an int.
long long SolverDeck::CellCount(const CPartObj& o) const {
  const long long layers = std::max(o.CellKE - o.CellKS + 1, 0);
  if (o.HasTag(tags::kPolygonWiring) || o.HasTag(tags::kPolygonCutout)) {
    long long cells = 0;
    // Rectangles hold grid lines, not cells: left 4 and right 7 enclose three cells, hence no + 1
    // here. A cell covered by two rectangles counts twice.
    for (const CellRect& r : static_cast<const CPartObj_Pol&>(o).CellRects)
      cells += 1LL * std::max(r.right - r.left, 0) * std::max(r.bottom - r.top, 0);
    return cells * layers;
  }
  return 1LL * std::max(o.CellIE - o.CellIS + 1, 0) * std::max(o.CellJE - o.CellJS + 1, 0) * layers;
}

bool SolverDeck::ClippedToBoard(const CPartObj& o) const { return CutToTheBoard(o); }

void SolverDeck::ClipToBoard(CPartObj& o) {
  const BoardCellRange& b = doc_.BoardCells;
  if (o.HasTag(tags::kPolygonWiring)) {
    auto& rects = static_cast<CPartObj_Pol&>(o).CellRects;
    std::vector<CellRect> kept;
    for (CellRect r : rects) {
      r.left = std::max(r.left, b.BoardCellI0), r.right = std::min(r.right, b.BoardCellI0 + b.BoardCellNX);
      r.top = std::max(r.top, b.BoardCellJ0), r.bottom = std::min(r.bottom, b.BoardCellJ0 + b.BoardCellNY);
      // Rectangles left without area are dropped, since HasCells only asks whether a polygon's
      // list is empty.
      if (r.left < r.right && r.top < r.bottom) kept.push_back(r);
    }
    rects.swap(kept);
    return;
  }
  o.CellIS = std::max(o.CellIS, b.BoardCellI0 + 1), o.CellIE = std::min(o.CellIE, b.BoardCellI0 + b.BoardCellNX);
  o.CellJS = std::max(o.CellJS, b.BoardCellJ0 + 1), o.CellJE = std::min(o.CellJE, b.BoardCellJ0 + b.BoardCellNY);
}

bool SolverDeck::ReachesEnclosure(const CPartObj& o) const {
  // Without an enclosure in use there is nothing to reach: the sink stays the block it
  // is drawn as (the ledger tells it).
  return o.HasTag(tags::kCool) && static_cast<const CPartObj_Cool&>(o).CoolType == 3 && doc_.Settings.Case_Use;
}

bool SolverDeck::HasCells(const CPartObj& o) const {
  if (o.CellKS > o.CellKE) return false;
  if (o.HasTag(tags::kPolygonWiring) || o.HasTag(tags::kPolygonCutout))
    return !static_cast<const CPartObj_Pol&>(o).CellRects.empty();
  return o.CellIS <= o.CellIE && o.CellJS <= o.CellJE;
}

bool SolverDeck::LeftOut(const CPartObj& o) const {
  // Copper and vias wholly beyond the board's edge have no cells left after clipping.
  if (takenCircuits_.count(&o)) return true;
  return (o.HasTag(tags::kPart) || o.HasTag(tags::kCool) || ClippedToBoard(o)) && !HasCells(o);
}

// Clears the part number of every left-out object in each pass, but speaks only in passes 0 and 1.
// Objects that give heat are not named here; WriteSolverInput asks LostHeat about heat that would
// not reach the solver.
void SolverDeck::ReportLeftOut(Messages& said) {
  const bool say = options_.pass < 2;
  // A fine imported board under a coarse grid leaves out dozens of small parts: the
  // first few are named and the rest counted.
  std::vector<std::string> leftOut;
  ForEachObject([&](int, CPartObj& o) {
    if (!LeftOut(o)) return;
    // Part numbers start at 1, so 0 marks an object without a part and removes a number kept from
    // an earlier pass.
    o.tmp_PartID = 0;
    // Copper and vias beyond the board are told by the ledger, with that reason.
    if (say && !GivesHeat(o) && !ClippedToBoard(o)) leftOut.push_back(LeftOutLine(o, TranslateText("$LEFTOUTNOCELL")));
  });
  if (!leftOut.empty()) said.Note(ToldLines(leftOut).substr(1));
  ForEachPlacedObject([&](int, CPartObj& o) {
    if (!say || !o.HasTag(tags::kCool)) return;
    const auto& sink = static_cast<const CPartObj_Cool&>(o);
    for (int e = 0; e < sink.ContactCount(); ++e) {
      // A null target stands for the board, which has no component face to miss, so only contacts
      // with a component are checked.
      const CPartObj* part = ContactWritten(sink, e) ? ContactTarget(sink, e) : nullptr;
      if (!part || !ContactFace(sink, *part).Empty()) continue;
      said.Note(FillPlaceholders(TranslateText("$SINKNOTONPART"), {sink.LongName, part->LongName}));
    }
  });
  if (say) ReportContactStates(said);
}

// Sizes the maps to one entry per grid column, all 0, for layers with per-cell materials. For the
// other layers the map is left empty, which makes FillCellIds pass over it.
void SolverDeck::ResetCellIds() {
  const std::size_t columns = static_cast<std::size_t>(nx_) * static_cast<std::size_t>(ny_);
  for (int l = 0; l < doc_.LayerCount(); ++l) {
    CObjLayer& layer = *doc_.Layers[l];
    layer.WiringCellIds.assign(WiringFromArtwork(l) ? columns : 0, 0);
    layer.InsulationCellIds.assign(InsulationCrossed(l) ? columns : 0, 0);
  }
}

// During planning each object has an id of its own, so two objects of the same material can still
// be told apart. Otherwise this is the material number written in the PARTS section.
int SolverDeck::CellMaterial(const CPartObj& object) const {
  if (!planning_) return object.tmp_MATID + 2;
  const auto it = planIds_.find(&object);
  return it == planIds_.end() ? 0 : it->second;
}

// Rehearses WriteParts to learn which layers still need a material per cell. A layer keeps its
// flag only if its base copper or insulation still holds at least one column after all later parts
// have been laid over it. It needs the ranges of AssignCellRanges.
void SolverDeck::PlanPerCellMaterials() {
  const int layers = doc_.LayerCount();
  wiringPerCell_.assign(layers, false);
  insulationPerCell_.assign(layers, false);
  for (int l = 0; l < layers; ++l) {
    const CObjLayer& layer = *doc_.Layers[l];
    // Set before the rehearsal as a first guess, then narrowed after it.
    wiringPerCell_[l] = !layer.WiringRates.empty() && !options_.cfdPanelExport;
    insulationPerCell_[l] = !layer.ViaRates.empty() && !options_.cfdPanelExport;
  }
  int id = 1;
  // Ids start at 1 because 0 in the maps means that nothing has filled the column.
  ForEachObject([&](int, CPartObj& o) { planIds_[&o] = id++; });
  partBoxes_.clear();
  partObjects_.clear();
  plannedParts_.clear();
  // CellOwners builds this from partBoxes_ only when it is empty, so it has to be emptied whenever
  // the boxes are noted anew.
  cellOwners_.clear();
  planning_ = true;
  WriteParts();
  planning_ = false;
  const auto keeps = [&](const std::vector<int>& ids, const CPartObj& base) {
    return std::find(ids.begin(), ids.end(), planIds_[&base]) != ids.end();
  };
  for (int l = 0; l < layers; ++l) {
    const CObjLayer& layer = *doc_.Layers[l];
    if (wiringPerCell_[l]) wiringPerCell_[l] = !layer.Objects.empty() && keeps(layer.WiringCellIds, *layer.Objects[0]);
    if (insulationPerCell_[l]) {
      insulationPerCell_[l] = layer.Objects.size() > 1 && keeps(layer.InsulationCellIds, *layer.Objects[1]);
    }
  }
  planIds_.clear();
}

// Marks the columns of a layer's base object that this box covers through the base's full height.
// Copper in K 5 to 6 is marked by a box of 4 to 8 but not by one of 5 to 5. Later calls overwrite
// earlier ones, as parts do.
void SolverDeck::FillCellIds(int is, int ie, int js, int je, int ks, int ke, int material) {
  const auto fill = [&](std::vector<int>& ids, const CPartObj& base) {
    if (ids.empty() || base.CellKS < ks || base.CellKE > ke) return;
    for (int j = std::max(js, 1); j <= std::min(je, ny_); ++j)
      for (int i = std::max(is, 1); i <= std::min(ie, nx_); ++i)
        ids[static_cast<std::size_t>(j - 1) * nx_ + (i - 1)] = material;
  };
  for (const auto& layer : doc_.Layers) {
    if (layer->Objects.size() > 0) fill(layer->WiringCellIds, *layer->Objects[0]);
    if (layer->Objects.size() > 1) fill(layer->InsulationCellIds, *layer->Objects[1]);
  }
}

// Keeps the boxes of the rehearsal for the face tests in WriteOwnFaces. A polygon notes several
// boxes under one number, and emplace keeps a single object entry for it. A null object means an
// enclosure wall.
void SolverDeck::NotePartBox(int part, const CPartObj* object, int is, int ie, int js, int je, int ks, int ke) {
  if (!planning_) return;
  partBoxes_.push_back({part, is, ie, js, je, ks, ke});
  partObjects_.emplace(part, object);
}

void SolverDeck::WriteBoxPart(CPartObj& o, int& t, bool fillCells) {
  o.tmp_PartID = t;
  // WriteOwnFaces compares cell owners with this number, not with tmp_PartID, so both sides of the
  // comparison come from the same rehearsal.
  if (planning_) plannedParts_[&o] = t;
  NotePartBox(t, &o, o.CellIS, o.CellIE, o.CellJS, o.CellJE, o.CellKS, o.CellKE);
  Line("   %10d %10d     0.0    %s", t, o.tmp_MATID + 2, names_(o).c_str());
  Line("   %10d %10d %10d %10d %10d %10d ", o.CellIS, o.CellIE, o.CellJS, o.CellJE, o.CellKS, o.CellKE);
  Text("   /");
  if (fillCells) FillCellIds(o.CellIS, o.CellIE, o.CellJS, o.CellJE, o.CellKS, o.CellKE, CellMaterial(o));
  ++t;
}

void SolverDeck::WritePolygonPart(CPartObj& o, int& t) {
  o.tmp_PartID = t;
  Line("   %10d %10d     0.0    %s", t, o.tmp_MATID + 2, names_(o).c_str());
  for (const CellRect& r : static_cast<const CPartObj_Pol&>(o).CellRects) {
    // Grid lines become cells: left 4 and right 7 give cells 5 to 7. All rectangles share one part
    // number.
    NotePartBox(t, &o, r.left + 1, r.right, r.top + 1, r.bottom, o.CellKS, o.CellKE);
    Line("   %10d %10d %10d %10d %10d %10d ", r.left + 1, r.right, r.top + 1, r.bottom, o.CellKS, o.CellKE);
    FillCellIds(r.left + 1, r.right, r.top + 1, r.bottom, o.CellKS, o.CellKE, CellMaterial(o));
  }
  Text("   /");
  ++t;
}

// The stored index counts within the sink's own layer. A missing entry, a sink without a layer or
// an index out of range gives null, which the callers treat as contact with the board.
CPartObj* SolverDeck::ContactTarget(const CPartObj_Cool& sink, int entry) const {
  if (entry >= static_cast<int>(sink.TargetIndices.size()) || !sink.OwnerLayer) return nullptr;
  const int index = sink.TargetIndices[entry];
  const auto& objects = sink.OwnerLayer->Objects;
  if (index < 0 || index >= static_cast<int>(objects.size())) return nullptr;
  return objects[index].get();
}

// Compares the two in plan only, without looking at their heights. A part without cells is turned
// away first, because its footprint may be inverted.
FaceRect SolverDeck::ContactFace(const CPartObj_Cool& sink, const CPartObj& part) const {
  if (!HasCells(part)) return FaceRect{};
  return Intersect(Footprint(sink), Footprint(part));
}

// A gap conducts only when its interface material is in use; touching and interfering contacts
// need none. Other states make no contact.
bool SolverDeck::ContactWritten(const CPartObj_Cool& sink, int e) const {
  const int state = sink.objState[e];
  if (state == kContactGap) return sink.UseOfContact(e).timActs;
  if (state != kContactTouching && state != kContactInterference) return false;
  // Said to touch a component it stands apart from, the sink would take no heat of it,
  // and the contact's resistance would join the component's top to the air between
  // them instead: no contact is made (told by the notes of the board).
  const CPartObj* part = ContactTarget(sink, e);
  return !part || !SinkStandsApart(sink, *part);
}

// Goes by where the two stand, not only by the stored state. WriteSinkRegions uses it to put the
// contact on the sink's face instead of the component's.
bool SolverDeck::ContactAtSinkFace(const CPartObj_Cool& sink, int e) const {
  const CPartObj* part = ContactTarget(sink, e);
  return part && ContactWritten(sink, e) && sink.StateWhereTheyStand(part) == kContactInterference;
}

// Fills the space between the sink and its partner with the contact's material, one part per
// entry. On the last layer the sink hangs below its partner, so the K order is reversed.
void SolverDeck::WriteSinkInterfaceParts(CPartObj_Cool& sink, int layer, int& t) {
  const bool last = layer == LastLayer();
  for (int e = 0; e < sink.ContactCount(); ++e) {
    if (!sink.UseOfContact(e).timActs) continue;
    const CPartObj* part = ContactTarget(sink, e);
    int is, ie, js, je, ks, ke;
    std::string partner;
    if (!part) {
      is = sink.CellIS, ie = sink.CellIE, js = sink.CellJS, je = sink.CellJE;
      if (last) {
        const CObjLayer& bottom = *doc_.Layers[LastLayer()];
        ks = sink.CellKE + 1;
        ke = NearestGridLine(doc_.MeshZ, bottom.PositionZmax - bottom.WidthHaisenZ);
      } else {
        ks = NearestGridLine(doc_.MeshZ, 0) + 1;
        ke = sink.CellKS - 1;
      }
      partner = SolverToken(Translated("$PCB"));
    } else {
      is = std::max(sink.CellIS, part->CellIS), ie = std::min(sink.CellIE, part->CellIE);
      js = std::max(sink.CellJS, part->CellJS), je = std::min(sink.CellJE, part->CellJE);
      if (last) {
        ks = sink.CellKE + 1, ke = part->CellKS - 1;
      } else {
        // A part ending at 12 and a sink starting at 15 leave cells 13 and 14.
        ks = part->CellKE + 1, ke = sink.CellKS - 1;
      }
      partner = names_(*part);
    }
    // No overlap in plan or no free cell in between: nothing is written and no part number is used
    // up.
    if (ie < is || je < js || ke < ks) continue;
    NotePartBox(t, &sink, is, ie, js, je, ks, ke);
    Line("   %10d %10d     0.0    %s_%s_TIM", t, static_cast<int>(sink.objMAT[e]), names_(sink).c_str(),
         partner.c_str());
    Line("   %10d %10d %10d %10d %10d %10d ", is, ie, js, je, ks, ke);
    Text("   /");
    ++t;
  }
}

// Each wall is one cell thick. The X walls take the full sides, the Y walls leave out their
// columns and the Z walls both, so no cell is in two walls.
void SolverDeck::WriteEnclosureWalls(int& t) {
  static const char* const kSides[6] = {"Xmin", "Xmax", "Ymin", "Ymax", "Zmin", "Zmax"};
  const int ranges[6][6] = {
      {1, 1, 1, ny_, 1, nz_},         {nx_, nx_, 1, ny_, 1, nz_},     {2, nx_ - 1, 1, 1, 1, nz_},
      {2, nx_ - 1, ny_, ny_, 1, nz_}, {2, nx_ - 1, 2, ny_ - 1, 1, 1}, {2, nx_ - 1, 2, ny_ - 1, nz_, nz_},
  };
  const std::string enclosure = SolverToken(Translated("$0114"));
  for (int w = 0; w < 6; ++w) {
    // WriteRegions looks up these numbers for the inner faces of the enclosure.
    doc_.CaseWallPart[w] = t;
    Line("   %10d %10d     0.0    %s%s", t, doc_.CaseMaterialIndex + 2, enclosure.c_str(), kSides[w]);
    const int* r = ranges[w];
    NotePartBox(t, nullptr, r[0], r[1], r[2], r[3], r[4], r[5]);
    Line("   %d %d %d %d %d %d ", r[0], r[1], r[2], r[3], r[4], r[5]);
    Text("   /");
    ++t;
  }
}

// Runs once as the rehearsal and once for the file. Both runs must walk the objects in the same
// order, because the order decides who holds shared cells.
void SolverDeck::WriteParts() {
  ResetCellIds();
  Text("PARTS");
  Line("           %d           1     1.0    %s", 1, SolverToken(Translated("$FLUREG2")).c_str());
  // Part 1 is the fluid written just above, so the objects start at 2.
  int t = 2;
  for (int phase = 0; phase < 5; ++phase) {
    ForEachPlacedObject([&](int l, CPartObj& o) {
      if (!InPhase(phase, l, o)) return;
      if (o.HasTag(tags::kCool)) {
        auto& sink = static_cast<CPartObj_Cool&>(o);
        WriteSinkInterfaceParts(sink, l, t);
        // A sink leaves the layers' material maps untouched, hence false.
        WriteBoxPart(o, t, false);
      } else if (o.HasTag(tags::kPolygonWiring) || o.HasTag(tags::kPolygonCutout)) {
        WritePolygonPart(o, t);
      } else {
        WriteBoxPart(o, t, true);
      }
    });
  }
  // Written last, so the walls take the outermost cells from any object that reaches them.
  if (doc_.Settings.Case_Use) WriteEnclosureWalls(t);
  Text("/");
}
