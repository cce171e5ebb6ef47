/*
 * Creates board objects from the values held in the document's settings and reports each attempt
 * as a Created result. A routine first refuses what it can judge beforehand, then lets
 * CObjLayer::CreateObject make the object on its layer, and finally fills in names, material, size
 * and position. Heights come from the layer stack: SeatOnLayer puts components and cooling parts
 * on the outer faces, PlaceThroughBoard runs cuts through the whole board. Polygon cuts share one
 * outline object, which later cuts modify instead of adding another. Results leave through Made or
 * Refused, which carry the messages to the caller.
 */
#include "model/object_creation.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "model/board_cut.h"
#include "model/loop_crossing.h"
#include "model/document.h"
#include "model/host.h"
#include "model/model_state.h"
#include "model/name_number.h"
#include "model/number_format.h"
#include "model/obj_component.h"
#include "model/obj_cooling.h"
#include "model/obj_cutout.h"
#include "model/obj_picture.h"
#include "model/obj_polygon.h"
#include "model/obj_via_block.h"
#include "model/obj_wiring_area.h"

namespace {

// T cannot be deduced from the arguments, so callers name it. The object member keeps its default,
// and the status tells the caller why nothing was made.
template <class T>
Created<T> Refused(EditStatus status, Messages messages = {}) {
  Created<T> result;
  result.status = status;
  result.messages = std::move(messages);
  return result;
}

// The cast is unchecked: the object passed in must really be a T. A null pointer turns into
// NotCreated instead of Done, and the messages travel along either way, so a finished object can
// still carry warnings.
template <class T>
Created<T> Made(CPartObj* object, Messages messages = {}) {
  Created<T> result;
  result.object = static_cast<T*>(object);
  result.status = object ? EditStatus::Done : EditStatus::NotCreated;
  result.messages = std::move(messages);
  return result;
}

// The current layer, or the "$NOLAYERERR" refusal.
CObjLayer* CurrentLayerOrRefusal(Document& doc, Messages& messages) {
  CObjLayer* layer = doc.CurrentLayer();
  if (!layer) messages.Error(TranslateText("$NOLAYERERR"));
  return layer;
}

// The board's underside, the bottom of the last layer's copper: where cut-outs through
// the whole board start, so that they cut that copper too.
double BoardCutBase(const Document& doc) {
  // Needs at least one layer, because back() on an empty list is undefined; the public routines
  // that lead here refuse an empty board first. With PositionZmax -1.565 and copper 0.035 thick
  // the result is -1.6.
  const CObjLayer& last = *doc.Layers.back();
  return last.PositionZmax - last.WidthHaisenZ;
}

// Copper colour and material of a wiring area or coverage polygon of ratio r.
void ApplyCopper(CPartObj& object, double r) {
  // The ratio is a percentage. At 0 the colour is (0, 0.5, 0), at 50 it is (0.5, 0.75, 0) and at
  // 100 it is (1, 1, 0). The material values below do not depend on the ratio.
  object.ColorR = r / 100;
  object.ColorG = 0.5 * r / 100 + 0.5;
  object.ColorB = 0;
  object.ParameterRHO = 8880.0;
  object.ParameterCP = 386.0;
}

std::string BoardCutName(const Document& doc, const char* key, bool withNumber) {
  const std::string text = TranslateText(key);
  // The plain text serves as the short name; the long name adds the object count of the current
  // layer, or 0 when there is no current layer.
  if (!withNumber) return text;
  const CObjLayer* current = doc.CurrentLayer();
  return text + FormatText("(R%d)", current ? current->GetObjectCount() : 0);
}

// The board's outline, on whichever layer holds it (one pasted onto another layer
// bounds the board as one on the first): a new cut is a hole in it, never a second
// outline, which the calculation refuses.
CPartObj_Mat0Pol* FirstBoardOutline(Document& doc) {
  // Layers are searched from the first one on, and the first match wins. The tag is what justifies
  // the cast.
  for (auto& layer : doc.Layers)
    for (auto& object : layer->Objects)
      if (object->HasTag(tags::kPolygonCutout)) return static_cast<CPartObj_Mat0Pol*>(object.get());
  return nullptr;
}

// A new "MAT0POL" on the first layer through the whole stack, named like every
// board cut; its loops are set by the caller.
CPartObj_Mat0Pol* NewBoardOutline(Document& doc) {
  auto* outline =
      static_cast<CPartObj_Mat0Pol*>(CObjLayer::CreateObject(doc, *doc.Layers.front(), tags::kPolygonCutout));
  if (outline) {
    // The name is built after the object exists, so when the first layer is also the current one,
    // the number in it already counts the new outline.
    outline->SetNames(BoardCutName(doc, "$MAT0POL", true), BoardCutName(doc, "$MAT0POL", false));
  }
  return outline;
}

void PlaceThroughBoard(const Document& doc, CPartObj& object) {
  const double t = BoardCutBase(doc);
  // The height is the negated base, so the top always ends at z = 0: a base of -1.6 gives a height
  // of 1.6. This relies on the board lying at or below zero.
  object.PositionZ = t;
  object.WidthZ = -t;
}

// The arrays are taken by value because SetOutline may reverse them in place, which must not reach
// the caller's points.
Created<CPartObj_Pol> CreateCoveragePolygon(Document& doc, CoordinateArray x, CoordinateArray y) {
  CObjLayer* layer = doc.CurrentLayer();
  if (!layer) return Refused<CPartObj_Pol>(EditStatus::NoLayer);
  const double r = doc.Settings.NewHaisenRate;
  // Composed before the polygon is created, so the number is the count of objects already there:
  // on a layer holding three, the new one is tagged (P3). Layers are numbered from 1 in names.
  const std::string longName = WiringLongName(r, FormatText("(P%d)", layer->GetObjectCount()), layer->LayerIndex + 1);
  auto* polygon = static_cast<CPartObj_HaisenPol*>(CObjLayer::CreateObject(doc, *layer, tags::kPolygonWiring));
  if (!polygon) return Refused<CPartObj_Pol>(EditStatus::NotCreated);
  polygon->valRate = r;
  ApplyCopper(*polygon, r);
  polygon->SetNames(longName, WiringShortName(r));
  polygon->SetOutline(x, y);
  return Made<CPartObj_Pol>(polygon);
}

Created<CPartObj_Pol> AddBoardCut(Document& doc, CoordinateArray x, CoordinateArray y) {
  // The first cut becomes the board's outline, every later one a hole in it: neither
  // may cross itself.
  if (LoopCrossesItself(x, y)) {
    Messages said;
    said.Error(TranslateText("$CUTSELFCROSS"));
    return Refused<CPartObj_Pol>(EditStatus::SelfCrossing, std::move(said));
  }
  // Three cases follow: an outline with loops is cut, an outline object without loops takes this
  // loop as its own, and with no outline at all a new one is made.
  if (CPartObj_Mat0Pol* outline = FirstBoardOutline(doc); outline && !outline->Loops.Empty()) {
    outline->BuildDisplayTriangles();  // orients the loops by their nesting
    Messages said;
    // CutBoard works directly on the outline's loops, which the call above has just oriented. Only
    // the Cut outcome goes on to Refit, which merges the loops and rebuilds the triangles; the
    // other two return with a message.
    switch (CutBoard(outline->Loops, std::move(x), std::move(y))) {
      case BoardCutOutcome::NothingCut:
        said.Warning(TranslateText("$CUTOFFBOARD"), outline->LongName);
        return Refused<CPartObj_Pol>(EditStatus::NothingCut, std::move(said));
      case BoardCutOutcome::NoBoardLeft:
        said.Error(TranslateText("$CUTWHOLEBOARD"), outline->LongName);
        return Refused<CPartObj_Pol>(EditStatus::NoBoardLeft, std::move(said));
      case BoardCutOutcome::Cut: break;
    }
    outline->Refit();
    return Made<CPartObj_Pol>(outline);
  } else if (outline) {
    // The existing object is reused, so its names stay as they are and no second outline appears.
    outline->SetOutline(x, y);
    return Made<CPartObj_Pol>(outline);
  }
  CPartObj_Mat0Pol* outline = NewBoardOutline(doc);
  if (!outline) return Refused<CPartObj_Pol>(EditStatus::NotCreated);
  outline->SetOutline(x, y);
  // These values come after SetOutline because that call refreshes the position from the vertices
  // and would overwrite them. The shape lies in the loops, so the box has no extent in x and y.
  outline->PositionX = outline->PositionY = 0;
  outline->WidthX = outline->WidthY = 0;
  PlaceThroughBoard(doc, *outline);
  return Made<CPartObj_Pol>(outline);
}

Created<CPartObj_Pol> OutlineFromLoops(Document& doc, const PolygonSet& loops) {
  // The first loop must be a real polygon, since it becomes the outline that the others are added
  // to.
  if (loops.Empty() || loops.x[0].size() < 3) return Refused<CPartObj_Pol>(EditStatus::TooFewVertices);
  CPartObj_Mat0Pol* outline = NewBoardOutline(doc);
  if (!outline) return Refused<CPartObj_Pol>(EditStatus::NotCreated);
  // Copied because SetOutline and AddHole may reverse their arrays, while the loops passed in
  // belong to the settings and stay constant.
  CoordinateArray x = loops.x[0], y = loops.y[0];
  outline->SetOutline(x, y);
  for (std::size_t i = 1; i < loops.LoopCount(); ++i) {
    CoordinateArray hx = loops.x[i], hy = loops.y[i];
    outline->AddHole(hx, hy);
  }
  // Called once all holes are in, so that overlapping loops are merged together. The position and
  // height are set afterwards, since Refit refreshes the position.
  outline->Refit();
  outline->PositionX = outline->PositionY = 0;
  outline->WidthX = outline->WidthY = 0;
  PlaceThroughBoard(doc, *outline);
  return Made<CPartObj_Pol>(outline);
}

}  // namespace

