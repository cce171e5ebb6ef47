#include "edit/board_editor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "edit/object_dialogs.h"
#include "edit/touch_tracker.h"
#include "model/document.h"
#include "model/host.h"
#include "model/model_changes.h"
#include "model/number_format.h"
#include "model/obj_component.h"
#include "model/obj_cooling.h"
#include "model/obj_polygon.h"
#include "model/obj_wiring_area.h"
#include "model/object_clipboard.h"
#include "model/object_commands.h"
#include "model/object_creation.h"

namespace {

// Two points closer than this in x and in y are one.
constexpr double kSamePoint = 1e-6;
// A release this close to the press (pixels, in x and in y) is a click.
constexpr int kClickSlack = 3;

bool SamePoint(double ax, double ay, double bx, double by) {
  return std::fabs(ax - bx) < kSamePoint && std::fabs(ay - by) < kSamePoint;
}

bool DrawingPolygon(const BoardEditState& s) {
  return (s.OpeMode == kModeWiringPolygon || s.OpeMode == kModeBoardPolygon) && s.numPolMode == 1;
}

bool IsPolygon(const CPartObj& o) { return o.HasTag(tags::kPolygonWiring) || o.HasTag(tags::kPolygonCutout); }

// Sets vertex n, counted through the loops in order; false when there is none or it
// lies there already.
bool MoveVertex(CPartObj_Pol& polygon, int n, double x, double y) {
  PolygonSet& loops = polygon.Loops;
  for (std::size_t i = 0; i < loops.LoopCount(); ++i) {
    const int size = static_cast<int>(std::min(loops.x[i].size(), loops.y[i].size()));
    if (n < size) {
      if (loops.x[i][n] == x && loops.y[i][n] == y) return false;
      loops.x[i][n] = x;
      loops.y[i][n] = y;
      return true;
    }
    n -= size;
  }
  return false;
}

// The dialog that edits objects of this kind.
bool SettingsDialogOf(const CPartObj& o, ObjectDialog& dialog) {
  if (o.HasTag(tags::kPart)) dialog = ObjectDialog::PartSettings;
  else if (o.HasTag(tags::kWiringArea)) dialog = ObjectDialog::WiringSettings;
  else if (o.HasTag(tags::kViaBlock)) dialog = ObjectDialog::ViaSettings;
  else if (o.HasTag(tags::kCool)) dialog = ObjectDialog::HeatSink;
  else return false;
  return true;
}

}  // namespace

EditCursor CursorForHandle(int handle) {
  if (handle > 99) return EditCursor::Cross;
  switch (handle) {
    case kHitBody: return EditCursor::Move;
    case kHitEdgeX0:
    case kHitEdgeX1: return EditCursor::SizeWE;
    case kHitEdgeY0:
    case kHitEdgeY1: return EditCursor::SizeNS;
    case kHitCornerX0Y0:
    case kHitCornerX1Y1: return EditCursor::SizeNESW;
    case kHitCornerX1Y0:
    case kHitCornerX0Y1: return EditCursor::SizeNWSE;
    default: return EditCursor::Arrow;
  }
}

BoardEditor::BoardEditor(Document& doc, BoardEditState& state, TextClipboard& clipboard)
    : doc_(doc), state_(state), clipboard_(clipboard) {}

BoardEditor::Point BoardEditor::ToModel(const ViewCamera& camera, int px, int py) const {
  double m[3] = {0, 0, 0};
  camera.ScreenToModel(px, py, 0, m);
  return {m[0], m[1]};
}

double BoardEditor::Snap(double v) const { return SnapToGrid(v, doc_.Settings.GridSize1); }

PickContext BoardEditor::MakePickContext(bool ctrl) const {
  PickContext ctx = doc_.MakePickContext();
  ctx.ctrlDown = ctrl;
  ctx.viewScale = state_.GridPitch;
  ctx.gripRate = gripRate;
  ctx.boardCutDialogVisible = GetObjectDialogs().Visible(ObjectDialog::BoardCut);
  return ctx;
}

