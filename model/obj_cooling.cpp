#include "model/obj_cooling.h"

#include <algorithm>
#include <cmath>

#include "model/document.h"
#include "model/host.h"
#include "model/layer.h"
#include "model/property_io.h"

namespace {

constexpr double kTouchTolerance = 1e-10;

// The entry number k (from 1) of a key "<prefix><k>", 0 when the key is not one.
int EntryNumber(const std::string& key, const char* prefix) {
  const std::size_t length = std::char_traits<char>::length(prefix);
  if (key.compare(0, length, prefix) != 0) return 0;
  const std::string digits = key.substr(length);
  if (digits.empty() || digits.size() > 9 || digits[0] == '0') return 0;
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return 0;
  }
  return std::stoi(digits);
}

// Contact state of two faces at heights `lower` (top of the lower body) and `upper`
// (bottom of the upper body).
int StateBetween(double lower, double upper) {
  if (std::fabs(upper - lower) < kTouchTolerance) return kContactTouching;
  return upper > lower ? kContactGap : kContactInterference;
}

}  // namespace

CPartObj_Cool::CPartObj_Cool() {
  TypeTag = tags::kCool;
  PickPriority = 8;
  ColorR = 1.0;
  ColorG = 0;
  ColorB = 0;
}

bool CPartObj_Cool::Pick(double x, double y, const PickContext& ctx) const {
  if (!OwnerLayer || !OwnerLayer->isDrawParts) return false;
  if (!PickedByFlags(ctx, OwnerLayer->UsePartsOnly || OwnerLayer->UseHaisenOnly)) return false;
  if (ctx.sinkPickMode) return false;
  return CPartObj::Pick(x, y, ctx);
}

void CPartObj_Cool::ResizeEntries(int count) {
  objName.resize(count);
  objState.resize(count, 0);
  objTIM.resize(count, 0);
  objCap.resize(count, 0);
  objMAT.resize(count, 0);
  objR.resize(count, 0);
}

void CPartObj_Cool::ReadWriteProperty(PropertyIo& io) {
  CPartObj::ReadWriteProperty(io);
  io.Int("CoolType", CoolType);
  io.Int("SpecifyR", SpecifyR);
  io.Int("Direction", Direction);
  io.Int("UseTemperature", UseTemperature);
  io.Int("ForceNatural", ForceNatural);
  io.Int("AutoTIM", AutoTIM);
  io.IntWithin("FinN", FinN, 0, kMaxFins, TypeTag + " \"" + LongName + "\"");
  io.Real("FinD", FinD);
  io.Real("FinH", FinH);
  io.Real("FinV", FinV);
  io.Real("FinR", FinR);
  io.Real("Temperature", Temperature);
  io.Real("Hosei", Hosei);
  io.Real("Radiation", Radiation);
  io.Real("CoolCap", CoolCap);
  if (!io.IsWriting()) {
    // The entries are those the keys name, whatever the count "num_OBJ" says: a
    // wrong count must not drop contacts the file holds (the project load tells of
    // the difference).
    ReadEntryKey(io);
    return;
  }
  int count = ContactCount();
  io.Int("num_OBJ", count);
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i + 1);
    io.String(("objName_" + n).c_str(), objName[i]);
    io.Int(("objState_" + n).c_str(), objState[i]);
    io.Int(("objTIM_" + n).c_str(), objTIM[i]);
    io.Real(("objCap_" + n).c_str(), objCap[i]);
    io.Real(("objMAT_" + n).c_str(), objMAT[i]);
    io.Real(("objR_" + n).c_str(), objR[i]);
  }
}

void CPartObj_Cool::ReadEntryKey(PropertyIo& io) {
  const std::string& key = io.Key();
  const auto entry = [&](const char* prefix) {
    const int k = EntryNumber(key, prefix);
    if (k < 1 || k > kMaxContactEntries) return -1;
    if (k > ContactCount()) ResizeEntries(k);
    return k - 1;
  };
  if (const int i = entry("objName_"); i >= 0) objName[i] = io.Value();
  if (const int i = entry("objState_"); i >= 0) objState[i] = io.ReadInt();
  if (const int i = entry("objTIM_"); i >= 0) objTIM[i] = io.ReadInt();
  if (const int i = entry("objCap_"); i >= 0) objCap[i] = ParsePropertyReal(io.Value());
  if (const int i = entry("objMAT_"); i >= 0) objMAT[i] = ParsePropertyReal(io.Value());
  if (const int i = entry("objR_"); i >= 0) objR[i] = ParsePropertyReal(io.Value());
}

void CPartObj_Cool::CopyValues(const CPartObj& source) {
  CPartObj::CopyValues(source);
  if (!source.HasTag(tags::kCool)) return;
  const auto& cool = static_cast<const CPartObj_Cool&>(source);
  CoolCap = cool.CoolCap;
  Radiation = cool.Radiation;
  Hosei = cool.Hosei;
  CoolType = cool.CoolType;
  FinN = cool.FinN;
  FinD = cool.FinD;
  FinH = cool.FinH;
  FinV = cool.FinV;
  FinR = cool.FinR;
  Temperature = cool.Temperature;
  SpecifyR = cool.SpecifyR;
  Direction = cool.Direction;
  UseTemperature = cool.UseTemperature;
  ForceNatural = cool.ForceNatural;
  AutoTIM = cool.AutoTIM;
}

void CPartObj_Cool::ResolveTargets() { TargetIndices = ResolvedTargets(); }

