// The rule of a typed field: which texts it takes, and the refusal that names the field.
#include <gtest/gtest.h>

#include "forms/field_checks.h"
#include "forms/form_state.h"
#include "tests/support/built_in_texts.h"
#include "tests/support/recording_host.h"

TEST(FieldRule, EachKindTakesItsNumbersOnlyFromATextThatIsWhollyOne) {
  struct Case {
    FieldKind kind;
    const char* text;
    bool taken;
  };
  const Case cases[] = {
      {FieldKind::Number, " -2.5 ", true},
      {FieldKind::Number, "5x", false},
      {FieldKind::Number, "", false},
      {FieldKind::Number, "1e999", false},
      {FieldKind::AboveZero, "1e-300", true},
      {FieldKind::AboveZero, "0", false},
      {FieldKind::ZeroOrMore, "0", true},
      {FieldKind::ZeroOrMore, "-0.001", false},
      {FieldKind::NonZero, "-3", true},
      {FieldKind::NonZero, "0", false},
      {FieldKind::Percent, "100", true},
      {FieldKind::Percent, "100.01", false},
      {FieldKind::Percent, "-1", false},
      {FieldKind::WholeNumber, "3.0", true},
      {FieldKind::WholeNumber, "2.5", false},
      {FieldKind::WholeNumber, "0", false},
      {FieldKind::WholeNumber, "11", false},
      {FieldKind::Temperature, "-273.14", true},
      {FieldKind::Temperature, "-273.15", false},
      {FieldKind::Temperature, "1000", true},
      {FieldKind::Temperature, "1000.5", false},
      {FieldKind::Temperature, "1e19", false},
      {FieldKind::Emissivity, "1", true},
      {FieldKind::Emissivity, "1.01", false},
      {FieldKind::Emissivity, "-0.1", false},
      {FieldKind::Heat, "-1e6", true},
      {FieldKind::Heat, "1e6", true},
      {FieldKind::Heat, "1000001", false},
      {FieldKind::Heat, "-1e7", false},
      {FieldKind::Size, "1e4", true},
      {FieldKind::Size, "10001", false},
      {FieldKind::Size, "0", false},
      {FieldKind::SizeOrNone, "0", true},
      {FieldKind::SizeOrNone, "-1e-9", false},
      {FieldKind::Resistance, "1e-6", true},
      {FieldKind::Resistance, "1e9", true},
      {FieldKind::Resistance, "9e-7", false},
      {FieldKind::Resistance, "0", false},
      {FieldKind::Resistance, "1.1e9", false},
  };
  for (const Case& c : cases) {
    const FieldRule rule{{"$LABEL"}, c.kind, 1, 10};
    EXPECT_EQ(rule.Reads(c.text), c.taken) << "'" << c.text << "' as kind " << static_cast<int>(c.kind);
  }
}

TEST(FieldRule, TheRefusalNamesTheFieldByItsLabelInTheInterfaceLanguage) {
  const BuiltInTexts builtIn;
  RecordingHost host;
  const FieldRule size{{"$OUTSIZE", "X"}, FieldKind::AboveZero};
  const FieldRule count{{"$COPYNUM"}, FieldKind::WholeNumber, 1, 1000};
  const FieldRule layer{FieldLabel::Keyed("$WIRETHICKOF", {"L2"}), FieldKind::AboveZero};

  host.language = 1;
  host.texts = {{"$OUTSIZE", "Outline size"}, {"$COPYNUM", "Number of copies"}};
  EXPECT_EQ(size.Refusal().Text(), "Outline size X: Enter a number greater than zero.");
  EXPECT_EQ(count.Refusal().Text(), "Number of copies: Enter a whole number from 1 to 1000.");
  EXPECT_EQ(layer.Refusal().Text(), "Wiring thickness of L2: Enter a number greater than zero.");
  EXPECT_EQ(LabelledMessage({"\u03b8jb"}, UiMessage::Key("$ZEROINVALID")).Text(), "\u03b8jb: zero is invalid");

  host.language = 0;
  host.texts = {{"$OUTSIZE", "外形サイズ"}, {"$COPYNUM", "コピー数"}};
  EXPECT_EQ(size.Refusal().Text(), "外形サイズ X：ゼロより大きい数値を入力してください。");
  EXPECT_EQ(count.Refusal().Text(), "コピー数：1 から 1000 までの整数を入力してください。");
  EXPECT_EQ(layer.Refusal().Text(), "L2 の配線の厚み：ゼロより大きい数値を入力してください。");
}

TEST(FieldRule, OnlyFieldsTheUserCanReachAreRefusedInUse) {
  FormState form;
  form.SetText(1, "5");
  form.SetText(2, "abc");
  form.SetText(3, "-1");
  const std::vector<TypedField> fields = {
      {1, {{"A"}, FieldKind::AboveZero}}, {2, {{"B"}, FieldKind::Number}}, {3, {{"C"}, FieldKind::ZeroOrMore}}};
  EXPECT_EQ(FirstRefused(form, fields)->field, 2);
  form.Enable(2, false);
  EXPECT_EQ(FirstRefusedInUse(form, fields)->field, 3);
  form.Show(3, false);
  EXPECT_FALSE(FirstRefusedInUse(form, fields));
}
