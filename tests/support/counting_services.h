#pragma once
// Document services for tests: count the grid builds and analysis runs and record the
// render modes; an analysis run clears ModelChanged as the real one does.
#include <vector>

#include "model/document.h"

class CountingServices : public DocumentServices {
 public:
  void BuildMeshGrid(Document&) override { ++grids; }
  void RunAnalysis(Document& doc) override {
    ++runs;
    doc.ModelChanged = 0;
  }
  void Render(Document&, int mode) override { renders.push_back(mode); }

  int grids = 0;
  int runs = 0;
  std::vector<int> renders;
};
