#pragma once
// The RS-274X reader's state while one file is read: the command and parameter
// blocks in file order, the apertures and macros they define, the objects they make,
// and what is told about the file. Its members are defined by concern: reading and
// telling (rs274x_reader.cpp), apertures and parameters (rs274x_apertures.cpp),
// operations (rs274x_operations.cpp), regions (rs274x_regions.cpp), the image
// commands (rs274x_image.cpp), the aperture transformation (rs274x_transform.cpp) and
// blocks (rs274x_blocks.cpp).
#include <strings.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <istream>
#include <array>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "import/contour_check.h"
#include "import/gerber_import.h"
#include "import/gerber_transform.h"
#include "import/rs274x.h"
#include "model/number_format.h"
#include "model/pi.h"
#include "model/read_limits.h"

namespace rs274x {

// Chords of at most this angle (radians) carry a shape along an arc.
constexpr double kSweepChordAngle = kPi / 180;
// A message names at most this many of the undefined apertures a file uses.
constexpr std::size_t kNamedUndefinedApertures = 5;
// The texts of so many clear objects are kept, to name one a message is about.
constexpr std::size_t kNamedClearObjects = 100000;
constexpr double kInch = 0.0254;
constexpr double kMillimetre = 0.001;

enum ParameterCode {
  kUnknownParameter = -1,
  kApertureCircleCode = 11,
  kApertureRectangleCode = 12,
  kApertureOvalCode = 13,
  kAperturePolygonCode = 14,
  kApertureMacroCode = 21,
  kUnitInchCode = 31,
  kUnitMillimetreCode = 32,
  kFormat = 33,
  kDarkPolarity = 36,
  kClearPolarity = 37,
  kImageRotation = 51,
  kOffset = 52,
  kScaleFactor = 53,
  kMirror = 54,
  kPositiveImage = 71,
  kNegativeImage = 72,
  kAxisSelect = 73,
  kMacroDefinition = 88,
};

// A block of a command file that holds only what command blocks are written with.
inline bool LooksLikeCommand(std::string_view block) {
  if (block.empty()) return false;
  for (const char c : block)
    if (!std::strchr("GXYIJDM0123456789+-.", c)) return false;
  return std::strchr("GXYIJDM", block[0]) != nullptr;
}

// A comment block: "G04" (or "G4" and a letter) and its text, which may hold any
// character but "*". Blanks are dropped before this is asked, so "G04 100%" reads
// as "G04100%": no other code starts with "G04".
// The G may be written in lower case, a style the format revoked.
inline bool IsCommentStart(std::string_view block) {
  if (block.size() < 3 || (block[0] != 'G' && block[0] != 'g')) return false;
  if (block.substr(1, 2) == "04") return true;
  return block[1] == '4' && !std::isdigit(static_cast<unsigned char>(block[2]));
}

// The number after `letter` in an image parameter; `fallback` when there is none.
inline double ValueAfter(std::string_view text, char letter, double fallback) {
  const std::size_t at = text.find(letter);
  if (at == std::string_view::npos) return fallback;
  double value = fallback;
  std::size_t end = at + 1;
  while (end < text.size() && std::strchr("+-.0123456789", text[end])) ++end;
  return ParseReal(text.substr(at + 1, end - at - 1), value) ? value : fallback;
}

inline bool StartsWith(std::string_view text, const char* prefix) {
  const std::size_t n = std::strlen(prefix);
  return text.size() >= n && strncasecmp(text.data(), prefix, n) == 0;
}

inline bool IsBlock(std::string_view block, const char* text) {
  return block.size() == std::strlen(text) && StartsWith(block, text);
}

// The factor 0.1^n of the digit two places after `letter` in a format parameter; 0
// when the letter does not occur.
inline double FormatFactor(std::string_view text, char letter) {
  const std::size_t at = text.find(letter);
  if (at == std::string_view::npos) return 0;
  const int digits = at + 2 < text.size() ? static_cast<int>(ParseLeadingInt(text.substr(at + 2, 1))) : 0;
  return std::pow(0.1, digits);
}
}  // namespace rs274x

class Rs274xReader {
 public:
  Rs274xReader(std::istream& in, double scale, const std::string& path, Messages& messages, long long maxBytes,
               long long maxOperations, long long maxEntities, long long maxAperturePoints, long long maxShapeWork,
               const ImportProgress& progress);