void SeatOnLayer(const Document& doc, const CObjLayer& layer, CPartObj& object, double h) {
  const int index = layer.LayerIndex;
  const int last = doc.LayerCount() - 1;
  // A board with a single layer fails this test and takes the next branch, so its objects are
  // seated on the underside.
  if (index == 0 && index != last) {
    object.PositionZ = 0;
    object.WidthZ = h;
  } else if (index == last) {
    // The object hangs below the last layer's copper. With PositionZmax -1.565, copper 0.035 and h
    // 5, PositionZ is -6.6 and the top meets the underside at -1.6.
    object.PositionZ = layer.PositionZmax - layer.WidthHaisenZ - h;
    object.WidthZ = h;
  } else {
    // An inner layer has no free face, so the object gets no height there.
    object.PositionZ = 0;
    object.WidthZ = 0;
  }
}

std::string WiringLongName(double rate, const std::string& tag, int layerNumber) {
  const std::string ratio = FormatReal(rate);
  const std::string layer = "Layer" + std::to_string(layerNumber);
  return FillPlaceholders(TranslateText("$WPCRAREANAME"), {ratio, tag, layer});
}

std::string WiringShortName(double rate) {
  const std::string ratio = FormatReal(rate);
  return FillPlaceholders(TranslateText("$WPCRNAME"), {ratio});
}

