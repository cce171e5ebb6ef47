#pragma once
// Numbered messages, STOP and trace lines. A fatal message ("//FE") prints its lines,
// writes " STOP NO.=", makes its number the status word and releases everything; from
// then on every routine returns at once. A warning ("//WN") is only printed.
#include <string>
#include <string_view>
#include <vector>

struct SolverContext;

// The standard start of a message line: a blank, "//FE010//.." and two blanks.
std::string MessageStart(std::string_view tag);

// Prints at most 16 lines, each cut at 512 characters and after its last non-blank
// character (an all-blank line prints as one blank).
void PrintMessageLines(SolverContext& ctx, const std::vector<std::string>& lines);

// " STOP NO.=" line, status word := number (only the first STOP counts), CleanUp.
void SolverStop(SolverContext& ctx, int number);

// Prints the lines and stops with number; nothing when the solver has stopped already.
void StopWithMessage(SolverContext& ctx, int number, const std::vector<std::string>& lines);
// Prints a warning; the run goes on.
void Warn(SolverContext& ctx, const std::vector<std::string>& lines);

// FE458 for the current keyword record with a detail line; nothing when ok or stopped.
void ErrorInvalidCommandData(SolverContext& ctx, bool ok, std::string_view detail);
// FE997 with its 19-character location tag; nothing when ok or stopped.
void ErrorUnexpected(SolverContext& ctx, bool ok, std::string_view tag);

// "[[[ routine ]]]" in the list file while tracing is on.
void WriteTrace(SolverContext& ctx, std::string_view routine);

// Releases every input and solver array (with their trace lines), then closes the work
// copy (deleting it) and the list file.
void CleanUp(SolverContext& ctx);
// Closes the work copy (deleting it) and the list file; nothing when already closed.
void CloseSolverFiles(SolverContext& ctx);

// FE458 details for input errors that have no numbered message of their own.
inline constexpr std::string_view kDetailEndOfFile = "UNEXPECTED END OF FILE";
inline constexpr std::string_view kDetailBadNumber = "INVALID NUMBER";
inline constexpr std::string_view kDetailMissingValue = "MISSING VALUE";
inline constexpr std::string_view kDetailBadCount = "INVALID COUNT";
inline constexpr std::string_view kDetailOutOfGrid = "INDEX OUT OF GRID";
inline constexpr std::string_view kDetailBadPart = "INVALID PART NUMBER";
