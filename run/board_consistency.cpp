#include "run/board_consistency.h"

#include <algorithm>
#include <unordered_set>
#include <utility>
#include <cmath>
#include <limits>

#include "model/document.h"
#include "model/host.h"
#include "model/number_format.h"
#include "model/obj_component.h"
#include "model/obj_cooling.h"
#include "model/obj_polygon.h"
#include "model/obj_via_block.h"
#include "model/board_cut.h"
#include "model/loop_lobes.h"
#include "model/told_list.h"
#include "model/value_table.h"
#include "run/enclosure_estimate.h"
#include "run/mesh_grid.h"
#include "run/object_coefficients.h"
#include "model/pi.h"

namespace {

std::string Mm(double value) { return FormatText("%g", value); }

// A box in millimetres.
struct Box {
  double x0, x1, y0, y1, z0, z1;
  std::vector<std::string> Figures() const { return {Mm(x0), Mm(x1), Mm(y0), Mm(y1), Mm(z0), Mm(z1)}; }
};

// The rounding of the sums that placed a box in `outer`.
double HoldSlack(const Box& outer) {
  return 1e-9 * std::max({1.0, std::fabs(outer.x1 - outer.x0), std::fabs(outer.y1 - outer.y0),
                          std::fabs(outer.z1 - outer.z0)});
}

// Whether `inner` lies in `outer`, up to rounding of the sums that placed them.
bool Holds(const Box& outer, const Box& inner) {
  const double slack = HoldSlack(outer);
  return inner.x0 >= outer.x0 - slack && inner.x1 <= outer.x1 + slack && inner.y0 >= outer.y0 - slack &&
         inner.y1 <= outer.y1 + slack && inner.z0 >= outer.z0 - slack && inner.z1 <= outer.z1 + slack;
}

// The objects that stand out of the board: components, heat sinks and via blocks.
bool StandsOnTheBoard(const CPartObj& o) {
  return o.HasTag(tags::kPart) || o.HasTag(tags::kCool) || o.HasTag(tags::kViaBlock);
}

// The dialog, as a language key, where an object's place is set.
const char* PlaceDialog(const CPartObj& o) {
  if (o.HasTag(tags::kPart)) return "$0011";
  if (o.HasTag(tags::kCool)) return "$HEATSINKPROP";
  if (o.HasTag(tags::kViaBlock)) return "$0123";
  return "$SZCSTT";
}

std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::string Said(const char* key, const std::vector<std::string>& args) {
  return FillPlaceholders(TranslateText(key), args);
}

// The loop clipped to the rectangle (its signed area is the part of the loop's within
// it, whatever the loop's shape).
void ClipLoop(CoordinateArray& x, CoordinateArray& y, double x0, double x1, double y0, double y1) {
  // One side at a time: keep what lies on the inner side of `inside`, cut edges at it.
  const auto clip = [&](auto inside, auto cross) {
    CoordinateArray cx, cy;
    const std::size_t n = std::min(x.size(), y.size());
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t j = (i + 1) % n;
      const bool a = inside(x[i], y[i]), b = inside(x[j], y[j]);
      if (a) cx.push_back(x[i]), cy.push_back(y[i]);
      if (a != b) {
        double px, py;
        cross(x[i], y[i], x[j], y[j], px, py);
        cx.push_back(px), cy.push_back(py);
      }
    }
    x.swap(cx), y.swap(cy);
  };
  const auto atX = [](double edge) {
    return [edge](double ax, double ay, double bx, double by, double& px, double& py) {
      px = edge, py = ay + (by - ay) * (edge - ax) / (bx - ax);
    };
  };
  const auto atY = [](double edge) {
    return [edge](double ax, double ay, double bx, double by, double& px, double& py) {
      py = edge, px = ax + (bx - ax) * (edge - ay) / (by - ay);
    };
  };
  clip([x0](double px, double) { return px >= x0; }, atX(x0));
  clip([x1](double px, double) { return px <= x1; }, atX(x1));
  clip([y0](double, double py) { return py >= y0; }, atY(y0));
  clip([y1](double, double py) { return py <= y1; }, atY(y1));
}

