// The dialogs' fields that set a value of the value table, each typed in turn with a
// text that is no number, -1, 0 and 1e300: the dialog refuses exactly what the
// calculation's input check would refuse, and its refusal names the field's label.
#include <gtest/gtest.h>

#include "tests/support/built_in_texts.h"

#include <cmath>
#include <functional>
#include <optional>

#include "forms/board_commit.h"
#include "forms/environment_form.h"
#include "forms/form_text.h"
#include "forms/gerber_page.h"
#include "forms/via_forms.h"
#include "forms/wiring_forms.h"
#include "forms/field_checks.h"
#include "forms/form_state.h"
#include "forms/material_form.h"
#include "forms/part_forms.h"
#include "forms/part_values.h"
#include "model/board_settings.h"
#include "model/document.h"
#include "model/obj_component.h"
#include "model/obj_via_block.h"
#include "model/obj_wiring_area.h"
#include "model/object_creation.h"
#include "model/project_file.h"
#include "run/run_driver.h"
#include "shell/env_settings.h"
#include "tests/forms/gerber_board_fixture.h"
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
  // The via dialogs' outline, as the block's own sizes.
  const auto via = [](int id, double CPartObj::*member) {
    const auto& row = Row(ObjectValueRows(tags::kViaBlock), member);
    return DialogField{"via", ValueLabelText(row.label), row.kind, [id](const std::string& text) {
                         ViaCreateForm form;
                         form.form.TypeText(via_ids::kSizeX, "10");
                         form.form.TypeText(via_ids::kSizeY, "10");
                         form.form.TypeText(via_ids::kCountX, "1");
                         form.form.TypeText(via_ids::kCountY, "1");
                         form.form.TypeText(via_ids::kDiameter, "0.3");
                         form.form.TypeText(via_ids::kPlating, "0");
                         form.form.TypeText(id, text);
                         // A block too small for its vias is refused under the diameter:
                         // the size itself was taken.
                         const auto refused = form.CheckFields();
                         return refused && refused->field == id ? Refusal(refused) : std::nullopt;
                       }};
  };
  fields.push_back(via(via_ids::kSizeX, &CPartObj::WidthX));
  fields.push_back(via(via_ids::kSizeY, &CPartObj::WidthY));
  return fields;
}

}  // namespace

TEST(ValueFields, EachDialogFieldRefusesWhatTheCalculationRefusesNamingItsLabel) {
  RecordingHost host;
  host.language = 1;
  const BuiltInTexts builtIn;
  // Beside the edges of every kind: a part larger than ten metres, a heat of 2 MW, a
  // thermal resistance that leaves the board's heat balance open.
  const std::pair<const char*, double> values[] = {{"nan", std::nan("")}, {"-1", -1},       {"0", 0},
                                                   {"1e300", 1e300},      {"0.5", 0.5},     {"2e4", 2e4},
                                                   {"2e6", 2e6},          {"1e-15", 1e-15}, {"-5", -5}};
  const std::vector<DialogField> fields = Fields();
  ASSERT_GE(fields.size(), 17u);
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

  // The four-layer example, its first layer holding a track and its drill page two holes.
  bool LoadFourLayerBoardWithArtwork(Document& doc) {
    Messages messages;
    if (!LoadProject(doc, std::string(KALVO_SOURCE_DIR) + "/examples/four_layer.kalvo", messages)) return false;
    doc.WorkFolder = dir.path().string() + "/";
    RecordingDialogServices services(doc);
    GerberPage wiring(doc, services, GerberPageKind::Wiring);
    wiring.SetSelected({true});
    GerberPage drill(doc, services, GerberPageKind::Drill);
    return wiring.ImportFiles({dir.Write("top.gbr", kGerber).string()}, false) &&
           drill.ImportFiles({dir.Write("board.drl", kDrill).string()}, true);
  }

  RecordingHost host;
  BuiltInTexts builtIn;
  TempDir dir;
};

