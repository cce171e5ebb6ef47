#include "solver/pcb_file.h"

#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <new>
#include <system_error>

#include "solver/context.h"
#include "solver/condition_faces.h"
#include "solver/messages.h"
#include "solver/phases.h"
#include "solver/plane_team.h"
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

// The number of list entries of each part: the faces the walk of the condition faces
// visits whose two cells belong to two parts, found from the material and part numbers
// alone.
// Adds them to counts, sized to the parts (and [0]) and zero.
void CountPartFaces(const SolverContext& ctx, std::vector<std::size_t>& counts) {
  const Grid& grid = ctx.grid;
  const std::size_t framed_step[3] = {1, static_cast<std::size_t>(grid.im) + 2,
                                      (static_cast<std::size_t>(grid.im) + 2) * (grid.jm + 2)};
  for (const AentGroup& group : ctx.aent.groups) {
    if (!IsWallCondition(group)) continue;
    for (int region : group.regions)
      for (const RegionEntry& entry : RegionAt(ctx, region).entries) {
        const int axis = std::abs(entry[3]);
        if (axis < 1 || axis > 3) continue;
        const std::size_t upper = grid.At(entry[0], entry[1], entry[2]), lower = upper - framed_step[axis - 1];
        if (grid.MAT[upper] < 1 && grid.MAT[lower] < 1) continue;
        const int part_upper = grid.MPA[upper], part_lower = grid.MPA[lower];
        if (part_upper == part_lower) continue;
        for (const int part : {part_upper, part_lower})
          if (part >= 1 && part <= ctx.parts.count) ++counts[part];
      }
  }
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

// Where the board file's writer takes the face results from, when it comes to them.
class FaceResultSource {
 public:
  virtual ~FaceResultSource() = default;
  virtual const FaceFluxField& Flux() = 0;
  virtual void DoneWithFlux() = 0;
  virtual const std::vector<PartFaceList>& Lists() = 0;
};

// Made as the writer comes to them. The flux field is written and given back before the
// parts' lists are made: at a million cells each takes tens of megabytes, and held
// together they made the peak of the whole run.
class FaceResultsInTurn : public FaceResultSource {
 public:
  explicit FaceResultsInTurn(SolverContext& ctx) : ctx_(ctx) {}
  const FaceFluxField& Flux() override { return flux_ = ComputeFaceFluxField(ctx_); }
  void DoneWithFlux() override { flux_ = FaceFluxField(); }
  const std::vector<PartFaceList>& Lists() override { return lists_ = ComputePartFaceLists(ctx_); }

 private:
  SolverContext& ctx_;
  FaceFluxField flux_;
  std::vector<PartFaceList> lists_;
};

// The flux field and the parts' list sizes made by other threads while the phases before
// the file ran; the lists as the writer comes to them (once the field is given back).
class FaceResultsApart : public FaceResultSource {
 public:
  FaceResultsApart(SolverContext& ctx, BoardFacesApart& apart) : ctx_(ctx), apart_(apart) {}
  const FaceFluxField& Flux() override {
    Await(apart_.flux_filled);
    return apart_.flux;
  }
  void DoneWithFlux() override { apart_.flux = FaceFluxField(); }
  const std::vector<PartFaceList>& Lists() override {
    Await(apart_.faces_counted);
    return lists_ = PartFaceListsOfCounts(ctx_, apart_.part_face_counts);
  }

 private:
  // The program hears meanwhile that the run still works.
  void Await(std::future<void>& done) {
    if (!done.valid()) return;
    while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
      if (ctx_.callbacks) ctx_.callbacks->StillWorking();
    done.get();
  }

  SolverContext& ctx_;
  BoardFacesApart& apart_;
  std::vector<PartFaceList> lists_;
};

void WriteBoardKeys(SolverContext& ctx, FldWriter& w, FaceResultSource& faces) {
  const Grid& grid = ctx.grid;
  const std::int32_t sizes[3] = {grid.im, grid.jm, grid.km};
  auto key_with_sizes = [&](const char* key) {
    w.WriteKey(key);
    w.WriteInts(sizes, 3);
  };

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
  key_with_sizes("Elements");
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

  key_with_sizes("MAT");
  WriteCellInts(w, grid, grid.MAT);
  w.WriteEnd();
  key_with_sizes("MPA");
  WriteCellInts(w, grid, grid.MPA);
  w.WriteEnd();
  key_with_sizes("EC_Scalar:TEMP");
  w.WriteReals(ctx.VAR.data(), grid.CellCount());
  w.WriteEnd();
  key_with_sizes("FC_Vector:HFLX");
  {
    const FaceFluxField& flux = faces.Flux();
    for (const std::vector<double>* values : {&flux.x, &flux.y, &flux.z}) w.WriteReals(values->data(), values->size());
    faces.DoneWithFlux();
  }
  w.WriteEnd();

  const std::vector<PartFaceList>& lists = faces.Lists();
  w.WriteKey("ScalarOnParts:TEMP");
  WriteFaceLists(w, lists, true);
  w.WriteEnd();
  w.WriteKey("ScalarOnParts:HFLX");
  WriteFaceLists(w, lists, false);
  w.WriteEnd();
}

void WritePcbFile(SolverContext& ctx) {
  SolverResultFile file(ctx, ctx.pcb_file.path, "BRNC-PCB", 1);
  if (ctx.Stopped()) return;
  if (ctx.board_faces) {
    FaceResultsApart faces(ctx, *ctx.board_faces);
    WriteBoardKeys(ctx, file.writer(), faces);
  } else {
    FaceResultsInTurn faces(ctx);
    WriteBoardKeys(ctx, file.writer(), faces);
  }
  file.Finish();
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
  std::vector<std::size_t> counts(ctx.parts.count + 1, 0);
  CountPartFaces(ctx, counts);
  return PartFaceListsOfCounts(ctx, counts);
}

std::vector<PartFaceList> PartFaceListsOfCounts(SolverContext& ctx, const std::vector<std::size_t>& counts) {
  const Grid& grid = ctx.grid;
  std::vector<PartFaceList> lists(ctx.parts.count + 1);
  // Each list is sized once, to its count: at a million cells the lists take tens of
  // megabytes, and grown by doubling they held up to twice that.
  // Hundreds of thousands of parts take seconds: the program hears that the run still
  // works every this many parts and faces.
  constexpr long kPerSign = 1 << 16;
  for (int part = 1; part <= ctx.parts.count; ++part) {
    for (std::vector<std::int32_t>& row : lists[part].faces) row.reserve(counts[part]);
    lists[part].temperature.reserve(counts[part]);
    lists[part].flux.reserve(counts[part]);
    if (part % kPerSign == 0 && ctx.callbacks) ctx.callbacks->StillWorking();
  }
  long faces = 0;
  auto append = [&](int part, const RegionEntry& entry, int normal, double t, double q) {
    if (part < 1 || part > ctx.parts.count) return;
    PartFaceList& list = lists[part];
    list.faces[0].push_back(entry[0]);
    list.faces[1].push_back(entry[1]);
    list.faces[2].push_back(entry[2]);
    list.faces[3].push_back(normal);
    list.temperature.push_back(t);
    list.flux.push_back(q);
  };
  ForEachConditionFace(ctx,
                       [&](const AentGroup& group, int node_row, const RegionEntry& entry, const FaceGeometry& face) {
                         const int part1 = grid.MPA[grid.At(face.first.i, face.first.j, face.first.k)];
                         const int part2 = grid.MPA[grid.At(face.second.i, face.second.j, face.second.k)];
                         if (++faces % kPerSign == 0 && ctx.callbacks) ctx.callbacks->StillWorking();
                         if (part1 == part2) return;
                         const FaceFlux face_flux = ConditionFaceFlux(ctx, group, node_row, face);
                         append(part1, entry, -entry[3], face_flux.first_surface, face_flux.q);
                         append(part2, entry, entry[3], face_flux.second_surface, -face_flux.q);
                       });
  return lists;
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
  WritePcbFile(ctx);
  DropBoardFaces(ctx);
  WriteTrace(ctx, "PCB_FILE_DEALOC");
}

void StartBoardFaces(SolverContext& ctx) {
  if (ctx.Stopped() || !ctx.pcb_file.given || ctx.board_faces) return;
  const int threads = SolveThreadsFor(ctx.grid.km, ctx.grid.CellCount());
  if (threads < 2) return;
  auto apart = std::make_unique<BoardFacesApart>();
  // Taken here, set there.
  FaceFluxField& field = apart->flux;
  field.Reserve(ctx.grid.im, ctx.grid.jm, ctx.grid.km);
  std::vector<std::size_t>& counts = apart->part_face_counts;
  counts.assign(ctx.parts.count + 1, 0);
  auto fill = [&ctx, &field] {
    field.Allocate(ctx.grid.im, ctx.grid.jm, ctx.grid.km);
    FillFaceFluxField(ctx, field);
  };
  auto count = [&ctx, &counts] { CountPartFaces(ctx, counts); };
  try {
    if (threads >= 3) {
      apart->flux_filled = std::async(std::launch::async, fill);
      apart->faces_counted = std::async(std::launch::async, count);
    } else {
      apart->flux_filled = std::async(std::launch::async, [fill, count] {
        fill();
        count();
      });
    }
  } catch (const std::system_error&) {
    // No thread to be had: the file's phase makes the results in turn (once a thread
    // already started is done).
    return;
  }
  ctx.board_faces = std::move(apart);
}

void DropBoardFaces(SolverContext& ctx) { ctx.board_faces.reset(); }
