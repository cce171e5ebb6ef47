/*
 * Moves the board view's camera between two poses in timed steps. A flight object attached to the
 * view holds the start, the target and the pose to return to, while the step counter stays in the
 * board settings. Each timer tick computes the next pose until the end is reported.
 */
#include "gui/view/camera_flight.h"

#include <wx/clntdata.h>
#include <wx/timer.h>

#include "edit/view_navigation.h"
#include "model/document.h"
#include "model/host.h"
#include "gui/view/gl_view.h"

namespace {

// The flight of one view, owned by the view as its client object.
class CameraFlight : public wxClientData {
 public:
  explicit CameraFlight(CWndGL& view) : view_(view) {
    timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Step(); });
  }
  ~CameraFlight() override { timer_.Stop(); }

  void Start(const CameraPose& to) {
    BoardSettings& s = view_.doc().Settings;
    // Starts from the camera as it is now, so a switch during a flight turns round without a jump.
    from_ = view_.Camera();
    to_ = to;
    s.AnimeCur = 0;
    timer_.Start(10);
    view_.doc().Changes.Commit(Change::Display);
  }

  CameraPose returnPose;

 private:
  void Step() {
    BoardSettings& s = view_.doc().Settings;
    CameraPose pose;
    const bool ended = StepCameraTransition(s.AnimeCur, s.AnimeMax, from_, to_, pose);
    // The camera is left alone here; only the timer ends.
    if (s.AnimeCur < 0 && !ended) {  // nothing under way
      timer_.Stop();
      return;
    }
    view_.SetCamera(pose);
    view_.StoreWindowSettings();
    if (!ended) {
      view_.doc().Changes.Commit(Change::Display);
      return;
    }
    timer_.Stop();
    view_.doc().Changes.Commit(Change::Camera);
  }

  CWndGL& view_;
  wxTimer timer_;
  CameraPose from_, to_;
};

CameraFlight& FlightOf(CWndGL& view) {
  auto* flight = dynamic_cast<CameraFlight*>(view.GetClientObject());
  if (!flight) {
    flight = new CameraFlight(view);
    flight->returnPose = view.Camera();
    view.SetClientObject(flight);
  }
  return *flight;
}

}  // namespace

void KeepPreviewReturnPose(CWndGL& view) { FlightOf(view).returnPose = view.Camera(); }

void StopCameraFlight(CWndGL& view) {
  // Replacing the client object deletes the flight, whose destructor stops the timer. The kept
  // return pose goes with it.
  if (dynamic_cast<CameraFlight*>(view.GetClientObject())) view.SetClientObject(nullptr);
}

void ToggleBoardPreview(CWndGL& view) {
  BoardSettings& s = view.doc().Settings;
  CameraFlight& flight = FlightOf(view);
  if (s.PreviewMode) {
    s.PreviewMode = 0;
    view.doc().Changes.Commit(Change::Visibility);
    // The return pose is copied into the target, so keeping another one later does not bend this
    // flight.
    flight.Start(flight.returnPose);
    return;
  }
  s.PreviewMode = 1;
  view.doc().Changes.Commit(Change::Visibility);
  // A flight still under way keeps the pose the preview started from.
  if (s.AnimeCur == -1) flight.returnPose = view.Camera();
  flight.Start(PreviewPose(s.Dialog_LayerDX, s.Dialog_LayerDY));
}
