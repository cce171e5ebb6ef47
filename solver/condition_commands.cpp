// AENT_REGION, VENT_REGION and SOURCE_REGION: condition groups, each a condition type,
// its parameters and the regions it applies to.
#include "solver/context.h"
#include "solver/input_reader.h"
#include "solver/messages.h"
#include "solver/phases.h"
#include "solver/regions.h"

namespace {

// A word's index plus 1 must match AentType: "transfer2" at index 4 gives 5. "loglaw" and
// "transfer1" have no enumerator, but removing them would shift that number.
constexpr const char* kAentWords[] = {"adiabatic", "conduction", "loglaw", "transfer1", "transfer2", "case1", "case2"};
constexpr const char* kVentWords[] = {"source", "fixT"};
constexpr const char* kSourceWords[] = {"source_cv"};
constexpr std::string_view kBadType = "INVALID LTYPE WAS SPECIFIED";

// Reads a group's type line. Returns false at the closing "/" (or after a stop);
// otherwise word is the token and type its position among words (0: none).
template <std::size_t Count>
bool ReadTypeLine(SolverContext& ctx, const char* const (&words)[Count], std::string& word, int& type) {
  Tokens tokens;
  if (!ReadTokens(ctx, 1, tokens) || IsEndToken(tokens[0])) return false;
  word = tokens[0].substr(0, 32);
  // An unknown word still returns true, with type 0, so the caller has already added a group when
  // it rejects the type.
  type = 0;
  for (std::size_t n = 0; n < Count && type == 0; ++n)
    if (word == words[n]) type = static_cast<int>(n) + 1;
  return true;
}

void ListGroup(SolverContext& ctx, std::size_t group, const std::string& word) {
  ctx.list.Line("  (" + FormatI(static_cast<long long>(group), 5) + ")    CONDITION=" + ListedName(word));
}

void ListValue(SolverContext& ctx, const char* name, double value) {
  ctx.list.Line(std::string(10, ' ') + PadRight(name, 16) + " : " + FormatG12(value));
}

void ListValue(SolverContext& ctx, const char* name, int value) {
  ctx.list.Line(std::string(10, ' ') + PadRight(name, 16) + " : " + FormatI(value, 10));
}

// The region names of a group up to "/"; an unknown name is skipped with a warning.
bool READ_REGION_NAME_LIST(SolverContext& ctx, std::vector<int>& regions) {
  // False means that reading failed before the closing "/", and the callers then leave their
  // command at once. A region named twice is entered twice.
  Tokens tokens;
  while (ReadTokens(ctx, 1, tokens)) {
    if (IsEndToken(tokens[0])) return true;
    const std::string name = tokens[0].substr(0, 256);
    const int number = FIND_REGION(ctx, name);
    if (number == 0) {
      Warn(ctx, {"WN) UNDEFINED REGION NAME (" + name + ")"});
      continue;
    }
    ctx.list.Line(std::string(17, ' ') + name + "(" + FormatI(number, 5) + ")");
    regions.push_back(number);
  }
  return false;
}

bool ReadParameters(SolverContext& ctx, int kept, Tokens& tokens) { return ReadTokens(ctx, kept, tokens); }

}  // namespace

void READ_AENT_REGION_COMMAND(SolverContext& ctx) {
  if (ctx.Stopped()) return;
  ctx.list.Line(" +++ HEAT TRANSFER CONDITIONS (" + ctx.keyword + ") +++");
  // Groups are appended, so a second command of this kind adds to the first and its listed numbers
  // go on from there.
  ctx.aent.opened = true;
  std::string word;
  int type = 0;
  while (ReadTypeLine(ctx, kAentWords, word, type)) {
    AentGroup& group = ctx.aent.groups.emplace_back();
    group.ltype = type;
    ListGroup(ctx, ctx.aent.groups.size(), word);
    Tokens tokens;
    // Both types take TCOR from the first token; only transfer2 takes the second, and HTRC stays 0
    // for conduction. An adiabatic group has no parameter line: its region names follow the type
    // line directly.
    if (type == kConduction || type == kTransfer2) {
      // A stop releases the groups, so `group` may dangle after a failed read; each failure
      // returns without touching it.
      if (!ReadParameters(ctx, 5, tokens) || !TokenReal(ctx, tokens, 0, group.TCOR)) return;
      ListValue(ctx, "TCOR", group.TCOR);
      if (type == kTransfer2) {
        if (!TokenReal(ctx, tokens, 1, group.HTRC)) return;
        ListValue(ctx, "HTRC", group.HTRC);
      }
    } else if (type != kAdiabatic) {
      ErrorInvalidCommandData(ctx, false, kBadType);
      return;
    }
    if (!READ_REGION_NAME_LIST(ctx, group.regions)) return;
  }
}

