#pragma once
// What every number of a project may physically be: one row per numeric key of the
// project file that takes part in a calculation, with the kind of value it must hold,
// the label of the dialog field that sets it and the title of that dialog. The table
// is below the dialogs so that project load and the calculation's input check read the
// same rows the dialogs' field rules are made of (forms/ refers to these rows by
// member; it never states a kind of its own for a key listed here).
//
// A check of a single key's value belongs in this table, as a row, not in a list of
// its own: the refusal then names the object, the field and the dialog like every
// other.
#include <string>
#include <vector>

#include "model/board_settings.h"

class CObjLayer;
class CPartObj;
class CPartObj_Part;
class CPartObj_Cool;
class CPartObj_Beer;
class CPartObj_HaisenBox;
class CPartObj_HaisenPol;
class Document;
class Messages;

// What a number must be. Every kind but `Number` also says "finite".
enum class ValueKind {
  Number,            // any finite number: an offset, a limit only shown
  Place,             // a coordinate in mm no farther than kFarthest from the origin
  Length,            // a size in mm above zero and at most kFarthest
  LengthOrNone,      // a thickness in mm from zero to kFarthest
  Size,              // of a part, a heat sink, a layer or a wall, in mm: above zero and at most kLargestSize
  SizeOrNone,        // a layer's insulation in mm: from zero to kLargestSize
  Resistance,        // a thermal resistance in K/W from kLeastResistance to kMostResistance
  ResistanceOrNone,  // a contact's thermal resistance in K/W from zero (none) to kMostResistance
  Conductivity,      // W/(m K) above zero and at most kBestConductivity
  Rise,              // a temperature difference in K from zero to below 1e19
  AboveZero,         // a width no calculation reads
  AirSpeed,          // a wind velocity in m/s above zero and at most kFastestAir
  AirSpeedOrStill,   // a vent's air velocity in m/s from zero to kFastestAir
  Criterion,         // a relative convergence criterion: above zero and below one
  ZeroOrMore,        // a thickness, a resistance, a correction or an area that may be nothing
  NonZero,           // a size whose sign only says on which side of its corner the object lies
  Percent,           // 0 to 100, both included
  Emissivity,        // 0 to 1, both included
  WholeNumber,       // a count; its range is the field's (forms/field_checks.h)
  Temperature,       // of air, degrees Celsius above absolute zero up to kHottestAir (below)
  Heat,              // watts from -kMostHeat to kMostHeat (below zero the part takes heat away)
  Correction,        // a factor on a convection correlation: from zero to kMostCorrection
};

// Temperatures in degrees Celsius a calculation can take: above absolute zero and below
// 1e19, a decade clear of 1e20, its mark for "no result" (a little above 1e104 the
// board's radiation coefficient overflows and the solver stops on it).
inline constexpr double kLowestTemperature = -273.15;
inline constexpr double kHighestTemperature = 1e19;
inline bool CalculableTemperature(double celsius) {
  return celsius > kLowestTemperature && celsius < kHighestTemperature;
}

// A component's heat in watts a calculation can take: a number whose size stays below
// 1e19, like the temperatures', clear of the "no result" mark 1e20 that a heat column
// shows too.
inline constexpr double kLargestHeat = 1e19;
inline bool CalculableHeat(double watts) { return watts > -kLargestHeat && watts < kLargestHeat; }

// The most heat one part or the air of an enclosure may give, or take away, in watts:
// far beyond any board, yet a power a user can picture.
inline constexpr double kMostHeat = 1e6;

// The hottest air a board may be put in, the ambient or a heat sink's inlet: far above
// what any board survives, yet a temperature a user can picture. The dialogs and the
// calculation take the same air.
inline constexpr double kHottestAir = 1000;
inline bool CalculableAirTemperature(double celsius) { return celsius > kLowestTemperature && celsius <= kHottestAir; }

