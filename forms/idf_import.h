#pragma once
// The steps of an IDF board import that need no window: reading the files and
// starting the import, and the IDF options dialog's form with its Load and Cancel.
//
//   StartIdfImport / StartIdfDrop   IDFstate 1: the data is read and prepared, the
//                                   options dialog and the board view's preview show it
//   LoadIdfImport                   IDFstate 2: the board is emptied and takes the
//                                   import's outline, extent and shift; the board dialog
//                                   follows, and its OK builds the board (BuildIdfBoard)
//   CancelIdfImport                 IDFstate as before the import; the board untouched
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

// What starting an import found.
struct IdfImportStart {
  bool read = false;        // the files were read; the options dialog is to be shown
  bool hasOutline = false;  // they hold a board outline, so there is a board to build
  bool stopped = false;     // `progress` asked the import to stop: nothing was taken
  Messages messages;        // what the reading and the preparing found, for the window
};

// Starts the import of an IDF board file: reads it and the library file beside it
// (".emn" -> ".emp", ".brd" -> ".pro", the extension's letter case kept or lower
// case), prepares the data and sets IDFstate 1, keeping the state before for Cancel.
// A board file that cannot be read, or one without a library file beside it, is said
// in one message of the result; without a library file the outline and the holes can
// still be loaded. The reading and the preparing tell `progress` how far they have
// come; an import it stops leaves the board and IDFstate as they were, drops what it
// read and says nothing.
IdfImportStart StartIdfImport(Document& doc, IdfData& idf, const std::string& boardPath,
                              const ImportProgress& progress = NoImportProgress());

// Starts an import from files dropped on the board view, in their order (the first
// starts new data, later ones are added, the data is prepared after the last). A
// board file dropped without a library file has the library file beside it read too.
IdfImportStart StartIdfDrop(Document& doc, IdfData& idf, const std::vector<IdfDropStep>& files,
                            const ImportProgress& progress = NoImportProgress());

// The options dialog's check boxes and the offsets it keeps.
void FillIdfOptions(const IdfData& idf, FormState& form);
// A check box changed: its option takes the check state.
void ReadIdfOption(int id, const FormState& form, IdfData& idf);

// Load: IDFstate 2. Every layer and board artwork of the current board is removed,
// the result display is switched off, and the board settings take the import's
// outline loops, extent and shift. The board dialog then builds the board.
void LoadIdfImport(Document& doc, IdfData& idf);
// Cancel: IDFstate goes back to what it was before the import; the board, its
// artwork and its settings are as they were. The data stays but is not shown.
void CancelIdfImport(Document& doc, IdfData& idf);
