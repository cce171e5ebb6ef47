// Every number field of the dialogs that edit a board's objects and settings, typed at
// the bound of what the calculation can take and just beyond it: the bound is taken,
// the value beyond is refused by the field's label in the dialog, with a sentence that
// states the bound. A value edited in several places (a part's in its dialog, the parts
// list and the CSV library) is refused in each with the same sentence. The bounds are
// written here as the physics of a board gives them, not read from the program.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "forms/enclosure_form.h"
#include "forms/environment_form.h"
#include "forms/form_state.h"
#include "forms/gerber_page.h"
#include "forms/heat_sink_form.h"
#include "forms/library_parts.h"
#include "forms/material_form.h"
#include "forms/part_forms.h"
#include "forms/part_values.h"
#include "forms/parts_list_rows.h"
#include "forms/parts_list_table.h"
#include "forms/via_forms.h"
#include "forms/wiring_forms.h"
#include "library/csv_library.h"
#include "model/document.h"
#include "model/obj_component.h"
#include "model/obj_cooling.h"
#include "tests/support/built_in_texts.h"
#include "tests/support/recording_dialog_services.h"
#include "tests/support/recording_host.h"
#include "tests/support/test_board.h"

namespace {

// What the dialog says of a text typed into the field: its refusal, or none.
using Check = std::function<std::optional<std::string>(const std::string&)>;

struct BoundRow {
  std::string place;  // the dialog or list
  std::string value;  // what it edits; rows of one value share their sentence
  std::string label;  // as the refusal names the field
  std::string at, beyond;
  std::string bound;  // as the sentence states it
  Check check;
};

std::optional<std::string> Said(const std::optional<FieldRefusal>& refused) {
  if (!refused) return std::nullopt;
  return refused->message.Text();
}

class NumberBounds : public ::testing::Test {
 protected:
  NumberBounds() {
    AddLayerStack(doc, 2);
    doc.Settings.CurLayer = 0;
    doc.Settings.Dialog_LayerDX = doc.Settings.Dialog_LayerDY = 60;
    host.language = 1;
  }

  // The part dialog with the thermal-circuit model chosen, so that every value is in use.
  Check PartField(int id) {
    return [id](const std::string& text) {
      PartCreateForm form;
      form.Fill(BoardSettings{});
      form.form.SetChecked(part_ids::kUseHeat, true);
      form.form.SetChecked(part_ids::kConductionModel, false);
      form.form.SetChecked(part_ids::kCircuitModel, true);
      form.ApplyEnableRule();
      form.form.TypeText(part_ids::kName, "U1");
      form.form.TypeText(id, text);
      // The conductivity is checked whichever model is chosen.
      return Said(form.CheckFields());
    };
  }

  // The parts list's cell of `column` of a part's row, edited.
  Check ListCell(const char* column) {
    return [this, column](const std::string& text) -> std::optional<std::string> {
      std::vector<PartsListRow> rows = BuildPartsListRows(doc, false, 1);
      std::vector<PartsListColumn> columns = PartsListColumnRows(1);
      for (PartsListColumn& shown : columns) shown.visible = 1;
      PartsListTable table(columns, rows);
      table.SetFlags({true});
      if (!table.OpenEdit(0, table.VisiblePosition(column))) return "not editable";
      if (const auto refused = table.EditRefusal(text)) return refused->Text();
      return std::nullopt;
    };
  }

  // A CSV library row whose column `column` holds the text, made into a part.
  Check CsvColumn(const std::string& column) {
    return [this, column](const std::string& text) -> std::optional<std::string> {
      CsvLibrary lib;
      lib.LoadBytes("partname,x,y,z," + column + "\nIC1,5,5,1," + text + "\n");
      LibraryPartOrder order;
      order.picked = {"IC1"};
      order.thermalModel = kThermalConduction;
      Messages said;
      const std::vector<CPartObj*> made = CreatePartsFromLibrary(doc, lib, order, said);
      if (made.empty()) return said.empty() ? "nothing made" : said[0].text;
      return std::nullopt;
    };
  }

  Check SinkField(int id) {
    return [this, id](const std::string& text) {
      CPartObj_Cool& sink = static_cast<CPartObj_Cool&>(AddObject(doc, 0, "COOL", "HS", 0, 0, 20, 20, 0, 5));
      sink.CoolType = 2;  // a plate fin shows every value field
      sink.SpecifyR = 1;
      sink.UseTemperature = 2;
      sink.CoolCap = 200;
      sink.Radiation = 0.8;
      sink.Hosei = 1;
      sink.FinD = 1;
      sink.FinH = 3;
      sink.FinV = 2;
      sink.FinR = 0.3;
      sink.Temperature = 30;
      sink.FinN = 2;
      HeatSinkForm form;
      form.SetCurrent(&sink);
      form.Fill(doc);
      form.form.TypeText(id, text);
      const auto said = Said(form.CheckFields());
      doc.Layers[0]->DetachObject(doc.Layers[0]->GetObjectCount() - 1);
      return said;
    };
  }

