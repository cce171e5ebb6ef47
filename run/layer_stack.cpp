#include "run/layer_stack.h"

#include <algorithm>
#include <utility>

#include "model/document.h"
#include "model/obj_via_block.h"

namespace {

// The stack as computed: z of the top and the bottom of each layer's wiring.
struct StackLevels {
  std::vector<double> top, bottom;
};

void PlaceObject(const Document& doc, int index, const StackLevels& levels, CPartObj& object) {
  const CObjLayer& layer = *doc.Layers[index];
  const int last = doc.LayerCount() - 1;
  const double wiringBottom = layer.PositionZmax - layer.WidthHaisenZ;
  const BoardSettings& s = doc.Settings;

  if (object.HasTag(tags::kPart)) {
    object.PositionZ = PartPositionZ(doc, index, object.WidthZ);
  } else if (object.HasTag(tags::kInsulation)) {
    object.PositionX = object.PositionY = 0;
    object.WidthX = s.Dialog_LayerDX;
    object.WidthY = s.Dialog_LayerDY;
    object.WidthZ = layer.WidthZetuenZ;
    object.PositionZ = wiringBottom - layer.WidthZetuenZ;
  } else if (object.HasTag(tags::kWiringArea) || object.HasTag(tags::kPolygonWiring)) {
    object.WidthZ = layer.WidthHaisenZ;
    object.PositionZ = wiringBottom;
    if (&object == layer.Objects.front().get()) {  // the layer's base wiring area
      object.PositionX = object.PositionY = 0;
      object.WidthX = s.Dialog_LayerDX;
      object.WidthY = s.Dialog_LayerDY;
    }
  } else if (object.HasTag(tags::kCutout) || object.HasTag(tags::kPolygonCutout)) {
    object.PositionZ = levels.bottom[last];
    object.WidthZ = levels.top[0] - levels.bottom[last];
  } else if (object.HasTag(tags::kViaBlock)) {
    auto& via = static_cast<CPartObj_Beer&>(object);
    if (via.isTHUorIVH == 0) {
      via.LayerPosS = 0;
      via.LayerPosE = last;
    } else {
      // A range left at -1 means the via's own layer.
      if (via.LayerPosS < 0) via.LayerPosS = index;
      if (via.LayerPosE < 0) via.LayerPosE = index;
      // A range given from its last layer to its first joins the same layers; taken as
      // written it would give the block a negative height and no conduction at all.
      if (via.LayerPosS > via.LayerPosE) std::swap(via.LayerPosS, via.LayerPosE);
    }
    // A range reaching beyond the stack is kept as it was given, so that the
    // calculation can refuse it by name (ViaRangeRefusal); it is drawn within the stack.
    const CObjLayer& first = *doc.Layers[std::min(via.LayerPosS, last)];
    const CObjLayer& end = *doc.Layers[std::min(via.LayerPosE, last)];
    via.PositionZ = end.PositionZmax - end.WidthHaisenZ;
    via.WidthZ = first.PositionZmax - via.PositionZ;
  }
}

}  // namespace

double PartPositionZ(const Document& doc, int index, double height) {
  const CObjLayer& layer = *doc.Layers[index];
  // A part stands on the wiring of its layer, also of an inner layer it was moved to
  // (where it would otherwise keep the height of the layer it came from); on a
  // one-layer board it hangs below it.
  if (index < doc.LayerCount() - 1) return layer.PositionZmax;
  return layer.PositionZmax - layer.WidthHaisenZ - height;
}

void UpdateLayerStack(Document& doc, const std::vector<double>* thicknesses, const std::vector<double>* ratios) {
  const int count = doc.LayerCount();
  if (ratios)
    for (int i = 0; i < count && i < static_cast<int>(ratios->size()); ++i) doc.Layers[i]->BaseCuRatio = (*ratios)[i];

  StackLevels levels;
  double z = 0;
  for (int i = 0; i < count; ++i) {
    CObjLayer& layer = *doc.Layers[i];
    // A layer's place follows from the thicknesses above it, whatever a project file
    // says: layers placed by hand elsewhere would overlap and lose their cells.
    layer.PositionZmax = z;
    if (thicknesses) {
      const auto given = [&](std::size_t k, double& value) {
        if (k < thicknesses->size()) value = (*thicknesses)[k];
      };
      given(2 * static_cast<std::size_t>(i), layer.WidthHaisenZ);
      if (i == count - 1) layer.WidthZetuenZ = 0;
      else given(2 * static_cast<std::size_t>(i) + 1, layer.WidthZetuenZ);
    }
    levels.top.push_back(z);
    levels.bottom.push_back(z - layer.WidthHaisenZ);
    z -= layer.WidthZetuenZ + layer.WidthHaisenZ;
  }
  // The base objects are made once the layers have their thicknesses: making one builds
  // the grid, which refuses a layer of no thickness.
  for (int i = 0; i < count; ++i) doc.Layers[i]->UpdateCoverageCaption(doc);
  for (int i = 0; i < count; ++i)
    for (const auto& object : doc.Layers[i]->Objects) PlaceObject(doc, i, levels, *object);
}
