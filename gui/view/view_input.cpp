#include "gui/view/view_input.h"

#include <wx/dnd.h>
#include <wx/event.h>

#include <memory>

#include "edit/view_navigation.h"
#include "gui/view/gl_view.h"
#include "gui/view/view_editing.h"
#include "model/document.h"

namespace {

// The navigation and editing state of one view, shared by its event handlers.
struct ViewInput {
  MouseNavigation mouse;
  GestureNavigation gesture;
  std::unique_ptr<ViewEditing> editing;
};

class ViewDropTarget : public wxFileDropTarget {
 public:
  explicit ViewDropTarget(DroppedFilesHandler dropped) : dropped_(std::move(dropped)) {}
  bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& names) override {
    std::vector<std::string> files;
    for (const wxString& name : names) files.push_back(name.utf8_string());
    dropped_(files);
    return true;
  }

 private:
  DroppedFilesHandler dropped_;
};

void Carry(CWndGL& view, const NavigationReply& reply, const MouseNavigation& mouse) {
  view.LButtonIsDown = mouse.LButtonIsDown;
  view.MButtonIsDown = mouse.MButtonIsDown;
  view.RButtonIsDown = mouse.RButtonIsDown;
  if (reply.capture && !view.HasCapture()) view.CaptureMouse();
  if (reply.release && view.HasCapture()) view.ReleaseMouse();
  if (reply.redraw == ViewRedraw::None) return;
  StoreWindowSettings(view);
  if (reply.redraw == ViewRedraw::UndoCheck) {
    // The end of a camera move is where an undo snapshot may be taken.
    view.doc().Changes.Commit(Change::Camera);
  } else {
    view.Redraw();
  }
}

void BindMouse(CWndGL& view, const std::shared_ptr<ViewInput>& input) {
  const auto press = [&view, input](wxMouseEvent& event) {
    event.Skip();
    const wxPoint p = event.GetPosition();
    MouseNavigation& mouse = input->mouse;
    const bool firstButton = !mouse.LButtonIsDown && !mouse.MButtonIsDown && !mouse.RButtonIsDown;
    NavigationReply reply;
    if (event.LeftDown()) reply = mouse.LeftDown(p.x, p.y);
    else if (event.MiddleDown()) reply = mouse.MiddleDown(p.x, p.y);
    else if (event.RightDown()) reply = mouse.RightDown(p.x, p.y);
    else if (event.LeftUp()) reply = mouse.LeftUp();
    else if (event.MiddleUp()) reply = mouse.MiddleUp();
    else if (event.RightUp()) reply = mouse.RightUp();
    Carry(view, reply, mouse);
    // Picking and editing come after the camera part of each event.
    input->editing->OnButton(event, mouse, firstButton);
  };
  for (const auto& type :
       {wxEVT_LEFT_DOWN, wxEVT_MIDDLE_DOWN, wxEVT_RIGHT_DOWN, wxEVT_LEFT_UP, wxEVT_MIDDLE_UP, wxEVT_RIGHT_UP}) {
    view.Bind(type, press);
  }
  view.Bind(wxEVT_MOTION, [&view, input](wxMouseEvent& event) {
    event.Skip();
    ViewCamera camera = CameraOf(view);
    const NavigationReply reply =
        input->mouse.Move(event.GetX(), event.GetY(), event.ShiftDown(), view.doc().Settings.PreviewMode != 0, camera);
    ApplyCamera(view, camera.pose);
    Carry(view, reply, input->mouse);
    input->editing->OnMotion(event, input->mouse);
  });
  view.Bind(wxEVT_MOUSE_CAPTURE_LOST, [&view, input](wxMouseCaptureLostEvent&) {
    input->mouse.CaptureLost();
    input->editing->editor().PressLost();
    Carry(view, NavigationReply(), input->mouse);
  });
}

// The window system also recognises its gestures in drags of a mouse button (a
// straight left drag is a pan, holding it a long press): those are the mouse's own
// presses and drags, and not gestures.
bool MouseButtonHeld(const ViewInput& input) {
  const MouseNavigation& m = input.mouse;
  return m.LButtonIsDown || m.MButtonIsDown || m.RButtonIsDown;
}

