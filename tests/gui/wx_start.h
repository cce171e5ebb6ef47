#pragma once
// Starts wxWidgets once for all window tests of an executable, on the display that
// DISPLAY names at that moment, and shuts it down at the end.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

#include <cstdio>

inline void StartWxForTests(const char* name) {
  static int argc = 1;
  static char program[64];
  static char* argv[] = {program, nullptr};
  snprintf(program, sizeof program, "%s", name);
  wxApp::SetInstance(new wxApp);
  ASSERT_TRUE(wxEntryStart(argc, argv));
  ASSERT_TRUE(wxTheApp->CallOnInit());
  wxInitAllImageHandlers();
}

inline void StopWxForTests() {
  wxTheApp->OnExit();
  wxEntryCleanup();
}
