#pragma once
// Reads the solver's board result file ("BRNC-PCB") into the result grids the board view
// draws: the size of the solved grid ("MAT"), the node flux vectors derived from the
// face heat fluxes ("FC_Vector:HFLX"; the faces themselves are not kept) and the surface
// faces of every part ("ScalarOnParts:TEMP"). Every other key is passed over.
#include <filesystem>
#include <string>
#include <string_view>

#include "model/buffered_file.h"
#include "model/messages.h"
#include "model/result_cell_field.h"
#include "run/result_read_status.h"

// The block size the program reads result files with. Each block is one system call: a
// board result file of a large grid runs to tens of megabytes.
constexpr int kResultReadBlockSize = 1 << 16;

// A successful reading replaces the members of the keys the file holds and keeps the
// others. A file that is missing or cannot be read leaves `field` empty, so no earlier
// result is shown as the current one; a broken file says why with one message in `said`.
// A long file tells `progress` how far the reading has come.
ResultReadStatus ReadBoardResult(const std::filesystem::path& path, ResultCellField& field, Messages& said,
                                 int blockSize = kResultReadBlockSize, const ReadProgress& progress = {});

// The same of a file's bytes held in memory; `name` stands for the file in messages.
ResultReadStatus ReadBoardResultBytes(std::string_view bytes, const std::string& name, ResultCellField& field,
                                      Messages& said, int blockSize = kResultReadBlockSize);
