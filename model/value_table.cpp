/*
 * Decides which numbers of a project the calculation can take, and words the refusal of the
 * others. The rules are tables: a value row ties a member to a kind, whose limits ValueFits tests,
 * and a switch row ties one to a low and a high bound. ValuesOutOfKind carries the board settings,
 * layers and objects through these tables, and Collect passes over a value that its row says is
 * not in use. FirstValueOutOfKind and TellValuesOutOfKind make text of that list. The tables are
 * built on first use and not changed after; their keys are translated when a message is made.
 */
#include "model/value_table.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "model/document.h"
#include "model/host.h"
#include "model/messages.h"
#include "model/obj_component.h"
#include "model/obj_cooling.h"
#include "model/obj_polygon.h"
#include "model/polygon_set.h"
#include "model/told_list.h"
#include "model/obj_via_block.h"
#include "model/obj_wiring_area.h"

namespace {

using Kind = ValueKind;

// Dialog titles.
constexpr const char* kBoardDialog = "$SZCSTT";
// These are keys for TranslateText, not the titles themselves. A row may carry "" in their place,
// for a value no dialog sets; ValueRefusal and TellValuesOutOfKind then word the message without a
// dialog's title.
constexpr const char* kDetail1Page = "$DETAIL1";
constexpr const char* kDetail2Page = "$DETAIL2";
constexpr const char* kEnvironmentDialog = "$ENVSETTING2";
constexpr const char* kMaterialDialog = "$MATSTNG";
constexpr const char* kEnclosureDialog = "$0114";
constexpr const char* kPartDialog = "$PARTS3";
constexpr const char* kSinkDialog = "$HEATSINKPROP";
constexpr const char* kViaDialog = "$VIA2";
constexpr const char* kWiringDialog = "$WIRE2";
constexpr const char* kCutDialog = "$AWIRE2";

// As the dialogs show numbers, not in the three-digit exponents of the program's own
// files.
std::string Number(double value) {
  // The longest result has a sign, a digit, the point, fifteen more digits and an exponent such as
  // e-300. That is 23 characters, so 32 leave room for the closing zero. Sixteen digits show 0.1
  // as 0.1, where seventeen would show 0.10000000000000001.
  char text[32];
  std::snprintf(text, sizeof text, "%.16g", value);
  return text;
}

// Any CoolingType but 0 counts as forced air, also one the switch row refuses: with 7 the switch
// is reported, and the air speed is still checked because its condition asks here.
bool ForcedAir(const BoardSettings& s) { return s.CoolingType != 0; }
bool InEnclosure(const BoardSettings& s) { return s.Case_Use != 0; }

template <class Object>
using Rows = std::vector<ValueRow<Object>>;

// The enclosure's values count only when the board is in one.
ValueRow<BoardSettings> EnclosureRow(const char* key, Kind kind, std::vector<std::string> label,
                                     double BoardSettings::*member) {
  // A condition gets the object and the board settings. For a board row ValuesOutOfKind passes the
  // same settings as both, so reading the first argument is enough.
  return {key, kind, std::move(label), kEnclosureDialog, member, [](const BoardSettings& s, const BoardSettings&) {
            return InEnclosure(s);
          }};
}

// The order of the rows is the order of the report, and FirstValueOutOfKind tells the first one
// that fails. Two rows read RadiationRate, one for each key of the file, so a value of 1.5 there
// yields two entries.
Rows<BoardSettings> MakeBoardRows() {
  // The expected temperature rise sets the first pass's surface coefficients: below
  // zero they have no meaning; with the ambient it must make a temperature, which
  // run/input_checks.h checks.
  return {
      {"MeshWidth", Kind::Length, {"$MESHSIZE"}, kDetail1Page, &BoardSettings::MeshWidth},
      // A criterion of 1 or more ends the solve before it has begun: its
      // temperatures would be shown as a result.
      {"Syuusoku", Kind::Criterion, {"$SYUUSOKUHAN"}, kDetail1Page, &BoardSettings::Syuusoku},
      {"GridSize3", Kind::Length, {"$MINMESHWDL"}, kDetail2Page, &BoardSettings::GridSize3},
      {"Dialog_LayerDX", Kind::Length, {"$XDIREC"}, kBoardDialog, &BoardSettings::Dialog_LayerDX},
      {"Dialog_LayerDY", Kind::Length, {"$YDIREC"}, kBoardDialog, &BoardSettings::Dialog_LayerDY},
      {"AtmsTemp", Kind::Temperature, {"$ATEMP"}, kEnvironmentDialog, &BoardSettings::AtmsTemp},
      {"CoolingTemp",
       Kind::AirSpeed,
       {"$WINDVEL"},
       kEnvironmentDialog,
       &BoardSettings::CoolingTemp,
       [](const BoardSettings& s, const BoardSettings&) { return ForcedAir(s); }},
      {"RadiationRate", Kind::Emissivity, {"$PCBEMISSIVITY"}, kMaterialDialog, &BoardSettings::RadiationRate},
      // The file holds the emissivity under a second key too.
      {"RadiationDef", Kind::Emissivity, {"$PCBEMISSIVITY"}, kMaterialDialog, &BoardSettings::RadiationRate},
      {"RadiationTemp", Kind::Rise, {"$EXPCTDTMPRIS"}, kDetail1Page, &BoardSettings::RadiationTemp},
      EnclosureRow("Case_DX", Kind::Length, {"$OUTSIZE", "X"}, &BoardSettings::Case_DX),
      EnclosureRow("Case_DY", Kind::Length, {"$OUTSIZE", "Y"}, &BoardSettings::Case_DY),
      EnclosureRow("Case_DZ", Kind::Length, {"$OUTSIZE", "Z"}, &BoardSettings::Case_DZ),
      EnclosureRow("Case_BD", Kind::Size, {"$THICK"}, &BoardSettings::Case_BD),
      EnclosureRow("Case_OX", Kind::Place, {"$0120", "$0008"}, &BoardSettings::Case_OX),
      EnclosureRow("Case_OY", Kind::Place, {"$0120", "$0009"}, &BoardSettings::Case_OY),
      EnclosureRow("Case_OZ", Kind::Place, {"$0120", "$0004"}, &BoardSettings::Case_OZ),
      EnclosureRow("Case_HR", Kind::Conductivity, {"$TCONDUCT"}, &BoardSettings::Case_HR),
      EnclosureRow("Case_RD", Kind::Emissivity, {"$EMISSIVITY"}, &BoardSettings::Case_RD),
      EnclosureRow("Case_HA", Kind::ZeroOrMore, {"$0083"}, &BoardSettings::Case_HA),
      EnclosureRow("Case_VL", Kind::AirSpeedOrStill, {"$WINDVEL"}, &BoardSettings::Case_VL),
      EnclosureRow("Case_OH", Kind::Heat, {"$0013"}, &BoardSettings::Case_OH),
      {"HAISEN_R", Kind::Conductivity, {"$THCONWIR"}, kMaterialDialog, &BoardSettings::HAISEN_R},
      {"ZETUEN_R", Kind::Conductivity, {"$THCONZET"}, kMaterialDialog, &BoardSettings::ZETUEN_R},
  };
}

// A row sees one layer and not its place in the stack, so an insulation thickness of zero is let
// through for each of them.
Rows<CObjLayer> MakeLayerRows() {
  // The last layer has no insulation below it: zero is its thickness.
  return {
      {"PositionZmax", Kind::Place, {"$0015", "Z"}, kBoardDialog, &CObjLayer::PositionZmax},
      {"WidthHaisenZ", Kind::Size, {"$WIRINGTHICK"}, kBoardDialog, &CObjLayer::WidthHaisenZ},
      {"WidthZetuenZ", Kind::SizeOrNone, {"$INSULTHICK"}, kBoardDialog, &CObjLayer::WidthZetuenZ},
      {"BaseCuRatio", Kind::Percent, {"$WRPTNCVRG"}, kBoardDialog, &CObjLayer::BaseCuRatio},
  };
}

// Where an object lies, and its size of `sizeKind` in X and Y; its height of
// `heightKind`, corrected in `dialog`. The height of a flat object is the layer's.
Rows<CPartObj> PlaceRows(const char* dialog, const std::vector<std::string>& sizeLabel, Kind sizeKind,
                         const std::vector<std::string>& heightLabel, Kind heightKind, bool hasHeight) {
  // The label comes by value, so sizeLabel itself stays as it was for the second axis:
  // {"$OUTSIZE"} gives {"$OUTSIZE", "X"} and then {"$OUTSIZE", "Y"}.
  const auto with = [](std::vector<std::string> label, const char* axis) {
    label.push_back(axis);
    return label;
  };
  Rows<CPartObj> rows = {
      {"PositionX", Kind::Place, {"$0015", "X"}, dialog, &CPartObj::PositionX},
      {"PositionY", Kind::Place, {"$0015", "Y"}, dialog, &CPartObj::PositionY},
      {"WidthX", sizeKind, with(sizeLabel, "X"), dialog, &CPartObj::WidthX},
      {"WidthY", sizeKind, with(sizeLabel, "Y"), dialog, &CPartObj::WidthY},
  };
  // Without a height, heightLabel and heightKind reach no row; the callers then pass an empty
  // label and Kind::Number to fill the places.
  if (hasHeight) rows.push_back({"WidthZ", heightKind, heightLabel, dialog, &CPartObj::WidthZ});
  // Density and specific heat reach the solver's material list though a steady state
  // does not use them; no dialog sets them.
  rows.push_back({"ParameterRHO", Kind::Number, {"ParameterRHO"}, "", &CPartObj::ParameterRHO});
  // These two rows must stay the last ones, in any order: ObjectValueRows takes the last two rows
  // of the part table as the whole table for an insulating layer. A row added after them would
  // push ParameterRHO out of that table.
  rows.push_back({"ParameterCP", Kind::Number, {"ParameterCP"}, "", &CPartObj::ParameterCP});
  return rows;
}

// The two models exclude each other: ModeHeat 0 puts ParameterCAP in use, and 1 puts the two theta
// resistances in use. With a ModeHeat of 2 none of the three is checked, and the switch row
// reports the ModeHeat itself.
bool ConductionModel(const CPartObj_Part& p, const BoardSettings&) { return p.ModeHeat == 0; }
bool CircuitModel(const CPartObj_Part& p, const BoardSettings&) { return p.ModeHeat == 1; }

// The theta rows point to members of the base class CPartObj. A pointer to a base member converts
// by itself to a pointer to a member of the derived class, so they can stand in a table for
// CPartObj_Part.
Rows<CPartObj_Part> MakePartRows() {
  // The allowable temperature only sets the margins shown, so any number will do; the
  // heat may be negative (a part that takes heat away).
  return {
      {"ParameterHEAT",
       Kind::Heat,
       {"$HEATVAL2"},
       kPartDialog,
       &CPartObj_Part::ParameterHEAT,
       [](const CPartObj_Part& p, const BoardSettings&) { return p.ParameterUSEHEAT != 0; }},
      {"ParameterCAP", Kind::Conductivity, {"$TCONDUCT"}, kPartDialog, &CPartObj_Part::ParameterCAP, ConductionModel},
      {"ParameterHOSEI", Kind::Correction, {"$0082"}, kPartDialog, &CPartObj_Part::ParameterHOSEI},
      {"ParameterLIMITT", Kind::Number, {"$0052"}, kPartDialog, &CPartObj_Part::ParameterLIMITT},
      {"ParameterSTSNTK", Kind::ResistanceOrNone, {"$0073"}, kPartDialog, &CPartObj_Part::ParameterSTSNTK},
      {"ParameterThetaJT", Kind::Resistance, {"\u03b8jctop"}, kPartDialog, &CPartObj::ParameterThetaJT, CircuitModel},
      {"ParameterThetaJB", Kind::Resistance, {"\u03b8jb"}, kPartDialog, &CPartObj::ParameterThetaJB, CircuitModel},
      {"ParameterRADRAT", Kind::Emissivity, {"$EMISSIVITY"}, kPartDialog, &CPartObj_Part::ParameterRADRAT},
  };
}

// The fin values rest on this test. A CoolType of 1 or 3 takes FinD, FinH, FinV and Temperature
// out of use, whatever numbers they hold; FinR does not ask for the type, but for SpecifyR.
bool PlateFin(const CPartObj_Cool& c) { return c.CoolType == 2; }

Rows<CPartObj_Cool> MakeSinkRows() {
  return {
      {"CoolCap", Kind::Conductivity, {"$0059"}, kSinkDialog, &CPartObj_Cool::CoolCap},
      {"Radiation", Kind::Emissivity, {"$EMISSIVITY"}, kSinkDialog, &CPartObj_Cool::Radiation},
      {"Hosei", Kind::Correction, {"$0082"}, kSinkDialog, &CPartObj_Cool::Hosei},
      {"FinD",
       Kind::Length,
       {"$0028"},
       kSinkDialog,
       &CPartObj_Cool::FinD,
       [](const CPartObj_Cool& c, const BoardSettings&) { return PlateFin(c); }},
      {"FinH",
       Kind::LengthOrNone,
       {"$0126", "Z"},
       kSinkDialog,
       &CPartObj_Cool::FinH,
       [](const CPartObj_Cool& c, const BoardSettings&) { return PlateFin(c); }},
      {"FinV",
       Kind::AirSpeed,
       {"$WINDVEL"},
       kSinkDialog,
       &CPartObj_Cool::FinV,
       [](const CPartObj_Cool& c, const BoardSettings&) { return PlateFin(c) && !c.ForceNatural; }},
      {"FinR",
       Kind::ResistanceOrNone,
       {"$AVGR2"},
       kSinkDialog,
       &CPartObj_Cool::FinR,
       [](const CPartObj_Cool& c, const BoardSettings&) { return c.SpecifyR != 0; }},
      {"Temperature",
       Kind::Temperature,
       {"$0113"},
       kSinkDialog,
       &CPartObj_Cool::Temperature,
       [](const CPartObj_Cool& c, const BoardSettings&) {
         // Three settings must agree before the sink's own air temperature is checked. A
         // UseTemperature of 0 or 1 passes its switch row and leaves this value out of use, and so
         // does a ForceNatural of 1, which also takes FinV out.
         return PlateFin(c) && !c.ForceNatural && c.UseTemperature == 2;
       }},
  };
}

Rows<CPartObj_Beer> MakeViaRows() {
  return {
      {"valR1", Kind::Length, {"$VIADIA"}, kViaDialog, &CPartObj_Beer::valR1},
      {"valR2", Kind::LengthOrNone, {"$PLATETHICKVIA"}, kViaDialog, &CPartObj_Beer::valR2},
  };
}

template <class Object>
using Switches = std::vector<SwitchRow<Object>>;

bool NaturalAir(const BoardSettings& s, const BoardSettings&) { return s.CoolingType == 0; }
// Which way a lying board faces counts in still air, and always in an enclosure.
bool LyingInStillAir(const BoardSettings& s, const BoardSettings& b) {
  // With PositionType 1 and CoolingType 1 the answer is false for a board in the open and true
  // once Case_Use is 1. PositionType 0 makes it false in both cases.
  return s.PositionType != 0 && (NaturalAir(s, b) || InEnclosure(s));
}

// Several switches are in use only under others. Forced air without an enclosure takes
// PositionType, DirectionType2 and DirectionType3 out and brings DirectionType4 in; still air does
// the reverse, though the two directions then also need a PositionType other than 0.
Switches<BoardSettings> MakeBoardSwitches() {
  // The orientation of the board sets still air's coefficients (and the enclosure's
  // walls); under forced air only the flow's direction counts. Radiation goes to the
  // side layer 1 faces in either air.
  return {
      {"CoolingType", 0, 1, {"$COOLTYPE"}, kEnvironmentDialog, &BoardSettings::CoolingType},
      {"PositionType",
       0,
       1,
       {"$PCBDIRECTION"},
       kEnvironmentDialog,
       &BoardSettings::PositionType,
       [](const BoardSettings& s, const BoardSettings&) { return s.CoolingType == 0 || InEnclosure(s); }},
      {"DirectionType1", 0, 1, {"$PCBDIRECTION", "$L1OMOTE"}, kEnvironmentDialog, &BoardSettings::DirectionType1},
      {"DirectionType2",
       0,
       1,
       {"$PCBDIRECTION", "$HEXDIR"},
       kEnvironmentDialog,
       &BoardSettings::DirectionType2,
       LyingInStillAir},
      {"DirectionType3",
       0,
       1,
       {"$PCBDIRECTION", "$0068"},
       kEnvironmentDialog,
       &BoardSettings::DirectionType3,
       LyingInStillAir},
      {"DirectionType4",
       0,
       1,
       {"$FORCEDCOOL", "$DIRECT"},
       kEnvironmentDialog,
       &BoardSettings::DirectionType4,
       [](const BoardSettings& s, const BoardSettings&) { return ForcedAir(s); }},
      {"UseRadiation", 0, 1, {"$RADIATION"}, kEnvironmentDialog, &BoardSettings::UseRadiation},
      {"Case_Use", 0, 1, {"$0115"}, kEnclosureDialog, &BoardSettings::Case_Use},
  };
}

Switches<CPartObj_Part> MakePartSwitches() {
  // A heat model no dialog offers would give the part no heat at all.
  return {
      {"ParameterUSEHEAT", 0, 1, {"$HEATVAL2"}, kPartDialog, &CPartObj::ParameterUSEHEAT},
      {"ModeHeat", 0, 1, {"$THERMALMDL"}, kPartDialog, &CPartObj::ModeHeat},
  };
}

// PlateFin with the two arguments that a row's condition is called with.
bool FinSink(const CPartObj_Cool& c, const BoardSettings&) { return PlateFin(c); }

// SpecifyR exchanges one value for another: at 0 a plate fin has its FinN checked here, and at 1
// the FinR row of MakeSinkRows is in use instead.
Switches<CPartObj_Cool> MakeSinkSwitches() {
  return {
      {"CoolType", 1, 3, {"$0125"}, kSinkDialog, &CPartObj_Cool::CoolType},
      {"SpecifyR", 0, 1, {"$0087"}, kSinkDialog, &CPartObj_Cool::SpecifyR},
      {"Direction", 0, 1, {"$0112"}, kSinkDialog, &CPartObj_Cool::Direction, FinSink},
      {"ForceNatural", 0, 1, {"$0031", "$COOLTYPE"}, kSinkDialog, &CPartObj_Cool::ForceNatural, FinSink},
      {"UseTemperature",
       0,
       2,
       {"$0113"},
       kSinkDialog,
       &CPartObj_Cool::UseTemperature,
       [](const CPartObj_Cool& c, const BoardSettings&) { return PlateFin(c) && c.ForceNatural == 0; }},
      {"AutoTIM", 0, 1, {"$0062"}, kSinkDialog, &CPartObj_Cool::AutoTIM},
      // The fins count where no resistance is given by hand; one fin leaves no channel,
      // which the calculation tells.
      {"FinN",
       1,
       kMaxFins,
       {"$0030"},
       kSinkDialog,
       &CPartObj_Cool::FinN,
       [](const CPartObj_Cool& c, const BoardSettings&) { return PlateFin(c) && c.SpecifyR == 0; }},
  };
}

// Both ends of a range are allowed, so a block of 1 by 1 passes and a count of 0 in either
// direction is reported.
Switches<CPartObj_Beer> MakeViaSwitches() {
  // A block without a via is no via block: its dialog counts from one.
  return {
      {"isTHUorIVH", 0, 1, {"$0020"}, kViaDialog, &CPartObj_Beer::isTHUorIVH},
      {"Filled", 0, 1, {"$FILDVIA"}, kViaDialog, &CPartObj_Beer::Filled},
      {"numBeerX", 1, kMaxViasPerSide, {"$VIANUM", "$XDIREC"}, kViaDialog, &CPartObj_Beer::numBeerX},
      {"numBeerY", 1, kMaxViasPerSide, {"$VIANUM", "$YDIREC"}, kViaDialog, &CPartObj_Beer::numBeerY},
  };
}

// A switch row allows the values from its `low` to its `high`; a value row holds a kind.
template <class Row, class = void>
struct IsSwitch : std::false_type {};
// Chosen when Row has a member named low; for other rows the expression is ill-formed and the
// general template answers false. A value row must therefore not be given a member of that name,
// or it would be judged by bounds instead of its kind.
template <class Row>
struct IsSwitch<Row, std::void_t<decltype(Row::low)>> : std::true_type {};

template <class Row>
bool Fits(const Row& row, double value) {
  // The branch must be chosen at compile time, since a value row has no bounds and a switch row
  // has no kind. The bounds belong to the range: with 1 to 3, the values 1 and 3 fit while 0 and 4
  // do not.
  if constexpr (IsSwitch<Row>::value) return value >= row.low && value <= row.high;
  else return ValueFits(row.kind, value);
}

template <class Row>
ValueOutOfKind OutOfKind(const std::string& name, std::vector<std::string> label, double value, const Row& row) {
  // WholeNumber only fills the place of the kind here. The flag after the dialog marks the entry
  // as a switch, and Refusal then words it from low and high.
  if constexpr (IsSwitch<Row>::value)
    return {name, std::move(label), value, Kind::WholeNumber, row.dialog, true, row.low, row.high};
  else return {name, std::move(label), value, row.kind, row.dialog};
}

// The values of the rows, value rows or switch rows, that take part and do not fit.
template <class Object, class Row>
void Collect(const std::string& name, const Object& object, const BoardSettings& s, const std::vector<Row>& rows,
             std::vector<ValueOutOfKind>& out) {
  // A value out of use is passed over even when it is not a finite number, so a setting that is
  // switched off cannot stop a calculation. Each failing row adds one entry, in the order of the
  // table.
  for (const Row& row : rows) {
    const double value = object.*row.member;
    if (row.InUse(object, s) && !Fits(row, value)) out.push_back(OutOfKind(name, row.label, value, row));
  }
}

// The same for each contact entry of a heat sink, its label followed by the entry's name.
template <class Row>
void CollectContacts(const CPartObj_Cool& sink, const std::vector<Row>& rows, std::vector<ValueOutOfKind>& out) {
  for (const Row& row : rows) {
    const auto& values = sink.*row.member;
    // The loop ends at the shorter of the contact count and the array, since the member read may
    // hold fewer values than the sink has contacts. objName is read with the same index and must
    // have a name for each contact reported.
    for (int e = 0; e < sink.ContactCount() && e < static_cast<int>(values.size()); ++e) {
      if (!row.inUse(sink, e) || Fits(row, values[e])) continue;
      // The row is shared by all sinks and contacts, so the contact's name goes onto a copy of the
      // label.
      std::vector<std::string> label = row.label;
      label.push_back(sink.objName[e]);
      out.push_back(OutOfKind(sink.LongName, std::move(label), values[e], row));
    }
  }
}

// Every vertex of a polygon's loops is a place on the board (the project file's
// "pos_POLX_<n>" and "pos_POLY_<n>").
void CollectVertices(const CPartObj_Pol& polygon, const char* dialog, std::vector<ValueOutOfKind>& out) {
  for (const auto* side : {&polygon.Loops.x, &polygon.Loops.y}) {
    // Both sides have the same type, so the address tells which coordinate is being read.
    const char* axis = side == &polygon.Loops.x ? "X" : "Y";
    for (const CoordinateArray& loop : *side) {
      for (double value : loop) {
        if (ValueFits(Kind::Place, value)) continue;
        out.push_back({polygon.LongName, {"$VERTEX", axis}, value, Kind::Place, dialog});
        // Leaves the whole search, not just this loop: a polygon adds at most one entry, however
        // many of its vertices are out of range. The X side is searched first, so a bad Y is told
        // when all X values fit.
        return;
      }
    }
  }
}

std::string Refusal(const ValueOutOfKind& v) {
  // A switch cannot go through ValueRefusal, which would word the sentence from the filled-in
  // WholeNumber kind. The arguments below keep that function's order, because both fill the same
  // "$VALUETABLEREFUSED" text. The dialog is translated without a test for "", so a switch row
  // must name one.
  if (!v.isSwitch) return ValueRefusal(v.object, v.label, v.value, v.kind, v.dialog);
  return FillPlaceholders(
      TranslateText("$VALUETABLEREFUSED"),
      {v.object, ValueLabelText(v.label), Number(v.value), SwitchSentence(v.low, v.high), TranslateText(v.dialog)});
}

}  // namespace

