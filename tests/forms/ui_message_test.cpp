// Dialog messages: language keys and fixed pairs, arguments put in without printf.
#include <gtest/gtest.h>

#include "forms/ui_message.h"
#include "tests/support/recording_host.h"

TEST(UiMessage, ArgumentsGoInLiterallyAndNothingElseIsFormatted) {
  RecordingHost host;
  host.texts["$ERRALREDYUSE"] = "%n%s%s is already used";
  EXPECT_EQ(UiMessage::Key("$ERRALREDYUSE", {"A"}).Text(), "%nA%s is already used");
  host.texts["$RATE"] = "%s: 50%% of %d";
  EXPECT_EQ(UiMessage::Key("$RATE", {"L1", "%s"}).Text(), "L1: 50% of %s");
  EXPECT_EQ(UiMessage::Key("$MISSING").Text(), "$MISSING");  // the key, as the table gives it

  const UiMessage fixed = UiMessage::Fixed("Not found: %s (%s)", "見つかりません: %s (%s)", {"PKG", "R9"});
  host.language = 1;
  EXPECT_EQ(fixed.Text(), "Not found: PKG (R9)");
  host.language = 0;
  EXPECT_EQ(fixed.Text(), "見つかりません: PKG (R9)");
}
