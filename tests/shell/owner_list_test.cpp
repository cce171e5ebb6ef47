#include "shell/owner_list.h"

#include <gtest/gtest.h>

TEST(OwnerList, CellTextsAreSwatchesNumbersOrLeftTexts) {
  const struct {
    const char* text;
    ListCellLook::Kind kind;
    int r, g, b;
  } cases[] = {
      {"#255", ListCellLook::kSwatch, 255, 0, 0},
      {"#0", ListCellLook::kSwatch, 0, 0, 0},
      {"#65280", ListCellLook::kSwatch, 0, 255, 0},
      {"#16711680", ListCellLook::kSwatch, 0, 0, 255},
      {"#", ListCellLook::kSwatch, 0, 0, 0},  // no number: black
      {"#abc", ListCellLook::kSwatch, 0, 0, 0},
      {"#16777471", ListCellLook::kSwatch, 255, 0, 0},  // beyond 24 bits: the low 24 count
      {"1.25", ListCellLook::kNumber, 0, 0, 0},
      {"0", ListCellLook::kNumber, 0, 0, 0},
      // A negative margin is a number as a positive one is.
      {"-3.5", ListCellLook::kNumber, 0, 0, 0},
      {"+2", ListCellLook::kNumber, 0, 0, 0},
      {".5", ListCellLook::kNumber, 0, 0, 0},
      {"-.5", ListCellLook::kNumber, 0, 0, 0},
      {"1e+20", ListCellLook::kNumber, 0, 0, 0},
      {"-", ListCellLook::kLeftText, 0, 0, 0},  // a value that could not be shown
      {"-x", ListCellLook::kLeftText, 0, 0, 0},
      {".", ListCellLook::kLeftText, 0, 0, 0},
      {"R1", ListCellLook::kLeftText, 0, 0, 0},
      {"", ListCellLook::kLeftText, 0, 0, 0},
      {" 12", ListCellLook::kLeftText, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const ListCellLook look = ClassifyListCell(c.text);
    EXPECT_EQ(look.kind, c.kind) << c.text;
    if (c.kind != ListCellLook::kSwatch) continue;
    EXPECT_EQ(look.red, c.r) << c.text;
    EXPECT_EQ(look.green, c.g) << c.text;
    EXPECT_EQ(look.blue, c.b) << c.text;
  }
  // A number too long for any colour is a swatch, read without overflow.
  EXPECT_EQ(ClassifyListCell("#99999999999999999999999999").kind, ListCellLook::kSwatch);
}

TEST(OwnerList, RowFlagsAndStates) {
  // Item data 3: grey, ticked, and never in the selection colours.
  ListRowLook look = ListRowLookOf(3, true, true);
  EXPECT_TRUE(look.greyText);
  EXPECT_FALSE(look.selectionColours);
  EXPECT_FALSE(look.focusFrame);
  EXPECT_EQ(look.checkBox, 1);
  look = ListRowLookOf(4, true, true);
  EXPECT_TRUE(look.selectionColours);
  EXPECT_TRUE(look.focusFrame);
  EXPECT_EQ(look.checkBox, -1);
  EXPECT_EQ(ListRowLookOf(0, false, false).checkBox, 0);
}

TEST(OwnerList, CellsStopAtAColumnOfNoWidthAndNoHeader) {
  const std::vector<ListColumn> columns = {{"", 0},        {"Name", 100}, {"Hidden", 0},
                                           {"Colour", 50}, {"", 0},       {"After", 40}};
  const std::vector<ListCellSpan> spans = ListCellSpans(columns, 10);
  // Column 0 has no width and no header: the row ends at once.
  EXPECT_TRUE(spans.empty());
  const std::vector<ListColumn> shown = {{"Id", 20},     {"Name", 100}, {"Hidden", 0},
                                         {"Colour", 50}, {"", 0},       {"After", 40}};
  const std::vector<ListCellSpan> cells = ListCellSpans(shown, 10);
  ASSERT_EQ(cells.size(), 4u);  // a zero-width column with a header is still visited
  EXPECT_EQ(cells[1].first, 10 + 20 + 2);
  EXPECT_EQ(cells[1].end, 10 + 120);
  EXPECT_EQ(cells[2].first, 10 + 122);
  EXPECT_EQ(cells[2].end, 10 + 120);
  EXPECT_EQ(cells[3].column, 3);
  EXPECT_EQ(cells[3].end, 10 + 170);
}
