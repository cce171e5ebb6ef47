// What code below the windows collects for the user, and how the programs without a
// window print it.
#include "model/messages.h"

#include <gtest/gtest.h>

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
