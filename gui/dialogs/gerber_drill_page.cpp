/*
 * Lays out the drill page and moves drill settings between its controls, the artwork objects and
 * the document. The constructor builds the controls, has the base class translate and size them,
 * and only then fills the lists and binds events. FillSelectionFields shows the first selected row
 * and UpdateButtons derives what is enabled from the ticks. ApplySettings goes the other way: it
 * gathers the fields, hands them to logic_ and refreshes the list.
 */
#include "gui/dialogs/gerber_drill_page.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "edit/board_view_control.h"
#include "forms/dialog_services.h"
#include "forms/form_text.h"
#include "gui/dialogs/dialog_rows.h"
#include "gui/widgets/import_folder.h"
#include "gui/widgets/owner_drawn_list.h"
#include "gui/widgets/translate_window.h"
#include "gui/widgets/window_services.h"
#include "import/obj_gerber.h"
#include "model/document.h"
#include "model/host.h"
#include "model/number_format.h"
#include "shell/button_bar_logic.h"
#include "shell/owner_list.h"

using namespace gerber_ids;
using namespace gerber_controls;

CDialogEx_GBF2::CDialogEx_GBF2(wxWindow* parent, WindowServices& frame, DialogServices& services)
    : GerberPagePanel(parent, frame, services, GerberPageKind::Drill) {
  // The sizer comes back without being set on the page, so the rest of the layout can be added
  // below the list before SetSizer. The texts of a row are placed by position, so the column order
  // here must agree with RowTexts.
  wxSizer* all = BuildFileList("$0018", "$0121",
                               {{"ID", 1},
                                {"$0003", 60},
                                {"$0025", 150},
                                {"$CNNLAYER", 80},
                                {"$0026", 80},
                                {"$0065", 80},
                                {"$0111", 40},
                                {"$0075", 40},
                                {"$0076", 40}});

  auto* middle = new wxBoxSizer(wxHORIZONTAL);
  auto* via = new wxStaticBoxSizer(wxVERTICAL, this, "$0123");
  auto* type = new wxBoxSizer(wxHORIZONTAL);
  type->Add(new wxStaticText(this, wxID_ANY, "$0124"), 0, wxALIGN_CENTER_VERTICAL | wxALL, FromDIP(3));
  // wxRB_GROUP starts a new group, which keeps the via type apart from the format radio button
  // made by BuildFileList.
  type->Add(new wxRadioButton(this, kThroughHole, "$THRHOLE", wxDefaultPosition, wxDefaultSize, wxRB_GROUP), 0, wxALL,
            FromDIP(3));
  type->Add(new wxRadioButton(this, kIvh, "IVH"), 0, wxALL, FromDIP(3));
  via->Add(type);
  auto* layers = new wxBoxSizer(wxHORIZONTAL);
  layers->Add(new wxStaticText(this, wxID_ANY, "$CNNLAYER"), 0, wxALIGN_CENTER_VERTICAL | wxALL, FromDIP(3));
  layers->Add(new wxStaticText(this, wxID_ANY, "$FROM2"), 0, wxALIGN_CENTER_VERTICAL | wxALL, FromDIP(3));
  layers->Add(new wxChoice(this, kLayerFrom), 0, wxALL, FromDIP(3));
  layers->Add(new wxStaticText(this, wxID_ANY, "$TO2"), 0, wxALIGN_CENTER_VERTICAL | wxALL, FromDIP(3));
  layers->Add(new wxChoice(this, kLayerTo), 0, wxALL, FromDIP(3));
  via->Add(layers);
  NewCheck(this, kFilledVia, "$FILDVIA", via);
  via->Add(EditRow(this, "$PLATETHICKVIA", {kPlating}, "μm"), 0, wxALL, FromDIP(3));
  via->Add(EditRow(this, "$0120", {kOffsetX, kOffsetY}, "mm"), 0, wxALL, FromDIP(3));
  via->Add(EditRow(this, "$0043", {kRotation}), 0, wxALL, FromDIP(3));
  middle->Add(via, 1, wxEXPAND | wxALL, FromDIP(3));
  auto* right = new wxBoxSizer(wxVERTICAL);
  auto* general = new wxStaticBoxSizer(wxVERTICAL, this, "$0077");
  AddBoardFields(this, general);
  auto* colours = new wxBoxSizer(wxHORIZONTAL);
  colours->Add(new wxStaticText(this, kResetColorLabel, "$0066"), 0, wxALIGN_CENTER_VERTICAL | wxALL, FromDIP(3));
  NewButton(this, kPresetColors, "$0122", colours);
  general->Add(colours);
  right->Add(general, 0, wxEXPAND | wxALL, FromDIP(3));
  auto* preview = new wxBoxSizer(wxHORIZONTAL);
  preview->Add(new wxButton(this, kPreview, "$0089", wxDefaultPosition, FromDIP(wxSize(200, 48))), 0, wxALL,
               FromDIP(3));
  NewCheck(this, kPreviewTimes100, "$0002", preview);
  right->Add(preview);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  NewButton(this, kApply, "$APPLY", buttons);
  NewButton(this, kClose, "$CLOSE2", buttons);
  right->Add(buttons);
  middle->Add(right, 0, wxEXPAND);
  all->Add(middle, 0, wxEXPAND);
  // The colour buttons in a row of their own under the settings, as on the wiring page:
  // beside Apply and Close they made the page wider than a small screen.
  auto* colourButtons = new wxBoxSizer(wxHORIZONTAL);
  NewButton(this, kSurfaceColor, "$SURFCOLORSEL", colourButtons);
  NewButton(this, kLineColor, "$LINECOLORSEL", colourButtons);
  all->Add(colourButtons);
  SetSizer(all);
  // Comes after SetSizer because it translates the controls that exist by now and takes the page's
  // least size from the sizer.
  Finish();
  FillConnectionLayers();

  BindCommonButtons();
  // Each id is bound for both event kinds, though a control sends just the one of its class; that
  // lets one loop serve the check box and the two radio buttons.
  for (int id : {kFilledVia, kThroughHole, kIvh}) {
    Bind(
        wxEVT_CHECKBOX, [this](wxCommandEvent&) { UpdateButtons(); }, id);
    Bind(
        wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { UpdateButtons(); }, id);
  }
  // This tick is not merely a display switch: it applies the whole page, so a field that is
  // refused stops the new scale from being taken over as well.
  Bind(
      wxEVT_CHECKBOX, [this](wxCommandEvent&) { ApplyIfUsable(); }, kPreviewTimes100);
  Bind(
      wxEVT_BUTTON,
      [this](wxCommandEvent&) {
        SetWhiteDrillColors(frame_.document());
        // The rows are kept, as only colours have changed; the refresh shows them in the list and
        // the commit passes the layer change on to the rest of the program.
        RefreshList(true);
        services_.Commit(Change::Layers);
      },
      kPresetColors);
}

