#pragma once
// A calculation is sized from its cell count before its memory is taken: a board that
// would need more than the machine can give is refused with a message that names the
// cell count and a mesh width to try, and the board stays as it is.
#include <cstdint>
#include <string>

// Empty when a recalculation of `cells` cells at mesh width `meshWidth` (mm) fits the
// memory available now; otherwise the message for the user.
std::string RecalculationMemoryRefusal(std::uint64_t cells, double meshWidth);

// The message when memory ran out during a calculation of `cells` cells.
std::string OutOfMemoryText(std::uint64_t cells, double meshWidth);
