#include "solver/pcb_file.h"

#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <new>
#include <system_error>

#include "solver/context.h"
#include "solver/condition_faces.h"
#include "solver/messages.h"
#include "solver/phase_shares.h"
#include "solver/phases.h"
#include "solver/result_file.h"
#include "solver/solver_callbacks.h"

namespace {

constexpr std::size_t kNameLength = 1024;

// Walks the cells line by line along i; a face (i, j, k) lies between the cell and its
// lower neighbour along the axis, in both the framed material array and the rows.
void AddInnerFluxes(const SolverContext& ctx, FaceFluxField& flux) {
  const Grid& grid = ctx.grid;
  const std::vector<double>* widths[3] = {&grid.dx, &grid.dy, &grid.dz};
  const std::ptrdiff_t framed_step[3] = {1, grid.im + 2, static_cast<std::ptrdiff_t>(grid.im + 2) * (grid.jm + 2)};
  const int row_step[3] = {1, grid.im, grid.im * grid.jm};
  for (int axis = 0; axis < 3; ++axis) {
    const std::vector<double>& w = *widths[axis];
    for (int k = axis == 2 ? 2 : 1; k <= grid.km; ++k)
      for (int j = axis == 1 ? 2 : 1; j <= grid.jm; ++j) {
        const std::int32_t* material_b = &grid.MAT[grid.At(1, j, k)];
        const std::int32_t* material_a = material_b - framed_step[axis];
        const int first_row = grid.CellNumber(1, j, k) - 1;
        double* out = &flux.At(axis + 1, 1, j, k);
        for (int i = axis == 0 ? 2 : 1; i <= grid.im; ++i) {
          const int material = material_a[i - 1];
          // Only faces inside one solid material; others stay 0 unless a condition sets them.
          if (material != material_b[i - 1] || material <= ctx.materials.fluid_count || material == 0) continue;
          const int row_b = first_row + i - 1, row_a = row_b - row_step[axis];
          const int along = axis == 0 ? i : axis == 1 ? j : k;
          const double ra = 0.5 * w[along - 1] / RowConductivity(ctx, material, row_a, axis);
          const double rb = 0.5 * w[along] / RowConductivity(ctx, material, row_b, axis);
          out[i - 1] = (ctx.VAR[row_a] - ctx.VAR[row_b]) / (ra + rb);
        }
      }
  }
}

// Every entry of every region of the wall groups, in the order of the condition-face walk
// (ForEachConditionFace), from position `from` up to `to`, a position for every entry:
// visit(group, region, entry).
template <typename Visit>
void ForEachWallEntry(const SolverContext& ctx, std::size_t from, std::size_t to, Visit visit) {
  std::size_t at = 0;
  for (const AentGroup& group : ctx.aent.groups) {
    if (!IsWallCondition(group)) continue;
    for (int region : group.regions) {
      const RegionEntries& entries = RegionAt(ctx, region).entries;
      std::size_t position = at;
      at += entries.size();
      if (at <= from) continue;
      for (const RegionEntry& entry : entries) {
        if (position >= to) return;
        if (position++ >= from) visit(group, region, entry);
      }
    }
  }
}

std::size_t WallEntryCount(const SolverContext& ctx) {
  std::size_t count = 0;
  for (const AentGroup& group : ctx.aent.groups)
    if (IsWallCondition(group))
      for (int region : group.regions) count += RegionAt(ctx, region).entries.size();
  return count;
}

// The number of list entries of each part among the walk's entries from `from` to `to`:
// the faces the walk of the condition faces visits whose two cells belong to two parts,
// found from the material and part numbers alone. Added to counts[part].
void CountPartFaces(const SolverContext& ctx, std::size_t from, std::size_t to, std::size_t* counts) {
  const Grid& grid = ctx.grid;
  const std::size_t framed_step[3] = {1, static_cast<std::size_t>(grid.im) + 2,
                                      (static_cast<std::size_t>(grid.im) + 2) * (grid.jm + 2)};
  ForEachWallEntry(ctx, from, to, [&](const AentGroup&, int, const RegionEntry& entry) {
    const int axis = std::abs(entry[3]);
    if (axis < 1 || axis > 3) return;
    const std::size_t upper = grid.At(entry[0], entry[1], entry[2]), lower = upper - framed_step[axis - 1];
    if (grid.MAT[upper] < 1 && grid.MAT[lower] < 1) return;
    const int part_upper = grid.MPA[upper], part_lower = grid.MPA[lower];
    if (part_upper == part_lower) return;
    for (const int part : {part_upper, part_lower})
      if (part >= 1 && part <= ctx.parts.count) ++counts[part];
  });
}

// Hundreds of thousands of parts and faces take seconds: the phases' thread tells the
// program that the run still works every this many of them.
constexpr std::size_t kPerSign = 1 << 16;

// Puts the list entries of the walk's entries from `from` to `to` into lists sized to
// hold them, those of each part from next[part] on; takes no memory. With `tell` (the
// phases' thread only) the program hears that the run still works.
void FillPartFaces(SolverContext& ctx, std::size_t from, std::size_t to, std::size_t* next,
                   std::vector<PartFaceList>& lists, bool tell) {
  const Grid& grid = ctx.grid;
  std::size_t visited = 0;
  auto put = [&](int part, const RegionEntry& entry, int normal, double t, double q) {
    if (part < 1 || part > ctx.parts.count) return;
    PartFaceList& list = lists[part];
    const std::size_t at = next[part]++;
    for (int n = 0; n < 3; ++n) list.faces[n][at] = entry[n];
    list.faces[3][at] = normal;
    list.temperature[at] = t;
    list.flux[at] = q;
  };
  int node_region = 0, node_row = -1;
  ForEachWallEntry(ctx, from, to, [&](const AentGroup& group, int region, const RegionEntry& entry) {
    if (tell && ++visited % kPerSign == 0 && ctx.callbacks) ctx.callbacks->StillWorking();
    const FaceGeometry face = FACE_NEIGHBOUR_GEOMETRY(ctx, entry);
    if (face.flag != 0) return;
    const int part1 = grid.MPA[grid.At(face.first.i, face.first.j, face.first.k)];
    const int part2 = grid.MPA[grid.At(face.second.i, face.second.j, face.second.k)];
    if (part1 == part2) return;
    if (region != node_region) {
      node_region = region;
      node_row = FIND_TCMDL_NODE(ctx, region).row - 1;
    }
    const FaceFlux face_flux = ConditionFaceFlux(ctx, group, node_row, face);
    put(part1, entry, -entry[3], face_flux.first_surface, face_flux.q);
    put(part2, entry, entry[3], face_flux.second_surface, -face_flux.q);
  });
}

// The cells' values of a framed array, i fastest, straight from the array.
void WriteCellInts(FldWriter& w, const Grid& grid, const std::vector<std::int32_t>& framed) {
  int i = 1, j = 1;
  const std::int32_t* at = &framed[grid.At(1, 1, 1)];
  w.WriteIntsBy(grid.CellCount(), [&](std::int32_t* out, std::size_t n) {
    for (std::size_t v = 0; v < n; ++v) {
      out[v] = *at++;
      if (++i <= grid.im) continue;
      // Past the frame to the next line, and at the end of a plane past the frame's lines.
      i = 1;
      at += 2;
      if (++j <= grid.jm) continue;
      j = 1;
      at += 2 * (static_cast<std::ptrdiff_t>(grid.im) + 2);
    }
  });
}

void WriteFaceLists(FldWriter& w, const std::vector<PartFaceList>& lists, bool temperatures) {
  w.WriteInt(static_cast<std::int32_t>(lists.size() - 1));
  for (std::size_t p = 1; p < lists.size(); ++p) {
    const PartFaceList& list = lists[p];
    const std::size_t n = list.temperature.size();
    w.WriteInt(static_cast<std::int32_t>(n));
    if (n == 0) continue;
    for (const std::vector<std::int32_t>& row : list.faces) w.WriteInts(row.data(), n);
    w.WriteReals(temperatures ? list.temperature.data() : list.flux.data(), n);
  }
}

// The number of keys a board file has, DataEnd included.
constexpr std::size_t kBoardFileKeys = 15;

// The keys before the cell arrays.
void WriteHeadKeys(const SolverContext& ctx, FldWriter& w) {
  const Grid& grid = ctx.grid;
  const std::int32_t sizes[3] = {grid.im, grid.jm, grid.km};
  w.WriteKey("Application");
  w.WriteText("LUMAXPCB", 8);
  w.WriteEnd();
  w.WriteKey("ApplicationVersion");
  w.WriteInt(1);
  w.WriteEnd();
  w.WriteKey("ReleaseDate");
  w.WriteInt(kSolverReleaseDate);
  w.WriteEnd();
  w.WriteKey("Encoding");
  w.WriteText("UTF-8", 32);
  w.WriteEnd();
  w.WriteKey("Elements");
  w.WriteInts(sizes, 3);
  w.WriteEnd();

  w.WriteKey("Coordinates");
  for (const std::vector<double>* nodes : {&grid.x, &grid.y, &grid.z}) {
    w.WriteInt(static_cast<std::int32_t>(nodes->size()));
    w.WriteReals(nodes->data(), nodes->size());
  }
  w.WriteEnd();

  w.WriteKey("Property");
  w.WriteInt(ctx.materials.count);
  for (int m = 1; m <= ctx.materials.count; ++m) {
    w.WriteText(ctx.materials.names[m], kNameLength);
    w.WriteReals(ctx.materials.conductivity[m].data(), 3);
  }
  w.WriteEnd();

  w.WriteKey("Parts");
  w.WriteInt(ctx.parts.count);
  for (int p = 1; p <= ctx.parts.count; ++p) w.WriteText(ctx.parts.names[p], kNameLength);
  w.WriteEnd();
}

void WriteKeyWithSizes(const Grid& grid, FldWriter& w, const char* key) {
  const std::int32_t sizes[3] = {grid.im, grid.jm, grid.km};
  w.WriteKey(key);
  w.WriteInts(sizes, 3);
}

// The material, part and temperature of every cell; takes no memory.
void WriteCellArrays(const SolverContext& ctx, FldWriter& w) {
  const Grid& grid = ctx.grid;
  WriteKeyWithSizes(grid, w, "MAT");
  WriteCellInts(w, grid, grid.MAT);
  w.WriteEnd();
  WriteKeyWithSizes(grid, w, "MPA");
  WriteCellInts(w, grid, grid.MPA);
  w.WriteEnd();
  WriteKeyWithSizes(grid, w, "EC_Scalar:TEMP");
  w.WriteReals(ctx.VAR.data(), grid.CellCount());
  w.WriteEnd();
}

// Takes no memory.
void WriteFluxKey(const Grid& grid, FldWriter& w, const FaceFluxField& flux) {
  WriteKeyWithSizes(grid, w, "FC_Vector:HFLX");
  for (const std::vector<double>* values : {&flux.x, &flux.y, &flux.z}) w.WriteReals(values->data(), values->size());
  w.WriteEnd();
}

void WriteListKeys(FldWriter& w, const std::vector<PartFaceList>& lists) {
  w.WriteKey("ScalarOnParts:TEMP");
  WriteFaceLists(w, lists, true);
  w.WriteEnd();
  w.WriteKey("ScalarOnParts:HFLX");
  WriteFaceLists(w, lists, false);
  w.WriteEnd();
}

// The file in one go. The flux field is written and given back before the parts' lists
// are made: at a million cells each takes tens of megabytes, and held together they made
// the peak of the whole run.
void WritePcbFileInTurn(SolverContext& ctx) {
  SolverResultFile file(ctx, ctx.pcb_file.path, "BRNC-PCB", 1);
  if (ctx.Stopped()) return;
  FldWriter& w = file.writer();
  WriteHeadKeys(ctx, w);
  WriteCellArrays(ctx, w);
  WriteFluxKey(ctx.grid, w, ComputeFaceFluxField(ctx));
  WriteListKeys(w, ComputePartFaceLists(ctx));
  file.Finish();
}

// Tells the program that the run still works.
std::function<void()> TellStillWorking(SolverContext& ctx) {
  return [&ctx] {
    if (ctx.callbacks) ctx.callbacks->StillWorking();
  };
}

// Waits for a thread of the board file; the program hears meanwhile that the run still
// works.
void Await(SolverContext& ctx, std::future<void>& done) { AwaitTelling(done, TellStillWorking(ctx)); }

// The parts' lists of the walk cut into shares at `bounds` (a share's start, and the last
// one's end), given each share's count of entries per part (share-major, `counts`, which
// this turns into where each share's entries start). The shares are filled at once, each
// putting its entries where those of the shares before it end, so every list holds its
// entries in the order of the walk.
std::vector<PartFaceList> PartFaceListsInShares(SolverContext& ctx, const std::vector<std::size_t>& bounds,
                                                std::vector<std::size_t>& counts) {
  const std::size_t parts = static_cast<std::size_t>(ctx.parts.count) + 1;
  const std::size_t shares = bounds.size() - 1;
  std::vector<std::size_t>& next = counts;
  // Each list is sized once, to its count: at a million cells the lists take tens of
  // megabytes, and grown by doubling they held up to twice that.
  std::vector<PartFaceList> lists(parts);
  for (std::size_t part = 1; part < parts; ++part) {
    std::size_t entries = 0;
    for (std::size_t share = 0; share < shares; ++share) {
      const std::size_t count = next[share * parts + part];
      next[share * parts + part] = entries;
      entries += count;
    }
    for (std::vector<std::int32_t>& row : lists[part].faces) row.resize(entries);
    lists[part].temperature.resize(entries);
    lists[part].flux.resize(entries);
    if (part % kPerSign == 0 && ctx.callbacks) ctx.callbacks->StillWorking();
  }
  RunShares(
      static_cast<int>(shares),
      [&ctx, &bounds, &next, &lists, parts](int share, bool on_caller) {
        const std::size_t at = static_cast<std::size_t>(share);
        FillPartFaces(ctx, bounds[at], bounds[at + 1], &next[at * parts], lists, on_caller);
      },
      TellStillWorking(ctx));
  return lists;
}

// The file begun by StartBoardFaces: what its threads have not written yet, then the
// lists, once the field is given back.
void WritePcbFileApart(SolverContext& ctx, BoardFacesApart& apart) {
  FldWriter& w = apart.file;
  const bool cells_apart = apart.cells_written.valid();
  Await(ctx, apart.cells_written);
  if (!cells_apart) WriteCellArrays(ctx, w);
  Await(ctx, apart.flux_filled);
  if (!cells_apart) WriteFluxKey(ctx.grid, w, apart.flux);
  apart.flux = FaceFluxField();
  w.SignEvery(kResultFileSignBytes, TellStillWorking(ctx));
  WriteListKeys(w, PartFaceListsInShares(ctx, apart.share_bounds, apart.share_counts));
  const bool whole = w.Finish();
  for (const std::array<char, kFldKeyLength>& key : apart.keys)
    ctx.list.Line("     " + std::string(key.data(), key.size()));
  if (whole) return;
  const int error = w.WriteError();
  w.Discard();
  StopOnUnwrittenFile(ctx, ctx.pcb_file.path, error);
}

}  // namespace

