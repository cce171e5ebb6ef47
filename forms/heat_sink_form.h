#pragma once
// The heat-sink dialog without its window. It edits one cooling part (its current heat
// sink, held by reference) or, with none, the new-heat-sink values that Create uses.
// Besides the sink's own values it keeps the contact list: one row per body the sink
// meets (the board and the components under it), whose TIM switch, TIM conductivity
// and contact resistance can be edited in place.
//
// Edits of the fin values, the radios and the forced-resistance check are read as they
// change; the other fields only by Create, Apply, Preview, OK and Auto-contact. Cancel
// keeps what was read already. A size that does not read as a number above zero is
// never taken: the sink keeps its size, and Create and Apply refuse with a message.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "forms/field_checks.h"
#include "forms/form_state.h"
#include "forms/object_ref.h"
#include "model/model_changes.h"

class CPartObj_Cool;
class DialogServices;
class Document;

namespace heat_sink_ids {
enum : int {
  kTypePlate = 1015,
  kTypeFin = 1016,
  kTypeEnclosure = 1017,
  kPickPart = 1018,
  kFlowX = 1019,
  kEmissivity = 1020,
  kCancel = 1021,
  kOk = 1022,
  kSizeX = 1023,
  kSizeY = 1024,
  kSizeZ = 1025,
  kDistance = 1026,
  kConductivity = 1027,
  kPreview = 1028,
  kBaseThickness = 1029,
  kFlowY = 1030,
  kWindVelocity = 1031,
  kName = 1032,
  kInletAmbient = 1033,
  kInletEnclosure = 1034,
  kInletUser = 1035,
  kInletTemperature = 1036,
  kApply = 1037,
  kCreate = 1038,
  kCorrection = 1039,
  kForced = 1040,
  kNatural = 1041,
  kUnusedField = 1042,
  kFinParameterLabel = 1105,
  kFinCountLabel = 1106,
  kFinWidthLabel = 1107,
  kGapWidthLabel = 1108,
  kBaseThicknessLabel = 1109,
  kFlowLabel = 1110,
  kWindLabel = 1111,
  kInletLabel = 1112,
  kFinWidthUnit = 1113,
  kGapWidthUnit = 1114,
  kBaseThicknessUnit = 1115,
  kWindUnit = 1116,
  kResistanceUnit = 1117,
  kInletUnit = 1118,
  kSpecifyR = 1119,
  kAutoContact = 1120,
  kCorrectionLabel = 1739,
  kEmissivityLabel = 1740,
  kFinCount = 2030,
  kFinWidth = 2031,
  kGapWidth = 2032,
  kContactList = 2037,
  kResistance = 2038,
  kSetContact = 2041,
};
}  // namespace heat_sink_ids

// The columns of the contact list.
enum ContactColumn : int {
  kContactId = 0,  // the entry's number (from 1); the window keeps it as row data
  kContactName,
  kContactState,
  kContactTim,
  kContactTimConductivity,
  kContactResistance,
  kContactColumns,
};

// One row of the contact list: an entry of the sink that meets its body.
struct ContactRow {
  int entry = 0;  // index into the sink's contact entries
  std::array<std::string, kContactColumns> cells;
  // The cells the user may change: those whose value the calculation uses (the TIM where
  // a gap leaves it room, its conductivity where it fills one, the resistance of a
  // contact that is made). The others say why they are not used.
  std::array<bool, kContactColumns> editable{};
};

// The rows of every contact entry with a state (contact, gap or overlap), in entry
// order, as the calculation takes them (CPartObj_Cool::UseOfContact). Texts are
// translated.
std::vector<ContactRow> ContactRows(const CPartObj_Cool& sink);
// The rule of a number column of the list (the TIM's conductivity, the contact
// resistance): the value table's, named by the column's title; none for another column.
std::optional<FieldRule> ContactColumnRule(int column);
// A cell typed into the list: the TIM column takes the translated "Yes" or "No" (other
// text changes nothing), the conductivity and resistance columns a number (text
// without one is 0; the dialog refuses it first by ContactColumnRule). A cell whose
// value the calculation does not use takes nothing. False when nothing changed.
bool CommitContactCell(CPartObj_Cool& sink, int entry, int column, const std::string& text);

