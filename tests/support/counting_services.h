#pragma once
// Document services for tests: count the grid builds and analysis runs; an analysis
// run takes the model's version as the real one does, unless the test has it refuse
// to start.

#include "model/document.h"

class CountingServices : public DocumentServices {
 public:
  void BuildMeshGrid(Document&) override { ++grids; }
  void RunAnalysis(Document& doc) override {
    ++runs;
    if (!refuses) doc.CalculatedVersion = doc.Changes.Version();
  }
  bool EditUnderWay() const override { return editing; }

  int grids = 0;
  int runs = 0;
  bool editing = false;  // a mouse button is held in the view
  bool refuses = false;  // the run returns before it starts (no work folder)
};
