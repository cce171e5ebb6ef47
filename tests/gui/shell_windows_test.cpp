/*
 * Four independent tests of small windows: the translation of a dialog's texts, the emptying of
 * the message pane, the buttons of the agreement dialog, and the icon's position and mouse
 * reports. Each builds its window, drives it by direct calls or hand-made events, and reads the
 * state back from the controls, so no real pointer or key is involved.
 */
#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "gui/dialogs/agreement_dialog.h"
#include "shell/timed_log.h"
#include "gui/widgets/icon_window.h"
#include "gui/app/msg_pane.h"
#include "gui/widgets/translate_window.h"
#include "tests/support/recording_host.h"

TEST(TranslateWindow, DialogChildrenHeadersAndTabs) {
  RecordingHost host;
  host.texts = {{"$TITLE", "Title"},   {"$OUTER", "Outer"}, {"$INNER", "Inner"},
                {"$IN_BOX", "In box"}, {"$TAB", "Tab"},     {"$NESTED", "Nested"}};
  // Column 11 has a text too, so its header keeping the key later shows the limit on headers and
  // not a missing entry.
  for (int c = 0; c < 12; ++c) host.texts["$C" + std::to_string(c)] = "Column " + std::to_string(c);

  wxDialog dialog(nullptr, wxID_ANY, "$TITLE");
  auto* outer = new wxStaticBox(&dialog, wxID_ANY, "$OUTER");
  // Boxes nested two deep, with a text in the inner one, show that the translation goes down
  // through children of children.
  auto* inner = new wxStaticBox(outer, wxID_ANY, "$INNER");
  auto* inBox = new wxStaticText(inner, wxID_ANY, "$IN_BOX");
  auto* plain = new wxStaticText(&dialog, wxID_ANY, "file.kalvo");
  auto* list = new wxListCtrl(&dialog, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT);
  for (int c = 0; c < 12; ++c) list->AppendColumn("$C" + std::to_string(c));
  auto* book = new wxNotebook(&dialog, wxID_ANY);
  auto* page = new wxPanel(book);
  auto* nested = new wxStaticText(page, wxID_ANY, "$NESTED");
  book->AddPage(page, "$TAB");

  TranslateWindow(&dialog);
  EXPECT_EQ(dialog.GetTitle(), "Title");
  EXPECT_EQ(outer->GetLabel(), "Outer");
  EXPECT_EQ(inner->GetLabel(), "Inner");
  EXPECT_EQ(inBox->GetLabel(), "In box");
  EXPECT_EQ(plain->GetLabel(), "file.kalvo");
  EXPECT_EQ(book->GetPageText(0), "Tab");
  EXPECT_EQ(nested->GetLabel(), "$NESTED");  // a page translates itself
  wxListItem item;
  item.SetMask(wxLIST_MASK_TEXT);
  list->GetColumn(10, item);
  EXPECT_EQ(item.GetText(), "Column 10");
  list->GetColumn(11, item);
  EXPECT_EQ(item.GetText(), "$C11");  // only the first eleven headers
}

TEST(MessagePane, EmptiesItselfBeforeTheLimit) {
  wxFrame frame(nullptr, wxID_ANY, "pane");
  auto* pane = new CWndMsg(&frame);
  // The edit shows a line without its CR.
  const auto shown = [](std::string line) { return line.erase(line.size() - 2, 1); };
  const std::string first = FormatPaneLine(12, "first");
  pane->AppendLine(first);
  EXPECT_EQ(pane->edit()->GetValue(), shown(first));
  // Fills the pane to 20 characters below the limit, so that the next line, with its prefix and CR
  // LF, no longer fits.
  const std::string big(PaneBuffer::kTextLimit - pane->writtenLength() - 20, 'x');
  pane->AppendLine(big);
  // The big line itself still went in; it is the line after it that empties the pane.
  EXPECT_GT(pane->edit()->GetLastPosition(), 1000);
  const std::string after = FormatPaneLine(13, "after the limit");
  pane->AppendLine(after);
  EXPECT_EQ(pane->edit()->GetValue(), shown(after));
  EXPECT_EQ(pane->writtenLength(), after.size());  // counted with its CR LF
}

TEST(AgreementDialog, OkFollowsTheBoxAndReadOnlyShowsNoCancel) {
  RecordingHost host;
  {
    EndUserAgreementDialog dialog(nullptr, false, 1);
    EXPECT_FALSE(dialog.okButton()->IsEnabled());
    EXPECT_TRUE(dialog.cancelButton()->IsShown());
    EXPECT_EQ(dialog.cancelButton()->GetLabel(), "Cancel");
    EXPECT_EQ(dialog.FindWindow(EndUserAgreementDialog::kStatementId)->GetLabel(),
              "I accept the terms of the end-user agreement above.");
    // SetValue sends no event, so the click is made by hand: first the new value, then the event
    // whose handler sets the OK button.
    const auto click = [&](bool value) {
      dialog.acceptBox()->SetValue(value);
      wxCommandEvent event(wxEVT_CHECKBOX, EndUserAgreementDialog::kAcceptId);
      event.SetEventObject(dialog.acceptBox());
      dialog.acceptBox()->ProcessWindowEvent(event);
    };
    click(true);
    EXPECT_TRUE(dialog.okButton()->IsEnabled());
    click(false);
    EXPECT_FALSE(dialog.okButton()->IsEnabled());
  }
  // The last argument picks the language of the statement: 1 gave the English one above, 0 gives
  // the Japanese one.
  EndUserAgreementDialog readOnly(nullptr, true, 0);
  EXPECT_TRUE(readOnly.acceptBox()->GetValue());
  EXPECT_FALSE(readOnly.acceptBox()->IsEnabled());
  EXPECT_TRUE(readOnly.okButton()->IsEnabled());
  EXPECT_FALSE(readOnly.cancelButton()->IsShown());
  EXPECT_EQ(readOnly.FindWindow(EndUserAgreementDialog::kStatementId)->GetLabel(),
            wxString::FromUTF8("上記の使用許諾契約に同意します。"));
}

TEST(IconWindow, CentresThePictureAndReportsTheMouseToItsParent) {
  wxFrame frame(nullptr, wxID_ANY, "icon");
  auto* panel = new wxPanel(&frame);
  std::vector<int> messages;
  // The report arrives as a command event whose integer is the kind of mouse action.
  panel->Bind(EVT_ICON_MOUSE, [&](wxCommandEvent& e) { messages.push_back(e.GetInt()); });
  auto* icon = new CWndIcon(panel, {}, true, 1.5);  // no picture: one background pixel
  EXPECT_EQ(icon->imageSize(), wxSize(1, 1));
  icon->SetSize(0, 0, 41, 21);
  frame.Show();
  // The one-pixel picture is centred: (41 - 1) / 2 = 20 across and (21 - 1) / 2 = 10 down.
  EXPECT_EQ(icon->ImagePosition(), wxPoint(20, 10));

  wxMouseEvent press(wxEVT_LEFT_DOWN);
  icon->ProcessWindowEvent(press);
  wxMouseEvent release(wxEVT_LEFT_UP);
  icon->ProcessWindowEvent(release);
  EXPECT_EQ(messages, (std::vector<int>{CWndIcon::kLeftDown, CWndIcon::kLeftUp}));
  // A capture kept after the release would go on drawing all mouse input to the icon.
  EXPECT_FALSE(icon->HasCapture());
}
