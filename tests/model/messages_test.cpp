// What code below the windows collects for the user, and how the programs without a
// window print it.
#include "model/messages.h"
#include "model/told_list.h"

#include <gtest/gtest.h>

#include "tests/support/built_in_texts.h"

TEST(Messages, KeepTheirOrderAndPrintAsTheBoxesWouldShowThem) {
  Messages first;
  first.Error("Cannot read /a.kalvo", "/a.kalvo");
  first.Note("3 object(s) were left out");
  Messages second;
  second.Warning("Read Old Kalvo File converting", "Layer L1");
  second.Info("The report was written");
  first.Append(second);
  first.Append(first);  // appending to itself doubles it, nothing more
  ASSERT_EQ(first.size(), 8u);
  EXPECT_EQ(first[2].where, "Layer L1");
  EXPECT_TRUE(first.Has(MessageKind::Info));
  EXPECT_EQ(first.Texts(MessageKind::Note), std::vector<std::string>(2, "3 object(s) were left out"));
  first.clear();
  first.Append(second);
  first.Note("a pane line");
  EXPECT_EQ(ConsoleText(first), "KALVO: Read Old Kalvo File converting\nKALVO: The report was written\na pane line\n");
}

TEST(ToldList, NamesTheFirstTenCountsTheRestAndShowsEmptyNames) {
  const BuiltInTexts builtIn;
  std::vector<std::string> names = {"U1", "", "U3"};
  EXPECT_EQ(ToldNames(names), "U1, (no name), U3");
  for (int i = 4; i <= 25; ++i) names.push_back("U" + std::to_string(i));
  EXPECT_EQ(ToldNames(names), "U1, (no name), U3, U4, U5, U6, U7, U8, U9, U10 ... and 15 more.");
  std::string tenLines;
  for (int i = 0; i < 10; ++i) tenLines += "\nline";
  EXPECT_EQ(ToldLines(std::vector<std::string>(10, "line")), tenLines);
  EXPECT_EQ(ToldLines(std::vector<std::string>(12, "line")), tenLines + "\n... and 2 more.");
  // a reader that kept ten of millions of lines says how many there were
  EXPECT_EQ(ToldLines(std::vector<std::string>(10, "line"), 32'000'000), tenLines + "\n... and 31999990 more.");
  EXPECT_EQ(ToldLines(std::vector<std::string>(10, "line"), 3), "\nline\nline\nline");
}
