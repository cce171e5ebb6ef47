#include "gui/view/gl_view.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <wx/dcclient.h>

#include <chrono>
#include <ctime>

#include "shell/app_state.h"
#include "model/document.h"
#include "model/host.h"
#include "gui/view/text_layout.h"
#include "model/number_format.h"
#include "run/freed_memory.h"
#include "run/run_driver.h"
#include "gui/widgets/picture_image_loader.h"

namespace {

constexpr int kRedrawTimerId = 301;

// The processor time of the whole process so far: a software renderer draws on
// threads of its own, which a frame's cost includes.
std::chrono::nanoseconds ProcessorTime() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

// The hints of the modes at the top left: their label and the language table's key.
struct HintText {
  const char* key;
  const char* textKey;
};

const HintText kHints[] = {
    {"ISPOST", "$HINTRESULTAGAIN"}, {"IS3D", "$HINTMOUSE3D"},    {"OPE10", "$HINTSURFACETEMP"},
    {"OPE2", "$DRGMSONDRWWND1"},    {"OPE3", "$HINTWIRINGPOLY"}, {"OPE6", "$DRGMSONDRWWND3"},
    {"OPE8", "$HINTBOARDPOLY"},
};

// Reads the frame just drawn (the window's back buffer or the bound off-screen
// buffer) as RGBA rows, bottom row first.
void ReadFrame(int width, int height, GLenum buffer, unsigned char* pixels) {
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(buffer);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

}  // namespace

wxGLAttributes ChooseViewAttributes() {
  // The view asks for 32 depth bits and a stencil bit; virtual displays often offer
  // only smaller depth buffers, which suit the view as well.
  const int tries[][2] = {{32, 1}, {24, 8}, {24, 0}, {16, 0}};
  for (const auto& t : tries) {
    wxGLAttributes attrs;
    attrs.PlatformDefaults().RGBA().DoubleBuffer().Depth(t[0]).Stencil(t[1]).EndList();
    if (wxGLCanvas::IsDisplaySupported(attrs)) return attrs;
  }
  wxGLAttributes attrs;
  attrs.PlatformDefaults().RGBA().DoubleBuffer().EndList();
  return attrs;
}

CWndGL::CWndGL(wxWindow* parent, wxWindowID id, Document& doc, BoardEditState& edit, int uiLanguage)
    : wxGLCanvas(parent, ChooseViewAttributes(), id, wxDefaultPosition, wxDefaultSize,
                 wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS),
      doc_(doc),
      edit_(edit),
      timer_(this, kRedrawTimerId),
      uiLanguage_(uiLanguage) {
  const FontFaces faces = FontFacesFor(uiLanguage);
  faces_[0] = faces.FontFaceMain;
  faces_[1] = faces.FontFaceSecond;
  faces_[2] = faces.FontFaceUI;
  faces_[3] = faces.FontFaceFixed;
  faces_[4] = faces.FontFaceLatin;
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  InstallPictureImageLoader();
  const wxSize ppi = wxClientDC(this).GetPPI();
  dpiScale_ = ppi.x > 0 ? ppi.x / 96.0 : 1.0;
  Bind(wxEVT_PAINT, &CWndGL::OnPaint, this);
  Bind(wxEVT_SIZE, &CWndGL::OnSize, this);
  Bind(wxEVT_TIMER, &CWndGL::OnTimer, this, kRedrawTimerId);
  DeferFreedMemoryReturn(true);
}

CWndGL::~CWndGL() {
  DeferFreedMemoryReturn(false);
  timer_.Stop();
  // The text objects free their lists and textures in the context that made them.
  if (context_ && IsShownOnScreen()) SetCurrent(*context_);
  if (sceneTexture_ && context_) glDeleteTextures(1, &sceneTexture_);
  for (auto text = texts_.rbegin(); text != texts_.rend(); ++text) text->ClearAll();
}

bool CWndGL::MakeCurrent() {
  // The context can be made current only once the window is on screen.
  if (!IsShownOnScreen()) return false;
  if (!context_) {
    context_ = std::make_unique<wxGLContext>(this);
    if (!context_->IsOK()) {
      context_.reset();
      return false;
    }
  }
  if (!SetCurrent(*context_)) return false;
  if (!glReady_) {
    glReady_ = true;
    GLint size = -1;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    glFacts_.maxTextureSize = glGetError() == GL_NO_ERROR ? size : -1;
    ReadGlFacts();
    SetUpTextObjects();
    if (onContextReady_) {
      // Not inside the paint that made the context: the report writes to other windows.
      CallAfter([this] {
        if (auto ready = std::move(onContextReady_)) ready();
        onContextReady_ = nullptr;
      });
    }
  }
  return true;
}

void CWndGL::ReadGlFacts() {
  const auto text = [](GLenum name) {
    const GLubyte* value = glGetString(name);
    return value ? std::string(reinterpret_cast<const char*>(value)) : std::string();
  };
  glFacts_.vendor = text(GL_VENDOR);
  glFacts_.renderer = text(GL_RENDERER);
  glFacts_.version = text(GL_VERSION);
  GLint dims[2] = {0, 0};
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, dims);
  glFacts_.maxViewportWidth = dims[0];
  glFacts_.maxViewportHeight = dims[1];
  glGetError();
}