bool AcceptObjectName(const std::string& name, Messages& messages) {
  // Only the space character is looked for. The message offers a corrected form, such as U_1 for
  // "U 1", but the name itself is left for the user to change.
  if (name.find(' ') == std::string::npos) return true;
  messages.Error(FillPlaceholders(TranslateText("$NOBLANKINNAME"), {name, BlanksAsUnderscores(name)}));
  return false;
}

std::string BlanksAsUnderscores(std::string name) {
  std::replace(name.begin(), name.end(), ' ', '_');
  return name;
}

Created<CPartObj_Part> CreatePart(Document& doc) {
  Messages said;
  CObjLayer* layer = CurrentLayerOrRefusal(doc, said);
  if (!layer) return Refused<CPartObj_Part>(EditStatus::NoLayer, std::move(said));
  // Components are accepted on the first and last layers only, the two for which SeatOnLayer gives
  // a height.
  if (layer->LayerIndex != 0 && layer->LayerIndex != doc.LayerCount() - 1) {
    said.Error(TranslateText("$CANOTCREATEPARTS"));
    return Refused<CPartObj_Part>(EditStatus::LayerRefused, std::move(said));
  }
  BoardSettings& s = doc.Settings;
  // The name is tested before anything is made, so a refused name leaves no part.
  if (!AcceptObjectName(s.NewPartName, said)) return Refused<CPartObj_Part>(EditStatus::BlankInName, std::move(said));
  auto* part = static_cast<CPartObj_Part*>(CObjLayer::CreateObject(doc, *layer, tags::kPart));
  if (!part) return Refused<CPartObj_Part>(EditStatus::NotCreated);
  part->SetNames(s.NewPartName, s.NewPartName);
  part->SetProductId(s.NewPartPRDCT);
  part->ParameterRHO = 1850.0;
  part->ParameterCP = 1100.0;
  part->ParameterRADRAT = s.NewPartRADRAT;
  part->ParameterSTSNTK = s.NewPartSTSNTK;
  part->ParameterLIMITT = s.NewPartLIMITT;
  part->ParameterHOSEI = s.NewPartHOSEI;
  part->ParameterThetaJT = s.NewPartThetaJT;
  part->ParameterThetaJB = s.NewPartThetaJB;
  part->ModeHeat = s.NewPartModeHeat;
  // A zero is not copied: the part keeps the value it was created with, and the caller gets a
  // warning along with the finished part.
  if (s.NewPartR != 0) {
    part->ParameterCAP = s.NewPartR;
  } else {
    said.Warning(TranslateText("$ZEROINVALID"));
  }
  part->ParameterHEAT = s.NewPartW;
  part->ParameterUSEHEAT = s.NewPartUSEHEAT;
  part->PositionX = part->PositionY = 0;
  part->WidthX = s.NewPartX;
  part->WidthY = s.NewPartY;
  SeatOnLayer(doc, *layer, *part, s.NewPartZ);
  // Runs only after the part has been made, so a refused attempt does not use up a name. It works
  // on the settings, where the next part takes its name from.
  IncrementNameNumber(s.NewPartName);
  return Made<CPartObj_Part>(part, std::move(said));
}

