#include "run/solve_summary.h"

#include <algorithm>
#include <cmath>

#include "model/text_file.h"

namespace {

// The value after the colon of the listed line that starts with `label`, from `at`.
std::string ListedValue(const std::string& text, std::size_t at, const std::string& label) {
  const std::size_t line = text.find(label, at);
  if (line == std::string::npos) return {};
  const std::size_t colon = text.find(':', line);
  const std::size_t end = text.find_first_of("\r\n", line);
  if (colon == std::string::npos || (end != std::string::npos && colon > end)) return {};
  std::string value = text.substr(colon + 1, end == std::string::npos ? std::string::npos : end - colon - 1);
  value.erase(0, value.find_first_not_of(' '));
  value.erase(value.find_last_not_of(' ') + 1);
  return value;
}

}  // namespace

SolveSummary ReadSolveSummary(const std::string& listPath) {
  SolveSummary summary;
  std::string text;
  if (!ReadWholeTextFile(text, listPath)) return summary;
  const std::size_t block = text.rfind("MATRIX SOLVER INFORMATION");
  if (block == std::string::npos) return summary;
  summary.listed = true;
  const std::string notConverged = "[COULD NOT CONVERGE]";
  const std::size_t verdict = text.find('[', block);
  summary.converged = verdict == std::string::npos || text.compare(verdict, notConverged.size(), notConverged) != 0;
  summary.iterations = ListedValue(text, block, "ITERATION");
  summary.error = ListedValue(text, block, "ERROR");
  return summary;
}

int SolverIterationLimit(double cells) {
  // The limit the solver input has always had, up to about a million cells; beyond,
  // one iteration per thousand cells, which leaves real boards (about 1,400 iterations
  // at 3.8 million cells) a margin of more than two.
  const double limit = std::max(1000.0, std::ceil(cells / 1000.0));
  return static_cast<int>(std::min(limit, 1e8));
}
