// The board size and constitution dialog in the running program: opened from the
// button bar, filled by typed input, confirmed; the new board then calculates.
#include <glib-object.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/textctrl.h>

#include <cmath>
#include <functional>

#include "gui/app/button_bar.h"
#include "gui/widgets/image_button.h"
#include "gui/app/kalvo_app.h"
#include "gui/app/main_frame.h"
#include "gui/dialogs/board_dialog.h"
#include "gui/dialogs/material_dialog.h"
#include "model/obj_component.h"
#include "model/object_creation.h"
#include "run/run_driver.h"
#include "tests/gui/ui_script.h"
#include "tests/support/startup_fixture.h"

using namespace board_ids;

namespace {

// Pixels of a colour in what `draw` paints on a bitmap of `size`.
int CountDrawn(const wxSize& size, const std::function<void(wxDC&)>& draw, unsigned char r, unsigned char g,
               unsigned char b) {
  wxBitmap bitmap(size);
  {
    wxMemoryDC dc(bitmap);
    draw(dc);
  }
  const wxImage image = bitmap.ConvertToImage();
  int count = 0;
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x)
      count += image.GetRed(x, y) == r && image.GetGreen(x, y) == g && image.GetBlue(x, y) == b;
  return count;
}

// Pixels of a field's text scrolled out of sight on its left: with the caret at the
// end, more than nothing where the field is narrower than its text.
int TextScrolledOutOfSight(wxTextCtrl* edit) {
  int offset = -1;
  g_object_get(G_OBJECT(edit->GetHandle()), "scroll-offset", &offset, nullptr);
  return offset;
}

wxString TextOf(wxWindow* window) { return static_cast<wxTextCtrl*>(window)->GetValue(); }

double HottestPart(const Document& doc) {
  double hottest = -1e300;
  for (const auto& layer : doc.Layers)
    for (const auto& object : layer->Objects)
      if (object->HasTag(tags::kPart)) hottest = std::max(hottest, object->ResultTmax);
  return hottest;
}

// Closes the main frame when the test ends, also after a failed assertion.
struct CloseAtEnd {
  CMainFrame& frame;
  ~CloseAtEnd() {
    frame.Close(true);
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
  }
};

class BoardDialogOnScreen : public StartupFixture {};

}  // namespace