bool ValueFits(ValueKind kind, double value) {
  // Comes before the kinds because some of them would let such values through: Number accepts
  // whatever reaches it, and infinity is above zero and equal to its own floor.
  if (!std::isfinite(value)) return false;
  switch (kind) {
    case Kind::Number: return true;
    case Kind::Place: return std::fabs(value) <= kFarthest;
    case Kind::Length: return value > 0 && value <= kFarthest;
    case Kind::LengthOrNone: return value >= 0 && value <= kFarthest;
    case Kind::Size: return value > 0 && value <= kLargestSize;
    case Kind::SizeOrNone: return value >= 0 && value <= kLargestSize;
    case Kind::Resistance: return value >= kLeastResistance && value <= kMostResistance;
    case Kind::ResistanceOrNone: return value >= 0 && value <= kMostResistance;
    case Kind::Conductivity: return value > 0 && value <= kBestConductivity;
    // The upper end is left out here and for Criterion, while Percent and Emissivity take theirs
    // in: a criterion of 1 is refused, an emissivity of 1 fits.
    case Kind::Rise: return value >= 0 && value < kHighestTemperature;
    case Kind::AboveZero: return value > 0;
    case Kind::AirSpeed: return value > 0 && value <= kFastestAir;
    case Kind::AirSpeedOrStill: return value >= 0 && value <= kFastestAir;
    case Kind::Criterion: return value > 0 && value < 1;
    case Kind::ZeroOrMore: return value >= 0;
    case Kind::NonZero: return value != 0 && std::fabs(value) <= kFarthest;
    case Kind::Percent: return value >= 0 && value <= 100;
    case Kind::Emissivity: return value >= 0 && value <= 1;
    // 3 and -2 equal their floor and fit; 3.5 has the floor 3 and does not.
    case Kind::WholeNumber: return value == std::floor(value);
    case Kind::Temperature: return CalculableAirTemperature(value);
    case Kind::Heat: return std::fabs(value) <= kMostHeat;
    case Kind::Correction: return value >= 0 && value <= kMostCorrection;
  }
  // Reached by a kind without a case, which then refuses all values. The switch has no default, so
  // a compiler can warn about a new kind that was forgotten; ValueKindSentence needs a case for it
  // as well.
  return false;
}