std::array<std::size_t, 3> FaceFluxField::Sizes(int cells_i, int cells_j, int cells_k) {
  const std::size_t i = cells_i, j = cells_j, k = cells_k;
  return {(i + 1) * j * k, i * (j + 1) * k, i * j * (k + 1)};
}

void FaceFluxField::Reserve(int cells_i, int cells_j, int cells_k) {
  const std::array<std::size_t, 3> sizes = Sizes(cells_i, cells_j, cells_k);
  x.reserve(sizes[0]);
  y.reserve(sizes[1]);
  z.reserve(sizes[2]);
}

void FaceFluxField::Allocate(int cells_i, int cells_j, int cells_k) {
  im = cells_i;
  jm = cells_j;
  km = cells_k;
  const std::array<std::size_t, 3> sizes = Sizes(im, jm, km);
  x.assign(sizes[0], 0.0);
  y.assign(sizes[1], 0.0);
  z.assign(sizes[2], 0.0);
}

std::size_t FaceFluxField::Index(int axis, int i, int j, int k) const {
  const std::size_t i0 = i - 1, j0 = j - 1, k0 = k - 1;
  const std::size_t ni = im + (axis == 1 ? 1 : 0), nj = jm + (axis == 2 ? 1 : 0);
  return i0 + ni * (j0 + nj * k0);
}

