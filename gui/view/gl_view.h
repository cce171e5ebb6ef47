#pragma once
// The board view: the OpenGL pane in the middle of the main frame that shows the
// board, its layers and objects, the imported artwork, the analysis mesh and, in the
// result display, the surface temperatures with part labels, heat-flux arrows and the
// colour legend. One instance exists, owned by the main frame.
#include <wx/glcanvas.h>
#include <wx/timer.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <optional>
#include <vector>

#include "edit/board_edit_state.h"
#include "edit/board_view_control.h"
#include "edit/view_camera.h"
#include "edit/label_placement.h"
#include "gui/view/gl_text.h"
#include "gui/view/smoke.h"
#include "shell/system_report.h"

class Document;
struct IdfData;
struct ViewBand;

// The view's text objects, each with its font and its alignment.
enum class ViewText {
  Main,       // the main labels; it logs the left button's presses and releases
  PartLabel,  // the result lines on the parts
  MeshX,      // the numbers of the analysis grid's columns
  MeshY,      // and of its rows
  GridScale,  // the numbers of the board's scale
  Legend,     // the temperatures at the ends of the colour legend
  PartError,  // the error mark of a part
  Ambient,    // the ambient and enclosure air temperatures
  Hints,      // the hint of the mode and the legend's title
  Axis2,      // a large face for the axes, set up but drawn by nothing
  Error,      // the error mark of the calculation
  Axis,       // the axis triad's letters and the coordinate readout
  Spare,      // the artwork that could not be loaded
};
constexpr int kViewTextCount = static_cast<int>(ViewText::Spare) + 1;

// What a picture drawn off screen is for.
struct ViewPicture {
  // The board seen mirrored left to right (the batch export's view from below).
  bool mirrored = false;
  // A picture for a file (the report's, the batch mosaic's): the screen's hints and
  // the smoke over hot parts are left out, and a picture of the model carries none of
  // the labels of a calculation (the error mark, the ambient and enclosure air
  // temperatures).
  bool forFile = false;
};

// The drawing reads the editing state the main frame owns (`edit`), which the editing
// rules change. The windows around the view reach it as a BoardViewControl.
class CWndGL : public wxGLCanvas, public BoardViewControl {
 public:
  // `uiLanguage` (0 Japanese, 1 English) chooses the texts and the five faces.
  CWndGL(wxWindow* parent, wxWindowID id, Document& doc, BoardEditState& edit, int uiLanguage);
  ~CWndGL() override;

  // Draws one frame of the current model (what follows a change is the channel's
  // business, not the drawing's). With `pixels` (client width x height x 4 bytes,
  // red, green, blue, alpha, bottom row first) the frame is read back instead of
  // shown. False when there is no OpenGL context yet (the window is not on screen).
  bool DrawFrame(unsigned char* pixels = nullptr);
  // Draws one frame of `width` x `height` pixels off screen, whatever the window's
  // size, into `rgba` (bottom row first). The camera is kept; the projection follows
  // the picture's size for this frame. False without a context or an off-screen
  // buffer.
  bool RenderOffscreen(int width, int height, std::vector<unsigned char>& rgba, ViewPicture picture = {});
  // Asks for a frame at the next paint.
  void Redraw() override { Refresh(false); }
  // True once the OpenGL context exists and the text objects are set up.
  bool HasContext() const { return glReady_; }
  // What the context says of itself and its limits, read when it was first made current.
  const GlFacts& glFacts() const { return glFacts_; }
  // Called once, soon after the context was first made current (the system report).
  void CallWhenContextReady(std::function<void()> ready) { onContextReady_ = std::move(ready); }

  Document& doc() const { return doc_; }
  // The editing state the drawing shows.
  BoardEditState& editState() const { return edit_; }
  // The IDF import the view previews (the main frame's; null: none).
  void SetIdfData(const IdfData* idf) { idf_ = idf; }

  // Camera: the orthographic volume from the client size and the board's aspect,
  // and the top view of the whole board (also the pose the 3-D preview returns to).
  void SetProjection() override;
  void SetStandardView(int side, int render);
  CameraPose Camera() const override;
  void SetCamera(const CameraPose& pose) override;
  // The camera with the client size it was last given and the board's size of now.
  ViewCamera viewCamera() const;
  // The 3-D preview's flight (gui/view/camera_flight.h).
  void TogglePreview() override;
  ConductivityPreview& Conductivity() override { return conductivity_; }
  // The view matrix of the camera and its inverse (column-major); false when the
  // camera pose is degenerate (the matrices are then the identity).
  bool ViewMatrices(double view[16], double inverse[16]) const;

