#pragma once
// What a long import or read of outside files says of its progress while it runs, and
// how whoever waits for it stops it. The readers and the builders report now and then;
// the window supplies the callback (it shows how far the read has come and answers a
// close), other callers supply none and the read runs to its end. Whatever a stopped
// read had taken is dropped: the model stays as it was before it.
#include <functional>
#include <string>
#include <utility>

enum class ImportStep {
  Reading,    // a file is read
  Preparing,  // the read data is prepared (outline loops merged and triangulated)
  Building,   // artwork read is built into triangles and its coverage bitmap
  // The long stages of a calculation, which report on the same road (a calculation
  // runs to its end: it does not stop when the callback answers false).
  Cells,    // every object is given its cells and the solver input is written
  Saving,   // the project is saved beside the solver input
  Results,  // the solver's results are read back onto the objects
  Grid,     // the board is checked and given its calculation grid before its cells
  Solving,  // the solver reads its input, iterates and writes its results
};

// One report: how far `step` has come, and for the solver's iterations the iteration
// and the residual relative to the first one (0 while the solver is not iterating).
struct ProgressReport {
  ProgressReport() = default;
  ProgressReport(ImportStep step, double done, int iteration = 0, double residual = 0)
      : step(step), done(done), iteration(iteration), residual(residual) {}

  ImportStep step = ImportStep::Reading;
  double done = 0;
  int iteration = 0;
  double residual = 0;
};

// The language-table key of the line that tells how far `step` has come ("%s" takes
// the percentage).
inline const char* ProgressTextKey(ImportStep step) {
  switch (step) {
    case ImportStep::Reading: return "$IMPORTREADING";
    case ImportStep::Preparing: return "$IMPORTPREPARING";
    case ImportStep::Building: return "$IMPORTBUILDING";
    case ImportStep::Cells: return "$CALCCELLSPROGRESS";
    case ImportStep::Saving: return "$CALCSAVINGPROGRESS";
    case ImportStep::Results: return "$CALCRESULTSPROGRESS";
    case ImportStep::Grid: return "$CALCGRIDPROGRESS";
    case ImportStep::Solving: return "$CALCSOLVINGPROGRESS";
  }
  return "$IMPORTREADING";
}

// The line that tells `report` to the user, in the host's language: the step's
// percentage, and for the solver its iteration and residual once it iterates.
std::string ProgressText(const ProgressReport& report);

class ImportProgress {
 public:
  // `done` runs from 0 to 1 within `step`; false asks the import to stop.
  using Callback = std::function<bool(ImportStep step, double done)>;
  // The same with the solver's figures, for whoever shows them.
  using ReportCallback = std::function<bool(const ProgressReport& report)>;

  ImportProgress() = default;
  explicit ImportProgress(Callback callback) {
    if (callback)
      callback_ = [plain = std::move(callback)](const ProgressReport& report) {
        return plain(report.step, report.done);
      };
  }
  explicit ImportProgress(ReportCallback callback) : callback_(std::move(callback)) {}

  // Tells the callback; false once the import has been asked to stop, and from then on.
  bool Report(ImportStep step, double done) const { return Report(ProgressReport{step, done}); }
  bool Report(const ProgressReport& report) const {
    if (!stopped_ && callback_ && !callback_(report)) stopped_ = true;
    return !stopped_;
  }
  // The import was asked to stop: what it read is dropped, and nothing is said of it.
  bool Stopped() const { return stopped_; }

 private:
  ReportCallback callback_;
  mutable bool stopped_ = false;
};

// What an import that takes no progress reports to.
inline const ImportProgress& NoImportProgress() {
  static const ImportProgress none;
  return none;
}
