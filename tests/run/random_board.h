#pragma once
// The random boards of the board ledger's generative test: each the four-layer example
// (on a coarse grid) with one object more, of every kind the board holds, on the
// first, an inner or the last layer, inside the board, across its edge, beyond it,
// exactly on it from within or without, over a cut-out or a notch of the board's
// outline, over an object of its own kind placed before it or touching it, with every
// switch of its dialog and of the environment drawn at random; now and then drawn
// across itself (a wiring polygon, an outline), a board outline beside another. The
// same seed builds the same board, with its object, with a ghost of it that brings the
// same grid lines and nothing else, or without it, so that they can be compared.
#include <random>
#include <string>

class Document;

namespace random_board {

enum class Kind {
  Wiring,         // a wiring area above the layer's base coverage
  PolygonWiring,  // a wiring polygon above it, now and then with a hole
  Via,            // a through-hole or interstitial via block
  Cutout,         // a rectangular cut-out
  Part,           // a component, heated or not
  NegativePart,   // a component taking heat away
  Sink,           // a plate, a plate fin or a connection to the enclosure
  MoreAir,        // forced air at twice the velocity
  BaseCopper,     // the layer's base wiring area at more coverage
  BoardOutline,   // a polygon board outline
  Insulation,     // an insulating layer of its own, and a better insulating material
  Picture,        // a picture laid on the layer
  Circuit,        // a component of the thermal-circuit model
  Enclosure,      // an enclosure, and more air through its vents
  Count
};
enum class Place {
  Inside,
  AcrossEdge,
  Beyond,
  OverCut,      // over a cut-out
  OverOwnKind,  // over an object of its kind placed before it
  OverNotch,    // over a notch or a hole of the board's outline
  OnEdge,       // an edge on the board's edge, from within or from beyond it
  Touching,     // an edge on an edge of an object of its kind placed before it
  Count
};

const char* KindName(Kind k);
const char* PlaceName(Place p);

struct Rect {
  double x0, y0, x1, y1;
  double W() const { return x1 - x0; }
  double H() const { return y1 - y0; }
};

// The board of the example, and free room on it away from its components.
constexpr double kBoardX = 100, kBoardY = 80;
constexpr Rect kCutRoom{4, 4, 28, 26};
constexpr Rect kOwnKindRoom{4, 30, 28, 54};

inline bool WhollyOnBoard(const Rect& r) { return r.x0 >= 0 && r.y0 >= 0 && r.x1 <= kBoardX && r.y1 <= kBoardY; }
inline bool Off(const Rect& r) { return r.x1 <= 0 || r.y1 <= 0 || r.x0 >= kBoardX || r.y0 >= kBoardY; }
inline bool Overlap(const Rect& a, const Rect& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }

// One random board.
struct RandomBoard {
  unsigned seed = 0;
  Kind kind = Kind::Wiring;
  Place place = Place::Inside;
  int layer = 0;
  // Drawn to be held to the laws (MakeLawCase).
  bool lawful = false;
  Rect rect{};
  // Drawn across itself: a wiring polygon as a bow-tie, a board outline as one.
  bool crossing = false;
  // The shape of a board outline: the board less a corner, with a notch, with a hole, or
  // beside the board (one more outline than the board holds).
  enum class Outline { Corner, Notch, Hole, Beside } outline = Outline::Corner;
  std::mt19937 random;

  double Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); }
  int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); }
  bool OneIn(int count) { return Pick(count) == 0; }
  std::string Describe() const;
};

// The board of `seed`; the second form keeps the kind, place and layer given (a board
// that once failed, kept by what it was, of a law stream where `lawful`), its switches
// drawn from the seed.
RandomBoard MakeCase(unsigned seed);
RandomBoard MakeCase(unsigned seed, Kind kind, Place place, int layer, bool lawful = false);

// A board of a stream of one kind drawn to be held to the laws, its place and layer
// drawn from the seed: a heat sink of the switches the sink's law holds against (see
// OnlyCools: a plate, or a connection to the enclosure where there is one) on the first
// or last layer, mostly over a heated component of its own; an enclosure that holds the
// board, now and then over a cut. Every other switch is drawn as for any board.
RandomBoard MakeLawCase(unsigned seed, Kind kind);

// Builds the board of the case with its object, with its ghost in its place (copper of
// the layer's base coverage, vias of no copper, a component of no heat, base copper
// under a heat sink's footprint; no picture; the insulation of the material before; the
// enclosure's vents at half the air; forced air at half the velocity; no cut-out and no
// board outline), or with nothing in its place. False when the example cannot be read.
// `drawn`, when given, receives the case as its building drew it (its shape and whether it
// crosses itself).
enum class Variant { Object, Ghost, Absent };
bool BuildBoard(Document& doc, RandomBoard c, Variant variant, RandomBoard* drawn = nullptr);

// The board's one heat source where the object can only cool: the component under a
// heat sink, where it has one, else CPU.
std::string LawSubject(const Document& doc);

// Whether the case's object can only cool the board's one heat source: added
// copper, vias, better insulation, more air, and a heat sink that radiates and
// convects no worse than the board it covers and takes its air at the ambient or below.
bool OnlyCools(const Document& withObject, Kind kind);

}  // namespace random_board
