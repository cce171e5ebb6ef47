// The S file's head, its materials and its grid lines.
#include <algorithm>
#include <cmath>
#include <cstdarg>

#include "model/host.h"
#include "model/import_progress.h"
#include "model/number_format.h"
#include "model/obj_component.h"
#include "model/obj_cooling.h"
#include "model/obj_polygon.h"
#include "model/obj_via_block.h"
#include "model/obj_wiring_area.h"
#include "run/solver_deck.h"
#include "model/pi.h"

namespace {

// The length is tested before a name is added, so a list may pass this by one whole name and the
// closing mark.
constexpr std::size_t kNameListLimit = 101;

// One material line of the deck before numbering: its text still holds the places
// "%s" (name list) and "%d" (material number) that numbering fills in.
struct MaterialEntry {
  // Doubles as the key for sorting and merging: entries with equal text become one material.
  std::string text;
  CPartObj* object = nullptr;
  int sub = -1;  // -1 the object itself (or the enclosure), -2 export copper, >= 0 a TIM entry
};

// The formats spell the places as "%%s" and "%%d", so this first formatting fills the three
// numbers and leaves "%s" and "%d" for FillMaterialLine.
std::string Template(const char* conductivityFormat, double rho, double cp, double k) {
  return FormatText(conductivityFormat, rho, cp, k);
}

// Puts the name list and the number into a material line. The line's own text
// never passes through a format, so names cannot act as conversions.
std::string FillMaterialLine(const std::string& text, const std::string& names, int number) {
  std::string line = text;
  const std::size_t s = line.find("%s");
  if (s != std::string::npos) line.replace(s, 2, names);
  // The search starts behind the inserted names, so a name that itself holds "%d" is not taken for
  // the number's place.
  const std::size_t d = line.find("%d", s == std::string::npos ? 0 : s + names.size());
  if (d != std::string::npos) line.replace(d, 2, std::to_string(number));
  return line;
}

// Underscores on both sides make the search match whole names: "_R1_" is not found in "_R10_".
// Once the list is full, the next name, even one already listed, adds "_etc..." a single time and
// later ones change nothing.
void AddToNameList(std::string& list, const std::string& name) {
  const std::string framed = "_" + name + "_";
  if (list.size() < kNameListLimit) {
    if (list.find(framed) == std::string::npos) list += framed;
  } else if (list.size() < 7 || list.compare(list.size() - 7, 7, "_etc...") != 0) {
    list += "_etc...";
  }
}

}  // namespace

SolverDeck::SolverDeck(Document& doc, std::FILE* file, const SolverInputOptions& options)
    : doc_(doc), file_(file), options_(options), names_(doc, options.progress) {
  // The mesh lists hold grid lines, and n lines bound n - 1 cells: 5 lines give 4.
  nx_ = static_cast<int>(doc.MeshX.size()) - 1;
  ny_ = static_cast<int>(doc.MeshY.size()) - 1;
  nz_ = static_cast<int>(doc.MeshZ.size()) - 1;
  for (const auto& layer : doc.Layers) objects_ += static_cast<long long>(layer->Objects.size());
}

// The index counts from 0. At least one stage is kept because ReportProgress divides by the
// number.
void SolverDeck::BeginStage(int index, int stages) {
  stage_ = index;
  stages_ = std::max(stages, 1);
  visited_ = 0;
  ReportProgress();
}

void SolverDeck::ReportProgress() const {
  if (!options_.progress) return;
  // A stage of several walks stands at its end after the first.
  const double within = std::min(1.0, static_cast<double>(visited_) / static_cast<double>(objects_));
  options_.progress->Report(ImportStep::Cells, (stage_ + within) / stages_);
}

// While planning, nothing reaches the file, so the same writing code can serve a dry run. A short
// write clears good_, which stays cleared here though later lines are still tried.
void SolverDeck::Text(const std::string& text) {
  if (planning_) return;
  const std::string bytes = ToCrLf(text + "\n");
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) good_ = false;
}

void SolverDeck::Line(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = FormatTextV(format, args);
  va_end(args);
  Text(text);
}