// The area of the rectangle within the outline, its holes taken out.
double OutlineAreaWithin(const CPartObj_Pol& outline, double x0, double x1, double y0, double y1) {
  double area = 0;
  const PolygonSet& loops = outline.Loops;
  for (std::size_t i = 0; i < loops.LoopCount(); ++i) {
    CoordinateArray x = loops.x[i], y = loops.y[i];
    ClipLoop(x, y, x0, x1, y0, y1);
    if (x.size() >= 3) area += PolygonDoubleArea(x, y) / 2;
  }
  return std::fabs(area);
}

// The area of the rectangle the cut-outs cover, each place counted once; with an
// outline, only what the cut-outs take of the board within it.
double CutAreaWithin(const std::vector<const CPartObj*>& cutouts, const CPartObj_Pol* outline, double x0, double x1,
                     double y0, double y1) {
  struct Rect {
    double x0, x1, y0, y1;
  };
  std::vector<Rect> rects;
  std::vector<double> xs{x0, x1};
  for (const CPartObj* cut : cutouts) {
    const Rect r{std::max(x0, std::min(cut->PositionX, cut->PositionX + cut->WidthX)),
                 std::min(x1, std::max(cut->PositionX, cut->PositionX + cut->WidthX)),
                 std::max(y0, std::min(cut->PositionY, cut->PositionY + cut->WidthY)),
                 std::min(y1, std::max(cut->PositionY, cut->PositionY + cut->WidthY))};
    if (!(r.x1 > r.x0) || !(r.y1 > r.y0)) continue;
    rects.push_back(r);
    xs.push_back(r.x0), xs.push_back(r.x1);
  }
  if (rects.empty()) return 0;
  std::sort(xs.begin(), xs.end());
  // One strip between neighbouring cut edges at a time: the cut-outs crossing it cover
  // the union of their y-intervals there.
  double area = 0;
  std::vector<std::pair<double, double>> spans;
  for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
    const double sx0 = xs[i], sx1 = xs[i + 1];
    if (!(sx1 > sx0)) continue;
    spans.clear();
    for (const Rect& r : rects)
      if (r.x0 <= sx0 && r.x1 >= sx1) spans.emplace_back(r.y0, r.y1);
    std::sort(spans.begin(), spans.end());
    for (std::size_t k = 0; k < spans.size();) {
      double lo = spans[k].first, hi = spans[k].second;
      for (++k; k < spans.size() && spans[k].first <= hi; ++k) hi = std::max(hi, spans[k].second);
      area += outline ? OutlineAreaWithin(*outline, sx0, sx1, lo, hi) : (sx1 - sx0) * (hi - lo);
    }
  }
  return area;
}

// The area in mm² of the rectangle that is board: within the outline, out of its holes
// and of the cut-outs.
double BoardAreaWithin(const BoardCuts& cuts, double x0, double x1, double y0, double y1) {
  if (!(x1 > x0) || !(y1 > y0)) return 0;
  const double within = cuts.outline ? OutlineAreaWithin(*cuts.outline, x0, x1, y0, y1) : (x1 - x0) * (y1 - y0);
  return std::max(0.0, within - CutAreaWithin(cuts.cutouts, cuts.outline, x0, x1, y0, y1));
}

double Overlap(double a0, double a1, double b0, double b1) {
  return std::max(0.0, std::min(a1, b1) - std::max(a0, b0));
}

// A rectangle of the object's footprint, its sizes' signs taken as where it lies.
struct Footprint {
  double x0, x1, y0, y1;
  double Area() const { return (x1 - x0) * (y1 - y0); }
};
Footprint FootprintOf(const CPartObj& o) {
  return {std::min(o.PositionX, o.PositionX + o.WidthX), std::max(o.PositionX, o.PositionX + o.WidthX),
          std::min(o.PositionY, o.PositionY + o.WidthY), std::max(o.PositionY, o.PositionY + o.WidthY)};
}

