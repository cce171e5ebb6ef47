#include "run/solver_input.h"

#include <cerrno>

#include "model/file_names.h"
#include "model/host.h"
#include "model/import_progress.h"
#include "model/told_list.h"
#include "model/obj_cooling.h"
#include "run/enclosure_estimate.h"
#include "run/solver_deck.h"

namespace {

// The solver takes paths of at most this many bytes.
constexpr std::size_t kMaxSolverPath = 255;

// The folder part of a path, up to and including its last separator.
std::string FolderOf(const std::string& path) {
  const std::size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

std::string StemOf(const std::string& path) {
  std::string name = FileNameOfPath(path);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}

}  // namespace

bool SolverPathFits(const std::string& path, Messages& said) {
  if (path.size() <= kMaxSolverPath) return true;
  said.Error(FillPlaceholders(TranslateText("$PATHTOOLONG"), {std::to_string(kMaxSolverPath), path}), path);
  return false;
}

std::string PropFilePath(const Document& doc, const std::string& folder, int pass) {
  return folder + SafeFileStem(doc.Settings.Title) + (pass == 0 ? "_00.prop" : ".prop");
}

namespace {

bool HasGrid(const Document& doc) { return doc.MeshX.size() >= 2 && doc.MeshY.size() >= 2 && doc.MeshZ.size() >= 2; }

}  // namespace

std::vector<std::string> SolverMaterialEntries(Document& doc, const SolverInputOptions& options) {
  ResolveSinkTargets(doc);
  if (!HasGrid(doc)) return {};
  SolverDeck deck(doc, nullptr, options);
  deck.AssignCellRanges();
  deck.PlanPerCellMaterials();
  return deck.NumberMaterials();
}

bool WriteSolverInput(Document& doc, const std::string& sPath, const SolverInputOptions& options, Messages& said,
                      CalculationLedger* ledger) {
  // The air inside the enclosure (and the inlet of sinks that take it) follows the
  // heat of the components as it is now.
  ComputeEnclosureTemperature(doc, said);
  ResolveSinkTargets(doc);
  if (!HasGrid(doc)) {
    said.Error(TranslateText("$RUNNOGRID"));
    return false;
  }
  const std::string propPath = PropFilePath(doc, FolderOf(sPath), options.pass);
  if (!SolverPathFits(sPath, said) || !SolverPathFits(propPath, said)) return false;

  // The names of every object are made first, which takes a moment on a board of
  // hundreds of thousands.
  if (options.progress) options.progress->Report(ImportStep::Cells, 0);
  SolverDeck deck(doc, nullptr, options);
  // The stages a board of hundreds of thousands of objects is told through.
  constexpr int kStages = 6;
  deck.BeginStage(0, kStages);
  deck.AssignCellRanges();
  deck.BeginStage(1, kStages);
  deck.ReportLeftOut(said);
  deck.PlanPerCellMaterials();
  deck.BeginStage(2, kStages);
  // A heat that would not reach the solver stops the calculation before it; one
  // crowded into a few cells is said in the first passes, and the calculation goes on.
  std::vector<std::string> thinned;
  if (const std::string lost = deck.LostHeat(thinned); !lost.empty()) {
    said.Error(lost);
    return false;
  }
  // Many such parts are named ten at a time, the rest counted.
  if (options.pass < 2 && !thinned.empty()) said.Note(ToldLines(thinned).substr(1));
  // What reached the solver of every object; what differs from what the objects say is
  // told in the first passes, as the other notes are.
  CalculationLedger own;
  CalculationLedger& account = ledger ? *ledger : own;
  deck.AccountForObjects(account);
  deck.LeaveOutTakenCircuits(account);
  if (const std::vector<std::string> notes = account.Notes(); options.pass < 2 && !notes.empty())
    said.Note(ToldLines(notes).substr(1));

  FilePtr file = OpenFile(sPath, "wb");
  if (!file) {
    said.Error(CannotWriteText(sPath, errno), sPath);
    return false;
  }
  deck.WriteTo(file.get());
  deck.BeginStage(3, kStages);
  LogMessage("*Start Write S", 2);
  std::fwrite("\xEF\xBB\xBF", 1, 3, file.get());
  deck.WriteHead(StemOf(sPath), FileNameOfPath(propPath));
  deck.WriteMaterials();
  deck.WriteGrid();
  deck.WriteParts();
  deck.BeginStage(4, kStages);
  bool written = options.pass >= 2 || deck.WritePropFile(propPath);
  deck.WriteRegions();
  deck.BeginStage(5, kStages);
  deck.WriteConditions();
  deck.WriteHeatSources();
  deck.WriteThermalCircuits();
  deck.WriteTail();
  deck.BeginStage(kStages, kStages);
  written = written && deck.Good() && std::fclose(file.release()) == 0;
  const int writeError = written ? 0 : errno;
  LogMessage("*End Write S", 2);
  said.Append(deck.Said());
  if (!written) said.Error(CannotWriteText(sPath, writeError), sPath);
  return written;
}