  void Read();

  // Merges clear shapes, fills the areas, and warns once about clear objects that
  // remain copper.
  std::unique_ptr<Gm2DDrawing> Finish();

  // Whether the file holds any block of the format; a file that does not is no Gerber
  // file, and the caller refuses it.
  bool Understood() const { return understood_; }
  // Why the file was refused, when an image command cannot be applied.
  const std::string& Refusal() const { return refusal_; }

 private:
  enum Mode { kCommands, kParameters, kMacroLines };

  // ---- what a damaged file leaves out ---------------------------------------

  // Whether `more` entities may still be made; when not, nothing more is made and
  // reading stops after the block, with the bound named.
  bool Room(std::size_t more);

  // Reading stopped at a bound: what was read is kept, and the bound is named.
  void CutAtBound(const char* key, std::vector<std::string> bound);

  // A region still open at the end: its last contour is kept when it ends where it
  // started, else left out (its closing edge is not known); either way it is told.
  void LeaveOutOpenRegion();

  void ReportWhatWasLeftOut();

  // Whether the aperture in use is defined; a flash or draw with one that is not is
  // counted and left out.
  bool ApertureDefined();

  // Notes where the clear objects the last block made were made, for messages.
  void NoteClearObjects();

  // ---- faults of the file told once each ------------------------------------

  std::string DCodes(const std::vector<int>& codes) const;

  void Say(const char* key, std::vector<std::string> args);

  void ReportFaults();

  // Tells a construct of the file: the file, the line its block starts on, the block
  // as written and what was made of it (the key's text, filled with `args`). Each key
  // is told for its first block; the number of further ones is told at the end.
  void Tell(const char* key, std::vector<std::string> args = {});
  // The same for a construct at another line than the block being read.
  void TellAt(const char* key, int line, const std::string& construct, std::vector<std::string> args = {});
  // The block being read as the file writes it.
  std::string Construct() const;
  // The same, added to `out` (the texts of a pour's contour pieces, kept in one string).
  void AppendConstruct(std::string& out) const;
  // A block's text as a message names it: a long one by its start.
  static std::string Shortened(const std::string& text);
  // Tells what the file leaves open at its end (a region, a step and repeat, no M02),
  // naming its last block.
  void TellAtEnd(const char* key, std::vector<std::string> args = {});
  void ReportMoreTold();

  // ---- regions whose outline crosses itself ---------------------------------

  // The format does not allow a region's outline to cross itself. Such a region is
  // told, and filled wherever its outline winds round (for a figure of eight, both
  // loops) instead of being lost; so are the contours told by CheckContourShape.
  void FillSelfCrossingRegions();

  // ---- image commands --------------------------------------------------------

  void Refuse(const char* key, const std::string& text);

  // IR, OF and AS act on the whole image, whatever their place in the file; SF and MI
  // on the coordinates read after them.
  void ImageParameter(int code, const std::string& text);

  // Places the image: scale, mirror and offset along the file's A and B axes, then the
  // turn about the origin (IR), then A and B onto X and Y (AS).
  void ApplyImageTransform();

  // ---- parameters ----------------------------------------------------------

  // Tells a part of the format this reader does not follow (the key of its name in
  // the language table, then what goes into it) at its first block, counting the others.
  void Unsupported(const std::string& key, const std::string& value = std::string());

  static std::string TranslatedFeature(const std::string& feature);

  // A format parameter after its "FS": told when it is not one the format defines.
  void CheckFormat(std::string_view text);
  // Whether a standard aperture's sizes are ones the format allows.
  static bool StandardSizesAllowed(short shape, const double* params);
  // Tells an operation relying on a graphics state the file has not set.
  void TellUndefinedState(const GerberCommand& command, int operation);

  // "SRX<n>Y<m>I<step>J<step>" opens a block to be repeated (closing one still open);
  // "SR" alone closes it.
  void StepAndRepeat(std::string_view text);
  // Makes the copies of the block being repeated, if any.
  void CloseStepAndRepeat();

  // ---- aperture transformations and block apertures ---------------------------

