// The board objects of a library item: what each component of the item becomes.
#include <algorithm>
#include <cmath>
#include <limits>

#include "library/library_import.h"
#include "library/library_item.h"
#include "model/document.h"
#include "model/host.h"
#include "model/number_format.h"
#include "model/obj_component.h"
#include "model/obj_polygon.h"
#include "model/obj_via_block.h"
#include "model/obj_wiring_area.h"
#include "model/object_creation.h"
#include "model/text_tokens.h"

namespace {

constexpr std::size_t kMaxCoordinateChars = 99;

double Real(const std::string& text) { return ParseLeadingReal(text); }

int Int(const std::string& text, int low = std::numeric_limits<int>::min(),
        int high = std::numeric_limits<int>::max()) {
  return static_cast<int>(std::clamp<long long>(ParseLeadingInt(text), low, high));
}

// Field n (x 0, y 1, z 2) of a "x,y,z" text.
double Coordinate(const std::string& text, int n) {
  std::string field;
  GetCsvField(text, n, &field, kMaxCoordinateChars + 1);
  return Real(field);
}

// The objects made so far, taken off the board again when a later one is refused.
class MadeObjects {
 public:
  explicit MadeObjects(Document& doc) : doc_(doc), emissivity_(doc.Settings.RadiationRate) {}
  ~MadeObjects() {
    if (kept_) return;
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
      CObjLayer* layer = (*it)->OwnerLayer;
      if (!layer) continue;
      const auto& objects = layer->Objects;
      for (std::size_t i = 0; i < objects.size(); ++i) {
        if (objects[i].get() == *it) {
          layer->DetachObject(static_cast<int>(i));
          break;
        }
      }
    }
    doc_.Settings.RadiationRate = emissivity_;
  }
  MadeObjects(const MadeObjects&) = delete;
  MadeObjects& operator=(const MadeObjects&) = delete;

  void Add(CPartObj* object) { made_.push_back(object); }
  const std::vector<CPartObj*>& Objects() const { return made_; }
  void Keep() { kept_ = true; }

 private:
  Document& doc_;
  double emissivity_;
  std::vector<CPartObj*> made_;
  bool kept_ = false;
};

// A library item's names hold no blanks (the reader drops them), so the item name is
// both names.
void Name(CPartObj& object, const LibraryComponent& c) { object.SetNames(c.name, c.name); }

CPartObj* MakePanel(Document& doc, const LibraryComponent& c, Messages& messages) {
  CoordinateArray x, y;
  for (const std::string& point : c.points) {
    x.push_back(Coordinate(point, 0));
    y.push_back(Coordinate(point, 1));
  }
  const double bx = Coordinate(c.base, 0), by = Coordinate(c.base, 1);
  const double rate = Real(c.coverageRatio);
  // The new area takes the item's ratio for its colour and material.
  const double savedRate = doc.Settings.NewHaisenRate;
  doc.Settings.NewHaisenRate = rate;
  CPartObj* made = nullptr;
  const bool rectangle = x.size() == 4 && std::fabs(x[0] - x[3]) < 1e-10 && std::fabs(x[1] - x[2]) < 1e-10 &&
                         std::fabs(y[0] - y[1]) < 1e-10 && std::fabs(y[2] - y[3]) < 1e-10;
  if (rectangle) {
    const Created<CPartObj_HaisenBox> area = CreateWiringArea(doc);
    messages.Append(area.messages);
    if (area.ok()) {
      // Height and thickness stay those of the layer it lands on.
      area.object->PositionX = bx + std::min(x[0], x[1]);
      area.object->PositionY = by + std::min(y[0], y[3]);
      area.object->WidthX = std::fabs(x[1] - x[0]);
      area.object->WidthY = std::fabs(y[3] - y[0]);
      area.object->valRate = rate;
      made = area.object;
    }
  } else {
    for (std::size_t k = 0; k < x.size(); ++k) x[k] += bx, y[k] += by;
    const Created<CPartObj_Pol> polygon = CreatePolygonObject(doc, kPolygonCoverage, x, y);
    messages.Append(polygon.messages);
    if (polygon.ok()) {
      static_cast<CPartObj_HaisenPol*>(polygon.object)->valRate = rate;
      made = polygon.object;
    } else if (polygon.status == EditStatus::TooFewVertices) {
      messages.Error(TranslateText("$LIBPOLYFEWPOINTS"));
    }
  }
  doc.Settings.NewHaisenRate = savedRate;
  if (!made) return nullptr;
  Name(*made, c);
  // An item without an emissivity leaves the board's as it is.
  if (!c.emissivity.empty()) doc.Settings.RadiationRate = Real(c.emissivity);
  return made;
}

