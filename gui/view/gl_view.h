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
#include <random>
#include <string>
#include <vector>

#include "edit/board_edit_state.h"
#include "edit/board_view_control.h"
#include "edit/label_placement.h"
#include "gui/view/gl_text.h"
#include "gui/view/smoke_clock.h"
#include "shell/system_report.h"

class Document;
class ViewEditing;
struct IdfData;
struct ViewBand;

// The view's edit state (operation mode, picks, drags, rectangles and polygons being
// drawn) and the artwork dialog's conductivity map are bases: the drawing reads them,
// the editing rules and the dialog change them. The windows around the view reach it
// as a BoardViewControl.
class CWndGL : public wxGLCanvas, public BoardEditState, public ConductivityPreview, public BoardViewControl {
 public:
  // `uiLanguage` (0 Japanese, 1 English) chooses the texts and the five faces.
  CWndGL(wxWindow* parent, wxWindowID id, Document& doc, int uiLanguage);
  ~CWndGL() override;

  // Draws one frame of the current model (what follows a change is the channel's
  // business, not the drawing's). With `pixels` (numCX x numCY x 4 bytes, red,
  // green, blue, alpha, bottom row first) the frame is read back instead of shown.
  // False when there is no OpenGL context yet (the window is not on screen).
  bool DrawFrame(unsigned char* pixels = nullptr);
  // Draws one frame of `width` x `height` pixels off screen, whatever the window's
  // size, into `rgba` (bottom row first). The camera is kept; the projection follows
  // the picture's size for this frame. False without a context or an off-screen
  // buffer.
  bool RenderOffscreen(int width, int height, std::vector<unsigned char>& rgba);
  // Asks for a frame at the next paint.
  void Redraw() override { Refresh(false); }
  // True once the OpenGL context exists and the text objects are set up.
  bool HasContext() const { return glReady_; }
  // What the context says of itself and its limits, read when it was first made current.
  const GlFacts& glFacts() const { return glFacts_; }
  // Called once, soon after the context was first made current (the system report).
  std::function<void()> onContextReady;

  // Camera: the orthographic volume from the client size and the board's aspect,
  // and the top view of the whole board (also the pose the 3-D preview returns to).
  void SetProjection() override;
  void SetStandardView(int side, int render);
  CameraPose Camera() const override;
  void SetCamera(const CameraPose& pose) override;
  // The 3-D preview's flight (gui/view/camera_flight.h).
  void TogglePreview() override;
  ConductivityPreview& Conductivity() override { return *this; }
  // A camera given before the view's first size (a project loaded early) is kept: the
  // first projection then brings no standard view.
  void KeepGivenCamera() { projectionCount_ = std::max(projectionCount_, 1); }
  // The view matrix of the camera and its inverse (column-major); false when the
  // camera pose is degenerate (the matrices are then the identity).
  bool ViewMatrices(double view[16], double inverse[16]) const;

  // Rewrites the ambient and enclosure temperature labels.
  void UpdateAmbientLabels();
  // Empties the smoke emitters and particles.
  void ClearParticles();

  Document& doc() const { return doc_; }
  // The IDF import the view previews (the main frame's; null: none).
  void SetIdfData(const IdfData* idf) { idf_ = idf; }

