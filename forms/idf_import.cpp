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

bool FileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

bool IsBoardFile(const std::string& path) { return HasExtension(path, ".emn") || HasExtension(path, ".brd"); }

void SayNoLibrary(const std::string& boardPath, Messages& messages) {
  messages.Warning(
      FillPlaceholders(TranslateText("$IDFNOLIBRARY"), {boardPath, HasExtension(boardPath, ".brd") ? ".pro" : ".emp"}),
      boardPath);
}

// The import is under way: the board's state before it is kept for Cancel (also
// when an import already under way is started again).
void EnterImport(Document& doc, IdfData& idf) {
  const int state = doc.Settings.IDFstate;
  if (state != 1 && state != 2) idf.StateBeforeImport = state;
  doc.Settings.IDFstate = 1;
}

// The import was stopped by whoever waited for it: what was read goes, untold.
IdfImportStart Stopped(IdfData& idf) {
  idf.ClearReadData();
  IdfImportStart start;
  start.stopped = true;
  return start;
}

IdfImportStart Prepared(Document& doc, IdfData& idf, Messages messages, const ImportProgress& progress) {
  IdfImportStart start;
  start.read = true;
  start.hasOutline = BuildIdfObjects(idf, messages, progress);
  if (progress.Stopped()) return Stopped(idf);
  start.messages = std::move(messages);
  EnterImport(doc, idf);
  return start;
}

IdfImportStart NotRead(Messages messages) {
  IdfImportStart start;
  start.messages = std::move(messages);
  return start;
}

}  // namespace

IdfImportStart StartIdfImport(Document& doc, IdfData& idf, const std::string& boardPath,
                              const ImportProgress& progress) {
  idf.IdfBoardPath = boardPath;
  idf.IdfLibraryPath = FindIdfPartner(boardPath, FileExists);
  Messages messages;
  if (!ReadIdf(idf, boardPath, false, messages, progress)) {
    if (progress.Stopped()) return Stopped(idf);
    // A board the reader refused has been named with its reason.
    if (!messages.Has(MessageKind::Error))
      messages.Error(FillPlaceholders(TranslateText("$IDFBOARDNOTREAD"), {boardPath}), boardPath);
    return NotRead(std::move(messages));
  }
  if (idf.IdfLibraryPath.empty()) {
    SayNoLibrary(boardPath, messages);
  } else if (!ReadIdf(idf, idf.IdfLibraryPath, true, messages, progress)) {
    if (progress.Stopped()) return Stopped(idf);
    messages.Error(FillPlaceholders(TranslateText("$IDFLIBRARYNOTREAD"), {idf.IdfLibraryPath}), idf.IdfLibraryPath);
    idf.IdfLibraryPath.clear();
  }
  return Prepared(doc, idf, std::move(messages), progress);
}

IdfImportStart StartIdfDrop(Document& doc, IdfData& idf, const std::vector<IdfDropStep>& files,
                            const ImportProgress& progress) {
  if (files.empty()) return {};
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
      return Stopped(idf);
    } else {
      if (messages.Texts(MessageKind::Error).size() == before)
        messages.Error(FillPlaceholders(TranslateText("$IDFFILENOTREAD"), {step.path}), step.path);
      if (step.path == library) idf.IdfLibraryPath.clear();
    }
  }
  if (!anyRead) return NotRead(std::move(messages));
  if (!board.empty() && library.empty()) {
    idf.IdfLibraryPath = FindIdfPartner(board, FileExists);
    if (idf.IdfLibraryPath.empty()) {
      SayNoLibrary(board, messages);
    } else if (!ReadIdf(idf, idf.IdfLibraryPath, true, messages, progress)) {
      if (progress.Stopped()) return Stopped(idf);
      idf.IdfLibraryPath.clear();
    }
  }
  return Prepared(doc, idf, std::move(messages), progress);
}

void FillIdfOptions(const IdfData& idf, FormState& form) {
  form.SetChecked(idf_ids::kLoadOutline, idf.IdfLoadOutline != 0);
  form.SetChecked(idf_ids::kLoadParts, idf.IdfLoadParts != 0);
  form.SetChecked(idf_ids::kDrillAsVias, idf.IdfDrillAsVias != 0);
  form.SetNumber(idf_ids::kOffsetX, idf.IDFAllOfsX, NumberStyle::G);
  form.SetNumber(idf_ids::kOffsetY, idf.IDFAllOfsY, NumberStyle::G);
}

void ReadIdfOption(int id, const FormState& form, IdfData& idf) {
  const int on = form.Checked(id) ? 1 : 0;
  switch (id) {
    case idf_ids::kLoadOutline: idf.IdfLoadOutline = on; break;
    case idf_ids::kLoadParts: idf.IdfLoadParts = on; break;
    case idf_ids::kDrillAsVias: idf.IdfDrillAsVias = on; break;
    default: break;
  }
}

void LoadIdfImport(Document& doc, IdfData& idf) {
  doc.Settings.IDFstate = 2;
  doc.Layers.clear();
  // The drill data of the old board goes with it (not earlier, when the file was
  // read: until Load the import may still be cancelled).
  doc.BoardArtworks.clear();
  // What the old board's project could not place goes with it.
  doc.ObjectsWithoutLayer.clear();
  doc.KeysNotWhole.clear();
  // The results were those of the board just removed.
  CalculationTrigger::LeaveResultMode(doc);
  TakeIdfIntoBoard(doc, idf);
}

void CancelIdfImport(Document& doc, IdfData& idf) { doc.Settings.IDFstate = idf.StateBeforeImport; }