// Must run again when the number of layers changes. Entry 0 is "L1", so a list index is the layer
// number less one, the same numbering HoleF and HoleT use. Clearing drops both selections, which
// is why the fields of the selected row are filled in at the end.
void CDialogEx_GBF2::FillConnectionLayers() {
  for (int id : {kLayerFrom, kLayerTo}) {
    auto* choice = static_cast<wxChoice*>(FindWindow(id));
    choice->Clear();
    for (int layer = 1; layer <= frame_.document().LayerCount(); ++layer) choice->Append(Wx(FormatText("L%d", layer)));
  }
  FillSelectionFields();
}

void CDialogEx_GBF2::FillGeneral() {
  const BoardSettings& s = frame_.document().Settings;
  SetText(kMeshSize, FormatNumber(s.MeshWidth, kLengthStyle));
  SetText(kBoardX, FormatNumber(s.Dialog_LayerDX, kLengthStyle));
  SetText(kBoardY, FormatNumber(s.Dialog_LayerDY, kLengthStyle));
  SetChecked(kAutomatic, frame_.document().AutoSize != 0);
  SetChecked(kPreviewTimes100, frame_.boardViewControl().Conductivity().ViaPreviewScale == 100);
  // Last, because it reads the automatic tick set above to decide whether the board size can be
  // typed.
  UpdateButtons();
}

// For example, 0.025 mm is shown as 25. ApplySettings compares the edit with this very text, so
// showing and comparing must use the same format.
std::string CDialogEx_GBF2::PlatingText(double mm) {
  // In micrometres, as the via dialogs show a via's plating.
  return FormatNumber(mm * 1000, NumberStyle::G);
}

