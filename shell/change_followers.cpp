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
  if (doc.Settings.DrawResult && (linesChanged || view.TouchActive())) doc.Services().RunAnalysis(doc);
}

// While a drag runs or the camera flies, the state is not final yet: the undo step
// is taken by the commit that ends it.
bool AtRest(const Document& doc, const ModelCommit& commit, const ViewActivity& view) {
  if (view.MouseButtonHeld()) return false;
  return commit.changes == Change::Camera || doc.Settings.AnimeCur == -1;
}

}  // namespace

ChangeFollowers FollowModelChanges(Document& doc, const ViewActivity& view) {
  ChangeFollowers followers;
  followers.trigger = doc.Changes.Listen("calculation trigger", kGridFollows, ListenerStage::Model,
                                         [&doc](const ModelCommit&) { doc.ModelChanged = 1; });
  followers.grid = doc.Changes.Listen("analysis grid", kGridFollows, ListenerStage::Model,
                                      [&doc, &view](const ModelCommit&) { FollowWithGrid(doc, view); });
  followers.undo = doc.Changes.Listen("undo history", kUndoFollows, ListenerStage::History,
                                      [&doc, &view](const ModelCommit& commit) {
                                        if (AtRest(doc, commit, view)) doc.Undo.TakeSnapshot(doc);
                                      });
  return followers;
}
