#include "gui/app/kalvo_app.h"

#include <unistd.h>
#include <wx/display.h>
#include <wx/evtloop.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <ctime>
#include <new>

#include "shell/batch_export.h"
#include "shell/env_settings.h"
#include "gui/dialogs/agreement_dialog.h"
#include "shell/shell_paths.h"
#include "gui/app/main_frame.h"
#include "gui/app/splash_window.h"
#include "gui/app/system_info.h"
#include "import/obj_gerber.h"
#include "draw/obj_gerber_draw.h"
#include "model/host.h"
#include "model/terminal_text.h"
#include "gui/app/batch_command_line.h"
#include "gui/view/gl_view.h"
#include "gui/widgets/message_boxes.h"
#include "run/freed_memory.h"

namespace {

KalvoApp* g_theApp = nullptr;

ScreenRect ToScreenRect(const wxRect& r) { return {r.GetLeft(), r.GetTop(), r.GetRight() + 1, r.GetBottom() + 1}; }

// A graphics-driver pre-load has no meaning on this system; its
// switch is only reported.
std::string DriverPreloadNote() {
  const char* value = std::getenv("BRENIC_PSEUDO_DEBUGGEE");
  return FillPlaceholders(TranslateText("$DRIVERPRELOAD"),
                          {std::string("BRENIC_PSEUDO_DEBUGGEE=") + (value ? value : "0")});
}

}  // namespace

KalvoApp& theApp() { return *g_theApp; }

namespace {

std::vector<std::string>& RawArguments() {
  static std::vector<std::string> raw;
  return raw;
}

}  // namespace

void KeepRawArguments(int argc, char** argv) { RawArguments().assign(argv, argv + argc); }

std::vector<std::string> ProgramArguments(const std::vector<std::string>& converted) {
  const std::vector<std::string>& raw = RawArguments();
  if (raw.empty() || raw.size() == converted.size()) return raw.empty() ? converted : raw;
  // The toolkit dropped arguments: those it cannot convert (taken here as they are),
  // or its own options ("--display" and the like, which the program does not read).
  for (std::size_t i = 1; i < raw.size(); ++i)
    if (raw[i].rfind("--", 0) == 0) return converted;
  return raw;
}

KalvoApp::KalvoApp()
    : showAgreement([](bool readOnly, int language) { return ShowEndUserAgreement(nullptr, readOnly, language); }) {
  g_theApp = this;
}

KalvoApp::~KalvoApp() {
  if (host_ && &GetHost() == host_.get()) SetHost(nullptr);
  if (g_theApp == this) g_theApp = nullptr;
}

StartupInputs KalvoApp::ProcessInputs() {
  StartupInputs in;
  in.exePath = ExecutablePath();
  in.configFolder = UserConfigFolder();
  // A temporary folder the system cannot name (TMPDIR naming no folder) leaves the
  // usual one.
  std::error_code error;
  in.tempFolder = std::filesystem::temp_directory_path(error);
  if (error) in.tempFolder = "/tmp";
  in.userName = wxGetUserId().utf8_string();
  in.systemLanguageId = SystemLanguageId();
  return in;
}

