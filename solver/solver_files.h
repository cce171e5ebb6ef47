#pragma once
// How the solver reaches the files of its run. The solver opens no file itself: the
// program hands it the road every file of the program takes (run/solver_file_road.h),
// which reads only regular files, writes each file new beside its name, and writes
// nothing into a work folder replaced during the run. With nothing handed over, every
// file fails to open and the run stops as it does for a file that is not there.
#include <cstdio>
#include <string>

class SolverFiles {
 public:
  virtual ~SolverFiles() = default;
  // A file of the run opened for reading; null when it cannot be read. The caller
  // closes it.
  virtual std::FILE* OpenToRead(const std::string& path) = 0;
  // A new file of the run, under its name from the start; null (errno set) when it
  // cannot be made. The caller closes it.
  virtual std::FILE* OpenToWrite(const std::string& path) = 0;
  // The text of a small file the system keeps (/proc); "" when it cannot be read.
  virtual std::string ReadSystemFile(const std::string& path) = 0;
};

// Hands the solver the program's road for every later run; nullptr takes it back.
// The object must outlive the runs that use it.
void SetSolverFiles(SolverFiles* files);
// The road handed over, or one on which every open fails.
SolverFiles& GetSolverFiles();