void SolverDeck::WriteHead(const std::string& stem, const std::string& propName) {
  Text("SDAT");
  Text("VORTAN  ");
  Text("          12           0           0         UTF-8");
  Text("           3");
  Text("POST");
  Text(stem);
  Text("RO");
  Text(stem + ".r");
  Text("HPT");
  Text(stem + ".hpt");
  Text("PROP");
  Text(propName);
  Text("/");
  Text("design no.1");
  Text("           1");
  Line("           %8d   %8d   %8d     1           1           0           0           0", nx_, ny_, nz_);
  Text("           0           0           0           0           0           0           0           0           0");
  Text("UNIT");
  Text("   temperature              1           1");
  Text("/");
  Text("HEATPATH");
  Text("atmosphere");
  Text("     2.000000000000000e+001");
  Text("/");
  Text("EQUA");
  Text("00001000");
  Text("HSOL");
  Text("           1");
  Text("           3           1           1");
  Text("CYCS");
  Text("          1       300");
  Text("STED");
  Text("           5           1  1.000000000000000e-010");
  Text("/");
  Text("UNDR");
  Text("           5  1.000000000000000e+000");
  Text("/");
  Text("DTSR");
  Text("           5  0.000000000000000e+000");
  Text("/");
  Text("PROPERTY");
  Text("           1");
  // Air takes material number 1, which is why NumberMaterials starts its own at 2.
  Text(
      "     1.206000000000000e+000  1.830000000000000e-005  1.007000000000000e+003  "
      "2.560000000000000e-002   " +
      SolverToken(Translated("$AIR")) + "(20\xE2\x84\x83) ! (MAT1)");
}

