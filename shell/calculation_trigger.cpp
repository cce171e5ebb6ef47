#include "shell/calculation_trigger.h"

#include <memory>
#include <utility>

#include "model/document.h"
#include "model/undo_history.h"
#include "run/mesh_grid.h"

namespace {

// Sets a flag for the length of a scope, however it is left.
class FlagScope {
 public:
  explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~FlagScope() { flag_ = false; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
};

class BusyScope {
 public:
  explicit BusyScope(BusyIndicator& busy) : busy_(busy) { busy_.BeginBusy(); }
  ~BusyScope() { busy_.EndBusy(); }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  BusyIndicator& busy_;
};

bool HasGrid(const Document& doc) { return !doc.MeshX.empty() || !doc.MeshY.empty(); }

// Artwork on a layer or drill data: the grid renders their coverage into the layers'
// copper and via rates, which the layer stack and the conductivity preview show.
bool HoldsArtwork(const Document& doc) {
  if (!doc.BoardArtworks.empty()) return true;
  for (const auto& layer : doc.Layers)
    if (layer->Artwork) return true;
  return false;
}

}  // namespace

CalculationSteps CalculationSteps::OfRunLayer() {
  CalculationSteps steps;
  steps.buildGrid = [](Document& doc, Messages& said) { return BuildMeshGrid(doc, said); };
  steps.run = [](Document& doc, const RunOptions& options) { return RunAnalysis(doc, options); };
  return steps;
}

CalculationTrigger::CalculationTrigger(Document& doc, const EditActivity& edits, BusyIndicator& busy,
                                       ShowMessagesFn show, std::function<RunOptions()> options, CalculationSteps steps)
    : doc_(doc),
      edits_(edits),
      busy_(busy),
      show_(std::move(show)),
      options_(std::move(options)),
      steps_(std::move(steps)) {
  following_ = doc_.Changes.Listen("calculation trigger", kGridFollows, ListenerStage::Model,
                                   [this](const ModelCommit& commit) { FollowCommit(commit); });
}

CalculationTrigger::~CalculationTrigger() = default;

void CalculationTrigger::Stop() {
  stopped_ = true;
  following_.Reset();
}

bool CalculationTrigger::BuildGrid() {
  Messages said;
  const bool built = steps_.buildGrid(doc_, said);
  untold_.Append(said);
  return built;
}

void CalculationTrigger::Calculate() {
  RunOutcome outcome;
  {
    const BusyScope busy(busy_);
    RunOptions options = options_ ? options_() : RunOptions();
    options.Progress = &busy_.BusyProgress();
    outcome = steps_.run(doc_, options);
  }
  untold_.Append(outcome.Said);
}

void CalculationTrigger::TellOncePictured() {
  if (untold_.empty()) return;
  doc_.Changes.AfterDelivery([this, alive = std::weak_ptr<bool>(alive_)] {
    if (!alive.lock() || untold_.empty()) return;
    Messages said;
    std::swap(said, untold_);
    if (show_) show_(said);
  });
}

void CalculationTrigger::FollowCommit(const ModelCommit& commit) {
  if (stopped_) return;
  const bool otherProject = commit.changes.Has(Change::Project);
  if (otherProject) {
    // An undo step restores the board, not the window's mode. A project read brings
    // the result display it was saved with, and the recalculation goes with it: an
    // edit in it is calculated, one in setting mode is not.
    if (keptResultDisplay_) doc_.Settings.DrawResult = *keptResultDisplay_;
    doc_.AutoRecalc = doc_.Settings.DrawResult ? 1 : 0;
  }
  // A board without grid lines has had no grid yet: a project read brings one, and so
  // do the first object made on a new board and artwork given to its layers; other
  // edits have nothing to keep up.
  const bool firstGrid = otherProject || commit.changes.Has(Change::Objects) ||
                         (commit.changes.Any(Change::Layers | Change::Settings) && HoldsArtwork(doc_));
  if (!HasGrid(doc_) && !firstGrid) return;
  const std::size_t linesX = doc_.MeshX.size();
  const std::size_t linesY = doc_.MeshY.size();
  BuildGrid();
  const bool linesChanged = doc_.MeshX.size() != linesX || doc_.MeshY.size() != linesY;
  // The result shown was solved on other lines (a drag, or an object made, changed the
  // grid before this commit).
  const ResultCellField& shown = doc_.ResultCells;
  const bool resultElsewhere =
      shown.ResultLinesX > 0 && (static_cast<std::size_t>(shown.ResultLinesX) != doc_.MeshX.size() ||
                                 static_cast<std::size_t>(shown.ResultLinesY) != doc_.MeshY.size());
  if (doc_.Settings.DrawResult && !running_ && !edits_.EditUnderWay() &&
      (otherProject || linesChanged || resultElsewhere || edits_.TouchUnderWay())) {
    const FlagScope running(running_);
    Calculate();
  }
  // Told once the windows show the board this commit made, with the result of its
  // calculation or none: a refusal over the last result's figures would seem to speak
  // of them.
  TellOncePictured();
}

void CalculationTrigger::Tick() {
  if (stopped_ || running_) return;
  if (!doc_.AutoRecalc || !doc_.ModelChanged() || edits_.EditUnderWay()) return;
  const FlagScope running(running_);
  // Taken before the run, so that a run that cannot start is not tried again every
  // tick; a change made during the run is calculated after it.
  doc_.CalculatedVersion = doc_.Changes.Version();
  // The grid follows every committed change, so an existing grid is up to date
  // already; only a board without one gets it here.
  if (!HasGrid(doc_)) BuildGrid();
  Calculate();
  // New temperatures of the same model: only the picture follows.
  doc_.Changes.Commit(Change::Display);
  TellOncePictured();
}

void CalculationTrigger::OnResult() {
  if (doc_.Settings.DrawResult) {
    LeaveResultMode(doc_);
  } else if (!stopped_) {
    doc_.Settings.DrawResult = 1;
    doc_.AutoRecalc = 1;
    const FlagScope running(running_);
    BuildGrid();
    Calculate();
  }
  doc_.Changes.Commit(Change::ResultMode);
  TellOncePictured();
}

void CalculationTrigger::Undo() { StepHistory(true); }

void CalculationTrigger::Redo() { StepHistory(false); }

void CalculationTrigger::StepHistory(bool back) {
  keptResultDisplay_ = doc_.Settings.DrawResult;
  Messages said;
  // The load commits the board restored; FollowCommit keeps the mode and, in result
  // mode, calculates it before the windows draw it.
  if (back) doc_.Undo.Undo(doc_, said);
  else doc_.Undo.Redo(doc_, said);
  keptResultDisplay_.reset();
  untold_.Append(said);
  TellOncePictured();
}

bool CalculationTrigger::GridNow() {
  if (stopped_) return false;
  const bool built = BuildGrid();
  TellOncePictured();
  return built;
}

void CalculationTrigger::LeaveResultMode(Document& doc) {
  doc.Settings.DrawResult = 0;
  doc.AutoRecalc = 0;
}

void CalculationTrigger::ShowStillResult(Document& doc) {
  doc.Settings.DrawResult = 1;
  doc.AutoRecalc = 0;
}

CalculationTrigger::Suspend::Suspend(Document& doc)
    : doc_(doc), savedDrawResult_(doc.Settings.DrawResult), savedAutoRecalc_(doc.AutoRecalc) {
  LeaveResultMode(doc_);
}

CalculationTrigger::Suspend::~Suspend() {
  doc_.Settings.DrawResult = savedDrawResult_;
  doc_.AutoRecalc = savedAutoRecalc_;
}
