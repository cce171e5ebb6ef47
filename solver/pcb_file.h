#pragma once
// The board result file ("BRNC-PCB"): grid, materials, parts, the material and part of
// every cell, cell temperatures, the heat flux density through every cell face, and for
// every part the condition faces on its boundary with their temperatures and fluxes.
#include <array>
#include <cstdint>
#include <future>
#include <vector>

struct SolverContext;

// Face heat flux densities along the positive axes (W/m2). The x faces of index
// (i, j, k), i = 1..IM+1, lie at X(i-1); first index fastest.
struct FaceFluxField {
  int im = 0, jm = 0, km = 0;
  std::vector<double> x, y, z;

  void Allocate(int im, int jm, int km);
  // Takes the storage of Allocate without setting it: Allocate then takes no memory.
  void Reserve(int im, int jm, int km);
  // Face (i, j, k) of an axis (1..3), indexes from 1.
  double& At(int axis, int i, int j, int k) { return Values(axis)[Index(axis, i, j, k)]; }
  double At(int axis, int i, int j, int k) const { return (axis == 1 ? x : axis == 2 ? y : z)[Index(axis, i, j, k)]; }

 private:
  std::vector<double>& Values(int axis) { return axis == 1 ? x : axis == 2 ? y : z; }
  std::size_t Index(int axis, int i, int j, int k) const;
  static std::array<std::size_t, 3> Sizes(int im, int jm, int km);
};

// The condition faces of one part: per entry the face index (i, j, k), the signed axis of
// its outward normal seen from the part, the face temperature on the part's side and the
// heat flux density leaving the part.
struct PartFaceList {
  std::array<std::vector<std::int32_t>, 4> faces;
  std::vector<double> temperature, flux;
};

struct BoardFaceResults {
  // Inner faces between two cells of the same solid material, then the faces of
  // conduction and transfer2 conditions (which replace them).
  FaceFluxField flux;
  // 1..NPARTS ([0] unused).
  std::vector<PartFaceList> lists;
};
// The flux field and the lists are made apart, so that the file's writer holds one of
// them at a time.
FaceFluxField ComputeFaceFluxField(SolverContext& ctx);
std::vector<PartFaceList> ComputePartFaceLists(SolverContext& ctx);
// The lists of parts whose entries were counted beforehand (1..NPARTS, [0] unused).
std::vector<PartFaceList> PartFaceListsOfCounts(SolverContext& ctx, const std::vector<std::size_t>& counts);
// Fills a field as Allocate() left it (the thread that fills it takes no memory).
void FillFaceFluxField(SolverContext& ctx, FaceFluxField& flux);
BoardFaceResults ComputeBoardFaceResults(SolverContext& ctx);

// Once the solution stands, the face flux field of the board result file and the sizes
// of the parts' lists depend on nothing the phases before the file do: with more than one
// solve thread, other threads make them while those phases list the results and write
// the heat-path file, and the file's phase writes them. Their storage is taken by the
// phases' thread beforehand: taken by a thread of its own, it came from an allocator arena
// of that thread, fresh pages on top of those the solve had just freed, each page a
// fault. The lists themselves are made once the field is written and given back, as ever
// (see ComputeFaceFluxField).
struct BoardFacesApart {
  FaceFluxField flux;
  std::vector<std::size_t> part_face_counts;  // by part, [0] unused
  // Declared last: the threads are waited for before the storage goes.
  std::future<void> flux_filled, faces_counted;
};
void StartBoardFaces(SolverContext& ctx);
// Waits for results still being made and drops them.
void DropBoardFaces(SolverContext& ctx);
