// The REGION section: the enclosure faces, the volume of every part and the face
// groups (board back, tops, bottoms and sides of parts and heat sinks, the contact
// faces between sinks and parts) that the conditions refer to.
#include <algorithm>

#include "model/host.h"
#include "model/number_format.h"
#include "model/obj_component.h"
#include "model/obj_cooling.h"
#include "model/obj_polygon.h"
#include "run/solver_deck.h"

namespace {

// A polygon cover rectangle (0-based line indices, rows in either order) as cells.
FaceRect CoverCells(const CellRect& r) {
  return FaceRect{std::min(r.left, r.right) + 1, std::max(r.top, r.bottom), std::max(r.left, r.right),
                  std::min(r.top, r.bottom) + 1};
}

}  // namespace

FaceRect SolverDeck::Footprint(const CPartObj& o) const { return FaceRect{o.CellIS, o.CellJE, o.CellIE, o.CellJS}; }

void SolverDeck::CollectBoardCuts() const {
  boardCuts_.emplace();
  if (doc_.Layers.empty()) return;
  const CObjLayer& first = *doc_.Layers[0];
  if (!first.Objects.empty()) boardCuts_->area = Footprint(*first.Objects[0]);
  // A cut-out cuts the whole board from whichever layer holds it.
  ForEachObject([&](int, const CPartObj& o) {
    if (o.HasTag(tags::kCutout)) {
      boardCuts_->holes.push_back(Footprint(o));
    } else if (o.HasTag(tags::kPolygonCutout)) {
      for (const CellRect& r : static_cast<const CPartObj_Pol&>(o).CellRects)
        boardCuts_->holes.push_back(CoverCells(r));
    }
  });
}

void SolverDeck::CutToBoard(FaceRectList& area) const {
  if (doc_.Layers.empty()) return;
  // The board's cut-outs are collected once per file: a board with many parts on its
  // first layer would otherwise look through all of them for every part.
  if (!boardCuts_) CollectBoardCuts();
  if (boardCuts_->area) IntersectWith(area, *boardCuts_->area);
  for (const FaceRect& hole : boardCuts_->holes) Subtract(area, hole);
}

void SolverDeck::WriteFaceLines(const char* format, const FaceRectList& rects, int k) {
  for (const FaceRect& r : rects) Line(format, r.left, r.right, r.bottom, r.top, k, k);
}

void SolverDeck::WriteSideFacesToAir(const CPartObj& o) {
  const int is = o.CellIS, ie = o.CellIE, js = o.CellJS, je = o.CellJE, ks = o.CellKS, ke = o.CellKE;
  WriteOwnFaces("           2    %d    %d    %d    %d    %d    %d", {is, ie, js, js, ks, ke, 2, true}, o, true);
  WriteOwnFaces("          -1    %d    %d    %d    %d    %d    %d", {ie + 1, ie + 1, js, je, ks, ke, 1, false}, o,
                true);
  WriteOwnFaces("          -2    %d    %d    %d    %d    %d    %d", {is, ie, je + 1, je + 1, ks, ke, 2, false}, o,
                true);
  WriteOwnFaces("           1    %d    %d    %d    %d    %d    %d", {is, is, js, je, ks, ke, 1, true}, o, true);
}

const std::vector<int>& SolverDeck::CellOwners() const {
  if (cellOwners_.empty()) {
    cellOwners_.assign(static_cast<std::size_t>(std::max(nx_, 0)) * std::max(ny_, 0) * std::max(nz_, 0), 0);
    for (const PartBox& box : partBoxes_)
      for (int k = std::max(box.ks, 1); k <= std::min(box.ke, nz_); ++k)
        for (int j = std::max(box.js, 1); j <= std::min(box.je, ny_); ++j)
          for (int i = std::max(box.is, 1); i <= std::min(box.ie, nx_); ++i) cellOwners_[CellIndex(i, j, k)] = box.part;
  }
  return cellOwners_;
}

int SolverDeck::CellOwner(int i, int j, int k) const {
  if (i < 1 || i > nx_ || j < 1 || j > ny_ || k < 1 || k > nz_) return -1;
  return CellOwners()[CellIndex(i, j, k)];
}

bool SolverDeck::SolidCell(int i, int j, int k) const {
  const int part = CellOwner(i, j, k);
  if (part <= 0) return false;
  const auto found = partObjects_.find(part);
  const CPartObj* object = found == partObjects_.end() ? nullptr : found->second;
  // A cut-out and a thermal circuit leave their cells without material; the enclosure's
  // walls (no object) are solid.
  return !object || !(object->HasTag(tags::kCutout) || object->HasTag(tags::kPolygonCutout) ||
                      (object->HasTag(tags::kPart) && object->ModeHeat == 1));
}

