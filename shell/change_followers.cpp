#include "shell/change_followers.h"

#include "model/document.h"

namespace {

void FollowWithGrid(Document& doc, const ViewActivity& view) {
  // Without grid lines there has been no grid yet, and nothing to keep up to date.
  if (doc.MeshX.empty() && doc.MeshY.empty()) return;
  const std::size_t linesX = doc.MeshX.size();
  const std::size_t linesY = doc.MeshY.size();
  doc.Services().BuildMeshGrid(doc);
  const bool linesChanged = doc.MeshX.size() != linesX || doc.MeshY.size() != linesY;
  // The result shown was solved on other lines (a drag, or an object made, changed the
  // grid before this commit).
  const ResultCellField& shown = doc.ResultCells;
  const bool resultElsewhere =
      shown.ResultLinesX > 0 && (static_cast<std::size_t>(shown.ResultLinesX) != doc.MeshX.size() ||
                                 static_cast<std::size_t>(shown.ResultLinesY) != doc.MeshY.size());
  // While a button is held the edit is not finished: its release calculates it.
  if (doc.Settings.DrawResult && !view.MouseButtonHeld() && (linesChanged || resultElsewhere || view.TouchActive())) {
    doc.Services().RunAnalysis(doc);
  }
}

// While a drag runs or the camera flies, the state is not final yet: the undo step
// is taken by the commit that ends it.
bool AtRest(const Document& doc, const ModelCommit& commit, const ViewActivity& view) {
  if (view.MouseButtonHeld()) return false;
  return commit.changes == Change::Camera || doc.Settings.AnimeCur == -1;
}

}  // namespace

ChangeFollowers FollowModelChanges(Document& doc, const ViewActivity& view, ShowMessagesFn show) {
  ChangeFollowers followers;
  followers.grid = doc.Changes.Listen("analysis grid", kGridFollows, ListenerStage::Model,
                                      [&doc, &view](const ModelCommit&) { FollowWithGrid(doc, view); });
  followers.undo = doc.Changes.Listen("undo history", kUndoFollows, ListenerStage::History,
                                      [&doc, &view, show = std::move(show)](const ModelCommit& commit) {
                                        if (!AtRest(doc, commit, view)) return;
                                        Messages messages;
                                        doc.Undo.TakeSnapshot(doc, messages);
                                        if (!messages.empty() && show) show(messages);
                                      });
  return followers;
}