  // "LM", "LR" and "LS": the mirror, turn and scale of what objects are made from here
  // on; each replaces the value before it.
  void ApertureTransformParameter(const std::string& text);
  // "ABD<n>" opens the definition of block aperture n (also inside another); "AB" alone
  // closes the innermost one open.
  void BlockAperture(std::string_view text);
  // The objects made since the innermost block opened become its definition; they are
  // not drawn. The current point is undefined after it.
  void CloseBlock();
  // The file ends with blocks open: told, and closed.
  void CloseOpenBlocks();
  // Lays down the objects of the block aperture in use with the file origin at (x, y),
  // under the aperture transformation; flashed clear, each object's polarity turns over.
  void FlashBlock(double x, double y);
  // A draw with a block aperture, which the format does not allow: told, true.
  bool BlockDrawn();
  // Places the objects made from entity `first` on.
  void PlaceMade(int first, const Placement& placement);
  // The round aperture a draw with `dcode` takes when scaled by `scale`: one the file
  // does not name, made once for each aperture and scale.
  int ScaledAperture(int dcode, double scale);
  bool DerivedAperture(int dcode) const { return derivedApertures_.count(dcode) > 0; }
  // What refers to the aperture at `from` now refers to `to`, where it was moved.
  void ApertureMoved(int from, int to);
  // The outline of an aperture carried along a draw, under the aperture transformation.
  std::vector<ShapePoint> TransformedOutline(const Gm2DAttribute& a) const;

  static int ParameterCodeOf(std::string_view text);

  void Parameter(const std::string& text);

  const GerberMacro* FindMacro(const std::string& name) const;

  // "ADD<code><template>,<p1>X<p2>X...": C circle, R rectangle, O oval, P polygon,
  // or the name of a macro.
  void DefineAperture(std::string_view text);

  void NoteBudgetSpent(int dcode);

  // Stores an aperture at its number; a second definition of a number is told, and
  // what the first one made keeps its shape.
  void SetAperture(std::unique_ptr<Gm2DAttribute> a);

  // ---- aperture numbers ------------------------------------------------------

  // The number an aperture of the file is kept at: its own up to kMaxToolNumber; for a
  // larger one (the format's go to 2^31 - 1) a free number the reader keeps for it, out
  // of the way of the file's own numbers. 0 when every number is taken.
  int ApertureSlot(long long number);
  // A number no aperture takes or is kept for; 0 when there is none.
  int FreeSlot();
  // "D" and the number the file gives the aperture kept at `slot`.
  std::string ApertureName(int slot) const;
  bool SlotTaken(int slot) const;
  // Moves the aperture at `from` (if any) and what refers to it to `to`.
  void MoveAperture(int from, int to);

  // What a flash of a macro aperture draws. Apertures of the same macro, unit and
  // parameters share one shape, worked out once; every shape worked out takes its
  // points from the file's budget, and once that is spent no more are worked out.
  std::shared_ptr<const std::vector<Gm2DFlashPart>> MacroShape(const GerberMacro& macro, std::vector<double> parameters,
                                                               int dcode);

  // ---- command blocks ------------------------------------------------------

  // One command block; true when it ends the file.
  bool CommandBlock(const std::string& written);

  Gm2DArea* NewRegion();

  template <typename T>
  T* AddToRegion(std::unique_ptr<T> piece) {
    piece->Parent = region_;
    T* raw = drawing_->Add(std::move(piece));
    if (raw) {
      region_->AddBoundary(raw);
      NoteContourPiece();
    }
    return raw;
  }

  void MakeEntities(const GerberCommand& command);

  void Draw(double x, double y, double scale);

  void Arc(const GerberCommand& command, double x, double y, double xScale, double yScale);

  // Whether the aperture can be carried along a draw (an arc when `arc`): macro
  // apertures are not (the format does not allow them in draws), and a hole is not
  // carried along. Any but a round aperture, or a rectangle along a line, is told.
  bool SweepAllowed(const Gm2DAttribute& a, bool arc);

  // The area a rectangle, obround or polygon of this outline (about its centre)
  // covers as it moves from one point to the next: the convex hull of the shape at
  // both ends.
  void Sweep(const std::vector<ShapePoint>& outline, Point2 from, Point2 to);

  static void NoteOnce(std::vector<int>& codes, int code);