// The line for an object over a cut-out or outside the outline, or empty when it stands
// on board (or wholly beside the board rectangle, said elsewhere).
std::string OverCutLine(const Document& doc, const BoardCuts& cuts, const CPartObj& o) {
  const BoardSettings& s = doc.Settings;
  const Footprint f = FootprintOf(o);
  // Within the board rectangle only: beyond it the object is named as beside the board.
  const Footprint in{std::max(f.x0, 0.0), std::min(f.x1, s.Dialog_LayerDX), std::max(f.y0, 0.0),
                     std::min(f.y1, s.Dialog_LayerDY)};
  if (!(in.x1 > in.x0) || !(in.y1 > in.y0)) return {};
  std::vector<std::string> names;
  for (const CPartObj* cut : cuts.cutouts) {
    const Footprint c = FootprintOf(*cut);
    if (Overlap(c.x0, c.x1, in.x0, in.x1) * Overlap(c.y0, c.y1, in.y0, in.y1) > 0) names.push_back(cut->LongName);
  }
  if (cuts.outline && OutlineAreaWithin(*cuts.outline, in.x0, in.x1, in.y0, in.y1) < in.Area() * (1 - 1e-9))
    names.push_back(cuts.outline->LongName);
  if (names.empty()) return {};
  const double off = in.Area() - BoardAreaWithin(cuts, in.x0, in.x1, in.y0, in.y1);
  if (!(off > in.Area() * 1e-9)) return {};
  const std::string percent = FormatText("%.3g", 100 * off / f.Area());
  const char* key = o.HasTag(tags::kViaBlock) ? "$VIAOVERCUT" : GivesHeat(o) ? "$PARTOVERCUT" : "$OBJECTOVERCUT";
  return Said(key, {o.LongName, ToldNames(names), percent});
}

// A board is one outline with its holes: a second one would cut away all the board
// outside it, which its drawing does not say.
std::string SeveralOutlinesRefusal(const BoardCuts& cuts) {
  if (cuts.outlines.size() < 2) return {};
  std::vector<std::string> names;
  for (const CPartObj_Pol* outline : cuts.outlines) names.push_back(outline->LongName);
  return Said("$OUTLINESSEVERAL", {std::to_string(names.size()), ToldNames(names), TranslateText("$MAT0POL")});
}

// An outline loop that crosses itself leaves undefined which side of it is board.
std::string CrossingOutlineRefusal(const CPartObj_Pol* outline) {
  if (!outline) return {};
  const PolygonSet& loops = outline->Loops;
  for (std::size_t i = 0; i < loops.LoopCount(); ++i) {
    double x = 0, y = 0;
    if (LoopCrossingPoint(loops.x[i], loops.y[i], x, y))
      return Said("$OUTLINECROSSES", {outline->LongName, FormatText("%.4g", x), FormatText("%.4g", y)});
  }
  return {};
}

std::string ViaHolesRefusal(const CPartObj_Beer& via) {
  const double block = std::fabs(via.WidthX * via.WidthY);
  const double r1 = via.valR1 / 2;
  const double holes = static_cast<double>(via.numBeerX) * via.numBeerY * kPi * r1 * r1;
  const std::string dialog = TranslateText("$VIA2");
  if (via.valR1 > std::min(std::fabs(via.WidthX), std::fabs(via.WidthY)))
    return Said("$VIAHOLEWIDE",
                {via.LongName, Mm(via.valR1), Mm(std::fabs(via.WidthX)), Mm(std::fabs(via.WidthY)), dialog});
  if (holes > block)
    return Said("$VIAHOLESAREA",
                {via.LongName, std::to_string(via.numBeerX), std::to_string(via.numBeerY), Mm(via.valR1),
                 FormatText("%.4g", holes), FormatText("%.4g", block), ValueLabelText({"$VIANUM", "$XDIREC"}),
                 ValueLabelText({"$VIANUM", "$YDIREC"}), ValueLabelText({"$VIADIA"}), dialog});
  // The plating is given in micrometres.
  if (!via.Filled && via.valR2 / 1000 >= r1)
    return Said("$VIAPLATING", {via.LongName, Mm(via.valR2), Mm(via.valR1), dialog});
  return {};
}

// An interstitial via block whose layers lie beyond the stack joins layers the board
// does not have: taken within the stack it would join others than it says.
std::string ViaRangeRefusal(const CPartObj_Beer& via, int layerCount) {
  if (via.isTHUorIVH == 0) return {};
  const auto beyond = [&](int layer) { return layer < 0 || layer >= layerCount; };
  if (!beyond(via.LayerPosS) && !beyond(via.LayerPosE)) return {};
  return Said("$VIARANGEBEYOND",
              {via.LongName, TranslateText("$CNNLAYER"), std::to_string(via.LayerPosS + 1),
               std::to_string(via.LayerPosE + 1), std::to_string(layerCount), TranslateText("$VIA2")});
}

