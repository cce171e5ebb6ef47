#pragma once
// The results of a pass in the board objects, and the report of the board's effective
// conductivities.
#include <filesystem>
#include <string>

#include "run/heat_path_reader.h"
#include "run/result_read_status.h"

class CPartObj;
class Document;

// Reads a pass's heat-path file into `results` and writes each solver part's heat,
// temperatures, volume and contact temperatures into the board object it was made
// from (the first component, wiring area, wiring polygon or cooling part whose
// tmp_PartID is the part's number). Objects without a part keep "no result" (1e20), and
// so do those whose every cell went to objects placed after them (a part of no volume);
// a component or heat sink among them is named in the message pane in the first passes
// (`pass` below 2). Why the file cannot be read goes to `said`; how far the reading
// has come to `progress`.
ResultReadStatus ApplyPartResults(const std::filesystem::path& path, Document& doc, HeatPathResults& results, int pass,
                                  Messages& said, const ReadProgress& progress = {});

// The message-pane line that names a component or heat sink the calculation leaves out
// and why. A powered component's heat leaves the board's total with it, so the line
// says how much went.
std::string LeftOutLine(const CPartObj& object, const std::string& why);

// Writes the in-plane and through-thickness conductivities of the board to the message
// pane, when every layer's artwork has a constant copper coverage.
void LogEffectiveConductivity(const Document& doc);
