#include "gui/dialogs/edit_dialogs.h"

#include "edit/board_view_control.h"
#include "forms/dialog_services.h"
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

EditDialogSet::EditDialogSet(WindowServices& frame)
    : frame_(frame),
      services_(frame.dialogServices()),
      partsNew_(new CDialogPartsNew(&frame.mainWindow(), services_)),
      partsProp_(new CDialogPartsProp(&frame.mainWindow(), services_)),
      partsCopy_(new CDialogPartsCopy(&frame.mainWindow(), services_)),
      viaNew_(new CDialogBeerNew(&frame.mainWindow(), services_)),
      viaProp_(new CDialogBeerProp(&frame.mainWindow(), services_)),
      wiringNew_(new CDialogHaisenBoxNew(&frame.mainWindow(), services_)),
      wiringProp_(new CDialogHaisenBoxProp(&frame.mainWindow(), services_)),
      cutoutNew_(new CDialogMat0New(&frame.mainWindow(), services_)),
      enclosure_(new CDialogCCC(&frame.mainWindow(), services_.doc(),
                                {[&frame] { frame.boardViewControl().TogglePreview(); },
                                 [this] { return services_.doc().Settings.PreviewMode != 0; }})),
      heatSink_(new CDialogDDD(&frame.mainWindow(), services_,
                               {[&frame] { frame.boardViewControl().TogglePreview(); },
                                [this] { return services_.doc().Settings.PreviewMode != 0; }})) {
  SetObjectDialogs(this);
  // The heat-sink dialog's enable rule follows the enclosure switch.
  settings_ = services_.doc().Changes.Listen("heat-sink dialog", Change::Settings | Change::Project,
                                             ListenerStage::Windows, [this](const ModelCommit&) {
                                               if (heatSink_->IsShown()) heatSink_->UpdateEnableState();
                                             });
  frame.SetCommand(kCmdParts, [this] { Present(*partsNew_, [this] { partsNew_->ShowFilled(); }); });
  frame.SetCommand(kCmdThermalVia, [this] {
    Present(*viaNew_, [this] {
      services_.SetMouseMode(mouse_modes::kViaBlock);
      viaNew_->ShowFilled();
    });
  });
  frame.SetCommand(kCmdWiring, [this] { Present(*wiringNew_, [this] { wiringNew_->ShowFilled(); }); });
  frame.SetCommand(kCmdCutPcb, [this] { Present(*cutoutNew_, [this] { cutoutNew_->ShowFilled(); }); });
  frame.SetCommand(kCmdEnclosure, [this] {
    Present(*enclosure_, [this] {
      enclosure_->Open();
      enclosure_->Show();
    });
  });
  frame.SetCommand(kCmdHeatSink, [this] { OpenHeatSinkCommand(); });
}

void EditDialogSet::OpenHeatSinkCommand() {
  HideAll();
  const BoardSettings& s = services_.doc().Settings;
  if (s.CurLayer != 0 && s.CurLayer != s.Dialog_LayerNum - 1) {
    services_.ShowMessage(UiMessage::Key("$INFUSEEDG"));
    return;
  }
  Present(*heatSink_, [this] { heatSink_->ShowFor(nullptr); });
}

EditDialogSet::~EditDialogSet() {
  settings_.Reset();
  SetObjectDialogs(nullptr);
  for (wxWindow* dialog : All()) delete dialog;
}

std::vector<wxWindow*> EditDialogSet::All() const {
  return {partsNew_,  partsProp_,  partsCopy_, viaNew_,    viaProp_,
          wiringNew_, wiringProp_, cutoutNew_, enclosure_, heatSink_};
}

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
  for (wxWindow* dialog : All()) dialog->Hide();
}

void EditDialogSet::EndDrawing() {
  for (EditDialog* dialog : std::initializer_list<EditDialog*>{wiringNew_, cutoutNew_, viaNew_}) {
    if (dialog->IsShown()) dialog->CloseAsUser();
  }
}

void EditDialogSet::OpenModify(CPartObj& object) {
  if (object.HasTag(tags::kPart)) Open(ObjectDialog::PartSettings, &object);
  else if (object.HasTag(tags::kViaBlock)) Open(ObjectDialog::ViaSettings, &object);
  else if (object.HasTag(tags::kWiringArea)) Open(ObjectDialog::WiringSettings, &object);
}

void EditDialogSet::OpenCopy() {
  Present(*partsCopy_, [this] { partsCopy_->ShowFilled(); });
}

void EditDialogSet::RefreshShown() {
  if (partsProp_->IsShown()) partsProp_->Refresh();
  if (viaProp_->IsShown()) viaProp_->Refresh();
  if (wiringProp_->IsShown()) wiringProp_->Refresh();
  if (cutoutNew_->IsShown()) cutoutNew_->Refresh();
  heatSink_->Refresh();  // also hidden: the view asks it for its sink
}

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

bool EditDialogSet::Available(ObjectDialog which) const { return DialogOf(which) != nullptr; }

bool EditDialogSet::Visible(ObjectDialog which) const {
  const wxWindow* dialog = DialogOf(which);
  return dialog && dialog->IsShown();
}

void EditDialogSet::Open(ObjectDialog which, CPartObj* object) {
  switch (which) {
    case ObjectDialog::PartSettings:
      Present(*partsProp_, [&] {
        partsProp_->ShowFor(object && object->HasTag(tags::kPart) ? static_cast<CPartObj_Part*>(object) : nullptr);
      });
      break;
    case ObjectDialog::WiringSettings:
      Present(*wiringProp_, [&] {
        wiringProp_->ShowFor(object && object->HasTag(tags::kWiringArea) ? static_cast<CPartObj_HaisenBox*>(object)
                                                                         : nullptr);
      });
      break;
    case ObjectDialog::ViaSettings:
      Present(*viaProp_, [&] {
        viaProp_->ShowFor(object && object->HasTag(tags::kViaBlock) ? static_cast<CPartObj_Beer*>(object) : nullptr);
      });
      break;
    case ObjectDialog::TranslateCopy: OpenCopy(); break;
    case ObjectDialog::BoardCut:
      Present(*cutoutNew_, [this] {
        cutoutNew_->Refresh();
        cutoutNew_->Show();
      });
      break;
    case ObjectDialog::HeatSink:
      Present(*heatSink_, [&] {
        heatSink_->ShowFor(object && object->HasTag(tags::kCool) ? static_cast<CPartObj_Cool*>(object) : nullptr);
      });
      break;
  }
}

void EditDialogSet::Follow(ObjectDialog which, CPartObj& object) {
  // The heat-sink dialog takes the sink as its current one even while hidden.
  if (which == ObjectDialog::HeatSink && object.HasTag(tags::kCool)) {
    heatSink_->Follow(static_cast<CPartObj_Cool&>(object));
    return;
  }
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
  if (cutoutNew_->IsShown()) cutoutNew_->Refresh();
}

CPartObj* EditDialogSet::CurrentHeatSink() { return heatSink_->CurrentSink(); }

bool EditDialogSet::NewWiringRatioRefused() const { return wiringNew_->IsShown() && wiringNew_->RatioRefused(); }
