#pragma once
// What follows every committed change besides the calculation trigger
// (shell/calculation_trigger.h): the undo history keeps the new state as one step,
// once it is at rest: not while a mouse button is held in the board view or the camera
// flies.
#include <functional>

#include "model/messages.h"
#include "model/model_changes.h"

class Document;

// What the followers ask of the board view's input.
class ViewActivity {
 public:
  virtual ~ViewActivity() = default;
  // A mouse button is held in the view: an edit or a camera drag is under way.
  virtual bool MouseButtonHeld() const = 0;
  // A touch contact is down in the view.
  virtual bool TouchActive() const = 0;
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
ChangeFollowers FollowModelChanges(Document& doc, const ViewActivity& view, ShowMessagesFn show);
