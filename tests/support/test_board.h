#pragma once
// Small boards for model tests.
#include <string>
#include <vector>

#include "model/document.h"

// Gives the document `layers` empty layers named "L1", "L2", ..., current layer 0.
void AddLayers(Document& doc, int layers);
// The same, stacked: 0.035 mm copper over 0.5 mm insulation (none below the last),
// each layer with its base wiring area and insulating layer.
void AddLayerStack(Document& doc, int layers);
// An object of kind `tag` on layer `layer` with the given box and name.
CPartObj& AddObject(Document& doc, int layer, const char* tag, const std::string& name, double x, double y, double wx,
                    double wy, double z = 0, double wz = 1);
// The area-weighted mean of per-cell rates (wiring or via) over the board's cells.
double BoardCellMean(const Document& doc, const std::vector<double>& rates);
// The section of one object as written.
std::string SectionOf(CPartObj& object);
// Feeds every key line of `section` to the object's serializer.
void ReadSectionInto(CPartObj& object, const std::string& section);
// One key line of a section as the project file holds it.
std::string SectionKeyLine(const std::string& key, const std::string& value);
