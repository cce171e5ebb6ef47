/*
 * Copies each cell's conductivity triple from the property file into a per-cell array and raises
 * the triples of the material table to the largest values seen. PresetFileMaterials has to run
 * before ReadPropFile, since the maxima and the later presence check both start from the absent
 * value. PropFileWalk follows the record nesting, one method per level, and passes a PropReadStop
 * upwards; number 0 means carry on and the first other number ends the walk. ReadPropFile then
 * checks that the file materials and their cells were given.
 */
#include "solver/prop_reader.h"

#include <algorithm>
#include <cstdint>

#include "solver/be_records.h"
#include "solver/fld_writer.h"
#include "solver/listing.h"
#include "solver/messages.h"

namespace {

// Closes three levels: the material list, the blocks of a section and a cell list. Only the label
// level ends differently, with "exit".
constexpr std::int32_t kEndMark = -999;
// Mismatches beyond this many are still counted, just not listed.
constexpr int kMaxListedMismatches = 100;
constexpr std::size_t kLabelLength = 32;

PropReadStop Stop(int number, const std::string& text) {
  return {number, MessageStart("FE" + std::to_string(number)) + text};
}

PropReadStop Insufficient() { return Stop(234, "DATA IN PROP FILE IS INSUFFICIENT"); }

// Zero counts as given, because the threshold lies just below it, while a value such as -5 counts
// as absent.
bool IsPresent(double value) { return value >= kPropPresent; }

// Position of cell (i, j, k) in cell-number order, from 0.
std::size_t CellIndex(const PropReadInputs& inputs, int i, int j, int k) {
  // With im = 10 and jm = 5, cell (3, 2, 2) gives (1 * 5 + 1) * 10 + 2 = 62. The cast comes first
  // so that the products are formed in size_t and not in int. Indexes must already be within the
  // grid.
  return (static_cast<std::size_t>(k - 1) * inputs.jm + (j - 1)) * inputs.im + (i - 1);
}

// Walks the records of one file in the nesting of the format and applies them to the grid.
class PropFileWalk {
 public:
  PropFileWalk(const PropReadInputs& inputs, std::vector<double>& cells,
               const std::function<void(const std::string&)>& list)
      : inputs_(inputs), cells_(cells), list_(list) {}

  // Reads the size record, then materials until the end mark. A mismatch does not end the walk: it
  // is counted in ApplyCell and becomes stop 236 only here, after the total is listed, so one run
  // shows the mismatches of the whole file.
  PropReadStop Run(const std::string& path) {
    if (!reader_.Open(path)) return Insufficient();
    std::int32_t real_size = 0;
    if (!NextRecord() || !BeFieldCursor(record_).Int32(real_size)) return Insufficient();
    if (real_size != 4 && real_size != 8) {
      return Stop(230, "I48(" + FormatI(real_size, 2) + ") IN PROP FILE MUST BE 4 OR 8");
    }
    // Has to be set before the first cell record, since ReadCells decodes the reals with it.
    real_size_ = real_size;
    ListMismatchHead();
    for (;;) {
      std::int32_t material = 0;
      if (!NextRecord() || !BeFieldCursor(record_).Int32(material)) return Insufficient();
      if (material == kEndMark) break;
      if (PropReadStop stop = ReadMaterial(material); stop.number) return stop;
    }
    list_("        THE NUMBER OF UNMATCHED POSITION :" + FormatI(mismatches_, 10));
    if (mismatches_ > 0) {
      return Stop(236, "BOTH MAT NO.S AT SAME POSITION ARE NOT SAME IN PROP FILE AND S FILE");
    }
    return {};
  }

 private:
  // Anything but a complete record becomes false, which the callers turn into stop 234.
  bool NextRecord() { return reader_.Next(record_) == BeRecordReader::Result::kRecord; }

  void ListMismatchHead() {
    list_("     --- CHECKING UNMATCHED MAT NO.IN PROP FILE ---");
    list_("        S FILE   PROP FILE");
    list_("           MAT         MAT  BLOCK  MDR         I         J         K");
  }

  // A material may hold several sections, so labels are read until "exit". Both known labels are
  // padded to the 32 characters of the field, as the comparison covers its full width.
  PropReadStop ReadMaterial(int material) {
    static const std::string kSection = PadToWidth("cap:anisotropy", kLabelLength);
    static const std::string kExit = PadToWidth("exit", kLabelLength);
    for (;;) {
      std::string label;
      if (!NextRecord() || !BeFieldCursor(record_).Text(kLabelLength, label)) {
        return Insufficient();
      }
      if (label == kExit) return {};
      if (label != kSection) return Stop(233, "LPROP(" + label + ") IN PROP FILE IS NOT DEFINED");
      if (PropReadStop stop = ReadSection(material); stop.number) return stop;
    }
  }

  PropReadStop ReadSection(int material) {
    for (;;) {
      std::int32_t block = 0;
      if (!NextRecord() || !BeFieldCursor(record_).Int32(block)) return Insufficient();
      if (block == kEndMark) return {};
      if (block != 0) return Stop(232, "ID(" + FormatI(block, 5) + ") IN PROP FILE DOES NOT EXIST");
      if (PropReadStop stop = ReadCells(material, block); stop.number) return stop;
    }
  }

