#pragma once
// The object dialogs as the board view reaches them: the part, wiring-area, via and
// heat-sink dialogs, the translate/copy dialog and the board-cut dialog. The dialogs
// implement this seam and install their implementation; until one does, nothing is
// available, and the view greys out the menu entries that would open a dialog.
class CPartObj;

enum class ObjectDialog {
  PartSettings,    // the part modify dialog
  WiringSettings,  // the wiring-area modify dialog
  ViaSettings,     // the via modify dialog
  HeatSink,        // the heat-sink dialog
  TranslateCopy,   // the translate/copy dialog
  BoardCut,        // the cut-out (board cut) creation dialog
};

class ObjectDialogs {
 public:
  virtual ~ObjectDialogs() = default;

  // Whether the dialog exists and can be opened.
  virtual bool Available(ObjectDialog which) const { return false; }
  // Whether it is shown now.
  virtual bool Visible(ObjectDialog which) const { return false; }
  // Points the dialog at `object` (null: none; the heat-sink dialog makes that cooling
  // part its current one), shows it filled from the object and hides the other edit
  // dialogs. A dialog keeps the object by reference (ObjectRef), never the pointer.
  virtual void Open(ObjectDialog which, CPartObj* object) {}
  // A shown dialog follows the object the view is editing: it is pointed at the
  // object and filled again (the heat-sink dialog also recomputes its contacts, and
  // takes the object as its current one even while hidden). Hidden dialogs ignore it.
  virtual void Follow(ObjectDialog which, CPartObj& object) {}
  // Hides the part, translate/copy, wiring-area and heat-sink dialogs.
  virtual void HideEditDialogs() {}
  // The heat-sink dialog's current cooling part, null when it has none.
  virtual CPartObj* CurrentHeatSink() { return nullptr; }
  // The board-cut dialog fills its controls again (after the view drew a polygon).
  virtual void RefreshBoardCut() {}
  // Whether the wiring dialog shows a coverage ratio that new areas cannot take. The
  // dialog tells the user; the view draws no area until the ratio is corrected, so that
  // no area is made with another ratio than the one shown.
  virtual bool NewWiringRatioRefused() const { return false; }
};

// The dialogs in force; never null (nothing available until some are installed).
ObjectDialogs& GetObjectDialogs();
// Installs the dialogs (not owned); nullptr restores the empty default.
void SetObjectDialogs(ObjectDialogs* dialogs);