CPartObj* BoardEditor::ObjectAt(int layer, int index) const {
  if (layer < 0 || layer >= doc_.LayerCount()) return nullptr;
  CObjLayer& l = *doc_.Layers[layer];
  return index >= 0 && index < l.GetObjectCount() ? &l.Object(index) : nullptr;
}

void BoardEditor::Commit(ChangeSet changes) { doc_.Changes.Commit(changes); }

void BoardEditor::SelectionChanged() { Commit(Change::Selection); }

// ---- the mouse ----------------------------------------------------------------

bool BoardEditor::HoverPick(Point m, bool ctrl) {
  const int oldObj = state_.PickObj, oldLayer = state_.PickLayer;
  state_.PickObj = state_.PickLayer = -1;
  const PickContext ctx = MakePickContext(ctrl);
  const int cur = doc_.Settings.CurLayer;
  const auto tryLayer = [&](int l) {
    const CObjLayer& layer = *doc_.Layers[l];
    const int i = layer.PickObject(m.x, m.y, ctx);
    if (i < 0) return false;
    const CPartObj& o = layer.Object(i);
    // Objects of other layers are found only where they reach the current layer,
    // unless Ctrl is held or they are selected.
    const bool accepted = ctrl || (o.LayerPosS <= cur && cur <= o.LayerPosE) ||
                          (o.LayerPosS < 0 && o.LayerPosE < 0 && l == cur) || o.isSelect;
    if (!accepted) return false;
    state_.PickObj = i;
    state_.PickLayer = l;
    return true;
  };
  bool found = cur >= 0 && cur < doc_.LayerCount() && tryLayer(cur);
  for (int l = 0; !found && l < doc_.LayerCount(); ++l) {
    if (l != cur) found = tryLayer(l);
  }
  const CPartObj* picked = ObjectAt(state_.PickLayer, state_.PickObj);
  state_.HoverHandle = picked ? picked->HitTest(m.x, m.y, ctx) : -1;
  return state_.PickObj != oldObj || state_.PickLayer != oldLayer;
}

EditCursor BoardEditor::MouseMove(const ViewCamera& camera, const EditPointer& p) {
  EditCursor cursor = EditCursor::Arrow;
  if (!doc_.CurrentLayer()) {
    Commit(Change::Display);
    return cursor;
  }
  const Point m = ToModel(camera, p.x, p.y);
  if (DrawingPolygon(state_) && state_.PolX.size() >= 2) {
    // The rubber band: the last point follows the cursor. Nothing of the model
    // changes, so a redraw shows it.
    state_.PolX.back() = Snap(m.x);
    state_.PolY.back() = Snap(m.y);
    Commit(Change::Display);
    return cursor;
  }
  bool pickChanged = false;
  if (!doc_.Settings.PreviewMode) pickChanged = HoverPick(m, p.ctrl);
  if (state_.PickObj >= 0) cursor = CursorForHandle(state_.HoverHandle);

  bool bandMoved = false;
  if (state_.OpeMode == kModeCutoutRect && state_.CutoutRectOn) {
    state_.CutoutRect[2] = Snap(m.x);
    state_.CutoutRect[3] = Snap(m.y);
    bandMoved = true;
  } else if (state_.OpeMode == kModeWiringRect && state_.WiringRectOn) {
    state_.WiringRect[2] = Snap(m.x);
    state_.WiringRect[3] = Snap(m.y);
    bandMoved = true;
  }
  const CPartObj* dragged = ObjectAt(state_.DragLayer, state_.DragObj);
  if (dragged && dragged->isSelect) {
    // A step that stays on the same grid point changes nothing.
    if (DragStep(camera, p)) {
      draggedDuringPress_ = true;
      Commit(pickChanged ? Change::Display : Change::ObjectValues);
    } else if (pickChanged) {
      Commit(Change::Display);
    }
    return cursor;
  }
  if (pickChanged || bandMoved) Commit(Change::Display);
  return cursor;
}

