#pragma once
// Where the board view draws the result labels of the parts: on the part when the part
// holds the label whole, otherwise beside it, so that no part's coloured face or edge
// runs through a digit; and on a board with many parts only labels that cover no label
// drawn before them, so that every number shown can be read. Heat sources take their
// turn first, then the hotter parts.
#include <vector>

// A box in window pixels, y counted from the bottom.
struct LabelBox {
  double left = 0, bottom = 0, right = 0, top = 0;
};

// A label centred on its part, the part's own box on the screen, and what decides its
// turn.
struct LabelCandidate {
  double left = 0, bottom = 0, right = 0, top = 0;  // the label, centred on its part
  bool heatSource = false;                          // the part gives off heat
  double temperature = 0;                           // the temperature it shows; a higher one goes first
  LabelBox part;                                    // the part's face on the screen
};

// Where a label is drawn: whole pixels to move it from its centred place by.
struct LabelPlace {
  bool drawn = false;
  double dx = 0, dy = 0;
};

// The place of each candidate, in the order given, inside a window of `width` by
// `height` pixels. The candidates take their turn heat sources first, then by falling
// temperature, then in the order given. A label stays centred when its part holds it
// `gap` pixels inside its edges, and otherwise goes above, below, right or left of its
// part, `gap` pixels off it: the first of these places inside the window that covers no
// label drawn before (widened by `gap`) and runs over no edge of another labelled part.
// When every place runs over such an edge, the first that only keeps off its own part
// is taken; when none keeps off the labels, the label is not drawn. No label covers a
// box of `keepFree` (other texts of the view).
std::vector<LabelPlace> PlaceLabels(const std::vector<LabelCandidate>& labels, double width, double height,
                                    double gap = 2, const std::vector<LabelBox>& keepFree = {});
