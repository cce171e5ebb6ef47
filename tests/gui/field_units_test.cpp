// Every number field of the dialogs, as the running program lays them out: the unit
// beside the field is the unit the field's value is read in. The plating of a via is
// read in micrometres wherever it is typed.
#include <gtest/gtest.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <functional>
#include <string>
#include <vector>

#include "forms/enclosure_form.h"
#include "forms/environment_form.h"
#include "forms/heat_sink_form.h"
#include "forms/material_form.h"
#include "forms/part_forms.h"
#include "forms/via_forms.h"
#include "forms/wiring_forms.h"
#include "gui/app/main_frame.h"
#include "gui/dialogs/edit_dialogs.h"
#include "gui/dialogs/enclosure_dialog.h"
#include "gui/dialogs/environment_dialog.h"
#include "gui/dialogs/gerber_dialog.h"
#include "gui/dialogs/gerber_drill_page.h"
#include "gui/dialogs/gerber_page_panel.h"
#include "gui/dialogs/heat_sink_dialog.h"
#include "gui/dialogs/material_dialog.h"
#include "gui/dialogs/part_dialogs.h"
#include "gui/dialogs/via_dialogs.h"
#include "gui/dialogs/wiring_dialogs.h"
#include "tests/gui/main_frame_fixture.h"

namespace {

class FieldUnits : public MainFrameTest {};

// The text the layout puts after the field in its row, past the other fields of the
// row (X and Y share a unit): its unit, or nothing.
std::string UnitBeside(wxWindow* field) {
  // A null field gives a null row. The bracketed texts match no expected unit, so a missing field
  // fails even where the expected unit is empty.
  wxSizer* row = field ? field->GetContainingSizer() : nullptr;
  if (!row) return "(no field)";
  const wxSizerItemList& items = row->GetChildren();
  for (auto it = items.begin(); it != items.end(); ++it) {
    if ((*it)->GetWindow() != field) continue;
    // Goes on with the same iterator, so only items after the field count and a label in front of
    // it is passed over. In a row of X field, Y field, "mm", the search from X skips Y and returns
    // "mm".
    for (++it; it != items.end(); ++it) {
      // Spacers and nested sizers have no window; the cast of their null pointer gives null and
      // they are skipped like the other fields.
      if (auto* text = dynamic_cast<wxStaticText*>((*it)->GetWindow())) return text->GetLabel().utf8_string();
    }
    // The field was found but no text follows it, which is the right result for a number without a
    // unit.
    return {};
  }
  return "(not in its row)";
}

// One expectation: the dialog name is the key that dialogOf looks up, and the id is searched for
// within that dialog only, since ids are given per dialog.
struct FieldUnit {
  const char* dialog;
  int id;
  std::string unit;  // as shown in English; "" for a number of no unit
};

}  // namespace

TEST_F(FieldUnits, EachNumberFieldShowsTheUnitItIsReadIn) {
  EditDialogSet& edits = *frame_->editDialogs();
  // These two are built here from the document's settings and serve every row that names them; the
  // other dialogs are reached through the frame.
  CDialogEnv environment(frame_, EnvironmentValuesOf(frame_->doc.Settings));
  CDialogMATE material(frame_, MaterialValuesOf(frame_->doc.Settings));
  // The return type is spelled out because the branches yield different dialog classes, which all
  // have to come back as references to their common window base.
  const std::function<wxWindow&(const std::string&)> dialogOf = [&](const std::string& name) -> wxWindow& {
    if (name == "part") return edits.partsNew();
    if (name == "via") return edits.viaNew();
    if (name == "wiring") return edits.wiringNew();
    if (name == "heat sink") return edits.heatSink();
    if (name == "enclosure") return edits.enclosure();
    if (name == "environment") return environment;
    if (name == "material") return material;
    // Reached by "drill page" and also by any name not listed above, so a new dialog needs its own
    // branch before its rows are added.
    return frame_->gerberDialog()->drillPage();
  };
  const std::string degrees = "℃";
  // Units are compared as exact UTF-8 text: the wiring rate expects the full-width percent sign,
  // and an ASCII one would fail.
  const std::vector<FieldUnit> fields = {
      {"part", part_ids::kHeat, "W"},
      {"part", part_ids::kConductivity, "W/(m*K)"},
      {"part", part_ids::kThetaJT, "K/W"},
      {"part", part_ids::kThetaJB, "K/W"},
      {"part", part_ids::kContactResistance, "K/W"},
      {"part", part_ids::kAllowableTemperature, degrees},
      {"part", part_ids::kEmissivity, ""},
      {"part", part_ids::kCorrection, ""},
      {"part", part_ids::kSizeX, "mm"},
      {"part", part_ids::kSizeZ, "mm"},
      {"via", via_ids::kDiameter, "mm"},
      {"via", via_ids::kPlating, "μm"},
      {"via", via_ids::kSizeX, "mm"},
      {"drill page", gerber_ids::kPlating, "μm"},
      {"drill page", gerber_ids::kOffsetX, "mm"},
      {"drill page", gerber_ids::kMeshSize, "mm"},
      {"wiring", wiring_ids::kRate, "％"},
      {"heat sink", heat_sink_ids::kSizeX, "mm"},
      {"heat sink", heat_sink_ids::kDistance, "mm"},
      {"heat sink", heat_sink_ids::kConductivity, "W/(m*K)"},
      {"heat sink", heat_sink_ids::kFinWidth, "mm"},
      {"heat sink", heat_sink_ids::kWindVelocity, "m/s"},
      {"heat sink", heat_sink_ids::kResistance, "K/W"},
      {"heat sink", heat_sink_ids::kInletTemperature, degrees},
      {"enclosure", enclosure_ids::kSizeX, "mm"},
      {"enclosure", enclosure_ids::kWallThickness, "mm"},
      {"enclosure", enclosure_ids::kWallConductivity, "W/(m*K)"},
      {"enclosure", enclosure_ids::kVentArea, "m²"},
      {"enclosure", enclosure_ids::kVentVelocity, "m/s"},
      {"enclosure", enclosure_ids::kOtherHeat, "W"},
      {"environment", environment_ids::kAmbient, degrees},
      {"environment", environment_ids::kWindVelocity, "m/s"},
  };
  for (const FieldUnit& f : fields) {
    // Adds the dialog name and id to a failure message, as the comparison alone would show just
    // two units.
    SCOPED_TRACE(std::string(f.dialog) + " " + std::to_string(f.id));
    wxWindow& dialog = dialogOf(f.dialog);
    // EXPECT rather than ASSERT, so one wrong unit does not hide those in later rows.
    EXPECT_EQ(UnitBeside(dialog.FindWindow(f.id)), f.unit);
  }
}
