#pragma once
// Reads of the S file that stop the solver (FE458 with a detail line) on an end of file,
// a missing value or a value that is not a number. Each returns false after such a
// stop, and at once when the solver has stopped already.
#include <string>
#include <string_view>
#include <vector>

struct SolverContext;
using Tokens = std::vector<std::string>;

// Counts a record read: every few thousand the program hears that the run still works
// (an input of hundreds of thousands of regions takes seconds to read).
void CountRecord(SolverContext& ctx);

bool ReadLine(SolverContext& ctx, std::string_view& line);
// The next line holding a token, at most max_tokens kept.
bool ReadTokens(SolverContext& ctx, int max_tokens, Tokens& tokens);
// Free-format reads of count numbers starting on the next line.
bool ReadFreeInts(SolverContext& ctx, int count, std::vector<int>& values);
bool ReadFreeReals(SolverContext& ctx, int count, std::vector<double>& values);
bool ReadFreeInt(SolverContext& ctx, int& value);

// Token index (from 0) as a number.
bool TokenInt(SolverContext& ctx, const Tokens& tokens, std::size_t index, int& value);
bool TokenReal(SolverContext& ctx, const Tokens& tokens, std::size_t index, double& value);
// A count read from the S file: 0 <= value <= limit, else FE458 "INVALID COUNT".
bool CheckCount(SolverContext& ctx, int value, int limit);

// "/" ends a list: exactly "/" for data lines, a leading "/" for name lines.
inline bool IsEndToken(const std::string& token) { return token == "/"; }
inline bool StartsWithSlash(const std::string& token) { return !token.empty() && token[0] == '/'; }