// A kilometre: no board, part or enclosure reaches farther, and the grid's lines stay
// countable.
inline constexpr double kFarthest = 1e6;
// Ten metres: no part, heat sink, layer or wall is larger, and sums of such sizes
// still hold the thickness of a copper layer.
inline constexpr double kLargestSize = 1e4;
// The thermal resistances of a part's thermal circuit: below a microkelvin per watt the
// board's heat balance no longer closes in double precision (a millionth of that gives
// temperatures below the ambient); above a megakelvin per watt nothing flows that a
// board would notice, and a junction whose every way out is that high no longer closes
// its heat balance in the solver's precision (a watt at 1e9 K/W comes out 150 % off).
inline constexpr double kLeastResistance = 1e-6;
inline constexpr double kMostResistance = 1e6;
// A factor on a convection correlation: a hundred times the correlation is more than
// any air gives a surface; beyond, a surface would hold its air's temperature.
inline constexpr double kMostCorrection = 100;
// A hundred times diamond's: beyond, the board's heat balance no longer closes in
// double precision beside an insulation of 0.1 W/(m K).
inline constexpr double kBestConductivity = 2e5;

// The fastest air the surface coefficients are worked out for, in m/s: they take the
// boundary layer of a flat plate as laminar, which holds up to a Reynolds number of
// about 5e5, reached by a board 25 cm long at 30 m/s (a fan's air seldom passes 10 m/s).
// Faster air, or a typing slip such as 1e9 m/s, would give coefficients the correlation
// does not hold for, and a board a little above the ambient.
inline constexpr double kFastestAir = 30;

// Whether `value` is of `kind` (for a whole number: finite and whole).
bool ValueFits(ValueKind kind, double value);
// "It must be a number greater than zero." in the interface language.
std::string ValueKindSentence(ValueKind kind);
// The bounds of `kind` as its sentences (here and in the dialogs' refusals) state them,
// in the order they state them: {"-1e+6", "1e+6"} for a place. The texts hold "%s" for
// them, so that a text never states a bound the check does not hold.
std::vector<std::string> ValueKindBounds(ValueKind kind);
// A bound as the messages write it: "1e+6", "2e+5", "1e-6" (no trailing zeros of the
// mantissa, no leading zeros of the exponent).
std::string BoundText(double value);

// One numeric key of one kind of object.
template <class Object>
struct ValueRow {
  const char* key;                 // the project file's key
  ValueKind kind;                  // what it must be when it takes part
  std::vector<std::string> label;  // the dialog field's label: language keys ("$TCONDUCT") and literal parts ("X")
  const char* dialog;              // language key of the title of the dialog that sets it
  double Object::*member;
  // Whether the value takes part in the calculation of `object` (a forced-air speed in
  // still air does not); null for always.
  bool (*inUse)(const Object& object, const BoardSettings& settings) = nullptr;

  bool InUse(const Object& object, const BoardSettings& s) const { return !inUse || inUse(object, s); }
};

// [MAIN]
const std::vector<ValueRow<BoardSettings>>& BoardValueRows();
// [LAYER]
const std::vector<ValueRow<CObjLayer>>& LayerValueRows();
// The place and size every board object has, by its section (type tag): [PART], [COOL],
// [BEER], [HAISENBOX], [POL], [HAISENMAT0], [MAT0POL]; empty for another tag.
const std::vector<ValueRow<CPartObj>>& ObjectValueRows(const std::string& tag);
// The values of their own of [PART], [COOL], [BEER] and of the wiring areas ([HAISENBOX],
// [POL]: the coverage ratio).
const std::vector<ValueRow<CPartObj_Part>>& PartValueRows();
const std::vector<ValueRow<CPartObj_Cool>>& SinkValueRows();
const std::vector<ValueRow<CPartObj_Beer>>& ViaValueRows();
const std::vector<ValueRow<CPartObj_HaisenBox>>& WiringAreaValueRows();
const std::vector<ValueRow<CPartObj_HaisenPol>>& WiringPolygonValueRows();