  // The view's values a project keeps ([WINDOW]): written into the document, and
  // taken from it after a project was read, keeping the standard view for values that
  // describe no camera and the window's real size.
  void StoreWindowSettings() const;
  void TakeWindowSettings();

  // The mouse buttons held and a touch gesture under way over the view, as its input
  // reports them.
  void SetButtonsHeld(bool left, bool middle, bool right) { buttonsHeld_ = {left, middle, right}; }
  void SetTouchActive(bool active) { touchActive_ = active; }
  bool MouseButtonHeld() const { return buttonsHeld_[0] || buttonsHeld_[1] || buttonsHeld_[2]; }
  bool RightButtonHeld() const { return buttonsHeld_[2]; }
  bool TouchActive() const { return touchActive_; }

  // The text objects; the editing drags the labels of ViewText::Main.
  CGLText& text(ViewText which) { return texts_[static_cast<std::size_t>(which)]; }
  const CGLText& text(ViewText which) const { return texts_[static_cast<std::size_t>(which)]; }

  // The smoke over parts hotter than their limit.
  Smoke& smoke() { return smoke_; }
  const Smoke& smoke() const { return smoke_; }
  // Empties the smoke emitters and particles.
  void ClearParticles() { smoke_.Clear(); }
  // The redraw timer has a smoke frame to draw: false whenever nothing on the screen moves.
  bool SmokeFramePending() const { return timer_.IsRunning(); }
  // The boxes (window pixels from the lower left) of the part labels the last frame
  // drew, each with its part's box: on a board with many parts, only labels that cover
  // no other are drawn, and a part smaller than its label has it beside it.
  const std::vector<LabelCandidate>& partLabelBoxes() const { return partLabelBoxes_; }
  // The window boxes of the red error texts ("Temperature Error") of the last drawing.
  const std::vector<LabelBox>& partErrorBoxes() const { return partErrorBoxes_; }
  // The window boxes (pixels from the lower left) that the last smoke frame left
  // untouched: the part labels, the mode's hint and the ambient temperatures.
  const std::vector<LabelBox>& smokeFreeBoxes() const { return smokeFreeBoxes_; }
  // The window box (pixels from the lower left) of the mode's hint at the top left, if
  // one is shown, and those of the two ambient temperatures (outside, then inside the
  // enclosure) at the top right, if the board has an enclosure: in a view too narrow
  // for them side by side, the temperatures hang below the hint.
  std::optional<LabelBox> HintBox() const;
  std::vector<LabelBox> AmbientBoxes() const;
  // The result's faces the last frame left out as showing no pixel (hidden_faces.h);
  // with `leaveOut` false every face is drawn, the picture to compare with.
  int facesLeftOut() const { return facesLeftOut_; }
  void LeaveOutHiddenFaces(bool leaveOut) { leaveOutHidden_ = leaveOut; }

 private:
  // The window box of a part's result lines drawn about model point c; false when the
  // point cannot be placed in the window.
  bool PartLabelBox(const double c[3], const std::vector<std::string>& lines, LabelCandidate& box);
  // The window box of an object's red error text anchored at `c`; false when it cannot
  // be placed.
  bool ErrorTextBox(const double c[3], const std::string& line, LabelBox& box);
  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnTimer(wxTimerEvent& event);
  // The smoke over parts hotter than their limit is on the screen and moves.
  bool SmokeShown() const;
  // Has the timer draw the smoke's next frame while there is smoke, after the wait the
  // processor time of the frame just drawn sets.
  void NextSmokeFrame(std::chrono::nanoseconds frameTime);
  // Makes the context current, creating it and the text objects on first use.
  bool MakeCurrent();
  void ReadGlFacts();
  void SetUpTextObjects();
  // Rewrites the ambient and enclosure temperature labels.
  void UpdateAmbientLabels();
  // The mode hints broken into lines as wide as the view, when its width changed.
  void WrapModeHints();