Created<CPartObj_Cool> CreateCoolPart(Document& doc) {
  Messages said;
  CObjLayer* layer = CurrentLayerOrRefusal(doc, said);
  // Unlike components, cooling parts are not refused on inner layers; SeatOnLayer then leaves them
  // with zero height.
  if (!layer) return Refused<CPartObj_Cool>(EditStatus::NoLayer, std::move(said));
  BoardSettings& s = doc.Settings;
  if (!AcceptObjectName(s.NewCoolName, said)) return Refused<CPartObj_Cool>(EditStatus::BlankInName, std::move(said));
  auto* cool = static_cast<CPartObj_Cool*>(CObjLayer::CreateObject(doc, *layer, tags::kCool));
  if (!cool) return Refused<CPartObj_Cool>(EditStatus::NotCreated);
  cool->SetNames(s.NewCoolName, s.NewCoolName);
  cool->CoolType = s.NewCoolType;
  cool->FinN = s.NewCoolFinN;
  cool->FinD = s.NewCoolFinD;
  cool->FinV = s.NewCoolFinV;
  cool->FinR = s.NewCoolR;
  // The fin height is what remains of the overall height above the base: 20 overall with a base of
  // 3 gives 17.
  cool->FinH = s.NewCoolFinZ - s.NewCoolBaseZ;
  cool->Temperature = s.NewCoolTemperature;
  cool->CoolCap = s.NewCoolCap;
  cool->Radiation = s.NewCoolRadiation;
  cool->Hosei = s.NewCoolHosei;
  cool->SpecifyR = s.NewCoolSpecifyR;
  cool->Direction = s.NewCoolDirection;
  cool->UseTemperature = s.NewCoolUseTemperature;
  cool->ForceNatural = s.NewCoolForceNatural;
  cool->AutoTIM = s.NewCoolAutoTIM;
  cool->WidthX = s.NewCoolX;
  cool->WidthY = s.NewCoolY;
  cool->PositionX = cool->PositionY = 0;
  // A plate fin stands on its base; a link to the enclosure is a 1 mm pad; a kind
  // that none of these names is taken as a plate.
  const double h = s.NewCoolType == 2 ? s.NewCoolBaseZ : s.NewCoolType == 3 ? 1.0 : s.NewCoolPlateZ;
  SeatOnLayer(doc, *layer, *cool, h);
  IncrementNameNumber(s.NewCoolName);
  return Made<CPartObj_Cool>(cool);
}

