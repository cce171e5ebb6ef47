#pragma once
// The analysis grid and the calculation as tests need them: a refusal or a failed run
// fails the assertion with what the grid or the run said, so a test names why it has
// no result.
#include <gtest/gtest.h>

#include "model/document.h"
#include "model/messages.h"
#include "run/mesh_grid.h"
#include "run/run_driver.h"

inline testing::AssertionResult GridBuilt(Document& doc) {
  Messages said;
  if (BuildMeshGrid(doc, said)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "no grid: " << ConsoleText(said);
}

// A run that solved; otherwise the failure says what the run said.
inline testing::AssertionResult Solved(const RunOutcome& outcome) {
  if (outcome.Solved()) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "not solved: " << ConsoleText(outcome.Said);
}

// Builds the grid and runs the analysis on it; what a solved run said goes to `said`
// when given.
inline testing::AssertionResult GridBuiltAndSolved(Document& doc, const RunOptions& options = RunOptions(),
                                                   Messages* said = nullptr) {
  if (testing::AssertionResult built = GridBuilt(doc); !built) return built;
  const RunOutcome outcome = RunAnalysis(doc, options);
  if (said) said->Append(outcome.Said);
  return Solved(outcome);
}