void READ_VENT_REGION_COMMAND(SolverContext& ctx) {
  if (ctx.Stopped()) return;
  ctx.list.Line(" +++ HEAT SOURCE CONDITIONS (" + ctx.keyword + ") +++");
  ctx.vent.opened = true;
  std::string word;
  int type = 0;
  while (ReadTypeLine(ctx, kVentWords, word, type)) {
    VentGroup& group = ctx.vent.groups.emplace_back();
    group.ltype = type;
    ListGroup(ctx, ctx.vent.groups.size(), word);
    Tokens tokens;
    if (type == kVentSource) {
      if (!ReadParameters(ctx, 2, tokens) || !TokenReal(ctx, tokens, 0, group.HSOC)) return;
      ListValue(ctx, "HSOC", group.HSOC);
      // With IUNT 2, RGVENT divides HSOC by the group's volume: 10 W in 0.002 m3 become 5000 W/m3.
      // Other values leave HSOC as a density.
      if (!TokenInt(ctx, tokens, 1, group.IUNT)) return;
      ListValue(ctx, "IUNT", group.IUNT);
    } else if (type == kVentFixedTemperature) {
      if (!ReadParameters(ctx, 1, tokens) || !TokenReal(ctx, tokens, 0, group.FIXT)) return;
      ListValue(ctx, "FIXT", group.FIXT);
    } else {
      ErrorInvalidCommandData(ctx, false, kBadType);
      return;
    }
    if (!READ_REGION_NAME_LIST(ctx, group.regions)) return;
  }
}

void READ_SOURCE_REGION_COMMAND(SolverContext& ctx) {
  if (ctx.Stopped()) return;
  ctx.list.Line(" +++ SOURCE_REGION CONDITIONS (" + ctx.keyword + ") +++");
  ctx.source.opened = true;
  std::string word;
  int type = 0;
  while (ReadTypeLine(ctx, kSourceWords, word, type)) {
    ctx.list.Line("      CONDITION=" + ListedName(word));
    SourceGroup& group = ctx.source.groups.emplace_back();
    group.ltype = type;
    // The equation number is read ahead of the type check and the parameters. SOURCE applies only
    // groups with equation 5 and passes over the rest.
    if (!ReadFreeInt(ctx, group.equation)) return;
    ctx.list.Line("          EQUATION NO.(" + FormatI(group.equation, 2) + ")");
    if (type != kSourceCv) {
      ErrorInvalidCommandData(ctx, false, kBadType);
      return;
    }
    Tokens tokens;
    // SOURCE adds SRCC times the cell volume to the diagonal, and that product times SRCV to the
    // right-hand side, so a positive SRCC draws the cell towards SRCV.
    if (!ReadParameters(ctx, 2, tokens) || !TokenReal(ctx, tokens, 0, group.SRCC)) return;
    ListValue(ctx, "SRCC", group.SRCC);
    if (!TokenReal(ctx, tokens, 1, group.SRCV)) return;
    ListValue(ctx, "SRCV", group.SRCV);
    if (!READ_REGION_NAME_LIST(ctx, group.regions)) return;
  }
}

void CONDITION_GROUPS_DEALOC(SolverContext& ctx) {
  // Only the region lists go; the groups keep their parameters. Swapping with an empty temporary
  // frees the storage, where clear() would keep the capacity.
  for (auto& group : ctx.aent.groups) std::vector<int>().swap(group.regions);
  for (auto& group : ctx.vent.groups) std::vector<int>().swap(group.regions);
  for (auto& group : ctx.source.groups) std::vector<int>().swap(group.regions);
}

void AENT1_DEALOC(SolverContext& ctx) {
  // `opened` stays set after the release, so the command still counts as read, with no groups left
  // to walk.
  if (!ctx.aent.opened) return;
  WriteTrace(ctx, "AENT1_DEALOC");
  std::vector<AentGroup>().swap(ctx.aent.groups);
}

void VENT1_DEALOC(SolverContext& ctx) {
  if (!ctx.vent.opened) return;
  WriteTrace(ctx, "VENT1_DEALOC");
  std::vector<VentGroup>().swap(ctx.vent.groups);
}

void SOURCE_DEALOC(SolverContext& ctx) {
  if (!ctx.source.opened) return;
  WriteTrace(ctx, "SOURCE_DEALOC");
  // Each group owns its region list, so this also frees lists that CONDITION_GROUPS_DEALOC has not
  // emptied.
  std::vector<SourceGroup>().swap(ctx.source.groups);
}