Created<CPartObj_HaisenBox> CreateWiringArea(Document& doc) {
  Messages said;
  CObjLayer* layer = CurrentLayerOrRefusal(doc, said);
  if (!layer) return Refused<CPartObj_HaisenBox>(EditStatus::NoLayer, std::move(said));
  auto* area = static_cast<CPartObj_HaisenBox*>(CObjLayer::CreateObject(doc, *layer, tags::kWiringArea));
  if (!area) return Refused<CPartObj_HaisenBox>(EditStatus::NotCreated);
  const BoardSettings& s = doc.Settings;
  const double r = s.NewHaisenRate;
  // The number comes from the layer's own counter rather than its object count, so deleting other
  // objects does not affect it. It is kept on the area because SetWiringAreaRatio rebuilds the
  // name from it.
  area->AreaNumber = layer->WiringAreaCounter++;
  area->SetNames(WiringLongName(r, FormatText("(R%d)", area->AreaNumber), layer->LayerIndex + 1), WiringShortName(r));
  area->PositionX = area->PositionY = 0;
  // The size comes from the same settings that CreatePart and CreateViaBlock read.
  area->WidthX = s.NewPartX;
  area->WidthY = s.NewPartY;
  // The area fills exactly the thickness of the layer's copper, with its top at PositionZmax.
  area->PositionZ = layer->PositionZmax - layer->WidthHaisenZ;
  area->WidthZ = layer->WidthHaisenZ;
  area->valRate = r;
  ApplyCopper(*area, r);
  return Made<CPartObj_HaisenBox>(area);
}

Created<CPartObj_Pol> CreatePolygonObject(Document& doc, int kind, const CoordinateArray& x, const CoordinateArray& y) {
  if (doc.Layers.empty()) return Refused<CPartObj_Pol>(EditStatus::NoLayer);
  // A loop of one or two points encloses nothing; as a board outline it would leave
  // no board at all.
  if (kind != kPolygonImportedOutline && (x.size() < 3 || y.size() != x.size())) {
    return Refused<CPartObj_Pol>(EditStatus::TooFewVertices);
  }
  Created<CPartObj_Pol> made;
  // Coverage and board cuts receive copies of the points. An imported outline ignores x and y and
  // takes its loops from the settings, which is why it is exempt from the test above and checked
  // in OutlineFromLoops instead.
  switch (kind) {
    case kPolygonCoverage: made = CreateCoveragePolygon(doc, x, y); break;
    case kPolygonBoardCut: made = AddBoardCut(doc, x, y); break;
    case kPolygonImportedOutline: made = OutlineFromLoops(doc, doc.Settings.IdfOutline); break;
    default: return Refused<CPartObj_Pol>(EditStatus::NotCreated);
  }
  return made;
}