  // All seven fields are decoded before MDR is tested, so the record that closes the list must
  // carry all of them too.
  PropReadStop ReadCells(int material, int block) {
    for (;;) {
      if (!NextRecord()) return Insufficient();
      std::int32_t mdr = 0, i = 0, j = 0, k = 0;
      std::array<double, 3> values{};
      BeFieldCursor fields(record_);
      if (!fields.Int32(mdr) || !fields.Int32(i) || !fields.Int32(j) || !fields.Int32(k) ||
          !fields.Real(real_size_, values[0]) || !fields.Real(real_size_, values[1]) ||
          !fields.Real(real_size_, values[2])) {
        return Insufficient();
      }
      if (mdr == kEndMark) return {};
      if (PropReadStop stop = ApplyCell(material, block, mdr, i, j, k, values); stop.number) {
        return stop;
      }
    }
  }

  // Stores one cell's values, or passes over the record when it does not concern a file material
  // or lies outside the grid. The range tests stand before the lookups they protect: material
  // before material_kind, and i, j, k before cell_material and CellIndex.
  PropReadStop ApplyCell(int material, int block, int mdr, int i, int j, int k, const std::array<double, 3>& values) {
    if (mdr != 0) return {};
    if (material < 1 || material > inputs_.nmat || inputs_.material_kind(material) != kMaterialKindFromFile) {
      return {};
    }
    if (i < 1 || i > inputs_.im || j < 1 || j > inputs_.jm || k < 1 || k > inputs_.km) return {};
    const int cell_material = inputs_.cell_material(i, j, k);
    if (cell_material != material) {
      // The count rises before the test, so the 100th mismatch is still listed and the 101st only
      // counted.
      if (++mismatches_ <= kMaxListedMismatches) {
        list_("         " + FormatI(cell_material, 5) + "       " + FormatI(material, 5) + FormatI(block, 7) +
              FormatI(mdr, 5) + FormatI(i, 10) + FormatI(j, 10) + FormatI(k, 10));
      }
      return {};
    }
    double* cell = &cells_[3 * CellIndex(inputs_, i, j, k)];
    // A cell may be given once: one component already present marks a second record for it.
    if (std::any_of(cell, cell + 3, IsPresent)) return Stop(235, "DATA IN PROP FILE IS TOO MANY");
    // A reference into the caller's material table. If two cells of a material give 2.0 and 5.0
    // along x, the table ends with 5.0 while each cell keeps its own value.
    std::array<double, 3>& triple = inputs_.conductivity(material);
    for (int c = 0; c < 3; ++c) {
      triple[c] = std::max(triple[c], values[c]);
      cell[c] = values[c];
    }
    return {};
  }

  // The walk holds references to its three arguments and must not outlive them; ReadPropFile uses
  // it as a temporary within one statement.
  const PropReadInputs& inputs_;
  std::vector<double>& cells_;
  const std::function<void(const std::string&)>& list_;
  BeRecordReader reader_;
  std::vector<unsigned char> record_;
  int real_size_ = 8;
  long long mismatches_ = 0;
};

bool IsFileMaterial(const PropReadInputs& inputs, int m) { return inputs.material_kind(m) == kMaterialKindFromFile; }

}  // namespace

bool PresetFileMaterials(const PropReadInputs& inputs) {
  bool any = false;
  // Materials up to nfluid are fluids and keep their conductivities.
  for (int m = inputs.nfluid + 1; m <= inputs.nmat; ++m) {
    if (!IsFileMaterial(inputs, m)) continue;
    inputs.conductivity(m) = {kPropAbsent, kPropAbsent, kPropAbsent};
    any = true;
  }
  return any;
}

PropReadStop ReadPropFile(const std::string& path, const PropReadInputs& inputs, std::vector<double>& cell_conductivity,
                          const std::function<void(const std::string&)>& list) {
  // Every cell starts as absent, whatever the array held before; ApplyCell and the last check rely
  // on that.
  cell_conductivity.assign(3 * static_cast<std::size_t>(inputs.im) * inputs.jm * inputs.km, kPropAbsent);
  list(" *** PROP FILE READ (START) ***");
  if (PropReadStop stop = PropFileWalk(inputs, cell_conductivity, list).Run(path); stop.number) {
    return stop;
  }
  for (int m = inputs.nfluid + 1; m <= inputs.nmat; ++m) {
    if (!IsFileMaterial(inputs, m)) continue;
    const std::array<double, 3>& triple = inputs.conductivity(m);
    // A material without a single accepted cell record still has its preset triple and stops here.
    if (!std::all_of(triple.begin(), triple.end(), IsPresent)) {
      return Stop(231, "CONDUCTIVITY OF MAT(" + FormatI(m, 5) + ") DOES NOT EXIST IN PROP FILE");
    }
  }
  // The maxima show only that some cell of a material was given, so each grid cell of a file
  // material is checked as well. Cells whose material number is outside 1..nmat are passed over
  // before material_kind is asked.
  for (int k = 1; k <= inputs.km; ++k) {
    for (int j = 1; j <= inputs.jm; ++j) {
      for (int i = 1; i <= inputs.im; ++i) {
        const int m = inputs.cell_material(i, j, k);
        if (m < 1 || m > inputs.nmat || !IsFileMaterial(inputs, m)) continue;
        const double* values = &cell_conductivity[3 * CellIndex(inputs, i, j, k)];
        if (!std::all_of(values, values + 3, IsPresent)) return Insufficient();
      }
    }
  }
  list(" *** PROP FILE READ (END  ) ***");
  return {};
}
