/*
 * Lays out the wiring page and carries values between its controls and the document. FillGeneral
 * and FillSelectionFields write the model into the controls; ApplySettings gathers the fields into
 * one WiringFields and hands it to logic_. The import switches and the two colour presets don't
 * wait for that: they act on the click.
 */
#include "gui/dialogs/gerber_wiring_page.h"

#include <wx/button.h>
#include <wx/checkbox.h>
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

CDialogEx_GBF1::CDialogEx_GBF1(wxWindow* parent, WindowServices& frame, DialogServices& services)
    : GerberPagePanel(parent, frame, services, GerberPageKind::Wiring) {
  // The returned sizer becomes the page's outermost one, so whatever is added to it below stacks
  // under the file list.
  wxSizer* all = BuildFileList("$0095", "$0044",
                               {{"ID", 1},
                                {"$0003", 50},
                                {"$0025", 170},
                                {"$0019", 80},
                                {"$0088", 120},
                                {"$0111", 40},
                                {"$0075", 40},
                                {"$0076", 40}});

  auto* middle = new wxBoxSizer(wxHORIZONTAL);
  auto* general = new wxStaticBoxSizer(wxVERTICAL, this, "$0077");
  general->Add(EditRow(this, "$0120", {kOffsetX, kOffsetY}, "mm"), 0, wxALL, FromDIP(3));
  general->Add(EditRow(this, "$0043", {kRotation}), 0, wxALL, FromDIP(3));
  AddBoardFields(this, general);
  auto* colours = new wxBoxSizer(wxHORIZONTAL);
  colours->Add(new wxStaticText(this, kResetColorLabel, "$0066"), 0, wxALIGN_CENTER_VERTICAL | wxALL, FromDIP(3));
  NewButton(this, kPresetColors, "$0096", colours);
  NewButton(this, kCopperColors, "$0064", colours);
  general->Add(colours);
  middle->Add(general, 1, wxEXPAND | wxALL, FromDIP(3));
  auto* right = new wxBoxSizer(wxVERTICAL);
  auto* wiring = new wxStaticBoxSizer(wxVERTICAL, this, "$0092");
  NewCheck(this, kReverse, "$0100", wiring);
  right->Add(wiring, 0, wxEXPAND | wxALL, FromDIP(3));
  NewCheck(this, kConstant, "$CNSTV", right);
  auto* preview = new wxButton(this, kPreview, "$0089", wxDefaultPosition, FromDIP(wxSize(200, 48)));
  right->Add(preview, 0, wxALL, FromDIP(3));
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  NewButton(this, kApply, "$APPLY", buttons);
  NewButton(this, kClose, "$CLOSE2", buttons);
  right->Add(buttons);
  middle->Add(right, 0, wxEXPAND);
  all->Add(middle, 0, wxEXPAND);

  auto* bottom = new wxBoxSizer(wxHORIZONTAL);
  NewCheck(this, kCheckFace, "$CHECKFACE", bottom);
  // Both developer switches are created even when hidden, because ReadSwitches and FillGeneral
  // address all three boxes by id.
  NewCheck(this, kIgnoreLoopErrors, "$DEBUGIGNORELOOPERR", bottom)->Show(DeveloperSwitchesShown());
  NewCheck(this, kDumpPolygons, "$DEBUGWRITEPOLDATA", bottom)->Show(DeveloperSwitchesShown());
  NewButton(this, kSurfaceColor, "$SURFCOLORSEL", bottom);
  NewButton(this, kLineColor, "$LINECOLORSEL", bottom);
  all->Add(bottom);
  SetSizer(all);
  Finish();

  BindCommonButtons();
  // One handler serves all three boxes, since ReadSwitches passes on the whole set whichever was
  // clicked.
  for (int id : {kCheckFace, kIgnoreLoopErrors, kDumpPolygons})
    Bind(
        wxEVT_CHECKBOX, [this](wxCommandEvent&) { ReadSwitches(); }, id);
  // The document is recoloured first, so that the refreshed list and the commit that follows both
  // work from the new colours.
  const auto preset = [this](void (*set)(Document&)) {
    set(frame_.document());
    RefreshList(true);
    services_.Commit(Change::Layers);
  };
  // The handlers hold `preset` by value: it is a local of the constructor, and a reference would
  // dangle by the first click.
  Bind(
      wxEVT_BUTTON, [preset](wxCommandEvent&) { preset(SetWiringColors); }, kPresetColors);
  Bind(
      wxEVT_BUTTON, [preset](wxCommandEvent&) { preset(SetCopperColors); }, kCopperColors);
}

void CDialogEx_GBF1::ReadSwitches() {
  // The values go in by position and are all bools, so a swapped pair would still compile.
  SetImportSwitches({Checked(kCheckFace), Checked(kIgnoreLoopErrors), Checked(kDumpPolygons)});
}

void CDialogEx_GBF1::FillGeneral() {
  const BoardSettings& s = frame_.document().Settings;
  const ImportSwitches switches = CurrentImportSwitches();
  SetChecked(kCheckFace, switches.checkFace);
  SetChecked(kIgnoreLoopErrors, switches.ignoreLoopErrors);
  SetChecked(kDumpPolygons, switches.dumpPolygons);
  // %g keeps six significant digits and drops trailing zeros: 123.45678 shows as 123.457, 2.50 as
  // 2.5.
  SetText(kOffsetX, FormatText("%g", s.GerberAllOfsX));
  SetText(kOffsetY, FormatText("%g", s.GerberAllOfsY));
  SetText(kRotation, FormatText("%g", s.GerberAllOfsR));
  SetText(kMeshSize, FormatNumber(s.MeshWidth, kLengthStyle));
  SetText(kBoardX, FormatNumber(s.Dialog_LayerDX, kLengthStyle));
  SetText(kBoardY, FormatNumber(s.Dialog_LayerDY, kLengthStyle));
  // Any non-zero AutoSize ticks the box. This has to come before UpdateButtons, which reads the
  // box and not the document.
  SetChecked(kAutomatic, frame_.document().AutoSize != 0);
  UpdateButtons();
}

// With several rows selected, the first one decides. Without artwork for it, both boxes are
// cleared.
void CDialogEx_GBF1::FillSelectionFields() {
  const CObjGerber* art = logic_.Artwork(logic_.FirstSelected());
  SetChecked(kReverse, art && art->IsInverse);
  SetChecked(kConstant, art && art->ConstCAP);
}

void CDialogEx_GBF1::UpdateButtons() {
  const WiringEnables enables = logic_.WiringEnabled(Checked(kAutomatic));
  EnableControl(kImport, enables.importFiles);
  // Reverse and Constant have no flag of their own; they are enabled and disabled together with
  // Delete.
  for (int id : {kDelete, kReverse, kConstant}) EnableControl(id, enables.deleteFiles);
  for (int id : {kBoardX, kBoardY}) EnableControl(id, enables.boardSize);
}

// Takes the number fields as they stand; ApplyIfUsable is the entry that checks them first. The
// switches are stored before ApplyWiring runs, so they are already current when it does.
void CDialogEx_GBF1::ApplySettings() {
  ReadSwitches();
  WiringFields fields;
  fields.offsetX = Real(kOffsetX);
  fields.offsetY = Real(kOffsetY);
  fields.rotation = Real(kRotation);
  // Filled by position: width in X, width in Y, then mesh size.
  fields.board = {Real(kBoardX), Real(kBoardY), Real(kMeshSize)};
  fields.reverse = Checked(kReverse);
  fields.constant = Checked(kConstant);
  logic_.ApplyWiring(fields, Checked(kAutomatic));
  RefreshList(true);
}
