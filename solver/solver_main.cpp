// The entry points and the fixed phase sequence of one run.
#include <filesystem>
#include <memory>
#include <new>

#include "solver/context.h"
#include "solver/input_view.h"
#include "solver/messages.h"
#include "solver/phases.h"
#include "solver/solver_callbacks.h"
#include "solver/solver_entry.h"
#include "solver/solver_state.h"

namespace {

// What the entry points keep between calls besides the process-wide state: the default
// callbacks and the last run (its status word is read after the run).
struct SolverModule {
  // Used for a run when no callbacks are registered, so ctx.callbacks is set in either case.
  SolverCallbacks defaults;
  // Created at once so that GET_SOLVER_STATUS has a context to read even before the first run.
  std::unique_ptr<SolverContext> run = std::make_unique<SolverContext>();
};

SolverModule& Module() {
  static SolverModule module;
  return module;
}

// The meaningful part of a caller's name buffer: at most 256 bytes, up to a NUL, without
// trailing blanks.
std::string NameFromBuffer(const std::int32_t* length, const char* buffer) {
  if (!length || !buffer || *length <= 0) return {};
  // A stated length of 300 still reads only 256 bytes.
  const std::size_t size = *length < 256 ? static_cast<std::size_t>(*length) : 256;
  std::string name(buffer, size);
  // The cut at the NUL comes before the trimming, because blanks in front of the NUL become
  // trailing ones only then: "a.s", two blanks and a NUL give "a.s".
  name = name.substr(0, name.find('\0'));
  return std::string(TrimRight(name));
}

void Progress(SolverContext& ctx, const char* text) { ctx.callbacks->Log(text); }

// The given flag later decides whether a result file is removed when memory runs out.
void SaveName(NamedFile& file, const std::string& path) {
  file.path = path;
  file.given = !path.empty();
}

// The fixed phase sequence of one run.
void RunPhases(SolverContext& ctx, const std::string& hpt_path, const std::string& pcb_path,
               const std::string& prop_path) {
  // The sequence does not branch on a stop. Progress texts are logged regardless, and the phases
  // defined below check ctx.Stopped() themselves and return early, so a new phase needs the same
  // check. The order matters: file names are saved before the phases that write those files, and
  // the run data is released only after both writers are done.
  Progress(ctx, "*Start S__BRENIC_PCB_OPENFL");
  BRENIC_PCB_OPENFL(ctx);
  Progress(ctx, "*Start S__BRENIC_PCB_VERSION");
  BRENIC_PCB_VERSION(ctx);
  Progress(ctx, "*Start S__HPT_SAVING_FN");
  SaveName(ctx.hpt_file, hpt_path);
  Progress(ctx, "*Start S__PCB_SAVING_FN");
  SaveName(ctx.pcb_file, pcb_path);
  Progress(ctx, "*Start S__PRP_SAVING_FN");
  SaveName(ctx.prop_file, prop_path);
  Progress(ctx, "*Start S__BRENIC_PCB_FILE_INPUT");
  BRENIC_PCB_FILE_INPUT(ctx);
  Progress(ctx, "*Start S__BRENIC_PCB_PREPROCESS");
  BRENIC_PCB_PREPROCESS(ctx);
  // The view is a temporary that ends with this call, so a callback must copy what it wants to
  // keep. A stopped run skips the call.
  if (!ctx.Stopped()) ctx.callbacks->InputRead(SolverInputView(ctx));
  Progress(ctx, "*Start S__BRENIC_PCB_PROCESS");
  BRENIC_PCB_PROCESS(ctx);
  Progress(ctx, "*Start S__BRENIC_PCB_RESULT");
  BRENIC_PCB_RESULT(ctx);
  Progress(ctx, "*Start S__HPT_FILE_WRT");
  HPT_FILE_WRT(ctx);
  Progress(ctx, "*Start S__PCB_FILE_WRT");
  PCB_FILE_WRT(ctx);
  Progress(ctx, "*Start S__BRENIC_PCB_DEALOC");
  BRENIC_PCB_DEALOC(ctx);
  WRITE_FINISH_MESSAGE(ctx);
  // The list file receives the finish message first, so closing comes last.
  CloseSolverFiles(ctx);
}

}  // namespace

