// The keyword loop of the S file and the defaults every run starts from.
#include "solver/context.h"
#include "solver/input_reader.h"
#include "solver/messages.h"
#include "solver/phases.h"
#include "solver/regions.h"

namespace {

struct Command {
  const char* keyword;
  void (*reader)(SolverContext&);
};

// In the order of comparison; "GOGO" (which ends the input) is tested before them.
// The trace command is written with one capital letter; "KESTRON" is not a keyword.
const Command kCommands[] = {
    {"PARTS", READ_PARTS_COMMAND},
    {"REGION", READ_REGION_COMMAND},
    {"CXYZ", READ_CXYZ_COMMAND},
    {"PROPERTY", READ_PROPERTY_COMMAND},
    {"AENT_REGION", READ_AENT_REGION_COMMAND},
    {"VENT_REGION", READ_VENT_REGION_COMMAND},
    {"TCMDL", READ_TCMDL_COMMAND},
    {"HEATPATH", READ_HEATPATH_COMMAND},
    {"SOURCE_REGION", READ_SOURCE_REGION_COMMAND},
    {"SOLV", READ_SOLV_COMMAND},
    {"Kestron", READ_KESTRON_COMMAND},
};

// The first 16 columns of a line, compared blank-padded: trailing blanks do not count.
std::string KeywordRecord(std::string_view line) { return std::string(TrimRight(line.substr(0, 16))); }

void COMMAND_LOOP(SolverContext& ctx) {
  std::string_view line;
  while (!ctx.Stopped()) {
    CountRecord(ctx);
    if (!ctx.input.NextLine(line)) {
      // A file cut before "GOGO" (a disk filled while it was written) stops here.
      ctx.keyword.clear();
      ErrorInvalidCommandData(ctx, false, kDetailEndOfFile);
      return;
    }
    ctx.keyword = KeywordRecord(line);
    if (ctx.keyword == "GOGO") return;
    for (const Command& command : kCommands) {
      if (ctx.keyword == command.keyword) {
        command.reader(ctx);
        break;
      }
    }
  }
}

}  // namespace

void SET_INPUT_DEFAULTS(SolverContext& ctx) {
  if (ctx.Stopped()) return;
  ctx.run.ITR = 1000;
  ctx.run.EQC = 1.0e-6;
  INIT_DEFAULT_REGIONS(ctx);
  ctx.trace = false;
  ctx.aent = {};
  ctx.materials = {};
  ctx.circuits = {};
  ctx.vent = {};
  ctx.run.ATEMP = 20.0;
  ctx.source = {};
}

void READ_COMMAND_FILE(SolverContext& ctx) {
  if (ctx.Stopped()) return;
  SET_INPUT_DEFAULTS(ctx);
  COMMAND_LOOP(ctx);
  // The regions hold their own cells once the input is read: the index of every part's
  // cells is not held through the solve.
  ctx.part_cells.Clear();
}
