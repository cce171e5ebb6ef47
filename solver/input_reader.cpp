/*
 * Takes lines, tokens and free-format numbers from the input and turns a failed read into a stop
 * with its detail text. The readers test for an earlier stop first, so a caller can chain them and
 * let the first failure end the chain. Reads that advance the input count a record; the token
 * functions work on a line already read and count none. The int and real forms share one template
 * each and differ in the parser they pass.
 */
#include "solver/input_reader.h"

#include "solver/context.h"
#include "solver/messages.h"
#include "solver/solver_callbacks.h"

void CountRecord(SolverContext& ctx) {
  constexpr long kRecordsPerSign = 4096;
  // The sign goes out at records 4096, 8192 and so on. Without callbacks the counting simply
  // continues.
  if (++ctx.records_read % kRecordsPerSign == 0 && ctx.callbacks) ctx.callbacks->StillWorking();
}

bool ReadLine(SolverContext& ctx, std::string_view& line) {
  if (ctx.Stopped()) return false;
  CountRecord(ctx);
  if (ctx.input.NextLine(line)) return true;
  ErrorInvalidCommandData(ctx, false, kDetailEndOfFile);
  return false;
}

bool ReadTokens(SolverContext& ctx, int max_tokens, Tokens& tokens) {
  if (ctx.Stopped()) return false;
  CountRecord(ctx);
  if (ctx.input.NextTokenLine(max_tokens, tokens)) return true;
  ErrorInvalidCommandData(ctx, false, kDetailEndOfFile);
  return false;
}

namespace {

// One call counts as one record, whatever the number of items. After a bad number, values already
// has its new length but holds only the items before the bad one, so it must not be used when this
// returns false.
template <class T, class Parse>
bool ReadFree(SolverContext& ctx, int count, std::vector<T>& values, Parse parse) {
  if (ctx.Stopped()) return false;
  CountRecord(ctx);
  std::vector<std::string> items;
  if (ctx.input.NextItems(count, items) < count) {
    ErrorInvalidCommandData(ctx, false, kDetailEndOfFile);
    return false;
  }
  values.resize(count);
  for (int n = 0; n < count; ++n) {
    if (!parse(items[n], values[n])) {
      ErrorInvalidCommandData(ctx, false, kDetailBadNumber);
      return false;
    }
  }
  return true;
}

template <class T, class Parse>
bool TokenValue(SolverContext& ctx, const Tokens& tokens, std::size_t index, T& value, Parse parse) {
  if (ctx.Stopped()) return false;
  // Tested before parsing, so that a line that is too short is reported as a missing value and not
  // as a bad number.
  if (index >= tokens.size()) {
    ErrorInvalidCommandData(ctx, false, kDetailMissingValue);
    return false;
  }
  if (!parse(tokens[index], value)) {
    ErrorInvalidCommandData(ctx, false, kDetailBadNumber);
    return false;
  }
  return true;
}

}  // namespace

bool ReadFreeInts(SolverContext& ctx, int count, std::vector<int>& values) {
  return ReadFree(ctx, count, values, ParseTokenInt);
}

bool ReadFreeReals(SolverContext& ctx, int count, std::vector<double>& values) {
  return ReadFree(ctx, count, values, ParseTokenReal);
}

bool ReadFreeInt(SolverContext& ctx, int& value) {
  std::vector<int> values;
  if (!ReadFreeInts(ctx, 1, values)) return false;
  // Assigned only after a good read; on failure the caller's value is unchanged.
  value = values[0];
  return true;
}

bool TokenInt(SolverContext& ctx, const Tokens& tokens, std::size_t index, int& value) {
  return TokenValue(ctx, tokens, index, value, ParseTokenInt);
}

bool TokenReal(SolverContext& ctx, const Tokens& tokens, std::size_t index, double& value) {
  return TokenValue(ctx, tokens, index, value, ParseTokenReal);
}

bool CheckCount(SolverContext& ctx, int value, int limit) {
  const bool ok = value >= 0 && value <= limit;
  // Called for good counts too, with the outcome as its condition. The return also asks for a
  // stop, so a count in range gives false if the run had stopped earlier.
  ErrorInvalidCommandData(ctx, ok, kDetailBadCount);
  return ok && !ctx.Stopped();
}