void CWndGL::SetUpTextObjects() {
  // The names the view gives its text fonts.
  const char* const mainA = "メインA";  // not a user text: a font's name
  const char* const mainB = "メインB";  // not a user text: a font's name
  const char* const mainC = "メインC";  // not a user text: a font's name
  const std::string& first = faces_[0];
  const std::string& third = faces_[2];
  const std::string& fourth = faces_[3];
  const std::string& fifth = faces_[4];
  struct Setup {
    ViewText text;
    const char* classText;
    const char* key;
    const std::string* face;
    int height;
    const char* displayName;
    double alignX, alignY;
  };
  const Setup setups[] = {
      {ViewText::Spare, "STATIC", "ssss", &fourth, 130, mainC, 0, 0},
      {ViewText::PartLabel, "STATIC", "ssss", &fourth, 130, mainC, 0.5, 0.5},
      {ViewText::MeshX, "STATIC", "ssss", &fifth, 120, mainC, 0.5, -0.5},
      {ViewText::Axis, "STATIC", "ssss", &fourth, 120, mainC, 0, 0},
      {ViewText::MeshY, "STATIC", "ssss", &fifth, 120, mainC, -0.5, 0.5},
      {ViewText::Legend, "STATIC", "ssss", &fifth, 110, mainC, 0.5, 1.0},
      {ViewText::PartError, "STATIC", "ssss", &fifth, 110, mainC, 0.5, 1.0},
      {ViewText::GridScale, "STATIC", "ssss", &fifth, 80, mainC, 0.5, 1.0},
      {ViewText::Main, mainA, "MAIN", &first, 100, mainB, 0, 0},
      {ViewText::Hints, "AXIS", "ssss", &first, 100, mainC, 0, 0},
      {ViewText::Axis2, "AXIS2", "ssss", &first, 300, mainC, 0, 0},
      {ViewText::Ambient, "TMP", "ssss", &third, 110, mainC, 0, 0},
      {ViewText::Error, "AXISE", "ssss", &first, 200, mainC, 0, 0},
  };
  for (const Setup& s : setups) {
    CGLText& t = text(s.text);
    t.SetOwner(this, s.classText);
    t.SetFont(s.key, *s.face, s.height, s.displayName);
    t.SelectFont(s.key);
    t.Template().alignX = s.alignX;
    t.Template().alignY = s.alignY;
    if (s.text == ViewText::Ambient) UpdateAmbientLabels();
  }
  CGLText& hints = text(ViewText::Hints);
  hintsWidth_ = -1;
  for (const HintText& hint : kHints) {
    hints.SetLabelText(hint.key, GetHost().TranslateText(hint.textKey, uiLanguage_));
    CGLTEXTPROP& prop = hints.GetLabelProp(hint.key);
    prop.alignX = std::string(hint.key) == "OPE10" ? 0.5 : 0;
    prop.alignY = 1;
  }
  CGLText& error = text(ViewText::Error);
  error.SetLabelText("ERR", GetHost().TranslateText("$TEMPERATUREERROR", uiLanguage_));
  error.GetLabelProp("ERR").alignX = 0;
  error.GetLabelProp("ERR").alignY = 1;
  for (const char* key : {"ATMS", "CASE"}) {
    text(ViewText::Ambient).GetLabelProp(key).alignX = 1;
    text(ViewText::Ambient).GetLabelProp(key).alignY = 1;
  }
}

