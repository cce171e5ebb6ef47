/*
 * Writes the per-part heat results as keyed records of one file. HPT_FILE_WRT is the way in: when
 * the run has not stopped and a file was asked for, it has the grid swept for each part's area and
 * box and passes them on to be written with the stored results. A record is opened by WriteKey,
 * filled with counts and values and closed by WriteEnd, so the order of the calls is the layout of
 * the file. Tables are indexed by part number with parts starting at 1, while the arrays handed to
 * the writer start at 0, hence the p - 1 shifts.
 */
#include "solver/hpt_file.h"

#include <algorithm>

#include "solver/context.h"
#include "solver/messages.h"
#include "solver/phases.h"
#include "solver/result_file.h"

namespace {

constexpr std::size_t kNameLength = 1024;
constexpr std::size_t kPhenomenonNameLength = 20;
// Indexed by the same k as a part's balance entries, so the order here must follow theirs.
const char* const kPhenomenonNames[kHeatPhenomenonCount] = {"heat transfer", "heat source(V)", "thermal circuit"};

// Null when the table ends before this part, which the callers write as a count of zero. Only the
// upper end is tested, so part must not be negative.
template <typename T>
const T* PartEntry(const std::vector<T>& table, int part) {
  return part < static_cast<int>(table.size()) ? &table[part] : nullptr;
}

// The values of parts 1..parts of a table indexed by part number.
std::vector<double> PartValues(const std::vector<double>& table, int parts) {
  // Parts beyond the end of the table keep 0: with 4 parts and a table of size 3, values 0 and 1
  // come from table[1] and table[2], and the last two stay 0.
  std::vector<double> values(parts, 0.0);
  for (int p = 1; p <= parts && p < static_cast<int>(table.size()); ++p) values[p - 1] = table[p];
  return values;
}

void WriteKeyInt(FldWriter& w, const char* key, std::int32_t value) {
  w.WriteKey(key);
  w.WriteInt(value);
  w.WriteEnd();
}

// A count, then one real item per column of the per-part rows.
template <std::size_t kColumns>
void WritePartColumns(FldWriter& w, int parts, const std::vector<std::array<double, kColumns>>& rows) {
  // Row p is read at index p, so rows must hold parts + 1 entries. With 2 parts and 3 columns this
  // gives the count 2 and then three items of two reals.
  w.WriteInt(parts);
  std::vector<double> column(parts);
  for (std::size_t c = 0; c < kColumns; ++c) {
    for (int p = 1; p <= parts; ++p) column[p - 1] = rows[p][c];
    w.WriteReals(column.data(), column.size());
  }
}

// Both records walk the same neighbour lists in the same order; heat selects the key and the
// values that follow each neighbour's number.
void WriteBetweenParts(FldWriter& w, const SolverContext& ctx, bool heat) {
  const int parts = ctx.parts.count;
  w.WriteKey(heat ? "HBAL_BTW_PARTS" : "TEMP_BTW_PARTS");
  w.WriteInt(parts);
  for (int p = 1; p <= parts; ++p) {
    const std::vector<WallNeighbour>* neighbours = PartEntry(ctx.results.neighbours, p);
    // The count is written for a part without an entry too, so that the p-th list in the record is
    // still the one of part p.
    w.WriteInt(neighbours ? static_cast<std::int32_t>(neighbours->size()) : 0);
    if (!neighbours) continue;
    for (const WallNeighbour& n : *neighbours) {
      w.WriteInt(n.part);
      if (heat) {
        // The third value is the net heat: 5 in and 2 out give 3.
        const double values[3] = {n.in, n.out, n.in - n.out};
        w.WriteReals(values, 3);
      } else {
        const double values[4] = {n.area, n.wall_temperature[0], n.wall_temperature[1], n.wall_temperature[2]};
        w.WriteReals(values, 4);
      }
    }
  }
  w.WriteEnd();
}

void WritePartBalances(FldWriter& w, const SolverContext& ctx) {
  const int parts = ctx.parts.count;
  w.WriteKey("HBAL_PARTS");
  w.WriteInt(parts);
  for (int p = 1; p <= parts; ++p) {
    const auto* balance = PartEntry(ctx.results.balance, p);
    // The count stands before the rows in the record, so the flagged entries are counted ahead.
    // The test must stay the same as the one in the loop below, or the count would not match the
    // rows written.
    const int flagged = balance ? static_cast<int>(std::count_if(balance->begin(), balance->end(),
                                                                 [](const PhenomenonHeat& h) { return h.flag == 1; }))
                                : 0;
    w.WriteInt(flagged);
    if (!balance) continue;
    for (int k = 0; k < kHeatPhenomenonCount; ++k) {
      const PhenomenonHeat& h = (*balance)[k];
      if (h.flag != 1) continue;
      w.WriteText(kPhenomenonNames[k], kPhenomenonNameLength);
      const double values[3] = {h.in, h.out, h.dif};
      w.WriteReals(values, 3);
    }
  }
  w.WriteEnd();
}

void WriteHptFile(SolverContext& ctx, const PartPositions& positions) {
  SolverResultFile file(ctx, ctx.hpt_file.path, "BRNC-HPT", 3);
  // The caller has already tested for a stop, so this catches one raised while the file was being
  // opened; no record is written then.
  if (ctx.Stopped()) return;
  FldWriter& w = file.writer();
  const int parts = ctx.parts.count;
  const MaterialTable& materials = ctx.materials;

  w.WriteKey("Application");
  w.WriteText("VORTAN", 8);
  w.WriteEnd();
  WriteKeyInt(w, "ApplicationVersion", 12);
  WriteKeyInt(w, "ReleaseDate", kSolverReleaseDate);
  w.WriteKey("Encoding");
  w.WriteText("UTF-8", 32);
  w.WriteEnd();
  w.WriteKey("Atmosphere");
  w.WriteReal(ctx.run.ATEMP);
  w.WriteEnd();
  WriteKeyInt(w, "NumberOfMaterials", materials.count);
  w.WriteKey("NameOfMaterials");
  w.WriteInt(materials.count);
  for (int m = 1; m <= materials.count; ++m) w.WriteText(materials.names[m], kNameLength);
  w.WriteEnd();
  WriteKeyInt(w, "NumberOfParts", parts);
  w.WriteKey("MatAndNameOfParts");
  w.WriteInt(parts);
  // These two tables are read without a length test, unlike the volumes, so both must reach index
  // parts.
  for (int p = 1; p <= parts; ++p) {
    w.WriteInt(ctx.parts.materials[p]);
    w.WriteText(ctx.parts.names[p], kNameLength);
  }
  w.WriteEnd();
  w.WriteKey("VolumeOfParts");
  w.WriteInt(parts);
  const std::vector<double> volumes = PartValues(ctx.parts.volumes, parts);
  w.WriteReals(volumes.data(), volumes.size());
  w.WriteEnd();
  w.WriteKey("AreaOfParts");
  w.WriteInt(parts);
  const std::vector<double> areas = PartValues(positions.area, parts);
  w.WriteReals(areas.data(), areas.size());
  w.WriteEnd();

  std::vector<std::array<double, 6>> centre_and_size(parts + 1);
  for (int p = 1; p <= parts; ++p) {
    const std::array<double, 6>& box = positions.box[p];
    for (int a = 0; a < 3; ++a) {
      // A box holds min and max in pairs, at 2a and 2a + 1 for axis a. The row becomes the three
      // centres followed by the three sizes: x from 2 to 6 gives centre 4 in column 0 and size 4
      // in column 3.
      centre_and_size[p][a] = (box[2 * a + 1] + box[2 * a]) * 0.5;
      centre_and_size[p][3 + a] = box[2 * a + 1] - box[2 * a];
    }
  }
  w.WriteKey("PositionOfParts");
  WritePartColumns(w, parts, centre_and_size);
  w.WriteEnd();
  // A steady calculation is cycle 1 at time 0.
  w.WriteKey("Cycle");
  w.WriteInt(1);
  w.WriteReal(0.0);
  w.WriteEnd();

  WriteBetweenParts(w, ctx, true);
  WriteBetweenParts(w, ctx, false);
  WritePartBalances(w, ctx);

  // Worked on as a copy, so the stored statistics keep their length. The resize gives parts
  // without statistics the unset extremes and 0, and makes sure that row parts exists for the
  // column writer.
  std::vector<std::array<double, 3>> stats = ctx.results.TEMP_STATS;
  stats.resize(parts + 1, {kUnsetExtreme, -kUnsetExtreme, 0.0});
  w.WriteKey("MEIX_VAR");
  WritePartColumns(w, parts, stats);
  w.WriteEnd();

  // The record is left out altogether when there are no models, rather than written with a count
  // of zero.
  if (!ctx.circuits.models.empty()) {
    std::vector<std::int32_t> model_parts;
    for (const CircuitModel& model : ctx.circuits.models) model_parts.push_back(model.part);
    w.WriteKey("ThermalCircuit");
    w.WriteInt(ctx.circuits.ModelCount());
    w.WriteInts(model_parts.data(), model_parts.size());
    w.WriteEnd();
  }
  file.Finish();
}

}  // namespace

