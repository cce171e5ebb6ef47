#pragma once
// Document services for tests: count the grid builds and analysis runs; an analysis
// run clears ModelChanged as the real one does.

#include "model/document.h"

class CountingServices : public DocumentServices {
 public:
  void BuildMeshGrid(Document&) override { ++grids; }
  void RunAnalysis(Document& doc) override {
    ++runs;
    doc.ModelChanged = 0;
  }

  int grids = 0;
  int runs = 0;
};
