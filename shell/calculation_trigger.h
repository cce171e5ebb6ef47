#pragma once
// The one place that decides when the board is calculated. It follows the model's
// channel: every edit of what is calculated has the analysis grid follow it, and in
// result mode the calculation runs at once when the grid got other lines, when the
// result shown was solved on other lines (it would be drawn on the wrong cells), when
// another project was read, or while a touch contact is down. Any other edit waits for
// the burst of edits to end: the window's short timer ticks the trigger, and the tick
// calculates once the model moved on since the last calculation, so a burst costs one
// run. Nothing runs while an edit is under way (shell/change_followers.h): its release
// commits the edit, which is calculated then.
//
// The trigger owns result mode: its two switches (the temperatures shown, the
// automatic recalculation) are set by it alone, through OnResult, LeaveResultMode,
// ShowStillResult and Suspend; a project read brings the recalculation with the result
// display it holds, and an undo or redo step keeps the mode the window is in.
//
// The trigger builds the grid and runs the calculation of the run layer itself; what
// they have to tell the user goes to the message function it is given once the commit
// that brought it has reached every window (the board view drawing the board it
// speaks of, with the new result or with none), and the busy cursor to the indicator
// the window implements. Pages and dialogs commit what they changed and leave the
// grid to it; a command that needs the grid of the board as it is now asks GridNow.
#include <functional>
#include <memory>
#include <optional>

#include "model/messages.h"
#include "model/model_changes.h"
#include "run/run_driver.h"
#include "shell/change_followers.h"

class Document;

// What the analysis grid follows: the model's edits and a project read.
inline constexpr ChangeSet kGridFollows =
    Change::Objects | Change::ObjectValues | Change::Layers | Change::Settings | Change::Project;

// Shows that the program does not answer while a calculation runs.
class BusyIndicator {
 public:
  virtual ~BusyIndicator() = default;
  virtual void BeginBusy() = 0;
  virtual void EndBusy() = 0;
  // What the calculation between BeginBusy and EndBusy reports its long stages to
  // (RunOptions::Progress); nothing by default.
  virtual const ImportProgress& BusyProgress() { return NoImportProgress(); }
};

// The steps of the run layer the trigger takes: the grid build and the calculation on
// the grid built. Tests give fakes; the program takes run/'s own.
struct CalculationSteps {
  std::function<bool(Document&, Messages&)> buildGrid;
  std::function<RunOutcome(Document&, const RunOptions&)> run;
  static CalculationSteps OfRunLayer();
};

class CalculationTrigger {
 public:
  // `edits` and `busy` outlive the trigger; `options` gives the options of each run.
  CalculationTrigger(Document& doc, const EditActivity& edits, BusyIndicator& busy, ShowMessagesFn show,
                     std::function<RunOptions()> options, CalculationSteps steps = CalculationSteps::OfRunLayer());
  ~CalculationTrigger();
  CalculationTrigger(const CalculationTrigger&) = delete;
  CalculationTrigger& operator=(const CalculationTrigger&) = delete;

  // The Result command. On: result display and automatic recalculation on, the grid
  // built and the board calculated. Off: both switched off. Either way the switch is
  // committed (Change::ResultMode).
  void OnResult();
  // The window's tick, the end of a burst of edits: calculates when automatic
  // recalculation is on, the model changed since the last calculation and no drag is
  // under way. Never re-entered.
  void Tick();
  // The window is closing: nothing is calculated from now on (its work folder may be
  // gone before it is).
  void Stop();

  // Undo and Redo: the undo history's previous or next state of the board. The mode
  // stays the window's: in result mode the board restored is calculated at once and
  // its temperatures shown, as after any other edit; in setting mode nothing is
  // calculated. What the load says is shown.
  void Undo();
  void Redo();

  // The grid of the board as it is now, built for a command that writes what the
  // solver would read (a board without objects has none before); false when it cannot
  // be built, what the build said shown.
  bool GridNow();

  // Result mode off: neither temperatures shown nor a recalculation after edits. The
  // caller commits Change::ResultMode with whatever else it changed.
  static void LeaveResultMode(Document& doc);
  // The result calculated shown with no recalculation after edits: the pictures of a
  // batch run, drawn from one calculation.
  static void ShowStillResult(Document& doc);

  // While it lives, the result display and automatic recalculation are off (a modal
  // dialog is up); they come back when it ends, on every path.
  class Suspend {
   public:
    explicit Suspend(Document& doc);
    ~Suspend();
    Suspend(const Suspend&) = delete;
    Suspend& operator=(const Suspend&) = delete;

   private:
    Document& doc_;
    int savedDrawResult_;
    int savedAutoRecalc_;
  };

 private:
  void FollowCommit(const ModelCommit& commit);
  // Loads an undo step (back: the previous one) with the window's mode kept.
  void StepHistory(bool back);
  // Builds the grid, what it said kept to be told; whether it was built.
  bool BuildGrid();
  // Runs the calculation on the grid built, with the busy cursor; what it said is kept
  // to be told.
  void Calculate();
  // Shows what is kept to be told once the commit being delivered has reached every
  // listener (at once outside a delivery).
  void TellOncePictured();

  Document& doc_;
  const EditActivity& edits_;
  BusyIndicator& busy_;
  ShowMessagesFn show_;
  std::function<RunOptions()> options_;
  CalculationSteps steps_;
  ChangeSubscription following_;
  bool running_ = false;
  bool stopped_ = false;
  Messages untold_;  // said by the grid or the run, not shown yet
  // Lets a task left with the channel know that the trigger is gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  // The result display the window had when an undo or redo step began; the step's
  // project read keeps it.
  std::optional<int> keptResultDisplay_;
};
