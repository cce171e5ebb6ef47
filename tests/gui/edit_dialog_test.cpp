// The window half of the dialog foundation, in the running program: a modeless edit
// dialog over the main frame hides instead of going away, and the form binder copies
// a form to the controls and the user's typing back.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "app/kalvo_app.h"
#include "app/main_frame.h"
#include "dialogs/edit_dialog.h"
#include "dialogs/form_binder.h"
#include "model/host.h"
#include "tests/support/startup_fixture.h"

namespace {

enum { kSizeEdit = 1012, kAutoCheck = 1159, kCountList = 1011 };

class SampleDialog : public CEditDialog {
 public:
  explicit SampleDialog(wxWindow* parent) : CEditDialog(parent, "$SZCSTT"), binder(*this) {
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
  CVTPCBApp app;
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

  frame.Close();
  wxTheApp->ProcessPendingEvents();
  wxTheApp->ProcessIdle();
}
