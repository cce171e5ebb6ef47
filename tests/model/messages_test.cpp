// What code below the windows collects for the user, and how the programs without a
// window print it.
#include "model/messages.h"
#include "model/told_list.h"

#include <gtest/gtest.h>

#include "tests/support/built_in_texts.h"

TEST(Messages, KeepTheirOrderAndPrintAsTheBoxesWouldShowThem) {
  const BuiltInTexts builtIn;
  Messages first;
  first.Error("Cannot read /a.kalvo", "/a.kalvo");
  first.Note("3 object(s) were left out");
  Messages second;
  second.Warning("Read Old Kalvo File converting", "Layer L1");
  second.Info("The report was written");
  first.Append(second);
  ASSERT_EQ(first.size(), 4u);
  EXPECT_EQ(first[2].where, "Layer L1");
  EXPECT_TRUE(first.Has(MessageKind::Info));
  // appending to itself says each message twice, on the line it already has
  first.Append(first);
  ASSERT_EQ(first.size(), 4u);
  EXPECT_EQ(first.Texts(MessageKind::Note), std::vector<std::string>{"3 object(s) were left out (said 2 times)"});
  EXPECT_EQ(first[0].count, 2u);
  first.clear();
  first.Append(second);
  first.Note("a pane line");
  EXPECT_EQ(ConsoleText(first), "KALVO: Read Old Kalvo File converting\nKALVO: The report was written\na pane line\n");
}

// However many messages a reader or the model adds, what reaches the user is a few
// lines: the same sentence about many objects is one line naming the first ten and
// counting the rest, the same message said again is counted, and past the bound of
// lines of one kind the rest are counted on one line.
TEST(Messages, AFloodCollapsesInTheCollectionItself) {
  const BuiltInTexts builtIn;
  Messages said;
  for (int i = 1; i <= 29000; ++i) {
    const std::string name = "U" + std::to_string(i);
    said.Warning(name + " lies outside the board and was left out.", name);
    said.Error("An artwork section has no type.");
  }
  said.Warning("U7 lies outside the board and was left out.", "U7");  // said again
  ASSERT_EQ(said.size(), 2u);
  EXPECT_EQ(said[0].text,
            "U1, U2, U3, U4, U5, U6, U7, U8, U9, U10 ... and 28990 more. lies outside the board and was left out. "
            "(said 29001 times)");
  EXPECT_EQ(said[0].count, 29001u);
  EXPECT_EQ(said[1].text, "An artwork section has no type. (said 29000 times)");

  // Sentences that differ otherwise stop at the bound; an error still finds its line.
  Messages many;
  for (int i = 0; i < 1000; ++i) many.Warning("Value " + std::to_string(i) + " was cut.");
  many.Error("The project cannot be calculated.");
  ASSERT_EQ(many.size(), kMaxMessageLines + 2);
  EXPECT_EQ(many[kMaxMessageLines].text, "... and 950 more messages of this kind.");
  EXPECT_EQ(many[kMaxMessageLines + 1].kind, MessageKind::Error);
  // joined lines stay joined when one collection is appended to another
  Messages all;
  all.Append(said);
  all.Append(said);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].count, 2 * 29001u);
  EXPECT_NE(all[0].text.find("U10 ... and 28990 more."), std::string::npos) << all[0].text;
  all.Append(many);
  ASSERT_EQ(all.size(), kMaxMessageLines + 3);
  EXPECT_EQ(all[kMaxMessageLines + 1].text, "... and 951 more messages of this kind.");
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
