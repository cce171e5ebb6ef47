#include "shell/change_followers.h"

#include "model/document.h"

namespace {

// While a drag runs or the camera flies, the state is not final yet: the undo step
// is taken by the commit that ends it.
bool AtRest(const Document& doc, const ModelCommit& commit, const EditActivity& edits) {
  if (edits.EditUnderWay()) return false;
  return commit.changes == Change::Camera || doc.Settings.AnimeCur == -1;
}

}  // namespace

ChangeFollowers FollowModelChanges(Document& doc, const EditActivity& edits, ShowMessagesFn show) {
  ChangeFollowers followers;
  followers.undo = doc.Changes.Listen("undo history", kUndoFollows, ListenerStage::History,
                                      [&doc, &edits, show = std::move(show)](const ModelCommit& commit) {
                                        if (!AtRest(doc, commit, edits)) return;
                                        Messages messages;
                                        doc.Undo.TakeSnapshot(doc, messages);
                                        if (!messages.empty() && show) show(messages);
                                      });
  return followers;
}
