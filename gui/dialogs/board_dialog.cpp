#include "gui/dialogs/board_dialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "forms/dialog_services.h"
#include "forms/material_form.h"
#include "gui/dialogs/dialog_rows.h"
#include "gui/dialogs/layer_stack_picture.h"
#include "gui/dialogs/material_dialog.h"
#include "gui/widgets/dialog_room.h"
#include "gui/widgets/scroll_bar_room.h"
#include "gui/widgets/translate_window.h"
#include "gui/widgets/window_placement.h"
#include "gui/widgets/window_services.h"
#include "model/document.h"
#include "shell/app_state.h"

using namespace board_ids;

namespace {

// The picture's least width and the width of the coverage column right of it.
constexpr int kPictureWidth = 560;
constexpr int kCoverageColumn = 170;
// The most layers the dialog offers, whose labels are the widest.
constexpr int kMostLayers = 16;
// The longest number the dialog writes in a thickness field: 16 significant digits
// of a value below 1.
constexpr const char* kLongestThickness = "0.0000000000000000";
// Ids of the labels of the main fields that no rule mentions.
constexpr int kMeshLabel = 1704, kMeshUnit = 1705, kGridLabel = 1706, kGridUnit = 1707;

wxRect ToWx(const PixelRect& r) { return wxRect(r.left, r.top, r.Width(), r.Height()); }

wxFont PointFont(const wxWindow& window, int points) {
  wxFont font = window.GetFont();
  font.SetPointSize(points);
  return font;
}

}  // namespace

