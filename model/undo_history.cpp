#include "model/undo_history.h"

#include <filesystem>
#include <system_error>

#include "model/atomic_file.h"
#include "model/document.h"
#include "model/number_format.h"
#include "model/project_file.h"
#include "model/text_file.h"

namespace fs = std::filesystem;

namespace {

constexpr int kKeptSnapshots = 10;

bool Exists(const std::string& path) {
  std::error_code error;
  return fs::exists(path, error);
}

void Remove(const std::string& path) {
  std::error_code error;
  fs::remove(path, error);
}

bool ReadFileBytes(const std::string& path, std::string& bytes) {
  FilePtr file = OpenFile(path, "rb");
  if (!file) return false;
  bytes.clear();
  char buffer[65536];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;) bytes.append(buffer, n);
  return true;
}

}  // namespace

std::string UndoHistory::SnapshotPath(const Document& doc, int n) {
  return (fs::path(doc.WorkFolder) / FormatText("undo%010d.kalvo", n)).string();
}

std::string UndoHistory::ScratchPath(const Document& doc) {
  return (fs::path(doc.WorkFolder) / (doc.ProjectName + ".kalvo")).string();
}

bool UndoHistory::SaveState(Document& doc, std::string& scratch, std::string& bytes, Messages& messages) {
  scratch = ScratchPath(doc);
  Remove(scratch);
  return SaveProject(doc, scratch, messages) && ReadFileBytes(scratch, bytes);
}

void UndoHistory::TakeSnapshot(Document& doc, Messages& messages) {
  if (loading_ || doc.WorkFolder.empty()) return;
  // The project is composed in memory and compared there: a commit that changed
  // nothing the file holds (a selection, a redraw) writes and reads no file, which for
  // a board of a dense imported outline is tens of megabytes each time.
  const std::string scratch = ScratchPath(doc);
  std::string& bytes = doc.Composed.bytes;
  if (ProjectFileBytes(doc, scratch) == lastBytes_) return;
  // The scratch file keeps the pictures beside the snapshots. It is made anew, so that
  // bytes a calculation has just saved in the work folder are not written again.
  Remove(scratch);
  if (!WriteProjectFile(doc, scratch, bytes, messages)) return;

  // The new bytes are kept, and the old ones' memory composes the next.
  lastBytes_.swap(bytes);
  // A change after undo abandons the snapshots that redo would have brought back.
  for (int n = counter_ + 1; n <= newest_; ++n) Remove(SnapshotPath(doc, n));
  ++counter_;
  newest_ = counter_;
  // The snapshot is the scratch file under another name; a copy where the file system
  // cannot link.
  const std::string snapshot = SnapshotPath(doc, counter_);
  Remove(snapshot);
  if (!LinkFileHolding(scratch, snapshot, lastBytes_)) WriteOwnFile(snapshot, lastBytes_, nullptr, Durability::Scratch);
  if (counter_ > kKeptSnapshots) Remove(SnapshotPath(doc, counter_ - kKeptSnapshots));
}

void UndoHistory::Load(Document& doc, int n, Messages& messages) {
  loading_ = true;
  // A snapshot is read like a project, but the project still lives in its own file.
  const std::string projectFile = doc.ProjectFile;
  const std::uint64_t savedVersion = doc.SavedVersion;
  LoadProject(doc, SnapshotPath(doc, n), messages);
  doc.ProjectFile = projectFile;
  doc.SavedVersion = savedVersion;
  loading_ = false;
  // The loaded state is now the one to compare with; otherwise the next commit would
  // see the undone state as a change and throw away the steps redo needs. It is the
  // state after the load, which also made the first entry of the layer combo active.
  std::string scratch;
  if (!SaveState(doc, scratch, lastBytes_, messages)) lastBytes_.clear();
}

void UndoHistory::Undo(Document& doc, Messages& messages) {
  --counter_;
  Load(doc, counter_, messages);
}

void UndoHistory::Redo(Document& doc, Messages& messages) {
  ++counter_;
  Load(doc, counter_, messages);
}

bool UndoHistory::CanUndo(const Document& doc) const { return counter_ > 1 && Exists(SnapshotPath(doc, counter_ - 1)); }

bool UndoHistory::CanRedo(const Document& doc) const {
  return counter_ < newest_ && Exists(SnapshotPath(doc, counter_ + 1));
}