CPartObj_Part* FindPart(Document& doc, const std::string& name) {
  for (const auto& layer : doc.Layers)
    for (const auto& object : layer->Objects)
      if (object->HasTag(tags::kPart) && object->GetLongName() == name)
        return static_cast<CPartObj_Part*>(object.get());
  return nullptr;
}

bool PlausibleParts(const Document& doc) {
  for (const auto& layer : doc.Layers)
    for (const auto& object : layer->Objects)
      if (object->HasTag(tags::kPart) &&
          (!std::isfinite(object->ResultTmax) || object->ResultTmax <= -273.15 || object->ResultTmax > 2000))
        return false;
  return true;
}

}  // namespace

// Every number of the part dialog, typed on the part of a small board (its thermal
// resistances with the thermal-circuit model chosen): Apply refuses it naming its
// label, or the board takes it and calculates to temperatures a board can have. The
// calculation never refuses what the dialog took, and no solver code is what the user
// reads first.
TEST_F(ValueFieldsOnABoard, EachPartFieldIsRefusedByLabelOrCalculates) {
  host.language = 1;
  std::string calculated;
  for (const PartField& field : PartFields()) {
    if (field.type != PartValueType::Real || field.field == 0) continue;
    const bool circuit = field.use == PartValueUse::CircuitModel;
    for (const char* text : {"nan", "-1", "0", "1e-15", "2e4", "2e6", "1e300"}) {
      const std::string label = field.rule.label.Text();
      SCOPED_TRACE(label + " = " + text);
      ResetProcessState();
      Document doc;
      ASSERT_TRUE(MakeBoard(doc));
      RecordingDialogServices services(doc);
      CPartObj_Part* part = FindPart(doc, "U1");
      ASSERT_NE(part, nullptr);
      PartModifyForm form;
      form.Show(*part, doc);
      form.form.SetChecked(part_ids::kConductionModel, !circuit);
      form.form.SetChecked(part_ids::kCircuitModel, circuit);
      form.ApplyEnableRule();
      form.form.TypeText(field.field, text);
      if (!form.Apply(doc, services)) {
        ASSERT_EQ(services.messages.size(), 1u);
        EXPECT_EQ(services.messages[0].rfind(label + ": ", 0), 0u) << services.messages[0];
        continue;
      }
      const RunOutcome outcome = CalculateProject(doc, RunOptions());
      if (outcome.Solved()) {
        // A heat no part of 10 mm survives, or a body that lets no heat through, is
        // calculated as it is (and told as too hot a result): a temperature all the same.
        const double hottest = part->ResultTmax;
        EXPECT_TRUE(CalculableTemperature(hottest)) << hottest;
        calculated += " " + label + " = " + text + (PlausibleParts(doc) ? "" : " (above 2000 \u00b0C)") + ";";
        continue;
      }
      // A part smaller than the grid can hold is a matter of the grid, not of the field:
      // the calculation names the part and what to do, in words.
      const std::string said = ConsoleText(outcome.Said);
      EXPECT_NE(said.find("U1 and its heat of 1 W would be lost"), std::string::npos) << said;
      EXPECT_EQ(said.find("FE9"), std::string::npos) << said;
    }
  }
  std::printf("calculated:%s\n", calculated.c_str());
}