CPartObj* MakePart(Document& doc, const LibraryItem& item, const LibraryComponent& c, Messages& messages) {
  const Created<CPartObj_Part> created = CreatePart(doc);
  messages.Append(created.messages);
  if (!created.ok()) return nullptr;
  CPartObj_Part& part = *created.object;
  part.PositionX = Coordinate(c.base, 0);
  part.PositionY = Coordinate(c.base, 1);
  part.WidthX = Coordinate(c.size, 0);
  part.WidthY = Coordinate(c.size, 1);
  // The file gives no height on the board: the part sits on the layer it lands on.
  SeatOnLayer(doc, *part.OwnerLayer, part, Coordinate(c.size, 2));
  Name(part, c);
  for (const LibraryMaterial& m : item.materials) {
    if (m.name != c.material) continue;
    part.ParameterRHO = Real(m.density);
    part.ParameterCP = Real(m.capacity);
    part.ParameterCAP = Real(m.conductivity);
  }
  part.ParameterRADRAT = Real(c.emissivity);
  part.ParameterHEAT = Real(c.source);
  part.ParameterSTSNTK = Real(c.contactResistance);
  part.ParameterLIMITT = Real(c.allowableTemperature);
  part.ParameterHOSEI = Real(c.correctionFactor);
  part.ModeHeat = 0;
  if (c.type == "two") {
    part.ParameterThetaJT = Real(c.topResistance);
    part.ParameterThetaJB = Real(c.bottomResistance);
    part.ParameterHEAT = Real(c.junctionHeat);
    part.ModeHeat = 1;
  }
  // The item keeps the heat a part gave off; a new part's default of giving none would
  // drop it without a word.
  if (part.ParameterHEAT != 0) part.ParameterUSEHEAT = 1;
  return &part;
}

CPartObj* MakeViaBlock(Document& doc, const LibraryComponent& c, Messages& messages) {
  if (doc.Layers.empty()) {
    messages.Error(TranslateText("$NOLAYERERR"));
    return nullptr;
  }
  auto* via = static_cast<CPartObj_Beer*>(CObjLayer::CreateObject(doc, *doc.Layers.front(), tags::kViaBlock));
  if (!via) return nullptr;
  // Through the whole board, whatever height the file gives.
  const CObjLayer& top = *doc.Layers.front();
  const CObjLayer& bottom = *doc.Layers.back();
  via->LayerPosS = 0;
  via->LayerPosE = doc.LayerCount() - 1;
  via->PositionX = Coordinate(c.base, 0);
  via->PositionY = Coordinate(c.base, 1);
  via->WidthX = Coordinate(c.size, 0);
  via->WidthY = Coordinate(c.size, 1);
  via->PositionZ = bottom.PositionZmax - bottom.WidthHaisenZ;
  via->WidthZ = top.PositionZmax - via->PositionZ;
  Name(*via, c);
  via->isTHUorIVH = Int(c.viaType);
  via->numBeerX = Int(c.xViaNumber, 0, kMaxViasPerSide);
  via->numBeerY = Int(c.yViaNumber, 0, kMaxViasPerSide);
  via->Filled = Int(c.filled);
  via->valR1 = Real(c.diameter);
  via->valR2 = Real(c.platingThickness);
  return via;
}

// The extent of an object in x and y: its box, or for a polygon the box of its loops.
void ObjectExtent(const CPartObj& object, double& wx, double& wy) {
  wx = object.WidthX, wy = object.WidthY;
  if (!object.HasTag(tags::kPolygonWiring)) return;
  const PolygonSet& loops = static_cast<const CPartObj_Pol&>(object).Loops;
  double minX = HUGE_VAL, maxX = -HUGE_VAL, minY = HUGE_VAL, maxY = -HUGE_VAL;
  for (std::size_t i = 0; i < loops.LoopCount(); ++i) {
    for (const double x : loops.x[i]) minX = std::min(minX, x), maxX = std::max(maxX, x);
    for (const double y : loops.y[i]) minY = std::min(minY, y), maxY = std::max(maxY, y);
  }
  wx = maxX - minX, wy = maxY - minY;
}

// A size of a placed object must be above zero and no larger than the board, whose
// larger side bounds every size (a part's height too); a board without a size yet
// bounds nothing. The refusal names the object (the item's component), which size and
// its value.
bool SizesFitTheBoard(const Document& doc, const CPartObj& object, Messages& messages) {
  const double board = std::max(doc.Settings.Dialog_LayerDX, doc.Settings.Dialog_LayerDY);
  double wx = 0, wy = 0;
  ObjectExtent(object, wx, wy);
  struct Size {
    const char* which;
    double value;
  };
  std::vector<Size> sizes = {{"X", wx}, {"Y", wy}};
  if (object.HasTag(tags::kPart)) sizes.push_back({"Z", object.WidthZ});
  if (object.HasTag(tags::kViaBlock)) sizes.push_back({"D", static_cast<const CPartObj_Beer&>(object).valR1});
  for (const Size& size : sizes) {
    const bool fits = std::isfinite(size.value) && size.value > 0 && (!(board > 0) || size.value <= board);
    if (fits) continue;
    messages.Error(FillPlaceholders(TranslateText("$LIBITEMSIZE"),
                                    {size.which, object.LongName, FormatReal(size.value), FormatReal(board)}));
    return false;
  }
  return true;
}

}  // namespace

bool CreateLibraryItemObjects(Document& doc, const LibraryItem& item, Messages& messages,
                              std::vector<CPartObj*>* created) {
  MadeObjects made(doc);
  for (const LibraryComponent& c : item.components) {
    const bool block = c.type == "cube" || c.type == "two";
    if (c.type != "panel" && !block) continue;  // other kinds make nothing
    CPartObj* object = c.type == "panel"   ? MakePanel(doc, c, messages)
                       : c.viaType.empty() ? MakePart(doc, item, c, messages)
                                           : MakeViaBlock(doc, c, messages);
    if (!object) return false;  // the refusal is in the messages; nothing stays
    made.Add(object);
    if (!SizesFitTheBoard(doc, *object, messages)) return false;
  }
  made.Keep();
  if (created) created->insert(created->end(), made.Objects().begin(), made.Objects().end());
  return true;
}