std::string ValueKindSentence(ValueKind kind) {
  // The bounds fill the placeholders of the translated sentence by position, so each text must
  // expect as many as ValueKindBounds returns for that kind, the lower one first. A kind without
  // bounds fills in nothing.
  const auto say = [kind](const char* key) { return FillPlaceholders(TranslateText(key), ValueKindBounds(kind)); };
  switch (kind) {
    case Kind::Number: return say("$MUSTNUMBER");
    case Kind::Place: return say("$MUSTPLACE");
    case Kind::Length: return say("$MUSTLENGTH");
    case Kind::LengthOrNone: return say("$MUSTLENGTHORNONE");
    case Kind::Size: return say("$MUSTSIZE");
    case Kind::SizeOrNone: return say("$MUSTSIZEORNONE");
    case Kind::Resistance: return say("$MUSTRESISTANCE");
    case Kind::ResistanceOrNone: return say("$MUSTRESISTANCEORNONE");
    case Kind::Conductivity: return say("$MUSTCONDUCTIVITY");
    case Kind::Rise: return say("$MUSTRISE");
    case Kind::AboveZero: return say("$MUSTBEABOVEZERO");
    case Kind::AirSpeed: return say("$MUSTAIRSPEED");
    case Kind::AirSpeedOrStill: return say("$MUSTAIRSPEEDORSTILL");
    case Kind::Criterion: return say("$MUSTCRITERION");
    case Kind::ZeroOrMore: return say("$MUSTZEROORMORE");
    case Kind::NonZero: return say("$MUSTNONZERO");
    case Kind::Percent: return say("$MUSTPERCENT");
    case Kind::Emissivity: return say("$MUSTEMISSIVITY");
    case Kind::WholeNumber: return say("$MUSTWHOLE");
    case Kind::Temperature: return say("$MUSTTEMPERATURE");
    case Kind::Heat: return say("$MUSTBEHEAT");
    case Kind::Correction: return say("$MUSTCORRECTION");
  }
  return {};
}

