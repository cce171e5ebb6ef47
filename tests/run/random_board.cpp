#include "tests/run/random_board.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>

#include "model/document.h"
#include "model/obj_component.h"
#include "model/obj_cooling.h"
#include "model/obj_polygon.h"
#include "model/obj_via_block.h"
#include "model/obj_wiring_area.h"
#include "model/object_factory.h"
#include "run/layer_stack.h"
#include "tests/support/project_files.h"

namespace random_board {

const char* KindName(Kind k) {
  static const char* const names[] = {"wiring area",      "wiring polygon",    "via block",        "cut-out",
                                      "component",        "cooling component", "heat sink",        "more air",
                                      "base wiring area", "board outline",     "insulating layer", "picture",
                                      "thermal circuit",  "enclosure"};
  return names[static_cast<int>(k)];
}

const char* PlaceName(Place p) {
  static const char* const names[] = {"inside",         "across the edge",         "beyond the edge",
                                      "over a cut-out", "over one of its kind",    "over a notch of the outline",
                                      "on the edge",    "touching one of its kind"};
  return names[static_cast<int>(p)];
}

std::string RandomBoard::Describe() const {
  char text[200];
  static const char* const outlines[] = {"less a corner", "notched", "with a hole", "beside the board"};
  std::snprintf(text, sizeof text, "seed %u%s: a %s%s on L%d %s (x %g to %g, y %g to %g)", seed,
                lawful ? " of the law stream" : "", crossing ? "self-crossing " : "", KindName(kind), layer + 1,
                PlaceName(place), rect.x0, rect.x1, rect.y0, rect.y1);
  std::string described = text;
  if (kind == Kind::BoardOutline) described += std::string(", ") + outlines[static_cast<int>(outline)];
  return described;
}

namespace {

void PlaceRect(RandomBoard& c) {
  const double w = c.Uniform(12, 22), h = c.Uniform(12, 20);
  switch (c.place) {
    case Place::Inside: {
      const double x = c.Uniform(kCutRoom.x0, kCutRoom.x1 - 12), y = c.Uniform(kCutRoom.y0, kCutRoom.y1 - 12);
      c.rect = {x, y, std::min(x + w, kCutRoom.x1), std::min(y + h, kCutRoom.y1)};
      break;
    }
    case Place::AcrossEdge: {
      // Over the left, lower or right edge, half of it beyond.
      const int edge = c.Pick(3);
      if (edge == 0) c.rect = {-w / 2, 10, w / 2, 10 + h};
      if (edge == 1) c.rect = {6, -h / 2, 6 + w, h / 2};
      if (edge == 2) c.rect = {kBoardX - w / 2, 20, kBoardX + w / 2, 20 + h};
      break;
    }
    case Place::Beyond: c.rect = {kBoardX + 4, 10, kBoardX + 4 + w, 10 + h}; break;
    case Place::OverCut:
    case Place::OverNotch: c.rect = {kCutRoom.x0 + 6, kCutRoom.y0 + 4, kCutRoom.x0 + 6 + w, kCutRoom.y0 + 4 + h}; break;
    case Place::OverOwnKind:
      c.rect = {kOwnKindRoom.x0 + 8, kOwnKindRoom.y0 + 6, kOwnKindRoom.x0 + 8 + w, kOwnKindRoom.y0 + 6 + h};
      break;
    case Place::OnEdge: {
      // Within the board on its left, lower or right edge, or beyond it on its left edge.
      const int edge = c.Pick(4);
      if (edge == 0) c.rect = {0, 10, w, 10 + h};
      if (edge == 1) c.rect = {6, 0, 6 + w, h};
      if (edge == 2) c.rect = {kBoardX - w, 20, kBoardX, 20 + h};
      if (edge == 3) c.rect = {-w, 10, 0, 10 + h};
      break;
    }
    case Place::Touching:
      // Below the object of its kind, sharing its lower edge.
      c.rect = {kOwnKindRoom.x0 + 2, kOwnKindRoom.y0 - h, kOwnKindRoom.x0 + 2 + w, kOwnKindRoom.y0};
      break;
    default: break;
  }
}

CPartObj& Attach(Document& doc, int layer, const char* tag, const std::string& name, const Rect& r) {
  std::unique_ptr<CPartObj> made = MakeBoardObject(tag);
  CPartObj& o = *made;
  o.SetNames(name, name);
  o.ParentLayer = doc.Layers[layer]->LayerName;
  o.PositionX = r.x0, o.PositionY = r.y0, o.WidthX = r.W(), o.WidthY = r.H();
  doc.Layers[layer]->AttachObject(std::move(made));
  return o;
}

int LastLayer(const Document& doc) { return doc.LayerCount() - 1; }

void AddPolygonWiring(Document& doc, RandomBoard& c, const std::string& name, const Rect& r) {
  auto& p = static_cast<CPartObj_HaisenPol&>(Attach(doc, c.layer, tags::kPolygonWiring, name, r));
  p.valRate = c.Uniform(50, 100);
  if (c.Pick(2)) {
    p.Loops.AddLoop({r.x0, r.x1, r.x1, r.x0}, {r.y0, r.y0, r.y1, r.y1});
    // Now and then a hole in its middle, clockwise.
    if (c.OneIn(3)) {
      const double cx = (r.x0 + r.x1) / 2, cy = (r.y0 + r.y1) / 2, d = std::min(r.W(), r.H()) / 5;
      p.Loops.AddLoop({cx - d, cx - d, cx + d, cx + d}, {cy - d, cy + d, cy + d, cy - d});
    }
  } else {
    p.Loops.AddLoop({r.x0, r.x1, r.x0}, {r.y0, r.y0, r.y1});
  }
  // Now and then drawn across itself, a bow-tie: two triangles meeting in its middle.
  // (Drawn last, so that the boards kept before keep their draws.)
  if (c.OneIn(4)) {
    c.crossing = true;
    p.Loops = PolygonSet();
    p.Loops.AddLoop({r.x0, r.x1, r.x1, r.x0}, {r.y0, r.y1, r.y0, r.y1});
  }
  p.BuildDisplayTriangles(&doc);  // as drawing or reading a polygon makes them
}

void AddVia(Document& doc, RandomBoard& c, const std::string& name, const Rect& r) {
  const int last = LastLayer(doc);
  auto& v = static_cast<CPartObj_Beer&>(Attach(doc, c.layer, tags::kViaBlock, name, r));
  v.isTHUorIVH = c.Pick(2);
  v.Filled = c.Pick(2);
  v.numBeerX = 1 + c.Pick(5), v.numBeerY = 1 + c.Pick(5);
  v.valR1 = c.Uniform(0.3, 1.0), v.valR2 = c.Uniform(15, 40);
  if (v.isTHUorIVH) {
    // Now and then a range beyond the stack, which is refused by its label; now and
    // then one given from its last layer to its first.
    const int s = c.Pick(last + 1), e = s + c.Pick(last + 1 - s);
    v.LayerPosS = s, v.LayerPosE = c.OneIn(8) ? last + 1 + c.Pick(3) : e;
    if (c.OneIn(5)) std::swap(v.LayerPosS, v.LayerPosE);
  }
}

// The height a component of `layer` stands at, as the layer stack places it.
double PartBase(const Document& doc, int layer, double height) {
  const CObjLayer& l = *doc.Layers[layer];
  return layer == LastLayer(doc) ? l.PositionZmax - l.WidthHaisenZ - height : l.PositionZmax;
}

void AddPart(Document& doc, RandomBoard& c, const std::string& name, const Rect& r) {
  auto& p = static_cast<CPartObj_Part&>(Attach(doc, c.layer, tags::kPart, name, r));
  p.WidthZ = c.Uniform(0.5, 3);
  p.PositionZ = PartBase(doc, c.layer, p.WidthZ);
  p.ParameterUSEHEAT = 1;
  p.ParameterHEAT = c.kind == Kind::NegativePart ? -c.Uniform(0.05, 0.5) : c.Uniform(0.05, 1);
  if (c.kind == Kind::Circuit && c.OneIn(3)) p.ParameterHEAT = -c.Uniform(0.05, 0.5);
  p.ParameterCAP = c.Uniform(0.5, 50);
  p.ParameterRADRAT = c.OneIn(6) ? 0 : c.Uniform(0, 1);
  p.ParameterSTSNTK = c.OneIn(2) ? 0 : c.Uniform(0.1, 20);
  p.ParameterHOSEI = c.Uniform(0.5, 3);
  p.ParameterLIMITT = c.Uniform(40, 150);
  p.ParameterThetaJT = c.Uniform(0.1, 50), p.ParameterThetaJB = c.Uniform(0.1, 50);
  // Now and then a thermal circuit, or a component whose heat source is off.
  p.ModeHeat = c.kind == Kind::Circuit || c.OneIn(4) ? 1 : 0;
  if (c.kind == Kind::Part && c.OneIn(5)) p.ParameterUSEHEAT = 0;
}

// The sink's contact list: each entry's state drawn (where they stand, or as a user
// may set it), with a TIM or none, its conductivity and a contact resistance.
// The sink's contact list: each entry's state drawn (where they stand, or as a user
// may set it), with a TIM or none, its conductivity and a contact resistance. A plain
// sink keeps the states where they stand, with TIMs that conduct.
void DrawContacts(RandomBoard& c, CPartObj_Cool& s, bool plain) {
  for (int e = 0; e < s.ContactCount(); ++e) {
    if (c.OneIn(3) && !plain) s.objState[e] = c.Pick(4);  // not computed, gap, touching, interference
    s.objTIM[e] = c.Pick(2);
    s.objCap[e] = c.OneIn(4) && !plain ? c.Uniform(0.01, 0.1) : c.Uniform(1, 10);
    s.objR[e] = c.OneIn(3) ? c.Uniform(0.01, 2) : 0;
    // A TIM between the board and a sink resting on a component fills the whole gap,
    // the component's cells too, whose heat is then lost (the run refuses it): a sink
    // held to the laws rests on its component with no TIM to the board.
    if (c.lawful && s.IsBoardContact(e) && s.ContactCount() > 1) s.objTIM[e] = 0;
  }
}

// The switches of a heat sink's dialog. A plain sink (every other one) radiates and
// convects no worse than the board and takes its air at the ambient, which the laws
// hold against; the others take any value, radiating not at all, fins of a forced
// thermal resistance, warm inlet air.
void DrawSinkSwitches(RandomBoard& c, CPartObj_Cool& s, double ambient, bool plain) {
  s.CoolType = 1 + c.Pick(3);
  s.WidthZ = c.Uniform(1, 3);
  s.Radiation = plain ? c.Uniform(0.9, 1) : c.OneIn(2) ? 0 : c.Uniform(0, 1);
  s.Hosei = plain ? c.Uniform(1, 2) : c.Uniform(0.5, 2);
  s.CoolCap = c.Uniform(1, 400);
  s.FinN = 2 + c.Pick(4), s.FinD = 0.5, s.FinH = c.Uniform(3, 10), s.Direction = c.Pick(2);
  s.FinV = c.Uniform(0.2, 3);
  s.SpecifyR = !plain && c.OneIn(2), s.FinR = c.OneIn(3) ? 0 : c.Uniform(0.1, 5);
  s.UseTemperature = plain ? 0 : c.Pick(3), s.Temperature = ambient + c.Uniform(-10, 10);
  s.ForceNatural = c.Pick(2);
  s.AutoTIM = c.Pick(2);
}

void AddSink(Document& doc, RandomBoard& c, const std::string& name, const Rect& r) {
  // A sink lies on an outer layer, on the board or on what stands there; now and then
  // one of a file on an inner layer.
  const int last = LastLayer(doc);
  const int layer = c.layer == 0 ? 0 : c.layer == last || !c.OneIn(4) ? last : c.layer;
  if (c.lawful ? !c.OneIn(4) : c.OneIn(2)) {
    // A component under part of its footprint, which its contact list names.
    const Rect under{r.x0 + 2, r.y0 + 2, r.x0 + r.W() / 2, r.y0 + r.H() / 2};
    auto& p =
        static_cast<CPartObj_Part&>(Attach(doc, layer, tags::kPart, name == "GNEW" ? "PADNEW" : "PADFIRST", under));
    p.WidthZ = c.Uniform(0.5, 2), p.PositionZ = PartBase(doc, layer, p.WidthZ);
    // Heated: the board's one heat source, the sink's law is held against it.
    p.ParameterHEAT = c.Uniform(0.2, 1), p.ParameterCAP = c.Uniform(0.5, 50);
  }
  auto& s = static_cast<CPartObj_Cool&>(Attach(doc, layer, tags::kCool, name, r));
  const bool plain = c.lawful || c.Pick(2);
  DrawSinkSwitches(c, s, doc.Settings.AtmsTemp, plain);
  // Of the plain sinks, the law holds against plates and connections to an enclosure.
  if (c.lawful && (s.CoolType == 2 || (s.CoolType == 3 && !doc.Settings.Case_Use))) s.CoolType = 1;
  // Placed by hand: touching what it stands on, a gap above it, sunk into it, or far.
  const double offsets[] = {0, 0.5, -0.3, 5};
  const double offset = offsets[c.Pick(4)];
  if (!s.AutoTIM) s.AutoTIM = 1, s.BuildTargetList(doc.LayerCount()), s.AutoTIM = 0;
  s.PositionZ += layer == 0 ? offset : -offset;
  s.BuildTargetList(doc.LayerCount());
  DrawContacts(c, s, plain);
}

// A board outline on the layer: the board less its upper right corner, notched or with a
// hole where a cut-out stands (kCutRoom), beside the board, the board with its lower left
// corner beyond its edge (across), or the board drawn as a bow-tie.
void AddOutline(Document& doc, int layer, const std::string& name, const Rect& r, RandomBoard::Outline shape,
                bool across, bool crossing) {
  auto& outline = static_cast<CPartObj_Pol&>(*CObjLayer::CreateObject(doc, *doc.Layers[layer], tags::kPolygonCutout));
  outline.SetNames(name, name);
  CoordinateArray x, y;
  const Rect n = kCutRoom;
  if (crossing) {
    x = {0, kBoardX, kBoardX, 0}, y = {0, kBoardY, 0, kBoardY};
  } else if (across) {
    x = {-r.W() / 2, kBoardX, kBoardX, 0}, y = {-r.H() / 2, 0, kBoardY, kBoardY};
  } else if (shape == RandomBoard::Outline::Beside) {
    x = {kBoardX + 4, kBoardX + 24, kBoardX + 24, kBoardX + 4}, y = {10, 10, 30, 30};
  } else if (shape == RandomBoard::Outline::Notch) {
    // From the board's left edge, exactly on it.
    x = {0, kBoardX, kBoardX, 0, 0, n.x1, n.x1, 0}, y = {0, 0, kBoardY, kBoardY, n.y1, n.y1, n.y0, n.y0};
  } else if (shape == RandomBoard::Outline::Hole) {
    x = {0, kBoardX, kBoardX, 0}, y = {0, 0, kBoardY, kBoardY};
  } else {
    x = {0, kBoardX, kBoardX, kBoardX - r.W(), 0}, y = {0, 0, kBoardY - r.H(), kBoardY, kBoardY};
  }
  outline.SetOutline(x, y);
  if (shape == RandomBoard::Outline::Hole && !crossing && !across) {
    CoordinateArray hx{n.x0, n.x0, n.x1, n.x1}, hy{n.y0, n.y1, n.y1, n.y0};
    outline.AddHole(hx, hy);
    outline.BuildDisplayTriangles(&doc);
  }
}

void AddBoardOutline(Document& doc, RandomBoard& c, const std::string& name, const Rect& r) {
  // Its shape is drawn last, so that the boards kept before keep their draws.
  const bool second = c.place == Place::OverOwnKind || c.place == Place::Touching;
  c.outline = static_cast<RandomBoard::Outline>(c.Pick(second ? 4 : 3));
  if (c.place == Place::Beyond) c.outline = RandomBoard::Outline::Beside;
  c.crossing = c.place == Place::Inside && c.OneIn(5);
  AddOutline(doc, c.layer, name, r, c.outline, c.place == Place::AcrossEdge, c.crossing);
}

// An object of the case's kind named `name` in `r`, with switches drawn from the case.
void AddRandomObject(Document& doc, RandomBoard& c, const std::string& name, const Rect& r) {
  switch (c.kind) {
    case Kind::Wiring:
      // More copper than the layer's base of 40 %.
      static_cast<CPartObj_HaisenBox&>(Attach(doc, c.layer, tags::kWiringArea, name, r)).valRate = c.Uniform(50, 100);
      break;
    case Kind::PolygonWiring: AddPolygonWiring(doc, c, name, r); break;
    case Kind::Via: AddVia(doc, c, name, r); break;
    case Kind::Cutout: Attach(doc, c.layer, tags::kCutout, name, r); break;
    case Kind::Part:
    case Kind::NegativePart:
    case Kind::Circuit: AddPart(doc, c, name, r); break;
    case Kind::Sink: AddSink(doc, c, name, r); break;
    case Kind::BoardOutline: AddBoardOutline(doc, c, name, r); break;
    case Kind::Picture: Attach(doc, c.layer, tags::kPicture, name, r); break;
    default: break;
  }
}

// In place of the object, one that brings the same grid lines and nothing else: copper
// of the layer's base coverage, vias of no copper, a component of no heat, or for a
// heat sink the base copper under its footprint (the component under it stays).
void AddGhost(Document& doc, RandomBoard& c, const std::string& name, const Rect& r) {
  const Kind kind = c.kind;
  if (kind == Kind::Cutout || kind == Kind::BoardOutline || kind == Kind::Picture) return;
  AddRandomObject(doc, c, name, r);
  for (const auto& layer : doc.Layers) {
    CPartObj& ghost = *layer->Objects.back();
    if (ghost.LongName != name) continue;
    const double base = layer->BaseCuRatio;
    if (ghost.HasTag(tags::kCool)) {
      const Rect footprint{ghost.PositionX, ghost.PositionY, ghost.PositionX + ghost.WidthX,
                           ghost.PositionY + ghost.WidthY};
      const int l = ghost.OwnerLayerIndex();
      layer->DetachObject(layer->GetObjectCount() - 1);
      static_cast<CPartObj_HaisenBox&>(Attach(doc, l, tags::kWiringArea, name, footprint)).valRate = base;
      return;
    }
    if (ghost.HasTag(tags::kWiringArea)) static_cast<CPartObj_HaisenBox&>(ghost).valRate = base;
    if (ghost.HasTag(tags::kPolygonWiring)) static_cast<CPartObj_HaisenPol&>(ghost).valRate = base;
    if (ghost.HasTag(tags::kViaBlock)) {
      auto& v = static_cast<CPartObj_Beer&>(ghost);
      v.Filled = 1, v.valR1 = 1e-4;
    }
    if (ghost.HasTag(tags::kPart)) static_cast<CPartObj_Part&>(ghost).ParameterHEAT = 0;
    return;
  }
}

// Natural or forced air along X or Y, the board lying or standing, radiation on or off
// and the board's emissivity.
void DrawEnvironment(Document& doc, RandomBoard& c) {
  BoardSettings& s = doc.Settings;
  s.CoolingType = c.OneIn(3) ? 1 : 0;
  s.CoolingTemp = c.Uniform(0.5, 3);
  s.DirectionType4 = c.Pick(2);
  s.PositionType = c.OneIn(4) ? 1 : 0;
  s.DirectionType1 = c.Pick(2), s.DirectionType2 = c.Pick(2), s.DirectionType3 = c.Pick(2);
  s.UseRadiation = c.OneIn(6) ? 0 : 1;
  s.RadiationRate = c.Uniform(0.3, 0.9);
  // The expected rise the first pass takes its surfaces at.
  s.RadiationTemp = c.Uniform(5, 100);
}

// An enclosure holding the board and all on it (inside), one whose inner box cuts the
// board (across its edge) or one beside it (beyond), with its walls, emissivity (now
// and then 0), vents and other heat drawn.
void DrawEnclosure(Document& doc, RandomBoard& c, Place place) {
  BoardSettings& s = doc.Settings;
  s.Case_Use = 1;
  s.Case_BD = c.Uniform(1, 3);
  s.Case_OX = c.Uniform(30, 40), s.Case_OY = c.Uniform(30, 40), s.Case_OZ = c.Uniform(25, 35);
  s.Case_DX = kBoardX + s.Case_OX + 2 * s.Case_BD + c.Uniform(30, 40);
  s.Case_DY = kBoardY + s.Case_OY + 2 * s.Case_BD + c.Uniform(30, 40);
  s.Case_DZ = s.Case_OZ + 2 * s.Case_BD + c.Uniform(25, 35);
  if (place == Place::AcrossEdge) s.Case_DX = kBoardX / 2 + s.Case_OX + 2 * s.Case_BD;
  if (place == Place::Beyond) s.Case_OX = -kBoardX - 20;
  s.Case_HR = c.Uniform(0.1, 200);
  s.Case_RD = c.OneIn(5) ? 0 : c.Uniform(0, 1);
  s.Case_HA = c.OneIn(4) ? 0 : c.Uniform(1e-4, 1e-2);
  s.Case_VL = c.Uniform(0.1, 2);
  s.Case_OH = c.Uniform(-0.2, 2);
}

// Only the component `name` gives heat.
void SoleSource(Document& doc, const std::string& name) {
  for (const auto& layer : doc.Layers)
    for (const auto& o : layer->Objects)
      if (o->HasTag(tags::kPart) && o->LongName != name) o->ParameterUSEHEAT = 0;
}

// The switches of the case that act on the whole board: the air and its enclosure, the
// insulation's thickness, the base copper and where its area is listed.
void DrawBoardSwitches(Document& doc, RandomBoard& c, bool withObject) {
  DrawEnvironment(doc, c);
  BoardSettings& s = doc.Settings;
  if (c.kind == Kind::MoreAir) {
    s.CoolingType = 1;
    if (withObject) s.CoolingTemp *= 2;
  }
  if (c.kind == Kind::Enclosure || c.OneIn(c.lawful ? 2 : 8)) {
    DrawEnclosure(doc, c, c.kind == Kind::Enclosure ? c.place : Place::Inside);
    if (c.kind == Kind::Enclosure && withObject) s.Case_VL *= 2;
  }
  CObjLayer& layer = *doc.Layers[c.layer];
  if (c.layer < LastLayer(doc)) layer.WidthZetuenZ = c.Uniform(0.2, 0.8);
  if (c.kind == Kind::Insulation && withObject) s.ZETUEN_R *= c.Uniform(2, 10);
  if (c.kind == Kind::BaseCopper) {
    const double rate = c.Uniform(50, 100);
    if (withObject) {
      static_cast<CPartObj_HaisenBox&>(*layer.Objects.front()).valRate = rate;
      layer.BaseCuRatio = rate;
    }
  }
  UpdateLayerStack(doc);
}

}  // namespace

RandomBoard MakeCase(unsigned seed) {
  RandomBoard c;
  c.seed = seed;
  c.random.seed(seed);
  c.kind = static_cast<Kind>(c.Pick(static_cast<int>(Kind::Count)));
  c.place = static_cast<Place>(c.Pick(static_cast<int>(Place::Count)));
  c.layer = c.Pick(4);
  PlaceRect(c);
  return c;
}

bool BuildBoard(Document& doc, RandomBoard c, Variant variant, RandomBoard* drawn) {
  if (!LoadProjectFile(doc, std::string(KALVO_SOURCE_DIR) + "/examples/four_layer.kalvo")) return false;
  doc.Settings.MeshWidth = 10;
  DrawBoardSwitches(doc, c, variant == Variant::Object);
  if (c.place == Place::OverCut) {
    // The cut stands on a layer of its own choosing: a cut acts on the whole board.
    Attach(doc, c.Pick(doc.LayerCount()), tags::kCutout, "GCUT", kCutRoom);
  }
  if (c.place == Place::OverNotch) {
    // So does the board's outline, notched or holed under the object.
    const int layer = c.Pick(doc.LayerCount());
    AddOutline(doc, layer, "GCUT", kCutRoom, c.OneIn(2) ? RandomBoard::Outline::Notch : RandomBoard::Outline::Hole,
               false, false);
  }
  if (c.place == Place::OverOwnKind || c.place == Place::Touching) {
    RandomBoard first = c;
    AddRandomObject(doc, first, "GFIRST", kOwnKindRoom);
  }
  if (variant == Variant::Object) AddRandomObject(doc, c, "GNEW", c.rect);
  if (variant == Variant::Ghost) AddGhost(doc, c, "GNEW", c.rect);
  if (c.kind != Kind::Part && c.kind != Kind::NegativePart && c.kind != Kind::Circuit) SoleSource(doc, LawSubject(doc));
  if (drawn) *drawn = c;
  return true;
}

std::string LawSubject(const Document& doc) {
  for (const auto& layer : doc.Layers)
    for (const auto& o : layer->Objects)
      if (o->LongName == "PADNEW") return o->LongName;
  return "CPU";
}

bool OnlyCools(const Document& doc, Kind kind) {
  if (kind == Kind::Wiring || kind == Kind::PolygonWiring || kind == Kind::Via || kind == Kind::MoreAir ||
      kind == Kind::BaseCopper || kind == Kind::Insulation || kind == Kind::Enclosure)
    return true;
  if (kind != Kind::Sink) return false;
  const BoardSettings& s = doc.Settings;
  for (const auto& layer : doc.Layers)
    for (const auto& o : layer->Objects) {
      if (!o->HasTag(tags::kCool) || o->LongName != "GNEW") continue;
      const auto& sink = static_cast<const CPartObj_Cool&>(*o);
      const int l = o->OwnerLayerIndex();
      const bool outer = l == 0 || l == doc.LayerCount() - 1;
      const bool radiates = !s.UseRadiation || sink.Radiation >= s.RadiationRate;
      const bool coldAir = sink.UseTemperature != 2 || sink.Temperature <= s.AtmsTemp;
      // Every body it rests on joined to it, and every TIM it is given no worse than
      // 1 W/(m K): a sink that covers a body without a contact keeps its heat from the air.
      bool joined = true;
      const std::vector<int> targets = sink.ResolvedTargets();
      for (int e = 0; e < sink.ContactCount(); ++e) {
        const int index = e < static_cast<int>(targets.size()) ? targets[e] : -1;
        const CPartObj* body = index >= 0 ? layer->Objects[index].get() : nullptr;
        if (!body && !sink.IsBoardContact(e)) continue;
        const int state = sink.objState[e];
        const bool tim = state == kContactGap && sink.objTIM[e];
        const bool made = state == kContactTouching || state == kContactInterference || tim;
        if ((tim && sink.objCap[e] < 1) || (!made && sink.StateWhereTheyStand(body) != kContactGap)) joined = false;
      }
      // A sink to the enclosure without one is a block joined to nothing above it (told).
      // The plate-fin model's coefficient over the sink's footprint falls below the
      // board's where the channels between the fins choke the air (seed 81530 of the
      // law stream: 2.6 W/(m2 K) on the sink's top, 4.3 on the board it covers, CPU
      // 0.41 K warmer): a plate fin may warm what it covers.
      const bool convects = (sink.CoolType != 3 || s.Case_Use) && sink.CoolType != 2;
      return outer && radiates && coldAir && joined && convects && sink.Hosei >= 1 && !sink.SpecifyR;
    }
  return false;
}

RandomBoard MakeCase(unsigned seed, Kind kind, Place place, int layer, bool lawful) {
  RandomBoard c;
  c.seed = seed;
  c.random.seed(seed);
  // The same draws as the board of the seed, in place of what they chose: a board of a
  // law stream draws its place and layer only.
  if (!lawful) c.Pick(static_cast<int>(Kind::Count));
  c.Pick(static_cast<int>(Place::Count)), c.Pick(4);
  c.kind = kind, c.place = place, c.layer = layer, c.lawful = lawful;
  PlaceRect(c);
  return c;
}

RandomBoard MakeLawCase(unsigned seed, Kind kind) {
  RandomBoard c;
  c.seed = seed;
  c.random.seed(seed);
  c.kind = kind;
  c.lawful = true;
  // Two draws, as MakeCase takes them for a board of the stream kept as a fixture.
  const int place = c.Pick(static_cast<int>(Place::Count));
  c.layer = c.Pick(4);
  if (kind == Kind::Sink) {
    c.place = static_cast<Place>(place);
    c.layer = c.layer < 2 ? 0 : 3;
  } else {
    // An enclosure the board does not fit in is refused.
    c.place = place < 2 ? Place::OverCut : Place::Inside;
  }
  PlaceRect(c);
  return c;
}

}  // namespace random_board
