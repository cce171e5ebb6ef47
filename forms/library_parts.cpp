#include "forms/library_parts.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "forms/form_text.h"
#include "library/csv_library.h"
#include "library/library_import.h"
#include "model/document.h"
#include "model/host.h"
#include "model/number_format.h"
#include "model/obj_component.h"
#include "model/object_commands.h"
#include "model/object_creation.h"
#include "model/value_table.h"

namespace {

// The columns a component takes its data from (the last column of each name).
struct PartColumns {
  explicit PartColumns(const CsvLibrary& lib)
      : x(lib.FindColumn("x")),
        y(lib.FindColumn("y")),
        z(lib.FindColumn("z")),
        conductivity(lib.FindColumn("thermal_conductivity")),
        thetaJc(lib.FindColumn("theta_jc")),
        thetaJb(lib.FindColumn("theta_jb")),
        emissivity(lib.FindColumn("emissivity")),
        contact(lib.FindColumn("contact_thermal_resistance")),
        allowable(lib.FindColumn("allowable_temperature")),
        correction(
            std::max(lib.FindColumn("comvection_correction_factor"), lib.FindColumn("convection_correction_factor"))),
        userDefined(lib.FindColumn("user_defined")) {}
  int x, y, z, conductivity, thetaJc, thetaJb, emissivity, contact, allowable, correction, userDefined;
};

// A column a component takes a number from, the default of a missing column or an
// empty value, and the part's member it sets.
struct NumberColumn {
  const char* name;  // as the library's header writes it
  int index;
  double fallback;
  double CPartObj_Part::*member;
};

std::vector<NumberColumn> NumberColumns(const PartColumns& c) {
  return {
      {"thermal_conductivity", c.conductivity, 5, &CPartObj_Part::ParameterCAP},
      {"theta_jc", c.thetaJc, 1, &CPartObj_Part::ParameterThetaJT},
      {"theta_jb", c.thetaJb, 1, &CPartObj_Part::ParameterThetaJB},
      {"emissivity", c.emissivity, 0.9, &CPartObj_Part::ParameterRADRAT},
      {"contact_thermal_resistance", c.contact, 0, &CPartObj_Part::ParameterSTSNTK},
      {"allowable_temperature", c.allowable, 100, &CPartObj_Part::ParameterLIMITT},
      {"convection_correction_factor", c.correction, 1, &CPartObj_Part::ParameterHOSEI},
      {"x", c.x, 0, &CPartObj_Part::WidthX},
      {"y", c.y, 0, &CPartObj_Part::WidthY},
      {"z", c.z, 0, &CPartObj_Part::WidthZ},
  };
}

// The row's number in a column; the default for a missing column or an empty value.
double Number(const CsvLibrary& lib, int column, int row, double fallback) {
  const std::string& text = lib.Value(column, row);
  return column < 0 || text.empty() ? fallback : ParseLeadingReal(text);
}

void FillPart(CPartObj_Part& part, const CsvLibrary& lib, const PartColumns& c, int row, int model) {
  for (const NumberColumn& column : NumberColumns(c))
    part.*column.member = Number(lib, column.index, row, column.fallback);
  part.ModeHeat = model == kThermalResistance ? 1 : 0;
  part.ParameterUSEHEAT = 0;
  part.ParameterHEAT = 0;
}

// The refusal of a row, naming its line in the file, the column and the field of the
// Part dialog that holds the value.
std::string RowRefusal(const CsvLibrary& lib, int row, const NumberColumn& column,
                       const std::vector<std::string>& label, const std::string& why) {
  const std::string name = column.index >= 0 && column.index < static_cast<int>(lib.ColumnNames().size())
                               ? lib.ColumnNames()[column.index]
                               : std::string(column.name);
  return FillPlaceholders(TranslateText("$CSVROWREFUSED"),
                          {std::to_string(lib.LineOf(row)), name, ValueLabelText(label), why});
}

// Why a row cannot make a component at (x, y): a number column whose text is no number,
// or a value the component's value table refuses, as the Part dialog would; empty when
// it can.
std::string CheckRow(const CsvLibrary& lib, const PartColumns& c, int row, int model, double x, double y,
                     const BoardSettings& s) {
  const std::vector<NumberColumn> columns = NumberColumns(c);
  const auto columnOf = [&](double CPartObj_Part::*member) {
    for (const NumberColumn& column : columns)
      if (column.member == member) return column;
    return NumberColumn{"", -1, 0, member};
  };
  const auto labelOf = [](double CPartObj_Part::*member) -> std::vector<std::string> {
    if (const auto* r = RowOfMember(PartValueRows(), member)) return r->label;
    for (const ValueRow<CPartObj>& r : ObjectValueRows(tags::kPart))
      if (static_cast<double CPartObj_Part::*>(r.member) == member) return r.label;
    return {};
  };
  for (const NumberColumn& column : columns) {
    const std::string& text = lib.Value(column.index, row);
    if (column.index < 0 || text.empty()) continue;
    const auto value = TryReadReal(text);
    if (!value || !std::isfinite(*value))
      return RowRefusal(lib, row, column, labelOf(column.member),
                        FillPlaceholders(TranslateText("$CSVNOTANUMBER"), {text}));
  }
  CPartObj_Part probe;
  FillPart(probe, lib, c, row, model);
  probe.PositionX = x;
  probe.PositionY = y;
  for (const ValueRow<CPartObj_Part>& r : PartValueRows()) {
    if (r.InUse(probe, s) && !ValueFits(r.kind, probe.*r.member))
      return RowRefusal(lib, row, columnOf(r.member), r.label, ValueKindSentence(r.kind));
  }
  for (const ValueRow<CPartObj>& r : ObjectValueRows(tags::kPart)) {
    const double value = probe.*r.member;
    if (ValueFits(r.kind, value)) continue;
    // The place is the layout's: the sizes of the rows before it add up to it.
    const auto member = static_cast<double CPartObj_Part::*>(r.member);
    const NumberColumn column = member == &CPartObj_Part::PositionX   ? columnOf(&CPartObj_Part::WidthX)
                                : member == &CPartObj_Part::PositionY ? columnOf(&CPartObj_Part::WidthY)
                                                                      : columnOf(member);
    return RowRefusal(lib, row, column, r.label, ValueKindSentence(r.kind));
  }
  return {};
}

// The first refusal among the rows the order makes, in the order they are made; empty
// when every row can make its component.
std::string CheckRows(const Document& doc, const CsvLibrary& lib, const LibraryPartOrder& order) {
  const PartColumns columns(lib);
  double x = 0, y = 0;
  for (const std::string& partName : order.picked) {
    for (int row : lib.RowsOf(partName)) {
      if (std::string refused = CheckRow(lib, columns, row, order.thermalModel, x, y, doc.Settings); !refused.empty())
        return refused;
      x += Number(lib, columns.x, row, 0);
      y += Number(lib, columns.y, row, 0);
    }
  }
  return {};
}

std::unordered_set<std::string> BoardNames(const Document& doc) {
  std::unordered_set<std::string> names;
  for (const auto& layer : doc.Layers) {
    for (int i = 0; i < layer->GetObjectCount(); ++i) names.insert(layer->GetObjectLongName(i));
  }
  return names;
}

void ImportItem(Document& doc, const std::string& key, const std::filesystem::path& folder,
                std::vector<CPartObj*>& made, Messages& messages) {
  std::vector<CPartObj*> objects;
  ImportLibraryPackage(doc, key, folder, messages, &objects);
  made.insert(made.end(), objects.begin(), objects.end());
}

void CreateFromCsv(Document& doc, const CsvLibrary& lib, const LibraryPartOrder& order, std::vector<CPartObj*>& made,
                   Messages& messages) {
  if (order.thermalModel == kNoThermalModel) {
    messages.Error(TranslateText("$NOTHERMALMODEL"));
    return;
  }
  CObjLayer* layer = doc.CurrentLayer();
  if (!layer) {
    messages.Error(TranslateText("$NOLAYERERR"));
    return;
  }
  // A row that would make a component no dialog makes refuses the whole order: a part
  // of it made would be a board the user did not ask for.
  if (order.thermalModel != kUserDefinedModel) {
    if (const std::string refused = CheckRows(doc, lib, order); !refused.empty()) {
      messages.Error(refused);
      return;
    }
  }
  const PartColumns columns(lib);
  std::unordered_set<std::string> taken = BoardNames(doc);
  taken.insert("");  // a new object's own name before it is named
  double layoutX = 0, layoutY = 0;
  for (const std::string& partName : order.picked) {
    for (int row : lib.RowsOf(partName)) {
      if (order.thermalModel == kUserDefinedModel) {
        const std::string& item = lib.Value(columns.userDefined, row);
        if (item.empty()) {
          messages.Error(TranslateText("$NOCABNAME"), partName);

          continue;
        }
        ImportItem(doc, TranslateText("$I/O") + "\\" + item, order.libraryFolder, made, messages);
        taken = BoardNames(doc);
        taken.insert("");
        continue;
      }
      auto* part = static_cast<CPartObj_Part*>(CObjLayer::CreateObject(doc, *layer, tags::kPart));
      if (!part) continue;
      made.push_back(part);
      FillPart(*part, lib, columns, row, order.thermalModel);
      part->PositionX = layoutX;
      part->PositionY = layoutY;
      layoutX += part->WidthX;
      layoutY += part->WidthY;
      // A component sits on the first layer and hangs below the last one.
      SeatOnLayer(doc, *layer, *part, part->WidthZ);
      const std::string base = order.reference.empty() ? partName : order.reference;
      std::string name = base;
      for (long long n = 2; taken.count(name); ++n) name = base + std::to_string(n);
      taken.insert(name);
      part->SetNames(name, name);
      part->SetProductId(partName);
    }
  }
}

}  // namespace

