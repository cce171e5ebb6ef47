/*
 * Makes the board's modeless edit dialogs on demand and decides which of them shows. Button bar
 * commands and the board view's requests both end in Present, which hides whatever is up, places
 * the wanted dialog and runs a caller's step to fill and show it. Each dialog sits behind a
 * pointer that stays null until its getter first runs, so code that only asks about a dialog reads
 * the pointer, and code that needs one calls the getter. Follow and the refresh methods keep
 * dialogs in step with the board without bringing any of them up.
 */
#include "gui/dialogs/edit_dialogs.h"

#include "edit/board_view_control.h"
#include "forms/dialog_services.h"
#include "forms/heat_sink_form.h"
#include "forms/ui_message.h"
#include "forms/wiring_forms.h"
#include "gui/dialogs/enclosure_dialog.h"
#include "gui/dialogs/heat_sink_dialog.h"
#include "gui/dialogs/part_dialogs.h"
#include "gui/dialogs/via_dialogs.h"
#include "gui/dialogs/wiring_dialogs.h"
#include "gui/widgets/window_services.h"
#include "model/document.h"
#include "model/obj_component.h"
#include "model/obj_cooling.h"
#include "model/obj_via_block.h"
#include "model/obj_wiring_area.h"
#include "shell/button_bar_logic.h"

EditDialogSet::EditDialogSet(WindowServices& frame) : frame_(frame), services_(frame.dialogServices()) {
  SetObjectDialogs(this);
  // The heat-sink dialog's enable rule follows the enclosure switch.
  settings_ = services_.doc().Changes.Listen("heat-sink dialog", Change::Settings | Change::Project,
                                             ListenerStage::Windows, [this](const ModelCommit&) {
                                               // The pointer is tested instead of calling
                                               // heatSink(), because the subscription starts before
                                               // the constructor has made that dialog.
                                               if (heatSink_ && heatSink_->IsShown()) heatSink_->UpdateEnableState();
                                             });
  // The getters run inside the lambdas, so installing a command builds nothing; the dialog is made
  // when its command is first used.
  frame.SetCommand(kCmdParts, [this] { Present(partsNew(), [this] { partsNew().ShowFilled(); }); });
  frame.SetCommand(kCmdThermalVia, [this] {
    Present(viaNew(), [this] {
      // Set within the show step, so the mode is chosen after the other dialogs are hidden and
      // before this one is filled.
      services_.SetMouseMode(mouse_modes::kViaBlock);
      viaNew().ShowFilled();
    });
  });
  frame.SetCommand(kCmdWiring, [this] { Present(wiringNew(), [this] { wiringNew().ShowFilled(); }); });
  frame.SetCommand(kCmdCutPcb, [this] { Present(cutoutNew(), [this] { cutoutNew().ShowFilled(); }); });
  frame.SetCommand(kCmdEnclosure, [this] {
    Present(enclosure(), [this] {
      enclosure().Open();
      enclosure().Show();
    });
  });
  frame.SetCommand(kCmdHeatSink, [this] { OpenHeatSinkCommand(); });
  // These two follow the board while hidden (the enclosure's estimate of the inside air, the
  // sink the view draws as current), so they are made at once.
  enclosure();
  heatSink();
}

template <class D>
D& EditDialogSet::MadeOnce(D*& dialog) const {
  // The pointer comes in by reference, so the new dialog is stored in the member itself and the
  // next call returns the same one. The members are mutable so that the const getters can do this.
  if (!dialog) dialog = new D(&frame_.mainWindow(), services_);
  return *dialog;
}

CDialogPartsNew& EditDialogSet::partsNew() const { return MadeOnce(partsNew_); }

CDialogPartsProp& EditDialogSet::partsProp() const { return MadeOnce(partsProp_); }

CDialogPartsCopy& EditDialogSet::partsCopy() const { return MadeOnce(partsCopy_); }

CDialogBeerNew& EditDialogSet::viaNew() const { return MadeOnce(viaNew_); }

CDialogBeerProp& EditDialogSet::viaProp() const { return MadeOnce(viaProp_); }

CDialogHaisenBoxNew& EditDialogSet::wiringNew() const { return MadeOnce(wiringNew_); }

CDialogHaisenBoxProp& EditDialogSet::wiringProp() const { return MadeOnce(wiringProp_); }

CDialogMat0New& EditDialogSet::cutoutNew() const { return MadeOnce(cutoutNew_); }

