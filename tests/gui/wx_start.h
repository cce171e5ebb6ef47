#pragma once
// Starts wxWidgets once for all window tests of an executable, on the display that
// DISPLAY names at that moment, and shuts it down at the end. Without a display that
// can be opened every test of the executable is skipped, and the reason is printed.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// Printed when the window tests cannot run; the test scripts count such a run as skipped.
inline constexpr char kWindowTestsSkipped[] = "Window tests skipped: ";

inline void StartWxForTests(const char* name) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !display[0]) {
    GTEST_SKIP() << kWindowTestsSkipped << "there is no display (DISPLAY is not set); run them under xvfb-run";
  }
  // Without a graphics card the views are drawn by Mesa's software renderer, which starts a
  // drawing thread per processor of the machine for every context. The tests' views are small
  // and run beside other tests: drawn in the calling thread they cost about a quarter less
  // processor time and wait for no thread. A value set outside is kept.
  setenv("LP_NUM_THREADS", "0", 0);
  static int argc = 1;
  static char program[64];
  static char* argv[] = {program, nullptr};
  snprintf(program, sizeof program, "%s", name);
  wxApp::SetInstance(new wxApp);
  if (!wxEntryStart(argc, argv)) {
    wxApp::SetInstance(nullptr);
    GTEST_SKIP() << kWindowTestsSkipped << "the display " << display << " cannot be opened";
  }
  ASSERT_TRUE(wxTheApp->CallOnInit());
  wxInitAllImageHandlers();
}

inline void StopWxForTests() {
  if (!wxTheApp) return;  // never started
  wxTheApp->OnExit();
  wxEntryCleanup();
}
