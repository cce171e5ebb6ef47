#pragma once
// Closing the program with edits its project file does not hold: the user is asked
// whether to save them first (Save, Don't save, Cancel), so that no work is lost by a
// close. The window asks; the rules of what each answer does live here.
#include <functional>
#include <string>

class Document;
class Messages;

enum class SaveAnswer { Save, DontSave, Cancel };

struct CloseSaveQuestions {
  // The question box: asked only when the model changed since it was last opened or
  // saved.
  std::function<SaveAnswer()> ask;
  // Where to save a board that was never in a file; empty when the user turned the
  // file chooser down.
  std::function<std::string()> chooseFile;
};

// Whether the close may go on: there is nothing to save, the user chose not to, or the
// project was saved (into its own file, or the one chosen). False when the user
// cancelled, turned the file chooser down, or the save failed (said in `messages`):
// the program then stays open with the edits.
bool SaveBeforeClose(Document& doc, const CloseSaveQuestions& questions, Messages& messages);