CDialogCCC& EditDialogSet::enclosure() const {
  // MadeOnce does not fit here, since this constructor takes the document and two preview hooks.
  // The hooks refer to the frame and this set, not to the state at creation, so PreviewMode is
  // read afresh at each call.
  if (!enclosure_) {
    WindowServices& frame = frame_;
    enclosure_ = new CDialogCCC(&frame.mainWindow(), services_.doc(),
                                {[&frame] { frame.boardViewControl().TogglePreview(); },
                                 [this] { return services_.doc().Settings.PreviewMode != 0; }});
  }
  return *enclosure_;
}

CDialogDDD& EditDialogSet::heatSink() const {
  if (!heatSink_) {
    WindowServices& frame = frame_;
    heatSink_ = new CDialogDDD(&frame.mainWindow(), services_,
                               {[&frame] { frame.boardViewControl().TogglePreview(); },
                                [this] { return services_.doc().Settings.PreviewMode != 0; }});
  }
  return *heatSink_;
}

void EditDialogSet::UpdateEnclosure() { enclosure().UpdateControls(); }

void EditDialogSet::OpenHeatSinkCommand() {
  // Done before the layer test, so a refused command still leaves the other dialogs hidden.
  HideAll();
  const BoardSettings& s = services_.doc().Settings;
  // Layers count from 0, so the last is Dialog_LayerNum - 1. With 4 layers, 0 and 3 pass while 1
  // and 2 get the message; with a single layer, 0 is both first and last.
  if (s.CurLayer != 0 && s.CurLayer != s.Dialog_LayerNum - 1) {
    services_.ShowMessage(UiMessage::Key("$INFUSEEDG"));
    return;
  }
  // A selected sink is opened for editing; with none the dialog makes the next one.
  Present(heatSink(), [this] { heatSink().ShowFor(SinkToOpen(services_.doc(), heatSink().CurrentSink())); });
}

EditDialogSet::~EditDialogSet() {
  // The listener and the seam both lead to the dialogs, so they are cut off before any dialog is
  // deleted. Left to its own destructor, settings_ would end only after this body, with heatSink_
  // already dangling.
  settings_.Reset();
  SetObjectDialogs(nullptr);
  // The dialogs are also children of the main window, which destroys its remaining children when
  // it goes. This set must therefore be destroyed first, or these pointers would be deleted twice.
  for (wxWindow* dialog : All()) delete dialog;
}

// Reads the pointers and not the getters, so hiding or deleting everything never builds a dialog
// just for that.
std::vector<wxWindow*> EditDialogSet::All() const {
  std::vector<wxWindow*> made;
  for (wxWindow* dialog :
       std::initializer_list<wxWindow*>{partsNew_, partsProp_, partsCopy_, viaNew_, viaProp_, wiringNew_, wiringProp_,
                                        cutoutNew_, enclosure_, heatSink_}) {
    if (dialog) made.push_back(dialog);
  }
  return made;
}

// Callers pass the dialog through its getter, so it exists before anything is hidden. `show` runs
// before this returns and is not kept, which is why callers may capture their locals by reference.
template <class D, class F>
void EditDialogSet::Present(D& dialog, F show) {
  HideAll();
  const bool place = !dialog.IsShown();
  if (place) frame_.PlaceEditDialog(dialog);
  show();
  // Filling it may have sized it anew (the heat-sink dialog fits its contact list):
  // placed again by the size it shows with.
  if (place) frame_.PlaceEditDialog(dialog);
}

void EditDialogSet::HideAll() {
  // A plain Hide: it does not go through OnCloseRequest, so whatever a subclass does on closing is
  // not run here.
  for (wxWindow* dialog : All()) dialog->Hide();
}

// Uses CloseAsUser where HideAll uses Hide, so that each dialog's own OnCloseRequest runs. Dialogs
// not made yet or already hidden are skipped.
void EditDialogSet::EndDrawing() {
  for (EditDialog* dialog : std::initializer_list<EditDialog*>{wiringNew_, cutoutNew_, viaNew_}) {
    if (dialog && dialog->IsShown()) dialog->CloseAsUser();
  }
}

// An object with none of these three tags, such as a heat sink without them, opens nothing and
// leaves the shown dialogs as they are.
void EditDialogSet::OpenModify(CPartObj& object) {
  if (object.HasTag(tags::kPart)) Open(ObjectDialog::PartSettings, &object);
  else if (object.HasTag(tags::kViaBlock)) Open(ObjectDialog::ViaSettings, &object);
  else if (object.HasTag(tags::kWiringArea)) Open(ObjectDialog::WiringSettings, &object);
}

void EditDialogSet::OpenCopy() {
  Present(partsCopy(), [this] { partsCopy().ShowFilled(); });
}

