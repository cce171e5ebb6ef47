#include "run/solve_summary.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <istream>

#include "model/user_file.h"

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
  // The summary is ASCII the solver writes itself: the list is searched for its last
  // block as bytes, a piece at a time, and only the block is read as text. A board of
  // hundreds of thousands of parts lists hundreds of megabytes, which took seconds to
  // decode for these few lines.
  UserFileStream in(listPath, UserFile::kAnySize);
  if (!in) return summary;
  const std::string marker = "MATRIX SOLVER INFORMATION";
  constexpr std::size_t kPiece = std::size_t{4} << 20, kBlockBytes = 4096;
  // No larger than the list: the piece is cleared when taken, for every pass.
  std::error_code sizeError;
  const std::uintmax_t listBytes = std::filesystem::file_size(listPath, sizeError);
  std::string buffer,
      piece(sizeError ? kPiece : static_cast<std::size_t>(std::min<std::uintmax_t>(kPiece, listBytes + 1)), '\0');
  std::streamoff read = 0, found = -1;
  while (in.read(piece.data(), static_cast<std::streamsize>(piece.size())) || in.gcount() > 0) {
    const auto count = static_cast<std::size_t>(in.gcount());
    // The end of the last piece comes first, so that a block cut between two is found.
    const std::size_t carried = buffer.size();
    buffer.append(piece, 0, count);
    if (const std::size_t at = buffer.rfind(marker); at != std::string::npos)
      found = read - static_cast<std::streamoff>(carried) + static_cast<std::streamoff>(at);
    read += static_cast<std::streamoff>(count);
    buffer.erase(0, buffer.size() - std::min(buffer.size(), marker.size() - 1));
  }
  if (found < 0) return summary;
  in.clear();
  in.seekg(found);
  std::string text(kBlockBytes, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  summary.listed = true;
  const std::string notConverged = "[COULD NOT CONVERGE]";
  const std::size_t verdict = text.find('[');
  summary.converged = verdict == std::string::npos || text.compare(verdict, notConverged.size(), notConverged) != 0;
  summary.iterations = ListedValue(text, 0, "ITERATION");
  summary.error = ListedValue(text, 0, "ERROR");
  return summary;
}

int SolverIterationLimit(double cells) {
  // The limit the solver input has always had, up to about a million cells; beyond,
  // one iteration per thousand cells, which leaves real boards (about 1,400 iterations
  // at 3.8 million cells) a margin of more than two.
  const double limit = std::max(1000.0, std::ceil(cells / 1000.0));
  return static_cast<int>(std::min(limit, 1e8));
}