// These must be the constants ValueFits compares with, or a message would state another limit than
// the one applied. Where the lower end is zero, only the upper one is returned. Percent,
// Emissivity and Criterion, whose ends are plain numbers in ValueFits, fall to the default, as
// does a new kind without a case here.
std::vector<std::string> ValueKindBounds(ValueKind kind) {
  switch (kind) {
    case Kind::Place:
    case Kind::NonZero: return {BoundText(-kFarthest), BoundText(kFarthest)};
    case Kind::Length:
    case Kind::LengthOrNone: return {BoundText(kFarthest)};
    case Kind::Size:
    case Kind::SizeOrNone: return {BoundText(kLargestSize)};
    case Kind::Resistance: return {BoundText(kLeastResistance), BoundText(kMostResistance)};
    case Kind::ResistanceOrNone: return {BoundText(kMostResistance)};
    case Kind::Conductivity: return {BoundText(kBestConductivity)};
    case Kind::Rise: return {BoundText(kHighestTemperature)};
    // Number writes these limits plainly, as 40, where BoundText would write 4e+1. Air speeds
    // below are treated alike.
    case Kind::Temperature: return {Number(kLowestTemperature), Number(kHottestAir)};
    case Kind::Heat: return {BoundText(-kMostHeat), BoundText(kMostHeat)};
    case Kind::AirSpeed:
    case Kind::AirSpeedOrStill: return {Number(kFastestAir)};
    case Kind::Correction: return {BoundText(kMostCorrection)};
    default: return {};
  }
}