// Whether a polygon's loops enclose no area (their vertices lie on one line).
bool WithoutArea(const CPartObj_Pol& polygon) {
  const PolygonSet& loops = polygon.Loops;
  for (std::size_t i = 0; i < loops.LoopCount(); ++i)
    if (LoopEnclosesArea(loops.x[i], loops.y[i])) return false;
  return true;
}

// The line for a wiring polygon whose loop crosses itself: it is filled as the lobes
// between its crossings, as the view draws it; empty when no loop crosses itself.
std::string CrossingPolygonLine(const CPartObj_Pol& polygon) {
  const PolygonSet& loops = polygon.Loops;
  for (std::size_t i = 0; i < loops.LoopCount(); ++i) {
    double x = 0, y = 0;
    if (!LoopCrossingPoint(loops.x[i], loops.y[i], x, y)) continue;
    const std::size_t lobes = LoopLobes(loops.x[i], loops.y[i]).LoopCount();
    return Said("$POLYGONCROSSES",
                {polygon.LongName, FormatText("%.4g", x), FormatText("%.4g", y), std::to_string(lobes)});
  }
  return {};
}

// A sink said to touch a component is taken as touching it, wherever it stands: further
// away than this, the calculation would join two bodies with air between them.
constexpr double kTouchingGapMm = 1e-3;

// The air between a heat sink and a component it stands above or below, in mm (0 or less
// when they touch or overlap).
double SinkGap(const CPartObj& sink, const CPartObj& part) {
  return std::max(sink.PositionZ - (part.PositionZ + part.WidthZ), part.PositionZ - (sink.PositionZ + sink.WidthZ));
}

}  // namespace

std::string ObjectsThatCannotExistTogether(const Document& doc) {
  const BoardSettings& s = doc.Settings;
  if (doc.Layers.empty()) return {};
  const BoardCuts cuts = BoardCutsOf(doc);
  if (std::string refusal = SeveralOutlinesRefusal(cuts); !refusal.empty()) return refusal;
  if (std::string refusal = CrossingOutlineRefusal(cuts.outline); !refusal.empty()) return refusal;
  if (cuts.Any() &&
      !(BoardAreaWithin(cuts, 0, s.Dialog_LayerDX, 0, s.Dialog_LayerDY) > 1e-9 * s.Dialog_LayerDX * s.Dialog_LayerDY)) {
    std::vector<std::string> names;
    if (cuts.outline) names.push_back(cuts.outline->LongName);
    for (const CPartObj* cut : cuts.cutouts) names.push_back(cut->LongName);
    return Said("$NOBOARDLEFT", {Mm(s.Dialog_LayerDX), Mm(s.Dialog_LayerDY), ToldNames(names)});
  }
  for (const auto& layer : doc.Layers)
    for (const auto& object : layer->Objects)
      if (object->HasTag(tags::kViaBlock)) {
        const auto& via = static_cast<const CPartObj_Beer&>(*object);
        if (std::string refusal = ViaRangeRefusal(via, doc.LayerCount()); !refusal.empty()) return refusal;
        if (std::string refusal = ViaHolesRefusal(via); !refusal.empty()) return refusal;
      }
  return {};
}

bool SinkStandsApart(const CPartObj& sink, const CPartObj& part) { return SinkGap(sink, part) > kTouchingGapMm; }

