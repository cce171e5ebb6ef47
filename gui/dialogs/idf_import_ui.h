#pragma once
// The window side of an IDF board import: the file chooser of the board dialog's
// Import, and the options dialog shown over the board view's preview. The board view's
// drop of IDF files and the command line's "/idf" open the same import. The import's
// steps are its road's (forms/idf_import.h); these only show what a step asks for.
#include <string>
#include <vector>

#include "forms/idf_import.h"

class CDialogEx_IDF;
class WindowServices;
struct IdfDropStep;

// Asks for the IDF board file ("IDF Files (*.brd;*.emn)") and opens its import; without
// a file chosen nothing changes.
void AskForIdfBoard(WindowServices& frame, CDialogEx_IDF& options);
// Reads the board file and the library file beside it and shows the options dialog
// over the preview (not when nothing could be read).
IdfImportStart OpenIdfImport(WindowServices& frame, CDialogEx_IDF& options, const std::string& boardPath);
// The same for files dropped on the board view.
IdfImportStart OpenIdfDrop(WindowServices& frame, CDialogEx_IDF& options, const std::vector<IdfDropStep>& files);
