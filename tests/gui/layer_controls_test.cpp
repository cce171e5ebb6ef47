// The control strip, the layer lists and the stack-up painters in a running main
// frame on a two-layer board.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

#include <string>
#include <vector>

#include "gui/app/control_strip.h"
#include "shell/layer_controls.h"
#include "gui/app/layer_panel.h"
#include "gui/widgets/layer_stack_painter.h"
#include "gui/app/main_frame.h"
#include "gui/app/model_tree_pane.h"
#include "gui/app/report_images.h"
#include "tests/gui/main_frame_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_board.h"
#include "gui/view/gl_view.h"

namespace {

// Puts a choice into the layer combo or clicks on the layer lists, then compares the document's
// settings, the tree and drawn pixels with what that input should give. SetUp loads the
// "enclosure" example for each test, so the bands and combo entries used by number are those of
// its two layers. Click points and sampled pixels are worked out with LayerStackBands or
// LayerPanelBands, and the sizes passed there have to repeat those of the window or painter under
// test. The painter and image tests also build documents of their own, with other layer counts.
class LayerControlsOnScreen : public MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    strip_ = frame_->controlStrip();
    ASSERT_NE(strip_, nullptr);
    LoadExample("enclosure");
  }

  // A choice in the combo, as the toolkit reports it.
  void Choose(const std::string& entry) {
    // The combo is asked for the entry by its text, so a test names a side and not its index. The
    // assertion for an unknown entry leaves only Choose, and the calling test runs on.
    wxChoice* combo = strip_->layerCombo();
    const int index = combo->FindString(wxString::FromUTF8(entry));
    ASSERT_NE(index, wxNOT_FOUND) << entry;
    combo->SetSelection(index);
    // SetSelection on a wxChoice sends no event, so the event is built by hand and given to the
    // combo's own handlers. Without it the entry would change and the program would not hear of
    // it.
    wxCommandEvent event(wxEVT_CHOICE, combo->GetId());
    event.SetEventObject(combo);
    event.SetInt(index);
    combo->ProcessWindowEvent(event);
    Settle();
  }

  CWndCtrl* strip_ = nullptr;
};

// The frame and the painters without the pointer: these run beside other tests.
using LayerControlsInFrame = LayerControlsOnScreen;

}  // namespace

TEST_F(LayerControlsInFrame, ChoosingTheSecondLayersPartsSideMovesViewAndTreeThere) {
  Document& doc = frame_->doc;
  wxChoice* combo = strip_->layerCombo();
  // Two layers with two sides each make four entries, the parts sides outermost. Later checks use
  // these positions: 2 is the wiring of the second layer and 3 its parts.
  ASSERT_EQ(combo->GetCount(), 4u);
  EXPECT_EQ(combo->GetString(0), "L1 Part");
  EXPECT_EQ(combo->GetString(1), "L1");
  EXPECT_EQ(combo->GetString(2), "L2");
  EXPECT_EQ(combo->GetString(3), "L2 Part");
  EXPECT_EQ(combo->GetSelection(), 0);  // a loaded project starts on the first entry

  // The part is found by its position, second from the end, so the name is checked before anything
  // is built on it.
  CPartObj& ic = doc.Layers[0]->Object(doc.Layers[0]->GetObjectCount() - 2);
  ASSERT_EQ(ic.LongName, "IC1");
  ic.SetSelect(1);
  GetHost().RebuildModelTree();
  const wxColour fill(ic.ColorR * 255, ic.ColorG * 255, ic.ColorB * 255);
  // Counted while the part is selected, as the measure for the count after the change. With only a
  // handful of pixels here, the later comparison with half of them would prove little.
  const int filled = ViewPixelsNear(fill);
  ASSERT_GT(filled, 100);

  int hidden = 0;
  strip_->hideObjectDialogs = [&] { ++hidden; };
  Choose("L2 Part");
  EXPECT_EQ(doc.Settings.CurLayer, 1);
  EXPECT_EQ(doc.Layers[1]->UsePartsOnly, 1);
  EXPECT_EQ(doc.Layers[1]->UseHaisenOnly, 0);
  EXPECT_EQ(ic.isSelect, 0);
  EXPECT_EQ(hidden, 1);
  // The tree shows the selection gone; the view draws the first layer's parts unfilled.
  CCOLORMTREEDATA* row = frame_->modelTree()->TreeCtrl->tree().root()->FindByText("Part.L1.IC1");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->Selected, 0);
  EXPECT_LT(ViewPixelsNear(fill), filled / 2);

  // The entry of the active side follows a change made elsewhere.
  strip_->SetActiveLayer(1, 0);
  // The first argument above is the layer counted from 0, the second the side, 0 for wiring and 1
  // for parts. So (1, 0) must give entry 2 and (1, 1) entry 3.
  strip_->SelectActiveLayerEntry();
  EXPECT_EQ(combo->GetSelection(), 2);
  strip_->SetActiveLayer(1, 1);
  strip_->SelectActiveLayerEntry();
  EXPECT_EQ(combo->GetSelection(), 3);
}

