// The material setting dialog without its window.
#include <gtest/gtest.h>

#include "forms/material_form.h"
#include "model/board_settings.h"
#include "tests/forms/refused_field.h"

#include "tests/support/built_in_texts.h"

using namespace material_ids;

// HAISEN_R starts with more digits than its field shows, and the form must tell a field left alone
// from one typed into: a value read back from the text would return as 398.123 and fail the exact
// comparison below.
TEST(MaterialForm, ShowsSixDigitsAndKeepsWhatIsNotTyped) {
  BoardSettings s;
  s.HAISEN_R = 398.123456789;
  MaterialForm form(MaterialValuesOf(s));
  EXPECT_EQ(form.form.Text(kWiringConductivity), "398.123");
  EXPECT_EQ(form.form.Text(kInsulationConductivity), "0.3");
  EXPECT_EQ(form.form.Text(kEmissivity), "0.9");

  form.form.TypeText(kInsulationConductivity, "0.45");
  form.form.TypeText(kEmissivity, "");  // an empty field reads as 0
  // Values and ApplyMaterialValues run here without CheckFields, so the empty emissivity gets
  // through as 0; the next test has the check refuse that same text.
  ApplyMaterialValues(s, form.Values());
  EXPECT_EQ(s.HAISEN_R, 398.123456789);  // not rounded to what the field showed
  EXPECT_EQ(s.ZETUEN_R, 0.45);
  EXPECT_EQ(s.RadiationRate, 0);
}

TEST(MaterialForm, OkRefusesAConductivityOrEmissivityThatCannotBeUsed) {
  const BuiltInTexts builtIn;
  const RefusedField cases[] = {
      {kWiringConductivity, "abc",
       "Thermal conductivity of wiring: Enter a number greater than zero and at most 2e+5."},
      {kInsulationConductivity, "0",
       "Thermal conductivity on insulating layer: Enter a number greater than zero and at most 2e+5."},
      {kEmissivity, "", "PCB Emissivity: Enter a number from 0 to 1."},
      {kEmissivity, "-0.1", "PCB Emissivity: Enter a number from 0 to 1."},
  };
  // The default settings must pass as they stand, otherwise a row below could be refused for a
  // field it never typed.
  const MaterialForm untouched(MaterialValuesOf(BoardSettings{}));
  EXPECT_FALSE(untouched.CheckFields());
  for (const RefusedField& c : cases) {
    MaterialForm form(MaterialValuesOf(BoardSettings{}));
    form.form.TypeText(c.field, c.text);
    const auto refused = form.CheckFields();
    // Has to stop the test, since the next lines dereference refused.
    ASSERT_TRUE(refused) << c.text;
    EXPECT_EQ(refused->field, c.field);
    EXPECT_EQ(refused->message.Text(), c.message);
  }
}
