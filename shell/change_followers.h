#pragma once
// What follows every committed change besides the calculation trigger
// (shell/calculation_trigger.h): the undo history keeps the new state as one step,
// once it is at rest: not while a mouse button is held in the board view or the camera
// flies.
#include <functional>

#include "model/messages.h"
#include "model/model_changes.h"

class Document;

// The one answer to "is an edit under way?", which the undo history and the
// calculation trigger both ask of the board view's input.
class EditActivity {
 public:
  virtual ~EditActivity() = default;
  // A mouse button is held in the board view: an object moved or resized, a rectangle
  // drawn, or the camera dragged. The model is not final until it is released, whose
  // commit ends the edit.
  virtual bool EditUnderWay() const = 0;
  // A touch contact is down in the view: its edits end with no release to commit.
  virtual bool TouchUnderWay() const = 0;
};

// What the undo history keeps as a step: everything a saved project holds that a user
// action changes. The active layer alone is no step: switching sides is not undone.
inline constexpr ChangeSet kUndoFollows = kModelChanges | Change::Selection | Change::Camera;

struct ChangeFollowers {
  ChangeSubscription undo;
};

// Shows what a follower has to tell the user (an undo step that could not be kept).
using ShowMessagesFn = std::function<void(const Messages&)>;

// Registers the followers on the document's channel; `view` outlives them.
ChangeFollowers FollowModelChanges(Document& doc, const EditActivity& edits, ShowMessagesFn show);
