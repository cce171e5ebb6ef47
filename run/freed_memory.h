#pragma once
// Every pass of a calculation frees its large arrays (the solver's matrix and work
// vectors, the face fields of the board result file, the readers' arrays) and takes them
// again in the next pass. Given back to the system, they return as fresh pages that fault
// in one by one, which costs more here than all the filling and copying of them. This
// keeps freed memory in the process, where the next pass finds it: the peak stays that of
// one pass.
void KeepFreedMemoryInProcess();

// Gives the pages of the allocator's free blocks back to the system. The holes a result and
// a solve leave between the blocks that stay (the grid, the part results, the window's
// own) are seldom of the sizes the next calculation asks for: kept, they come on top of
// its peak. Called when a calculation drops the result it replaces, when its last pass is
// done (the result's arrays come from mappings of their own, model/result_array.h, and
// would otherwise come on top of the solve's freed pages), and once it has read the new
// result (below); never between its passes.
void ReturnFreedMemory();

// The end of a calculation gives the pages back at once, or, while a window that draws
// each result asks for it (DeferFreedMemoryReturn), once the window has shown the
// result (ReturnDueFreedMemory): drawn first, the picture comes that much sooner, and
// the drawing finds its own memory of the frame before still in the process instead of
// faulting it in afresh. A calculation started in the meantime returns them before its
// solve as ever.
void ReturnFreedMemoryAtRunEnd();
void DeferFreedMemoryReturn(bool defer);
// Whether a calculation's end left pages due, and gives them back; nothing when none
// are.
bool FreedMemoryDue();
void ReturnDueFreedMemory();