// Writes a limit as a short mantissa and an exponent without padding. 250000 is first printed as
// 2.500000000000000e+05, the mantissa shrinks to 2.5, the exponent is read as 5, and the result is
// "2.5e+5"; 0.001 gives "1e-3" and 1 gives "1e+0".
std::string BoundText(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.15e", value);
  // Copies the characters before the "e". The value must be finite, since infinity and NaN are
  // printed without an exponent and there would be no "e" to find.
  std::string mantissa(text, std::strchr(text, 'e'));
  if (mantissa.find('.') != std::string::npos) {
    while (mantissa.back() == '0') mantissa.pop_back();
    // The loop above stops at the point at the latest, so a whole mantissa such as
    // 1.000000000000000 is left as "1." and loses the point here.
    if (mantissa.back() == '.') mantissa.pop_back();
  }
  // Reading the exponent as a number drops its leading zero and plus sign: "+05" becomes 5 and
  // "-03" becomes -3. The sign is therefore written again below.
  const int exponent = std::atoi(std::strchr(text, 'e') + 1);
  return mantissa + (exponent < 0 ? "e-" : "e+") + std::to_string(std::abs(exponent));
}

const std::vector<ValueRow<BoardSettings>>& BoardValueRows() {
  // Built by the first call and kept until the program ends, so callers may hold the reference.
  // The other row functions work the same way.
  static const Rows<BoardSettings> rows = MakeBoardRows();
  return rows;
}