void ResolveSinkTargets(Document& doc) {
  for (const auto& layer : doc.Layers) {
    for (const auto& object : layer->Objects) {
      if (object->HasTag(tags::kCool)) static_cast<CPartObj_Cool&>(*object).ResolveTargets();
    }
  }
}

std::vector<int> CPartObj_Cool::ResolvedTargets() const {
  std::vector<int> targets(objName.size(), -1);
  if (!OwnerLayer) return targets;
  const auto& objects = OwnerLayer->Objects;
  for (std::size_t i = 0; i < objName.size(); ++i) {
    for (std::size_t k = 0; k < objects.size(); ++k) {
      if (objects[k]->HasTag(tags::kPart) && objects[k]->LongName == objName[i]) {
        targets[i] = static_cast<int>(k);
        break;
      }
    }
  }
  return targets;
}

int CPartObj_Cool::EntryFor(const std::string& name, double mat) {
  const auto found = std::find(objName.begin(), objName.end(), name);
  if (found != objName.end()) return static_cast<int>(found - objName.begin());
  const int i = ContactCount();
  ResizeEntries(i + 1);
  objName[i] = name;
  objCap[i] = 5;
  objMAT[i] = mat;
  objR[i] = 5;
  return i;
}

bool CPartObj_Cool::IsBoardContact(int entry) const {
  const std::string& name = objName[entry];
  for (int language : {0, 1})
    if (name == GetHost().TranslateText("$PCB", language)) return true;
  return false;
}

double CPartObj_Cool::GapTo(const CPartObj* part) const {
  if (!OwnerLayer) return 0;
  // Above the first layer the sink rests on what is below it; elsewhere it hangs under
  // the board's copper or under the components.
  if (OwnerLayer->LayerIndex == 0) return PositionZ - (part ? part->PositionZ + part->WidthZ : 0);
  const double boardBottom = OwnerLayer->PositionZmax - OwnerLayer->WidthHaisenZ;
  return (part ? part->PositionZ : boardBottom) - (WidthZ + PositionZ);
}

int CPartObj_Cool::StateWhereTheyStand(const CPartObj* part) const {
  if (!OwnerLayer) return kContactNotComputed;
  return StateBetween(0, GapTo(part));
}

void CPartObj_Cool::BuildTargetList(int layerCount) {
  if (!OwnerLayer) return;
  const CObjLayer& layer = *OwnerLayer;
  const double x0 = PositionX, y0 = PositionY, wx = WidthX, wy = WidthY, wz = WidthZ;
  const bool firstLayer = layer.LayerIndex == 0;
  const bool lastLayer = !firstLayer && layer.LayerIndex == layerCount - 1;
  // The bottom of the board's copper, which a part below the board faces.
  const double boardBottom = layer.PositionZmax - layer.WidthHaisenZ;

  std::vector<const CPartObj*> under;  // components overlapping the footprint, in layer order
  for (const auto& object : layer.Objects) {
    if (!object->HasTag(tags::kPart)) continue;
    const CPartObj& p = *object;
    if (std::max(x0, p.PositionX) < std::min(x0 + wx, p.PositionX + p.WidthX) &&
        std::max(y0, p.PositionY) < std::min(y0 + wy, p.PositionY + p.WidthY)) {
      under.push_back(&p);
    }
  }

  if (AutoTIM == 1) {
    double h = 0;
    if (firstLayer) {
      for (const CPartObj* p : under) h = std::max(h, p->PositionZ + p->WidthZ);
    } else if (lastLayer) {
      h = boardBottom - wz;
      for (const CPartObj* p : under) h = std::min(h, p->PositionZ - wz);
    }
    PositionZ = h;
  }

  // With auto-contact a contact's TIM follows its state when the state changes (none
  // where the two touch, one filling a gap); a choice made for the state it keeps stays.
  const std::vector<int> before = objState;
  std::fill(objState.begin(), objState.end(), kContactNotComputed);
  int board = 0;
  while (board < ContactCount() && !IsBoardContact(board)) ++board;
  if (board == ContactCount()) board = EntryFor(TranslateText("$PCB"), -1);
  objState[board] = StateWhereTheyStand(nullptr);

  for (const CPartObj* p : under) {
    const int i = EntryFor(p->LongName, 1);
    objState[i] = StateWhereTheyStand(p);
    const bool changed = i >= static_cast<int>(before.size()) || before[i] != objState[i];
    if (AutoTIM == 1 && changed && objState[i] == kContactTouching) objTIM[i] = 0;
    if (AutoTIM == 1 && changed && objState[i] == kContactGap) objTIM[i] = 1;
  }
  ResolveTargets();
}

namespace {

// A component's contact is made where the sink touches or reaches into it, or where a
// TIM fills the gap between them.
bool PartContactMade(const CPartObj_Cool& sink, int entry) {
  const int state = sink.objState[entry];
  return state == kContactTouching || state == kContactInterference || (state == kContactGap && sink.objTIM[entry]);
}

}  // namespace

ContactUse CPartObj_Cool::UseOfContact(int entry) const {
  ContactUse use;
  if (entry < 0 || entry >= ContactCount() || objState[entry] <= kContactNotComputed) return use;
  const bool board = IsBoardContact(entry);
  if (board) {
    for (int e = 0; e < ContactCount(); ++e)
      if (!IsBoardContact(e) && PartContactMade(*this, e)) use.underParts = true;
    // Resting on components, the sink's bottom is kept from the board.
    if (use.underParts) return use;
  }
  use.timFits = objState[entry] == kContactGap;
  use.timActs = use.timFits && objTIM[entry] != 0;
  use.resistanceActs = board || PartContactMade(*this, entry);
  return use;
}
