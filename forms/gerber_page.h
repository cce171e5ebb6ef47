#pragma once
// What the two pages of the "Gerber File" dialog do between the user's input and the
// model: clicks in the lists with their in-place edits, the enable rules, importing
// and deleting files, Automatic, Apply and the conductivity preview's data, and the
// import switches. No windows: the pages over it place the controls and show the
// editor, the colour dialog and the file dialog where it says so.
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "forms/gerber_rows.h"
#include "forms/ui_message.h"

class CObjGerber;
class DialogServices;
class Document;

// The process-wide switches of the import that the wiring page's check boxes set.
struct ImportSwitches {
  bool checkFace = false;         // the loop builder keeps its face check while loading
  bool ignoreLoopErrors = false;  // no "Loop error" messages
  bool dumpPolygons = false;      // debug dumps of loops and areas in the work folder
};
ImportSwitches CurrentImportSwitches();
void SetImportSwitches(const ImportSwitches& switches);

// Measures the loaded artwork and, with Automatic on, moves the board to it and sizes
// it (mesh width and grid sizes as the board dialog proposes); when the size changed,
// the view looks at the new board from above. Redraws nothing.
void FitBoardToArtwork(Document& doc, DialogServices& services);

enum class GerberPageKind { Wiring, Drill };

// The numbers typed on a page, as text, before Apply (or Automatic, the preview or Close)
// takes them; a field the page does not have or has disabled (the board size under
// Automatic, the drill page's row fields with no row selected, the plating of a filled
// via) is absent. The plating is typed in micrometres, as in the via dialogs, and may be
// no thicker than the narrowest hole of the selected rows is wide to its centre.
struct GerberTypedFields {
  std::optional<std::string> offsetX, offsetY, rotation, boardX, boardY, meshSize, plating;
  double narrowestHoleRadiusUm = std::numeric_limits<double>::infinity();
};
enum class GerberField { OffsetX, OffsetY, Rotation, BoardX, BoardY, MeshSize, Plating };
struct GerberFieldRefusal {
  GerberField field;
  UiMessage message;
};
// The first field that cannot be applied: offsets and rotation must be numbers, the
// board and mesh sizes numbers above zero, the plating what a via block's may be and no
// thicker than the holes' radius. Nothing of the page may be applied while one is
// refused.
std::optional<GerberFieldRefusal> CheckGerberFields(const GerberTypedFields& fields);

// What a click in a list cell asks of the window.
enum class CellClick {
  None,           // nothing more than what Click did
  EditInPlace,    // show the in-place editor over the cell (EditChoices, EditRow, EditColumn)
  SurfaceColour,  // the colour dialog for the selected rows' surface colour
  LineColour,     // the colour dialog for their line colour
};

struct WiringEnables {
  bool importFiles = false;  // a layer is selected
  bool deleteFiles = false;  // a selected layer holds a file (also Reverse and Const.)
  bool boardSize = false;    // Automatic is off
};
struct DrillEnables {
  bool deleteFiles = false;  // a selected row holds a file
  bool boardSize = false;    // Automatic is off
  bool rowFields = false;    // a row is selected: type, filling, offsets, White
  bool plating = false;      // ... and it is not filled
  bool connection = false;   // ... and it is an IVH
};

class GerberPage {
 public:
  GerberPage(Document& doc, DialogServices& services, GerberPageKind kind);

  GerberPageKind kind() const { return kind_; }
  Document& doc() const { return doc_; }

  // The rows: one per layer on the wiring page, one per drill object on the drill page.
  int RowCount() const;
  std::vector<std::string> RowTexts(int row) const;
  // The row's artwork, null for none; its IsShow is the row's check box.
  CObjGerber* Artwork(int row) const;

  // The selection the page works on; a list of any length (missing rows unselected).
  const std::vector<bool>& Selected() const { return selected_; }
  void SetSelected(std::vector<bool> selected);
  int FirstSelected() const;
  // The radius of the narrowest hole of the selected drill rows, mm (infinity for none).
  double NarrowestSelectedHoleRadius() const;
  bool IsSelected(int row) const;
  // The drill rows were rebuilt (files imported or deleted): nothing is selected, so
  // that Apply cannot reach rows the user did not choose.
  void ClearSelection() { selected_.clear(); }

  // A press in cell (row, column) of the list (row -1: below the rows). `listSelection`
  // is the list's selection after the press, `editorText` the in-place editor's text.
  // Column 1 toggles the row's display; in a row that was already selected, the
  // editable columns start an in-place edit (a pending one is dropped) and the colour
  // columns ask for the colour dialog, which ends the click there. Otherwise a pending
  // edit is committed, the page takes the list's selection (on the wiring page the
  // first selected layer becomes the current one) and the model counts as changed.
  CellClick Click(int row, int column, const std::vector<bool>& listSelection, const std::string& editorText);
  // The in-place edit under way: its cell (-1: none) and the choices of its column.
  int EditRow() const { return editRow_; }
  int EditColumn() const { return editColumn_; }
  std::vector<std::string> EditChoices() const;
  // Commits a pending edit with the editor's text and forgets it; true when one was pending.
  bool EndEdit(const std::string& editorText);

  // The colour the dialog opens with (the first selected row's, 0 for none), and the
  // chosen one for every selected row.
  int ColourOfFirstSelected(CellClick which) const;
  void SetColourOfSelected(CellClick which, int colour);

  WiringEnables WiringEnabled(bool autoSizeChecked) const;
  DrillEnables DrillEnabled(bool autoSizeChecked, bool filledChecked, bool ivhChecked) const;

  // Files from the file dialog or dropped on the page, assigned to the selected rows
  // (the drill page appends rows when none is selected); then the board is fitted and
  // the model counts as changed. Dropping on the wiring page needs a selected layer:
  // without one the message "$SELECTONELAYER" changes nothing. When selected rows hold
  // a file already, a question names them, and No changes nothing. False when nothing
  // was assigned.
  bool ImportFiles(const std::vector<std::string>& paths, bool dropped);
  // Removes the files of the selected rows (the drill page removes the rows).
  void DeleteFiles();

  // The fields of the page go into the model (Apply, Automatic, preview and Close
  // take them first); the board is fitted again when Automatic is on, and the grid is
  // rebuilt once, taking the coverage of the artwork that changed.
  void ApplyWiring(const WiringFields& fields, bool autoSize);
  void ApplyDrill(const DrillFields& fields, bool autoSize);

 private:
  // Asks before files of selected rows are replaced; true when none is or Yes.
  bool ReplaceAllowed() const;
  void CommitEdit(const std::string& text);
  void FinishApply(bool autoSize);

  Document& doc_;
  DialogServices& services_;
  GerberPageKind kind_;
  std::vector<bool> selected_;
  int editRow_ = -1, editColumn_ = -1;
};

// Column 1 of both lists carries the row's display check box.
constexpr int kShowColumn = 1;