bool BoardEditor::DragStep(const ViewCamera& camera, const EditPointer& p) {
  CPartObj& dragged = *ObjectAt(state_.DragLayer, state_.DragObj);
  const Point m = ToModel(camera, p.x, p.y);
  const int code = state_.HandleCode;
  bool changed = false;
  if (code == kHitBody) {
    // Where the grabbed point puts the object's corner, snapped: every selected
    // object moves by the same step.
    const Point corner = ToModel(camera, p.x - state_.DownPoint[0], p.y - state_.DownPoint[1]);
    const double dx = Snap(corner.x) - dragged.PositionX;
    const double dy = Snap(corner.y) - dragged.PositionY;
    if (dx == 0 && dy == 0) return false;
    for (auto& layer : doc_.Layers) {
      for (auto& object : layer->Objects) {
        if (object->isSelect) object->Move(dx, dy, 0);
      }
    }
    changed = true;
  } else if (code >= kHitEdgeX0 && code <= kHitCornerX1Y1) {
    changed = Resize(dragged, m);
  } else if (code >= 100) {
    const double x = Snap(m.x), y = Snap(m.y);
    for (auto& layer : doc_.Layers) {
      for (auto& object : layer->Objects) {
        if (!object->isSelect || !IsPolygon(*object)) continue;
        auto& polygon = static_cast<CPartObj_Pol&>(*object);
        if (MoveVertex(polygon, code - 100, x, y)) {
          polygon.BuildDisplayTriangles(&doc_);
          changed = true;
        }
      }
    }
  }
  if (changed) FollowDialogs(dragged, true);
  return changed;
}

bool BoardEditor::Resize(CPartObj& o, Point m) {
  const int code = state_.HandleCode;
  // Below this size an edge stops following the cursor.
  const double least = std::max(0.9 * doc_.Settings.GridSize1, state_.GridPitch / 10);
  const double x0 = o.PositionX, y0 = o.PositionY, wx0 = o.WidthX, wy0 = o.WidthY;
  double x = x0, y = y0, wx = wx0, wy = wy0;
  if (code == kHitEdgeX0 || code == kHitCornerX0Y0 || code == kHitCornerX0Y1) {
    if (wx0 + x0 - m.x > least) wx = wx0 + x0 - m.x, x = m.x;
  }
  if (code == kHitEdgeX1 || code == kHitCornerX1Y0 || code == kHitCornerX1Y1) {
    if (m.x - x0 > least) wx = m.x - x0;
  }
  if (code == kHitEdgeY0 || code == kHitCornerX0Y0 || code == kHitCornerX1Y0) {
    if (wy0 + y0 - m.y > least) wy = wy0 + y0 - m.y, y = m.y;
  }
  if (code == kHitEdgeY1 || code == kHitCornerX0Y1 || code == kHitCornerX1Y1) {
    if (m.y - y0 > least) wy = m.y - y0;
  }
  const double box[4] = {Snap(x), Snap(y), Snap(wx), Snap(wy)};
  if (box[0] == o.PositionX && box[1] == o.PositionY && box[2] == o.WidthX && box[3] == o.WidthY) return false;
  o.PositionX = box[0];
  o.PositionY = box[1];
  o.WidthX = box[2];
  o.WidthY = box[3];
  return true;
}

void BoardEditor::FollowDialogs(CPartObj& o, bool takeSize) {
  ObjectDialogs& dialogs = GetObjectDialogs();
  ObjectDialog dialog;
  if (!SettingsDialogOf(o, dialog) || dialog == ObjectDialog::ViaSettings) return;
  // The size a modify dialog shows is also what the next new object gets.
  if (takeSize && dialog != ObjectDialog::HeatSink && dialogs.Visible(dialog)) {
    doc_.Settings.NewPartX = o.WidthX;
    doc_.Settings.NewPartY = o.WidthY;
  }
  dialogs.Follow(dialog, o);
}

