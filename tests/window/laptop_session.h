#pragma once
// What the window tests on a laptop's screen (1366 x 768 under a window manager) share:
// waiting while the program's event loop runs, and a session of the program started
// on a project as a user starts it, closed again after the test.
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>

#include <wx/gdicmn.h>

#include "gui/app/kalvo_app.h"
#include "gui/app/main_frame.h"
#include "tests/support/startup_fixture.h"
#include "tests/window/user_input.h"

// The bundled four-layer example, the board most laptop tests start on.
inline const std::filesystem::path kFourLayer =
    std::filesystem::path(KALVO_SOURCE_DIR) / "examples" / "four_layer.kalvo";

// Runs the program's event loop until `done` holds; false when `limit` passed first.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::milliseconds(20000));

class LaptopSession : public StartupFixture {
 protected:
  // The screen is the laptop's, a window manager holds it and XTest is there.
  void SetUp() override;
  // The screen a session runs on, and whether a window manager holds it: the laptop's
  // unless a suite says otherwise.
  virtual wxSize Screen() const { return wxSize(1366, 768); }
  virtual bool Managed() const { return true; }
  // Lets go of buttons a failed test still holds and closes the program; the toolkit
  // and its libraries wrote no assertion or warning on standard error meanwhile.
  void TearDown() override;

  // Starts the program, with a project on its command line as a user does from a file
  // manager or without one, and waits until the board is on screen and the window
  // manager placed it.
  CMainFrame& Start(const std::filesystem::path& project = {});

  CMainFrame& frame() const { return *app_->mainFrame(); }

  // A click in the middle of a window, through the display server.
  void ClickOn(const wxWindow& window);

  std::unique_ptr<KalvoApp> app_;
  UserInput input_;

 private:
  std::size_t complaintsBefore_ = 0;  // the toolkit's complaints before the session
};
