#pragma once
// The board size and constitution dialog (modal): the board's size, thickness and
// layer count, a field per band of the layer stack over its picture, the coverage
// ratio of every layer, the mesh size and grid width, a sketch of the board, and the
// buttons that lead to the IDF import, the wiring data and the material setting. All
// rules are the form's (forms/board_form.h); OK commits it
// (forms/board_commit.h).

#include <vector>

#include "forms/board_commit.h"
#include "forms/board_layout.h"
#include "gui/dialogs/form_binder.h"
#include "gui/widgets/program_dialog.h"

class DialogServices;
class WindowServices;
class wxDC;
class wxPanel;
class wxScrolledWindow;

class CDialogGeometry : public ProgramDialog {
 public:
  CDialogGeometry(wxWindow* parent, BoardForm& form, DialogServices& services, double dpi);

  // Runs the dialog modally; how it ended.
  BoardDialogEnd Run();

  // The two drawings, also for tests: the board sketch, and the layer stack picture
  // with, when asked, the field rectangle of every band.
  void DrawBoardSketch(wxDC& dc, const wxSize& size) const;
  void DrawStackPanel(wxDC& dc, const wxSize& size, std::vector<PixelRect>* bands = nullptr) const;

  // The per-band fields of the current layer count (thickness fields 2000 + k,
  // their units 2100 + k, coverage fields 2200 + k, their units 2300 + k).
  const std::vector<wxWindow*>& bandControls() const { return bandControls_; }

 private:
  // A label, an edit and its unit in a row of the field grid.
  void AddFieldRow(class wxFlexGridSizer* grid, int labelId, const char* key, int editId, int unitId, const char* unit);
  // The width of the stack picture and of its thickness fields: room for the longest
  // number the fields are given, with its unit, beside the widest labels.
  void MeasureStackPicture();
  void BuildLayerControls();
  void LayoutLayerControls();
  void ApplyLayerCount();
  void Refill() { binder_.Write(form_.form); }
  void ReadAll();
  void OnText(int id);
  void OnMaterial();
  void End(BoardDialogEnd end, int code);
  // Ends as `end` says, or stays open on the refused field.
  void EndUnlessRefused(BoardDialogEnd end, int code);

  BoardForm& form_;
  DialogServices& services_;
  FormBinder binder_;
  double dpi_;
  wxScrolledWindow* page_ = nullptr;  // every control but OK and Cancel
  wxPanel* stack_ = nullptr;
  int pictureWidth_ = 0;
  int fieldWidth_ = 0;
  wxPanel* sketch_ = nullptr;
  std::vector<wxWindow*> bandControls_;
  BoardDialogEnd end_ = BoardDialogEnd::Cancel;
};

// The button bar's Size and Constitution command in the main frame: the dialog and its
// commit; what the windows show next.
BoardCommandNext ShowBoardDialog(WindowServices& frame);