void SolverDeck::WriteOwnFaces(const char* format, const FacePlane& p, const CPartObj& object, bool toAir) {
  const auto planned = plannedParts_.find(&object);
  const int own = planned == plannedParts_.end() ? 0 : planned->second;
  // Face n of an axis lies between cells n - 1 and n of it.
  const int outside = p.outsideBelow ? -1 : 0, inside = -1 - outside;
  const auto kept = [&](int i, int j, int k) {
    const auto cell = [&](int shift, int axis, int n) { return axis == p.axis ? n + shift : n; };
    return CellOwner(cell(inside, 1, i), cell(inside, 2, j), cell(inside, 3, k)) == own &&
           !(toAir && SolidCell(cell(outside, 1, i), cell(outside, 2, j), cell(outside, 3, k)));
  };
  bool whole = true;
  for (int k = p.ks; k <= p.ke && whole; ++k)
    for (int j = p.js; j <= p.je && whole; ++j)
      for (int i = p.is; i <= p.ie && whole; ++i) whole = kept(i, j, k);
  if (whole) {
    Line(format, p.is, p.ie, p.js, p.je, p.ks, p.ke);
    return;
  }
  // Runs along i, or along j on a plane one column wide, row by row.
  const bool alongI = p.ie > p.is;
  const int first = alongI ? p.is : p.js, last = alongI ? p.ie : p.je;
  for (int k = p.ks; k <= p.ke; ++k)
    for (int row = alongI ? p.js : p.is; row <= (alongI ? p.je : p.ie); ++row) {
      const auto keep = [&](int n) { return alongI ? kept(n, row, k) : kept(row, n, k); };
      for (int n = first; n <= last; ++n) {
        if (!keep(n)) continue;
        int end = n;
        while (end < last && keep(end + 1)) ++end;
        if (alongI) {
          Line(format, n, end, row, row, k, k);
        } else {
          Line(format, row, row, n, end, k, k);
        }
        n = end;
      }
    }
}

void SolverDeck::WriteSinkRegions(CPartObj_Cool& sink) {
  const bool last = OnLastLayer(sink);
  const std::string& sinkName = names_(sink);
  const FaceRect footprint = Footprint(sink);
  FaceRectList bottom{footprint};
  for (int e = 0; e < sink.ContactCount(); ++e) {
    if (!ContactWritten(sink, e)) continue;
    CPartObj* part = ContactTarget(sink, e);
    if (!part) {
      CutToBoard(bottom);
      continue;
    }
    const FaceRect overlap = ContactFace(sink, *part);
    if (overlap.Empty()) continue;
    // Kept as grid-line indices, like every cell rectangle of the model.
    part->ContactRects.push_back(CellRect{overlap.left - 1, overlap.bottom - 1, overlap.right, overlap.top});
    part->ContactPartners.push_back(&sink);
    Subtract(bottom, Footprint(*part));
    Line("   %s_%s_top", names_(*part).c_str(), sinkName.c_str());
    Text("   A_MDR");
    // A sink reaching into the component meets it at its own face.
    const bool into = ContactAtSinkFace(sink, e);
    if (last) {
      WriteFaceLines("            3    %d    %d    %d    %d    %d    %d", {overlap},
                     into ? sink.CellKE + 1 : part->CellKS);
    } else {
      WriteFaceLines("           -3    %d    %d    %d    %d    %d    %d", {overlap},
                     into ? sink.CellKS : part->CellKE + 1);
    }
    Text("   /");
  }
  // The sink's faces where it holds its cells; its top and sides meet the air only
  // where there is air, not another sink drawn over this one nor the board that takes
  // the cells of a sink sunk into it: there they conduct.
  const int is = sink.CellIS, ie = sink.CellIE, js = sink.CellJS, je = sink.CellJE, ks = sink.CellKS, ke = sink.CellKE;
  Line("   %s_top", sinkName.c_str());
  Text("   A_MDR");
  if (last) {
    WriteOwnFaces("          3    %d    %d    %d    %d    %d    %d", {is, ie, js, je, ks, ks, 3, true}, sink, true);
  } else {
    WriteOwnFaces("          -3    %d    %d    %d    %d    %d    %d", {is, ie, js, je, ke + 1, ke + 1, 3, false}, sink,
                  true);
  }
  Text("   /");
  Line("   %s_bottom", sinkName.c_str());
  Text("   A_MDR");
  for (const FaceRect& r : bottom) {
    if (last) {
      WriteOwnFaces("          -3    %d    %d    %d    %d    %d    %d",
                    {r.left, r.right, r.bottom, r.top, ke + 1, ke + 1, 3, false}, sink, false);
    } else {
      WriteOwnFaces("           3    %d    %d    %d    %d    %d    %d",
                    {r.left, r.right, r.bottom, r.top, ks, ks, 3, true}, sink, false);
    }
  }
  Text("   /");
  Line("   %s_side", sinkName.c_str());
  Text("   A_MDR");
  WriteSideFacesToAir(sink);
  Text("   /");
}

