#pragma once
// How much memory a calculation may still take, so that grids and solver arrays are
// sized from their cell count before anything is allocated, and a board too fine for
// the machine is refused with a message instead of ending the program.
#include <cstdint>

// Bytes this process can still allocate: the memory the system reports available
// (MemAvailable), or the cap set below when that is less.
std::uint64_t AvailableMemoryBytes();

// A cap on AvailableMemoryBytes (0: none), for tools and fuzzing that must stay small.
void SetMemoryCap(std::uint64_t bytes);

// Bytes per cell the solver takes for a grid (cell arrays, matrix, preconditioner and
// work vectors, per-cell conductivities), and what a whole recalculation takes per
// cell with the program's own arrays and the results it keeps.
inline constexpr std::uint64_t kSolverBytesPerCell = 200;
inline constexpr std::uint64_t kRecalculationBytesPerCell = 260;
