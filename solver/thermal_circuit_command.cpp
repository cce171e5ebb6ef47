// The TCMDL command: the thermal-circuit models of a run with their nodes and links.
#include <algorithm>

#include "solver/context.h"
#include "solver/input_reader.h"
#include "solver/messages.h"
#include "solver/phases.h"
#include "solver/regions.h"

namespace {

// Names that agree in their first 12 characters count as one node name: a 14-character token loses
// its last two, and a shorter one is padded with blanks.
constexpr std::size_t kNodeNameLength = 12;
constexpr std::size_t kRegionNameLength = 256;
// Far above any board; bounds what a damaged S file can make the solver allocate.
constexpr int kMaxCircuitCount = 1000000;

// The plus falls in column 26 (10 blanks, 15 dashes), under the bar of the node lines: 12 blanks,
// the 12-character name, one blank, then the bar.
const std::string kNodeRule = std::string(10, ' ') + std::string(15, '-') + "+" + std::string(47, '-');
const std::string kLinkRule = std::string(10, ' ') + std::string(46, '-');

// Stored names and looked-up names must both pass through here, or the equality test in
// FIND_NODE_NAME would miss short and long ones.
std::string NodeName(const std::string& token) { return PadRight(token.substr(0, kNodeNameLength), kNodeNameLength); }

// Position (from 1) of the first node with that 12-character name; FE770 when none has it.
int FIND_NODE_NAME(SolverContext& ctx, const CircuitModel& model, const std::string& token) {
  const std::string name = NodeName(token);
  const auto found =
      std::find_if(model.nodes.begin(), model.nodes.end(), [&](const CircuitNode& node) { return node.name == name; });
  // The third node has offset 2 and gives 3, which leaves 0 free to mean that no node was found.
  if (found != model.nodes.end()) return static_cast<int>(found - model.nodes.begin()) + 1;
  StopWithMessage(ctx, 770, {MessageStart("FE770") + "NODE NAME (" + ListedName(token) + ") IS WRONG"});
  return 0;
}

// The limit is checked before the caller resizes a vector with the count.
bool ReadCount(SolverContext& ctx, int& count) {
  return ReadFreeInt(ctx, count) && CheckCount(ctx, count, kMaxCircuitCount);
}

// Reads a name, then CNOD, QNOD, TINI and an optional flag, and a region name only when that flag
// is not zero.
bool ReadNode(SolverContext& ctx, CircuitNode& node) {
  Tokens tokens;
  if (!ReadTokens(ctx, 1, tokens)) return false;
  node.name = NodeName(tokens[0]);
  if (!ReadTokens(ctx, 4, tokens) || !TokenReal(ctx, tokens, 0, node.CNOD) || !TokenReal(ctx, tokens, 1, node.QNOD) ||
      !TokenReal(ctx, tokens, 2, node.TINI)) {
    return false;
  }
  ctx.list.Line(std::string(12, ' ') + node.name + " | " + FormatE(node.CNOD, 12, 4) + FormatE(node.QNOD, 12, 4) +
                FormatE(node.TINI, 12, 4));
  int tied = 0;
  // Without a fourth value the flag stays 0, so the node is tied to no region and no region name
  // is read.
  if (tokens.size() >= 4 && !TokenInt(ctx, tokens, 3, tied)) return false;
  if (tied != 0) {
    if (!ReadTokens(ctx, 1, tokens)) return false;
    const std::string& name = tokens[0];
    node.region = FIND_REGION(ctx, name.substr(0, kRegionNameLength));
    // Unlike an unknown model region, this does not end the read: the node keeps region 0 and is
    // handled as an untied one.
    if (node.region == 0) Warn(ctx, {MessageStart("WN079") + "UNDEFINED REGION NAME (" + ListedName(name) + ")"});
    ctx.list.Line(std::string(25, ' ') + "|   REGION:" + name);
  }
  ctx.list.Line(kNodeRule);
  return true;
}

bool ReadLink(SolverContext& ctx, const CircuitModel& model, CircuitLink& link) {
  Tokens tokens;
  if (!ReadTokens(ctx, 3, tokens)) return false;
  double resistance = 0.0;
  // Must come before the name lookups, since tokens[1] may not exist in a short record.
  if (tokens.size() < 3) return TokenReal(ctx, tokens, 2, resistance);  // stops: a value is missing
  // A stop releases the models: nothing of them is touched after one.
  const int first = FIND_NODE_NAME(ctx, model, tokens[0]);
  if (first == 0) return false;
  const int second = FIND_NODE_NAME(ctx, model, tokens[1]);
  if (second == 0 || !TokenReal(ctx, tokens, 2, resistance)) return false;
  // Links hold positions from 1, not pointers, so they stay valid when the vector of models grows
  // and moves its contents.
  link = {first, second, resistance};
  ctx.list.Line(std::string(12, ' ') + NodeName(tokens[0]) + " |   " + NodeName(tokens[1]) + " | " +
                FormatE(link.RL12, 12, 4));
  return true;
}

// The nodes must be complete before the links are read, because each link finds its two ends by
// name among them. After a false return the caller must not use the model again.
bool ReadModel(SolverContext& ctx, CircuitModel& model) {
  Tokens tokens;
  if (!ReadTokens(ctx, 1, tokens)) return false;
  const std::string name = tokens[0];
  ctx.list.Line("    MODEL NAME [" + ListedName(name) + "]");
  model.region = FIND_REGION(ctx, name.substr(0, kRegionNameLength));
  if (model.region == 0) {
    StopWithMessage(ctx, 773, {MessageStart("FE773") + "UNDEFINED MODEL NAME (" + ListedName(name) + ")"});
    return false;
  }
  int count = 0;
  if (!ReadCount(ctx, count)) return false;
  ctx.list.Line("          NUM_NODES ( " + FormatI(count, 5) + " )");
  ctx.list.Line(kNodeRule);
  ctx.list.Line("            NODE_NAME    |      CNOD        QNOD        TINI");
  ctx.list.Line(kNodeRule);
  model.nodes.resize(count);
  for (CircuitNode& node : model.nodes)
    if (!ReadNode(ctx, node)) return false;

  if (!ReadCount(ctx, count)) return false;
  ctx.list.Line("          NUM_LINKS ( " + FormatI(count, 5) + " )");
  ctx.list.Line(kLinkRule);
  ctx.list.Line("            NODE_NAME1   |   NODE_NAME2   |      RL12");
  ctx.list.Line(std::string(10, ' ') + std::string(15, '-') + "+" + std::string(16, '-') + "+" + std::string(13, '-'));
  model.links.resize(count);
  for (CircuitLink& link : model.links)
    if (!ReadLink(ctx, model, link)) return false;
  ctx.list.Line(kLinkRule);
  return true;
}

}  // namespace

// Appends the models to those already in the context, one ReadModel call each, and gives up at the
// first that fails.
void READ_TCMDL_COMMAND(SolverContext& ctx) {
  if (ctx.Stopped()) return;
  ctx.list.Line(" +++ THERMAL CIRCUIT MODEL INFO. (" + ctx.keyword + ") +++");
  int count = 0;
  if (!ReadFreeInt(ctx, count)) return;
  ctx.list.Line("    THE NUMBER OF MODELS :" + FormatI(count, 10));
  // Checked only after the listing, so a refused count still shows in the list file; ReadCount
  // would check it first.
  if (count == 0 || !CheckCount(ctx, count, kMaxCircuitCount)) return;
  std::vector<CircuitModel>& models = ctx.circuits.models;
  for (int m = 0; m < count; ++m) {
    // The new element's reference is used only within this call, as the next emplace_back may move
    // the models.
    if (!ReadModel(ctx, models.emplace_back())) return;
  }
}
