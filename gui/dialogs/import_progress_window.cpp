/*
 * Shows how far a long job on the window's thread has come and turns a close into a request to
 * stop. The job calls Report through progress_; Report lets the toolkit run now and then, the
 * close handlers run inside that call and set stop_, and Report's result carries the stop back. A
 * close of the main window is put off and repeated by the destructor, so the object has to live
 * for as long as the job runs.
 */
#include "gui/dialogs/import_progress_window.h"

#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <filesystem>

#include "gui/widgets/message_boxes.h"
#include "model/host.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// An import shorter than this shows no window.
constexpr auto kQuietStart = 300ms;
// The toolkit runs at most this often while the import works.
constexpr auto kRunEvery = 40ms;

wxString Text(const char* key) { return wxString::FromUTF8(TranslateText(key)); }

}  // namespace

ImportProgressWindow::ImportProgressWindow(wxWindow& mainWindow, std::string fileName, const char* titleKey,
                                           Watched watched)
    : main_(mainWindow),
      fileName_(std::move(fileName)),
      titleKey_(titleKey),
      watched_(watched),
      start_(Clock::now()),
      lastRun_(start_),
      progress_(ImportProgress::ReportCallback([this](const ProgressReport& report) { return Report(report); })) {
  // Handlers bound later are called first, so this one can hold the close back before earlier ones
  // see it.
  main_.Bind(wxEVT_CLOSE_WINDOW, &ImportProgressWindow::OnMainClose, this);
}

// The handler is unbound first, so the queued Close is not held back again. The queued call
// captures the main window and not this object, which is gone when it runs.
ImportProgressWindow::~ImportProgressWindow() {
  main_.Unbind(wxEVT_CLOSE_WINDOW, &ImportProgressWindow::OnMainClose, this);
  if (window_) window_->Destroy();
  // The close the user asked for during the import, now that nothing holds the board.
  if (closeMain_) main_.CallAfter([window = &main_] { window->Close(); });
}

bool ImportProgressWindow::Report(const ProgressReport& report) {
  const Clock::time_point now = Clock::now();
  // With reports at 10, 30 and 50 ms the first two return at once and the third runs the toolkit.
  // After a stop each report answers false without running it.
  if (stop_ || now - lastRun_ < kRunEvery) return !stop_;
  lastRun_ = now;
  if (!window_ && now - start_ >= kQuietStart) Show();
  if (window_) {
    // A done of 0.426 gives 42; values outside 0 to 1 are held at the gauge's ends.
    const int percent = static_cast<int>(std::clamp(report.done, 0.0, 1.0) * 100);
    const std::string text = ProgressText(report);
    if (text != shownText_) {
      shownText_ = text;
      step_->SetLabel(wxString::FromUTF8(text));
      gauge_->SetValue(percent);
    }
  }
  LetToolkitRun();
  return !stop_;
}

void ImportProgressWindow::Show() {
  window_ = new wxFrame(&main_, wxID_ANY, Text(titleKey_), wxDefaultPosition, wxDefaultSize,
                        wxCAPTION | wxCLOSE_BOX | wxFRAME_FLOAT_ON_PARENT | wxFRAME_TOOL_WINDOW);
  auto* panel = new wxPanel(window_);
  auto* column = new wxBoxSizer(wxVERTICAL);
  const wxString name = wxString::FromUTF8(std::filesystem::path(fileName_).filename().string());
  column->Add(new wxStaticText(panel, wxID_ANY, name), 0, wxALL, 8);
  // Without autoresize the label keeps the width the sizer gave it when a longer or shorter step
  // text follows.
  step_ = new wxStaticText(panel, wxID_ANY, wxString::FromUTF8(shownText_), wxDefaultPosition, wxDefaultSize,
                           wxST_NO_AUTORESIZE);
  column->Add(step_, 0, wxLEFT | wxRIGHT | wxEXPAND, 8);
  gauge_ = new wxGauge(panel, wxID_ANY, 100, wxDefaultPosition, wxSize(360, -1));
  column->Add(gauge_, 0, wxALL | wxEXPAND, 8);
  const bool calculation = watched_ == Watched::Calculation;
  column->Add(new wxStaticText(panel, wxID_ANY, Text(calculation ? "$CALCRUNSTOEND" : "$IMPORTCLOSETOSTOP")), 0,
              wxLEFT | wxRIGHT | wxBOTTOM, 8);
  panel->SetSizer(column);
  column->SetSizeHints(window_);
  // Its own close box stops the import and leaves the main window open; a
  // calculation goes on.
  window_->Bind(wxEVT_CLOSE_WINDOW, [this, calculation](wxCloseEvent& event) {
    // When the main window's close came first, the stop does not count as cancelled here, and
    // RunWatchedRead shows no message for it.
    if (!calculation) {
      stop_ = true;
      cancelled_ = !closeMain_;
    }
    // The window stays until the destructor destroys it, so the pointers Report uses remain valid.
    if (event.CanVeto()) event.Veto();
  });
  window_->CentreOnParent();
  window_->Show();
}

void ImportProgressWindow::OnMainClose(wxCloseEvent& event) {
  // A calculation is not stopped: the main window closes after it.
  if (watched_ == Watched::Read) stop_ = true;
  if (!event.CanVeto()) {
    event.Skip();  // a close that cannot wait goes on now
    return;
  }
  closeMain_ = true;
  event.Veto();
}

void ImportProgressWindow::LetToolkitRun() {
  // Drawing and window-manager messages (a close among them); keys and clicks wait.
  wxEventLoopGuarantor loopIfNone;
  if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) loop->YieldFor(wxEVT_CATEGORY_UI);
}

bool RunWatchedRead(wxWindow& mainWindow, const std::string& fileName, const char* titleKey,
                    const std::function<void(const ImportProgress&)>& read) {
  bool stopped = false, cancelled = false;
  {
    // The block ends the window before the message box opens, so both answers are copied out of it
    // first.
    const ImportProgressWindow window(mainWindow, fileName, titleKey);
    read(window.progress());
    stopped = window.progress().Stopped();
    cancelled = window.Cancelled();
  }
  if (cancelled) {
    const std::string name = std::filesystem::path(fileName).filename().string();
    ShowMessageBox(FillPlaceholders(TranslateText("$READCANCELLED"), {name}));
  }
  return !stopped;
}
