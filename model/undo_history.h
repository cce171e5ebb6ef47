#pragma once
// Undo and redo over whole project files. After a model change the view asks for a
// snapshot: when the project's bytes differ from the last snapshot, it is saved into
// the work folder and kept as "undo%010d.kalvo". Undo and Redo load the previous
// or next snapshot. At most ten snapshots are kept.
#include <string>

class Document;
class Messages;

class UndoHistory {
 public:
  // Saves the project and keeps it as the next snapshot when it changed. Does
  // nothing while a snapshot is being loaded or while there is no work folder. A
  // snapshot that cannot be saved goes to `messages`.
  void TakeSnapshot(Document& doc, Messages& messages);
  // Loads the previous snapshot; what the load has to say goes to `messages`.
  void Undo(Document& doc, Messages& messages);
  // Loads the next snapshot.
  void Redo(Document& doc, Messages& messages);

  // Whether Undo and Redo have a snapshot to load (the Undo and Redo buttons).
  bool CanUndo(const Document& doc) const;
  bool CanRedo(const Document& doc) const;

  int Counter() const { return counter_; }
  // The path of snapshot n in the document's work folder.
  static std::string SnapshotPath(const Document& doc, int n);

 private:
  void Load(Document& doc, int n, Messages& messages);
  // The project's scratch file in the work folder.
  static std::string ScratchPath(const Document& doc);
  // Saves the project into the work folder's scratch file and reads its bytes.
  static bool SaveState(Document& doc, std::string& scratch, std::string& bytes, Messages& messages);

  int counter_ = 0;
  // The newest snapshot of the current line of changes; snapshots above it belong
  // to an abandoned line and are gone.
  int newest_ = 0;
  std::string lastBytes_;
  bool loading_ = false;
};
