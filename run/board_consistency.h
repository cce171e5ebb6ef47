#pragma once
// Whether the objects of a project fit together before it is calculated: each stands on
// a layer of the board, the enclosure holds the board and what stands on it, and every
// object lies within reach of the analysis grid. Each refusal names the object and what
// to correct.
#include <optional>
#include <string>
#include <vector>

class CPartObj;
class Document;
struct BoardSettings;

// Why an object or a key of the project file, kept aside at load, stops the
// calculation: an object naming a layer the board does not have, with its heat, or an
// integer key that held no number; empty when there is none.
std::string LoadFaultRefusal(const Document& doc);

// Why the enclosure's inner box does not hold the board or an object standing on it
// (a component, a heat sink, a via block); empty without an enclosure or when it does.
// The layer stack must have placed the objects.
std::string EnclosureMisfit(const Document& doc);

// The same for enclosure settings `s` not yet given to the board (a dialog's fields):
// what does not fit, and the first side of the inner box it crosses.
struct EnclosureMisfitPlace {
  enum Side { LowX, HighX, LowY, HighY, Floor, Ceiling };
  Side side = LowX;
  std::string object;              // the object's name; empty for the board
  std::vector<std::string> inner;  // the inner box: x0, x1, y0, y1, z0, z1 in mm
  std::vector<std::string> box;    // the board's x1, y1, z0, or the object's box as `inner`
};
std::optional<EnclosureMisfitPlace> FindEnclosureMisfit(const Document& doc, const BoardSettings& s);
// The same for one object standing on the board (a part, a sink, a via block).
std::optional<EnclosureMisfitPlace> FindEnclosureMisfitOf(const BoardSettings& s, const CPartObj& o);

// Why an object lies so far from the board that no grid of the board's mesh size
// reaches it, naming the object, the key and how far; empty when every one is within
// reach (or the board alone is beyond it, which the grid says itself). Copper and vias
// wholly beyond the board's edge are left out of the calculation and need no grid.
std::string ObjectOutOfReach(const Document& doc);

// Why the objects of the project cannot be calculated together, naming them and what to
// correct: the board has more than one outline, its outline crosses itself, no board
// is left after its outline and cut-outs, or a via block's holes do
// not fit in it (more hole area than block, a hole wider than the block, plating as
// thick as the hole's radius); empty when they can. The layer stack must have placed
// the objects.
std::string ObjectsThatCannotExistTogether(const Document& doc);

// What the objects say of each other that the calculation takes one way, each line
// naming the objects, what the calculation does and what to correct: a component
// (heated or not), heat sink or via block over a cut-out or outside the board outline, a heat-sink
// contact with a component the sink cannot touch, a polygon without area, a minimum
// mesh size above the mesh size, objects of one name, a vent larger than the walls.
// The heat sinks' contacts must have been resolved (ResolveSinkTargets).
std::vector<std::string> ObjectRelationNotes(const Document& doc);

// Whether air lies between a heat sink and a component it stands above or below: a
// contact the list says touches is then not made (ObjectRelationNotes tells it).
bool SinkStandsApart(const CPartObj& sink, const CPartObj& part);

// Whether forced air of the board's speed carries less heat off the board than still
// air would at the calculated layer temperatures (below about 0.1 m/s), as a line
// saying so; empty otherwise or without a result.
std::string ForcedAirBelowStillAir(const Document& doc);

// Results no board survives, each line naming the components (or the enclosure air)
// above kHottestAir and the likely cause; the result is still shown.
std::vector<std::string> ImplausibleResultLines(const Document& doc);
