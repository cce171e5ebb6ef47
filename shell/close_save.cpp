/*
 * Settles unsaved edits before a close: each early false keeps the program open, and the document
 * takes its file path and saved version only after the save succeeded.
 */
#include "shell/close_save.h"

#include <filesystem>

#include "model/document.h"
#include "model/messages.h"
#include "model/project_file.h"
#include "shell/output_report.h"

bool SaveBeforeClose(Document& doc, const CloseSaveQuestions& questions, Messages& messages) {
  if (!doc.HasUnsavedEdits()) return true;
  switch (questions.ask()) {
    case SaveAnswer::Cancel: return false;
    case SaveAnswer::DontSave: return true;
    case SaveAnswer::Save: break;
  }
  std::string path = doc.ProjectFile;
  if (path.empty()) {
    path = questions.chooseFile();
    if (path.empty()) return false;
    path = WithProjectExtension(path);
    // A board's first file names it, as Output names the board after its file.
    doc.Settings.Title = std::filesystem::path(path).stem().string();
  }
  if (!SaveProject(doc, path, messages)) return false;
  std::error_code ec;
  // Stored as an absolute path, so a later change of the current directory cannot redirect the
  // next save.
  doc.ProjectFile = std::filesystem::absolute(path, ec).string();
  doc.SavedVersion = doc.Changes.Version();
  return true;
}