  // A flash of the aperture in use, under the aperture transformation.
  void Flash(double x, double y);
  // The aperture's shape at (x, y) as it is defined.
  void FlashShape(double x, double y);
  // The pieces of a flashed shape at (x, y), in the polarity in force.
  void FlashPartsAt(const std::vector<Gm2DFlashPart>& parts, double x, double y);
  // Whether a standard aperture has a rectangular hole.
  static bool HasRectangularHole(const Gm2DAttribute& a);
  // A flash of an aperture with a rectangular hole, mirrored or turned: the hole stays
  // upright.
  void FlashWithUprightHole(double x, double y);

  // A macro's lines have all been read: apertures that named it before are made now.
  void MacroEnded();
  // Apertures naming a macro never defined, told at the end.
  void ReportUndefinedMacros();
  // The unit of lengths, from MO or from G70/G71 (which MO overrides), told when a
  // second one contradicts it.
  void SetUnit(double unit, bool fromMO);
  // Whether a contour of the region being read ends where it started; when not, it is
  // told and closed by a straight edge. Then the contour's shape is checked.
  void CloseContour();
  // Whether the contour being read ends at its first point.
  bool ContourEndsAtStart() const;
  // Keeps the line and text of the block that made the region's newest piece.
  void NoteContourPiece();
  void ForgetContourPieces();
  // Tells the fault of the contour just closed that tells most of it (edges running
  // along each other, touching away from their joints, crowding in one point, a full
  // circle among them, crossing), naming the block of the edge concerned. Such a
  // contour is filled wherever it winds round.
  void CheckContourShape();
  // The fault of a region's contour that tells most of it, if any.
  region_contour::Finding ContourFault(const Gm2DArea& area) const;
  // A single-quadrant arc's centre by the format's rule; false when no candidate gives an
  // arc of at most 90 degrees in the commanded direction (the nearest is taken then).
  bool SingleQuadrantCentre(int g, Point2 start, Point2 end, double i, double j, Point2& centre) const;
  // An arc whose start and end lie at different distances from its centre, as points
  // whose distance changes evenly from the one to the other.
  std::vector<Point2> SpiralPoints(Point2 start, Point2 end, Point2 centre, int g) const;
  // An attribute command (TF, TA, TO, TD): the file attributes that say what its image
  // is (function, polarity), file attributes set twice and names the format reserves.
  void Attribute(std::string_view text);
  // Tells the first macro line of each fault met while a macro was worked out.
  void TellMacroFaults(const GerberMacro& macro, const MacroFaults& faults);
  // Arcs the format calls nonsensical or unstable: told, and false when the arc is to
  // be drawn as a straight line instead.
  bool ArcDrawable(Point2 start, Point2 end, Point2 centre, double sweep);

