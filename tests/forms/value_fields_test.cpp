// The dialogs' fields that set a value of the value table, each typed in turn with a
// text that is no number, -1, 0 and 1e300: the dialog refuses exactly what the
// calculation's input check would refuse, and its refusal names the field's label.
#include <gtest/gtest.h>

#include "tests/support/built_in_texts.h"

#include <cmath>
#include <functional>
#include <optional>

#include "forms/environment_form.h"
#include "forms/field_checks.h"
#include "forms/form_state.h"
#include "forms/material_form.h"
#include "forms/part_values.h"
#include "model/board_settings.h"
#include "run/value_table.h"
#include "tests/support/recording_host.h"

namespace {

struct DialogField {
  std::string dialog;
  std::string label;  // the field's label as the refusal says it
  ValueKind kind;     // what the value table asks of the value
  // The dialog's check after the field was typed with a text; none when taken.
  std::function<std::optional<UiMessage>(const std::string&)> check;
};

template <class Object>
const ValueRow<Object>& Row(const std::vector<ValueRow<Object>>& rows, double Object::*member) {
  const ValueRow<Object>* row = RowOfMember(rows, member);
  if (!row) throw std::runtime_error("no row");
  return *row;
}

std::optional<UiMessage> Refusal(const std::optional<FieldRefusal>& refused) {
  if (!refused) return std::nullopt;
  return refused->message;
}

std::vector<DialogField> Fields() {
  std::vector<DialogField> fields;
  // The part dialogs and the parts list: every number they edit.
  for (const PartField& row : PartFields()) {
    if (row.type != PartValueType::Real || row.field == 0) continue;
    fields.push_back({"part", row.rule.label.Text(), row.rule.kind, [&row](const std::string& text) {
                        FormState form;
                        form.TypeText(row.field, text);
                        return Refusal(CheckField(form, {row.field, row.rule}));
                      }});
  }
  const auto material = [](int id, double BoardSettings::*member) {
    const auto& row = Row(BoardValueRows(), member);
    return DialogField{"material", ValueLabelText(row.label), row.kind, [id](const std::string& text) {
                         MaterialForm form(MaterialValuesOf(BoardSettings{}));
                         form.form.TypeText(id, text);
                         return Refusal(form.CheckFields());
                       }};
  };
  fields.push_back(material(material_ids::kWiringConductivity, &BoardSettings::HAISEN_R));
  fields.push_back(material(material_ids::kInsulationConductivity, &BoardSettings::ZETUEN_R));
  fields.push_back(material(material_ids::kEmissivity, &BoardSettings::RadiationRate));
  const auto environment = [](int id, double BoardSettings::*member) {
    const auto& row = Row(BoardValueRows(), member);
    return DialogField{"environment", ValueLabelText(row.label), row.kind, [id](const std::string& text) {
                         BoardSettings forced;
                         forced.CoolingType = 1;
                         EnvironmentForm form(EnvironmentValuesOf(forced));
                         form.form.TypeText(id, text);
                         return Refusal(form.CheckFields());
                       }};
  };
  fields.push_back(environment(environment_ids::kAmbient, &BoardSettings::AtmsTemp));
  fields.push_back(environment(environment_ids::kWindVelocity, &BoardSettings::CoolingTemp));
  return fields;
}

}  // namespace

TEST(ValueFields, EachDialogFieldRefusesWhatTheCalculationRefusesNamingItsLabel) {
  RecordingHost host;
  host.language = 1;
  const BuiltInTexts builtIn;
  const std::pair<const char*, double> values[] = {
      {"nan", std::nan("")}, {"-1", -1}, {"0", 0}, {"1e300", 1e300}, {"0.5", 0.5}};
  const std::vector<DialogField> fields = Fields();
  ASSERT_GE(fields.size(), 15u);
  for (const DialogField& field : fields) {
    for (const auto& [text, value] : values) {
      SCOPED_TRACE(field.dialog + ": " + field.label + " = " + text);
      const std::optional<UiMessage> refused = field.check(text);
      EXPECT_EQ(refused.has_value(), !ValueFits(field.kind, value));
      if (refused) {
        EXPECT_EQ(refused->Text().rfind(field.label + ": ", 0), 0u) << refused->Text();
      }
    }
  }
}
