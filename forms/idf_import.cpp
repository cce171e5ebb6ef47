#include "forms/idf_import.h"

#include <filesystem>

#include "shell/batch_export.h"
#include "shell/calculation_trigger.h"
#include "shell/dropped_files.h"
#include "forms/form_state.h"
#include "import/idf_board.h"
#include "import/idf_builder.h"
#include "import/idf_reader.h"
#include "model/document.h"
#include "model/host.h"

namespace {

// Something is there by that name: a library file that cannot be read is told with
// its reason when it is read, never called missing.
bool FileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

bool IsBoardFile(const std::string& path) { return HasExtension(path, ".emn") || HasExtension(path, ".brd"); }

void SayNoLibrary(const std::string& boardPath, Messages& messages) {
  std::string endings;
  for (const std::string& ending : IdfLibraryEndings(boardPath)) endings += (endings.empty() ? "" : ", ") + ending;
  messages.Warning(FillPlaceholders(TranslateText("$IDFNOLIBRARY"), {boardPath, endings}), boardPath);
}

// A library file that could not be read: the reader said why; what follows from it is
// said here.
void SayLibraryNotRead(const std::string& libraryPath, Messages& messages) {
  messages.Warning(FillPlaceholders(TranslateText("$IDFLIBRARYNOTREAD"), {libraryPath}), libraryPath);
}

IdfImportStart NotRead(Messages messages) {
  IdfImportStart start;
  start.messages = std::move(messages);
  return start;
}

}  // namespace

int IdfImportRoad::State() const { return doc_.Settings.IDFstate; }

// The import is under way: the board's state before it is kept for Cancel. Opened
// again while its options are shown, the import keeps the state from before the first
// opening; opened after a Load, the board it would go back to is gone already.
void IdfImportRoad::Enter() {
  const int state = State();
  if (state == 2) {
    stateBefore_ = 0;
  } else if (state != 1) {
    stateBefore_ = state;
  }
  doc_.Settings.IDFstate = 1;
  boardDialogDue_ = false;
  batchImportPending_ = false;
}

// The import was stopped by whoever waited for it: what was read goes, untold.
IdfImportStart IdfImportRoad::Stopped() {
  idf_.ClearReadData();
  IdfImportStart start;
  start.stopped = true;
  return start;
}

IdfImportStart IdfImportRoad::Prepared(Messages messages, const ImportProgress& progress) {
  IdfImportStart start;
  start.read = true;
  start.hasOutline = BuildIdfObjects(idf_, messages, progress);
  if (progress.Stopped()) return Stopped();
  start.messages = std::move(messages);
  Enter();
  return start;
}

IdfImportStart IdfImportRoad::Open(const std::string& boardPath, const ImportProgress& progress) {
  IdfData& idf = idf_;
  idf.IdfBoardPath = boardPath;
  idf.IdfLibraryPath = FindIdfPartner(boardPath, FileExists);
  Messages messages;
  if (!ReadIdf(idf, boardPath, false, messages, progress)) {
    if (progress.Stopped()) return Stopped();
    // A board the reader refused has been named with its reason.
    if (!messages.Has(MessageKind::Error))
      messages.Error(FillPlaceholders(TranslateText("$IDFBOARDNOTREAD"), {boardPath}), boardPath);
    return NotRead(std::move(messages));
  }
  if (idf.IdfLibraryPath.empty()) {
    SayNoLibrary(boardPath, messages);
  } else if (!ReadIdf(idf, idf.IdfLibraryPath, true, messages, progress)) {
    if (progress.Stopped()) return Stopped();
    SayLibraryNotRead(idf.IdfLibraryPath, messages);
    idf.IdfLibraryPath.clear();
  }
  return Prepared(std::move(messages), progress);
}

