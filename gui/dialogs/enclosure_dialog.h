#pragma once
// The enclosure dialog (modeless, made hidden with the frame): the enclosure's size,
// walls, offsets, emissivity, vents and other heat, with the air-temperature estimate
// shown as the fields are filled. Preview, Apply and OK give the fields to the board;
// Cancel and the close box return to the copy taken at the opening or the last Apply.
// An enclosure that is considered but is no box is refused with a message, and the
// dialog stays open on the field to correct.
#include <functional>

#include "forms/enclosure_form.h"
#include "gui/dialogs/edit_dialog.h"
#include "gui/dialogs/form_binder.h"

class Document;

class CDialogCCC : public EditDialog {
 public:
  // The board view's 3-D preview, which Preview switches.
  struct Hooks {
    std::function<void()> togglePreview;  // the 3-D preview on or off
    std::function<bool()> previewOn;
  };
  CDialogCCC(wxWindow* parent, Document& doc, Hooks hooks);

  // The button bar: the copy taken, filled, shown.
  void Open();
  // Filled again from the board (after a load, a board change or parts changed).
  void UpdateControls();
  EnclosureForm& form() { return form_; }

 private:
  void OnCloseRequest() override;
  // Preview, Apply and OK: the fields read; false, after the message and with the
  // field to correct in focus, when they are refused.
  bool FieldsTaken();
  // Apply and OK: the fields given to the board are committed as its settings.
  void Applied();
  void Refresh();
  void EndPreview();

  Document& doc_;
  Hooks hooks_;
  EnclosureForm form_;
  FormBinder binder_;
};