Created<CPartObj_HaisenMat0> CreateCutoutBox(Document& doc, double x0, double y0, double x1, double y1) {
  if (doc.Layers.empty()) return Refused<CPartObj_HaisenMat0>(EditStatus::NoLayer);
  // A box thinner than 1e-6 in either direction counts as empty, which catches a click without a
  // drag.
  if (std::fabs(x1 - x0) < 1e-6 || std::fabs(y1 - y0) < 1e-6) {
    return Refused<CPartObj_HaisenMat0>(EditStatus::EmptyShape);
  }
  // Named by the current layer's count although it goes on the first layer, as the
  // names have always been.
  const std::string longName = BoardCutName(doc, "$MAT0", true);
  CPartObj* cutout = CObjLayer::CreateObject(doc, *doc.Layers.front(), tags::kCutout);
  if (!cutout) return Refused<CPartObj_HaisenMat0>(EditStatus::NotCreated);
  cutout->SetNames(longName, BoardCutName(doc, "$MAT0", false));
  // The two corners may come in any order: (5, 8) and (2, 3) give a position of (2, 3) and a size
  // of 3 by 5.
  cutout->PositionX = std::min(x0, x1);
  cutout->PositionY = std::min(y0, y1);
  cutout->WidthX = std::fabs(x1 - x0);
  cutout->WidthY = std::fabs(y1 - y0);
  PlaceThroughBoard(doc, *cutout);
  return Made<CPartObj_HaisenMat0>(cutout);
}

Created<CPartObj_HaisenPhoto> CreatePhotoObject(Document& doc, const std::string& path) {
  Messages said;
  CObjLayer* layer = CurrentLayerOrRefusal(doc, said);
  if (!layer) return Refused<CPartObj_HaisenPhoto>(EditStatus::NoLayer, std::move(said));
  // Taken before the photo joins the layer, so the number in its name does not count the photo
  // itself.
  const int count = layer->GetObjectCount();
  auto* photo = static_cast<CPartObj_HaisenPhoto*>(CObjLayer::CreateObject(doc, *layer, tags::kPicture));
  if (!photo) return Refused<CPartObj_HaisenPhoto>(EditStatus::NotCreated);
  photo->LoadImage(path);
  if (photo->ImageWidth <= 0 || photo->ImageHeight <= 0) {
    // A picture of no size cannot be fitted into the board (its box would not be a
    // number).
    const std::string refusal = photo->ImageRefusal;
    // The new photo is the last object of the layer, so this index is the photo. It is gone after
    // this line, which is why the refusal text was copied first.
    layer->DetachObject(layer->GetObjectCount() - 1);
    said.Error(refusal.empty() ? FillPlaceholders(TranslateText("$CANNOTREAD"), {path}) : refusal, path);
    return Refused<CPartObj_HaisenPhoto>(EditStatus::Unreadable, std::move(said));
  }
  const std::string name = TranslateText("$PHOTO");
  photo->SetNames(name + FormatText("(R%d)", count), name);
  const double W = doc.Settings.Dialog_LayerDX, H = doc.Settings.Dialog_LayerDY;
  const double imageW = photo->ImageWidth, imageH = photo->ImageHeight;
  // Fits the picture inside the board without distorting it; the wider shape decides which side is
  // filled. A picture of 800 by 400 on a board of 100 by 80 compares 2 with 1.25, becomes 100 by
  // 50 and is centred with 15 left above and below.
  if (imageW / imageH > W / H) {
    photo->WidthX = W;
    photo->WidthY = imageH * W / imageW;
  } else {
    photo->WidthY = H;
    photo->WidthX = imageW * H / imageH;
  }
  photo->PositionX = (W - photo->WidthX) / 2;
  photo->PositionY = (H - photo->WidthY) / 2;
  photo->PositionZ = 0;
  photo->WidthZ = 0;
  return Made<CPartObj_HaisenPhoto>(photo);
}

