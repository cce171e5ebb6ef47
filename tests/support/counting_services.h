#pragma once
// Document services for tests: count the grid builds and analysis runs and record the
// render modes; an analysis run takes the model's version as the real one does, unless
// the test has it refuse to start.
#include <vector>

#include "model/document.h"

class CountingServices : public DocumentServices {
 public:
  void BuildMeshGrid(Document&) override { ++grids; }
  void RunAnalysis(Document& doc) override {
    ++runs;
    if (!refuses) doc.CalculatedVersion = doc.Changes.Version();
  }
  void Render(Document&, int mode) override { renders.push_back(mode); }
  bool EditUnderWay() const override { return editing; }

  int grids = 0;
  int runs = 0;
  std::vector<int> renders;
  bool editing = false;  // a mouse button is held in the view
  bool refuses = false;  // the run returns before it starts (no work folder)
};
