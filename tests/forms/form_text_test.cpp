// Dialog field texts: written and read the same way whatever the locale says.
#include <gtest/gtest.h>

#include "forms/fill_guard.h"
#include "forms/form_state.h"
#include "forms/form_text.h"
#include "tests/forms/german_locale.h"

namespace {

void ExpectFormTexts() {
  EXPECT_EQ(FormatNumber(130.12345, NumberStyle::G), "130.123");
  EXPECT_EQ(FormatNumber(0.1, NumberStyle::G16), "0.1");
  EXPECT_EQ(FormatNumber(123.45, NumberStyle::G4), "123.5");
  EXPECT_EQ(FormatNumber(0.278, NumberStyle::G16), "0.278");
  EXPECT_EQ(FormatNumber(1e20, NumberStyle::G), "1e+20");
  EXPECT_EQ(FormatNumber(0, NumberStyle::D), "0");
  EXPECT_EQ(FormatNumber(-3.9, NumberStyle::D), "-3");
  EXPECT_EQ(FormatNumber(1e30, NumberStyle::D), "2147483647");
  EXPECT_EQ(FormatFixed(0, 3), "0.000");
  EXPECT_EQ(FormatSignificant(0.5, 3), "0.5");

  EXPECT_EQ(ReadReal("12abc"), 12);
  EXPECT_EQ(ReadReal(""), 0);
  EXPECT_EQ(ReadReal("abc"), 0);
  EXPECT_EQ(ReadReal(" 1e3"), 1000);
  EXPECT_EQ(ReadReal("0.035"), 0.035);
  EXPECT_EQ(ReadReal("0,5"), 0);  // the comma ends the number, as everywhere in the program
  EXPECT_EQ(ReadInt("3.9"), 3);
  EXPECT_EQ(ReadInt(" -7x"), -7);
  EXPECT_FALSE(TryReadReal("x"));
  EXPECT_FALSE(TryReadReal("12abc"));
  EXPECT_EQ(TryReadReal(" 2.5 ").value_or(0), 2.5);
}

}  // namespace

TEST(FormText, WritesAndReadsLikeTheCLocale) { ExpectFormTexts(); }

TEST(FormText, AGermanLocaleChangesNothing) {
  GermanLocale german;
  ASSERT_TRUE(german.Active()) << "no de_DE.UTF-8 locale for this test";
  ExpectFormTexts();
}

TEST(FormState, AnUntouchedNumberKeepsItsExactValue) {
  FormState form;
  form.SetNumber(1012, 123.45, NumberStyle::G4);
  EXPECT_EQ(form.Text(1012), "123.5");
  EXPECT_EQ(form.Real(1012), 123.45);  // shown rounded, not rounded when read back

  form.TypeText(1012, "123.4");
  EXPECT_EQ(form.Real(1012), 123.4);
  form.TypeText(1012, "123.5");  // back to the text it was shown as
  EXPECT_EQ(form.Real(1012), 123.45);

  form.SetText(1012, "7");  // the logic writes a plain text: no hidden value any more
  EXPECT_EQ(form.Real(1012), 7);
  EXPECT_EQ(form.Real(9999), 0);  // a field that does not exist reads as empty
  EXPECT_EQ(form.Selection(1011), -1);

  form.SetNumber(2000, 1, NumberStyle::G16);
  form.SetChecked(2001, true);
  form.Enable(2002, false);
  form.EraseIds(2000, 2002);
  EXPECT_FALSE(form.HasText(2000));
  EXPECT_FALSE(form.Checked(2001));
  EXPECT_TRUE(form.State(2002).enabled);
  EXPECT_TRUE(form.HasText(1012));
}

TEST(FillGuard, SetsTheFlagAndRestoresWhatItFound) {
  int filling = 0;
  {
    FillGuard outer(filling);
    EXPECT_EQ(filling, 1);
    {
      FillGuard inner(filling);
      EXPECT_EQ(filling, 1);
    }
    EXPECT_EQ(filling, 1);  // the outer fill is still running
  }
  EXPECT_EQ(filling, 0);
}