CDialogGeometry::CDialogGeometry(wxWindow* parent, BoardForm& form, DialogServices& services, double dpi)
    : ProgramDialog(parent, wxID_ANY, "$SZCSTT"), form_(form), services_(services), binder_(*this), dpi_(dpi) {
  const auto px = [dpi](int v) { return static_cast<int>(v * dpi); };
  // Every control but OK and Cancel lies on a page that scrolls where the screen is
  // smaller than the dialog.
  page_ =
      new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL | wxTAB_TRAVERSAL);
  page_->SetScrollRate(px(8), px(8));
  GiveScrollBarItsOwnRoom(page_);
  auto* columns = new wxBoxSizer(wxHORIZONTAL);

  auto* left = new wxBoxSizer(wxVERTICAL);
  sketch_ = new wxPanel(page_, kSketchArea, wxDefaultPosition, wxSize(px(230), px(170)));
  left->Add(sketch_, 0, wxALL, px(5));
  auto* grid = new wxFlexGridSizer(3, px(4), px(6));
  grid->AddGrowableCol(1);
  AddFieldRow(grid, wxID_ANY, "$XDIREC", kSizeX, wxID_ANY, "mm");
  AddFieldRow(grid, wxID_ANY, "$YDIREC", kSizeY, wxID_ANY, "mm");
  AddFieldRow(grid, wxID_ANY, "$THICK", kThickness, wxID_ANY, "mm");
  grid->Add(new wxStaticText(page_, wxID_ANY, "$NUMLAYER"), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(new wxChoice(page_, kLayerCount), 0, wxEXPAND);
  grid->AddSpacer(0);
  AddFieldRow(grid, wxID_ANY, "$BSLYTHC", kBaseThickness, wxID_ANY, "μm");
  AddFieldRow(grid, kMeshLabel, "$MESHSIZE", kMeshSize, kMeshUnit, "mm");
  AddFieldRow(grid, kGridLabel, "$GRIDWIDTH", kGridWidth, kGridUnit, "mm");
  left->Add(grid, 0, wxEXPAND | wxLEFT | wxRIGHT, px(5));
  left->Add(new wxButton(page_, kImport, "$0118"), 0, wxALL, px(5));
  left->AddStretchSpacer();
  // Carries the automatic board fitting flag to the wiring data step; not shown.
  // Outside the page: a hidden control on a page that scrolls would be moved with it, and
  // the toolkit complains of moving what is not shown.
  auto* autoSize = new wxCheckBox(this, kAutoSize, "$AUTOSIZE");
  autoSize->Hide();
  left->Add(new wxButton(page_, kWiringData, "$0094"), 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, px(5));
  left->Add(new wxButton(page_, kMaterial, "$MATSTNG"), 0, wxEXPAND | wxALL, px(5));
  columns->Add(left, 0, wxEXPAND);

  MeasureStackPicture();
  stack_ = new wxPanel(page_, kStackArea, wxDefaultPosition, wxSize(pictureWidth_ + px(kCoverageColumn), px(300)));
  stack_->SetBackgroundStyle(wxBG_STYLE_PAINT);
  auto* heading = new wxStaticText(stack_, kCoverageHeading, "$WRPTNCVRG");
  columns->Add(stack_, 1, wxEXPAND | wxALL, px(5));
  page_->SetSizer(columns);

  auto* all = new wxBoxSizer(wxVERTICAL);
  all->Add(page_, 1, wxEXPAND);
  AddOkCancelRow(this, all, px(5));
  SetSizer(all);
  TranslateWindow(this);
  TranslateWindow(page_);
  TranslateWindow(stack_);
  heading->SetPosition(wxPoint(pictureWidth_ - heading->GetSize().x / 2, 0));

  Bind(wxEVT_TEXT, [this](wxCommandEvent& e) {
    if (binder_.Writing()) return;
    binder_.Read(e.GetId(), form_.form);
    OnText(e.GetId());
  });
  Bind(
      wxEVT_CHOICE,
      [this](wxCommandEvent&) {
        binder_.Read(kLayerCount, form_.form);
        form_.OnLayerCountChanged();
        ApplyLayerCount();
      },
      kLayerCount);
  Bind(
      wxEVT_BUTTON,
      [this](wxCommandEvent&) {
        ReadAll();
        EndUnlessRefused(ConfirmBoardForm(form_, services_), wxID_OK);
      },
      wxID_OK);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { End(BoardDialogEnd::Cancel, wxID_CANCEL); }, wxID_CANCEL);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { End(RequestIdfImport(), wxID_CANCEL); }, kImport);
  Bind(
      wxEVT_BUTTON,
      [this](wxCommandEvent&) {
        ReadAll();
        EndUnlessRefused(RequestWiringData(form_, services_), wxID_CANCEL);
      },
      kWiringData);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OnMaterial(); }, kMaterial);
  sketch_->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
    wxPaintDC dc(sketch_);
    DrawBoardSketch(dc, sketch_->GetClientSize());
  });
  stack_->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
    wxPaintDC dc(stack_);
    DrawStackPanel(dc, stack_->GetClientSize());
  });
  stack_->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    LayoutLayerControls();
    e.Skip();
  });

  binder_.Write(form_.form);
  ApplyLayerCount();
}