PartPositions ComputePartPositions(const SolverContext& ctx) {
  const Grid& g = ctx.grid;
  const int parts = ctx.parts.count;
  PartPositions positions;
  positions.area.assign(parts + 1, 0.0);
  // Each pair starts with its min and max the wrong way round, so that the first cell of a part
  // replaces both. A part without cells keeps this start box and an area of 0.
  positions.box.assign(parts + 1,
                       {kUnsetExtreme, -kUnsetExtreme, kUnsetExtreme, -kUnsetExtreme, kUnsetExtreme, -kUnsetExtreme});
  for (int k = 1; k <= g.km; ++k)
    for (int j = 1; j <= g.jm; ++j)
      for (int i = 1; i <= g.im; ++i) {
        const int p = g.MPA[g.At(i, j, k)];
        // Cells of no part, or with a number beyond the table, have no slot to add to. They still
        // count as a different neighbour for the cells beside them.
        if (p < 1 || p > parts) continue;
        // For cells at the edge of the grid this reads indices 0 and im + 1 (likewise along y and
        // z), so MPA must hold a frame layer around the cells.
        auto other = [&](int ni, int nj, int nk) { return g.MPA[g.At(ni, nj, nk)] != p ? 1 : 0; };
        // A face between two cells of the same part adds nothing from either side. A part of one
        // cell measuring 1 x 2 x 3 gets 2*3*2 + 1*3*2 + 1*2*2 = 22.
        positions.area[p] += g.dy[j] * g.dz[k] * (other(i - 1, j, k) + other(i + 1, j, k)) +
                             g.dx[i] * g.dz[k] * (other(i, j - 1, k) + other(i, j + 1, k)) +
                             g.dx[i] * g.dy[j] * (other(i, j, k - 1) + other(i, j, k + 1));
        std::array<double, 6>& box = positions.box[p];
        // x[i - 1] and x[i] are the two faces of cell i, so the box runs to the cells' outer faces
        // and not to their centres.
        box[0] = std::min(box[0], g.x[i - 1]);
        box[1] = std::max(box[1], g.x[i]);
        box[2] = std::min(box[2], g.y[j - 1]);
        box[3] = std::max(box[3], g.y[j]);
        box[4] = std::min(box[4], g.z[k - 1]);
        box[5] = std::max(box[5], g.z[k]);
      }
  return positions;
}

void HPT_FILE_WRT(SolverContext& ctx) {
  if (ctx.Stopped() || !ctx.hpt_file.given) return;
  ctx.list.Line(" ");
  ctx.list.Line(" SAVED HEAT PATH ANALYSIS DATA IN (" + ctx.hpt_file.path + ")");
  WriteHptFile(ctx, ComputePartPositions(ctx));
}