void FillFaceFluxField(SolverContext& ctx, FaceFluxField& flux) {
  AddInnerFluxes(ctx, flux);
  ForEachConditionFace(ctx,
                       [&](const AentGroup& group, int node_row, const RegionEntry& entry, const FaceGeometry& face) {
                         const FaceFlux face_flux = ConditionFaceFlux(ctx, group, node_row, face);
                         // Stored along the positive axis: the first side of d > 0 is the upper cell.
                         flux.At(face.axis, entry[0], entry[1], entry[2]) = entry[3] > 0 ? -face_flux.q : face_flux.q;
                       });
}

FaceFluxField ComputeFaceFluxField(SolverContext& ctx) {
  const Grid& grid = ctx.grid;
  FaceFluxField flux;
  flux.Allocate(grid.im, grid.jm, grid.km);
  FillFaceFluxField(ctx, flux);
  return flux;
}

std::vector<PartFaceList> ComputePartFaceLists(SolverContext& ctx) {
  const std::vector<std::size_t> whole_walk = {0, WallEntryCount(ctx)};
  std::vector<std::size_t> counts(static_cast<std::size_t>(ctx.parts.count) + 1, 0);
  CountPartFaces(ctx, whole_walk[0], whole_walk[1], counts.data());
  return PartFaceListsInShares(ctx, whole_walk, counts);
}