std::vector<CPartObj*> CreatePartsFromLibrary(Document& doc, const CsvLibrary& library, const LibraryPartOrder& order,
                                              Messages& messages) {
  std::vector<CPartObj*> made;
  if (order.mode == kUserLibraryMode) {
    for (const std::string& key : order.picked) ImportItem(doc, key, order.libraryFolder, made, messages);
  } else {
    CreateFromCsv(doc, library, order, made, messages);
  }
  return made;
}

Messages LibraryPreview::Preview(Document& doc, const CsvLibrary& library, const LibraryPartOrder& order) {
  Messages messages = Remove(doc);
  for (CPartObj* object : CreatePartsFromLibrary(doc, library, order, messages)) {
    object->SetSelect(1);
    object->IsPreview = 1;
    ids_.push_back(object->ObjectId());
  }
  doc.Changes.Commit(Change::Objects | Change::Selection);
  return messages;
}

Messages LibraryPreview::Create(Document& doc, const CsvLibrary& library, const LibraryPartOrder& order) {
  Messages messages = Remove(doc);
  CreatePartsFromLibrary(doc, library, order, messages);
  doc.Changes.Commit(Change::Objects);
  return messages;
}

Messages LibraryPreview::Remove(Document& doc) {
  const std::unordered_set<std::uint64_t> preview(ids_.begin(), ids_.end());
  ids_.clear();
  int found = 0;
  for (const auto& layer : doc.Layers) {
    for (int i = layer->GetObjectCount() - 1; i >= 0; --i) {
      const bool ours = preview.count(layer->Object(i).ObjectId()) != 0;
      layer->Object(i).isSelect = ours ? 1 : 0;
      found += ours ? 1 : 0;
    }
  }
  Messages messages;
  if (found > 0) messages = DeleteSelectedObjects(doc).messages;
  doc.Changes.Commit(Change::Objects | Change::Selection);
  return messages;
}