std::vector<std::string> ObjectRelationNotes(const Document& doc) {
  const BoardSettings& s = doc.Settings;
  std::vector<std::string> lines;
  const BoardCuts cuts = BoardCutsOf(doc);
  std::vector<std::string> flat;   // polygons without area
  std::vector<std::string> twice;  // names of more than one component, heat sink or via block
  std::unordered_set<std::string> seen, toldTwice;
  for (int l = 0; l < doc.LayerCount(); ++l) {
    for (const auto& object : doc.Layers[l]->Objects) {
      const CPartObj& o = *object;
      // Heated or not: an object over a cut-out has no board beneath it there. Copper
      // the cut takes is told by the ledger, a picture brings nothing.
      if (cuts.Any() && StandsOnTheBoard(o))
        if (std::string line = OverCutLine(doc, cuts, o); !line.empty()) lines.push_back(line);
      if (o.HasTag(tags::kPolygonWiring)) {
        const auto& polygon = static_cast<const CPartObj_Pol&>(o);
        if (WithoutArea(polygon)) flat.push_back(o.LongName);
        else if (std::string line = CrossingPolygonLine(polygon); !line.empty()) lines.push_back(line);
      }
      if (o.HasTag(tags::kPart) || o.HasTag(tags::kCool) || o.HasTag(tags::kViaBlock)) {
        if (!seen.insert(o.LongName).second && toldTwice.insert(o.LongName).second) twice.push_back(o.LongName);
      }
      if (!o.HasTag(tags::kCool)) continue;
      const auto& sink = static_cast<const CPartObj_Cool&>(o);
      const std::vector<int>& targets = sink.TargetIndices;
      for (int e = 0; e < sink.ContactCount(); ++e) {
        const int target = e < static_cast<int>(targets.size()) ? targets[e] : -1;
        if (target >= 0 && (sink.objState[e] == kContactTouching || sink.objState[e] == kContactInterference)) {
          const CPartObj& part = *doc.Layers[l]->Objects[target];
          const double gap = SinkGap(sink, part);
          if (SinkStandsApart(sink, part))
            lines.push_back(
                Said("$SINKCONTACTAPART", {sink.LongName, part.LongName, Mm(gap), TranslateText("$HEATSINKPROP")}));
        }
        if (target >= 0 || sink.objState[e] == kContactNotComputed || sink.IsBoardContact(e)) continue;
        std::string elsewhere;
        int elsewhereIndex = -1;
        for (int k = 0; k < doc.LayerCount(); ++k)
          for (const auto& part : doc.Layers[k]->Objects)
            if (part->HasTag(tags::kPart) && part->LongName == sink.objName[e])
              elsewhere = doc.Layers[k]->LayerName, elsewhereIndex = k;
        const std::string dialog = TranslateText("$HEATSINKPROP");
        if (elsewhere.empty()) {
          lines.push_back(Said("$SINKCONTACTNOPART",
                               {sink.LongName, ShownName(sink.objName[e]), doc.Layers[l]->LayerName, dialog}));
        } else {
          // Only the outer layers face each other across the board; a sink on an inner
          // layer, or a component on one, lies on another layer, not on the other side.
          const int last = doc.LayerCount() - 1;
          const bool otherSide = (l == 0 && elsewhereIndex == last) || (l == last && elsewhereIndex == 0);
          lines.push_back(
              Said(otherSide ? "$SINKCONTACTOTHERSIDE" : "$SINKCONTACTOTHERLAYER",
                   {sink.LongName, ShownName(sink.objName[e]), elsewhere, doc.Layers[l]->LayerName, dialog}));
        }
      }
    }
  }
  if (!flat.empty()) lines.push_back(Said("$POLYGONNOAREA", {ToldNames(flat)}));
  if (!twice.empty()) lines.push_back(Said("$SAMENAME", {ToldNames(twice)}));
  if (s.GridSize3 > s.MeshWidth) lines.push_back(Said("$MINMESHABOVEMESH", {Mm(s.GridSize3), Mm(s.MeshWidth)}));
  // A mesh that adds no line to the objects' edges leaves the heat's spreading through
  // the board to a few cells: every wider mesh gives the same grid and temperatures. On
  // a board crowded with objects their edges alone make a fine grid, which a mesh of a
  // tenth of the board or less does not call coarse.
  if (const double side = std::min(s.Dialog_LayerDX, s.Dialog_LayerDY);
      side > 0 && s.MeshWidth > side / 10 && !MeshWidthAddsLines(doc, s.MeshWidth))
    lines.push_back(Said("$MESHABOVEBOARD", {Mm(s.MeshWidth), Mm(side), FormatText("%.2g", side / 10)}));
  if (s.Case_Use) {
    const double walls = EnclosureWallArea(s);
    if (s.Case_HA > walls) lines.push_back(Said("$VENTABOVEWALLS", {Mm(s.Case_HA), FormatText("%.3g", walls)}));
  }
  return lines;
}

