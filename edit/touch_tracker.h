#pragma once
// The board view's touch contacts as plain rules: one finger pans the camera or drags
// the selected object, two fingers stretch the selected object between them, and a
// finger held still outside result display opens the context menu. The window layer
// converts each contact to client pixels and model millimetres, does the pick on the
// first contact and carries out what the tracker answers.
#include <cstdint>
#include <optional>
#include <vector>

struct TouchBox {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // minimum x, minimum y, maximum x, maximum y
};

struct TouchReply {
  enum Kind { None, PanCamera, MoveObject, ResizeObject, OpenContextMenu };
  Kind kind = None;
  double panU = 0, panV = 0;  // PanCamera: the shift in view units
  TouchBox object;            // MoveObject (x0, y0) / ResizeObject: the object's new edges, snapped
};

class TouchTracker {
 public:
  // True while at least one contact is down: the mouse handlers stay out meanwhile.
  bool Active() const { return !contacts_.empty(); }
  int ContactCount() const { return static_cast<int>(contacts_.size()); }

  // A contact went down at client point (cx, cy), model point (u, t). The answer says
  // whether the caller must pick (this is the only contact); it then hands the
  // selected object's edges (or nothing) to Grab.
  bool Down(int id, std::uint32_t tickMs, double cx, double cy, double u, double t);
  void Grab(const std::optional<TouchBox>& selectedObject);

  // A contact moved; `clientWidth` is numCX and `snap` the snap pitch (GridSize1).
  TouchReply Move(int id, double cx, double cy, double u, double t, int clientWidth, double snap);

  // A contact went up at model point (u, t) and tick `tickMs`. A lone finger held more
  // than 500 ms within 0.1 mm of its press opens the context menu unless results are
  // shown. `selectedObject` is the selected object's edges now, when there is one.
  TouchReply Up(int id, std::uint32_t tickMs, double u, double t, bool drawResult,
                const std::optional<TouchBox>& selectedObject);

  const TouchBox& PressBox() const { return pressBox_; }

 private:
  struct Contact {
    int id;
    std::uint32_t pressTick;
    double pressU, pressT, nowU, nowT;
    double beforeX, beforeY, afterX, afterY;
  };
  Contact* Find(int id);

  std::vector<Contact> contacts_;
  TouchBox pressBox_;
  std::optional<TouchBox> objectBase_;  // the selected object's edges when the fingers went down
};

// floor(v / pitch + 0.5) * pitch; v itself for a pitch that is not positive.
double SnapToGrid(double v, double pitch);