void EditDialogSet::RefreshShown() {
  if (partsProp_ && partsProp_->IsShown()) partsProp_->Refresh();
  if (viaProp_ && viaProp_->IsShown()) viaProp_->Refresh();
  if (wiringProp_ && wiringProp_->IsShown()) wiringProp_->Refresh();
  if (cutoutNew_ && cutoutNew_->IsShown()) cutoutNew_->Refresh();
  // Also hidden: the view asks it for its sink.
  heatSink().Refresh();
}

// Returns the stored pointer without making the dialog, so Visible can be asked at any time and
// answers false for one not made yet.
wxWindow* EditDialogSet::DialogOf(ObjectDialog which) const {
  switch (which) {
    case ObjectDialog::PartSettings: return partsProp_;
    case ObjectDialog::WiringSettings: return wiringProp_;
    case ObjectDialog::ViaSettings: return viaProp_;
    case ObjectDialog::TranslateCopy: return partsCopy_;
    case ObjectDialog::BoardCut: return cutoutNew_;
    case ObjectDialog::HeatSink: return heatSink_;
  }
  return nullptr;
}

bool EditDialogSet::Available(ObjectDialog which) const {
  switch (which) {
    case ObjectDialog::PartSettings:
    case ObjectDialog::WiringSettings:
    case ObjectDialog::ViaSettings:
    case ObjectDialog::TranslateCopy:
    case ObjectDialog::BoardCut:
    case ObjectDialog::HeatSink: return true;
  }
  return false;
}

bool EditDialogSet::Visible(ObjectDialog which) const {
  const wxWindow* dialog = DialogOf(which);
  return dialog && dialog->IsShown();
}

// The tag is checked before each static_cast, which itself checks nothing at run time. A null
// object or one of another kind still opens the dialog, with ShowFor given null. The
// translate/copy and board cut cases ignore `object`.
void EditDialogSet::Open(ObjectDialog which, CPartObj* object) {
  switch (which) {
    case ObjectDialog::PartSettings:
      Present(partsProp(), [&] {
        partsProp().ShowFor(object && object->HasTag(tags::kPart) ? static_cast<CPartObj_Part*>(object) : nullptr);
      });
      break;
    case ObjectDialog::WiringSettings:
      Present(wiringProp(), [&] {
        wiringProp().ShowFor(object && object->HasTag(tags::kWiringArea) ? static_cast<CPartObj_HaisenBox*>(object)
                                                                         : nullptr);
      });
      break;
    case ObjectDialog::ViaSettings:
      Present(viaProp(), [&] {
        viaProp().ShowFor(object && object->HasTag(tags::kViaBlock) ? static_cast<CPartObj_Beer*>(object) : nullptr);
      });
      break;
    case ObjectDialog::TranslateCopy: OpenCopy(); break;
    case ObjectDialog::BoardCut:
      Present(cutoutNew(), [this] {
        cutoutNew().Refresh();
        cutoutNew().Show();
      });
      break;
    case ObjectDialog::HeatSink:
      Present(heatSink(), [&] {
        heatSink().ShowFor(object && object->HasTag(tags::kCool) ? static_cast<CPartObj_Cool*>(object) : nullptr);
      });
      break;
  }
}

void EditDialogSet::Follow(ObjectDialog which, CPartObj& object) {
  // The heat-sink dialog takes the sink as its current one even while hidden.
  if (which == ObjectDialog::HeatSink && object.HasTag(tags::kCool)) {
    heatSink().Follow(static_cast<CPartObj_Cool&>(object));
    return;
  }
  // Past this test the dialog is made and shown, so the cases below use its pointer directly.
  // Unlike Open, an object of the wrong kind is ignored and the dialog keeps what it has.
  if (!Visible(which)) return;
  switch (which) {
    case ObjectDialog::PartSettings:
      if (object.HasTag(tags::kPart)) partsProp_->ShowFor(static_cast<CPartObj_Part*>(&object));
      break;
    case ObjectDialog::WiringSettings:
      if (object.HasTag(tags::kWiringArea)) wiringProp_->ShowFor(static_cast<CPartObj_HaisenBox*>(&object));
      break;
    case ObjectDialog::ViaSettings:
      if (object.HasTag(tags::kViaBlock)) viaProp_->ShowFor(static_cast<CPartObj_Beer*>(&object));
      break;
    default: break;
  }
}

void EditDialogSet::RefreshBoardCut() {
  if (cutoutNew_ && cutoutNew_->IsShown()) cutoutNew_->Refresh();
}

CPartObj* EditDialogSet::CurrentHeatSink() { return heatSink().CurrentSink(); }

// A refusal counts only while the dialog is shown; one hidden or not made yet gives false.
bool EditDialogSet::NewWiringRatioRefused() const {
  return wiringNew_ && wiringNew_->IsShown() && wiringNew_->RatioRefused();
}
