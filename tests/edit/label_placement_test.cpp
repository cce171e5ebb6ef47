#include "edit/label_placement.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

LabelCandidate Box(double left, double bottom, double width, double height, bool heat, double temperature) {
  return {left, bottom, left + width, bottom + height, heat, temperature};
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
      {"apart", {Box(0, 0, 40, 12, false, 50), Box(60, 0, 40, 12, false, 40)}, {true, true}},
      {"the hotter of two on top of each other",
       {Box(0, 0, 40, 12, false, 40), Box(10, 5, 40, 12, false, 50)},
       {false, true}},
      {"a heat source before a hotter part",
       {Box(0, 0, 40, 12, false, 90), Box(10, 5, 40, 12, true, 45)},
       {false, true}},
      {"the first given of two alike", {Box(0, 0, 40, 12, true, 45), Box(10, 5, 40, 12, true, 45)}, {true, false}},
      {"closer than the gap", {Box(0, 0, 40, 12, false, 50), Box(41, 0, 40, 12, false, 40)}, {true, false}},
      {"just beyond the gap", {Box(0, 0, 40, 12, false, 50), Box(42.5, 0, 40, 12, false, 40)}, {true, true}},
      {"one left out frees no place: the third is drawn beside the first",
       {Box(0, 0, 40, 12, true, 60), Box(30, 0, 40, 12, false, 55), Box(50, 0, 40, 12, false, 50)},
       {true, false, true}},
      {"a pile of equal labels keeps one",
       {Box(0, 0, 40, 12, false, 30), Box(1, 1, 40, 12, false, 30), Box(2, 2, 40, 12, false, 30),
        Box(3, 3, 40, 12, false, 30)},
       {true, false, false, false}},
  };
  for (const Case& c : cases) EXPECT_EQ(PlaceLabels(c.labels), c.drawn) << c.what;
}