int RunPcbSolver(const std::string& s_path, const std::string& list_path, const std::string& hpt_path,
                 const std::string& pcb_path, const std::string& prop_path) {
  SolverModule& module = Module();
  // Each run starts from a fresh context, and the previous one is destroyed here. The new one
  // stays in the module after the return so that its status can still be asked for.
  module.run = std::make_unique<SolverContext>();
  SolverContext& ctx = *module.run;
  // The registration is read once here; registering other callbacks during the run affects the
  // next run.
  SolverCallbacks* registered = GetSolverState().Callbacks.load();
  ctx.callbacks = registered ? registered : &module.defaults;
  // The S file name is checked first, so two empty names give status 1. Neither case opens a file
  // or logs anything.
  if (s_path.empty()) return ctx.status = 1;
  if (list_path.empty()) return ctx.status = 2;
  ctx.s_path = s_path;
  ctx.list_path = list_path;

  // Every phase takes its memory through the standard containers; what the grid
  // check before them could not foresee stops the run with its message instead of
  // ending the program.
  try {
    RunPhases(ctx, hpt_path, pcb_path, prop_path);
  } catch (const std::bad_alloc&) {
    StopWithMessage(ctx, 960, {MessageStart("FE960") + "NOT ENOUGH MEMORY FOR THIS RUN"});
    // A result file cut short by the failure is no result.
    std::error_code ignored;
    // Only the two result files are removed; the list file stays because it carries the message.
    // The error_code form of remove keeps a missing file from throwing out of this handler.
    for (const NamedFile* file : {&ctx.hpt_file, &ctx.pcb_file})
      if (file->given) std::filesystem::remove(file->path, ignored);
  }
  return ctx.status;
}

extern "C" void PCB_SOLVER_MAIN(const std::int32_t* s_length, const char* s_name, const std::int32_t* list_length,
                                const char* list_name, const std::int32_t* hpt_length, const char* hpt_name,
                                const std::int32_t* pcb_length, const char* pcb_name, const std::int32_t* prop_length,
                                const char* prop_name) {
  // The status returned here is dropped because this entry point has no return value; callers
  // fetch it with GET_SOLVER_STATUS.
  RunPcbSolver(NameFromBuffer(s_length, s_name), NameFromBuffer(list_length, list_name),
               NameFromBuffer(hpt_length, hpt_name), NameFromBuffer(pcb_length, pcb_name),
               NameFromBuffer(prop_length, prop_name));
}

extern "C" void GET_SOLVER_STATUS(std::int32_t* status) {
  if (status) *status = Module().run->status;
}

extern "C" void GET_RELEASE_DATE(std::int32_t* date) {
  if (date) *date = kSolverReleaseDate;
}

void SetSolverCallbacks(SolverCallbacks* callbacks) { GetSolverState().Callbacks = callbacks; }

SolverCallbacks* GetSolverCallbacks() { return GetSolverState().Callbacks.load(); }

// A function-local static is built on first use, so callers in other source files do not depend on
// the order of static initialization.
SolverState& GetSolverState() {
  static SolverState state;
  return state;
}

void BRENIC_PCB_OPENFL(SolverContext& ctx) {
  if (!ctx.list.Open(ctx.list_path)) {
    // Nothing can be listed: the run ends as if no list name had been given.
    ctx.status = 2;
    return;
  }
  const std::size_t length = ctx.s_path.size();
  // The last two characters are taken to be the extension without looking at them: "board.s"
  // becomes "board_work.s". A path shorter than 3 characters gives just "_work.s".
  ctx.work_path = (length < 3 ? std::string() : ctx.s_path.substr(0, length - 2)) + "_work.s";
  const int code = ctx.callbacks->CheckUtf8Bom(ctx.s_path);
  // Only the work copy is loaded, never the S file itself. Codes 0 and 2 skip the copy, and a work
  // copy that cannot be loaded falls through to the same stop with number 10.
  if (code != 0 && code != 2) {
    ctx.callbacks->CopyFileSkippingBom(code, ctx.s_path, ctx.work_path);
    if (ctx.input.Load(ctx.work_path, [&ctx] {
          if (ctx.callbacks) ctx.callbacks->StillWorking();
        }))
      return;
  }
  StopWithMessage(ctx, 10, {MessageStart("FE010") + "S FILE IS NOT MADE BY UNICODE"});
}

void BRENIC_PCB_VERSION(SolverContext& ctx) {
  if (ctx.Stopped()) return;
  ctx.list.Line("=== Thermal calculation of PCB by Software BRENIC ===");
  ctx.list.Line(std::string(10, ' ') + "( Version:" + FormatI(kSolverReleaseDate, 8) + " )");
}

