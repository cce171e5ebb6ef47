#include "edit/label_placement.h"

#include <algorithm>
#include <numeric>

namespace {

bool Overlap(const LabelCandidate& a, const LabelCandidate& b, double gap) {
  return a.left < b.right + gap && b.left < a.right + gap && a.bottom < b.top + gap && b.bottom < a.top + gap;
}

}  // namespace

std::vector<bool> PlaceLabels(const std::vector<LabelCandidate>& labels, double gap) {
  std::vector<std::size_t> turn(labels.size());
  std::iota(turn.begin(), turn.end(), 0);
  std::stable_sort(turn.begin(), turn.end(), [&](std::size_t a, std::size_t b) {
    if (labels[a].heatSource != labels[b].heatSource) return labels[a].heatSource;
    return labels[a].temperature > labels[b].temperature;
  });
  std::vector<bool> drawn(labels.size(), false);
  std::vector<std::size_t> taken;
  for (const std::size_t i : turn) {
    const bool free =
        std::none_of(taken.begin(), taken.end(), [&](std::size_t t) { return Overlap(labels[i], labels[t], gap); });
    if (!free) continue;
    drawn[i] = true;
    taken.push_back(i);
  }
  return drawn;
}
