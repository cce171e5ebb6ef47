#include "forms/library_parts.h"

#include <algorithm>
#include <unordered_set>

#include "library/csv_library.h"
#include "library/library_import.h"
#include "model/document.h"
#include "model/host.h"
#include "model/number_format.h"
#include "model/obj_component.h"
#include "model/object_commands.h"
#include "model/object_creation.h"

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

// The row's number in a column; the default for a missing column or an empty value.
double Number(const CsvLibrary& lib, int column, int row, double fallback) {
  const std::string& text = lib.Value(column, row);
  return column < 0 || text.empty() ? fallback : ParseLeadingReal(text);
}

void FillPart(CPartObj_Part& part, const CsvLibrary& lib, const PartColumns& c, int row, int model) {
  part.ParameterCAP = Number(lib, c.conductivity, row, 5);
  part.ParameterThetaJT = Number(lib, c.thetaJc, row, 1);
  part.ParameterThetaJB = Number(lib, c.thetaJb, row, 1);
  part.ParameterRADRAT = Number(lib, c.emissivity, row, 0.9);
  part.ParameterSTSNTK = Number(lib, c.contact, row, 0);
  part.ParameterLIMITT = Number(lib, c.allowable, row, 100);
  part.ParameterHOSEI = Number(lib, c.correction, row, 1);
  part.ModeHeat = model == kThermalResistance ? 1 : 0;
  part.WidthX = Number(lib, c.x, row, 0);
  part.WidthY = Number(lib, c.y, row, 0);
  part.WidthZ = Number(lib, c.z, row, 0);
  part.ParameterUSEHEAT = 0;
  part.ParameterHEAT = 0;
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