TEST_F(LayerControlsOnScreen, FloatingListTogglesDisplayAndCtrlAddsASide) {
  Document& doc = frame_->doc;
  // The layout with the control strip (the other one docks the list instead).
  doc.Settings.ShowMsgWindow2 = 0;
  frame_->LayoutPanes();
  Settle(60);
  ClickAt(strip_->layerListButton(), wxPoint(10, 10));
  CWndLayers* list = frame_->floatingLayerList();
  wxWindow* window = wxGetTopLevelParent(list);
  ASSERT_TRUE(window->IsShown());
  const wxRect placed = window->GetScreenRect();
  // GetRight is the last column inside a wxRect, hence the + 1 for the edge itself. The list ends
  // flush with the frame, and its height on this board is 40 * 2 + 100 = 180 pixels.
  EXPECT_EQ(placed.GetRight() + 1, frame_->GetScreenRect().GetRight() + 1);
  EXPECT_EQ(placed.height, 40 * 2 + 100);
  EXPECT_EQ(placed.y, strip_->layerListButton()->GetScreenPosition().y + 30);

  // The display icon of the first layer's wiring, left of the centre line.
  const wxSize client = list->GetClientSize();
  const int top = LayerPanelHeaderHeight(1.0);
  // The bands start below the panel's header and come in the order L1 parts, L1 wiring,
  // insulation, L2 wiring, with the L2 parts last. The side is checked before clicking, so a
  // changed order stops the test here.
  const auto bands = LayerStackBands(2, 0, top, client.x, LayerPanelStackHeight(2, 1.0, client.y), true, 13, 1.0);
  const StackBand& l1 = bands[1];
  ASSERT_EQ(l1.side, 0);
  const int middleY = (l1.top + l1.bottom) / 2;
  ClickAt(list, wxPoint(client.x / 2 - 6, middleY));
  EXPECT_EQ(doc.Layers[0]->isDrawOthers, 0);
  EXPECT_EQ(doc.Settings.CurLayer, 0);
  // The same point once more must bring the wiring back, which shows that the icon toggles and
  // does not merely hide.
  ClickAt(list, wxPoint(client.x / 2 - 6, middleY));
  EXPECT_EQ(doc.Layers[0]->isDrawOthers, 1);

  // The second layer's parts side, then Ctrl on its wiring label: both sides active.
  const StackBand& l2Parts = bands.back();
  ClickAt(list, wxPoint(client.x * 3 / 4, (l2Parts.top + l2Parts.bottom) / 2));
  EXPECT_EQ(doc.Settings.CurLayer, 1);
  EXPECT_EQ(strip_->layerCombo()->GetSelection(), 3);
  const StackBand& l2Wiring = bands[3];
  ASSERT_EQ(l2Wiring.side, 0);
  // The last argument holds Ctrl down. The click adds the wiring to the parts side already active,
  // and as no combo entry stands for both sides together, the combo ends with no selection.
  ClickAt(list, wxPoint(client.x * 3 / 4, (l2Wiring.top + l2Wiring.bottom) / 2), true);
  EXPECT_EQ(doc.Layers[1]->UsePartsOnly, 1);
  EXPECT_EQ(doc.Layers[1]->UseHaisenOnly, 1);
  EXPECT_EQ(strip_->layerCombo()->GetSelection(), wxNOT_FOUND);
}