void CWndGL::WrapModeHints() {
  if (!glReady_ || camera_.numCX <= 0 || camera_.numCX == hintsWidth_) return;
  hintsWidth_ = camera_.numCX;
  CGLText& hints = text(ViewText::Hints);
  const auto measure = hints.LabelWidthMeasure();
  for (const HintText& hint : kHints) {
    if (std::string(hint.key) == "OPE10") continue;  // the legend's title, not a hint
    const std::string whole = GetHost().TranslateText(hint.textKey, uiLanguage_);
    hints.SetLabelText(hint.key, WrapTextToWidth(whole, camera_.numCX, measure));
  }
}

void CWndGL::UpdateAmbientLabels() {
  if (!glReady_) return;  // set up with the text objects
  CGLText& ambient = text(ViewText::Ambient);
  ambient.SetLabelText("ATMS", TranslateText("$ATEMP") + FormatText(" %g ℃", doc_.Settings.AtmsTemp));
  ambient.SetLabelText("CASE", TranslateText("$0117") + FormatText(" %g ℃", doc_.CaseAirTemp));
}

void CWndGL::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  // A calculation under way (its progress lets the toolkit draw) may hold the board
  // half way through a pass: the view draws it again once the calculation has ended.
  if (GetRunState().RunBusy) return;
  DrawFrame();
}

void CWndGL::OnSize(wxSizeEvent& event) {
  event.Skip();
  const wxSize size = GetClientSize();
  camera_.numCX = size.x;
  camera_.numCY = size.y;
  SetProjection();
}

bool CWndGL::SmokeShown() const {
  const BoardSettings& s = doc_.Settings;
  return (s.DrawResult & 1) && s.DrawAlert && !smoke_.Empty() && IsShownOnScreen();
}

void CWndGL::OnTimer(wxTimerEvent&) {
  // Without smoke on the screen the timer stays off: a still picture is drawn again
  // only when something changes or the window is exposed.
  if (!SmokeShown() || !MakeCurrent()) return;
  const std::chrono::nanoseconds start = ProcessorTime();
  if (!DrawKeptScene()) {
    DrawFrame();
    return;
  }
  glFlush();
  SwapBuffers();
  NextSmokeFrame(ProcessorTime() - start);
}

void CWndGL::NextSmokeFrame(std::chrono::nanoseconds frameTime) {
  // The next smoke frame counts from the end of this one, after a wait that keeps the
  // smoke within its share of a processor. A periodic tick would already be due again
  // after a frame slower than the period, so the smoke would take the whole event loop
  // and a Yield (the batch export waits with one) would never return.
  if (SmokeShown()) timer_.StartOnce(static_cast<int>(SmokeFrameBudget::Delay(frameTime).count()));
}

bool CWndGL::DrawFrame(unsigned char* pixels) {
  if (!MakeCurrent()) return false;
  const std::chrono::nanoseconds start = ProcessorTime();
  keepScene_ = pixels == nullptr;
  DrawScene();
  keepScene_ = false;
  glFlush();
  if (pixels) {
    ReadFrame(camera_.numCX, camera_.numCY, GL_BACK, pixels);
    ReturnDueFreedMemory();
  } else {
    SwapBuffers();
    NextSmokeFrame(ProcessorTime() - start);
    // Once the swap has reached the display, not before it.
    if (FreedMemoryDue()) CallAfter([] { ReturnDueFreedMemory(); });
  }
  return true;
}

bool CWndGL::RenderOffscreen(int width, int height, std::vector<unsigned char>& rgba, ViewPicture picture) {
  if (width <= 0 || height <= 0 || !MakeCurrent()) return false;
  GLuint frame = 0, colour = 0, depth = 0;
  glGenFramebuffers(1, &frame);
  glBindFramebuffer(GL_FRAMEBUFFER, frame);
  glGenRenderbuffers(1, &colour);
  glBindRenderbuffer(GL_RENDERBUFFER, colour);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
  glGenRenderbuffers(1, &depth);
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (complete) {
    const int savedCX = camera_.numCX, savedCY = camera_.numCY;
    const int savedCount = projectionCount_;
    camera_.numCX = width;
    camera_.numCY = height;
    projectionCount_ = std::max(projectionCount_, 1);  // no standard view from here
    SetProjection();
    rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
    picture_ = picture;
    DrawScene();
    picture_ = ViewPicture();
    glFlush();
    ReadFrame(width, height, GL_COLOR_ATTACHMENT0, rgba.data());
    ReturnDueFreedMemory();
    camera_.numCX = savedCX;
    camera_.numCY = savedCY;
    SetProjection();
    projectionCount_ = savedCount;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteRenderbuffers(1, &depth);
  glDeleteRenderbuffers(1, &colour);
  glDeleteFramebuffers(1, &frame);
  return complete;
}