  // The enclosure dialog over the 60 x 60 mm board, 100 x 100 x 50 mm with walls of
  // 2 mm: 0.04 m² of walls.
  Check EnclosureField(int id) {
    return [this, id](const std::string& text) {
      BoardSettings& s = doc.Settings;
      s.Case_Use = 1;
      s.Case_DX = s.Case_DY = 100;
      s.Case_DZ = 50;
      s.Case_BD = 2;
      s.Case_OX = s.Case_OY = s.Case_OZ = 15;
      s.Case_HR = 0.3;
      s.Case_HA = s.Case_OH = 0;
      EnclosureForm form;
      form.Open(doc);
      form.form.TypeText(id, text);
      return Said(form.CheckFields());
    };
  }

  static Check EnvironmentField(int id) {
    return [id](const std::string& text) {
      BoardSettings forced;
      forced.CoolingType = 1;
      EnvironmentForm form(EnvironmentValuesOf(forced));
      form.form.TypeText(id, text);
      return Said(form.CheckFields());
    };
  }

  static Check MaterialField(int id) {
    return [id](const std::string& text) {
      MaterialForm form(MaterialValuesOf(BoardSettings{}));
      form.form.TypeText(id, text);
      return Said(form.CheckFields());
    };
  }

  // The via dialog: one via of 0.3 mm in a 100 x 100 mm block, unless typed otherwise.
  static Check ViaField(int id) {
    return [id](const std::string& text) {
      ViaCreateForm form;
      for (const auto& [field, typed] : std::map<int, std::string>{{via_ids::kSizeX, "100"},
                                                                   {via_ids::kSizeY, "100"},
                                                                   {via_ids::kCountX, "1"},
                                                                   {via_ids::kCountY, "1"},
                                                                   {via_ids::kDiameter, "0.3"},
                                                                   {via_ids::kPlating, "1"}})
        form.form.TypeText(field, typed);
      form.form.TypeText(id, text);
      return Said(form.CheckFields());
    };
  }

  // The drill page's plating, in micrometres, of rows whose narrowest hole is 0.3 mm
  // across.
  static Check DrillPlating() {
    return [](const std::string& text) -> std::optional<std::string> {
      GerberTypedFields typed{"0", "0", "0", "100", "80", "2", text};
      typed.narrowestHoleRadiusUm = 150;
      if (const auto refused = CheckGerberFields(typed)) return refused->message.Text();
      return std::nullopt;
    };
  }

  static Check WiringRate() {
    return [](const std::string& text) {
      WiringCreateForm form;
      form.form.TypeText(wiring_ids::kRate, text);
      return Said(form.CheckRate());
    };
  }

  RecordingHost host;
  BuiltInTexts builtIn;
  Document doc;
};

}  // namespace

