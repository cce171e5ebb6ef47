#pragma once
// Solver callbacks that pass everything on to the run's own and keep the solved field
// of the pass, for tests that look at the unknowns themselves.
#include <cstdint>
#include <string>
#include <vector>

#include "solver/solver_callbacks.h"

class KeepingCallbacks : public SolverCallbacks {
 public:
  explicit KeepingCallbacks(SolverCallbacks& run) : run_(run) {}
  void Log(const std::string& text) override { run_.Log(text); }
  int CheckUtf8Bom(const std::string& path) override { return run_.CheckUtf8Bom(path); }
  void CopyFileSkippingBom(int code, const std::string& source, const std::string& target) override {
    run_.CopyFileSkippingBom(code, source, target);
  }
  void InitField(const std::int32_t* material, double* unknowns, int rows) override {
    rows_ = rows;
    run_.InitField(material, unknowns, rows);
  }
  void KeepField(const std::int32_t* material, double* unknowns) override {
    solution.assign(unknowns, unknowns + rows_);
    run_.KeepField(material, unknowns);
  }

  std::vector<double> solution;

 private:
  SolverCallbacks& run_;
  int rows_ = 0;
};
