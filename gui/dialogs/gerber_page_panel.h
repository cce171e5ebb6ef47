#pragma once
// What both pages of the "Gerber File" dialog (gui/dialogs/gerber_dialog.h) share: the
// list with its in-place editor, the file dialog and file drop, the colour dialog, the
// preview, Apply and Close. Their rules are the pages' (forms/gerber_page.h).
//
// Each page's controls carry the ids below; a test or a user reaches them with the
// mouse or Tab: the list (kFileList) selects rows with a click (Ctrl/Shift extend),
// the arrow keys move the selection; Import opens the file dialog; files dropped on a
// page go to its selected rows; a second click in a cell of a selected row edits it
// in place (a combo box over the cell, committed by the next click in the list); two
// buttons choose the surface and line colour of the selected rows, as a click in a
// colour cell of a selected row does.
#include <wx/panel.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "forms/gerber_page.h"

class CListCtrl2;
class DialogServices;
class WindowServices;
class wxButton;
class wxCheckBox;
class wxComboBox;
class wxSizer;

namespace gerber_ids {
enum : int {
  kFormat = 1222,
  kFileList = 2037,
  kImport = 1017,
  kDelete = 1018,
  kOffsetX = 1154,
  kOffsetY = 1155,
  kRotation = 1157,
  kBoardX = 11000,
  kBoardY = 1161,
  kAutomatic = 2040,
  kMeshSize = 3021,
  kPresetColors = 2020,  // wiring page: yellow wiring; drill page: white holes
  kCopperColors = 2021,  // wiring page only
  kResetColorLabel = 1709,
  kReverse = 1167,
  kConstant = 1169,
  kPreview = 1020,
  kApply = 1019,
  kClose = 1021,
  kSurfaceColor = 2019,
  kLineColor = 2009,
  kCheckFace = 1186,
  kIgnoreLoopErrors = 1187,
  kDumpPolygons = 1188,
  kThroughHole = 1150,
  kIvh = 1151,
  kLayerFrom = 1162,
  kLayerTo = 1012,
  kFilledVia = 1163,
  kPlating = 1712,
  kPreviewTimes100 = 1164,
  kInPlaceEditor = 1711,
};
}  // namespace gerber_ids

// What both pages share: the list with its in-place editor, the file dialog and file
// drop, the colour dialog, the preview, Apply and Close.
class GerberPagePanel : public wxPanel {
 public:
  GerberPagePanel(wxWindow* parent, WindowServices& frame, DialogServices& services, GerberPageKind kind);

  // Writes the rows (rebuilt when `keepRows` is false) and the controls that follow
  // the selection; the general fields are written only by FillGeneral.
  void RefreshList(bool keepRows);
  // The board size, mesh size, offsets and switches from the model.
  virtual void FillGeneral() = 0;
  // Files from the file dialog or a drop, as the user gave them.
  void ImportFiles(const std::vector<std::string>& paths, bool dropped);

  GerberPage& logic() { return logic_; }
  CListCtrl2* list() const { return list_; }
  // The list no larger than `most` (it scrolls then), or as large as its columns and
  // rows want when that is less, and the page laid out anew; false when nothing changed.
  bool LimitListSize(const wxSize& most);
  // The size the list takes for its columns and a few rows.
  wxSize ListSizeWanted() const { return listSizeWanted_; }
  wxComboBox* inPlaceEditor() const { return editor_; }

 protected:
  // The page's fields into the model (rebuilds the grid once).
  virtual void ApplySettings() = 0;
  // ApplySettings when every enabled number field can be used; otherwise the message,
  // the field focused with its text selected, and false with nothing applied.
  bool ApplyIfUsable();
  virtual void UpdateButtons() = 0;
  // Controls that follow the first selected row.
  virtual void FillSelectionFields() {}
  // The format line, the list with these columns (headers, widths) and Import and
  // Delete, in a vertical sizer for the rest of the page.
  wxSizer* BuildFileList(const std::string& formatLabel, const std::string& format,
                         const std::vector<std::pair<std::string, int>>& columns);
  // The edits, check boxes and buttons of the general settings.
  void SetText(int id, const std::string& text);
  std::string Text(int id) const;
  double Real(int id) const;
  bool Checked(int id) const;
  void SetChecked(int id, bool checked);
  void EnableControl(int id, bool enabled);
  void BindCommonButtons();
  void Finish();

  WindowServices& frame_;
  DialogServices& services_;
  GerberPage logic_;
  CListCtrl2* list_ = nullptr;
  wxSize listSizeWanted_;
  wxComboBox* editor_ = nullptr;

 private:
  int fileColumnWidth_ = 0;  // as made
  void BuildList(const std::vector<std::pair<std::string, int>>& columns);
  // The file column as wide as its widest text, and never narrower than it was made.
  void FitFileColumn();
  std::vector<bool> ListSelection() const;
  void TakeListSelection();
  void OnListClick(const wxPoint& point);
  void ShowEditor();
  void ChooseColour(CellClick which);
  void OnImport();
  void OnDelete();
  void OnAutomatic();
  void OnPreview();
  void OnApply();
  void OnClose();
  // Wide enough for its caption with the preview on and off, which the language sets.
  void FitPreviewButton();
  void SetPreviewCaption();
};

// The rows and controls both pages are built of.
namespace gerber_controls {

wxString Wx(const std::string& text);
// A row of label, edits and unit in a horizontal sizer.
wxSizer* EditRow(wxWindow* parent, const std::string& label, std::initializer_list<int> ids,
                 const std::string& unit = "");
wxButton* NewButton(wxWindow* parent, int id, const std::string& label, wxSizer* into);
wxCheckBox* NewCheck(wxWindow* parent, int id, const std::string& label, wxSizer* into);
// The loop builder's debug switches are for the program's developers: shown only when
// the environment variable KALVO_DEVELOPER is set to 1. Hidden, they keep what they hold.
bool DeveloperSwitchesShown();
// The general settings both pages carry: board size, Automatic, mesh size.
void AddBoardFields(wxWindow* parent, wxSizer* into);

}  // namespace gerber_controls
