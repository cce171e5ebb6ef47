/*
 * Keeps a board layer as an ordered list of owned objects in which the order carries meaning: the
 * front entry is the base wiring area, and picking walks from the back. UpdateCoverageCaption
 * makes or refreshes the base and adds missing insulation. BringBaseWiringFirst has to run before
 * it, or a base listed later would get a second one in front. LayerBaseObjectLines predicts its
 * changes, so it too is only useful beforehand.
 */
#include "model/layer.h"

#include <algorithm>

#include "model/document.h"
#include "model/host.h"
#include "model/number_format.h"
#include "model/object_creation.h"
#include "model/obj_wiring_area.h"
#include "model/object_factory.h"
#include "model/property_io.h"

CObjLayer::CObjLayer() : Artwork(MakeArtwork(this, 0)) {}

CObjLayer::~CObjLayer() = default;

void CObjLayer::ReadWriteProperty(PropertyIo& io) {
  io.Section("LAYER");
  io.String("LayerName", LayerName);
  io.Int("isDrawParts", isDrawParts);
  io.Int("isDrawOthers", isDrawOthers);
  io.Int("UsePartsOnly", UsePartsOnly);
  io.Int("UseHaisenOnly", UseHaisenOnly);
  io.Real("WidthZetuenZ", WidthZetuenZ);
  io.Real("WidthHaisenZ", WidthHaisenZ);
  io.Real("PositionZmax", PositionZmax);
  io.Real("BaseCuRatio", BaseCuRatio);
}

CPartObj* CObjLayer::CreateObject(Document& doc, CObjLayer& layer, const std::string& tag) {
  std::unique_ptr<CPartObj> made = MakeBoardObject(tag);
  // Taken before the move below empties `made`; the layer owns the object and the caller only
  // borrows it.
  CPartObj* object = made.get();
  if (made) {
    made->ParentLayer = layer.LayerName;
    layer.AttachObject(std::move(made));
  }
  return object;
}

void CObjLayer::AttachObject(std::unique_ptr<CPartObj> object) {
  // The back pointer is set on attaching and cleared on detaching, so it agrees with the list that
  // owns the object. `object` must not be null.
  object->OwnerLayer = this;
  Objects.push_back(std::move(object));
}

std::unique_ptr<CPartObj> CObjLayer::DetachObject(int index) {
  std::unique_ptr<CPartObj> object = std::move(Objects[index]);
  // Later objects move down by one, so indices gathered earlier are stale from here on; `index`
  // itself is not range-checked.
  Objects.erase(Objects.begin() + index);
  object->OwnerLayer = nullptr;
  return object;
}

// For a closed group the size is tested first, so that own[path.size()] stays inside the string.
// The separator test keeps similar names apart: path "A" finds "A\R1", where position 1 is the
// backslash, but not "AB\R1".
bool CObjLayer::MatchesTreePath(const CPartObj& object, const std::string& path) const {
  const std::string own = object.GetTreePath();
  if (object.isOpen) return own == path;
  // A closed group: the group's path finds every member.
  return own.size() > path.size() && own[path.size()] == '\\' && own.compare(0, path.size(), path) == 0;
}

void CObjLayer::FindObjectsByTreePath(const std::string& path, std::vector<int>& indices) const {
  indices.clear();
  for (int i = 0; i < GetObjectCount(); ++i) {
    if (MatchesTreePath(*Objects[i], path)) indices.push_back(i);
  }
}

// Gives the centre of the first match in list order; without a match it returns 0 and leaves x, y
// and z untouched.
int CObjLayer::GetObjectCentreByTreePath(const std::string& path, double& x, double& y, double& z) const {
  for (const auto& object : Objects) {
    if (!MatchesTreePath(*object, path)) continue;
    x = object->PositionX + object->WidthX / 2;
    y = object->PositionY + object->WidthY / 2;
    z = object->PositionZ + object->WidthZ / 2;
    return 1;
  }
  return 0;
}

void CObjLayer::SelectByTreePath(const std::string& path) { SelectByTreePaths({path}); }

void CObjLayer::SetVisibleByTreePath(const std::string& path, int flag) { SetVisibleByTreePaths({{path, flag}}); }

void CObjLayer::SelectByTreePaths(const std::unordered_set<std::string>& paths) {
  for (const auto& object : Objects) {
    const std::string own = object->GetTreePath();
    bool match = paths.count(own) != 0;
    // Tries each part of the path that ends before a dot: "a.b.c" is looked up whole, then as "a"
    // and "a.b". A path "a.b" therefore does not select "a.bc".
    for (std::size_t p = own.find('.'); !match && p != std::string::npos; p = own.find('.', p + 1)) {
      match = paths.count(own.substr(0, p)) != 0;
    }
    // Only adds to the selection; objects already selected stay so until ClearSelection.
    if (match) object->SetSelect(1);
  }
}

void CObjLayer::SetVisibleByTreePaths(const std::unordered_map<std::string, int>& flags) {
  for (const auto& object : Objects) {
    // Whole paths only, unlike selection: a flag for "a" does not reach "a.b".
    const auto found = flags.find(object->GetTreePath());
    if (found != flags.end()) object->isDraw = found->second;
  }
}

void CObjLayer::ClearSelection() {
  for (const auto& object : Objects) object->SetSelect(0);
}

