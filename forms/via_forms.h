#pragma once
// The via block dialogs without their windows: the create dialog (through hole or
// interstitial via over a layer range, the shared via values) and the modify dialog
// (the block the board view chose, held by reference).
#include <optional>

#include "forms/field_checks.h"
#include "forms/form_state.h"
#include "forms/object_ref.h"
#include "forms/ui_message.h"

class CPartObj_Beer;
class DialogServices;
class Document;

namespace via_ids {
enum : int {
  kFrom = 1011,
  kCountX = 1012,
  kTo = 1013,
  kCountY = 1014,
  kDiameter = 1015,
  kPlating = 1016,
  kSizeX = 1017,
  kSizeY = 1018,
  kApply = 1021,  // Create in the create dialog
  kClose = 1022,
  kFilled = 1031,
  kThroughHole = 1075,
  kInterstitial = 1076,
};
}  // namespace via_ids

// What the two via dialogs share: the layer lists, the enable rule (the layer lists
// for an interstitial via only, the plating for a hollow via only) and the via values
// that follow the count, diameter and plating fields as they are typed.
class ViaFormBase {
 public:
  void ApplyEnableRule();
  // A count, diameter or plating field was edited: the via values take it at once
  // when the field's rule takes it.
  void OnValueEdited(int id, Document& doc) const;
  // Before Create or Apply: the outline sizes must be lengths above zero (the block
  // reaches from its corner over the board), the counts whole
  // numbers from 1 to the most a side may hold, the diameter above zero and, for a
  // hollow via, the plating zero or more and no thicker than the via's radius; the
  // vias' circles together may not be larger than the block. The first field that
  // fails, with its message.
  std::optional<FieldRefusal> CheckFields() const;

  FormState form;

 protected:
  void FillLayerLists(const Document& doc);
  void FillValues(const Document& doc);
  int filling_ = 0;
};

class ViaCreateForm : public ViaFormBase {
 public:
  // From the via values and the outline of a new part; the lists from L1 to the last layer.
  void Fill(const Document& doc);
  // A type radio was clicked.
  void OnTypeChosen();
  // Create: a via block of the chosen type over the chosen layers (a through hole
  // over all of them). Null when nothing was made (the message is shown).
  CPartObj_Beer* Create(Document& doc, DialogServices& services);

 private:
  int type_ = 0;  // 0 through hole, 1 interstitial via
};

class ViaModifyForm : public ViaFormBase {
 public:
  void Show(const CPartObj_Beer& block, Document& doc);
  CPartObj_Beer* Block(const Document& doc) const;
  // From the block (its counts, diameter and plating become the via values); without
  // one the fields empty and Apply is disabled.
  void Fill(Document& doc);
  // Apply (also a click on Filled): the block takes its size, via values, type and
  // layer range (a reversed range is put in order); position and height stay.
  bool Apply(Document& doc, DialogServices& services);

 private:
  ObjectRef block_;
};
