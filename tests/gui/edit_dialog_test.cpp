// The window half of the dialog foundation, in the running program: a modeless edit
// dialog over the main frame hides instead of going away, the form binder copies a
// form to the controls and the user's typing back, and the modal dialogs' OK and
// Cancel row speaks the interface's language.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <functional>

#include "gui/app/kalvo_app.h"
#include "gui/app/main_frame.h"
#include "gui/dialogs/edit_dialog.h"
#include "gui/dialogs/environment_dialog.h"
#include "gui/dialogs/form_binder.h"
#include "gui/dialogs/material_dialog.h"
#include "gui/dialogs/part_dialogs.h"
#include "model/host.h"
#include "tests/support/startup_fixture.h"

namespace {

enum { kSizeEdit = 1012, kAutoCheck = 1159, kCountList = 1011 };

class SampleDialog : public EditDialog {
 public:
  explicit SampleDialog(wxWindow* parent) : EditDialog(parent, "$SZCSTT"), binder(*this) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    edit = new wxTextCtrl(this, kSizeEdit);
    sizer->Add(edit);
    sizer->Add(new wxCheckBox(this, kAutoCheck, "$AUTOSIZE"));
    sizer->Add(new wxChoice(this, kCountList));
    SetSizer(sizer);
    FinishControls();
    edit->Bind(wxEVT_TEXT, [this](wxCommandEvent& e) {
      if (binder.Writing()) return;
      binder.Read(e.GetId(), form);
      ++userEdits;
    });
  }

  FormBinder binder;
  FormState form;
  wxTextCtrl* edit = nullptr;
  int userEdits = 0;
};

class EditDialogFoundation : public StartupFixture {};

}  // namespace

TEST_F(EditDialogFoundation, HidesOnCloseAndBindsItsForm) {
  KalvoApp app;
  ASSERT_TRUE(app.InitInstance({"kalvo", "/nosplash"}, inputs_, config_));
  CMainFrame& frame = *app.mainFrame();
  auto* dialog = new SampleDialog(&frame);
  EXPECT_EQ(dialog->GetTitle().utf8_string(), TranslateText("$SZCSTT"));  // the caption's key, translated
  EXPECT_NE(TranslateText("$SZCSTT"), "$SZCSTT");
  EXPECT_FALSE(dialog->IsShown());

  dialog->form.SetNumber(kSizeEdit, 123.45, NumberStyle::G4);
  dialog->form.SetChecked(kAutoCheck, true);
  dialog->form.SetItems(kCountList, {"2", "4"});
  dialog->form.SetSelection(kCountList, 1);
  dialog->form.Enable(kAutoCheck, false);
  dialog->binder.Write(dialog->form);
  EXPECT_EQ(dialog->edit->GetValue(), "123.5");
  EXPECT_EQ(dialog->userEdits, 0);  // the binder's own write is not the user's
  EXPECT_TRUE(static_cast<wxCheckBox*>(dialog->FindWindow(kAutoCheck))->GetValue());
  EXPECT_FALSE(dialog->FindWindow(kAutoCheck)->IsEnabled());
  EXPECT_EQ(static_cast<wxChoice*>(dialog->FindWindow(kCountList))->GetStringSelection(), "4");
  EXPECT_EQ(dialog->form.Real(kSizeEdit), 123.45);

  dialog->Show();
  dialog->edit->SetValue("80");  // as typed: a text event
  EXPECT_EQ(dialog->userEdits, 1);
  EXPECT_EQ(dialog->form.Real(kSizeEdit), 80);

  dialog->Close();  // the close box
  wxTheApp->ProcessPendingEvents();
  EXPECT_FALSE(dialog->IsShown());
  const wxWindowList& children = frame.GetChildren();
  EXPECT_NE(children.Find(dialog), nullptr);  // still there, ready to show again

  frame.Close(true);
  wxTheApp->ProcessPendingEvents();
  wxTheApp->ProcessIdle();
}

// The modal dialogs' OK and Cancel buttons over the Japanese interface: Cancel is
// translated in every one of them.
TEST_F(EditDialogFoundation, TheOkCancelRowOfModalDialogsIsTranslated) {
  inputs_.systemLanguageId = 1041;
  KalvoApp app;
  ASSERT_TRUE(app.InitInstance({"kalvo", "/nosplash"}, inputs_, config_));
  CMainFrame& frame = *app.mainFrame();
  ASSERT_EQ(GetHost().UiLanguage(), 0);
  const std::string cancel = "\xE3\x82\xAD\xE3\x83\xA3\xE3\x83\xB3\xE3\x82\xBB\xE3\x83\xAB";  // キャンセル
  ASSERT_EQ(TranslateText("$CANCEL"), cancel);
  struct Made {
    const char* name;
    std::function<wxDialog*()> make;
  };
  const Made dialogs[] = {
      {"material", [&] { return new CDialogMATE(&frame, MaterialValues{}); }},
      {"environment", [&] { return new CDialogEnv(&frame, EnvironmentValues{}); }},
      {"placement rotation", [&] { return new CDialogLocate(&frame, 0); }},
  };
  for (const Made& made : dialogs) {
    wxDialog* dialog = made.make();
    ASSERT_NE(dialog->FindWindow(wxID_OK), nullptr) << made.name;
    ASSERT_NE(dialog->FindWindow(wxID_CANCEL), nullptr) << made.name;
    EXPECT_EQ(dialog->FindWindow(wxID_OK)->GetLabel().utf8_string(), "OK") << made.name;
    EXPECT_EQ(dialog->FindWindow(wxID_CANCEL)->GetLabel().utf8_string(), cancel) << made.name;
    dialog->Destroy();
  }
  wxTheApp->ProcessPendingEvents();

  frame.Close(true);
  wxTheApp->ProcessPendingEvents();
  wxTheApp->ProcessIdle();
}