void BoardEditor::StackHeatSink(const CPartObj& target) {
  CPartObj* sink = GetObjectDialogs().CurrentHeatSink();
  if (!sink) return;
  sink->PositionZ = sink->OwnerLayerIndex() == 0 ? target.PositionZ + target.WidthZ : target.PositionZ - sink->WidthZ;
  GetObjectDialogs().Follow(ObjectDialog::HeatSink, *sink);
}

void BoardEditor::LeftDown(const ViewCamera& camera, const EditPointer& p, bool firstButton) {
  pressed_ = true;
  if (firstButton) state_.LastPoint = {p.x, p.y};
  madeDuringPress_ = false;
  draggedDuringPress_ = false;
  if (!doc_.CurrentLayer()) return;
  if (state_.MenuCommandDone) {
    state_.MenuCommandDone = 0;
    return;
  }
  CPartObj* picked = ObjectAt(state_.PickLayer, state_.PickObj);
  if (!picked) {
    state_.PickObj = state_.PickLayer = -1;
    ClearAllSelections(doc_);
  } else {
    state_.DragObj = state_.PickObj;
    state_.DragLayer = state_.PickLayer;
    state_.HandleCode = state_.HoverHandle;
    if (doc_.SinkPickMode == 1) {
      doc_.SinkPickMode = 0;
      StackHeatSink(*picked);
    }
    const ScreenPoint at = camera.ModelToScreen(picked->PositionX, picked->PositionY, picked->PositionZ);
    state_.DownPoint = {p.x - at.x, p.y - at.y};
    // A press on a selected object keeps the selection, so that a group is dragged.
    if (!p.ctrl && !picked->isSelect) SelectOnly(doc_, state_.PickLayer, state_.PickObj);
    FollowDialogs(*picked, false);
  }
  SelectionChanged();
  // Two short lines, so that each reads whole in the message pane of a small screen.
  if (!picked && PartHeldBackBySide(ToModel(camera, p.x, p.y))) {
    said_.Note(TranslateText("$PARTSIDEHINT"));
    said_.Note(TranslateText("$PARTSIDEHINT2"));
  }
  if (!picked) StartShape(ToModel(camera, p.x, p.y));
}

bool BoardEditor::PartHeldBackBySide(Point m) const {
  // Only in result mode, where the parts and their temperatures are what the user sees
  // while the copper side of the layer may be the active one.
  const CObjLayer* layer = doc_.CurrentLayer();
  if (!doc_.Settings.DrawResult || state_.OpeMode != kModeSelect || !layer || layer->UsePartsOnly) return false;
  PickContext ctx = MakePickContext(false);
  ctx.forcePickAll = true;
  const int i = layer->PickObject(m.x, m.y, ctx);
  return i >= 0 && layer->Object(i).HasTag(tags::kPart);
}

void BoardEditor::StartShape(Point at) {
  const Point s{Snap(at.x), Snap(at.y)};
  switch (state_.OpeMode) {
    case kModeCutoutRect:
      state_.CutoutRect = {s.x, s.y, s.x, s.y};
      state_.CutoutRectOn = 1;
      break;
    case kModeWiringRect:
      state_.WiringRect = {s.x, s.y, s.x, s.y};
      state_.WiringRectOn = 1;
      break;
    case kModeWiringPolygon:
    case kModeBoardPolygon: PolygonClick(s); break;
    default: break;
  }
}

void BoardEditor::PolygonClick(Point s) {
  // A project saved while a polygon was drawn brings the flag back without points.
  if (state_.numPolMode == 1 && state_.PolX.empty()) state_.numPolMode = 0;
  std::vector<double>& xs = state_.PolX;
  std::vector<double>& ys = state_.PolY;
  if (state_.numPolMode == 0) {
    // The first point, and the moving point that follows the cursor.
    xs = {s.x, s.x};
    ys = {s.y, s.y};
    state_.numPolMode = 1;
    return;
  }
  const std::size_t n = xs.size();
  const bool onFirst = SamePoint(s.x, s.y, xs.front(), ys.front());
  const bool onLast = n >= 2 && SamePoint(s.x, s.y, xs[n - 2], ys[n - 2]);
  if (onFirst || onLast) {
    xs.pop_back();
    ys.pop_back();
    FinishPolygon(true);
    return;
  }
  xs.push_back(s.x);
  ys.push_back(s.y);
}

