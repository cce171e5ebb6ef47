#pragma once
// The enclosure dialog without its window: the enclosure's size, walls, offsets,
// emissivity, vents and other heat, edited in the fields and given to the board only by
// Preview, Apply and OK; Cancel returns to the copy taken at the opening or the last
// Apply. Every fill and every change of the settings shows the air-temperature estimate.
//
// An enclosure that is considered must be a box around an inner space: its sizes above
// zero, its walls thicker than the board's minimum mesh size (a thinner wall gets no
// cells of its own: the grid drops its inner face and the wall takes the air between it
// and the board), each size more than twice the wall, and its inner box holds the board
// and every part, sink and via block standing on it. Preview, Apply and OK refuse
// anything else; an enclosure that is not considered is not checked (its sizes stay 0
// on a board that never had one).
#include <optional>

#include "forms/field_checks.h"
#include "forms/form_state.h"

struct BoardSettings;
class Document;
struct EnclosureEstimate;

namespace enclosure_ids {
enum : int {
  kUse = 1000,
  kSizeX = 1001,
  kSizeY = 1002,
  kSizeZ = 1003,
  kWallThickness = 1004,
  kWallConductivity = 1005,
  kOffsetZ = 1006,
  kOffsetX = 1007,
  kOffsetY = 1008,
  kEmissivity = 1009,
  kVentArea = 1010,
  kVentVelocity = 1011,
  kTotalHeat = 1012,
  kOtherHeat = 1013,
  kAreaX = 1016,
  kAreaY = 1018,
  kAreaZ = 1019,
  kAreaTop = 1021,
  kAreaBottom = 1022,
  kAreaSide = 1023,
  kHeat = 1024,
  kRise = 1025,
  kCheck = 1026,
  kSteps = 1028,
  kOk = 1122,
  kCancel = 1123,
  kPreview = 1125,
  kApply = 1127,
};
}  // namespace enclosure_ids

// The enclosure settings the dialog edits (the copy Cancel goes back to).
struct EnclosureValues {
  int use = 0;
  double sizeX = 0, sizeY = 0, sizeZ = 0;        // mm
  double wallThickness = 0;                      // mm
  double wallConductivity = 0;                   // W/(m K)
  double offsetZ = 0, offsetX = 0, offsetY = 0;  // mm
  double emissivity = 0;
  double ventArea = 0;      // m2
  double ventVelocity = 0;  // m/s
  double otherHeat = 0;     // W

  bool operator==(const EnclosureValues& o) const;
  bool operator!=(const EnclosureValues& o) const { return !(*this == o); }
};

EnclosureValues EnclosureValuesOf(const BoardSettings& s);
void ApplyEnclosureValues(BoardSettings& s, const EnclosureValues& values);

// Why a board in an enclosure cannot be calculated when the estimate `e` of its air
// falls back: the heat taken away, and the air temperature at which the estimate ends.
UiMessage HeatTakenAwayRefusal(const BoardSettings& s, const EnclosureEstimate& e);

class EnclosureForm {
 public:
  // The button bar opens the dialog: the backup := the board's settings, then a fill.
  void Open(Document& doc);
  // Fields from the board's settings ("%g"), the enable rules, and the estimate.
  void Fill(Document& doc);
  // After a field or the check box changed: Apply is enabled exactly when what the
  // fields show differs from the backup (a field that is not a number differs); the
  // input fields are enabled with the check box. The board is not changed.
  void OnChangeField();
  // The board's settings from the fields (text without a number is 0).
  void ReadControls(Document& doc);

  // Why Preview, Apply and OK cannot take the fields, and the field to correct; none
  // when they can.
  std::optional<FieldRefusal> CheckFields() const;
  // Preview: the fields to the board and the estimate (the caller toggles the 3-D view).
  // False, and nothing read, when the fields are refused.
  bool Preview(Document& doc);
  // Apply (and OK before the window hides): the fields to the board, the backup taken
  // again, the fields filled from the board (with the estimate); Apply becomes disabled.
  // False, and nothing read, when the fields are refused.
  bool Apply(Document& doc);
  // Cancel and the close box: the board goes back to the backup, filled again.
  void Cancel(Document& doc);

  const EnclosureValues& Backup() const { return backup_; }
  FormState form;

 private:
  void ShowEstimate(const EnclosureEstimate& e);
  void Estimate(Document& doc);

  // Why the box the fields make does not hold the board or what stands on it, named
  // by the field that moves the side it crosses.
  std::optional<FieldRefusal> CheckFit() const;
  // The board's settings with the enclosure the fields make.
  BoardSettings FieldSettings() const;
  // The refusal of value field `id` for `why`, named by its label.
  FieldRefusal Refused(int id, const UiMessage& why) const;

  EnclosureValues backup_;
  const Document* doc_ = nullptr;  // the board of the last fill, whose box is checked
  double minimumMesh_ = 0;         // the board's minimum mesh size when last filled or read, mm
  int filling_ = 0;
};