const std::vector<ValueRow<CObjLayer>>& LayerValueRows() {
  static const Rows<CObjLayer> rows = MakeLayerRows();
  return rows;
}

// Gives the checks on members that CPartObj itself has; those of a derived class come from tables
// such as PartValueRows, and ValuesOutOfKind applies both to a part. The first call builds all the
// tables, whatever the tag. The differences lie in the kinds: a part's WidthX must be a Size above
// zero, a polygon's is a Place and may be zero or negative.
const std::vector<ValueRow<CPartObj>>& ObjectValueRows(const std::string& tag) {
  // A part or a heat sink is a block with a size in each direction; a via block reaches
  // from its corner over the board (the dialogs place a negative size's block the other
  // way round, beside the board); wiring and cut areas are as thick as their layer's
  // wiring.
  static const Rows<CPartObj> part = PlaceRows(kPartDialog, {"$OUTSIZE"}, Kind::Size, {"$THICK"}, Kind::Size, true);
  static const Rows<CPartObj> sink = PlaceRows(kSinkDialog, {"$0126"}, Kind::Size, {"$0126", "Z"}, Kind::Size, true);
  static const Rows<CPartObj> via = PlaceRows(kViaDialog, {"$OUTSIZE"}, Kind::Length, {}, Kind::Number, false);
  static const Rows<CPartObj> wiring = PlaceRows(kWiringDialog, {"$OUTSIZE"}, Kind::Length, {}, Kind::Number, false);
  static const Rows<CPartObj> cut = PlaceRows(kCutDialog, {"$OUTSIZE"}, Kind::Length, {}, Kind::Number, false);
  // A polygon's box follows its outline (a board outline keeps none, its sizes 0), but
  // the file holds it and the grid's extent reads it.
  static const Rows<CPartObj> polygon = PlaceRows(kWiringDialog, {"$OUTSIZE"}, Kind::Place, {}, Kind::Number, false);
  static const Rows<CPartObj> polygonCut = PlaceRows(kCutDialog, {"$OUTSIZE"}, Kind::Place, {}, Kind::Number, false);
  // An insulating layer is the layer's; only its material values are its own.
  static const Rows<CPartObj> insulation = {part[part.size() - 2], part.back()};
  // A picture brings grid lines on every side of its box like any object (one 1e300 mm
  // high makes the solve fail); no layer places it, so its height and z are its own.
  static const Rows<CPartObj> picture = [] {
    // The empty dialog marks these values as ones that no dialog corrects. The height is a Place,
    // so zero and negative heights pass. The lambda is called once, which lets the constant table
    // start from PlaceRows and still get the row for PositionZ.
    Rows<CPartObj> rows = PlaceRows("", {"$OUTSIZE"}, Kind::Length, {"$OUTSIZE", "Z"}, Kind::Place, true);
    rows.push_back({"PositionZ", Kind::Place, {"$0015", "Z"}, "", &CPartObj::PositionZ});
    return rows;
  }();
  // A tag not listed below gets this empty table and so no checks of place or size. It is static
  // because the function returns a reference.
  static const Rows<CPartObj> none;
  if (tag == tags::kPart) return part;
  if (tag == tags::kCool) return sink;
  if (tag == tags::kViaBlock) return via;
  if (tag == tags::kWiringArea) return wiring;
  if (tag == tags::kCutout) return cut;
  if (tag == tags::kPolygonWiring) return polygon;
  if (tag == tags::kPolygonCutout) return polygonCut;
  if (tag == tags::kInsulation) return insulation;
  if (tag == tags::kPicture) return picture;
  return none;
}