TEST_F(NumberBounds, EachFieldTakesItsBoundAndRefusesJustBeyondItByLabel) {
  // One part on the board for the parts list.
  AddObject(doc, 0, "PART", "U1", 1, 1, 5, 5, 0, 1);
  using namespace part_ids;
  namespace keys = parts_list_keys;
  const std::vector<BoundRow> rows = {
      {"part", "part size", "Outline size X", "1e4", "10000.01", "1e+4", PartField(kSizeX)},
      {"part", "part size", "Outline size Y", "1e4", "10000.01", "1e+4", PartField(kSizeY)},
      {"part", "part size", "Thickness", "1e4", "10000.01", "1e+4", PartField(kSizeZ)},
      {"part", "heat", "Heat source", "1e6", "1000001", "1e+6", PartField(kHeat)},
      {"part", "heat", "Heat source", "-1e6", "-1000001", "-1e+6", PartField(kHeat)},
      {"part", "conductivity", "Thermal conductivity", "2e5", "200001", "2e+5", PartField(kConductivity)},
      {"part", "theta", "\u03b8jctop", "1e6", "1000001", "1e+6", PartField(kThetaJT)},
      {"part", "theta", "\u03b8jctop", "1e-6", "9.9e-7", "1e-6", PartField(kThetaJT)},
      {"part", "theta", "\u03b8jb", "1e6", "1000001", "1e+6", PartField(kThetaJB)},
      {"part", "emissivity", "Emissivity", "1", "1.001", "1", PartField(kEmissivity)},
      {"part", "contact", "Contact thermal resistance to PCB", "1e6", "1000001", "1e+6",
       PartField(part_ids::kContactResistance)},
      {"part", "correction", "Convection correction factor", "100", "100.01", "1e+2", PartField(kCorrection)},
      {"parts list", "heat", "", "1e6", "1000001", "1e+6", ListCell(keys::kHeat)},
      {"parts list", "conductivity", "", "2e5", "200001", "2e+5", ListCell(keys::kConductivity)},
      {"parts list", "emissivity", "", "1", "1.001", "1", ListCell(keys::kEmissivity)},
      {"parts list", "contact", "", "1e6", "1000001", "1e+6", ListCell(keys::kContact)},
      {"parts list", "correction", "", "100", "100.01", "1e+2", ListCell(keys::kConvection)},
      // The CSV library names the line and the column, then the part dialog's field.
      {"CSV library", "contact", "", "1e6", "1e30", "1e+6", CsvColumn("contact_thermal_resistance")},
      {"CSV library", "conductivity", "", "2e5", "200001", "2e+5", CsvColumn("thermal_conductivity")},
      {"CSV library", "emissivity", "", "1", "1.001", "1", CsvColumn("emissivity")},
      {"heat sink", "sink conductivity", "Material", "2e5", "200001", "2e+5", SinkField(heat_sink_ids::kConductivity)},
      {"heat sink", "emissivity", "Emissivity", "1", "1.001", "1", SinkField(heat_sink_ids::kEmissivity)},
      {"heat sink", "correction", "Convection correction factor", "100", "100.01", "1e+2",
       SinkField(heat_sink_ids::kCorrection)},
      {"heat sink", "air speed", "Wind velocity", "30", "30.01", "30", SinkField(heat_sink_ids::kWindVelocity)},
      {"heat sink", "sink resistance", "Thermal resistance", "1e6", "1000001", "1e+6",
       SinkField(heat_sink_ids::kResistance)},
      {"heat sink", "air", "Inlet temp.", "1000", "1000.01", "1000", SinkField(heat_sink_ids::kInletTemperature)},
      {"enclosure", "vent", "Area of vent hole", "0.04", "0.0401", "0.04", EnclosureField(enclosure_ids::kVentArea)},
      {"enclosure", "vent air speed", "Wind velocity", "30", "30.01", "30",
       EnclosureField(enclosure_ids::kVentVelocity)},
      {"enclosure", "wall", "Thermal conductivity", "2e5", "200001", "2e+5",
       EnclosureField(enclosure_ids::kWallConductivity)},
      {"enclosure", "emissivity", "Emissivity", "1", "1.001", "1", EnclosureField(enclosure_ids::kEmissivity)},
      {"enclosure", "other heat", "Other heat source", "1e6", "1000001", "1e+6",
       EnclosureField(enclosure_ids::kOtherHeat)},
      {"environment", "air", "Ambient temperature", "1000", "1000.01", "1000",
       EnvironmentField(environment_ids::kAmbient)},
      {"environment", "air speed", "Wind velocity", "30", "30.01", "30",
       EnvironmentField(environment_ids::kWindVelocity)},
      {"material", "board conductivity", "Thermal conductivity of wiring", "2e5", "200001", "2e+5",
       MaterialField(material_ids::kWiringConductivity)},
      {"material", "board conductivity", "Thermal conductivity on insulating layer", "2e5", "200001", "2e+5",
       MaterialField(material_ids::kInsulationConductivity)},
      {"material", "emissivity", "PCB Emissivity", "1", "1.001", "1", MaterialField(material_ids::kEmissivity)},
      // The hole's radius holds its plating, in micrometres in both places. A drilled hole
      // plated to its centre is a copper disc; a hollow via block's is refused as the
      // calculation refuses it (a via block is made filled by its own switch).
      {"via", "via plating", "Thickness of plating(via)", "149.9", "150", "150", ViaField(via_ids::kPlating)},
      {"drill page", "drill plating", "Thickness of plating(via)", "150", "150.1", "150", DrillPlating()},
      {"via", "vias", "Number of via X-direction", "10000", "10001", "10000", ViaField(via_ids::kCountX)},
      {"wiring", "coverage", "Wiring pattern coverage ratio", "100", "100.01", "100", WiringRate()},
  };
  std::map<std::string, std::string> sentenceOfValue;
  for (const BoundRow& row : rows) {
    SCOPED_TRACE(row.place + ": " + row.value + " " + row.at + " / " + row.beyond);
    EXPECT_EQ(row.check(row.at), std::nullopt) << "the bound is refused";
    const std::optional<std::string> refused = row.check(row.beyond);
    ASSERT_TRUE(refused) << "beyond the bound is taken";
    if (!row.label.empty()) {
      EXPECT_EQ(refused->rfind(row.label + ": ", 0), 0u) << *refused;
    }
    EXPECT_NE(refused->find(row.bound), std::string::npos) << *refused;
    // The sentence after the field's name is the same wherever the value is edited
    // (the CSV library names the line and column of the file as well).
    const std::size_t colon = refused->rfind(": ");
    const std::string sentence = refused->substr(colon == std::string::npos ? 0 : colon + 2);
    const auto [first, fresh] = sentenceOfValue.emplace(row.value + row.bound, sentence);
    // The CSV library says what a value must be rather than what to enter.
    if (!fresh && row.place != "CSV library") {
      EXPECT_EQ(sentence, first->second);
    }
  }
}
