#pragma once
// The z geometry of the layer stack: layers stacked downward from z = 0 (the top of
// the first layer's wiring) and the layer-bound objects placed in z by kind.
#include <vector>

class Document;

// thicknesses: two values per layer (wiring, then the insulation below it; the last
// layer gets no insulation), given by the board dialog; without them the layers keep
// their own thicknesses. Either way each layer's z (PositionZmax) follows from the
// thicknesses above it. ratios: one base copper ratio per layer. Every layer
// also gets its base wiring area and insulating layer when it has none. Entries
// missing from a short array leave their layer's value as it is.
void UpdateLayerStack(Document& doc, const std::vector<double>* thicknesses = nullptr,
                      const std::vector<double>* ratios = nullptr);

// Where a part `height` thick on layer `index` stands in z: on the wiring of its layer,
// or hanging below the last one.
double PartPositionZ(const Document& doc, int index, double height);
