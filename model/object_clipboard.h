#pragma once
// Board objects as clipboard text: the object sections of the project format, exactly
// as each object writes its section, lines ending in CR LF. Copying and pasting keep
// the text in the work folder's copy file as well ("<title>.copy", the title made
// safe for a file name, so that no title can put it elsewhere).
#include <string>

#include "model/messages.h"
#include "model/object_creation.h"

class Document;

// "<work folder>/<title>.copy"; empty while there is no work folder.
std::string CopyFilePath(const Document& doc);

// The sections of the selected objects of every layer, in layer order and object
// order. Also written to the copy file.
std::string CopySelectedObjects(Document& doc);

struct PasteResult {
  EditStatus status = EditStatus::Done;
  int applied = 0;  // selected objects that took the values of a pasted one
  int added = 0;    // pasted objects added to the current layer
  Messages messages;
};

// Pastes object text (UTF-8, CR LF or LF). The objects read from it are first applied,
// in order, to the selected objects of the same kind: a selected object takes the
// pasted values but keeps its names, its centre and its height position. The others
// are added to the current layer, selected, named by their own name or the first free
// "name[n]", and shifted together so that their common centre lies at (tx, ty).
// Nothing happens without a current layer (NoLayer), nor for a text beyond the
// project reader's bounds (NotCreated, with the bound in the messages): pasting only
// the part read before the bound would lose the rest without a word. The analysis grid is built; the
// caller commits the new objects, which the model tree, the buttons and the pages follow.
PasteResult PasteObjects(Document& doc, const std::string& text, double tx, double ty);
