#pragma once
// The main frame's modeless object edit dialogs, made hidden with the frame and never
// destroyed before it: the part, translate/copy, via, wiring-area, cut-out, enclosure and
// heat-sink dialogs. The button bar's Parts, Thermal via, Wiring, Cut PCB, Enclosure and
// Heat sink commands hide the others and show theirs; the board view reaches them through the object dialog seam
// (edit/object_dialogs.h), which they install while they exist.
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
  CDialogPartsNew& partsNew() const { return *partsNew_; }
  CDialogPartsProp& partsProp() const { return *partsProp_; }
  CDialogPartsCopy& partsCopy() const { return *partsCopy_; }
  CDialogBeerNew& viaNew() const { return *viaNew_; }
  CDialogBeerProp& viaProp() const { return *viaProp_; }
  CDialogHaisenBoxNew& wiringNew() const { return *wiringNew_; }
  CDialogHaisenBoxProp& wiringProp() const { return *wiringProp_; }
  CDialogMat0New& cutoutNew() const { return *cutoutNew_; }
  CDialogCCC& enclosure() const { return *enclosure_; }
  CDialogDDD& heatSink() const { return *heatSink_; }

 private:
  // The button bar's Heat sink command: only on the first or the last layer.
  void OpenHeatSinkCommand();
  // Hides the others, then places and shows `dialog` by `show`.
  template <class D, class F>
  void Present(D& dialog, F show);
  std::vector<wxWindow*> All() const;
  // The dialog of `which`, null for one that is not here.
  wxWindow* DialogOf(ObjectDialog which) const;

  WindowServices& frame_;
  DialogServices& services_;
  CDialogPartsNew* partsNew_;
  CDialogPartsProp* partsProp_;
  CDialogPartsCopy* partsCopy_;
  CDialogBeerNew* viaNew_;
  CDialogBeerProp* viaProp_;
  CDialogHaisenBoxNew* wiringNew_;
  CDialogHaisenBoxProp* wiringProp_;
  CDialogMat0New* cutoutNew_;
  CDialogCCC* enclosure_;
  CDialogDDD* heatSink_;
  ChangeSubscription settings_;
};
