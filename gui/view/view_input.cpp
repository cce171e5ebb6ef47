/*
 * Feeds the events of a board view to its camera navigation and its editor. A mouse event goes to
 * the navigation first, whose reply is carried out on the view, and then to the editing, which so
 * sees the new button states and camera. Touch gestures change the camera in the same way but are
 * ignored while a mouse button is held. One shared state object serves the handlers, so mouse,
 * gestures and editing agree on what is pressed.
 */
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

// Puts a navigation reply into effect. Capture is checked first because wxWidgets objects to
// releasing a mouse that was not captured. Without a redraw it ends after the button states and
// the capture, so no window settings are stored.
void Carry(CWndGL& view, const NavigationReply& reply, const MouseNavigation& mouse) {
  view.SetButtonsHeld(mouse.LButtonIsDown, mouse.MButtonIsDown, mouse.RButtonIsDown);
  if (reply.capture && !view.HasCapture()) view.CaptureMouse();
  if (reply.release && view.HasCapture()) view.ReleaseMouse();
  if (reply.redraw == ViewRedraw::None) return;
  view.StoreWindowSettings();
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
    // Read before the navigation gets the event, since that may already count this button as held.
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
    ViewCamera camera = view.viewCamera();
    // Move works on the local copy, so its pose has to go back to the view before Carry stores
    // settings or redraws, and before OnMotion asks the view for its camera.
    const NavigationReply reply =
        input->mouse.Move(event.GetX(), event.GetY(), event.ShiftDown(), view.doc().Settings.PreviewMode != 0, camera);
    view.SetCamera(camera.pose);
    Carry(view, reply, input->mouse);
    input->editing->OnMotion(event, input->mouse);
  });
  // wxWidgets expects a window that captures the mouse to handle this event. Both the navigation
  // and the editor drop their press, as the button's release may not reach the view.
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
  const auto track = [&view](const wxGestureEvent& event) { view.SetTouchActive(!event.IsGestureEnd()); };
  // The camera must stay a reference: the gesture call sits in the same argument list and changes
  // the caller's copy, which a parameter by value could have copied too early. The fresh
  // MouseNavigation stands for no button held, which the handlers have checked.
  const auto apply = [&view](ViewCamera& camera, ViewRedraw redraw) {
    view.SetCamera(camera.pose);
    NavigationReply reply;
    reply.redraw = redraw;
    Carry(view, reply, MouseNavigation());
  };
  view.Bind(wxEVT_GESTURE_PAN, [&view, input, track, apply](wxPanGestureEvent& event) {
    if (MouseButtonHeld(*input)) return;
    track(event);
    ViewCamera camera = view.viewCamera();
    apply(camera, input->gesture.Pan(event.GetDelta().x, event.GetDelta().y, camera));
  });
  view.Bind(wxEVT_GESTURE_ZOOM, [&view, input, track, apply](wxZoomGestureEvent& event) {
    if (MouseButtonHeld(*input)) return;
    track(event);
    // wxWidgets gives the zoom factor since the gesture's start, so the start is marked here; pan
    // deltas are counted from the previous event and need no such mark.
    if (event.IsGestureStart()) input->gesture.Begin();
    ViewCamera camera = view.viewCamera();
    apply(camera, input->gesture.Zoom(event.GetZoomFactor(), camera));
  });
  view.Bind(wxEVT_GESTURE_ROTATE, [&view, input, track, apply](wxRotateGestureEvent& event) {
    if (MouseButtonHeld(*input)) return;
    track(event);
    if (event.IsGestureStart()) input->gesture.Begin();
    ViewCamera camera = view.viewCamera();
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

ViewEditing& ConnectBoardViewInput(CWndGL& view, double gripRate, DroppedFilesHandler dropped) {
  // The bound handlers hold copies of this pointer and keep the state alive once this function has
  // returned.
  auto input = std::make_shared<ViewInput>();
  // Must exist before the first event, as the handlers use editing without a check.
  input->editing = std::make_unique<ViewEditing>(view, gripRate);
  BindMouse(view, input);
  BindGestures(view, input);
  view.SetDropTarget(new ViewDropTarget(std::move(dropped)));
  return *input->editing;
}
