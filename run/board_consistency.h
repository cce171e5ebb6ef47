#pragma once
// Whether the objects of a project fit together before it is calculated: each stands on
// a layer of the board, the enclosure holds the board and what stands on it, and every
// object lies within reach of the analysis grid. Each refusal names the object and what
// to correct.
#include <string>

class Document;

// Why an object or a key of the project file, kept aside at load, stops the
// calculation: an object naming a layer the board does not have, with its heat, or an
// integer key that held no number; empty when there is none.
std::string LoadFaultRefusal(const Document& doc);

// Why the enclosure's inner box does not hold the board or an object standing on it
// (a component, a heat sink, a via block); empty without an enclosure or when it does.
// The layer stack must have placed the objects.
std::string EnclosureMisfit(const Document& doc);

// Why an object lies so far from the board that no grid of the board's mesh size
// reaches it, naming the object, the key and how far; empty when every one is within
// reach (or the board alone is beyond it, which the grid says itself).
std::string ObjectOutOfReach(const Document& doc);
