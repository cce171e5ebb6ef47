#pragma once
// Setting up a board: a new board of n layers (named by Document::NameLayers; the
// caller commits the new stack), the layer by index, and the removal of the current
// layer's cut-out polygon.
#include <string>

class CObjLayer;
class Document;

// Resets the document to an untitled board of `layers` layers: from fewer than two
// layers (or down to none) every layer is made anew; otherwise layers are removed or
// inserted behind the first one, so the first and the last layer stay. `userName` is
// the environment's default user name.
void NewBoard(Document& doc, int layers, const std::string& userName);
// The title NewBoard gives a board of `layers` layers.
std::string UntitledTitle(int layers);

// The layer at `index`, or the current layer for a negative index; null when there
// are no layers, no current layer, or no layer at that index.
CObjLayer* GetLayer(const Document& doc, int index);

// Removes the first cut-out polygon of the current layer, if it has one.
void DeleteCurrentLayerMat0Pol(Document& doc);
