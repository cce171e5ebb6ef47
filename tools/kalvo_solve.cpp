// Runs the solver on five paths (S file, list file, heat-path file, board result file,
// PROP file; "" for none) and prints its status word.
#include <cstdio>
#include <string>

#include "run/solver_file_road.h"
#include "solver/solver_entry.h"

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr,
                 "usage: %s S-FILE LIST-FILE HPT-FILE PCB-FILE PROP-FILE\n"  // developer-only
                 "       (an empty argument means no such file)\n",          // developer-only
                 argv[0]);
    return 2;
  }
  HandTheSolverTheRoad();
  const int status = RunPcbSolver(argv[1], argv[2], argv[3], argv[4], argv[5]);
  std::printf("status=%d\n", status);  // developer-only
  return status == 0 ? 0 : 1;
}