void BoardEditor::FinishPolygon(bool backToSelect) {
  const int mode = state_.OpeMode;
  // Fewer than three vertices make nothing, and the polygon is dropped; so does a
  // wiring polygon while its ratio is refused.
  const bool refused = mode == kModeWiringPolygon && GetObjectDialogs().NewWiringRatioRefused();
  const Created<CPartObj_Pol> made =
      refused ? Created<CPartObj_Pol>{} : CreatePolygonObject(doc_, mode, state_.PolX, state_.PolY);
  said_.Append(made.messages);
  state_.PolX.clear();
  state_.PolY.clear();
  state_.numPolMode = 0;
  if (backToSelect && mode == kModeBoardPolygon) state_.OpeMode = kModeSelect;
  GetObjectDialogs().RefreshBoardCut();
  if (made.ok()) {
    madeDuringPress_ = true;
    Commit(Change::Objects);
  } else {
    Commit(Change::Display);
  }
}

void BoardEditor::DiscardPolygon() {
  state_.PolX.clear();
  state_.PolY.clear();
  state_.numPolMode = 0;
}

void BoardEditor::LeftUp(const ViewCamera& camera, const EditPointer& p, bool allButtonsUp) {
  pressed_ = false;
  bool made = madeDuringPress_;
  madeDuringPress_ = false;
  CPartObj* dragged = ObjectAt(state_.DragLayer, state_.DragObj);
  // The drag ends where the button is released, also when motion that came while a
  // calculation held the program never arrived as a step of its own. A release where
  // the press was is a click, which moves nothing.
  const bool moved = p.x != state_.LastPoint[0] || p.y != state_.LastPoint[1];
  if (dragged && dragged->isSelect && moved && DragStep(camera, p)) draggedDuringPress_ = true;
  if (dragged && p.ctrl && std::abs(p.x - state_.LastPoint[0]) <= kClickSlack &&
      std::abs(p.y - state_.LastPoint[1]) <= kClickSlack) {
    dragged->OwnerLayer->SelectObject(state_.DragObj, dragged->isSelect ? 0 : 1);
    SelectionChanged();
  }
  // A rectangle that makes nothing (no width or no height) must still leave the
  // screen, where its rubber band would otherwise stay until the next redraw.
  bool bandEnded = false;
  if (state_.OpeMode == kModeCutoutRect && state_.CutoutRectOn) {
    const auto& r = state_.CutoutRect;
    const Created<CPartObj_HaisenMat0> cutout = CreateCutoutBox(doc_, r[0], r[1], r[2], r[3]);
    said_.Append(cutout.messages);
    made = cutout.ok() || made;
    state_.CutoutRectOn = 0;
    bandEnded = true;
  }
  if (state_.OpeMode == kModeWiringRect && state_.WiringRectOn) {
    bandEnded = true;
    const auto& r = state_.WiringRect;
    const double wx = std::fabs(r[2] - r[0]), wy = std::fabs(r[3] - r[1]);
    if (wx >= kSamePoint && wy >= kSamePoint && !GetObjectDialogs().NewWiringRatioRefused()) {
      const Created<CPartObj_HaisenBox> area = CreateWiringArea(doc_);
      said_.Append(area.messages);
      if (area.ok()) {
        CPartObj& box = *area.object;
        box.PositionX = std::min(r[0], r[2]);
        box.PositionY = std::min(r[1], r[3]);
        box.WidthX = wx;
        box.WidthY = wy;
        made = true;
      }
    }
    state_.WiringRectOn = 0;
  }
  if (!allButtonsUp) {
    if (bandEnded && !made) Commit(Change::Display);
    return;
  }
  state_.DragObj = state_.DragLayer = -1;
  // A new object or a moved one is an edit of its own: this commit, with no button
  // held, keeps it as an undo step and has result mode calculate it. A press that
  // moved nothing changed only the selection: the release keeps the step.
  const bool changed = made || (dragged && draggedDuringPress_);
  draggedDuringPress_ = false;
  if (changed) {
    Commit(made ? Change::Objects : Change::ObjectValues);
  } else if (dragged) {
    Commit(Change::Camera);
  } else if (bandEnded) {
    Commit(Change::Display);
  }
}

