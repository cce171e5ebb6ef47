/*
 * Keeps one build state per process, created on the first call.
 */
#include "run/grid_state.h"

GridBuildState& GetGridBuildState() {
  static GridBuildState state;
  return state;
}
