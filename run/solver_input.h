#pragma once
// The solver's input for one pass of an analysis: the S file (grid, materials, parts,
// regions, conditions, thermal circuits, solver settings) and, for passes 0 and 1,
// the PROP file of per-cell conductivities. The write also leaves on the model the
// material and part number of every object, their cell ranges, the per-layer cell
// material arrays and the enclosure wall parts, which the result readers use.
#include <string>
#include <vector>

class Document;
class Messages;
class CalculationLedger;
class ImportProgress;

struct SolverInputOptions {
  int pass = 1;     // 0 the coarse pass, 1.. the passes of a run
  int calcNum = 2;  // passes in the run (0 until settled): from pass 2 on, results of the previous pass
                    // set the heat-transfer coefficients
  // With every layer carrying artwork, the deck exported for an external CFD tool
  // uses plain mixtures in place of per-cell materials and adds a copper material.
  bool cfdPanelExport = false;
  // Of the names and comments the file holds (air, fluid, board, enclosure, the copper
  // caption): 0 Japanese, 1 English.
  int language = 1;
  // What the writing reports how far it has come to; null for nothing.
  const ImportProgress* progress = nullptr;
};

// The solver takes paths of at most 255 bytes: false, after a message naming the path,
// for a longer one.
// Whether the solver can take the path; when not, `said` tells why.
bool SolverPathFits(const std::string& path, Messages& said);

// The PROP file name of a pass, in the folder of the S file.
std::string PropFilePath(const Document& doc, const std::string& folder, int pass);

// The material entries of the solver input as the S file lists them, material 2 on
// (material 1 is air), each naming its objects. Numbering them sets every object's
// material index, the enclosure's and the sink interfaces' as the writer does, so the
// library export can name each object's material. Empty without a grid.
std::vector<std::string> SolverMaterialEntries(Document& doc, const SolverInputOptions& options);

// Writes the S file at sPath (and the PROP file beside it for passes 0 and 1).
// False when a file could not be written; the reason has been shown.
// Writes the S file (and for the first passes the PROP file beside it); false when
// the board cannot be calculated as it is or a file cannot be written, and `said` tells
// why.
// `ledger`, when given, receives the account of every object (calculation_ledger.h).
bool WriteSolverInput(Document& doc, const std::string& sPath, const SolverInputOptions& options, Messages& said,
                      CalculationLedger* ledger = nullptr);
