#pragma once
// The facts of the system report as this system tells them: the operating system, the
// primary display and its mode, the board view's OpenGL context, the folders in use
// and the display and desktop the program runs on.
#include <string>

#include "shell/app_state.h"
#include "shell/system_report.h"

class CWndGL;

// `view` must have made its context current once (its GL facts are read then).
SystemFacts GatherSystemFacts(const CWndGL& view, const AppState& app, const std::string& commandLine);