std::string LoadFaultRefusal(const Document& doc) {
  if (!doc.ObjectsWithoutLayer.empty()) {
    const CPartObj& o = *doc.ObjectsWithoutLayer.front();
    return FillPlaceholders(TranslateText("$NOLAYERREFUSED"),
                            {o.LongName, FormatText("%g", HeatGiven(o)), o.ParentLayer});
  }
  if (!doc.KeysNotWhole.empty()) return FillPlaceholders(TranslateText("$NONUMBERREFUSED"), {doc.KeysNotWhole.front()});
  if (!doc.KeysNotInteger.empty()) {
    return FillPlaceholders(TranslateText("$NOTINTEGERREFUSED"),
                            {doc.KeysNotInteger.front(), std::to_string(std::numeric_limits<int>::min()),
                             std::to_string(std::numeric_limits<int>::max())});
  }
  return {};
}

namespace {

// The first side of `inner` that `box` crosses; none when it holds it.
std::optional<EnclosureMisfitPlace::Side> CrossedSide(const Box& inner, const Box& box) {
  if (Holds(inner, box)) return std::nullopt;
  using Side = EnclosureMisfitPlace::Side;
  const double slack = HoldSlack(inner);
  if (!(box.x0 >= inner.x0 - slack)) return Side::LowX;
  if (!(box.x1 <= inner.x1 + slack)) return Side::HighX;
  if (!(box.y0 >= inner.y0 - slack)) return Side::LowY;
  if (!(box.y1 <= inner.y1 + slack)) return Side::HighY;
  if (!(box.z0 >= inner.z0 - slack)) return Side::Floor;
  return Side::Ceiling;
}

}  // namespace

namespace {

// The walls run from the outline inward by their thickness; the board's corner at x,
// y = 0 lies the offsets inside the inner wall, its top the offset below the ceiling.
Box InnerBox(const BoardSettings& s) {
  const double b = s.Case_BD;
  return {-s.Case_OX,
          s.Case_DX - s.Case_OX - 2 * b,
          -s.Case_OY,
          s.Case_DY - s.Case_OY - 2 * b,
          s.Case_OZ + 2 * b - s.Case_DZ,
          s.Case_OZ};
}

std::optional<EnclosureMisfitPlace> MisfitOf(const CPartObj& o, const Box& inner) {
  Box box{o.PositionX, o.PositionX + o.WidthX, o.PositionY, o.PositionY + o.WidthY,
          o.PositionZ, o.PositionZ + o.WidthZ};
  if (o.HasTag(tags::kCool)) {
    const auto& sink = static_cast<const CPartObj_Cool&>(o);
    // A sink joined to the enclosure reaches its wall by design; fins stand on the base.
    if (sink.CoolType == 3) box.z0 = inner.z0, box.z1 = inner.z1;
    if (sink.CoolType == 2) box.z1 += sink.FinH;
  }
  if (const auto side = CrossedSide(inner, box))
    return EnclosureMisfitPlace{*side, o.LongName, inner.Figures(), box.Figures()};
  return std::nullopt;
}

}  // namespace

std::optional<EnclosureMisfitPlace> FindEnclosureMisfitOf(const BoardSettings& s, const CPartObj& o) {
  if (!s.Case_Use || !StandsOnTheBoard(o)) return std::nullopt;
  return MisfitOf(o, InnerBox(s));
}

std::optional<EnclosureMisfitPlace> FindEnclosureMisfit(const Document& doc, const BoardSettings& s) {
  if (!s.Case_Use || doc.Layers.empty()) return std::nullopt;
  const Box inner = InnerBox(s);
  const CObjLayer& last = *doc.Layers.back();
  const Box board{0,
                  s.Dialog_LayerDX,
                  0,
                  s.Dialog_LayerDY,
                  last.PositionZmax - last.WidthHaisenZ,
                  doc.Layers.front()->PositionZmax};
  if (const auto side = CrossedSide(inner, board))
    return EnclosureMisfitPlace{*side, {}, inner.Figures(), {Mm(board.x1), Mm(board.y1), Mm(board.z0)}};
  for (const auto& layer : doc.Layers) {
    for (const auto& object : layer->Objects) {
      const CPartObj& o = *object;
      if (!StandsOnTheBoard(o)) continue;
      if (auto misfit = MisfitOf(o, inner)) return misfit;
    }
  }
  return std::nullopt;
}

