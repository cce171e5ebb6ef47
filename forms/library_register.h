#pragma once
// Registering the objects selected on the board as a user-library item: the
// component-library XML of the selected objects, packed as the only file
// ("<name>.xml") of the cabinet "<name>.cab" in the library folder.
//
// Nothing is lost on the way: an entry name that is no plain file name is refused,
// an existing item of that name (in any letter case) is replaced only when the user
// says so, and an item is replaced only once its new cabinet is complete, so a
// failed pack keeps the item that existed. Every failure is reported.
#include <filesystem>
#include <string>
#include <vector>

#include "model/messages.h"

class Document;

// The long names of the selected objects of every layer, in layer and object order.
std::vector<std::string> SelectedObjectNames(const Document& doc);

// Why `name` cannot name an item ("" when it can): empty, a separator or control
// character in it, "." or "..", or a file name too long.
std::string EntryNameProblem(const std::string& name, int language);

enum class RegisterOutcome {
  Registered,
  Refused,   // the name or the library folder is unusable (said in the messages)
  Declined,  // the user kept the existing item
  Failed,    // the solver input, the XML or the cabinet could not be written (said)
};

// Registers the board's selected objects as the library item `entryName`. An item of
// that name is replaced only when `ask` answers yes to the question whether to (no
// `ask`: yes). Why it was refused or failed goes to `messages`. The board's analysis
// grid is that of the board as it is (the window asks the calculation trigger for it,
// shell/calculation_trigger.h); without one the item is not written.
RegisterOutcome RegisterLibraryItem(Document& doc, const std::filesystem::path& libraryFolder,
                                    const std::string& entryName, Messages& messages, const YesNoQuestion& ask = {});

// The library page's buttons: Register needs selected objects, Place a selected
// tree node; both need the current layer.
struct LibraryPageButtons {
  bool registerEnabled = false;
  bool placeEnabled = false;
};
LibraryPageButtons LibraryPageButtonStates(const Document& doc, int selectedObjects, int selectedNodes);