  // Display and editing state (see the view's documentation in the project).
  int MaxTextureSize = 0;
  int PaintFill = 0;
  int MirrorX = 0;
  // Set while a picture for a file (the report's, the batch mosaic's) is drawn: the
  // screen's hints and the smoke over hot parts are left out, and a picture of the
  // model carries none of the labels of a calculation (the error mark, the ambient and
  // enclosure air temperatures).
  bool FilePicture = false;
  int numCX = 0, numCY = 0;
  // Smoke emitters over parts hotter than their limit, and the particles they release.
  std::vector<int> EmitterLayer, EmitterObject;
  std::vector<double> EmitterX, EmitterY, EmitterZ, EmitterExcess;
  std::vector<int> EmitterPeriod, EmitterTick;
  std::vector<double> ParticleExcess, ParticleX, ParticleY, ParticleZ, ParticleX0, ParticleY0, ParticleZ0;
  // The boxes (window pixels from the lower left) of the part labels the last frame
  // drew: on a board with many parts, only labels that cover no other are drawn.
  std::vector<LabelCandidate> PartLabelBoxes;
  // The time the smoke moves by, frame after frame.
  SmokeClock SmokePace;
  // The redraw timer has a smoke frame to draw: false whenever nothing on the screen moves.
  bool SmokeFramePending() const { return timer_.IsRunning(); }
  // Camera: eye, target and up vector in model millimetres.
  double vpFX = 0, vpFY = 0, vpFZ = 20;
  double vpTX = 0, vpTY = 0, vpTZ = 0;
  double vpRX = 0, vpRY = 1, vpRZ = 0;
  double OrthoHalfW = 1, OrthoHalfH = 1;
  double DpiScale = 1.0;
  int LButtonIsDown = 0, MButtonIsDown = 0, RButtonIsDown = 0;
  // 1 from the start of a touch gesture to its end.
  int TouchActive = 0;
  // The editing connected to the view's events (set by the input connection; the
  // model tree opens the view's context menu through it).
  ViewEditing* Editing = nullptr;

  // The text objects, in declaration order.
  CGLText TextMain, TextPartLabel, TextMeshX, TextMeshY, TextGridScale, TextLegend, TextPartError, TextAmbient,
      TextHints, TextAxis2, TextError, TextAxis, TextSpare;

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
  // One red line per artwork whose files were missing when the project was loaded;
  // returns the lowest height the lines took (the window's top when there are none).
  double DrawMissingArtwork();
  void DrawColorLegend();
  // Where the numbers of the board's scale lie in the window this frame; false when
  // it draws none.
  bool ScaleNumbersBand(ViewBand& band) const;
  // The IDF import's outline, holes and part outlines by its load options.
  void DrawIdfPreview();

 private:
  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnTimer(wxTimerEvent& event);
  // The smoke over parts hotter than their limit is on the screen and moves.
  bool SmokeShown() const;
  // Has the timer draw the smoke's next frame while there is smoke.
  void NextSmokeFrame();
  // Makes the context current, creating it and the text objects on first use.
  bool MakeCurrent();
  void ReadGlFacts();
  void SetUpTextObjects();
  // The window box of a part's result lines drawn about model point c; false when the
  // label would not lie wholly inside the window.
  bool PartLabelBox(const double c[3], const std::vector<std::string>& lines, LabelCandidate& box);
  // Adds, moves or removes the smoke emitter of a part by its excess over its limit.
  void UpdateEmitter(int layer, int object, const double centre[3], double excess);
  void DrawConductivityPreview();
  void DrawEnclosure();
  void DrawAxisTriad(const double view[16]);
  // The place of a dragged object, in red at the bottom left; with the colour legend
  // shown, whose bar and labels take the bottom, at the top left below the hints
  // (`belowHints`, the lowest height they took), so that neither covers the other.
  void DrawCoordinateReadout(const double* belowHints);
  void DrawOverlayLabels();
  void DrawSmoke();
  // One step of the smoke: the emitters release their particles when due.
  void ReleaseSmoke();
  // One step of particle j: its random walk upwards; it goes once it has risen too far.
  void MoveParticle(std::size_t j);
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
  const IdfData* idf_ = nullptr;
  std::unique_ptr<wxGLContext> context_;
  bool glReady_ = false;
  GlFacts glFacts_;
  wxTimer timer_;
  std::string faces_[5];
  int uiLanguage_ = 0;
  int projectionCount_ = 0;
  std::minstd_rand random_;  // the smoke's random walk
  // The scene under the smoke, kept by the last frame drawn in the window.
  unsigned int sceneTexture_ = 0;
  bool keepScene_ = false;  // the frame being drawn is the window's
  bool sceneKept_ = false;
  int keptWidth_ = 0, keptHeight_ = 0;
};

// Whether the view's display can give the pixel format the view asks for, and the
// attributes chosen (depth 32 with stencil when available, else smaller depths).
wxGLAttributes ChooseViewAttributes();
