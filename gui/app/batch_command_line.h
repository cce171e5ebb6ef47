#pragma once
// The command-line batch run of the board view: open an IDF board or a project, size
// the main window, render the four standard pictures into one BMP file and quit.
// Nobody is asked anything meanwhile: messages go to the log and standard error, and
// a run whose picture could not be made, or whose calculation failed, quits with a
// non-zero status.
#include <string>
#include <vector>

class CMainFrame;
class CWndGL;

// Exit status of a batch run that could not make its picture or compute its board.
constexpr int kBatchFailed = 1;

// Runs the batch described by the program's arguments (args[0] is the program).
// Returns what the exit status should be; with "/close" it also ends the main loop
// with that status. `view` may be null when the program has no board view.
int RunBatchCommandLine(CMainFrame& frame, CWndGL* view, const std::vector<std::string>& args);

// A fault the main loop caught while the batch ran: the run ends with kBatchFailed,
// whatever the steps after it managed.
void NoteBatchFault();