void BoardEditor::RightDown(const ViewCamera& camera, const EditPointer& p) {
  if (state_.PickObj == -1 && CountSelectedObjects(doc_) > 0) {
    ClearAllSelections(doc_);
    Commit(Change::Selection);
  }
  if (!DrawingPolygon(state_)) return;
  std::vector<double>& xs = state_.PolX;
  std::vector<double>& ys = state_.PolY;
  // Three fixed points and the moving one at least.
  if (xs.size() < 4) {
    DiscardPolygon();
    Commit(Change::Display);
    return;
  }
  const std::size_t n = xs.size();
  if (SamePoint(xs[n - 1], ys[n - 1], xs[n - 2], ys[n - 2])) {
    xs.pop_back();
    ys.pop_back();
  }
  FinishPolygon(true);
}

void BoardEditor::LeftDoubleClick(const ViewCamera& camera, const EditPointer& p) {
  if (DrawingPolygon(state_) && state_.PolX.size() > 1) {
    state_.PolX.pop_back();
    state_.PolY.pop_back();
    FinishPolygon(false);
  }
  const CPartObj* picked = ObjectAt(state_.PickLayer, state_.PickObj);
  if (!picked) return;
  state_.MenuObj = state_.PickObj;
  state_.MenuLayer = state_.PickLayer;
  ObjectDialog dialog;
  if (SettingsDialogOf(*picked, dialog) && dialog != ObjectDialog::HeatSink && GetObjectDialogs().Available(dialog)) {
    GetObjectDialogs().Open(dialog, ObjectAt(state_.MenuLayer, state_.MenuObj));
  }
}

// ---- the keys -----------------------------------------------------------------

void BoardEditor::KeyDown(bool ctrl) { state_.CtrlKeyDown = ctrl ? 1 : 0; }

void BoardEditor::KeyUp(int key, const ViewCamera& camera, const EditPointer& cursor) {
  // A control key (the modifiers, Esc, Backspace) has no character: its code stands in.
  LogTrace(key > ' ' && key < 127 ? FormatText("key=%c", key) : FormatText("key=#%d", key));  // developer-only
  const bool polygonMode = state_.OpeMode == kModeWiringPolygon || state_.OpeMode == kModeBoardPolygon;
  switch (key) {
    case kKeyBack:
      if (!polygonMode) break;
      if (state_.PolX.size() > 2) {
        state_.PolX.erase(state_.PolX.end() - 2);
        state_.PolY.erase(state_.PolY.end() - 2);
      } else {
        DiscardPolygon();  // its only point went
      }
      Commit(Change::Display);
      break;
    case kKeyEscape:
      if (polygonMode) DiscardPolygon();
      if (polygonMode || state_.OpeMode == kModeVias) Commit(Change::Display);
      break;
    case kKeyDelete: DeleteSelection(); break;
    case kKeyC:
      if (!state_.CtrlKeyDown) break;
      Copy();
      LogTrace("COPY");
      break;
    case kKeyR:
      // Without a selection there is nothing to turn, and nothing to calculate.
      if (RotateSelected90(doc_).changed > 0) Commit(Change::ObjectValues);
      break;
    case kKeyV:
      if (state_.CtrlKeyDown) Paste(camera, cursor);
      break;
    default: break;
  }
}

