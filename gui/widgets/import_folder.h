#pragma once
// The file choosers of the imports (IDF board, Gerber and drill files) open in the
// folder of the file imported last, whichever import it was, for as long as the program
// runs: a board keeps its files together, and the folder the program started in is
// rarely theirs.
#include <wx/string.h>

#include <string>

// The folder the next import chooser opens in (empty before the first import: the
// toolkit's choice).
wxString LastImportFolder();
// A file was imported, chosen or dropped: its folder is the next chooser's.
void RememberImportedFile(const std::string& path);
