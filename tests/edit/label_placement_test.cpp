#include "edit/label_placement.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A label of width x height centred on a part of its own box, in a window of 400 x 300.
LabelCandidate Label(double left, double bottom, double width, double height, bool heat, double temperature,
                     LabelBox part) {
  return {left, bottom, left + width, bottom + height, heat, temperature, part};
}

// A label on a large part that holds it.
LabelCandidate Box(double left, double bottom, double width, double height, bool heat, double temperature) {
  return Label(left, bottom, width, height, heat, temperature,
               {left - 10, bottom - 10, left + width + 10, bottom + height + 10});
}

std::vector<bool> Drawn(const std::vector<LabelPlace>& places) {
  std::vector<bool> drawn;
  for (const LabelPlace& p : places) drawn.push_back(p.drawn);
  return drawn;
}

}  // namespace

TEST(LabelPlacement, OnlyLabelsThatCoverNoneDrawnBefore) {
  struct Case {
    const char* what;
    std::vector<LabelCandidate> labels;
    std::vector<bool> drawn;
  };
  const Case cases[] = {
      {"none", {}, {}},
      {"apart", {Box(20, 20, 40, 12, false, 50), Box(80, 20, 40, 12, false, 40)}, {true, true}},
      {"the hotter of two on top of each other",
       {Box(20, 20, 40, 12, false, 40), Box(30, 25, 40, 12, false, 50)},
       {false, true}},
      {"a heat source before a hotter part",
       {Box(20, 20, 40, 12, false, 90), Box(30, 25, 40, 12, true, 45)},
       {false, true}},
      {"the first given of two alike", {Box(20, 20, 40, 12, true, 45), Box(30, 25, 40, 12, true, 45)}, {true, false}},
      {"closer than the gap", {Box(20, 20, 40, 12, false, 50), Box(61, 20, 40, 12, false, 40)}, {true, false}},
      {"just beyond the gap", {Box(20, 20, 40, 12, false, 50), Box(62.5, 20, 40, 12, false, 40)}, {true, true}},
      {"one left out frees no place: the third is drawn beside the first",
       {Box(20, 20, 40, 12, true, 60), Box(50, 20, 40, 12, false, 55), Box(70, 20, 40, 12, false, 50)},
       {true, false, true}},
      {"a pile of equal labels keeps one",
       {Box(20, 20, 40, 12, false, 30), Box(21, 21, 40, 12, false, 30), Box(22, 22, 40, 12, false, 30),
        Box(23, 23, 40, 12, false, 30)},
       {true, false, false, false}},
      {"a label reaching out of the window on its part", {Box(380, 20, 40, 12, false, 30)}, {false}},
  };
  for (const Case& c : cases) {
    const std::vector<LabelPlace> places = PlaceLabels(c.labels, 400, 300);
    EXPECT_EQ(Drawn(places), c.drawn) << c.what;
    for (const LabelPlace& p : places) EXPECT_TRUE(p.dx == 0 && p.dy == 0) << c.what << ": on its part";
  }
}

// A part smaller than its label has it beside it, never through its face; the places are
// tried above, below, right and left, inside the window, off other labels and off the
// edges of other parts.
TEST(LabelPlacement, APartSmallerThanItsLabelHasItBeside) {
  struct Case {
    const char* what;
    std::vector<LabelCandidate> labels;
    std::vector<LabelPlace> places;
  };
  // A part of 10 x 6 pixels about (200, 150), its label of 40 x 12 centred on it.
  const LabelBox small = {195, 147, 205, 153};
  const LabelCandidate onSmall = Label(180, 144, 40, 12, true, 60, small);
  const Case cases[] = {
      {"above it", {onSmall}, {{true, 0, 11}}},
      {"the part's edge within the gap counts",
       {Label(180, 144, 40, 12, true, 60, {181, 143, 219, 157})},
       {{true, 0, 15}}},
      {"below it at the window's top", {Label(180, 285, 40, 12, true, 60, {195, 288, 205, 294})}, {{true, 0, -11}}},
      {"below it when a hotter label holds the place above",
       {onSmall, Box(180, 158, 40, 12, true, 70)},
       {{true, 0, -11}, {true, 0, 0}}},
      {"right of it when another part's edge runs through the places above and below",
       {onSmall, Label(160, 145, 20, 10, false, 20, {150, 100, 190, 200})},
       {{true, 27, 0}, {true, 0, 0}}},
      {"left of it, inside a larger part",
       {onSmall, Label(160, 145, 20, 10, false, 20, {150, 100, 215, 200})},
       {{true, -27, 0}, {false, 0, 0}}},
      {"over another part's edge when every place runs over one",
       {onSmall, Label(185, 170, 20, 10, false, 20, {175, 100, 215, 200})},
       {{true, 0, 11}, {true, 0, 0}}},
  };
  for (const Case& c : cases) {
    const std::vector<LabelPlace> places = PlaceLabels(c.labels, 400, 300);
    ASSERT_EQ(places.size(), c.places.size()) << c.what;
    for (std::size_t i = 0; i < places.size(); ++i) {
      EXPECT_EQ(places[i].drawn, c.places[i].drawn) << c.what << " " << i;
      if (!c.places[i].drawn) continue;
      EXPECT_EQ(places[i].dx, c.places[i].dx) << c.what << " " << i;
      EXPECT_EQ(places[i].dy, c.places[i].dy) << c.what << " " << i;
    }
  }
  // Another text of the view (the grid's scale numbers) holds the place above.
  const std::vector<LabelPlace> besideText = PlaceLabels({onSmall}, 400, 300, 2, {{0, 155, 400, 170}});
  ASSERT_TRUE(besideText[0].drawn);
  EXPECT_EQ(besideText[0].dy, -11);
}
