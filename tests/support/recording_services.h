#pragma once
// Document services for tests: records, in order, which of them the model called.
#include <string>

#include "model/document.h"

class RecordingServices : public DocumentServices {
 public:
  void BuildMeshGrid(Document&) override { calls += "grid "; }
  void RunAnalysis(Document&) override { calls += "run "; }

  std::string calls;
};
