#pragma once
// The road of an IDF board import, from the file to the board built, without a window.
// `IdfImportRoad` holds where the import stands and takes every step; the windows
// show what a step asks for (the file chooser, the options dialog, the board dialog)
// and hand the user's answers back to it. The board's IDFstate (a [MAIN] key of the
// project) says where the road stands:
//
//   IDFstate  what holds                                   what the windows show
//   0         no import, or it was cancelled               nothing of it
//   1         Open: the files read and prepared            the options dialog, over the board
//                                                          view's preview of the import
//   2         Load: the board emptied; it holds the        the board dialog, once
//             import's outline, extent and shift           (BoardDialogDue); its OK builds
//                                                          the board (BuildBoard)
//   3         the board built from the import              the board's outline loops
//
// Cancel in the options dialog puts back the IDFstate the board had before the import;
// files that cannot be read, and an import stopped while reading, leave it as it was.
#include <string>
#include <vector>

#include "import/idf_data.h"
#include "model/import_progress.h"
#include "model/messages.h"

class Document;
class FormState;
struct IdfDropStep;

// Control ids of the IDF options dialog.
namespace idf_ids {
enum : int {
  kLoad = 1,
  kCancel = 2,
  kLoadOutline = 1031,
  kDrillAsVias = 1034,
  kOffsetX = 1169,
  kOffsetY = 1170,
  kLoadParts = 2034,
};
}  // namespace idf_ids

// What opening an import found.
struct IdfImportStart {
  bool read = false;        // the files were read; the options dialog is to be shown
  bool hasOutline = false;  // they hold a board outline, so there is a board to build
  bool stopped = false;     // `progress` asked the import to stop: nothing was taken
  Messages messages;        // what the reading and the preparing found, for the window
};

class IdfImportRoad {
 public:
  // `idf` holds what the import reads; both outlive the road.
  IdfImportRoad(Document& doc, IdfData& idf) : doc_(doc), idf_(idf) {}
  IdfImportRoad(const IdfImportRoad&) = delete;
  IdfImportRoad& operator=(const IdfImportRoad&) = delete;

  IdfData& data() { return idf_; }
  const IdfData& data() const { return idf_; }
  // The board's IDFstate: where the road stands (the table above).
  int State() const;

  // Opens the import of an IDF board file (the file chooser's answer, or the command
  // line's): reads it and the library file beside it (".emn" -> ".emp" or ".lib",
  // ".brd" -> ".pro" or ".lib", the extension's letter case kept or lower case),
  // prepares the data and
  // goes to IDFstate 1, keeping the state before for Cancel. A board file that cannot
  // be read, or one without a library file beside it, is said in one message of the
  // result; without a library file the outline and the holes can still be loaded. The
  // reading and the preparing tell `progress` how far they have come; an import it
  // stops leaves the board and IDFstate as they were, drops what it read and says
  // nothing.
  IdfImportStart Open(const std::string& boardPath, const ImportProgress& progress = NoImportProgress());
  // The same for files dropped on the board view, in their order (the first starts new
  // data, later ones are added, the data is prepared after the last). A board file
  // dropped without a library file has the library file beside it read too.
  IdfImportStart OpenDrop(const std::vector<IdfDropStep>& files, const ImportProgress& progress = NoImportProgress());

  // The options dialog's check boxes and the offsets it shows.
  void FillOptions(FormState& form) const;
  // A check box changed: its option takes the check state.
  void ReadOption(int id, const FormState& form);

  // Load: IDFstate 2. Every layer and board artwork of the current board is removed,
  // the result display is switched off, and the board settings take the import's
  // outline loops, extent and shift. The board dialog that builds the board is then
  // due, once. Nothing happens unless the options are open (IDFstate 1).
  void Load();
  // The command line's import, where nobody is there to confirm the board dialog: the
  // board command of the Load that follows commits it at once without showing it.
  void SetBatchImportPending() { batchImportPending_ = true; }
  // Cancel: IDFstate goes back to what it was before the import; the board, its
  // artwork and its settings are as they were. The data stays but is not shown.
  void Cancel();

  // Whether the board dialog that builds the loaded board is still to be opened: from
  // Load until the board command opens it. A board dialog the user opens meanwhile is
  // that one, so it is opened once per import.
  bool BoardDialogDue() const { return boardDialogDue_; }
  // The board command opens its dialog: with IDFstate 2 it is the one that builds the
  // board, no longer due.
  void BoardDialogOpens();
  // Whether the board command is to commit the dialog at once without showing it: the
  // command line's import waits for its board.
  bool BatchImportPending() const { return batchImportPending_ && State() == 2; }

  // The board dialog's commit, after it has set the board size and made the layers:
  // with IDFstate 2 builds the board from the import (its outline object, its parts,
  // the artwork of its drilled holes, as the options say) and goes to IDFstate 3;
  // what the build found is added to `messages`. False, doing nothing, at any other
  // state.
  bool BuildBoard(Messages& messages);

 private:
  void Enter();
  IdfImportStart Prepared(Messages messages, const ImportProgress& progress);
  IdfImportStart Stopped();

  Document& doc_;
  IdfData& idf_;
  int stateBefore_ = 0;  // the board's IDFstate before the import; Cancel puts it back
  bool boardDialogDue_ = false;
  bool batchImportPending_ = false;
};