BoardFaceResults ComputeBoardFaceResults(SolverContext& ctx) {
  return {ComputeFaceFluxField(ctx), ComputePartFaceLists(ctx)};
}

void PCB_FILE_WRT(SolverContext& ctx) {
  if (ctx.Stopped() || !ctx.pcb_file.given) return;
  ctx.list.Line(" ");
  ctx.list.Line(" SAVED PCB FEILD DATA IN (" + ctx.pcb_file.path + ")");
  WriteTrace(ctx, "PCB_HEAT_FLUX_INNER");
  WriteTrace(ctx, "PCB_HEAT_FLUX_PARTSBOUN");
  WriteTrace(ctx, "PCB_SCALAR_ON_PARTS");
  if (ctx.board_faces) WritePcbFileApart(ctx, *ctx.board_faces);
  else WritePcbFileInTurn(ctx);
  DropBoardFaces(ctx);
  WriteTrace(ctx, "PCB_FILE_DEALOC");
}

void StartBoardFaces(SolverContext& ctx) {
  if (ctx.Stopped() || !ctx.pcb_file.given || ctx.board_faces) return;
  const int threads = PhaseThreads(ctx);
  if (threads < 2) return;
  auto apart = std::make_unique<BoardFacesApart>();
  // Taken here, set there.
  FaceFluxField& field = apart->flux;
  field.Reserve(ctx.grid.im, ctx.grid.jm, ctx.grid.km);
  // The walk is shared among the threads the solve had; the shares are counted apart.
  const std::size_t walk = WallEntryCount(ctx), shares = static_cast<std::size_t>(threads);
  const std::size_t parts = static_cast<std::size_t>(ctx.parts.count) + 1;
  std::vector<std::size_t>& bounds = apart->share_bounds;
  for (int share = 0; share <= threads; ++share) bounds.push_back(ShareStart(walk, share, threads));
  std::vector<std::size_t>& counts = apart->share_counts;
  counts.assign(shares * parts, 0);
  apart->keys.reserve(kBoardFileKeys);
  FldWriter& w = apart->file;
  // A file that cannot be made is left to the file's phase, which stops the run on it.
  if (!w.Open(ctx.pcb_file.path)) return;
  w.WriteHead("BRNC-PCB", 1);
  WriteHeadKeys(ctx, w);
  try {
    apart->flux_filled = std::async(std::launch::async, [&ctx, &field, &bounds, &counts, shares, parts] {
      field.Allocate(ctx.grid.im, ctx.grid.jm, ctx.grid.km);
      FillFaceFluxField(ctx, field);
      for (std::size_t share = 0; share < shares; ++share)
        CountPartFaces(ctx, bounds[share], bounds[share + 1], &counts[share * parts]);
    });
  } catch (const std::system_error&) {
    // No thread to be had: the file's phase writes it all.
    w.Discard();
    return;
  }
  if (threads >= 3) {
    BoardFacesApart& faces = *apart;
    try {
      faces.cells_written = std::async(std::launch::async, [&ctx, &faces] {
        WriteCellArrays(ctx, faces.file);
        faces.flux_filled.wait();
        WriteFluxKey(ctx.grid, faces.file, faces.flux);
      });
    } catch (const std::system_error&) {
      // The file's phase writes the cell arrays itself.
    }
  }
  ctx.board_faces = std::move(apart);
}

void DropBoardFaces(SolverContext& ctx) {
  if (!ctx.board_faces) return;
  BoardFacesApart& apart = *ctx.board_faces;
  // The threads read what a stop releases next: they are waited for first.
  if (apart.cells_written.valid()) apart.cells_written.wait();
  if (apart.flux_filled.valid()) apart.flux_filled.wait();
  // A file begun for a run that stopped before the file's phase is no result.
  if (apart.file.IsOpen()) apart.file.Discard();
  ctx.board_faces.reset();
}
