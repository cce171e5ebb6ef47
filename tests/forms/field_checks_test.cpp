// The rule of a typed field: which texts it takes, and the refusal that names the field.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "forms/field_checks.h"
#include "forms/form_state.h"
#include "tests/support/built_in_texts.h"
#include "tests/support/recording_host.h"

// Checks the rules of typed fields from the single number up to a whole form. A rule reads a text
// as a number and asks its kind whether the value fits; a failing text leads to a refusal made of
// the field's label and a sentence for the kind. The bounds in that sentence are held against the
// numeric check itself, one representable step to either side. The language tests set the
// recording host's language before reading each text. At the end a list of id and rule pairs is
// run over a form, where disabled and hidden fields can be passed over.
TEST(FieldRule, EachKindTakesItsNumbersOnlyFromATextThatIsWhollyOne) {
  struct Case {
    FieldKind kind;
    const char* text;
    bool taken;
  };
  // Blanks around a number are accepted, but letters after it are not. 1e999 overflows a double
  // and so is no number, while 1e-300 is tiny but still above zero. "3.0" passes as a whole number
  // because the value counts, not the spelling. Temperature is open at its lower end and closed at
  // its upper: -273.15 is refused, 1000 taken.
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
      {FieldKind::Correction, "0", true},
      {FieldKind::Correction, "100", true},
      {FieldKind::Correction, "1e300", false},
      {FieldKind::Correction, "-0.5", false},
      {FieldKind::Size, "1e4", true},
      {FieldKind::Size, "10001", false},
      {FieldKind::Size, "0", false},
      {FieldKind::SizeOrNone, "0", true},
      {FieldKind::SizeOrNone, "-1e-9", false},
      {FieldKind::Resistance, "1e-6", true},
      {FieldKind::Resistance, "1e6", true},
      {FieldKind::Resistance, "9e-7", false},
      {FieldKind::Resistance, "0", false},
      {FieldKind::Resistance, "1.1e9", false},
      {FieldKind::AirSpeed, "30", true},
      {FieldKind::AirSpeed, "1e9", false},
      {FieldKind::AirSpeed, "0", false},
      {FieldKind::AirSpeedOrStill, "0", true},
      {FieldKind::AirSpeedOrStill, "30.001", false},
      {FieldKind::Resistance, "1.1e6", false},
      {FieldKind::Resistance, "1e9", false},
  };
  for (const Case& c : cases) {
    // Each kind gets the limits 1 and 10, but only WholeNumber goes by them here: 0 and 11 are
    // refused, while Percent still takes 100 and Number takes -2.5.
    const FieldRule rule{{"$LABEL"}, c.kind, 1, 10};
    // The quotes keep an empty or blank-padded text visible in a failure message.
    EXPECT_EQ(rule.Reads(c.text), c.taken) << "'" << c.text << "' as kind " << static_cast<int>(c.kind);
  }
}

// The wording is chosen when Text() is called, not when the rule is built, so the same three rules
// answer first in English and then in Japanese.
TEST(FieldRule, TheRefusalNamesTheFieldByItsLabelInTheInterfaceLanguage) {
  const BuiltInTexts builtIn;
  RecordingHost host;
  // The second part of the label is plain text set after the translated key, giving "Outline size
  // X".
  const FieldRule size{{"$OUTSIZE", "X"}, FieldKind::AboveZero};
  const FieldRule count{{"$COPYNUM"}, FieldKind::WholeNumber, 1, 1000};
  // Here L2 is an argument of the label's own sentence, so each language can place it: last in
  // English, first in Japanese.
  const FieldRule layer{FieldLabel::Keyed("$WIRETHICKOF", {"L2"}), FieldKind::AboveZero};

  host.language = 1;
  host.texts = {{"$OUTSIZE", "Outline size"}, {"$COPYNUM", "Number of copies"}};
  EXPECT_EQ(size.Refusal().Text(), "Outline size X: Enter a number greater than zero.");
  EXPECT_EQ(count.Refusal().Text(), "Number of copies: Enter a whole number from 1 to 1000.");
  EXPECT_EQ(layer.Refusal().Text(), "Wiring thickness of L2: Enter a number greater than zero.");
  // A label that is no key appears as written, and any message can follow it, not just a rule's
  // refusal.
  EXPECT_EQ(LabelledMessage({"\u03b8jb"}, UiMessage::Key("$ZEROINVALID")).Text(), "\u03b8jb: zero is invalid");

  // The separator changes with the language too: a full-width colon without a space replaces the
  // colon and space.
  host.language = 0;
  host.texts = {{"$OUTSIZE", "外形サイズ"}, {"$COPYNUM", "コピー数"}};
  EXPECT_EQ(size.Refusal().Text(), "外形サイズ X：ゼロより大きい数値を入力してください。");
  EXPECT_EQ(count.Refusal().Text(), "コピー数：1 から 1000 までの整数を入力してください。");
  EXPECT_EQ(layer.Refusal().Text(), "L2 の配線の厚み：ゼロより大きい数値を入力してください。");
}

