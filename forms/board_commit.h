#pragma once
// What the board size and constitution dialog does to the model, without its window:
// the commit of its OK, its other buttons, and the button bar's command that shows it
// and follows up on how it ended.
#include <functional>
#include <optional>
#include <string>

#include "forms/board_form.h"
#include "forms/field_checks.h"

class DialogServices;
class Document;
class IdfImportRoad;
struct EnvSettings;

// Sets the board size, grid width (and, when that changed, the coarse grid at five times
// it) and mesh size; a new board, or one whose size changed, gets the enclosure fitted
// around it (an unchanged size keeps the enclosure the user set). Changes the layer
// count (layers go or come behind the first one, so the first and the last layer keep
// their objects) and sets every layer's
// thicknesses and coverage ratio, placing the objects in height. A board that had layers
// keeps its title and user name. A loaded IDF import (IDFstate 2, `idf` given) then
// builds its board (IdfImportRoad::BuildBoard: outline, parts, drill artwork; IDFstate 3).
// Artwork is rendered again for the new board. False, with nothing changed, for a layer
// count below 1 or lists that do not fit it. Registers no model change: the caller does
// that once, so the commit is one undo step.
bool CommitBoardConstitution(Document& doc, const BoardConstitution& board, const std::string& userName,
                             DialogServices& services, IdfImportRoad* idf = nullptr);

// How the dialog ended.
enum class BoardDialogEnd {
  Cancel,      // nothing to do
  Ok,          // committed: the board is set up
  Import,      // an IDF board is to be read
  WiringData,  // committed, and the wiring data (Gerber) dialog is to be shown
  Refused,     // a field does not hold a usable value: told, nothing committed, the dialog stays
};

// The first field of the form whose text is not a usable value (a size, mesh, grid width
// or layer thickness must be a number above zero, a coverage ratio a number from 0 to
// 100), with the message that says so; none when every field reads.
std::optional<FieldRefusal> CheckBoardForm(const BoardForm& form);

// OK: commits the form. Cancel when the form has no layer count to commit; Refused, after
// the message, when a field does not read (CheckBoardForm).
BoardDialogEnd ConfirmBoardForm(BoardForm& form, DialogServices& services);
// "Settings of wiring data": takes the auto-size check, commits, ends for the wiring data dialog.
BoardDialogEnd RequestWiringData(BoardForm& form, DialogServices& services);
// "Import": an IDF board is to be read; nothing is committed.
BoardDialogEnd RequestIdfImport();

// What the windows show once the board dialog has ended.
enum class BoardCommandNext {
  Nothing,
  IdfBoardFile,  // the file chooser for an IDF board file, whose answer opens the import
                 // (IdfImportRoad::Open); no file chosen leaves everything as it is
  WiringData,    // the wiring data (Gerber file) dialog
};

// The Size and Constitution command: with the result display suspended, fills a form,
// has `show` run the dialog over it (or, when a command-line IDF import waits for its
// board, commits it at once without showing or checking it) and then, by how it ended,
// sets up the new board and says what the windows show next. `idf` may be null when the
// program has no IDF import (its Import button is then disabled); `wiringData` says
// whether there is a wiring data dialog to go on to.
BoardCommandNext RunBoardCommand(Document& doc, IdfImportRoad* idf, const EnvSettings& env, DialogServices& services,
                                 const std::function<BoardDialogEnd(BoardForm&)>& show, bool wiringData = false);
