#pragma once
// What follows every committed change before any window shows it. The calculation
// trigger marks the model changed, so that in result mode the button bar's timer
// calculates it again (a burst of edits costs one calculation). The analysis grid
// follows the model and, in result mode, the calculation runs at once when the grid
// got other lines (results of another grid would be drawn on the wrong cells). Then
// the undo history keeps the new state as one step, once it is at rest: not while a
// mouse button is held in the board view or the camera flies.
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

// What the calculation trigger and the analysis grid follow: the model, and the
// selection, which is kept with the board and counts as an edit (result mode
// calculates after it). A project read brings its own grid and calculation.
inline constexpr ChangeSet kGridFollows =
    Change::Objects | Change::ObjectValues | Change::Layers | Change::Settings | Change::Selection;
// What the undo history keeps as a step: everything a saved project holds that a user
// action changes. The active layer alone is no step: switching sides is not undone.
inline constexpr ChangeSet kUndoFollows = kModelChanges | Change::Selection | Change::Camera;

struct ChangeFollowers {
  ChangeSubscription trigger;
  ChangeSubscription grid;
  ChangeSubscription undo;
};

// Registers the followers on the document's channel; `view` outlives them.
ChangeFollowers FollowModelChanges(Document& doc, const ViewActivity& view);