Created<CPartObj_Beer> CreateViaBlock(Document& doc, int type, int from, int to) {
  const int n = doc.LayerCount();
  // A through-hole block ignores the layers passed in and spans the whole stack.
  if (type == kThroughHoleVia) from = 0, to = n - 1;
  if (to < from) std::swap(from, to);
  // After the swap, from is the smaller index, so one bound for each is enough. An empty board is
  // caught by n == 0 before any layer is accessed.
  if (n == 0 || from < 0 || to >= n) {
    Messages said;
    said.Error(TranslateText("$NOLAYERERR"));
    return Refused<CPartObj_Beer>(EditStatus::NoLayer, std::move(said));
  }
  // Counted up before the block is created, so numbers rise across blocks but may have gaps if a
  // creation fails.
  const int number = ++GetModelState().ViaNumberCounter;
  auto* block = static_cast<CPartObj_Beer*>(CObjLayer::CreateObject(doc, *doc.Layers.front(), tags::kViaBlock));
  if (!block) return Refused<CPartObj_Beer>(EditStatus::NotCreated);
  const BoardSettings& s = doc.Settings;
  // The block is stored on the first layer whatever it connects; these two indexes carry its real
  // range, which RangeHolds tests when picking.
  block->LayerPosS = from;
  block->LayerPosE = to;
  block->isTHUorIVH = type;
  block->Filled = s.NewBeerFilled;
  block->numBeerX = s.NewBeerNumX;
  block->numBeerY = s.NewBeerNumY;
  block->valR1 = s.NewBeerR1;
  block->valR2 = s.NewBeerR2;
  const std::string shortName = type == kThroughHoleVia ? TranslateText("$THRHOLE") : "IVH";
  block->SetNames(shortName + "." + std::to_string(number), shortName);
  // A corner at the origin, reaching out in the direction of each size's sign.
  block->PositionX = s.NewPartX < 0 ? s.NewPartX : 0;
  // A size of -10 gives a position of -10 and a width of 10, so the box keeps a positive size and
  // ends at the origin.
  block->WidthX = std::fabs(s.NewPartX);
  block->PositionY = s.NewPartY < 0 ? s.NewPartY : 0;
  block->WidthY = std::fabs(s.NewPartY);
  const CObjLayer& bottom = *doc.Layers[to];
  const double top = doc.Layers[from]->PositionZmax;
  // Reaches from the underside of the lower layer's copper to the top of the upper layer. With a
  // top of 0, a lower PositionZmax of -1.565 and copper 0.035, the block starts at -1.6 and is 1.6
  // high.
  block->PositionZ = bottom.PositionZmax - bottom.WidthHaisenZ;
  block->WidthZ = top - block->PositionZ;
  return Made<CPartObj_Beer>(block);
}

void SetWiringAreaRatio(CPartObj_HaisenBox& area, double rate) {
  // Colour and both names are derived from the ratio, so they are renewed with it; any name given
  // to the area before is replaced.
  area.valRate = rate;
  ApplyCopper(area, rate);
  area.SetNames(WiringLongName(rate, FormatText("(R%d)", area.AreaNumber), area.OwnerLayerIndex() + 1),
                WiringShortName(rate));
}

bool RemoveBoardOutline(Document& doc) {
  CObjLayer* layer = doc.CurrentLayer();
  if (!layer) return false;
  for (int i = 0; i < layer->GetObjectCount(); ++i) {
    if (layer->Object(i).HasTag(tags::kPolygonCutout)) {
      // Detaching shifts the indexes behind i, so the loop ends here. One call removes at most one
      // outline, from the current layer.
      layer->DetachObject(i);
      return true;
    }
  }
  return false;
}
