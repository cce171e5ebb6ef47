/*
 * Routes the solver's file access through the program's own file functions.
 */
#include "run/solver_file_road.h"

#include "model/file_road.h"
#include "model/user_file.h"
#include "solver/solver_files.h"

namespace {

class RoadSolverFiles : public SolverFiles {
 public:
  std::FILE* OpenToRead(const std::string& path) override {
    return UserFile(path, UserFile::kAnySize).TakeStream().release();
  }
  std::FILE* OpenToWrite(const std::string& path) override { return CreateOwnFile(path).release(); }
  std::string ReadSystemFile(const std::string& path) override { return ::ReadSystemFile(path); }
};

}  // namespace

void HandTheSolverTheRoad() {
  // Static because the solver is handed only its address and uses it in later runs, after this
  // function has returned.
  static RoadSolverFiles road;
  SetSolverFiles(&road);
}