std::string EnclosureMisfit(const Document& doc) {
  const auto misfit = FindEnclosureMisfit(doc, doc.Settings);
  if (!misfit) return {};
  if (misfit->object.empty())
    return FillPlaceholders(TranslateText("$ENCLOSUREBOARD"), Joined(misfit->inner, misfit->box));
  return FillPlaceholders(TranslateText("$ENCLOSUREOBJECT"),
                          Joined(Joined({misfit->object}, misfit->box), misfit->inner));
}

std::string ObjectOutOfReach(const Document& doc) {
  const BoardSettings& s = doc.Settings;
  const double w = s.MeshWidth;
  if (!(w > 0) || !std::isfinite(w)) return {};
  struct Axis {
    double size;
    const char* key;
    double CPartObj::*position;
    double CPartObj::*width;
  };
  for (const Axis& axis : {Axis{s.Dialog_LayerDX, "PositionX", &CPartObj::PositionX, &CPartObj::WidthX},
                           Axis{s.Dialog_LayerDY, "PositionY", &CPartObj::PositionY, &CPartObj::WidthY}}) {
    if (!(axis.size / w <= kMaxGridLines)) return {};  // the board alone: the grid says so
    double low = 0, high = axis.size, farthest = 0;
    const CPartObj* far = nullptr;
    for (const auto& layer : doc.Layers) {
      for (const auto& object : layer->Objects) {
        // A backdrop needs no grid, nor copper or vias left out beyond the board's edge.
        if (object->HasTag(tags::kPicture) || WhollyBeyondTheBoard(doc, *object)) continue;
        const double from = (*object).*axis.position, to = from + (*object).*axis.width;
        low = std::min(low, from);
        high = std::max(high, to);
        const double distance = std::max(-to, from - axis.size);
        if (distance > farthest) farthest = distance, far = object.get();
      }
    }
    if (far && !((high - low) / w <= kMaxGridLines)) {
      return FillPlaceholders(
          TranslateText("$FAROBJECT"),
          {far->LongName, Mm(farthest), axis.key, Mm((*far).*axis.position), Mm(w), TranslateText(PlaceDialog(*far))});
    }
  }
  return {};
}

std::string ForcedAirBelowStillAir(const Document& doc) {
  const BoardSettings& s = doc.Settings;
  if (s.CoolingType != 1 || doc.Layers.empty()) return {};
  // At the board's calculated temperatures, as a later pass takes them.
  AirCooling air = AirCoolingOf(s, 2);
  const BoardFaces forced = BoardFaceCoefficientsOf(doc, air, 2);
  air.CoolingType = 0;
  const BoardFaces still = BoardFaceCoefficientsOf(doc, air, 2);
  // Forced air and a standing board give one coefficient for both faces, in `top`.
  const double f = forced.top, n = still.top;
  if (!(f < n)) return {};
  return Said("$FORCEDBELOWSTILL", {Mm(s.CoolingTemp), FormatText("%.3g", f), FormatText("%.3g", n)});
}

std::vector<std::string> ImplausibleResultLines(const Document& doc) {
  std::vector<std::string> hot;
  for (const auto& layer : doc.Layers)
    for (const auto& object : layer->Objects)
      if (object->HasTag(tags::kPart) && object->ResultTmax != kNoResult && object->ResultTmax > kHottestAir)
        hot.push_back(Said("$HOTPART", {object->LongName, FormatText("%.4g", object->ResultTmax)}));
  std::vector<std::string> lines;
  if (!hot.empty()) lines.push_back(Said("$RESULTTOOHOT", {Mm(kHottestAir), ToldNames(hot)}));
  if (doc.Settings.Case_Use && doc.CaseAirTemp > kHottestAir)
    lines.push_back(Said("$CASEAIRTOOHOT", {FormatText("%.4g", doc.CaseAirTemp), Mm(kHottestAir)}));
  return lines;
}
