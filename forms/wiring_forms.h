#pragma once
// The wiring-area and cut-out dialogs without their windows. The create dialogs only
// choose what the board view's mouse draws next (a rectangle or a polygon) and hold
// the coverage ratio of new wiring areas; the modify dialog changes the ratio and size
// of the wiring area the board view chose; the cut-out dialog also removes the
// polygonal board outline.
#include <optional>

#include "forms/form_state.h"
#include "forms/object_ref.h"
#include "forms/field_checks.h"

class CPartObj_HaisenBox;
class DialogServices;
class Document;

namespace wiring_ids {
enum : int {
  kName = 1012,
  kSizeX = 1013,
  kSizeY = 1014,
  kSizeZ = 1015,
  kClose = 1070,
  kApply = 1071,
  kResetPolygon = 1096,
  kRate = 1498,
  kPrompt = 1704,
  kRectangle = 11076,
  kPolygon = 11077,
};
}  // namespace wiring_ids

// The board view's mouse modes these dialogs choose.
namespace mouse_modes {
enum : int {
  kSelect = 1,
  kWiringRectangle = 2,
  kWiringPolygon = 3,
  kViaBlock = 4,
  kCutoutRectangle = 6,
  kBoardPolygon = 8,
};
}  // namespace mouse_modes

class WiringCreateForm {
 public:
  // The ratio of new areas and the radio and prompt of the mouse mode.
  void Fill(const Document& doc, int mouseMode);
  // The typed ratio becomes that of new areas at once, when it reads from 0 to 100.
  void OnRateEdited(Document& doc) const;
  // The refusal of a ratio that is no number from 0 to 100, naming the field; new areas
  // keep the last ratio that was taken.
  std::optional<FieldRefusal> CheckRate() const;
  // A radio: the mouse draws rectangles or polygons; refused ("$NOLAYERERR") on a
  // board without layers, the mode then unchanged.
  bool Choose(bool polygon, Document& doc, DialogServices& services);

  FormState form;

 private:
  int filling_ = 0;
};

class WiringModifyForm {
 public:
  void Show(const CPartObj_HaisenBox& area, const Document& doc);
  CPartObj_HaisenBox* Area(const Document& doc) const;
  void Fill(const Document& doc);
  // Apply: the area takes the ratio (its colour and names follow, named after its own
  // layer) and the size; the new-object outline takes the size too. A ratio outside 0 to
  // 100, a width that is not above zero or a height below zero is refused with a
  // message and changes nothing.
  bool Apply(Document& doc, DialogServices& services);
  // The ratio, the width and depth, the height, in that order: the first field Apply
  // refuses, with its message.
  std::optional<FieldRefusal> CheckFields() const;

  FormState form;

 private:
  ObjectRef area_;
  int filling_ = 0;
};

class CutoutCreateForm {
 public:
  void Fill(const Document& doc, int mouseMode);
  // Reset the polygon is possible with the polygon radio checked and a board outline
  // on the current layer.
  void ApplyResetRule(const Document& doc);
  bool Choose(bool polygon, Document& doc, DialogServices& services);
  // Removes the first board outline of the current layer.
  void ResetPolygon(Document& doc, DialogServices& services);

  FormState form;

 private:
  int filling_ = 0;
};