const std::vector<ValueRow<CPartObj_Part>>& PartValueRows() {
  static const Rows<CPartObj_Part> rows = MakePartRows();
  return rows;
}

const std::vector<ValueRow<CPartObj_Cool>>& SinkValueRows() {
  static const Rows<CPartObj_Cool> rows = MakeSinkRows();
  return rows;
}

const std::vector<ValueRow<CPartObj_Beer>>& ViaValueRows() {
  static const Rows<CPartObj_Beer> rows = MakeViaRows();
  return rows;
}

const std::vector<ValueRow<CPartObj_HaisenBox>>& WiringAreaValueRows() {
  static const Rows<CPartObj_HaisenBox> rows = {
      {"valRate", Kind::Percent, {"$WRPTNCVRG"}, kWiringDialog, &CPartObj_HaisenBox::valRate}};
  return rows;
}

// A member pointer ties a row to one class, so the polygon needs a table of its own although kind,
// label and dialog are those of WiringAreaValueRows.
const std::vector<ValueRow<CPartObj_HaisenPol>>& WiringPolygonValueRows() {
  static const Rows<CPartObj_HaisenPol> rows = {
      {"valRate", Kind::Percent, {"$WRPTNCVRG"}, kWiringDialog, &CPartObj_HaisenPol::valRate}};
  return rows;
}

std::string ValueLabelText(const std::vector<std::string>& label) {
  std::string text;
  for (const std::string& part : label) {
    if (!text.empty()) text += ' ';
    // Searching backwards from position 0 can match just the start of the part, so this asks
    // whether it begins with "$". Parts such as "X" or a contact's name are taken as they stand:
    // {"$OUTSIZE", "X"} becomes the translated word, a blank and X.
    text += part.rfind('$', 0) == 0 ? TranslateText(part) : part;
  }
  return text;
}

std::string ValueRefusal(const std::string& object, const std::vector<std::string>& label, double value, ValueKind kind,
                         const char* dialog) {
  std::vector<std::string> args = {object, ValueLabelText(label), Number(value), ValueKindSentence(kind)};
  // An empty dialog takes a text with four arguments; otherwise the title follows as the fifth.
  // The pointer is read here, so it must not be null.
  if (!*dialog) return FillPlaceholders(TranslateText("$VALUEREFUSEDFILE"), args);
  args.push_back(TranslateText(dialog));
  return FillPlaceholders(TranslateText("$VALUETABLEREFUSED"), args);
}

const std::vector<SwitchRow<BoardSettings>>& BoardSwitchRows() {
  static const Switches<BoardSettings> rows = MakeBoardSwitches();
  return rows;
}

const std::vector<SwitchRow<CPartObj_Part>>& PartSwitchRows() {
  static const Switches<CPartObj_Part> rows = MakePartSwitches();
  return rows;
}

const std::vector<SwitchRow<CPartObj_Cool>>& SinkSwitchRows() {
  static const Switches<CPartObj_Cool> rows = MakeSinkSwitches();
  return rows;
}

const std::vector<SwitchRow<CPartObj_Beer>>& ViaSwitchRows() {
  static const Switches<CPartObj_Beer> rows = MakeViaSwitches();
  return rows;
}

// These conditions take the sink and the index of a contact instead of the board settings, because
// use is decided contact by contact: objTIM may be checked for one entry of a sink and passed over
// for the next.
const std::vector<ContactSwitchRow>& ContactSwitchRows() {
  // The contact condition is kept as the dialog last placed the sink; a TIM fills a gap
  // (CPartObj_Cool::UseOfContact).
  static const std::vector<ContactSwitchRow> rows = {
      {"objState_",
       kContactNotComputed,
       kContactInterference,
       {"$0070"},
       kSinkDialog,
       &CPartObj_Cool::objState,
       [](const CPartObj_Cool&, int) { return true; }},
      {"objTIM_",
       0,
       1,
       {"$0007"},
       kSinkDialog,
       &CPartObj_Cool::objTIM,
       [](const CPartObj_Cool& s, int e) { return s.UseOfContact(e).timFits; }},
  };
  return rows;
}

