#pragma once
// The main frame's modeless object edit dialogs, made hidden and never destroyed before the
// frame: the part, translate/copy, via, wiring-area, cut-out, enclosure and heat-sink
// dialogs. Those that follow nothing while hidden are made the first time they are needed, so
// a run that edits nothing (a batch run) does not build them. The button bar's Parts, Thermal via, Wiring, Cut PCB,
// Enclosure and Heat sink commands hide the others and show theirs; the board view reaches them through the object
// dialog seam (edit/object_dialogs.h), which they install while they exist.
#include <vector>

#include "edit/object_dialogs.h"
#include "model/model_changes.h"

class CDialogBeerNew;
class CDialogCCC;
class CDialogDDD;
class CDialogBeerProp;
class CDialogHaisenBoxNew;
class CDialogHaisenBoxProp;
class CDialogMat0New;
class CDialogPartsCopy;
class CDialogPartsNew;
class CDialogPartsProp;
class CPartObj;
class DialogServices;
class WindowServices;
class wxWindow;

class EditDialogSet : public ObjectDialogs {
 public:
  // Makes the dialogs as children of the main window and installs the button bar's
  // commands.
  explicit EditDialogSet(WindowServices& frame);
  // Destroys the dialogs (before the services they use go).
  ~EditDialogSet() override;
  EditDialogSet(const EditDialogSet&) = delete;
  EditDialogSet& operator=(const EditDialogSet&) = delete;

  void HideAll();
  // The dialogs that draw with the mouse in the flat view (wiring, cut, thermal via)
  // close as their close boxes close them: the 3-D view draws nothing.
  void EndDrawing();

  // The seam of the board view.
  bool Available(ObjectDialog which) const override;
  bool Visible(ObjectDialog which) const override;
  void Open(ObjectDialog which, CPartObj* object) override;
  void Follow(ObjectDialog which, CPartObj& object) override;
  void HideEditDialogs() override { HideAll(); }
  void RefreshBoardCut() override;
  CPartObj* CurrentHeatSink() override;
  bool NewWiringRatioRefused() const override;
  // The modify dialog of `object`'s kind, shown for it (the others hidden).
  void OpenModify(CPartObj& object);
  // The translate/copy dialog for the selected objects.
  void OpenCopy();
  // The shown modify dialogs fill again from their objects (after undo, a load or a
  // deletion they may have none any more).
  void RefreshShown();

  DialogServices& services() { return services_; }
  // Each is made when first asked for (the enclosure and heat-sink dialogs with the set).
  CDialogPartsNew& partsNew() const;
  CDialogPartsProp& partsProp() const;
  CDialogPartsCopy& partsCopy() const;
  CDialogBeerNew& viaNew() const;
  CDialogBeerProp& viaProp() const;
  CDialogHaisenBoxNew& wiringNew() const;
  CDialogHaisenBoxProp& wiringProp() const;
  CDialogMat0New& cutoutNew() const;
  CDialogCCC& enclosure() const;
  CDialogDDD& heatSink() const;
  // The enclosure dialog's fields and estimate follow the board while hidden.
  void UpdateEnclosure();

 private:
  // The button bar's Heat sink command: only on the first or the last layer.
  void OpenHeatSinkCommand();
  // `dialog`, made with the frame as parent if it is not yet.
  template <class D>
  D& MadeOnce(D*& dialog) const;
  // Hides the others, then places and shows `dialog` by `show`.
  template <class D, class F>
  void Present(D& dialog, F show);
  // The dialogs made so far.
  std::vector<wxWindow*> All() const;
  // The dialog of `which`, null for one that is not here or not made yet.
  wxWindow* DialogOf(ObjectDialog which) const;

  WindowServices& frame_;
  DialogServices& services_;
  mutable CDialogPartsNew* partsNew_ = nullptr;
  mutable CDialogPartsProp* partsProp_ = nullptr;
  mutable CDialogPartsCopy* partsCopy_ = nullptr;
  mutable CDialogBeerNew* viaNew_ = nullptr;
  mutable CDialogBeerProp* viaProp_ = nullptr;
  mutable CDialogHaisenBoxNew* wiringNew_ = nullptr;
  mutable CDialogHaisenBoxProp* wiringProp_ = nullptr;
  mutable CDialogMat0New* cutoutNew_ = nullptr;
  mutable CDialogCCC* enclosure_ = nullptr;
  mutable CDialogDDD* heatSink_ = nullptr;
  ChangeSubscription settings_;
};
