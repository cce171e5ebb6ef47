#pragma once
#include <string>

// Process-wide state of the analysis grid build, in one place so tests can reset it.

struct GridBuildState {
  // Set by the run driver only while it builds the grid of the coarse pass.
  bool CoarseMeshBuild = false;
  // The mesh width of the last build, negative before the first build; and how many
  // builds had another width than the one before, so that windows showing values that
  // depend on it can tell when to fill again.
  double RememberedMeshWidth = -1.0;
  int MeshWidthChanges = 0;
  // The refusal last told to the user; empty once a grid is built again, so that the
  // same refusal is told once and a new one (or the same one after a good grid) again.
  std::string ToldRefusal;

  void Reset() { *this = GridBuildState(); }
};

GridBuildState& GetGridBuildState();