// One value of every contact entry of a heat sink, saved under the prefix and the
// entry's number ("objR_2"). The material number kept beside them ("objMAT_") is the
// calculation's own and written anew before it is used.
struct ContactValueRow {
  const char* keyPrefix;  // "objR_"
  ValueKind kind;
  std::vector<std::string> label;  // the contact list's column
  const char* dialog;
  std::vector<double> CPartObj_Cool::*member;
  bool (*inUse)(const CPartObj_Cool& sink, int entry);
};
const std::vector<ContactValueRow>& ContactValueRows();

// One whole-number key that chooses a model or a setting (a switch) or counts what its
// dialog counts: the values from `low` to `high` are the ones its dialog can set. Any
// other value is refused by name; it is never taken for another choice.
template <class Object>
struct SwitchRow {
  const char* key;
  int low, high;
  std::vector<std::string> label;
  const char* dialog;
  int Object::*member;
  bool (*inUse)(const Object& object, const BoardSettings& settings) = nullptr;

  bool InUse(const Object& object, const BoardSettings& s) const { return !inUse || inUse(object, s); }
};

// The switches of [MAIN], of every component ([PART]: heat source on, heat model), of a
// heat sink ([COOL]) and of a via block ([BEER]).
const std::vector<SwitchRow<BoardSettings>>& BoardSwitchRows();
const std::vector<SwitchRow<CPartObj_Part>>& PartSwitchRows();
const std::vector<SwitchRow<CPartObj_Cool>>& SinkSwitchRows();
const std::vector<SwitchRow<CPartObj_Beer>>& ViaSwitchRows();

// A switch of every contact entry of a heat sink ("objState_2", "objTIM_2").
struct ContactSwitchRow {
  const char* keyPrefix;
  int low, high;
  std::vector<std::string> label;
  const char* dialog;
  std::vector<int> CPartObj_Cool::*member;
  bool (*inUse)(const CPartObj_Cool& sink, int entry);
};
const std::vector<ContactSwitchRow>& ContactSwitchRows();

// "It must be a whole number from 1 to 3, one of the choices of its dialog."
std::string SwitchSentence(int low, int high);

// The row of a member; null when the table does not hold it.
template <class Object>
const ValueRow<Object>* RowOfMember(const std::vector<ValueRow<Object>>& rows, double Object::*member) {
  for (const ValueRow<Object>& row : rows)
    if (row.member == member) return &row;
  return nullptr;
}

// The field's label in the interface language: "Outline size X".
std::string ValueLabelText(const std::vector<std::string>& label);

// "The project cannot be calculated: U1, Thermal conductivity = -1. It must be a number
// greater than zero. Correct it in the dialog "Parts (modify)"."
std::string ValueRefusal(const std::string& object, const std::vector<std::string>& label, double value, ValueKind kind,
                         const char* dialog);

// A value of the project that is not of its row's kind.
struct ValueOutOfKind {
  std::string object;  // its name, "Board" for the board-wide settings
  std::vector<std::string> label;
  double value;
  ValueKind kind;
  const char* dialog;
  // For a switch: the values its dialog can set (the kind is then WholeNumber).
  bool isSwitch = false;
  int low = 0, high = 0;
};
// Every such value that takes part in the calculation, in file order (the board, the
// layers, the objects of each layer).
std::vector<ValueOutOfKind> ValuesOutOfKind(const Document& doc);

// What a project just opened holds that the calculation will refuse, as one warning
// naming each object, field, value and the dialog that corrects it (the first ten of
// them, then how many more): the project opens with every value as the file has it.
void TellValuesOutOfKind(const Document& doc, Messages& messages, const std::string& where);

// The first value of the project, in file order (the board, the layers, the objects of
// each layer), that takes part in the calculation and is not of its row's kind, as a
// refusal; empty when every one is.
std::string FirstValueOutOfKind(const Document& doc);
