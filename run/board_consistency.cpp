#include "run/board_consistency.h"

#include <algorithm>
#include <cmath>

#include "model/document.h"
#include "model/host.h"
#include "model/number_format.h"
#include "model/obj_component.h"
#include "model/obj_cooling.h"
#include "run/mesh_grid.h"

namespace {

std::string Mm(double value) { return FormatText("%g", value); }

// A box in millimetres.
struct Box {
  double x0, x1, y0, y1, z0, z1;
  std::vector<std::string> Figures() const { return {Mm(x0), Mm(x1), Mm(y0), Mm(y1), Mm(z0), Mm(z1)}; }
};

// Whether `inner` lies in `outer`, up to rounding of the sums that placed them.
bool Holds(const Box& outer, const Box& inner) {
  const double slack = 1e-9 * std::max({1.0, std::fabs(outer.x1 - outer.x0), std::fabs(outer.y1 - outer.y0),
                                        std::fabs(outer.z1 - outer.z0)});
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

}  // namespace

std::string LoadFaultRefusal(const Document& doc) {
  if (!doc.ObjectsWithoutLayer.empty()) {
    const CPartObj& o = *doc.ObjectsWithoutLayer.front();
    return FillPlaceholders(TranslateText("$NOLAYERREFUSED"),
                            {o.LongName, FormatText("%g", HeatGiven(o)), o.ParentLayer});
  }
  if (!doc.KeysNotWhole.empty()) return FillPlaceholders(TranslateText("$NONUMBERREFUSED"), {doc.KeysNotWhole.front()});
  return {};
}

std::string EnclosureMisfit(const Document& doc) {
  const BoardSettings& s = doc.Settings;
  if (!s.Case_Use || doc.Layers.empty()) return {};
  // The walls run from the outline inward by their thickness; the board's corner at x,
  // y = 0 lies the offsets inside the inner wall, its top the offset below the ceiling.
  const double b = s.Case_BD;
  const Box inner{-s.Case_OX,
                  s.Case_DX - s.Case_OX - 2 * b,
                  -s.Case_OY,
                  s.Case_DY - s.Case_OY - 2 * b,
                  s.Case_OZ + 2 * b - s.Case_DZ,
                  s.Case_OZ};
  const CObjLayer& last = *doc.Layers.back();
  const Box board{0,
                  s.Dialog_LayerDX,
                  0,
                  s.Dialog_LayerDY,
                  last.PositionZmax - last.WidthHaisenZ,
                  doc.Layers.front()->PositionZmax};
  if (!Holds(inner, board)) {
    return FillPlaceholders(TranslateText("$ENCLOSUREBOARD"),
                            Joined(inner.Figures(), {Mm(board.x1), Mm(board.y1), Mm(board.z0)}));
  }
  for (const auto& layer : doc.Layers) {
    for (const auto& object : layer->Objects) {
      const CPartObj& o = *object;
      if (!StandsOnTheBoard(o)) continue;
      Box box{o.PositionX, o.PositionX + o.WidthX, o.PositionY, o.PositionY + o.WidthY,
              o.PositionZ, o.PositionZ + o.WidthZ};
      if (o.HasTag(tags::kCool)) {
        const auto& sink = static_cast<const CPartObj_Cool&>(o);
        // A sink joined to the enclosure reaches its wall by design; fins stand on the base.
        if (sink.CoolType == 3) box.z0 = inner.z0, box.z1 = inner.z1;
        if (sink.CoolType == 2) box.z1 += sink.FinH;
      }
      if (Holds(inner, box)) continue;
      return FillPlaceholders(TranslateText("$ENCLOSUREOBJECT"),
                              Joined(Joined({o.LongName}, box.Figures()), inner.Figures()));
    }
  }
  return {};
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