void BindGestures(CWndGL& view, const std::shared_ptr<ViewInput>& input) {
  view.EnableTouchEvents(wxTOUCH_ZOOM_GESTURE | wxTOUCH_ROTATE_GESTURE | wxTOUCH_PAN_GESTURES | wxTOUCH_PRESS_GESTURES);
  const auto track = [&view](const wxGestureEvent& event) { view.TouchActive = event.IsGestureEnd() ? 0 : 1; };
  const auto apply = [&view](ViewCamera& camera, ViewRedraw redraw) {
    ApplyCamera(view, camera.pose);
    NavigationReply reply;
    reply.redraw = redraw;
    Carry(view, reply, MouseNavigation());
  };
  view.Bind(wxEVT_GESTURE_PAN, [&view, input, track, apply](wxPanGestureEvent& event) {
    if (MouseButtonHeld(*input)) return;
    track(event);
    ViewCamera camera = CameraOf(view);
    apply(camera, input->gesture.Pan(event.GetDelta().x, event.GetDelta().y, camera));
  });
  view.Bind(wxEVT_GESTURE_ZOOM, [&view, input, track, apply](wxZoomGestureEvent& event) {
    if (MouseButtonHeld(*input)) return;
    track(event);
    if (event.IsGestureStart()) input->gesture.Begin();
    ViewCamera camera = CameraOf(view);
    apply(camera, input->gesture.Zoom(event.GetZoomFactor(), camera));
  });
  view.Bind(wxEVT_GESTURE_ROTATE, [&view, input, track, apply](wxRotateGestureEvent& event) {
    if (MouseButtonHeld(*input)) return;
    track(event);
    if (event.IsGestureStart()) input->gesture.Begin();
    ViewCamera camera = CameraOf(view);
    apply(camera, input->gesture.Rotate(event.GetRotationAngle(), view.doc().Settings.PreviewMode != 0, camera));
  });
  view.Bind(wxEVT_LONG_PRESS, [&view, input](wxLongPressEvent& event) {
    if (MouseButtonHeld(*input)) return;
    if (!GestureNavigation::LongPressOpensMenu(view.doc().Settings.DrawResult)) return;
    const wxPoint p = event.GetPosition();
    input->mouse.RButtonPoint[0] = p.x, input->mouse.RButtonPoint[1] = p.y;
    wxContextMenuEvent menu(wxEVT_CONTEXT_MENU, view.GetId(), view.ClientToScreen(p));
    menu.SetEventObject(&view);
    view.ProcessWindowEvent(menu);
  });
}

}  // namespace

ViewCamera CameraOf(const CWndGL& view) {
  ViewCamera c;
  c.pose.eye[0] = view.vpFX, c.pose.eye[1] = view.vpFY, c.pose.eye[2] = view.vpFZ;
  c.pose.target[0] = view.vpTX, c.pose.target[1] = view.vpTY, c.pose.target[2] = view.vpTZ;
  c.pose.up[0] = view.vpRX, c.pose.up[1] = view.vpRY, c.pose.up[2] = view.vpRZ;
  c.numCX = view.numCX, c.numCY = view.numCY;
  c.boardW = view.doc().Settings.Dialog_LayerDX;
  c.boardH = view.doc().Settings.Dialog_LayerDY;
  c.OrthoHalfW = view.OrthoHalfW, c.OrthoHalfH = view.OrthoHalfH;
  return c;
}

void ApplyCamera(CWndGL& view, const CameraPose& p) {
  view.vpFX = p.eye[0], view.vpFY = p.eye[1], view.vpFZ = p.eye[2];
  view.vpTX = p.target[0], view.vpTY = p.target[1], view.vpTZ = p.target[2];
  view.vpRX = p.up[0], view.vpRY = p.up[1], view.vpRZ = p.up[2];
}

void StoreWindowSettings(const CWndGL& view) {
  WindowSettings& w = view.doc().Window;
  CameraOf(view).StoreIn(w);
  w.PaintFill = view.PaintFill;
  w.numPolMode = view.numPolMode;
}

void TakeWindowSettings(CWndGL& view) {
  ViewCamera camera = CameraOf(view);
  camera.LoadFrom(view.doc().Window);
  ApplyCamera(view, camera.pose);
  view.PaintFill = view.doc().Window.PaintFill;
  view.KeepGivenCamera();
  // A project saved while a polygon was drawn keeps the flag but not the points; the
  // next click starts a new polygon.
  view.numPolMode = view.doc().Window.numPolMode;
  // The window keeps its real size: the stored one describes another screen.
  view.SetProjection();
}

void ConnectBoardViewInput(CWndGL& view, double gripRate, DroppedFilesHandler dropped) {
  auto input = std::make_shared<ViewInput>();
  input->editing = std::make_unique<ViewEditing>(view, gripRate);
  view.Editing = input->editing.get();
  BindMouse(view, input);
  BindGestures(view, input);
  view.SetDropTarget(new ViewDropTarget(std::move(dropped)));
}
