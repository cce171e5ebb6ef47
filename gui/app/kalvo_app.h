#pragma once
// The application object: process-wide state (settings, language table, fonts,
// folders), the start-up sequence and the host the rest of the program talks to.
#include <wx/app.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/app_state.h"
#include "shell/config_store.h"
#include "shell/startup.h"
#include "gui/app/gui_host.h"

class CMainFrame;

class KalvoApp {
 public:
  KalvoApp();
  ~KalvoApp();
  KalvoApp(const KalvoApp&) = delete;
  KalvoApp& operator=(const KalvoApp&) = delete;

  // The start-up sequence; false when the program must end at once (the agreement
  // was declined). `inputs` stand for the process's surroundings.
  bool InitInstance(const std::vector<std::string>& args, const StartupInputs& inputs, const ConfigStore& config);

  AppState& state() { return state_; }
  GuiHost& host() { return *host_; }
  const ConfigStore& config() const { return *config_; }
  CMainFrame* mainFrame() const { return frame_; }
  const StartOptions& options() const { return options_; }

  // The surroundings of the running process.
  static StartupInputs ProcessInputs();

  // The exit status of a start that ended the program at once (0: none or declined).
  int exitStatus() const { return exitStatus_; }
  // Whether a batch run is under way (nobody answers a box).
  bool batchMode() const { return host_ && host_->batchMode(); }

  // Shows the end-user agreement (read-only or not, in a language); true on OK.
  std::function<bool(bool readOnly, int language)> showAgreement;

 private:
  AppState state_;
  std::unique_ptr<ConfigStore> config_;
  std::unique_ptr<GuiHost> host_;
  StartOptions options_;
  CMainFrame* frame_ = nullptr;
  int exitStatus_ = 0;
};

// The one application object of the process (set by its constructor).
KalvoApp& theApp();

// The command line as the system gave it to main, kept before the toolkit sees it.
void KeepRawArguments(int argc, char** argv);
// The arguments as bytes: file names in any encoding the file system holds. The
// toolkit's converted ones when the toolkit took options of its own off the line.
std::vector<std::string> ProgramArguments(const std::vector<std::string>& converted);

// The wxWidgets application: owns the application object and runs its start-up.
class KalvoWxApp : public wxApp {
 public:
  bool OnInit() override;
  int OnRun() override;
  int OnExit() override;
  // A fault nobody foresaw (memory that ran out, a library's exception) says so: the
  // window goes on with the board as it was, a batch run ends with the failure status.
  bool OnExceptionInMainLoop() override;
  // One thrown before the main loop runs is said on standard error.
  void OnUnhandledException() override;

 private:
  std::unique_ptr<KalvoApp> app_;
};