IdfImportStart IdfImportRoad::OpenDrop(const std::vector<IdfDropStep>& files, const ImportProgress& progress) {
  if (files.empty()) return {};
  IdfData& idf = idf_;
  std::string board, library;
  for (const IdfDropStep& step : files) {
    std::string& slot = IsBoardFile(step.path) ? board : library;
    if (slot.empty()) slot = step.path;
  }
  idf.IdfBoardPath = board;
  idf.IdfLibraryPath = library;
  bool anyRead = false;
  Messages messages;
  for (const IdfDropStep& step : files) {
    // A file that cannot be read does not count as the first one.
    const std::size_t before = messages.Texts(MessageKind::Error).size();
    if (ReadIdf(idf, step.path, anyRead, messages, progress)) {
      anyRead = true;
    } else if (progress.Stopped()) {
      return Stopped();
    } else {
      if (messages.Texts(MessageKind::Error).size() == before)
        messages.Error(FillPlaceholders(TranslateText("$IDFFILENOTREAD"), {step.path}), step.path);
      if (step.path == library && anyRead) SayLibraryNotRead(library, messages);
      if (step.path == library) idf.IdfLibraryPath.clear();
    }
  }
  if (!anyRead) return NotRead(std::move(messages));
  if (!board.empty() && library.empty()) {
    idf.IdfLibraryPath = FindIdfPartner(board, FileExists);
    if (idf.IdfLibraryPath.empty()) {
      SayNoLibrary(board, messages);
    } else if (!ReadIdf(idf, idf.IdfLibraryPath, true, messages, progress)) {
      if (progress.Stopped()) return Stopped();
      SayLibraryNotRead(idf.IdfLibraryPath, messages);
      idf.IdfLibraryPath.clear();
    }
  }
  return Prepared(std::move(messages), progress);
}

void IdfImportRoad::FillOptions(FormState& form) const {
  form.SetChecked(idf_ids::kLoadOutline, idf_.IdfLoadOutline != 0);
  form.SetChecked(idf_ids::kLoadParts, idf_.IdfLoadParts != 0);
  form.SetChecked(idf_ids::kDrillAsVias, idf_.IdfDrillAsVias != 0);
  form.SetNumber(idf_ids::kOffsetX, idf_.IDFAllOfsX, NumberStyle::G);
  form.SetNumber(idf_ids::kOffsetY, idf_.IDFAllOfsY, NumberStyle::G);
}

void IdfImportRoad::ReadOption(int id, const FormState& form) {
  const int on = form.Checked(id) ? 1 : 0;
  switch (id) {
    case idf_ids::kLoadOutline: idf_.IdfLoadOutline = on; break;
    case idf_ids::kLoadParts: idf_.IdfLoadParts = on; break;
    case idf_ids::kDrillAsVias: idf_.IdfDrillAsVias = on; break;
    default: break;
  }
}

void IdfImportRoad::Load() {
  if (State() != 1) return;
  Document& doc = doc_;
  doc.Settings.IDFstate = 2;
  doc.Layers.clear();
  // The drill data of the old board goes with it (not earlier, when the file was
  // read: until Load the import may still be cancelled).
  doc.BoardArtworks.clear();
  // What the old board's project could not place goes with it.
  doc.ObjectsWithoutLayer.clear();
  doc.KeysNotWhole.clear();
  doc.KeysNotInteger.clear();
  doc.SectionsHeldTwice.clear();
  // The results were those of the board just removed.
  CalculationTrigger::LeaveResultMode(doc);
  TakeIdfIntoBoard(doc, idf_);
  boardDialogDue_ = true;
}

void IdfImportRoad::Cancel() {
  if (State() != 1) return;
  doc_.Settings.IDFstate = stateBefore_;
  batchImportPending_ = false;
}

void IdfImportRoad::BoardDialogOpens() {
  if (State() != 2) return;
  boardDialogDue_ = false;
  batchImportPending_ = false;
}

bool IdfImportRoad::BuildBoard(Messages& messages) {
  if (State() != 2) return false;
  BuildIdfBoard(doc_, idf_, messages);
  doc_.Settings.IDFstate = 3;
  boardDialogDue_ = false;
  return true;
}
