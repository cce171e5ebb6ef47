#pragma once
// The board result file ("BRNC-PCB"): grid, materials, parts, the material and part of
// every cell, cell temperatures, the heat flux density through every cell face, and for
// every part the condition faces on its boundary with their temperatures and fluxes.
#include <array>
#include <cstdint>
#include <future>
#include <string_view>
#include <vector>

#include "solver/fld_writer.h"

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
// Fills a field as Allocate() left it (the thread that fills it takes no memory).
void FillFaceFluxField(SolverContext& ctx, FaceFluxField& flux);
BoardFaceResults ComputeBoardFaceResults(SolverContext& ctx);

// Once the solution stands, the board result file depends on nothing the phases before
// it do: with more than one solve thread, it is begun at the start of the result phase,
// and other threads make its face flux field and the sizes of the parts' lists (and,
// with three or more, write its cell arrays and the field) while the phases list the
// results and write the heat-path file; the file's phase writes the rest and lists the
// keys where they always stood, its threads making the parts' lists together. The
// memory is taken by the phases' thread beforehand: taken by a thread of its own, it
// came from an allocator arena of that thread, fresh pages on top of those the solve
// had just freed, each page a fault; so the other threads take none (and neither tell
// the program nor write the list file). The lists themselves are made once the field is
// written and given back, as ever (see WritePcbFileInTurn).
struct BoardFacesApart {
  FaceFluxField flux;
  // The walk of the condition faces in as many shares as there are threads: where each
  // starts (and the last ends), and the list entries of every part in each (share-major).
  std::vector<std::size_t> share_bounds, share_counts;
  // The keys as the file takes them, for the list file.
  std::vector<std::array<char, kFldKeyLength>> keys;
  FldWriter file{[this](std::string_view key) {
    keys.emplace_back();
    key.copy(keys.back().data(), keys.back().size());
  }};
  // Declared last, the writer after the fill it waits for: the threads are waited for
  // before what they use goes.
  std::future<void> flux_filled, cells_written;
};
void StartBoardFaces(SolverContext& ctx);
// Waits for the threads of the board file; a file they began and the file's phase did
// not finish is removed.
void DropBoardFaces(SolverContext& ctx);
