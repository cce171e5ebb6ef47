/*
 * Handles the dropped files one by one in list order, by the kind ClassifyDroppedFile gives each.
 * IDF files are left until the loop is over, because their import is planned from the whole list.
 */
#include "gui/app/file_drop.h"

#include "gui/app/kalvo_app.h"
#include "gui/app/main_frame.h"
#include "gui/dialogs/idf_import_ui.h"
#include "gui/dialogs/import_progress_window.h"
#include "gui/view/gl_view.h"
#include "gui/widgets/message_boxes.h"
#include "model/object_creation.h"
#include "model/project_file.h"
#include "shell/dropped_files.h"
#include "shell/env_settings.h"

namespace {

void OpenDroppedProject(CMainFrame& frame, const std::string& path) {
  Messages messages;
  bool loaded = false;
  // A project's artwork may take long to read; a read the user stopped leaves the
  // open project as it was.
  RunWatchedRead(frame, path, "$ARTWORKREADTITLE", [&](const ImportProgress& progress) {
    // Set only by a finished LoadProject call; otherwise it stays false and the panes are left
    // alone.
    loaded = LoadProject(frame.doc, path, messages, YesNoBoxes(), progress);
  });
  // Shown before the result is tested, so that a failed load also reports its messages.
  ShowMessages(messages);
  if (!loaded) return;
  frame.LayoutPanes();
  frame.boardView()->Redraw();
}

void ReadDroppedEnvFile(CMainFrame& frame, const std::string& path) {
  // A non-empty result is the reason for a refusal. It is logged, and the frame settings are still
  // applied and committed.
  if (const std::string refused = LoadEnvFile(path, theApp().state().EnvSettings, &frame.frameEnv); !refused.empty())
    LogMessage(refused);
  frame.ApplyFrameEnv();
  frame.doc.Changes.Commit(Change::Settings);
}

}  // namespace

void HandleDroppedFiles(CMainFrame& frame, const std::vector<std::string>& files) {
  for (const std::string& path : files) {
    switch (ClassifyDroppedFile(path)) {
      case DroppedKind::Project: OpenDroppedProject(frame, path); break;
      case DroppedKind::EnvFile: ReadDroppedEnvFile(frame, path); break;
      case DroppedKind::Image: {
        const Created<CPartObj_HaisenPhoto> picture = CreatePhotoObject(frame.doc, path);
        ShowMessages(picture.messages);
        // Committed only when the picture was created, so a failed one announces no object change.
        if (picture.ok()) frame.doc.Changes.Commit(Change::Objects);
        break;
      }
      case DroppedKind::Idf: break;
      case DroppedKind::Other: break;
    }
  }
  const std::vector<IdfDropStep> idf = PlanIdfDrop(files);
  if (!idf.empty()) OpenIdfDrop(frame, frame.idfDialog(), idf);
}
