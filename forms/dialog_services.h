#pragma once
// Everything a dialog's logic asks of the rest of the program besides the model
// itself: commit what it changed, show a message, move the board view's camera, lay
// out the panes. The analysis grid follows the commit (shell/calculation_trigger.h).
//
// A commit goes on the document's channel, which whoever follows the model listens to,
// with or without a window; what only a window can do (projection, pane layout) does
// nothing by default. The main frame passes its own subclass
// (gui/app/frame_dialog_services.h); tests pass RecordingDialogServices
// (tests/support/recording_dialog_services.h), which records every call and commit. A dialog that needs something new
// adds it here with a headless default.
#include <functional>
#include <string>

#include "model/import_progress.h"
#include "model/model_changes.h"

class Document;
class Messages;
struct UiMessage;

class DialogServices {
 public:
  explicit DialogServices(Document& doc) : doc_(doc) {}
  virtual ~DialogServices() = default;
  DialogServices(const DialogServices&) = delete;
  DialogServices& operator=(const DialogServices&) = delete;

  Document& doc() const { return doc_; }

  // Commits one user action's changes on the document's channel, which the analysis
  // grid, the undo history, the panes and the board view follow.
  void Commit(ChangeSet changes);
  // A message box with the OK button. Without a window the text goes to standard error.
  virtual void ShowMessage(const UiMessage& message);
  // What the model and the readers reported: notes in the message pane, the others in
  // boxes. Without a window they go to standard error.
  virtual void ShowMessages(const Messages& messages);
  // A question with the Yes and No buttons; true for Yes. Without a window the
  // question goes to standard error and the answer is Yes.
  virtual bool AskYesNo(const UiMessage& question);

  // The board view's projection follows the board size.
  virtual void SetProjection() {}
  // The board view looks at the board from above (0) or below (1), and redraws.
  virtual void SetStandardView(int side) {}
  // The main frame places its panes again.
  virtual void LayoutPanes() {}
  // The message pane gets its share of the height below the board view, or none; the
  // panes move at the next LayoutPanes.
  virtual void SetMessagePaneShown(bool shown) {}
  // The layer control strip repaints.
  virtual void RepaintControlStrip() {}
  // The modeless object edit dialogs are hidden.
  virtual void HideEditDialogs() {}
  // The board view's mouse mode: 1 selects; the drawing modes are those the wiring-area,
  // via and cut-out dialogs choose (forms/wiring_forms.h). Without a view it is
  // only kept.
  virtual int MouseMode() const { return mouseMode_; }
  virtual void SetMouseMode(int mode) { mouseMode_ = mode; }

  // Runs `read`, a read of outside files (the first named `fileName`) that may take
  // long. With a window, a window shows how far it has come once it takes a moment, and
  // the user may stop it there or by closing the main window; the user is told when
  // the read was cancelled. False when it was stopped: `read` has then left the model
  // as it was. Without a window the read runs to its end.
  virtual bool WatchRead(const std::string& fileName, const std::function<void(const ImportProgress&)>& read) {
    read(NoImportProgress());
    return true;
  }

 private:
  Document& doc_;
  int mouseMode_ = 1;
};