void SolverDeck::WriteRegions() {
  Text("REGION");
  if (doc_.Settings.Case_Use) {
    const auto outer = [&](const char* name, const std::string& faces) {
      Text(name);
      Text("   A_MDR ");
      Text(faces);
      Text("   / ");
    };
    outer("   case_xmax_out ", FormatText("          1         %d       %d         1       %d        1        %d ",
                                          nx_ + 1, nx_ + 1, ny_, nz_));
    outer("   case_xmin_out ",
          FormatText("         -1         1       1         1       %d         1        %d ", ny_, nz_));
    outer("   case_ymax_out ", FormatText("          2         1       %d         %d       %d        1        %d ", nx_,
                                          ny_ + 1, ny_ + 1, nz_));
    outer("   case_ymin_out ",
          FormatText("         -2         1       %d         1       1         1         %d ", nx_, nz_));
    outer("   case_zmax_out ", FormatText("          3         1       %d         1       %d        %d        %d ", nx_,
                                          ny_, nz_ + 1, nz_ + 1));
    outer("   case_zmin_out ",
          FormatText("         -3         1       %d         1       %d         1         1 ", nx_, ny_));
    // Wall parts in the order Xmin, Xmax, Ymin, Ymax, Zmin, Zmax.
    const struct {
      const char* name;
      int wall;
    } inner[6] = {{"   case_xmax_in ", 1}, {"   case_xmin_in ", 0}, {"   case_ymax_in ", 3},
                  {"   case_ymin_in ", 2}, {"   case_zmax_in ", 5}, {"   case_zmin_in ", 4}};
    for (const auto& face : inner) {
      Text(face.name);
      Text("   A_P-P ");
      Line("          %d 1 ", doc_.CaseWallPart[face.wall]);
      Text("   / ");
    }
  }
  const std::string fluid = SolverToken(Translated("$FLUREG2"));
  Line("   %s   ! %s", fluid.c_str(), Translated("$FLUREG").c_str());
  Text("   V_PRT");
  Line("              %d", 1);
  Text("   /");

  std::vector<int> backside;
  for (int phase = 0; phase < 5; ++phase) {
    ForEachPlacedObject([&](int l, CPartObj& o) {
      if (!HasVolumeRegion(phase, l, o)) return;
      const std::string& name = names_(o);
      Line("   %s   ! %s", name.c_str(), name.c_str());
      Text("   V_PRT");
      Line("              %d", o.tmp_PartID);
      Text("   /");
      if (phase == 3 && l == LastLayer()) backside.push_back(o.tmp_PartID);
    });
  }
  Text("   backside");
  Text("   A_P-P");
  for (const int part : backside) Line("      %d   %d ", 1, part);
  Text("   /");

  ForEachPlacedObject([&](int l, CPartObj& o) {
    if (!o.HasTag(tags::kPart) || o.ModeHeat != 1) return;
    Line("   %s_top", names_(o).c_str());
    Text("   A_MDR");
    if (l == LastLayer()) {
      Line("          3    %d    %d    %d    %d    %d    %d", o.CellIS, o.CellIE, o.CellJS, o.CellJE, o.CellKS,
           o.CellKS);
    } else {
      Line("          -3    %d    %d    %d    %d    %d    %d", o.CellIS, o.CellIE, o.CellJS, o.CellJE, o.CellKE + 1,
           o.CellKE + 1);
    }
    Text("   /");
  });

  ForEachObject([&](int, CPartObj& o) {
    o.ContactPartners.clear();
    o.ContactRects.clear();
  });
  ForEachPlacedObject([&](int, CPartObj& o) {
    if (o.HasTag(tags::kCool)) WriteSinkRegions(static_cast<CPartObj_Cool&>(o));
  });

  ForEachPlacedObject([&](int l, CPartObj& o) {
    if (!o.HasTag(tags::kPart)) return;
    Line("   %s_bottom", names_(o).c_str());
    Text("   A_MDR");
    FaceRectList area{Footprint(o)};
    CutToBoard(area);
    if (l == LastLayer()) {
      WriteFaceLines("          -3    %d    %d    %d    %d    %d    %d", area, o.CellKE + 1);
    } else {
      WriteFaceLines("           3    %d    %d    %d    %d    %d    %d", area, o.CellKS);
    }
    Text("   /");
  });
  ForEachPlacedObject([&](int l, CPartObj& o) {
    if (!o.HasTag(tags::kPart)) return;
    FaceRectList air{Footprint(o)};
    for (const CPartObj* sink : o.ContactPartners) Subtract(air, Footprint(*sink));
    // A face the component shares with a wall, a heat sink it is not listed against or
    // another solid conducts there: it meets the air only where there is air.
    Line("   %s_top_air", names_(o).c_str());
    Text("   A_MDR");
    for (const FaceRect& r : air) {
      if (l == LastLayer()) {
        WriteOwnFaces("            3    %d    %d    %d    %d    %d    %d",
                      {r.left, r.right, r.bottom, r.top, o.CellKS, o.CellKS, 3, true}, o, true);
      } else {
        WriteOwnFaces("           -3    %d    %d    %d    %d    %d    %d",
                      {r.left, r.right, r.bottom, r.top, o.CellKE + 1, o.CellKE + 1, 3, false}, o, true);
      }
    }
    Text("   /");
    Line("   %s_side_air", names_(o).c_str());
    Text("   A_MDR");
    WriteSideFacesToAir(o);
    Text("   /");
  });
  Text("/");
}