// The bounds a refusal states are the bounds its check holds, in both languages and in
// both sentences of a kind (the dialogs' "Enter ..." and project load's "It must be
// ..."): just beyond each stated bound is refused, just within it taken.
TEST(FieldRule, EveryBoundATextStatesIsTheBoundItsCheckHolds) {
  const BuiltInTexts builtIn;
  RecordingHost host;
  const struct {
    FieldKind kind;
    std::vector<std::string> bounds;  // as the texts state them, lower first
    const char* enter;                // the English refusal of a field
    const char* must;                 // the English sentence of project load and the calculation
  } cases[] = {
      {FieldKind::Place,
       {"-1e+6", "1e+6"},
       "Enter a number from -1e+6 to 1e+6.",
       "It must be a number of millimetres from -1e+6 to 1e+6."},
      {FieldKind::NonZero,
       {"-1e+6", "1e+6"},
       "Enter a number other than zero, from -1e+6 to 1e+6.",
       "It must be a number of millimetres other than zero, from -1e+6 to 1e+6."},
      {FieldKind::Length,
       {"1e+6"},
       "Enter a number greater than zero and at most 1e+6.",
       "It must be a number of millimetres above zero and at most 1e+6."},
      {FieldKind::LengthOrNone,
       {"1e+6"},
       "Enter a number from zero to 1e+6.",
       "It must be a number of millimetres from zero to 1e+6."},
      {FieldKind::Size,
       {"1e+4"},
       "Enter a number greater than zero and at most 1e+4.",
       "It must be a number of millimetres above zero and at most 1e+4."},
      {FieldKind::SizeOrNone,
       {"1e+4"},
       "Enter a number from zero to 1e+4.",
       "It must be a number of millimetres from zero to 1e+4."},
      {FieldKind::Resistance,
       {"1e-6", "1e+6"},
       "Enter a number from 1e-6 to 1e+6.",
       "It must be a number of K/W from 1e-6 to 1e+6."},
      {FieldKind::Conductivity,
       {"2e+5"},
       "Enter a number greater than zero and at most 2e+5.",
       "It must be a number of W/(m K) above zero and at most 2e+5."},
      {FieldKind::Rise,
       {"1e+19"},
       "Enter a number of zero or more, below 1e+19.",
       "It must be a number of kelvin from zero to below 1e+19."},
      {FieldKind::Temperature,
       {"-273.15", "1000"},
       "Enter a temperature above -273.15 °C and not above 1000 °C.",
       "It must be above -273.15 °C and not above 1000 °C."},
      {FieldKind::Heat,
       {"-1e+6", "1e+6"},
       "Enter a number of watts from -1e+6 to 1e+6 (below zero, heat is taken away).",
       "It must be a number of watts from -1e+6 to 1e+6 (below zero, heat is taken away)."},
      {FieldKind::AirSpeed,
       {"30"},
       "Enter a number of m/s greater than zero and at most 30 (the surface coefficients hold for laminar air up to "
       "it).",
       "It must be a number of m/s above zero and at most 30: the surface coefficients hold for laminar air up to it."},
  };
  for (const auto& c : cases) {
    // "X" is a plain label, so each English refusal must be exactly "X: " plus the sentence in the
    // table.
    const FieldRule rule{{"X"}, c.kind};
    EXPECT_EQ(ValueKindBounds(c.kind), c.bounds) << c.enter;
    host.language = 1;
    EXPECT_EQ(rule.Refusal().Text(), std::string("X: ") + c.enter);
    EXPECT_EQ(ValueKindSentence(c.kind), c.must);
    host.language = 0;
    // The table holds no Japanese wording, so these two sentences are only searched for their
    // bounds.
    for (const std::string& text : {rule.Refusal().Text(), ValueKindSentence(c.kind)}) {
      for (const std::string& bound : c.bounds) EXPECT_NE(text.find(bound), std::string::npos) << text;
      // A leftover %s would be a placeholder that no bound was filled into.
      EXPECT_EQ(text.find("%s"), std::string::npos) << text;
    }
    for (std::size_t i = 0; i < c.bounds.size(); ++i) {
      const double bound = std::stod(c.bounds[i]);
      // A single bound is an upper one, as for Length with just 1e+6; its lower end is the word
      // zero in the sentence and is not tried here. Only the first of two bounds is a lower one.
      const bool lower = c.bounds.size() == 2 && i == 0;
      // One representable double past the bound is the smallest possible overstep. The bound
      // itself is not tried, because kinds differ there: Rise must stay below 1e+19, while Heat
      // includes 1e+6.
      const double beyond = std::nextafter(bound, lower ? -HUGE_VAL : HUGE_VAL);
      const double within = std::nextafter(bound, lower ? HUGE_VAL : -HUGE_VAL);
      EXPECT_FALSE(ValueFits(c.kind, beyond)) << c.enter << " " << c.bounds[i];
      EXPECT_TRUE(ValueFits(c.kind, within)) << c.enter << " " << c.bounds[i];
    }
  }
  // Exponents carry a sign but no padding zero, unlike printf's %g, which gives 1e+06. The search
  // for bounds in the sentences relies on this spelling.
  EXPECT_EQ(BoundText(1e6), "1e+6");
  EXPECT_EQ(BoundText(-2.5e-7), "-2.5e-7");
  EXPECT_EQ(BoundText(1e19), "1e+19");
}

// Fields 2 and 3 both hold texts their rules refuse, so each step that takes one out of reach
// shows which is found next.
TEST(FieldRule, OnlyFieldsTheUserCanReachAreRefusedInUse) {
  FormState form;
  form.SetText(1, "5");
  form.SetText(2, "abc");
  form.SetText(3, "-1");
  const std::vector<TypedField> fields = {
      {1, {{"A"}, FieldKind::AboveZero}}, {2, {{"B"}, FieldKind::Number}}, {3, {{"C"}, FieldKind::ZeroOrMore}}};
  // List order decides: field 1 passes with 5, and field 2 is reported before field 3.
  EXPECT_EQ(FirstRefused(form, fields)->field, 2);
  // Disabling field 2 leaves its text "abc" in place, yet the search moves on to the -1 in field
  // 3.
  form.Enable(2, false);
  EXPECT_EQ(FirstRefusedInUse(form, fields)->field, 3);
  // Hiding counts like disabling. Only field 1 is still in reach and it passes, so the result is
  // empty.
  form.Show(3, false);
  EXPECT_FALSE(FirstRefusedInUse(form, fields));
}