  std::istream& in_;
  const std::string& path_;
  Messages& messages_;
  const ImportProgress& progress_;
  const long long maxBytes_, maxOperations_, maxEntities_;
  bool entityBound_ = false;  // a block would have made more entities than the bound
  std::unique_ptr<Gm2DDrawing> drawing_ = std::make_unique<Gm2DDrawing>();
  Mode mode_ = kCommands;
  double coordinateUnit_ = 1.0;
  double apertureUnit_ = 1.0;  // set by every MO parameter of this file only
  double xFactor_, yFactor_;
  short polarity_ = 1;
  bool singleQuadrant_ = false;
  bool incremental_ = false;  // coordinates are increments (G91, or I in the format)
  Gm2DArea* region_ = nullptr;
  GerberModalState modal_;
  int aperture_ = 0;
  double currentX_ = 0, currentY_ = 0;
  long long fileX_ = 0, fileY_ = 0;  // the current point in the file's coordinate units
  Gm2DPolyline* polyline_ = nullptr;
  std::vector<std::unique_ptr<GerberMacro>> macros_;
  GerberMacro* macro_ = nullptr;
  bool anyBlock_ = false;    // a block ended by "*" was read
  bool ended_ = false;       // M02 (or M00) was read
  bool cutAtBound_ = false;  // reading stopped at a bound of read_limits.h
  bool openRegion_ = false;  // a region without its G37 was left out
  int undefinedUses_ = 0;
  std::vector<int> undefinedApertures_;  // the first few, for the message
  bool understood_ = false;              // a block of the format was read
  std::string refusal_;                  // why the file cannot be taken
  // The image commands.
  double scaleA_ = 1, scaleB_ = 1, offsetA_ = 0, offsetB_ = 0;
  bool operationMade_ = false;  // a D01, D02 or D03 was read
  std::string format_;          // the FS parameter, once given
  bool arcModeGiven_ = false, currentPointSet_ = false, plotModeGiven_ = false;
  bool mirrorA_ = false, mirrorB_ = false, axesSwapped_ = false;
  int rotation_ = 0;  // quarter turns counter-clockwise
  // Faults told once per file.
  std::vector<int> tooEntangled_, tooManyParameters_, shapesCut_;
  int budgetSpentAt_ = 0;
  long long maxAperturePoints_ = 0;  // the first aperture whose shape the point budget did not hold
  // What the shapes of the apertures may cost, and the shapes of macros worked out.
  ApertureBudget budget_;
  struct MacroShapeMade {
    std::shared_ptr<const std::vector<Gm2DFlashPart>> parts;
    bool complete = true, cut = false, spent = false;
  };
  std::map<std::tuple<const GerberMacro*, double, std::vector<double>>, MacroShapeMade> macroShapes_;
  int entangledRegions_ = 0;
  // Where the block being read starts, and its text.
  int line_ = 1, blockLine_ = 0;
  const std::string* block_ = nullptr;
  struct Told {
    int line = 0, more = 0;
  };
  std::map<std::string, Told> told_;
  struct PendingMacroAperture {
    int dcode = 0;
    std::string macro, construct;
    std::vector<double> parameters;
    double unit = 1;
    int line = 0;
  };
  std::vector<PendingMacroAperture> pendingMacros_;
  bool unitGiven_ = false, unitFromMO_ = false;
  // The step and repeat block open: its first entity, copies and steps (metres).
  struct Repeat {
    int first = 0;
    long long nx = 1, ny = 1;
    double dx = 0, dy = 0;
  };
  Repeat repeat_;
  bool repeatOpen_ = false;  // an SR is open, also one of a single copy
  // The aperture transformation in force, the block apertures being defined (the
  // innermost last: its number, first entity and line) and those defined: the objects
  // laid down where one is flashed (top-level ones in order; `owned` holds them and
  // their boundary pieces). Scaled round apertures made for draws, by aperture and scale.
  ApertureTransform transform_;
  struct OpenBlock {
    int dcode = 0, first = 0, line = 0;
  };
  std::vector<OpenBlock> openBlocks_;
  struct BlockDefinition {
    std::vector<std::unique_ptr<Gm2DEntity>> owned;
    std::vector<Gm2DEntity*> objects;
  };
  std::map<int, std::shared_ptr<BlockDefinition>> blocks_;
  std::map<std::pair<int, double>, int> scaledApertures_;
  std::set<int> derivedApertures_;
  // The numbers above kMaxToolNumber the file uses, and where each is kept.
  std::map<long long, int> slotOfNumber_;
  std::map<int, long long> numberOfSlot_;
  int nextDerived_ = kMaxToolNumber;
  int repeatLine_ = 0, regionLine_ = 0;
  // A region without its G37 was kept, its last contour ending where it started.
  bool regionKeptAtEnd_ = false;
  int faultyContours_ = 0;  // contours told for edges that run along or touch each other
  // The block each clear object was made by (its line, and its text for the first many).
  struct MadeAt {
    int line = 0;
    std::string construct;
  };
  std::map<const Gm2DEntity*, MadeAt> clearMadeAt_;
  int notedEntities_ = 0;
  // Valid contours with cut-ins whose loops only the even-odd rule fills as the format means.
  std::set<const Gm2DArea*> evenOddRegions_;
  // The last block read, its line and how it was read, named by what is told at the end.
  std::string lastBlock_;
  int lastLine_ = 0;
  Mode lastMode_ = kCommands;
  // The file attributes set, and the blocks that made the pieces of the region contour
  // being read: their lines, and their texts one after the other.
  std::vector<std::string> fileAttributes_;
  std::vector<int> contourLines_;
  std::vector<std::size_t> contourTextEnds_;
  std::string contourTexts_;
  int selfCrossing_ = 0;
  ShapePoint selfCrossingAt_;
};
