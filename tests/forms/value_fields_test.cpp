// The dialogs' fields that set a value of the value table, each typed in turn with a
// text that is no number, -1, 0 and 1e300: the dialog refuses exactly what the
// calculation's input check would refuse, and its refusal names the field's label.
#include <gtest/gtest.h>

#include "tests/support/built_in_texts.h"

#include <cmath>
#include <functional>
#include <optional>

#include "forms/environment_form.h"
#include "forms/gerber_page.h"
#include "forms/via_forms.h"
#include "forms/wiring_forms.h"
#include "forms/field_checks.h"
#include "forms/form_state.h"
#include "forms/material_form.h"
#include "forms/part_values.h"
#include "model/board_settings.h"
#include "model/document.h"
#include "model/obj_via_block.h"
#include "model/obj_wiring_area.h"
#include "model/object_creation.h"
#include "model/project_file.h"
#include "run/run_driver.h"
#include "tests/support/process_state.h"
#include "tests/support/recording_dialog_services.h"
#include "tests/support/temp_dir.h"
#include "model/value_table.h"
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
  // The Gerber page sets the board size and the mesh size with its own labels.
  const auto gerber = [](const char* label, std::optional<std::string> GerberTypedFields::*field,
                         double BoardSettings::*member) {
    return DialogField{"Gerber page", label, Row(BoardValueRows(), member).kind, [field](const std::string& text) {
                         GerberTypedFields typed;
                         typed.*field = text;
                         const auto refused = CheckGerberFields(typed);
                         return refused ? std::optional<UiMessage>(refused->message) : std::nullopt;
                       }};
  };
  fields.push_back(gerber("Size of PCB X", &GerberTypedFields::boardX, &BoardSettings::Dialog_LayerDX));
  fields.push_back(gerber("Size of PCB Y", &GerberTypedFields::boardY, &BoardSettings::Dialog_LayerDY));
  fields.push_back(gerber("Mesh size", &GerberTypedFields::meshSize, &BoardSettings::MeshWidth));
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

namespace {

// A field of the via block or wiring area dialog, set on the block or area of a small
// board: Apply refuses it naming its label, or the board takes it and then calculates
// to temperatures a board can have, or the calculation refuses it naming the object.
struct ObjectField {
  const char* dialog;
  int id;
  std::string label;
};

class ValueFieldsOnABoard : public ::testing::Test {
 protected:
  ValueFieldsOnABoard() { ResetProcessState(); }
  ~ValueFieldsOnABoard() override { ResetProcessState(); }

  // The one-part example with a via block and a wiring area beside its part.
  bool MakeBoard(Document& doc) {
    Messages messages;
    if (!LoadProject(doc, std::string(KALVO_SOURCE_DIR) + "/examples/one_part.kalvo", messages)) return false;
    doc.WorkFolder = dir.path().string() + "/";
    doc.Settings.NewPartX = doc.Settings.NewPartY = 6;
    const Created<CPartObj_Beer> via = CreateViaBlock(doc, kThroughHoleVia, 0, 0);
    const Created<CPartObj_HaisenBox> area = CreateWiringArea(doc);
    if (!via.ok() || !area.ok()) return false;
    via.object->PositionX = 36, via.object->PositionY = 5;
    area.object->PositionX = 5, area.object->PositionY = 25;
    return true;
  }

  RecordingHost host;
  BuiltInTexts builtIn;
  TempDir dir;
};

bool PlausibleParts(const Document& doc) {
  for (const auto& layer : doc.Layers)
    for (const auto& object : layer->Objects)
      if (object->HasTag(tags::kPart) &&
          (!std::isfinite(object->ResultTmax) || object->ResultTmax <= -273.15 || object->ResultTmax > 2000))
        return false;
  return true;
}

}  // namespace

TEST_F(ValueFieldsOnABoard, EachViaAndWiringFieldIsRefusedByLabelOrCalculates) {
  host.language = 1;
  const ObjectField fields[] = {
      {"via", via_ids::kSizeX, "Outline size X"},
      {"via", via_ids::kSizeY, "Outline size Y"},
      {"via", via_ids::kCountX, "Number of via X-direction"},
      {"via", via_ids::kCountY, "Number of via Y-direction"},
      {"via", via_ids::kDiameter, "Diameter of via"},
      {"via", via_ids::kPlating, "Thickness of plating(via)"},
      {"wiring", wiring_ids::kRate, "Wiring pattern coverage ratio"},
      {"wiring", wiring_ids::kSizeX, "Outline size X"},
      {"wiring", wiring_ids::kSizeY, "Outline size Y"},
      {"wiring", wiring_ids::kSizeZ, "Thickness"},
  };
  int refusedByField = 0, refusedByCalculation = 0;
  std::string calculated;  // the values taken and calculated
  for (const ObjectField& field : fields) {
    for (const char* text : {"nan", "-1", "0", "1e300"}) {
      SCOPED_TRACE(std::string(field.dialog) + ": " + field.label + " = " + text);
      ResetProcessState();
      Document doc;
      ASSERT_TRUE(MakeBoard(doc));
      RecordingDialogServices services(doc);
      CPartObj* object = nullptr;
      bool applied = false;
      if (std::string(field.dialog) == "via") {
        auto& block = static_cast<CPartObj_Beer&>(doc.Layers[0]->Object(2));
        object = &block;
        ViaModifyForm form;
        form.Show(block, doc);
        form.form.TypeText(field.id, text);
        applied = form.Apply(doc, services);
      } else {
        auto& area = static_cast<CPartObj_HaisenBox&>(doc.Layers[0]->Object(3));
        object = &area;
        WiringModifyForm form;
        form.Show(area, doc);
        form.form.TypeText(field.id, text);
        applied = form.Apply(doc, services);
      }
      if (!applied) {
        ++refusedByField;
        ASSERT_EQ(services.messages.size(), 1u);
        EXPECT_EQ(services.messages[0].rfind(field.label + ": ", 0), 0u) << services.messages[0];
        continue;
      }
      const RunOutcome outcome = CalculateProject(doc, RunOptions());
      if (outcome.Solved()) {
        calculated += std::string(" ") + field.dialog + " " + field.label + " = " + text + ";";
        EXPECT_TRUE(PlausibleParts(doc));
        continue;
      }
      ++refusedByCalculation;
      const std::string said = ConsoleText(outcome.Said);
      EXPECT_NE(said.find(object->LongName), std::string::npos) << said;
      EXPECT_NE(said.find(field.label), std::string::npos) << said;
    }
  }
  std::printf("%d refused by the field, %d by the calculation; calculated:%s\n", refusedByField, refusedByCalculation,
              calculated.c_str());
}
