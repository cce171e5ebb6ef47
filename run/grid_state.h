#pragma once
#include <string>

// Process-wide state of the analysis grid build, in one place so tests can reset it.

struct GridBuildState {
  // Set by the run driver only while it builds the grid of the coarse pass.
  bool CoarseMeshBuild = false;
  // The mesh width of the last build; the pages that depend on it are refreshed
  // when it changes. Negative before the first build.
  double RememberedMeshWidth = -1.0;
  // The refusal last told to the user; empty once a grid is built again, so that the
  // same refusal is told once and a new one (or the same one after a good grid) again.
  std::string ToldRefusal;

  void Reset() { *this = GridBuildState(); }
};

GridBuildState& GetGridBuildState();
