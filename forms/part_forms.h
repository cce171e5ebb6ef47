#pragma once
// The component dialogs without their windows: the create dialog (new-part values and
// Create on the current layer), the modify dialog (the component the board view chose,
// checked and written back by Apply), the copy dialog (moves or copies the selected
// objects in a row) and the placement rotation (quarter turns clockwise).
//
// The create and modify dialogs carry the same controls; their enable rule is one:
// the heat field follows the heat-source check, the conductivity field the
// conduction model, the two thermal-circuit resistances the thermal-circuit model.
#include <optional>

#include "forms/field_checks.h"
#include "forms/form_state.h"
#include "forms/object_ref.h"

class CPartObj_Part;
class DialogServices;
class Document;
struct BoardSettings;
struct PartField;

namespace part_ids {
enum : int {
  kName = 1012,
  kSizeX = 1013,
  kSizeY = 1014,
  kSizeZ = 1015,
  kHeat = 1016,
  kEmissivity = 1017,
  kAllowableTemperature = 1019,
  kThetaJT = 1020,
  kThetaJB = 1021,
  kCorrection = 1022,
  kClose = 1070,
  kApply = 1071,  // Create in the create dialog
  kConductionModel = 1080,
  kCircuitModel = 1081,
  kThetaJBLabel = 1082,
  kThetaJTLabel = 1083,
  kConductivity = 1084,
  kConductivityUnit = 1085,
  kContactResistance = 1120,
  kModelNumber = 1185,
  kUseHeat = 2088,
};
}  // namespace part_ids

namespace copy_ids {
enum : int {
  kClose = 1070,  // Cancel
  kOk = 1071,
  kDistanceX = 1086,
  kDistanceY = 1087,
  kCount = 1088,
  kMoveOnly = 1089,
  kPreview = 1090,
};
}  // namespace copy_ids

namespace rotation_ids {
enum : int { kQuarter0 = 1150 };  // + index: 0, 90, 180, 270 degrees clockwise
}  // namespace rotation_ids

// The most copies one OK makes of each object.
constexpr int kMaxCopies = 1000;

// Whether `name` holds a blank (U+0020; a tab is not one).
bool NameHasBlank(const std::string& name);
// Whether an object of any layer other than `self` has `name` as long or short name.
bool NameUsedElsewhere(const Document& doc, const std::string& name, const CPartObj* self);

// What the two component dialogs share: the fields, the enable rule, and the checks
// and reading of the thermal values.
class PartFormBase {
 public:
  // The enable rule (after every fill and on clicks of the check box and the radios).
  void ApplyEnableRule();
  // The outline sizes and the thermal values, each by its rule of the table the parts
  // list shares (forms/part_values.h), in the table's order: the first that fails
  // gives its message and the field to correct. The heat is checked only for a heat
  // source and the two thermal-circuit resistances only in that model.
  std::optional<FieldRefusal> CheckValues() const;
  // Size and thermal fields into the new-part values (not the name or model number).
  void ReadValuesInto(BoardSettings& s) const;

  FormState form;

 protected:
  // Whichever model is chosen, the conductivity must read as a number above zero; zero,
  // typed or left empty, has a message of its own.
  std::optional<FieldRefusal> CheckConductivity(const PartField& conductivity) const;
  int filling_ = 0;
};

// The create dialog.
class PartCreateForm : public PartFormBase {
 public:
  // From the new-part values; the model number always starts empty.
  void Fill(const BoardSettings& s);
  // The value checks, then a blank in the name.
  std::optional<FieldRefusal> CheckFields() const;
  // Create: CheckFields (the first refusal is shown), the fields into the new-part
  // values, a component on the current layer (CreatePart refuses a layer that takes
  // none with its own message), the form refilled with the next name. The new
  // component, or null when nothing was made.
  CPartObj_Part* Create(Document& doc, DialogServices& services);
};

// The modify dialog: edits one component, held by reference.
class PartModifyForm : public PartFormBase {
 public:
  // Shows `part`.
  void Show(const CPartObj_Part& part, const Document& doc);
  // The component, or null when it is gone (deleted, undone, another project).
  CPartObj_Part* Part(const Document& doc) const;
  // Fills from the component; without one the fields empty and Apply is disabled.
  void Fill(const Document& doc);
  // The value checks, a blank in the name, the name used by another object, in that
  // order; then what the calculation would refuse of the board with the part as the
  // fields make it: a part reaching out of the enclosure (by its size field), a heat
  // that leaves the enclosure's air without an estimate (by the heat field).
  std::optional<FieldRefusal> CheckFields(const Document& doc) const;
  // Apply: the first refusal of CheckFields is shown and nothing changes. Then the
  // component takes the fields, the new-part values take its size and thermal values
  // (the create dialog offers them next), and the form is filled again. False when
  // nothing was applied.
  bool Apply(Document& doc, DialogServices& services);

 private:
  std::optional<FieldRefusal> CheckOnBoard(const Document& doc) const;
  ObjectRef part_;
};

// The copy dialog, over the document's copy values (the view draws their preview).
class PartCopyForm {
 public:
  explicit PartCopyForm(Document& doc) : doc_(doc) {}
  void Fill();
  // The copy count is used only when the objects are copied.
  void ApplyEnableRule();
  // The fields into the copy values (nothing while filling); the count is bounded.
  void Read();
  // The distances must read as numbers and, when copying, the count as a whole number
  // from 1 to kMaxCopies; else the message and the field to correct.
  std::optional<FieldRefusal> CheckFields() const;
  // Preview: the view draws where the copies would go. False (the message shown) when
  // a field is refused.
  bool Preview(DialogServices& services);
  // OK: every object selected now is moved, or copied in a row on its own layer
  // (copies are not copied again); the preview ends. False (the message shown, nothing
  // moved or made) when a field is refused.
  bool Ok(DialogServices& services);
  // Cancel or the close box: the preview ends.
  void Cancel(DialogServices& services);

  FormState form;

 private:
  bool Refused(DialogServices& services) const;

  Document& doc_;
  int filling_ = 0;
};

// The placement rotation: quarter turns clockwise, 0 to 3.
class RotationForm {
 public:
  explicit RotationForm(int quarterTurns);
  // The checked radio's index.
  int QuarterTurns() const;

  FormState form;
};