TEST_F(LayerControlsInFrame, PaintedStackHasTheColoursOfItsBars) {
  const LayerStackStyle style = LayerStackStyle::Make(1.0, app_.state().Fonts, 1);
  const auto paint = [&](const Document& doc, int n, std::vector<wxRect>* rects, bool docked) {
    wxBitmap bitmap(300, 200, 24);
    {
      // The inner block ends the life of the memory DC before the bitmap is converted, since a
      // bitmap should not be read while still selected into a DC. The black background makes
      // untouched pixels recognisable, which the one-layer check relies on.
      wxMemoryDC dc(bitmap);
      dc.SetBackground(*wxBLACK_BRUSH);
      dc.Clear();
      if (docked) DrawLayerStackParts(dc, doc, style, 20, 300, 180, n, -1, -1);
      else DrawLayerStack(dc, doc, style, 0, 0, 300, 200, n, rects, false, false, true, -1, -1);
    }
    return bitmap.ConvertToImage();
  };
  const auto is = [](const wxImage& image, int x, int y, int r, int g, int b) {
    return image.GetRed(x, y) == r && image.GetGreen(x, y) == g && image.GetBlue(x, y) == b;
  };
  const Document& doc = frame_->doc;
  std::vector<wxRect> rects;
  wxImage image = paint(doc, 2, &rects, false);
  const auto bands = LayerStackBands(2, 0, 0, 300, 200, false, 0, 1.0);
  const auto middle = [](const StackBand& b) { return wxPoint((b.barLeft + b.barRight) / 2, (b.top + b.bottom) / 2); };
  EXPECT_TRUE(is(image, middle(bands[1]).x, middle(bands[1]).y, 255, 255, 0));  // L1 wiring
  EXPECT_TRUE(is(image, middle(bands[2]).x, middle(bands[2]).y, 0, 136, 0));    // its insulation
  EXPECT_TRUE(is(image, middle(bands[0]).x, middle(bands[0]).y, 0x88, 0x88, 0x88));
  EXPECT_TRUE(is(image, 299, 199, 255, 255, 255));
  ASSERT_EQ(rects.size(), 3u);
  // The rectangles handed back form one column: a common left edge beyond the middle at 150,
  // reaching to the right edge of the 300 pixel bitmap.
  for (const wxRect& r : rects) {
    EXPECT_EQ(r.x, rects[0].x);
    EXPECT_EQ(r.GetRight() + 1, 300);
    EXPECT_GT(r.x, 150);
  }

  // One layer: nothing; sixteen layers, and more layers asked for than the board has:
  // painted without reading past any array.
  image = paint(doc, 1, nullptr, false);
  EXPECT_TRUE(is(image, 150, 100, 0, 0, 0));
  Document sixteen;
  AddLayers(sixteen, 16);
  paint(sixteen, 16, &rects, false);
  paint(sixteen, 16, nullptr, true);
  paint(doc, 5, nullptr, true);
  paint(doc, 5, nullptr, false);

  // The docked diagram: the active side's band in the selection colour.
  const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
  strip_->SetActiveLayer(1, 0);
  image = paint(doc, 2, nullptr, true);
  // Top 20, width 300 and height 180 repeat what the docked painter was given above. Band 3 is the
  // second layer's wiring, just made active, and band 1 the first layer's, which must stay white.
  const auto docked = LayerPanelBands(2, 20, 300, 180, style.IconWidth());
  EXPECT_TRUE(
      is(image, 295, (docked[3].top + docked[3].bottom) / 2, highlight.Red(), highlight.Green(), highlight.Blue()));
  EXPECT_TRUE(is(image, 295, (docked[1].top + docked[1].bottom) / 2, 255, 255, 255));
}

TEST_F(LayerControlsOnScreen, DockedPanelSelectsSidesWithItsOwnZones) {
  Document& doc = frame_->doc;
  doc.Settings.ShowMsgWindow2 = 1;
  frame_->LayoutPanes();
  Settle(60);
  CWndLayers* panel = frame_->dockedLayerList();
  ASSERT_TRUE(panel->IsShownOnScreen());
  const wxSize client = panel->GetClientSize();
  const auto bands =
      LayerPanelBands(2, LayerPanelHeaderHeight(1.0), client.x, LayerPanelStackHeight(2, 1.0, client.y), 13);
  const StackBand& l2Wiring = bands[3];
  // Near the right edge a click chooses the side. Without Ctrl the wiring becomes the only active
  // side, so the combo can show it as entry 2.
  ClickAt(panel, wxPoint(client.x - 20, (l2Wiring.top + l2Wiring.bottom) / 2));
  EXPECT_EQ(doc.Settings.CurLayer, 1);
  EXPECT_EQ(doc.Layers[1]->UseHaisenOnly, 1);
  EXPECT_EQ(doc.Layers[1]->UsePartsOnly, 0);
  EXPECT_EQ(strip_->layerCombo()->GetSelection(), 2);
  // Its icon column switches the display of the parts.
  const StackBand& l1Parts = bands[0];
  ClickAt(panel, wxPoint(16, (l1Parts.top + l1Parts.bottom) / 2));
  EXPECT_EQ(doc.Layers[0]->isDrawParts, 0);
}