void BoardEditor::DeleteSelection() {
  const auto deletion = DeleteSelectedObjects(doc_);
  said_.Append(deletion.messages);
  const bool deleted = deletion.changed > 0;
  state_.PickObj = state_.PickLayer = -1;
  state_.DragObj = state_.DragLayer = -1;
  if (deleted) {
    Commit(Change::Objects | Change::Selection);
  } else {
    Commit(Change::Display);
  }
}

void BoardEditor::Copy() { clipboard_.SetText(CopySelectedObjects(doc_)); }

void BoardEditor::Paste(const ViewCamera& camera, const EditPointer& cursor) {
  // Without a layer there is nowhere to paste to.
  if (!doc_.CurrentLayer()) return;
  const std::string text = clipboard_.HasText() ? clipboard_.GetText() : std::string();
  const Point m = ToModel(camera, cursor.x, cursor.y);
  PasteResult pasted = PasteObjects(doc_, text, m.x, m.y);
  said_.Append(pasted.messages);
  Commit(Change::Objects | Change::Selection);
}

// ---- the context menu ---------------------------------------------------------

bool BoardEditor::RequestContextMenu(const ViewCamera& camera, int x, int y, std::array<int, 2> rightPress,
                                     std::vector<MenuEntry>& entries) {
  if (doc_.Layers.empty()) return false;
  // A right drag zooms; while a coverage polygon is drawn the right button ends it.
  if (std::abs(x - rightPress[0]) > kClickSlack || std::abs(y - rightPress[1]) > kClickSlack ||
      state_.OpeMode == kModeWiringPolygon) {
    return false;
  }
  const Point m = ToModel(camera, x, y);
  const int cur = doc_.Settings.CurLayer;
  state_.PickObj = state_.PickLayer = -1;
  const PickContext ctx = MakePickContext(false);
  for (int l = 0; l < doc_.LayerCount() && state_.PickObj < 0; ++l) {
    const int i = doc_.Layers[l]->PickObject(m.x, m.y, ctx);
    if (i < 0) continue;
    const CPartObj& o = doc_.Layers[l]->Object(i);
    if ((o.LayerPosS <= cur && cur <= o.LayerPosE) || (o.LayerPosS < 0 && o.LayerPosE < 0 && l == cur)) {
      state_.PickObj = i;
      state_.PickLayer = l;
    }
  }
  // Once more with every object's display gating off.
  int hit = -1;
  const int searchLayer = state_.PickLayer >= 0 ? state_.PickLayer : cur;
  if (searchLayer >= 0 && searchLayer < doc_.LayerCount()) {
    doc_.ForcePickAll = 1;
    hit = doc_.Layers[searchLayer]->PickObject(m.x, m.y, MakePickContext(false));
    doc_.ForcePickAll = 0;
  }
  CPartObj* picked = ObjectAt(state_.PickLayer, state_.PickObj);
  if (picked && !picked->isSelect) {
    SelectOnly(doc_, state_.PickLayer, state_.PickObj);
    Commit(Change::Selection);
  }
  entries = BuildContextMenu(x, y, hit);
  return true;
}

std::vector<MenuEntry> BoardEditor::BuildContextMenu(int x, int y, int hit) {
  state_.ContextPoint = {x, y};
  ContextMenuPick pick;
  pick.object = state_.PickObj;
  pick.layer = state_.PickLayer;
  pick.hit = hit;
  std::vector<MenuEntry> entries = ContextMenuEntries(doc_, pick, clipboard_.HasText(), GetObjectDialogs());
  if (hit >= 0 && hit != state_.PickObj) {
    // An object found only by the context search becomes the one the menu is for.
    const int layer = state_.PickLayer >= 0 ? state_.PickLayer : doc_.Settings.CurLayer;
    const CPartObj* found = ObjectAt(layer, hit);
    if (found && (found->HasTag(tags::kPart) || found->HasTag(tags::kWiringArea) || found->HasTag(tags::kPicture))) {
      ClearAllSelections(doc_);
      state_.PickLayer = layer;
      state_.PickObj = hit;
      Commit(Change::Selection);
    }
  }
  state_.MenuObj = state_.PickObj;
  state_.MenuLayer = state_.PickLayer;
  state_.MenuCommandDone = 1;
  return entries;
}

