#pragma once
// The window side of an IDF board import: the file dialog of the board dialog's
// Import, the options dialog shown over the board view's preview, and what follows
// its Load. The board view's drop of IDF files and the command line's "/idf" start
// the same import.
#include <string>
#include <vector>

#include "forms/idf_import.h"

class CDialogEx_IDF;
class WindowServices;
struct IdfDropStep;

// Asks for the IDF board file ("IDF Files (*.brd;*.emn)") and starts its import;
// without a file chosen the import ends (IDFstate 0).
void AskForIdfBoard(WindowServices& frame, CDialogEx_IDF& options);
// Reads the board file and the library file beside it and shows the options dialog
// over the preview (not when nothing could be read).
IdfImportStart OpenIdfImport(WindowServices& frame, CDialogEx_IDF& options, const std::string& boardPath);
// The same for files dropped on the board view.
IdfImportStart OpenIdfDrop(WindowServices& frame, CDialogEx_IDF& options, const std::vector<IdfDropStep>& files);
// After the options dialog's Load: the board dialog opens, and its OK builds the board
// of the import (it confirms itself for the command line's import).
void BuildLoadedIdfBoard(WindowServices& frame);
