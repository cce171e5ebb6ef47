#pragma once
// Every pass of a calculation frees its large arrays (the solver's matrix and work
// vectors, the face fields of the board result file, the readers' arrays) and takes them
// again in the next pass and the next calculation. Given back to the system, they return
// as fresh pages that fault in one by one, which costs more here than all the filling
// and copying of them. This keeps freed memory in the process, where the next pass finds
// it: the peak stays that of one pass, and the memory stays taken between calculations.
void KeepFreedMemoryInProcess();
