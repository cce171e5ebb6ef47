/*
 * Gives each result label a place greedily: labels are sorted by importance, and each takes the
 * first acceptable move that avoids those already placed. Moves lists the candidate shifts, a
 * first pass asks for a place clear of other parts' edges, and a second pass drops that wish.
 * Accepted boxes join the taken list, so an early label limits later ones and is never moved
 * again.
 */
#include "edit/label_placement.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

LabelBox Moved(const LabelCandidate& c, double dx, double dy) {
  return {c.left + dx, c.bottom + dy, c.right + dx, c.top + dy};
}

// The comparisons are strict, so boxes exactly `gap` apart do not overlap: with gap 2, a right
// edge at 10 and a left edge at 12 are fine.
bool Overlap(const LabelBox& a, const LabelBox& b, double gap) {
  return a.left < b.right + gap && b.left < a.right + gap && a.bottom < b.top + gap && b.bottom < a.top + gap;
}

// `inner` lies `gap` pixels inside `outer`'s edges.
bool Inside(const LabelBox& inner, const LabelBox& outer, double gap) {
  return inner.left >= outer.left + gap && inner.right <= outer.right - gap && inner.bottom >= outer.bottom + gap &&
         inner.top <= outer.top - gap;
}

// An edge of the part runs through the label (or within `gap` of it): the label is
// neither inside the part nor clear of it.
bool Crosses(const LabelBox& label, const LabelBox& part, double gap) {
  return Overlap(label, part, gap) && !Inside(label, part, gap);
}

// The moves to try, in order: on the part when it holds the label, otherwise above,
// below, right and left of it.
std::vector<LabelPlace> Moves(const LabelCandidate& c, double gap) {
  const LabelBox& p = c.part;
  if (Inside(Moved(c, 0, 0), p, gap)) return {{true, 0, 0}};
  // Rounding goes away from the part, so whole-pixel moves never shrink the gap: part top 20.3,
  // gap 2 and label bottom 10 give 12.3, hence 13.
  return {{true, 0, std::ceil(p.top + gap - c.bottom)},
          {true, 0, std::floor(p.bottom - gap - c.top)},
          {true, std::ceil(p.right + gap - c.left), 0},
          {true, std::floor(p.left - gap - c.right), 0}};
}

}  // namespace

std::vector<LabelPlace> PlaceLabels(const std::vector<LabelCandidate>& labels, double width, double height, double gap,
                                    const std::vector<LabelBox>& keepFree) {
  // Indexes are sorted instead of the labels, so the results can be written back in the caller's
  // order; the stable sort keeps that order among equals.
  std::vector<std::size_t> turn(labels.size());
  std::iota(turn.begin(), turn.end(), 0);
  std::stable_sort(turn.begin(), turn.end(), [&](std::size_t a, std::size_t b) {
    if (labels[a].heatSource != labels[b].heatSource) return labels[a].heatSource;
    return labels[a].temperature > labels[b].temperature;
  });
  std::vector<LabelPlace> places(labels.size());
  std::vector<LabelBox> taken = keepFree;
  for (const std::size_t i : turn) {
    const LabelCandidate& c = labels[i];
    const auto fits = [&](const LabelBox& box) {
      return box.left >= 0 && box.bottom >= 0 && box.right <= width && box.top <= height &&
             std::none_of(taken.begin(), taken.end(), [&](const LabelBox& t) { return Overlap(box, t, gap); });
    };
    // Checks against the parts of all other candidates, including those whose own label is not
    // drawn. A label wholly inside another part passes, since it meets no edge.
    const auto clearOfOthers = [&](const LabelBox& box) {
      for (std::size_t j = 0; j < labels.size(); ++j) {
        if (j != i && Crosses(box, labels[j].part, gap)) return false;
      }
      return true;
    };
    const std::vector<LabelPlace> moves = Moves(c, gap);
    const LabelPlace* chosen = nullptr;
    for (const LabelPlace& move : moves) {
      const LabelBox box = Moved(c, move.dx, move.dy);
      if (fits(box) && clearOfOthers(box)) {
        chosen = &move;
        break;
      }
    }
    // The fallback still insists on the window and the taken boxes; only the edges of other parts
    // may now be crossed.
    for (std::size_t k = 0; !chosen && k < moves.size(); ++k) {
      if (fits(Moved(c, moves[k].dx, moves[k].dy))) chosen = &moves[k];
    }
    // The untouched default place has drawn false, and the label takes up no room for later ones.
    if (!chosen) continue;
    places[i] = *chosen;
    taken.push_back(Moved(c, chosen->dx, chosen->dy));
  }
  return places;
}
