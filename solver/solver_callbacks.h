#pragma once
// What the solver calls back into the program. The program registers its own
// implementation; the defaults below let the solver run alone (tests, tools).
#include <cstdint>
#include <string>

class SolverInputView;

class SolverCallbacks {
 public:
  virtual ~SolverCallbacks() = default;

  // One progress text ("*Start ...", "*End ...").
  virtual void Log(const std::string& text);

  // After each iteration of the linear solve: the iteration, the iteration limit, the
  // residual and the residual the stop test asks for (both relative to the residual of
  // the initial guess). A long solve is told through it at every step.
  virtual void Iterated(int iteration, int limit, double residual, double target);
  // Now and then within a long phase other than the iterations (the input of hundreds
  // of thousands of regions read): the run still works.
  virtual void StillWorking();

  // 1 when the file starts with the bytes EF BB BF; 0 as soon as one of them differs;
  // 2 when the file ends (or cannot be read) before a differing byte or the third byte.
  virtual int CheckUtf8Bom(const std::string& path);

  // Copies the source to the target as text, leaving out the first three bytes when
  // code is 1; a line feed not preceded by a carriage return is written as CR LF.
  virtual void CopyFileSkippingBom(int code, const std::string& source, const std::string& target);

  // Once the S file and the PROP file are read, before the equations are set up: what
  // the solver read, to compare with what the program meant to give it. The view lasts
  // only as long as the call.
  virtual void InputRead(const SolverInputView& input);

  // Warm start: called once per solve after the unknowns were zeroed. material is the
  // whole cell-material array including its frame ((IM+2)(JM+2)(KM+2), i fastest);
  // unknowns holds row_count values, the cells first in cell-number order.
  virtual void InitField(const std::int32_t* material, double* unknowns, int row_count);

  // Called once per solve right after the linear solve; may keep the field and may
  // overwrite the cell entries of the unknowns.
  virtual void KeepField(const std::int32_t* material, double* unknowns);
};

// Registers the program's callbacks for every later run; nullptr restores the defaults.
// The object must outlive the runs that use it.
void SetSolverCallbacks(SolverCallbacks* callbacks);
// The callbacks registered now; nullptr when the defaults apply.
SolverCallbacks* GetSolverCallbacks();