// A project file holding what the part dialog refuses is refused before the solver,
// naming the part, the field's label and the dialog that corrects it.
TEST_F(ValueFieldsOnABoard, APartValueOfTheFileTheDialogRefusesIsRefusedByLabelBeforeTheSolver) {
  host.language = 1;
  struct Case {
    const char* what;
    std::function<void(CPartObj_Part&)> set;
    const char* label;
  };
  const Case cases[] = {
      {"theta jc-top 0", [](CPartObj_Part& p) { p.ModeHeat = 1, p.ParameterThetaJT = 0; }, "\u03b8jctop"},
      {"theta jb 0", [](CPartObj_Part& p) { p.ModeHeat = 1, p.ParameterThetaJB = 0; }, "\u03b8jb"},
      {"theta jc-top 1e-15", [](CPartObj_Part& p) { p.ModeHeat = 1, p.ParameterThetaJT = 1e-15; }, "\u03b8jctop"},
      {"thickness 0", [](CPartObj_Part& p) { p.WidthZ = 0; }, "Thickness"},
      {"thickness 2e4", [](CPartObj_Part& p) { p.WidthZ = 2e4; }, "Thickness"},
      {"heat 2e6", [](CPartObj_Part& p) { p.ParameterHEAT = 2e6; }, "Heat source"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetProcessState();
    Document doc;
    ASSERT_TRUE(MakeBoard(doc));
    CPartObj_Part* part = FindPart(doc, "U1");
    ASSERT_NE(part, nullptr);
    c.set(*part);
    const RunOutcome outcome = CalculateProject(doc, RunOptions());
    ASSERT_FALSE(outcome.Solved());
    const std::string said = ConsoleText(outcome.Said);
    EXPECT_NE(said.find("U1, " + std::string(c.label) + " = "), std::string::npos) << said;
    EXPECT_NE(said.find("Parts (modify)"), std::string::npos) << said;
    EXPECT_EQ(said.find("FE9"), std::string::npos) << said;
  }
}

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

namespace {

// A numeric field of the board dialog or of the Gerber page: typed with a text on the
// four-layer example (its first layer holding a track and its drill page two holes) and
// taken as the dialog's OK or the page's Apply takes it. False when it was refused.
struct BoardField {
  std::string label;
  std::function<bool(Document&, RecordingDialogServices&, const std::string&)> typeAndApply;
};

// What the fields take of NaN, -1, 0 and 1e300, and why the board then has a result that
// can be right. Every other value is refused naming the field.
struct Taken {
  const char* label;
  const char* text;
  const char* why;
};
const Taken kTaken[] = {
    {"Insulation thickness below L1", "0", "the copper of L1 and L2 touch: one thicker copper, as built"},
    {"L1 Wiring pattern coverage ratio", "0", "a layer without copper: only the insulation conducts"},
    {"Offset X", "-1", "the track moves 1 mm to the left, still on the board"},
    {"Offset X", "0", "the track stays where the file puts it"},
    {"Offset Y", "-1", "the track moves 1 mm down, half of it off the board: that half is not counted"},
    {"Offset Y", "0", "the track stays where the file puts it"},
    {"Rotation", "-1", "the track turns by 1 degree, still on the board"},
    {"Rotation", "0", "the track stays as the file draws it"},
    {"Thickness of plating(via)", "0", "holes without plating: no copper through the board there"},
    {"Width between grids", "1e300", "the drawing grid only: no calculation reads it"},
    // An offset or turn is any number: the track lies where it takes it, and copper beyond
    // the board is not counted, as on a board the file was not drawn for.
    {"Offset X", "1e300", "the track lies beyond the board: a board without it"},
    {"Offset Y", "1e300", "the track lies beyond the board: a board without it"},
    {"Rotation", "1e300", "the track turns by some angle and is calculated as it then lies"},
};

BoardField BoardDialogField(const std::string& label, int id) {
  return {label, [id](Document& doc, RecordingDialogServices& services, const std::string& text) {
            const EnvSettings env;
            BoardDialogEnd end = BoardDialogEnd::Cancel;
            RunBoardCommand(doc, nullptr, env, services, [&](BoardForm& form) {
              form.form.TypeText(id, text);
              // The dialog's change handlers, as typing calls them.
              if (id == board_ids::kSizeX || id == board_ids::kSizeY) form.OnSizeChanged();
              if (id == board_ids::kThickness) form.OnThicknessChanged();
              if (id == board_ids::kBaseThickness) form.OnBaseThicknessChanged();
              if (id >= board_ids::kThicknessEdit && id < board_ids::kThicknessUnit) form.OnBandChanged();
              return end = ConfirmBoardForm(form, services);
            });
            return end != BoardDialogEnd::Refused;
          }};
}

// The page's fields as the board shows them, one of them typed.
BoardField GerberPageField(const std::string& label, std::optional<std::string> GerberTypedFields::*field) {
  return {label, [field](Document& doc, RecordingDialogServices& services, const std::string& text) {
            GerberTypedFields typed{"0", "0", "0", "100", "80", "2", "35"};
            typed.*field = text;
            GerberPage drillPage(doc, services, GerberPageKind::Drill);
            drillPage.SetSelected({true});
            typed.narrowestHoleRadiusUm = drillPage.NarrowestSelectedHoleRadius() * 1000;
            if (const auto refused = CheckGerberFields(typed)) {
              services.ShowMessage(refused->message);
              return false;
            }
            const BoardFields board{ReadReal(*typed.boardX), ReadReal(*typed.boardY), ReadReal(*typed.meshSize)};
            if (field == &GerberTypedFields::plating) {
              DrillFields drill;
              drill.board = board;
              drill.plating = ReadReal(*typed.plating) / 1000;  // typed in micrometres
              drillPage.ApplyDrill(drill, false);
            } else {
              GerberPage page(doc, services, GerberPageKind::Wiring);
              page.SetSelected({true});
              WiringFields wiring;
              wiring.offsetX = ReadReal(*typed.offsetX);
              wiring.offsetY = ReadReal(*typed.offsetY);
              wiring.rotation = ReadReal(*typed.rotation);
              wiring.board = board;
              page.ApplyWiring(wiring, false);
            }
            return true;
          }};
}

}  // namespace

TEST_F(ValueFieldsOnABoard, EachBoardAndGerberFieldIsRefusedByLabelOrCalculates) {
  host.language = 1;
  using namespace board_ids;
  const BoardField fields[] = {
      BoardDialogField("X-direction", kSizeX),
      BoardDialogField("Y-direction", kSizeY),
      BoardDialogField("Thickness", kThickness),
      BoardDialogField("Base layer thickness", kBaseThickness),
      BoardDialogField("Mesh size", kMeshSize),
      BoardDialogField("Width between grids", kGridWidth),
      BoardDialogField("Wiring thickness of L1", kThicknessEdit + 0),
      BoardDialogField("Insulation thickness below L1", kThicknessEdit + 1),
      BoardDialogField("L1 Wiring pattern coverage ratio", kCoverageEdit + 0),
      GerberPageField("Offset X", &GerberTypedFields::offsetX),
      GerberPageField("Offset Y", &GerberTypedFields::offsetY),
      GerberPageField("Rotation", &GerberTypedFields::rotation),
      GerberPageField("Size of PCB X", &GerberTypedFields::boardX),
      GerberPageField("Size of PCB Y", &GerberTypedFields::boardY),
      GerberPageField("Mesh size", &GerberTypedFields::meshSize),
      GerberPageField("Thickness of plating(via)", &GerberTypedFields::plating),
  };
  for (const BoardField& field : fields) {
    for (const char* text : {"nan", "-1", "0", "1e300"}) {
      SCOPED_TRACE(field.label + " = " + text);
      const Taken* taken = nullptr;
      for (const Taken& t : kTaken)
        if (field.label == t.label && std::string(text) == t.text) taken = &t;
      ResetProcessState();
      InstallArtworkObjects();
      Document doc;
      ASSERT_TRUE(LoadFourLayerBoardWithArtwork(doc));
      RecordingDialogServices services(doc);
      const double baseBefore = doc.Settings.Dialog_LayerTY;
      if (!field.typeAndApply(doc, services, text)) {
        EXPECT_FALSE(taken) << "refused: " << taken->why;
        // The base thickness is kept for the next board as it is typed: only a usable one.
        EXPECT_EQ(doc.Settings.Dialog_LayerTY, baseBefore);
        ASSERT_EQ(services.messages.size(), 1u);
        EXPECT_EQ(services.messages[0].rfind(field.label + ": ", 0), 0u) << services.messages[0];
        continue;
      }
      EXPECT_TRUE(taken) << "taken, and the table does not say why it can be right";
      const RunOutcome outcome = CalculateProject(doc, RunOptions());
      EXPECT_TRUE(outcome.Solved()) << ConsoleText(outcome.Said);
      EXPECT_TRUE(PlausibleParts(doc));
    }
  }
  SetArtworkFactory(nullptr);
}