std::string SwitchSentence(int low, int high) {
  return FillPlaceholders(TranslateText("$MUSTCHOICE"), {std::to_string(low), std::to_string(high)});
}

// Three answers of UseOfContact divide the work between the two contact tables: timFits decides
// whether the objTIM switch is checked, timActs whether objCap is, and resistanceActs whether objR
// is.
const std::vector<ContactValueRow>& ContactValueRows() {
  // What the calculation makes of each contact (CPartObj_Cool::UseOfContact): the TIM
  // fills a gap only when the entry has one; a resistance joins what the contact makes.
  static const std::vector<ContactValueRow> rows = {
      {"objCap_",
       Kind::Conductivity,
       {"$0007", "$0006"},
       kSinkDialog,
       &CPartObj_Cool::objCap,
       [](const CPartObj_Cool& s, int e) { return s.UseOfContact(e).timActs; }},
      {"objR_",
       Kind::ResistanceOrNone,
       {"$0072"},
       kSinkDialog,
       &CPartObj_Cool::objR,
       [](const CPartObj_Cool& s, int e) { return s.UseOfContact(e).resistanceActs; }},
  };
  return rows;
}

// The order of the list matters, as FirstValueOutOfKind tells its first entry and
// TellValuesOutOfKind writes out the first few. The board comes first, then all layers, then the
// objects layer by layer. Nothing stops at a failure, so the list is complete except for polygons,
// which give one vertex each.
std::vector<ValueOutOfKind> ValuesOutOfKind(const Document& doc) {
  const BoardSettings& s = doc.Settings;
  std::vector<ValueOutOfKind> out;
  // A switch first: the values in use follow from it.
  Collect(TranslateText("$VALUEBOARD"), s, s, BoardSwitchRows(), out);
  Collect(TranslateText("$VALUEBOARD"), s, s, BoardValueRows(), out);
  for (const auto& layer : doc.Layers) Collect(layer->GetLayerName(), *layer, s, LayerValueRows(), out);
  for (const auto& layer : doc.Layers) {
    for (const auto& object : layer->Objects) {
      const CPartObj& o = *object;
      // The casts below are not checked at run time. They hold only while an object with one of
      // these tags is of the matching class, so a new class must not reuse a tag.
      if (o.HasTag(tags::kPart)) {
        Collect(o.LongName, static_cast<const CPartObj_Part&>(o), s, PartSwitchRows(), out);
      } else if (o.HasTag(tags::kCool)) {
        Collect(o.LongName, static_cast<const CPartObj_Cool&>(o), s, SinkSwitchRows(), out);
        CollectContacts(static_cast<const CPartObj_Cool&>(o), ContactSwitchRows(), out);
      } else if (o.HasTag(tags::kViaBlock)) {
        Collect(o.LongName, static_cast<const CPartObj_Beer&>(o), s, ViaSwitchRows(), out);
      }
      // The members all objects share come between an object's switches and its own values. For a
      // cutout area, an insulating layer or a picture this is the whole check.
      Collect(o.LongName, o, s, ObjectValueRows(o.TypeTag), out);
      if (o.HasTag(tags::kPolygonWiring) || o.HasTag(tags::kPolygonCutout))
        CollectVertices(static_cast<const CPartObj_Pol&>(o),
                        o.HasTag(tags::kPolygonWiring) ? kWiringDialog : kCutDialog, out);
      // A second chain over the same tags, kept apart from the first so that the switches of an
      // object stand before its values in the list.
      if (o.HasTag(tags::kPart)) {
        Collect(o.LongName, static_cast<const CPartObj_Part&>(o), s, PartValueRows(), out);
      } else if (o.HasTag(tags::kCool)) {
        Collect(o.LongName, static_cast<const CPartObj_Cool&>(o), s, SinkValueRows(), out);
        CollectContacts(static_cast<const CPartObj_Cool&>(o), ContactValueRows(), out);
      } else if (o.HasTag(tags::kViaBlock)) {
        Collect(o.LongName, static_cast<const CPartObj_Beer&>(o), s, ViaValueRows(), out);
      } else if (o.HasTag(tags::kWiringArea)) {
        Collect(o.LongName, static_cast<const CPartObj_HaisenBox&>(o), s, WiringAreaValueRows(), out);
      } else if (o.HasTag(tags::kPolygonWiring)) {
        Collect(o.LongName, static_cast<const CPartObj_HaisenPol&>(o), s, WiringPolygonValueRows(), out);
      }
    }
  }
  return out;
}

void TellValuesOutOfKind(const Document& doc, Messages& messages, const std::string& where) {
  const std::vector<ValueOutOfKind> values = ValuesOutOfKind(doc);
  if (values.empty()) return;
  std::vector<std::string> lines;
  // Lines are worded only for the entries that will be shown, while ToldLines gets the full count:
  // 25 values give ten lines and a last one that counts 15 more.
  for (std::size_t i = 0; i < values.size() && i < kToldItems; ++i) {
    const ValueOutOfKind& v = values[i];
    const std::string dialog = *v.dialog ? TranslateText(v.dialog) : TranslateText("$VALUEINFILE");
    lines.push_back(FillPlaceholders(TranslateText("$VALUEOPENEDLINE"),
                                     {v.object, ValueLabelText(v.label), Number(v.value), dialog}));
  }
  messages.Warning(TranslateText("$VALUESOPENED") + ToldLines(lines, values.size()), where);
}

// An empty result means that all values in use fit. The whole document is checked even though one
// entry is told.
std::string FirstValueOutOfKind(const Document& doc) {
  const std::vector<ValueOutOfKind> values = ValuesOutOfKind(doc);
  return values.empty() ? std::string() : Refusal(values.front());
}
