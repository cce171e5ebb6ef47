#pragma once
// The environment dialog without its window: ambient temperature, natural or forced
// air, the wind velocity and its direction, and the board's orientation, edited on a
// copy that OK hands back.
#include <optional>

#include "forms/form_state.h"
#include "forms/field_checks.h"

struct BoardSettings;
class Document;

namespace environment_ids {
enum : int {
  kAmbient = 1510,
  kNatural = 1061,
  kForced = 1062,
  kWindVelocity = 1063,
  kWindLabel = 1064,
  kWindUnit = 1065,
  kHorizontal = 1075,
  kVertical = 1076,
  kL1Top = 1077,
  kL1Bottom = 1078,
  kL1SideLabel = 1079,
  kHeightX = 1080,
  kHeightY = 1081,
  kVerticalLabel = 1082,
  kHorizontalPicture = 1092,  // the pictures of a board lying flat and of one standing
  kVerticalPicture = 1093,
  kFlowLabel = 1083,
  kFlowX = 1084,
  kFlowY = 1085,
  kUpPositive = 1100,
  kUpNegative = 1101,
};
}  // namespace environment_ids

struct EnvironmentValues {
  double ambient = 0;       // AtmsTemp, degC
  int coolingType = 0;      // 0 natural, 1 forced
  double windVelocity = 0;  // CoolingTemp, m/s
  int flowDirection = 0;    // DirectionType4: 0 along X, 1 along Y
  int position = 0;         // PositionType: 0 horizontal, 1 vertical
  int l1Side = 0;           // DirectionType1: 0 L1 on top, 1 L1 below
  int heightAxis = 0;       // DirectionType2: 0 X, 1 Y
  int upward = 0;           // DirectionType3: 0 positive, 1 negative
};

EnvironmentValues EnvironmentValuesOf(const BoardSettings& s);
// OK: the values to the board, the ambient marked as set, the enclosure estimated again.
void ApplyEnvironmentValues(Document& doc, const EnvironmentValues& values);

class EnvironmentForm {
 public:
  // Fills the fields ("%.16g") and the radio pairs, then the enable rule.
  explicit EnvironmentForm(const EnvironmentValues& values);
  // After an edit or a radio click: the fields and the checked radios into the values.
  void OnControlChanged();
  // Ambient and cooling type always; wind and flow direction under forced cooling; the
  // orientation under natural cooling, its sides by the checked orientation.
  void UpdateEnableState();
  // Why OK cannot take the fields, and the field to correct: an ambient temperature that
  // is not a number, or under forced cooling a wind velocity that is not a number above
  // zero. None when OK may end the dialog.
  std::optional<FieldRefusal> CheckFields() const;

  const EnvironmentValues& Values() const { return values_; }
  FormState form;

 private:
  EnvironmentValues values_;
  int filling_ = 0;
};