bool KalvoApp::InitInstance(const std::vector<std::string>& args, const StartupInputs& inputs,
                            const ConfigStore& config) {
  config_ = std::make_unique<ConfigStore>(config);
  options_ = ParseStartOptions(args);
  // The toolkit sends its idle and interface-update events to every window each time the
  // event loop runs dry, which a window left alone does for its timers alone: only the
  // windows that ask for them (none asks for updates) get them.
  wxIdleEvent::SetMode(wxIDLE_PROCESS_SPECIFIED);
  wxUpdateUIEvent::SetMode(wxUPDATE_UI_PROCESS_SPECIFIED);

  // The agreement comes before anything else; it speaks the language of the marker
  // files and the system, since the UI language is not chosen yet. A run that nobody
  // attends cannot show it: unaccepted, such a run ends at once and says why.
  const std::string exeBase = GetExeBaseName(inputs.exePath);
  const int agreementLanguage = DetectLanguage(inputs.exePath.parent_path(), inputs.systemLanguageId) == 0 ? 0 : 1;
  const bool accepted = ReadEulaAccepted(*config_, exeBase);
  if (ParseBatchOptions(args).Unattended()) {
    if (!accepted) {
      std::fprintf(stderr, "%s\n", BatchAgreementRefusal(agreementLanguage).c_str());
      exitStatus_ = kBatchFailed;
      return false;
    }
  } else if (options_.showEula || !accepted) {
    if (!showAgreement(false, agreementLanguage)) return false;
    WriteEulaAccepted(*config_, exeBase, "");
  }
  // Imported artwork is read, converted and drawn by the import layer.
  InstallArtworkObjects();
  InstallArtworkDrawing();
  // Numbers in files and on screen never follow the user's locale.
  std::setlocale(LC_NUMERIC, "C");

  PrepareApplication(state_, *config_, inputs);
  host_ = std::make_unique<GuiHost>(state_.LanguageTable, state_.UILanguage);
  SetHost(host_.get());
  if (ParseBatchOptions(args).Any()) {
    // A batch run answers no questions; the toolkit's own messages go to standard error.
    host_->SetBatchMode(true);
    delete wxLog::SetActiveTarget(new wxLogStderr);
  }

  const wxPoint cursor = wxGetMousePosition();
  std::vector<ScreenRect> monitors;
  for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) {
    monitors.push_back(ToScreenRect(wxDisplay(i).GetGeometry()));
  }
  const ScreenRect primary = ToScreenRect(wxDisplay(0u).GetGeometry());
  const double dpi = wxDisplay(0u).GetPPI().x > 0 ? wxDisplay(0u).GetPPI().x / 96.0 : 1.0;
  StartupWindow window = ComputeStartupWindow(monitors, cursor.x, cursor.y, primary, dpi);
  // The whole window, decorations included, stays inside the work area of its monitor:
  // on a laptop's screen the monitor's height would run it under the desktop's panel.
  const int shownOn = wxDisplay::GetFromPoint(cursor);
  const wxRect work = wxDisplay(shownOn == wxNOT_FOUND ? 0u : static_cast<unsigned>(shownOn)).GetClientArea();
  window.width = std::min(window.width, work.width);
  window.height = std::min(window.height, work.height);

  if (!options_.noSplash) {
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    CSplashWnd::ShowSplash(SplashPictureResource(state_.UILanguage, IsSeasonalSplash(today)), window.cx, window.cy,
                           dpi);
  }

  frame_ = new CMainFrame(*this);
  // A note for the run log: it means nothing to a user of this system.
  host_->Log(2, DriverPreloadNote());
  // Read again now that the frame exists, so that its own settings apply too.
  if (const std::string refused =
          LoadEnvFile(EnvFilePath(state_.HomeFolderPath), state_.EnvSettings, &frame_->frameEnv);
      !refused.empty())
    LogMessage(refused);
  frame_->ApplyFrameEnv();
  frame_->SetTitle(wxString::FromUTF8(MainWindowTitle()));
  frame_->SetSize(window.cx - window.width / 2, window.cy - window.height / 2, window.width, window.height);
  frame_->Centre();
  // The view is ready once the frame is on the screen: the system report goes to the
  // pane.
  frame_->boardView()->CallWhenContextReady([this, commandLine = JoinCommandLine(args)] {
    const SystemFacts facts = GatherSystemFacts(*frame_->boardView(), state_, commandLine);
    host_->LogLines(BuildSystemInfoText(facts, state_.UILanguage));
  });
  // Placed once, before it is shown: where the window manager, the user or a script
  // puts it afterwards, it stays.
  frame_->Show();
  frame_->LayoutPanes();
  if (host_->batchMode() && wxTheApp) {
    wxTheApp->CallAfter([this, args] {
      if (!g_pMainFrame) return;
      RunBatchCommandLine(*g_pMainFrame, g_pMainFrame->boardView(), args);
      host_->SetBatchMode(false);
    });
  }
  return true;
}

namespace {

// What a fault nobody foresaw says: the reason the library gave, in the user's words.
std::string UnforeseenFaultText(int language) {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    return GetHost().TranslateText("$NOMEMCOMMAND", language);
  } catch (const std::exception& e) {
    return FillPlaceholders(GetHost().TranslateText("$UNFORESEENFAULT", language), {e.what()});
  } catch (...) {
    return FillPlaceholders(GetHost().TranslateText("$UNFORESEENFAULT", language), {"?"});
  }
}

}  // namespace

bool KalvoWxApp::OnExceptionInMainLoop() {
  const int language = app_ ? app_->state().UILanguage : 0;
  const std::string text = UnforeseenFaultText(language);
  // A batch run has nobody to answer a box: it says why on standard error and ends
  // with the failure status. The window tells the user and goes on with the board.
  if (app_ && app_->batchMode()) {
    std::fprintf(stderr, "KALVO: %s\n", ShownOnTerminal(text).c_str());
    NoteBatchFault();
    if (wxEventLoopBase* loop = GetMainLoop()) loop->ScheduleExit(kBatchFailed);
    else ExitMainLoop();
    return true;
  }
  ShowMessageBox(text);
  return true;
}

void KalvoWxApp::OnUnhandledException() {
  const int language = app_ ? app_->state().UILanguage : 0;
  std::fprintf(stderr, "KALVO: %s\n", ShownOnTerminal(UnforeseenFaultText(language)).c_str());
  // The toolkit would end with a status of its own; a failed run ends with the usual one.
  std::fflush(nullptr);
  std::_Exit(kBatchFailed);
}

bool KalvoWxApp::OnInit() {
  // Opening a board converts its artwork, and each step of that frees arrays the next
  // takes again; handed back to the system between them, they fault in afresh, page by
  // page. The window keeps them from the start, as the calculation does, and gives the
  // pages back once a calculation's result is shown.
  KeepFreedMemoryInProcess();
  wxInitAllImageHandlers();
  std::vector<std::string> args;
  for (int i = 0; i < argc; ++i) args.push_back(argv[i].utf8_string());
  args = ProgramArguments(args);
  app_ = std::make_unique<KalvoApp>();
  if (app_->InitInstance(args, KalvoApp::ProcessInputs(), ConfigStore(ConfigStore::DefaultPath()))) return true;
  // A start that ended with a status of its own still leaves through OnRun, which
  // gives the status; a declined agreement simply ends.
  return app_->exitStatus() != 0;
}

int KalvoWxApp::OnRun() {
  if (app_ && app_->exitStatus() != 0) return app_->exitStatus();
  return wxApp::OnRun();
}

int KalvoWxApp::OnExit() {
  // A quit without a close event (the batch's "/close") leaves the frame, which
  // needs the application object while it goes.
  delete g_pMainFrame;
  app_.reset();
  return wxApp::OnExit();
}