void CDialogGeometry::AddFieldRow(wxFlexGridSizer* grid, int labelId, const char* key, int editId, int unitId,
                                  const char* unit) {
  grid->Add(new wxStaticText(page_, labelId, key), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(new wxTextCtrl(page_, editId, wxEmptyString, wxDefaultPosition, wxSize(static_cast<int>(80 * dpi_), -1)), 0,
            wxEXPAND);
  grid->Add(new wxStaticText(page_, unitId, wxString::FromUTF8(unit)), 0, wxALIGN_CENTER_VERTICAL);
}

void CDialogGeometry::DrawBoardSketch(wxDC& dc, const wxSize& size) const {
  const SketchShapes s = BoardSketchShapes({0, 0, size.x, size.y});
  dc.SetPen(*wxWHITE_PEN);
  dc.SetBrush(*wxWHITE_BRUSH);
  dc.DrawRectangle(0, 0, size.x, size.y);
  const wxColour green(0, 136, 0), blue(0, 136, 255);
  dc.SetPen(wxPen(green));
  dc.SetBrush(wxBrush(green));
  dc.DrawRectangle(ToWx(s.board));
  dc.SetPen(wxPen(blue));
  dc.SetBrush(wxBrush(blue));
  dc.DrawLine(s.xArrowLeft, s.xArrowY, s.xArrowRight, s.xArrowY);
  dc.DrawLine(s.yArrowX, s.yArrowTop, s.yArrowX, s.yArrowBottom);
  const int a = 5;
  const wxPoint heads[4][3] = {
      {{s.xArrowLeft, s.xArrowY}, {s.xArrowLeft + a, s.xArrowY - a}, {s.xArrowLeft + a, s.xArrowY + a}},
      {{s.xArrowRight, s.xArrowY}, {s.xArrowRight - a, s.xArrowY - a}, {s.xArrowRight - a, s.xArrowY + a}},
      {{s.yArrowX, s.yArrowTop}, {s.yArrowX - a, s.yArrowTop + a}, {s.yArrowX + a, s.yArrowTop + a}},
      {{s.yArrowX, s.yArrowBottom}, {s.yArrowX - a, s.yArrowBottom - a}, {s.yArrowX + a, s.yArrowBottom - a}},
  };
  for (const auto& head : heads) dc.DrawPolygon(3, head);
  dc.SetFont(PointFont(*this, 8));
  dc.SetTextForeground(blue);
  const wxSize x = dc.GetTextExtent("X"), y = dc.GetTextExtent("Y");
  dc.DrawText("X", s.xTextX - x.x / 2, s.xTextY);
  dc.DrawText("Y", s.yTextX - y.x, s.yTextY - y.y / 2);
}

void CDialogGeometry::DrawStackPanel(wxDC& dc, const wxSize& size, std::vector<PixelRect>* bands) const {
  const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
  dc.SetPen(wxPen(face));
  dc.SetBrush(wxBrush(face));
  dc.DrawRectangle(0, 0, size.x, size.y);
  dc.SetFont(PointFont(*this, 10));
  const int layers = form_.Layers();
  DrawLayerStackPicture(dc, StackPanelRect(0, pictureWidth_, size.y, layers, dpi_), layers, dpi_, bands);
}

void CDialogGeometry::MeasureStackPicture() {
  auto* probe = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE);
  probe->SetFont(PointFont(*this, 8));
  // A digit more than the number leaves room for the caret after it.
  fieldWidth_ = probe->GetSizeFromTextSize(probe->GetTextExtent(wxString(kLongestThickness) + "0").x).x;
  const int need = fieldWidth_ + 5 + probe->GetTextExtent(wxString::FromUTF8("μm")).x;
  probe->Destroy();
  // The bands of the most layers, whose labels are the widest, in a picture of the
  // least width.
  const int width = static_cast<int>(kPictureWidth * dpi_);
  wxBitmap scratch(1, 1);
  wxMemoryDC dc(scratch);
  dc.SetFont(PointFont(*this, 10));
  std::vector<PixelRect> bands;
  DrawLayerStackPicture(dc, StackPanelRect(0, width, static_cast<int>(kMostLayers * 100 * dpi_), kMostLayers, dpi_),
                        kMostLayers, dpi_, &bands);
  pictureWidth_ = bands.empty() ? width : WidthForBandRoom(width, bands.front().Width(), need);
}

BoardDialogEnd CDialogGeometry::Run() {
  end_ = BoardDialogEnd::Cancel;
  ShowModal();
  return end_;
}

void CDialogGeometry::End(BoardDialogEnd end, int code) {
  end_ = end;
  EndModal(code);
}

void CDialogGeometry::EndUnlessRefused(BoardDialogEnd end, int code) {
  if (end != BoardDialogEnd::Refused) {
    End(end, code);
    return;
  }
  // The message has been shown: the user corrects the field where it is.
  if (const auto refused = CheckBoardForm(form_)) FocusField(*this, refused->field);
}

void CDialogGeometry::ReadAll() {
  for (const auto& [id, field] : form_.form.Fields()) binder_.Read(id, form_.form);
  binder_.Read(kAutoSize, form_.form);
  binder_.Read(kLayerCount, form_.form);
}

void CDialogGeometry::OnText(int id) {
  switch (id) {
    case kSizeX:
    case kSizeY: form_.OnSizeChanged(); break;
    case kThickness: form_.OnThicknessChanged(); break;
    case kBaseThickness: form_.OnBaseThicknessChanged(); break;
    default:
      // A band's thickness: the total follows; the coverage fields are read when the
      // dialog ends.
      if (id < kThicknessEdit || id >= kThicknessUnit) return;
      form_.OnBandChanged();
      break;
  }
  Refill();
}

