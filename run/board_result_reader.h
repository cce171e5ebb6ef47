#pragma once
// Reads the solver's board result file ("BRNC-PCB") into the result grids: the size of
// the solved grid ("MAT"), the face heat fluxes with the node flux vectors derived from
// them ("FC_Vector:HFLX") and the surface faces of every part ("ScalarOnParts:TEMP").
// Every other key is passed over.
#include <filesystem>
#include <string>
#include <string_view>

#include "model/messages.h"
#include "model/result_cell_field.h"
#include "run/result_read_status.h"

// The block size the program reads result files with. Each block is one system call: a
// board result file of a large grid runs to tens of megabytes.
constexpr int kResultReadBlockSize = 1 << 16;

// A successful reading replaces the members of the keys the file holds and keeps the
// others. A file that is missing or cannot be read leaves `field` empty, so no earlier
// result is shown as the current one; a broken file says why with one message in `said`.
ResultReadStatus ReadBoardResult(const std::filesystem::path& path, ResultCellField& field, Messages& said,
                                 int blockSize = kResultReadBlockSize);

// The same of a file's bytes held in memory; `name` stands for the file in messages.
ResultReadStatus ReadBoardResultBytes(std::string_view bytes, const std::string& name, ResultCellField& field,
                                      Messages& said, int blockSize = kResultReadBlockSize);

// The node flux vectors of the face fluxes: at each node the mean of the x (y) face
// fluxes of the up to four cells around it that exist, times 0.01.
void ComputeNodeFluxes(ResultCellField& field);
