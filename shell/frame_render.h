#pragma once
// The frame routine as the rest of the program calls it. A render after a model
// change registers the change first: the analysis grid follows the model, result
// mode re-runs the analysis at once when the grid got other lines, and an undo
// snapshot keeps the new state. Then the board view draws the frame; the drawing
// itself is the view's.
class Document;
class Messages;

enum RenderMode {
  kRenderModelChanged = 0,  // the model changed
  kRenderRedraw = 1,        // a plain redraw
  // The camera came to rest or the selection changed: the state is worth an undo step,
  // but nothing that is calculated changed.
  kRenderCameraMoved = 2,
};

// What the frame needs of the board view. The view installs itself on the frame;
// until one does, changes are registered and nothing is drawn.
class BoardViewPort {
 public:
  virtual ~BoardViewPort() = default;
  // Draws one frame of the current state.
  virtual void Redraw(int mode) = 0;
  // A mouse button is held in the view: an edit or a camera drag is under way.
  virtual bool MouseButtonHeld() const { return false; }
  // A touch contact is down in the view.
  virtual bool TouchActive() const { return false; }
  // Frees the particles and emitters of the result animation.
  virtual void ClearParticles() {}
  // Copies the camera, the client size and the fill mode into the document's
  // [WINDOW] values.
  virtual void StoreWindowSettings() {}
  // Takes the camera and the fill mode of the document's [WINDOW] values (a project
  // was read).
  virtual void TakeWindowSettings() {}
};

// Registers what `mode` says about the model, then has `view` (may be null) draw. An
// undo snapshot that cannot be kept says so in `messages`.
void RenderFrame(Document& doc, int mode, BoardViewPort* view, Messages& messages);
