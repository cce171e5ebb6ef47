/*
 * Fills one SystemFacts from the board view, the application state, the environment and wxWidgets'
 * display data. The GL facts are copied first because the display's adapter name is taken from
 * their renderer.
 */
#include "gui/app/system_info.h"

#include <wx/display.h>

#include <cstdlib>

#include "gui/view/gl_view.h"

namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

DisplayInfo PrimaryDisplay(const GlFacts& gl) {
  DisplayInfo info;
  // With no display connected the DisplayInfo goes back as constructed, its adapter name unset
  // too.
  if (wxDisplay::GetCount() == 0) return info;
  const wxDisplay display(0u);
  const wxVideoMode mode = display.GetCurrentMode();
  info.deviceName = display.GetName().utf8_string();
  // The adapter that draws the display: the renderer of the OpenGL context.
  info.videoName = gl.renderer;
  // A mode may leave a value at 0 for unknown; size and depth then have a substitute, the refresh
  // rate does not.
  info.width = mode.GetWidth() > 0 ? mode.GetWidth() : display.GetGeometry().width;
  info.height = mode.GetHeight() > 0 ? mode.GetHeight() : display.GetGeometry().height;
  info.colourBits = mode.GetDepth() > 0 ? mode.GetDepth() : wxDisplayDepth();
  info.frequency = mode.GetRefresh();
  return info;
}

}  // namespace

SystemFacts GatherSystemFacts(const CWndGL& view, const AppState& app, const std::string& commandLine) {
  SystemFacts facts;
  facts.os = OperatingSystemDescription();
  facts.gl = view.glFacts();
  facts.display = PrimaryDisplay(facts.gl);
  facts.homeFolder = app.HomeFolderPath;
  facts.tempFolder = app.TempFolder;
  facts.displayServer = Environment("DISPLAY");
  // DISPLAY wins when both are set: ":0" with "wayland-0" gives ":0".
  if (facts.displayServer.empty()) facts.displayServer = Environment("WAYLAND_DISPLAY");
  facts.desktop = Environment("XDG_CURRENT_DESKTOP");
  facts.commandLine = commandLine;
  return facts;
}
