#pragma once
// Which result labels the board view draws on a board with many parts: a label only
// where it covers no label drawn before it, so that every number shown can be read.
// Heat sources take their turn first, then the hotter parts.
#include <vector>

// A label's box in window pixels and what decides its turn.
struct LabelCandidate {
  double left = 0, bottom = 0, right = 0, top = 0;
  bool heatSource = false;  // the part gives off heat
  double temperature = 0;   // the temperature it shows; a higher one goes first
};

// Whether each candidate is drawn, in the order given. The candidates take their turn
// heat sources first, then by falling temperature, then in the order given; one is
// drawn when its box, widened by `gap` pixels on every side, overlaps no box drawn
// before it.
std::vector<bool> PlaceLabels(const std::vector<LabelCandidate>& labels, double gap = 2);
