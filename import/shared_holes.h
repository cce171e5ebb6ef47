#pragma once
// Drill data given twice: a drill file's holes and the IDF board's drilled holes that
// lie on the same places both become plated holes there, doubling the vias' copper.
// A note names the overlap and how to keep only one of them.
#include "model/messages.h"

class CObjGerber;
class Document;

// Compares the holes of `added` (a drill file's or the IDF board's board artwork)
// with those of the board artwork of the other kind in the document, leaving out
// `replaced` (the artwork `added` takes the place of, if any), and adds a note when
// most holes of either coincide.
void NoteHolesGivenTwice(const Document& doc, const CObjGerber& added, Messages& messages,
                         const CObjGerber* replaced = nullptr);