void CDialogEx_GBF2::FillSelectionFields() {
  // With several rows selected the fields show the first of them.
  const CObjGerber* art = logic_.Artwork(logic_.FirstSelected());
  auto* from = static_cast<wxChoice*>(FindWindow(kLayerFrom));
  auto* to = static_cast<wxChoice*>(FindWindow(kLayerTo));
  // With no artwork to show, the lists, plating, offsets and filled tick are emptied, so that they
  // do not show the values of a row no longer selected.
  if (!art) {
    from->SetSelection(wxNOT_FOUND);
    to->SetSelection(wxNOT_FOUND);
    for (int id : {kPlating, kOffsetX, kOffsetY}) SetText(id, "");
    SetChecked(kFilledVia, false);
    return;
  }
  const int layers = static_cast<int>(from->GetCount());
  // A negative start layer means the first layer, and one beyond the board is held to the last:
  // with four layers, -1 gives 0 and 6 gives 3. An empty list ends at -1, which is wxNOT_FOUND.
  from->SetSelection(art->HoleF < 0 ? (layers > 0 ? 0 : wxNOT_FOUND) : std::min(art->HoleF, layers - 1));
  // A negative end layer means the last layer, so an object with neither end set shows as
  // connecting the whole board.
  to->SetSelection(art->HoleT < 0 ? layers - 1 : std::min(art->HoleT, layers - 1));
  SetText(kPlating, PlatingText(art->Plating));
  // Only the wanted radio button is set; its group clears the other.
  SetChecked(art->Thu_IVH == 1 ? kIvh : kThroughHole, true);
  SetText(kOffsetX, FormatText("%g", art->myXofs));
  SetText(kOffsetY, FormatText("%g", art->myYofs));
  SetText(kRotation, FormatText("%g", art->myRofs));
  SetChecked(kFilledVia, art->Filled != 0);
}

// The ticks are passed in as they stand on the page, so a change shows at once, before it is
// applied. What is disabled here also matters later: ApplyIfUsable hands the text of a disabled
// edit to the check as absent.
void CDialogEx_GBF2::UpdateButtons() {
  const DrillEnables enables = logic_.DrillEnabled(Checked(kAutomatic), Checked(kFilledVia), Checked(kIvh));
  EnableControl(kDelete, enables.deleteFiles);
  for (int id : {kBoardX, kBoardY}) EnableControl(id, enables.boardSize);
  EnableControl(kPlating, enables.plating);
  for (int id : {kOffsetX, kOffsetY, kRotation, kFilledVia, kThroughHole, kIvh, kPresetColors})
    EnableControl(id, enables.rowFields);
  for (int id : {kLayerFrom, kLayerTo}) EnableControl(id, enables.connection);
}

// Reached through ApplyIfUsable once the typed fields have passed their check. Everything is read
// from the controls before the closing RefreshList, which writes the fields anew from the model.
void CDialogEx_GBF2::ApplySettings() {
  frame_.boardViewControl().Conductivity().ViaPreviewScale = Checked(kPreviewTimes100) ? 100 : 1;
  DrillFields fields;
  fields.board = {Real(kBoardX), Real(kBoardY), Real(kMeshSize)};
  // A plating left as shown keeps every digit it had in millimetres.
  const CObjGerber* shown = logic_.Artwork(logic_.FirstSelected());
  // If 0.02 mm is shown as 20 and the edit still reads 20, the stored value itself is passed on;
  // typing 25 gives 25 / 1000 = 0.025 mm. Converting an untouched text back would cut the value to
  // the digits shown.
  fields.plating = shown && Text(kPlating) == PlatingText(shown->Plating) ? shown->Plating : Real(kPlating) / 1000;
  // -1 stands for neither radio button being set.
  fields.viaType = Checked(kIvh) ? 1 : Checked(kThroughHole) ? 0 : -1;
  fields.offsetX = Real(kOffsetX);
  fields.offsetY = Real(kOffsetY);
  fields.rotation = Real(kRotation);
  fields.filled = Checked(kFilledVia);
  // The index is passed on as it is, so an empty choice arrives as wxNOT_FOUND, which is -1.
  fields.holeFrom = static_cast<wxChoice*>(FindWindow(kLayerFrom))->GetSelection();
  fields.holeTo = static_cast<wxChoice*>(FindWindow(kLayerTo))->GetSelection();
  logic_.ApplyDrill(fields, Checked(kAutomatic));
  RefreshList(true);
}
