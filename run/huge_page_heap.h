#pragma once
// A calculation takes and frees arrays of hundreds of megabytes in each pass. Where the
// kernel gives huge pages only to memory that asks for them, every 4 KB page of those
// arrays faults in on its own at its first touch, and on a virtual machine that costs
// more than filling them (about 0.4 s per 128 MB against 8 ms in 2 MB pages). The C
// library's allocator asks for huge pages for its heap when the process starts with its
// tunable set, and the tunable is read only at the start: so this starts the program
// again, once, at the very start of main, with that setting added to what the user had.
// The restarted program takes the setting out of its environment again, so that the
// programs it starts (a browser, a viewer) do not inherit it.
//
// Nothing happens where the kernel gives no huge pages at all, where the user set the
// tunable already (either way), or where the restart fails (the program then goes on
// as it was started).
void ServeHeapFromHugePages(char** argv);
