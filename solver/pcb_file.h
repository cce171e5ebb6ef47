#pragma once
// The board result file ("BRNC-PCB"): grid, materials, parts, the material and part of
// every cell, cell temperatures, the heat flux density through every cell face, and for
// every part the condition faces on its boundary with their temperatures and fluxes.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct SolverContext;

// Face heat flux densities along the positive axes (W/m2). The x faces of index
// (i, j, k), i = 1..IM+1, lie at X(i-1); first index fastest.
struct FaceFluxField {
  int im = 0, jm = 0, km = 0;
  std::vector<double> x, y, z;

  void Allocate(int im, int jm, int km);
  // Face (i, j, k) of an axis (1..3), indexes from 1.
  double& At(int axis, int i, int j, int k) { return Values(axis)[Index(axis, i, j, k)]; }
  double At(int axis, int i, int j, int k) const { return (axis == 1 ? x : axis == 2 ? y : z)[Index(axis, i, j, k)]; }

 private:
  std::vector<double>& Values(int axis) { return axis == 1 ? x : axis == 2 ? y : z; }
  std::size_t Index(int axis, int i, int j, int k) const;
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
// `signs`: the program hears that the run still works while large lists are made (only
// the thread that runs the phases may tell it).
std::vector<PartFaceList> ComputePartFaceLists(SolverContext& ctx, bool signs = true);
BoardFaceResults ComputeBoardFaceResults(SolverContext& ctx);

// How a board result file written apart from the phases came out: the key lines of the
// list file, held until the file's own phase lists them, and whether the file is whole
// (when not, it has been removed; `disk_full` names the usual cause).
struct BoardFileWritten {
  std::vector<std::string> echo;
  bool complete = false;
  bool disk_full = false;
};

// Once the solution stands, the board result file depends on nothing the later phases
// do: with more than one solve thread it is written by another thread while those
// phases list the results and write the heat-path file. PCB_FILE_WRT waits for it and
// lists it where it always stood; a run that stops before then removes it.
void StartBoardFile(SolverContext& ctx);
// Waits for a board result file still being written and removes it.
void AbandonBoardFile(SolverContext& ctx);
