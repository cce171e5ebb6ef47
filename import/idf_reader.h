#pragma once
// The IDF 3.0 reader: one board file (".emn", ".brd") or library file (".emp",
// ".pro") into the IDF data.
//
// Sections read: .HEADER (units MM or THOU in its second record), .BOARD_OUTLINE
// (thickness and loops), .PLACEMENT (record pairs, TOP or BOTTOM, with or without a
// mounting offset), .ELECTRICAL and .MECHANICAL (library outlines with units and
// height), .DRILLED_HOLES. Every other section is skipped to its own ".END_" line.
// Lines beginning with "#" are comments; blank lines are skipped.
//
// Input from outside is never trusted. A number of the board outline, a drilled hole
// or a placement that cannot be read stops the file: it is not taken, and the message
// names its line. Other faults (a loop label that is not a number of 0 or more, a
// placement record that lacks its partner or its side, a number that is not finite, a
// units text other than MM and THOU, a section that ends without its end line) give
// one message per kind and file, and what can be read is kept. Nothing is sized from
// a number in the file.
#include <string>
#include <string_view>

#include "model/import_progress.h"
#include "model/messages.h"

struct IdfData;

// Reads the file at `path` into `idf`. Without `append` the data read before is
// replaced (IdfData::ClearReadData); with it the file's data is added (the library
// file after its board file). A file beginning with the UTF-8 byte-order mark is read
// as UTF-8, any other as CP932. False, with the data unchanged, when the file cannot
// be opened, stopped at a number it cannot read, or its board is refused: a board
// thickness of zero or below (or no number), a panel file (PANEL_FILE) and a board
// outline section without loop 0 are errors of `messages` naming the file and the
// value or line. Loop 0 is the outline wherever the section writes it; the other loops
// are its cut-outs. The other faults found go to `messages` as warnings, one per kind.
// The reading tells `progress` how far it has come; when that asks it to stop, it
// returns false with the data unchanged and nothing said (progress.Stopped()).
bool ReadIdf(IdfData& idf, const std::string& path, bool append, Messages& messages,
             const ImportProgress& progress = NoImportProgress());

// The same for the bytes of a file; `name` names it in messages.
bool ReadIdfBytes(IdfData& idf, std::string_view bytes, const std::string& name, bool append, Messages& messages);

// Reads the content of one file, already decoded to UTF-8 (what ReadIdf does after
// opening and decoding). `fileName` names the file in messages. False when it stopped
// at a number it cannot read (the data then holds what came before) or its board is
// refused (`idf` then holds what was read, for the caller to drop), and when
// `progress` asked it to stop.
bool ParseIdfText(IdfData& idf, std::string_view text, const std::string& fileName, Messages& messages,
                  const ImportProgress& progress = NoImportProgress());
