/*
 * Turns finger contacts into requests to pan, move, stretch or open the menu. Down notes where the
 * fingers were pressed and Grab the object's edges at that time; Move adds the shift since then to
 * those edges, so snapping errors do not pile up from one move to the next. When one of two
 * fingers lifts, Up rebases the edges for the finger that stays.
 */
#include "edit/touch_tracker.h"

#include <algorithm>
#include <cmath>

// Halves round upward: with pitch 5, 7.5 becomes 10 and -2.5 becomes 0. The negated test also lets
// a NaN pitch return v unchanged.
double SnapToGrid(double v, double pitch) {
  if (!(pitch > 0)) return v;
  return std::floor(v / pitch + 0.5) * pitch;
}

// The pointer leads into the vector and is good only until a contact is added or removed.
TouchTracker::Contact* TouchTracker::Find(int id) {
  for (Contact& c : contacts_) {
    if (c.id == id) return &c;
  }
  return nullptr;
}

bool TouchTracker::Down(int id, std::uint32_t tickMs, double cx, double cy, double u, double t) {
  contacts_.push_back({id, tickMs, u, t, u, t, cx, cy, cx, cy});
  if (contacts_.size() == 1) {
    pressBox_ = {u, t, u, t};
    return true;
  }
  // The box now spans where both fingers are at this moment, not where the first was pressed. A
  // third finger leaves it alone.
  if (contacts_.size() == 2) {
    const Contact& a = contacts_[0];
    const Contact& b = contacts_[1];
    pressBox_ = {std::min(a.nowU, b.nowU), std::min(a.nowT, b.nowT), std::max(a.nowU, b.nowU),
                 std::max(a.nowT, b.nowT)};
  }
  return false;
}

// With a second finger down, an empty selection keeps the old edges; only a lone contact clears
// them, which makes its moves pan the camera.
void TouchTracker::Grab(const std::optional<TouchBox>& selectedObject) {
  if (selectedObject) objectBase_ = selectedObject;
  else if (contacts_.size() == 1) objectBase_.reset();
}

TouchReply TouchTracker::Move(int id, double cx, double cy, double u, double t, int clientWidth, double snap) {
  TouchReply reply;
  Contact* c = Find(id);
  if (!c) return reply;
  c->beforeX = c->afterX, c->beforeY = c->afterY;
  c->nowU = u, c->nowT = t;
  c->afterX = cx, c->afterY = cy;
  if (contacts_.size() == 1) {
    if (!objectBase_) {
      if (clientWidth <= 0) return reply;
      reply.kind = TouchReply::PanCamera;
      // The client width counts as 2 view units: 100 pixels in a 1000-pixel client shift by 0.2.
      // The sign flips below because client y grows downward.
      reply.panU = 2 * (c->afterX - c->beforeX) / clientWidth;
      reply.panV = -2 * (c->afterY - c->beforeY) / clientWidth;
      return reply;
    }
    reply.kind = TouchReply::MoveObject;
    reply.object.x0 = SnapToGrid(u - pressBox_.x0 + objectBase_->x0, snap);
    reply.object.y0 = SnapToGrid(t - pressBox_.y0 + objectBase_->y0, snap);
    return reply;
  }
  if (contacts_.size() == 2 && objectBase_) {
    const Contact& a = contacts_[0];
    const Contact& b = contacts_[1];
    // Each edge follows the finger on its side. For fingers pressed at x 10 and 30 on an object
    // from 0 to 40, now at 5 and 45, the edges become -5 and 55.
    const double left = std::min(a.nowU, b.nowU) - pressBox_.x0 + objectBase_->x0;
    const double right = std::max(a.nowU, b.nowU) - pressBox_.x1 + objectBase_->x1;
    const double bottom = std::min(a.nowT, b.nowT) - pressBox_.y0 + objectBase_->y0;
    const double top = std::max(a.nowT, b.nowT) - pressBox_.y1 + objectBase_->y1;
    reply.kind = TouchReply::ResizeObject;
    reply.object.x0 = SnapToGrid(left, snap);
    reply.object.y0 = SnapToGrid(bottom, snap);
    // Width and height are snapped, so the far edges sit on the grid relative to the near ones.
    reply.object.x1 = reply.object.x0 + SnapToGrid(right - left, snap);
    reply.object.y1 = reply.object.y0 + SnapToGrid(top - bottom, snap);
  }
  return reply;
}

TouchReply TouchTracker::Up(int id, std::uint32_t tickMs, double u, double t, bool drawResult,
                            const std::optional<TouchBox>& selectedObject) {
  TouchReply reply;
  Contact* c = Find(id);
  if (!c) return reply;
  const bool lone = contacts_.size() == 1;
  // Copied out because the erase below invalidates c.
  const std::uint32_t pressTick = c->pressTick;
  const double pressU = c->pressU, pressT = c->pressT;
  contacts_.erase(contacts_.begin() + (c - contacts_.data()));
  if (contacts_.empty()) {
    // The unsigned tick difference stays right when the tick counter wraps between press and
    // release.
    if (lone && std::fabs(u - pressU) < 0.1 && std::fabs(t - pressT) < 0.1 && tickMs - pressTick > 500 && !drawResult) {
      reply.kind = TouchReply::OpenContextMenu;
    }
    return reply;
  }
  if (contacts_.size() == 1 && selectedObject && objectBase_) {
    // The remaining finger carries on the drag from where the object is now.
    const Contact& rest = contacts_[0];
    // Chosen so that the next Move starts without a jump: press edge 10, finger at 25 and object
    // at 40 give a base of 25, and 25 - 10 + 25 is 40 again.
    objectBase_->x0 = selectedObject->x0 - (rest.nowU - pressBox_.x0);
    objectBase_->y0 = selectedObject->y0 - (rest.nowT - pressBox_.y0);
  }
  return reply;
}
