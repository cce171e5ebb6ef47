#pragma once
// What follows every committed change before any window shows it. The analysis grid
// follows the model and, in result mode, the calculation runs at once when the grid
// got other lines or the result shown was solved on other lines (results of another
// grid would be drawn on the wrong cells); other edits are calculated by the button
// bar's timer once the model version moved on, so a burst of edits costs one
// calculation. Then the undo history keeps the new state as one step, once it is at
// rest: not while a mouse button is held in the board view or the camera flies.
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

// What the analysis grid follows: the model's edits. A project read brings its own
// grid; the selection is kept with the board but changes nothing that is calculated.
inline constexpr ChangeSet kGridFollows = Change::Objects | Change::ObjectValues | Change::Layers | Change::Settings;
// What the undo history keeps as a step: everything a saved project holds that a user
// action changes. The active layer alone is no step: switching sides is not undone.
inline constexpr ChangeSet kUndoFollows = kModelChanges | Change::Selection | Change::Camera;

struct ChangeFollowers {
  ChangeSubscription grid;
  ChangeSubscription undo;
};

// Shows what the followers have to tell the user (an undo step that could not be kept).
using ShowMessagesFn = std::function<void(const Messages&)>;

// Registers the followers on the document's channel; `view` outlives them.
ChangeFollowers FollowModelChanges(Document& doc, const ViewActivity& view, ShowMessagesFn show);