// Collects one entry per object, acting TIM contact and optional extra, sorts them by text and
// merges equal neighbours into one material. It also writes the results back into the document,
// and in two forms: tmp_MATID and CaseMaterialIndex hold the index from 0, objMAT the number as
// written, index + 2.
std::vector<std::string> SolverDeck::NumberMaterials() {
  const BoardSettings& s = doc_.Settings;
  const char* plain = "     %e  %e  %e  %%s ! (MAT%%d) ";
  const auto mixture = [&](double percent) { return (1 - percent / 100) * s.ZETUEN_R + percent / 100 * s.HAISEN_R; };

  std::vector<MaterialEntry> entries;
  ForEachObject([&](int l, CPartObj& object) {
    // A layer's first object is its base wiring area, its second the insulation.
    const auto& objects = doc_.Layers[l]->Objects;
    const bool first = !objects.empty() && objects[0].get() == &object;
    const bool second = objects.size() > 1 && objects[1].get() == &object;
    const double r = object.ParameterRHO;
    const double c = object.ParameterCP;
    std::string text;
    if (object.HasTag(tags::kViaBlock)) {
      const auto& via = static_cast<const CPartObj_Beer&>(object);
      // Lengths go to metres: valR1 is a diameter in mm, valR2 a wall thickness in micrometres.
      // With 0.3 and 25, r1 is 0.00015 and r2 0.000125, a ring of about 2.16e-8 m2 per hole.
      const double r1 = via.valR1 / 2000;
      const double r2 = r1 - via.valR2 * 1e-6;
      const double holes = static_cast<double>(via.numBeerX) * via.numBeerY * kPi;
      const double copper = via.Filled ? holes * r1 * r1 : holes * (r1 * r1 - r2 * r2);
      const double area = object.WidthX * object.WidthY / 1e6;
      // Conductivity through the board is weighted by area: 100 such holes in 10 x 10 mm give a
      // copper share of about 0.0216. In the plane the block counts as insulation alone.
      const double kz = copper / area * s.HAISEN_R + s.ZETUEN_R * (area - copper) / area;
      // This material spans two text lines but stays one entry, so it counts once in
      // WriteMaterials.
      text = FormatText("     %e  %e  %s  %%s ! (MAT%%d) ", r, c, "anisotropy") + "\n" +
             FormatText("     %e  %e  %e ", s.ZETUEN_R, s.ZETUEN_R, kz);
    } else if (object.HasTag(tags::kPart)) {
      text = Template(plain, r, c, static_cast<const CPartObj_Part&>(object).ParameterCAP);
    } else if (object.HasTag(tags::kCool)) {
      text = Template(plain, r, c, static_cast<const CPartObj_Cool&>(object).CoolCap);
    } else if (object.HasTag(tags::kWiringArea) || object.HasTag(tags::kPolygonWiring)) {
      if (first && object.HasTag(tags::kWiringArea) && WiringFromArtwork(l) && !options_.cfdPanelExport) {
        // The word "file" stands where the conductivity would, and the layer number, counted from
        // 1, keeps the text of different layers apart so that they never merge.
        text = FormatText("     %e  %e  file  %%sHLayer%d ! (MAT%%d) ", r, c, l + 1);
      } else {
        const double percent = object.HasTag(tags::kPolygonWiring)
                                   ? static_cast<const CPartObj_HaisenPol&>(object).valRate
                                   : static_cast<const CPartObj_HaisenBox&>(object).valRate;
        text = Template(plain, r, c, mixture(percent));
      }
    } else if (object.HasTag(tags::kInsulation)) {
      if (second && InsulationCrossed(l) && !options_.cfdPanelExport) {
        text = FormatText("     %e  %e  file  %%sZLayer%d ! (MAT%%d) ", r, c, l + 1);
      } else {
        text = Template(plain, r, c, s.ZETUEN_R);
      }
    } else {
      // Cut-outs get an entry too, but the loop after the sort drops them before they can open a
      // material.
      text = Template(plain, r, c, 0.0);
    }
    entries.push_back({text, &object, -1});
  });
  ForEachObject([&](int, CPartObj& object) {
    if (!object.HasTag(tags::kCool)) return;
    auto& sink = static_cast<CPartObj_Cool&>(object);
    for (int e = 0; e < sink.ContactCount(); ++e) {
      if (sink.UseOfContact(e).timActs) {
        // The "TIM" before the name place keeps these entries from merging with a body of equal
        // values. The contact's index travels along so that its number can be stored in objMAT.
        entries.push_back(
            {FormatText("     %e  %e  %e  TIM%%s ! (MAT%%d) ", 7870.0, 442.0, sink.objCap[e]), &object, e});
      }
    }
  });
  if (s.Case_Use) entries.push_back({Template(plain, 7870, 442, s.Case_HR), nullptr, -1});
  if (options_.cfdPanelExport) entries.push_back({Template(plain, 8880, 386, s.HAISEN_R), nullptr, -2});

  // Merging compares only with the last material, so equal texts must lie side by side. The stable
  // sort keeps names within a material in the order the entries were collected.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const MaterialEntry& a, const MaterialEntry& b) { return a.text < b.text; });

  struct Material {
    std::string text;
    std::string names;
  };
  std::vector<Material> materials;
  for (const MaterialEntry& entry : entries) {
    CPartObj* object = entry.object;
    // Leaving before a material is opened avoids one that nothing uses. A cut-out also loses its
    // part number, so that it is no part of its own.
    if (object && entry.sub == -1 && (object->HasTag(tags::kCutout) || object->HasTag(tags::kPolygonCutout))) {
      object->tmp_MATID = -2;
      object->tmp_PartID = 0;
      continue;
    }
    // An object in this mode gets no material either, but keeps its part number, unlike a cut-out.
    if (object && entry.sub == -1 && object->ModeHeat == 1) {
      object->tmp_MATID = -2;
      continue;
    }
    if (materials.empty() || materials.back().text != entry.text) materials.push_back({entry.text, ""});
    const int m = static_cast<int>(materials.size()) - 1;
    std::string name;
    if (object) {
      name = object->ShortName;
    } else if (entry.sub == -1) {
      name = Translated("$0114");
    } else {
      name = FillPlaceholders(Translated("$WPCRNAME"), {FormatText("%.16g", 100.0)});
    }
    AddToNameList(materials.back().names, SolverToken(name));
    if (entry.sub == -1 && object) {
      object->tmp_MATID = m;
    } else if (entry.sub == -1) {
      doc_.CaseMaterialIndex = m;
    } else if (entry.sub >= 0) {
      // A contact stores the written number, not the index: the first material here has m = 0 and
      // is stored as 2.
      static_cast<CPartObj_Cool*>(object)->objMAT[entry.sub] = m + 2;
    }
  }
  std::vector<std::string> lines;
  for (std::size_t m = 0; m < materials.size(); ++m)
    lines.push_back(FillMaterialLine(materials[m].text, materials[m].names, static_cast<int>(m) + 2));
  return lines;
}

void SolverDeck::WriteMaterials() {
  // Numbering runs in a dry run as well, since only Text holds back output; the material indices
  // in the document are therefore set either way.
  const std::vector<std::string> lines = NumberMaterials();
  Line("           %d", static_cast<int>(lines.size()));
  for (const std::string& line : lines) Text(line);
}

void SolverDeck::WriteGrid() {
  Text("CXYZ");
  for (const std::vector<double>* lines : {&doc_.MeshX, &doc_.MeshY, &doc_.MeshZ}) {
    // The count line stands alone: the reader starts every list on a new line.
    Text("   0");
    std::string row;
    for (std::size_t i = 0; i < lines->size(); ++i) {
      // Mesh lines are kept in mm and written in metres.
      row += FormatText(" %23.15e", (*lines)[i] / 1000);
      // Five values go on a row, and the last value closes a partial one: 12 lines give rows of 5,
      // 5 and 2. An empty list writes no row.
      if ((i + 1) % 5 == 0 || i + 1 == lines->size()) {
        Text(row);
        row.clear();
      }
    }
  }
}
