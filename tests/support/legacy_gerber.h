#pragma once
// The layers of tests/data/import written by gEDA pcb (LED.*) draw without ever
// setting a plot mode (no G01): reading one tells that, once, and nothing else.
#include <string>

#include "model/messages.h"

inline bool DrawsWithoutPlotMode(const std::string& file) { return file.find("LED.") != std::string::npos; }

// Whether a message is the one telling a draw before any plot mode (its text, or its
// key where the test reads no language table).
inline bool TellsNoPlotMode(const std::string& text) {
  return text.find("before any G01, G02 or G03") != std::string::npos ||
         text.find("$GBRNOPLOTMODE") != std::string::npos;
}

// Whether `said` is what reading the layer should say: nothing, or for a gEDA layer the
// one message about its plot mode.
inline bool SaidOnlyWhatTheLayerHolds(const std::string& file, const Messages& said) {
  if (!DrawsWithoutPlotMode(file)) return said.empty();
  return said.size() == 1 && TellsNoPlotMode(said[0].text);
}