TEST_F(BoardDialogOnScreen, ANewBoardMadeInTheDialogIsCalculated) {
  KalvoApp app;
  ASSERT_TRUE(app.InitInstance({"kalvo", "/nosplash"}, inputs_, config_));
  CMainFrame& frame = *app.mainFrame();
  const CloseAtEnd closer{frame};
  Document& doc = frame.doc;
  frame.frameEnv.CALC_NUM = 1;
  frame.ApplyFrameEnv();
  CWndButtonPush* sizeButton = frame.buttonBar()->imageButton(kCmdSizeAndConstitution);
  ASSERT_TRUE(sizeButton->buttonEnabled());
  ASSERT_FALSE(frame.buttonBar()->imageButton(kCmdResult)->buttonEnabled());  // no board yet

  UiScript script;
  CDialogGeometry* dialog = nullptr;
  CDialogMATE* material = nullptr;
  const auto in = [&](int id) { return [&dialog, id] { return dialog->FindWindow(id); }; };
  script.WaitFor(dialog)
      .Do([&] {
        EXPECT_EQ(dialog->GetSize().y,
                  std::max(BoardDialogHeight(4, frame.GetDPI().x / 96.0), dialog->GetBestSize().y));
      })
      .Type(in(kSizeX), "120")
      .Type(in(kSizeY), "80")
      .Do([&] {
        EXPECT_EQ(TextOf(dialog->FindWindow(kMeshSize)), "2");  // suggested for 120 x 80
        EXPECT_EQ(TextOf(dialog->FindWindow(kGridWidth)), "1");
      })
      .Choose(in(kLayerCount), "8")
      .Do([&] {
        EXPECT_EQ(dialog->bandControls().size(), 4u * 15);
        EXPECT_NE(dialog->FindWindow(kThicknessEdit + 14), nullptr);
      })
      .Choose(in(kLayerCount), "4")
      .Do([&] {
        EXPECT_EQ(dialog->bandControls().size(), 4u * 7);
        EXPECT_EQ(dialog->FindWindow(kThicknessEdit + 7), nullptr);
        EXPECT_TRUE(dialog->FindWindow(kCoverageEdit + 2)->IsShown());
        EXPECT_FALSE(dialog->FindWindow(kCoverageEdit + 3)->IsShown());
      })
      .Type(in(kThickness), "1.6002")  // an IDF board's thickness
      .Do([&] {
        for (int k = 1; k < 7; k += 2)
          static_cast<wxTextCtrl*>(dialog->FindWindow(kThicknessEdit + k))->SetInsertionPointEnd();
      })
      .Do([&] {
        // Each insulation field shows the whole of the length the dialog writes in it, in
        // the digits lengths are shown with, and its unit stands clear of the coverage column.
        for (int k = 1; k < 7; k += 2) {
          auto* edit = static_cast<wxTextCtrl*>(dialog->FindWindow(kThicknessEdit + k));
          EXPECT_EQ(edit->GetValue().utf8_string(), "0.486733") << k;
          EXPECT_EQ(TextScrolledOutOfSight(edit), 0) << k;
          wxWindow* unit = dialog->FindWindow(kThicknessUnit + k);
          EXPECT_GT(unit->GetRect().x, edit->GetRect().GetRight()) << k;
          EXPECT_LE(unit->GetRect().x + unit->GetTextExtent("mm").x, dialog->FindWindow(kCoverageEdit + k)->GetRect().x)
              << k;
        }
      })
      .Type(in(kCoverageEdit), "60")
      .Do([&] {
        // What the two panels paint: the board in green, the layer bars in yellow and
        // green; and each band's fields beside its label in the picture.
        wxWindow* sketch = dialog->FindWindow(kSketchArea);
        wxWindow* stack = dialog->FindWindow(kStackArea);
        const auto drawSketch = [&](wxDC& dc) { dialog->DrawBoardSketch(dc, sketch->GetClientSize()); };
        const auto drawStack = [&](wxDC& dc) { dialog->DrawStackPanel(dc, stack->GetClientSize()); };
        EXPECT_GT(CountDrawn(sketch->GetClientSize(), drawSketch, 0, 136, 0), 5000);
        EXPECT_GT(CountDrawn(stack->GetClientSize(), drawStack, 255, 255, 0), 4 * 3000);
        EXPECT_GT(CountDrawn(stack->GetClientSize(), drawStack, 0, 136, 0), 3 * 6000);
        std::vector<PixelRect> bands;
        wxBitmap scratch(stack->GetClientSize());
        wxMemoryDC dc(scratch);
        dialog->DrawStackPanel(dc, stack->GetClientSize(), &bands);
        ASSERT_EQ(bands.size(), 7u);
        for (int k = 0; k < 7; ++k) {
          const wxRect edit = dialog->FindWindow(kThicknessEdit + k)->GetRect();
          EXPECT_EQ(edit.y, bands[k].top) << k;
          EXPECT_EQ(edit.x, bands[k].left) << k;
          EXPECT_EQ(dialog->FindWindow(kCoverageEdit + k)->GetRect().x, bands[k].right) << k;
          if (k > 0) {
            EXPECT_GT(bands[k].top, bands[k - 1].bottom) << k;  // top to bottom, apart
          }
        }
        EXPECT_LE(bands.back().bottom, stack->GetClientSize().y);
      })
      .Click(in(kMaterial))
      .WaitFor(material)
      .Type([&] { return material->FindWindow(1041); }, "0.4")
      .Click([&] { return material->FindWindow(wxID_OK); })
      .Then("material set", [&] { return doc.Settings.ZETUEN_R == 0.4; })
      .Do([&] { EXPECT_EQ(doc.Settings.HAISEN_R, 398); })  // untouched
      .Click(in(wxID_OK));
  script.Start();
  sizeButton->OnPress();
  sizeButton->OnRelease();  // runs the dialog until the script has confirmed it
  ASSERT_TRUE(script.Succeeded()) << script.Failure();
  ASSERT_EQ(doc.LayerCount(), 4);
  EXPECT_EQ(doc.Settings.isDoneInit, 1);
  EXPECT_EQ(doc.Settings.Dialog_LayerDX, 120);
  EXPECT_EQ(doc.Settings.Dialog_LayerDY, 80);
  EXPECT_EQ(doc.Settings.MeshWidth, 2);
  EXPECT_EQ(doc.Layers[0]->BaseCuRatio, 60);
  EXPECT_EQ(doc.Settings.Case_DX, 150);
  ASSERT_TRUE(frame.buttonBar()->imageButton(kCmdResult)->buttonEnabled());

  // A powered part made by the model's own operation, then Result.
  const Created<CPartObj_Part> made = CreatePart(doc);
  ASSERT_TRUE(made.ok());
  CPartObj_Part* part = made.object;
  part->PositionX = 50, part->PositionY = 30;
  part->ParameterHEAT = 2;
  part->ParameterUSEHEAT = 1;
  doc.Changes.Commit(Change::Objects);
  wxCommandEvent press(wxEVT_BUTTON, kCmdResult);
  press.SetEventObject(frame.buttonBar());
  frame.buttonBar()->ProcessWindowEvent(press);
  EXPECT_EQ(doc.Settings.DrawResult, 1);
  EXPECT_GT(HottestPart(doc), doc.Settings.AtmsTemp + 1);
  EXPECT_LT(HottestPart(doc), 1000);
}