// The steps run without a check between them; the one after them keeps the finished line out of
// the list of a stopped run.
void BRENIC_PCB_FILE_INPUT(SolverContext& ctx) {
  if (ctx.Stopped()) return;
  ReadSFileHead(ctx);
  GLOBAL_VARIABLES_ALOC(ctx);
  READ_COMMAND_FILE(ctx);
  if (ctx.Stopped()) return;
  ctx.list.Line(" ");
  ctx.list.Line("*** INPUT FINISHED ***");
}

void BRENIC_PCB_PREPROCESS(SolverContext& ctx) {
  if (ctx.Stopped()) return;
  BUILD_DEFAULT_REGION_FACES(ctx);
  // The circuit steps build on each other. CHECK_TCMDL sets each model's part,
  // CHECK_TCMDL_CONNECTION sets the group of each node with a region, and NUMBER_TCMDL_NODES then
  // gives the nodes their rows behind the cells.
  CHECK_TCMDL(ctx);
  CHECK_TCMDL_CONNECTION(ctx);
  NUMBER_TCMDL_NODES(ctx);
  if (!ctx.Stopped()) PARTS_VOLUME(ctx);
  RGVENT_VOL(ctx);
  if (!ctx.Stopped()) PRINT_NUMBER_OF_ROWS(ctx);
  READ_PRP_FILE(ctx);
}

void BRENIC_PCB_PROCESS(SolverContext& ctx) {
  if (ctx.Stopped()) return;
  CHECK_SOLVER_INPUT(ctx);
  if (!ctx.Stopped()) MATRIX_ALOC(ctx);
  // No stop check stands between here and the solve, so the texts below are logged even if an
  // allocation step has stopped the run.
  VARIABLES_ALOC(ctx);
  Progress(ctx, "*Start INIT__BASIC_MATRIX");
  BASIC_MATRIX(ctx);
  Progress(ctx, "*End INIT__BASIC_MATRIX");
  Progress(ctx, "*Start INIT__ADD_CONDITIONS");
  ADD_CONDITIONS(ctx);
  Progress(ctx, "*End INIT__ADD_CONDITIONS");
  MATRIX_SOLVING(ctx);
}

void BRENIC_PCB_RESULT(SolverContext& ctx) {
  if (ctx.Stopped()) return;
  // This starts the face results that threads make from the run data, which is why ReleaseRunData
  // must call DropBoardFaces before it frees anything.
  StartBoardFaces(ctx);
  WriteTrace(ctx, "BRENIC_PCB_RESULT");
  TCMDL_RESULT_LIST(ctx);
  TEMP_MIN_MAX_AVERAGE(ctx);
  HBAL_BTW_PARTS_EXEC(ctx);
  HBAL_PARTS_EXEC(ctx);
}

void BRENIC_PCB_DEALOC(SolverContext& ctx) {
  if (ctx.Stopped()) return;
  WriteTrace(ctx, "BRENIC_PCB_DEALOC");
  // A stopped run returns above, so this call covers the normal end only and leaves out the two
  // matrix releases.
  ReleaseRunData(ctx, /*after_stop=*/false);
}

void ReleaseRunData(SolverContext& ctx, bool after_stop) {
  // The threads that make the board file's face results read what is released here.
  DropBoardFaces(ctx);
  GLOBAL_VARIABLES_DEALOC(ctx);
  CONDITION_GROUPS_DEALOC(ctx);
  REGION_DEALOC(ctx);
  AENT1_DEALOC(ctx);
  VENT1_DEALOC(ctx);
  PROPERTY_DEALOC(ctx);
  SOURCE_DEALOC(ctx);
  TCMDL_DEALOC(ctx);
  HBAL_BTW_PARTS2_DEALOC(ctx);
  HBAL_PARTS_DEALOC(ctx);
  // Only a release after a stop goes on to the matrix and the work arrays of its solve.
  if (!after_stop) return;
  MATRIX_DEALOC(ctx);
  MATRIX_MICCG_UNS_WORK_DEALOC(ctx);
}

void WRITE_FINISH_MESSAGE(SolverContext& ctx) {
  if (ctx.Stopped()) return;
  ctx.list.Line(" ");
  ctx.list.Line("*** CALCULATION NORMALLY FINISHED ***");
}
