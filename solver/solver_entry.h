#pragma once
// The solver's two C-callable entry points. One call of PCB_SOLVER_MAIN is one complete
// steady-state calculation; GET_SOLVER_STATUS reports how the last one ended.
#include <cstdint>

extern "C" {

// Five pairs of (length, path) in the order S file, list file, heat-path file, board
// result file, PROP file. A path is at most 255 meaningful bytes (UTF-8 on this
// platform); length 0 for the last three means "no such file". Only the first
// min(length, 256) bytes of a buffer are read, and the buffers are never written.
void PCB_SOLVER_MAIN(const std::int32_t* s_length, const char* s_name, const std::int32_t* list_length,
                     const char* list_name, const std::int32_t* hpt_length, const char* hpt_name,
                     const std::int32_t* pcb_length, const char* pcb_name, const std::int32_t* prop_length,
                     const char* prop_name);

// 0 normal end, 1 empty S-file name, 2 empty (or uncreatable) list-file name, otherwise
// the number of the message that stopped the run.
void GET_SOLVER_STATUS(std::int32_t* status);

// The solver's version date (20160412).
void GET_RELEASE_DATE(std::int32_t* date);
}

#include <string>

// The same call for C++ callers: the five paths in the order above ("" = length 0).
// Returns the status word.
int RunPcbSolver(const std::string& s_path, const std::string& list_path, const std::string& hpt_path,
                 const std::string& pcb_path, const std::string& prop_path);
