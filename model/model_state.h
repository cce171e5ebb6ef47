#pragma once
// Process-wide state of the board model, in one place so tests can reset it.
#include <string>

struct ModelState {
  // Running number of the components made since start, counted again from the parts of
  // a project opened; the next one takes + 1.
  int PartNumberCounter = 0;
  // Running number of the via blocks made since start, through holes and IVHs alike.
  int ViaNumberCounter = 0;
  // Set while a dialog creates many objects at once: object creation skips its
  // refreshes.
  bool BulkCreation = false;
  // The project file being loaded; pictures and moved files are looked for beside it.
  std::string CurrentProjectPath;
  // Once set, moved files are taken without asking for the rest of the run.
  bool SkipMovedFileQuestion = false;
  // The command line held "/nosplash": moved files are taken without asking.
  bool NoSplash = false;
  // The quiet switch of the log: while it is non-zero, LogMessage writes nothing. Code
  // that reuses routines which would otherwise log raises it around the calls.
  int QuietLog = 0;

  void Reset() { *this = ModelState(); }
};

ModelState& GetModelState();