  // Drawing routines of one frame; each draws with the matrices the frame set.
  void DrawModelObjects(const double inverse[16]);
  void DrawSurfaceTemperatures();
  void DrawHeatFluxVectors();
  void DrawBoardGrid(const double inverse[16]);
  void DrawPolygonRubberBand();
  void DrawCutoutRubberBand();
  void DrawWiringRubberBand();
  void DrawMeshLines(const std::vector<double>& xs, const std::vector<double>& ys);
  void DrawPartLabels(const double inverse[16]);
  // The hint of the mode at the top left; returns the lowest height it took (view
  // units; the window's top when it drew none).
  double DrawModeHints();
  // The key of the mode's hint label; null when the mode has none.
  const char* ModeHintKey() const;
  // One red line per artwork whose files were missing when the project was loaded;
  // returns the lowest height the lines took (the window's top when there are none).
  double DrawMissingArtwork();
  void DrawColorLegend();
  // Where the numbers of the board's scale lie in the window this frame; false when
  // it draws none.
  bool ScaleNumbersBand(ViewBand& band) const;
  // The IDF import's outline, holes and part outlines by its load options.
  void DrawIdfPreview();
  void DrawConductivityPreview();
  void DrawEnclosure();
  void DrawAxisTriad(const double view[16]);
  // The place of a dragged object, in red at the bottom left; with the colour legend
  // shown, whose bar and labels take the bottom, at the top left below the hints
  // (`belowHints`, the lowest height they took), so that neither covers the other.
  void DrawCoordinateReadout(const double* belowHints);
  void DrawOverlayLabels();
  void DrawSmoke();
  // The texts that stay readable through the smoke: their boxes take the nearest depth,
  // which no particle of the smoke passes.
  void KeepTextsClearOfSmoke();
  // How far below the view's top the ambient temperatures hang, in pixels: below the
  // hint where it reaches under them.
  int AmbientDrop() const;
  // How much lower the air inside the enclosure hangs than the ambient temperature, in
  // pixels.
  double AmbientLineStep() const;
  // Steps of a frame between clearing and reading back.
  void DrawScene();
  // The viewport, the orthographic volume and the camera (mirrored when asked) of a
  // frame, with the view matrix and its inverse.
  void SetSceneMatrices(double view[16], double inverse[16]);
  // Hints, legend, axis triad, coordinate readout, error and ambient labels.
  void DrawOverlays(const double view[16]);
  // The smoke moves while nothing under it does: a frame of the window keeps its
  // scene without the smoke, and the smoke's next frames draw over that picture.
  void KeepScene();
  // A smoke frame over the kept scene; false when there is none of this size.
  bool DrawKeptScene();

  Document& doc_;
  BoardEditState& edit_;
  const IdfData* idf_ = nullptr;
  std::unique_ptr<wxGLContext> context_;
  bool glReady_ = false;
  GlFacts glFacts_;
  std::function<void()> onContextReady_;
  wxTimer timer_;
  std::string faces_[5];
  int uiLanguage_ = 0;
  int hintsWidth_ = -1;  // the view width the mode hints were broken for
  double dpiScale_ = 1.0;
  std::array<CGLText, kViewTextCount> texts_;

  // The camera: its pose, the client size and the orthographic volume's half extents.
  ViewCamera camera_;
  // Projections so far: the first brings the standard view unless a camera was given
  // before it (a project loaded early).
  int projectionCount_ = 0;
  // The [WINDOW] value the view keeps for the project.
  int paintFill_ = 0;
  // What the frame being drawn is for.
  ViewPicture picture_;
  ConductivityPreview conductivity_;
  std::array<bool, 3> buttonsHeld_{};  // left, middle, right
  bool touchActive_ = false;           // from the start of a touch gesture to its end

  Smoke smoke_;
  std::vector<LabelCandidate> partLabelBoxes_;
  std::vector<LabelBox> partErrorBoxes_;
  std::vector<LabelBox> smokeFreeBoxes_;
  // The scene under the smoke, kept by the last frame drawn in the window.
  unsigned int sceneTexture_ = 0;
  bool keepScene_ = false;  // the frame being drawn is the window's
  bool sceneKept_ = false;
  int keptWidth_ = 0, keptHeight_ = 0;
  bool leaveOutHidden_ = true;
  int facesLeftOut_ = 0;
};

// Whether the view's display can give the pixel format the view asks for, and the
// attributes chosen (depth 32 with stencil when available, else smaller depths).
wxGLAttributes ChooseViewAttributes();
