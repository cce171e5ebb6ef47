#pragma once
// Commands on the selected board objects (isSelect of the objects, across all layers
// unless a command names the current layer): select, delete, turn, move to another
// layer. The board view's keys and context menu, the model tree and the dialogs use
// them with no window.
//
// Like the creation routines they return what the user is to be told and do not
// render: the caller shows the messages and renders once its edit is done
// (doc.Services().Render(doc, 0)), which makes the edit one undo step and, in result
// mode, recalculates.
#include "model/messages.h"

class Document;

// What a command did to the objects it was given.
struct SelectionEdit {
  int changed = 0;    // objects deleted, turned or moved
  int refused = 0;    // objects that had to stay as they were
  Messages messages;  // why they had to
};

// Deselects every object of every layer.
void ClearAllSelections(Document& doc);
// Deselects every object, then selects object `index` of layer `layer` (a closed
// group selects its whole group).
void SelectOnly(Document& doc, int layer, int index);
int CountSelectedObjects(const Document& doc);

// Removes every selected object, except a layer's base wiring area ("$ERRDELLAYER")
// and its insulating layer ("$ERRDELINS"), one message per refused object. The
// result animation is cleared and the model tree rebuilt.
SelectionEdit DeleteSelectedObjects(Document& doc);

// Gives every selected component, cooling part, wiring area and via block a quarter
// turn about its centre (width and height swap).
SelectionEdit RotateSelected90(Document& doc);

// Moves every selected object of the current layer to layer `target`, seated on that
// layer's base wiring area: a component on top of it on the first layer and below it
// on any other, every other kind at its height and thickness. A layer's base wiring
// area and insulating layer stay where they are. Nothing happens for a target that
// is not a layer.
SelectionEdit MoveSelectedToLayer(Document& doc, int target);