void BoardEditor::RunMenuCommand(int id, const ViewCamera& camera, const EditPointer& cursor) {
  state_.MenuCommandDone = 0;
  ObjectDialogs& dialogs = GetObjectDialogs();
  const auto openSettings = [&](ObjectDialog dialog) {
    dialogs.Open(dialog, ObjectAt(state_.MenuLayer, state_.MenuObj));
    state_.OpeMode = kModeSelect;
  };
  switch (id) {
    case kMenuCoolSetting: openSettings(ObjectDialog::HeatSink); return;
    case kMenuPartSetting: openSettings(ObjectDialog::PartSettings); return;
    case kMenuWiringSetting: openSettings(ObjectDialog::WiringSettings); return;
    case kMenuViaSetting: openSettings(ObjectDialog::ViaSettings); return;
    case kMenuTranslateCopy:
      dialogs.Open(ObjectDialog::TranslateCopy, nullptr);
      state_.OpeMode = kModeSelect;
      return;
    case kMenuDeleteObject:
      DeleteSelection();
      dialogs.HideEditDialogs();
      return;
    case kMenuCopyToClipboard: Copy(); return;
    case kMenuPasteFromClipboard: Paste(camera, cursor); return;
    case kMenuMovePartByMouse:
    case kMenuMoveWiringByMouse: MoveByMouse(id); return;
    case kMenuAddPartHere:
    case kMenuAddWiringHere:
    case kMenuAddCoolHere: AddHere(id, camera); return;
    default: break;
  }
  const int target = id - kMenuMoveToLayer;
  if (target >= 0 && target < doc_.LayerCount()) {
    MoveSelectedToLayer(doc_, target);
    Commit(Change::Objects);
  }
}

void BoardEditor::AddHere(int id, const ViewCamera& camera) {
  CPartObj* made = nullptr;
  ObjectDialog dialog = ObjectDialog::PartSettings;
  const auto take = [this](auto created) {
    said_.Append(created.messages);
    return static_cast<CPartObj*>(created.object);
  };
  if (id == kMenuAddPartHere) {
    made = take(CreatePart(doc_));
  } else if (id == kMenuAddWiringHere) {
    if (GetObjectDialogs().NewWiringRatioRefused()) return;
    made = take(CreateWiringArea(doc_));
    dialog = ObjectDialog::WiringSettings;
  } else {
    made = take(CreateCoolPart(doc_));
    dialog = ObjectDialog::HeatSink;
  }
  if (!made) return;
  // Its lower-left corner at the grid point where the menu was asked for.
  const Point at = ToModel(camera, state_.ContextPoint[0], state_.ContextPoint[1]);
  made->PositionX = Snap(at.x);
  made->PositionY = Snap(at.y);
  const int layer = doc_.Settings.CurLayer;
  const int index = doc_.Layers[layer]->GetObjectCount() - 1;
  if (GetObjectDialogs().Available(dialog)) GetObjectDialogs().Open(dialog, made);
  state_.OpeMode = kModeSelect;
  SelectOnly(doc_, layer, index);
  Commit(Change::Objects | Change::Selection);
}

void BoardEditor::MoveByMouse(int id) {
  const int layer = state_.PickLayer >= 0 ? state_.PickLayer : doc_.Settings.CurLayer;
  if (CPartObj* object = ObjectAt(layer, state_.PickObj)) object->SetSelect(1);
  if (CObjLayer* current = doc_.CurrentLayer()) {
    current->UsePartsOnly = id == kMenuMovePartByMouse ? 1 : 0;
    current->UseHaisenOnly = id == kMenuMovePartByMouse ? 0 : 1;
  }
  Commit(Change::ActiveLayer | Change::Selection);
}