void CObjLayer::UpdateCoverageCaption(Document& doc) {
  const double x = BaseCuRatio;
  const int n = LayerIndex + 1;
  const std::string longName = WiringLongName(x, "(base)", n);
  const std::string shortName = WiringShortName(x);
  const auto applyRatio = [&](CPartObj_HaisenBox& base) {
    base.valRate = x;
    // The ratio is a percentage: 0 gives dark green (0, 0.5, 0), 50 gives (0.5, 0.75, 0) and 100
    // gives yellow (1, 1, 0).
    base.ColorR = x / 100;
    base.ColorG = 0.5 * x / 100 + 0.5;
    base.ColorB = 0;
    base.SetNames(longName, shortName);
  };

  // Only a wiring area at the front is the base; a layer read without one (or without
  // its insulation) gets it made again, as a new layer does.
  if (!Objects.empty() && Objects.front()->HasTag(tags::kWiringArea)) {
    applyRatio(static_cast<CPartObj_HaisenBox&>(*Objects.front()));
  } else {
    auto* base = static_cast<CPartObj_HaisenBox*>(CreateObject(doc, *this, tags::kWiringArea));
    // CreateObject appends, so the new base is turned to the front while the others keep their
    // order. `base` stays valid, since only the owning pointers move.
    std::rotate(Objects.begin(), Objects.end() - 1, Objects.end());
    applyRatio(*base);
    base->ZOFS = 0;
    // The lowest priority PickObject tries, so within its group the base yields to objects of
    // higher priority lying over it.
    base->PickPriority = 0;
    base->ParameterRHO = 8880.0;
    base->ParameterCP = 386.0;
    base->ColorA = 0.2;
  }
  // The last layer has nothing below it to insulate from.
  if (LayerIndex == doc.LayerCount() - 1 || HasInsulation()) return;

  CPartObj* insulation = CreateObject(doc, *this, tags::kInsulation);
  insulation->SetNames(TranslateText("$INSLTNG") + "." + std::to_string(n), TranslateText("$INSLTNG"));
  insulation->PickPriority = 0;
  insulation->ParameterRHO = 1850.0;
  insulation->ParameterCP = 1100.0;
  insulation->ColorA = 0.2;
}

void CObjLayer::BringBaseWiringFirst(double boardDX, double boardDY) {
  // Any wiring area already in front is taken as the base, whatever its size.
  if (Objects.empty() || Objects.front()->HasTag(tags::kWiringArea)) return;
  for (auto it = Objects.begin(); it != Objects.end(); ++it) {
    const CPartObj& o = **it;
    // Compared exactly, without tolerance: a width off by a rounding error is not taken for the
    // base.
    if (o.HasTag(tags::kWiringArea) && o.PositionX == 0 && o.PositionY == 0 && o.WidthX == boardDX &&
        o.WidthY == boardDY) {
      // Moves just this object: [A, B, W] becomes [W, A, B].
      std::rotate(Objects.begin(), it, it + 1);
      return;
    }
  }
}

bool CObjLayer::HasInsulation() const {
  for (const auto& object : Objects)
    if (object->HasTag(tags::kInsulation)) return true;
  return false;
}

std::vector<std::string> LayerBaseObjectLines(const Document& doc) {
  std::vector<std::string> lines;
  const auto number = [](double value) { return FormatText("%g", value); };
  for (int k = 0; k < doc.LayerCount(); ++k) {
    const CObjLayer& layer = *doc.Layers[k];
    if (layer.Objects.empty()) continue;  // a new layer: made without a word
    const CPartObj& front = *layer.Objects.front();
    if (!front.HasTag(tags::kWiringArea)) {
      // The new base will take its ratio from the layer, so that is the number told.
      lines.push_back(FillPlaceholders(TranslateText("$BASEWIRINGMADE"), {layer.LayerName, number(layer.BaseCuRatio)}));
    } else if (const double rate = static_cast<const CPartObj_HaisenBox&>(front).valRate; rate != layer.BaseCuRatio) {
      lines.push_back(FillPlaceholders(TranslateText("$BASERATIODIFFERS"),
                                       {layer.LayerName, front.LongName, number(rate), number(layer.BaseCuRatio),
                                        number(layer.BaseCuRatio), TranslateText("$SZCSTT")}));
    }
    // The same condition under which UpdateCoverageCaption makes the insulation; the two must
    // change together.
    if (k < doc.LayerCount() - 1 && !layer.HasInsulation())
      lines.push_back(
          FillPlaceholders(TranslateText("$INSULATIONMADE"), {layer.LayerName, number(layer.WidthZetuenZ)}));
  }
  return lines;
}

int CObjLayer::PickObject(double x, double y, const PickContext& ctx) const {
  const auto tryGroup = [&](bool components) -> int {
    // Higher priorities win, and within one the object added last. A priority outside 0 to 8 is
    // never picked.
    for (int priority = 8; priority >= 0; --priority) {
      for (int i = GetObjectCount() - 1; i >= 0; --i) {
        const CPartObj& object = *Objects[i];
        if (object.HasTag(tags::kPart) != components || object.PickPriority != priority) continue;
        if (object.Pick(x, y, ctx)) return i;
      }
    }
    return -1;
  };
  const bool partsFirst = UsePartsOnly != 0;
  const int first = tryGroup(partsFirst);
  // The group outranks the priority: with UsePartsOnly set, a part of priority 0 is picked before
  // another object of priority 8. The other group still gets its turn when the first has no hit.
  return first >= 0 ? first : tryGroup(!partsFirst);
}