// The sink the button bar's Heat sink command opens: the selected cooling part of the
// current layer (the one the dialog shows, when it is among several selected); null,
// for the next sink's values, when none is selected there.
CPartObj_Cool* SinkToOpen(const Document& doc, const CPartObj_Cool* shown);

// The gap between two fins: the width across the flow less the fins, over the gaps
// between them; empty with fewer than two fins, which have no gap.
std::string GapWidthText(double across, double finWidth, int finCount);

class HeatSinkForm {
 public:
  // The cooling part the dialog edits from now on (null: the new-heat-sink values).
  void SetCurrent(const CPartObj_Cool* sink);
  // The current heat sink, null with none or when it is gone (deleted, undone, another
  // project loaded).
  CPartObj_Cool* Current(const Document& doc) const;

  // Writes the fields from the sink or the new-heat-sink values, the gap, the button
  // states and the enable rule. A sink that is gone is forgotten first.
  void Fill(const Document& doc);
  // Reads the fields into the sink (or the new-heat-sink values), then the gap, the
  // contact list and the enable rule. Nothing while filling.
  void OnFieldChanged(Document& doc);
  // A type radio was clicked: the type is stored and the form filled again.
  void OnTypeChanged(Document& doc);
  // The enable rule, from what the controls show.
  void UpdateEnableState(const Document& doc);
  // The sink's contacts from the geometry (with auto-contact the sink first rests on
  // the tallest body under it), then the rows. No rows without a sink.
  void UpdateContactList(Document& doc);
  const std::vector<ContactRow>& Rows() const { return rows_; }
  // A cell of row `row` edited in place; refused for a cell that is not editable (see
  // ContactRow) or without a sink. The list is rebuilt and the change registered.
  bool CommitCell(Document& doc, DialogServices& services, int row, int column, const std::string& text);

  // Create: the fields into the new-heat-sink values, a sink made on the current layer
  // (refused with its own message), which becomes the current one; filled, with its
  // contact list. Null when nothing was made.
  CPartObj_Cool* Create(Document& doc, DialogServices& services);
  // Apply, Preview and OK read the fields and register the change (the window toggles
  // the preview and hides itself). False when there is no sink to apply to, or when a
  // size is refused (the message shown, nothing read).
  bool Apply(Document& doc, DialogServices& services);
  // The first size field the type uses (X and Y; the height of a plate; the height and
  // the base of a plate fin) that does not read as a number above zero, or a plate
  // fin's base that is not thinner than its height.
  std::optional<FieldRefusal> CheckSizes() const;
  // The first shown and enabled value field (conductivity, fin width and wind speed
  // above zero; emissivity, correction factor and contact resistance zero or more; the
  // inlet temperature above absolute zero; a distance from the board set by hand zero or
  // more) whose text breaks its rule. Until it is corrected the
  // sink and the new-heat-sink values keep what they had.
  std::optional<FieldRefusal> CheckValues() const;
  // A plate fin's fin count: a whole number from 1 to kMaxFins whose fins fit side by
  // side across the sink (no negative gap). Until it is corrected the sink and the
  // new-heat-sink values keep their count.
  std::optional<FieldRefusal> CheckFins() const;
  // The sizes, the values, then the fins: what Create and Apply refuse.
  std::optional<FieldRefusal> CheckFields() const;
  // Cancel: nothing is read; what change handlers read already stays (and is
  // registered when it changed the sink).
  void Cancel(DialogServices& services);
  // Auto-contact clicked: read, contacts, enable rule, fill.
  void AutoContact(Document& doc, DialogServices& services);
  // Pick part: the board view waits for the component the sink goes onto. False (and
  // nothing changes) without a current sink.
  bool PickPart(Document& doc, DialogServices& services);

  FormState form;

 private:
  // Dropped to "no current heat sink" when the sink is gone; the sink otherwise.
  CPartObj_Cool* Resolve(const Document& doc);
  void ReadIntoSink(Document& doc, CPartObj_Cool& sink);
  void ReadIntoDefaults(Document& doc);
  void WriteGap();
  // Commits the sink's change (its values unless said otherwise).
  void Registered(DialogServices& services, ChangeSet changes = Change::ObjectValues);

  ObjectRef sink_;
  std::vector<ContactRow> rows_;
  int filling_ = 0;
  bool changedUnregistered_ = false;  // change handlers changed the sink since the last registration
};
