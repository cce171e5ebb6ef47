#pragma once
// The air temperature inside the enclosure, from a heat balance of the whole box:
// the heat of the components (plus other sources) leaves by convection and radiation
// through the walls and with the air through the vents.
#include "model/messages.h"

struct BoardSettings;
class Document;

struct EnclosureEstimate {
  double Sx = 0, Sy = 0, Sz = 0;  // face areas normal to x, y, z, m2
  double Stop = 0, Sbottom = 0, Sside = 0;
  double heat = 0;        // W
  double rise = 0;        // air inside over ambient, K
  double check = 0;       // heat leaving at that rise, W
  int missedSteps = 0;    // Newton steps that missed the tolerance
  bool fellBack = false;  // no finite rise: the ambient is used
};

// The outer area of the enclosure's six walls, m²: no vent is larger.
double EnclosureWallArea(const BoardSettings& s);

// The heat of every part whose heat-source flag is on, W.
double ComponentHeat(const Document& doc);

// The estimate for the settings and the components' heat; below zero for a box that
// takes heat away. A box that cannot give a rise (no size yet, or one taking away more
// heat than reaches it before its air falls to half the ambient's absolute temperature)
// gives rise 0 with fellBack set.
EnclosureEstimate EstimateEnclosure(const BoardSettings& settings, double componentHeat);

// Runs the estimate on the document and stores the inner air temperature in
// CaseAirTemp; a fall-back of an enclosure in use is said in `said` (a calculation's
// messages), or in the log by the form without it (a dialog's estimate). Returns the
// figures for display.
EnclosureEstimate ComputeEnclosureTemperature(Document& doc, Messages& said);
EnclosureEstimate ComputeEnclosureTemperature(Document& doc);