TEST_F(LayerControlsInFrame, ConstitutionImageIsA400PixelBmpOfTheStack) {
  const LayerStackStyle style = LayerStackStyle::Make(1.0, app_.state().Fonts, 1);
  TempDir dir;
  // Puts together a little-endian 32-bit number. The casts to unsigned char keep bytes from 0x80
  // up from turning negative, and the top byte is widened before its shift. A width of 400 is
  // stored as 0x90 0x01 0 0, giving 144 + 256.
  const auto header = [](const std::string& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8 |
                                      static_cast<unsigned char>(bytes[at + 2]) << 16 |
                                      static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24);
  };
  struct Case {
    int layers;
    std::uint32_t height;
  };
  // The expected height is 100 pixels plus 30 for each layer, so a board without layers still
  // gives an image.
  for (const Case c : {Case{4, 220}, Case{1, 130}, Case{0, 100}}) {
    Document doc;
    AddLayers(doc, c.layers);
    const std::string path = (dir / ("img" + std::to_string(c.layers) + ".bmp")).string();
    ASSERT_TRUE(WriteConstitutionImage(path, doc, style)) << c.layers;
    const std::string bytes = TempDir::Read(path);
    ASSERT_GE(bytes.size(), 54u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(header(bytes, 18), 400u);
    EXPECT_EQ(header(bytes, 22), c.height);
    // The BMP headers take 54 bytes, with width at 18 and height at 22. A row of 400 pixels at
    // three bytes is 1200 bytes, a multiple of four and so without padding; four layers make 54 +
    // 1200 * 220 = 264054 bytes.
    EXPECT_EQ(bytes.size(), 54u + 1200u * c.height);
  }
  // The image holds the painted stack: the bar of the first wiring layer is yellow.
  wxImage image;
  ASSERT_TRUE(image.LoadFile((dir / "img4.bmp").string(), wxBITMAP_TYPE_BMP));
  const StackBand wiring = LayerStackBands(4, 0, 0, 400, 220, false, 0, 1.0)[1];
  const wxPoint middle((wiring.barLeft + wiring.barRight) / 2, (wiring.top + wiring.bottom) / 2);
  EXPECT_EQ(image.GetRed(middle.x, middle.y), 255);
  EXPECT_EQ(image.GetGreen(middle.x, middle.y), 255);
  EXPECT_EQ(image.GetBlue(middle.x, middle.y), 0);

  // Thicknesses fit in the image: nothing reaches its right edge, and the insulating
  // layers' thicknesses are there beside their bars.
  for (const int language : {1, 0}) {
    Document doc;
    AddLayers(doc, 4);
    // A third of 1.46 has no short decimal form, so it makes a long label for the fit to be tested
    // with.
    for (auto& layer : doc.Layers) layer->WidthZetuenZ = 1.46 / 3;
    const std::string path = (dir / "long.bmp").string();
    ASSERT_TRUE(WriteConstitutionImage(path, doc, LayerStackStyle::Make(1.0, app_.state().Fonts, language)));
    ASSERT_TRUE(image.LoadFile(path, wxBITMAP_TYPE_BMP));
    const auto dark = [&](int x, int y) {
      return image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 300;
    };
    for (int y = 0; y < image.GetHeight(); ++y) {
      for (int x = 396; x < 400; ++x)
        ASSERT_FALSE(dark(x, y)) << "language " << language << " (" << x << ", " << y << ")";
    }
    for (const StackBand& band : LayerStackBands(4, 0, 0, 400, 220, false, 0, 1.0)) {
      // Insulating bands have a negative side, so wiring and parts are passed over. Dark pixels in
      // columns 330 to 395 count as label text, and more than 20 are wanted in each band.
      if (band.side >= 0) continue;
      int text = 0;
      for (int y = band.top; y < band.bottom; ++y) {
        for (int x = 330; x < 396; ++x) text += dark(x, y) ? 1 : 0;
      }
      EXPECT_GT(text, 20) << "language " << language << ", insulating layer " << band.layer + 1;
    }
  }

  Document doc;
  AddLayers(doc, 2);
  // The folder "missing" does not exist. The writer has to report the failure and not claim an
  // image.
  EXPECT_FALSE(WriteConstitutionImage((dir / "missing/img1.bmp").string(), doc, style));
  doc.Layers[0]->WidthHaisenZ = 0.035;  // 35.000000000000004 um in binary
  doc.Layers[0]->WidthZetuenZ = 1.46 / 3;
  // The index counts wiring and insulation alternately: 0 is the first layer's wiring, 1 the
  // insulation below it. Both are stored in millimetres, but 0.035 is shown in micrometres while
  // 0.48666... stays in millimetres, rounded to 0.486667.
  EXPECT_EQ(ConstitutionThicknessLabel(doc, 0), "35 \u03bcm");
  EXPECT_EQ(ConstitutionThicknessLabel(doc, 1), "0.486667 mm");
}
