// Dialog messages: language keys, arguments put in without printf.
#include <gtest/gtest.h>

#include "forms/ui_message.h"
#include "tests/support/recording_host.h"

TEST(UiMessage, ArgumentsGoInLiterallyAndNothingElseIsFormatted) {
  RecordingHost host;
  // The first %s takes A; the second has no argument left and stays as written, as does %n, which
  // is no placeholder here.
  host.texts["$ERRALREDYUSE"] = "%n%s%s is already used";
  EXPECT_EQ(UiMessage::Key("$ERRALREDYUSE", {"A"}).Text(), "%nA%s is already used");
  host.texts["$RATE"] = "%s: 50%% of %d";
  EXPECT_EQ(UiMessage::Key("$RATE", {"L1", "%s"}).Text(), "L1: 50% of %s");
  EXPECT_EQ(UiMessage::Key("$MISSING").Text(), "$MISSING");  // the key, as the table gives it
}

TEST(UiMessage, ArgumentsGoInByNumberForLanguagesThatNameThingsInAnotherOrder) {
  RecordingHost host;
  // %9$s has no ninth argument and stays. The plain %s still takes the first argument, 4, as
  // numbered placeholders do not advance it.
  host.texts["$HOLES"] = "ファイル %2$s の穴 %1$s 個 (%3$s, %9$s, %s%%)";
  EXPECT_EQ(UiMessage::Key("$HOLES", {"4", "a.drl", "%1$s"}).Text(), "ファイル a.drl の穴 4 個 (%1$s, %9$s, 4%)");
  host.texts["$LINES"] = "%s\nand %s";
  EXPECT_EQ(UiMessage::Key("$LINES", {"A", "B"}).Text(), "A\nand B");
}