void CDialogGeometry::OnMaterial() {
  CDialogMATE material(this, MaterialValuesOf(form_.doc().Settings));
  if (const auto values = material.Run()) {
    ApplyMaterialValues(form_.doc().Settings, *values);
    services_.Commit(Change::Settings);
  }
}

void CDialogGeometry::ApplyLayerCount() {
  BuildLayerControls();
  Refill();
  // The height follows the layer count; the content may ask for more, and is given it
  // where the screen holds it: the frame a window manager draws around the dialog is not
  // always known in advance, so the room is asked for the inside. On a smaller screen
  // the page of controls scrolls, OK and Cancel below it in sight.
  wxSizer* pageSizer = page_->GetSizer();
  wxSizerItem* buttons = GetSizer()->GetItem(1);
  buttons->CalcMin();
  const wxSize row = buttons->GetMinSizeWithBorder();
  const int frameHeight = std::max(GetSize().y - GetClientSize().y, 0);
  pageSizer->SetMinSize(wxSize(0, BoardDialogHeight(form_.Layers(), dpi_) - frameHeight - row.y));
  const wxSize content = pageSizer->GetMinSize();
  const ScrolledPage page =
      FitScrolledPage(content, row.y, DialogClientRoom(*this), wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this));
  page_->SetMinSize(page.size);
  const wxSize client(std::max(page.size.x, row.x), page.size.y + row.y);
  SetMinClientSize(client);
  KeepRoom(client);
  SetClientSize(client);
  Layout();
  page_->FitInside();
  LayoutLayerControls();
  stack_->Refresh();
  sketch_->Refresh();
}

void CDialogGeometry::BuildLayerControls() {
  for (wxWindow* control : bandControls_) control->Destroy();
  bandControls_.clear();
  const wxFont font = PointFont(*this, 8);
  for (int k = 0; k < 2 * form_.Layers() - 1; ++k) {
    for (int id : {kThicknessEdit + k, kThicknessUnit + k, kCoverageEdit + k, kCoverageUnit + k}) {
      wxWindow* control = id < kThicknessUnit || (id >= kCoverageEdit && id < kCoverageUnit)
                              ? static_cast<wxWindow*>(new wxTextCtrl(stack_, id, wxEmptyString, wxDefaultPosition,
                                                                      wxDefaultSize, wxBORDER_SIMPLE))
                              : new wxStaticText(stack_, id, wxEmptyString);
      control->SetFont(font);
      bandControls_.push_back(control);
    }
  }
}

void CDialogGeometry::LayoutLayerControls() {
  std::vector<PixelRect> bands;
  {
    // The band rectangles depend on the labels' sizes: draw once on a scratch bitmap.
    wxBitmap scratch(1, 1);
    wxMemoryDC dc(scratch);
    DrawStackPanel(dc, stack_->GetClientSize(), &bands);
  }
  for (std::size_t k = 0; k < bands.size() && 4 * k + 3 < bandControls_.size(); ++k) {
    const BandControlRects place = PlaceBandControls(bands[k], fieldWidth_);
    const PixelRect rects[4] = {place.thickness, place.thicknessUnit, place.coverage, place.coverageUnit};
    for (int i = 0; i < 4; ++i) bandControls_[4 * k + i]->SetSize(ToWx(rects[i]));
  }
}

BoardCommandNext ShowBoardDialog(WindowServices& frame) {
  wxWindow& window = frame.mainWindow();
  const double dpi = window.GetDPI().x > 0 ? window.GetDPI().x / 96.0 : 1.0;
  DialogServices& services = frame.dialogServices();
  const auto show = [&](BoardForm& form) {
    CDialogGeometry dialog(&window, form, services, dpi);
    // Over the board view, clear of the button strip, each time it opens.
    frame.PlaceEditDialog(dialog);
    KeepProgramPlacement(dialog, dialog.GetPosition());
    return dialog.Run();
  };
  return RunBoardCommand(frame.document(), &frame.idfRoad(), frame.appState().EnvSettings, services, show, true);
}
