#pragma once
// The imported artwork of a layer (Type 0: the wiring of one copper layer, from a
// Gerber or ".gbf" file) or of the board (Type 1: plated holes, from a drill file or
// an IDF board). Source files are first converted into ".gbf" drawing files in the
// work folder; the object reads one layer of such a file into primitives (metres),
// turns them into triangles and outline edges (millimetres), and renders the
// triangles into a 1000-pixel-wide coverage bitmap from which the analysis grid
// takes each cell's copper. Nothing here needs a display: the board view draws the
// built geometry with the functions of obj_gerber_draw.h.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "import/drill_format.h"
#include "model/import_progress.h"
#include "model/layer_artwork.h"
#include "model/messages.h"
#include "model/polygon_set.h"
#include "model/read_limits.h"

class Document;

// Process-wide switches of the artwork import (the Gerber dialog's check boxes) and
// the run counters of its messages and dumps.
struct ArtworkImportState {
  int CheckFaceSwitch = 0;              // keep the loop builder's face check on while loading
  int DebugPolygonDumpSwitch = 0;       // write the contours of areas read to text files
  int AreaDumpCounter = 0;              // numbers those files for the run
  bool AreaSubCommandReported = false;  // the unsupported area record message was shown
  int CoverageRendering = 0;            // set while a coverage bitmap is rendered
  // Layer artwork is built with the triangles the view draws; a program without a view
  // (the headless tools) turns this off, and its artwork holds outlines alone, which
  // the coverage bitmap and the placement checks take. Drill artwork keeps its faces.
  bool DisplayFaces = true;

  void Reset() { *this = ArtworkImportState(); }
};
ArtworkImportState& GetArtworkImportState();

// Makes every new layer and board artwork a CObjGerber (call once at start-up,
// before the first layer is made).
void InstallArtworkObjects();

// The largest coverage bitmap height: boards far taller than wide get square-ish
// pixels no smaller than this allows, instead of a bitmap of hundreds of megabytes.
inline constexpr int kCoverageWidth = 1000;
inline constexpr int kMaxCoverageHeight = 20000;

// Everything the built artwork and its bitmap depend on besides the file: taken from
// the document before each build, compared to see whether a build is stale.
struct ArtworkBoard {
  double DX = 0, DY = 0;            // board size, mm
  double OffsetX = 0, OffsetY = 0;  // artwork to board: all board-wide offsets + its own
  double Rotation = 0;              // board-wide Gerber rotation, degrees
  CoordinateSide MaskX, MaskY;      // cut-out rectangles, drawing units, clockwise
  double Plating = 0;               // board artwork: the holes' plating, mm,
  int Filled = 0;                   // and whether they are filled (their shade)
  bool operator==(const ArtworkBoard& o) const;
  bool operator!=(const ArtworkBoard& o) const { return !(*this == o); }
};

// Triangles and outline loops of the artwork in its own millimetres. The points of a
// loop are consecutive vertices, each joined to the next and the last to the first;
// the loops of a polygon and its faces share its points as vertices. Millions of pads
// make tens of millions of points, so an edge costs no more than its vertex: a loop is
// its first vertex and its size, and the heights are kept only from the first one
// that is not 0 (a drawing file's layers lie in their plane).
struct ArtworkGeometry {
  std::vector<double> VertexX, VertexY;
  std::vector<double> VertexZ;  // empty while every height is 0
  std::vector<int> LoopLayer, LoopFirst, LoopSize;
  std::vector<double> FaceShade;
  std::vector<int> FaceLayer, FaceIndex;  // three vertex indices per face
  // Board artwork only: each primitive's polygon is a piece, numbered in order, whose
  // area is PieceShade[piece] copper; LoopPiece gives each loop's piece.
  std::vector<int> LoopPiece;
  std::vector<double> PieceShade;
  double XMin = 1e20, XMax = -1e20, YMin = 1e20, YMax = -1e20;  // XMin > XMax: empty

  int VertexCount() const { return static_cast<int>(VertexX.size()); }
  double Z(int v) const { return VertexZ.empty() ? 0.0 : VertexZ[v]; }
  int LoopCount() const { return static_cast<int>(LoopFirst.size()); }
  int EdgeCount() const;
  // Calls edge(from, to) with the two vertices of every edge, loop after loop.
  template <class Visit>
  void ForEachEdge(Visit&& edge) const {
    for (std::size_t l = 0; l < LoopFirst.size(); ++l)
      for (int k = 0; k < LoopSize[l]; ++k) edge(LoopFirst[l] + k, LoopFirst[l] + (k + 1) % LoopSize[l]);
  }
  int FaceCount() const { return static_cast<int>(FaceShade.size()); }
  void Clear() { *this = ArtworkGeometry(); }
  int AddVertex(double x, double y, double z);
  // The loop of `size` vertices from `first` on.
  void AddLoop(int layer, int first, int size);
  void UpdateBounds();
  // Sizes the arrays for the polygons of primitives of these kinds and point arrays
  // (the faces' too when `faces`).
  void ReserveFor(const std::vector<int>& kinds, const CoordinateSide& xs, bool faces = true);
};

// The edges of round shapes (or the chords of arcs) one artwork may take: each takes at
// most kPlainEdges, and what shapes want beyond that comes out of kSpareEdges for the
// whole artwork; once that is spent a shape keeps to kPlainEdges (a multiple of
// `multiple`). Only shapes larger than any board's copper (a circle of more than 0.3 m
// in radius, a whole arc of more than 0.2 m) want more than kPlainEdges, so a board
// never spends the allowance; a damaged drawing file giving thousands of shapes a size
// beyond any board costs a second, not hours and gigabytes.
class EdgeAllowance {
 public:
  static constexpr int kPlainEdges = 1024;
  static constexpr long long kSpareEdges = 1 << 20;
  int Allowed(int wanted, int multiple = 1);

 private:
  long long spare_ = kSpareEdges;
};

// The primitives of a ".gbf" layer as a read gives them, apart from an artwork: a read
// fills one and an artwork swaps it in whole, or keeps its own aside in one meanwhile.
struct GerberPrimitives {
  std::vector<std::string> ids, names;
  std::vector<std::array<double, 16>> transforms;
  std::vector<int> firstPrim;
  std::vector<double> size;
  std::vector<int> kind;
  CoordinateSide x, y;
};

class CObjGerber : public LayerArtwork {
 public:
  // Primitive kinds read from a ".gbf" layer.
  enum PrimitiveKind : int { kPolyline = 0, kArc = 1, kCircle = 2, kRegion = 3, kOval = 4 };

  CObjGerber(CObjLayer* owner, int type);
  ~CObjGerber() override;

  // LayerArtwork.
  void Serialize(PropertyIo& io) override;
  void LoadGerber(Document& doc, const std::string& path, Messages& messages,
                  const ImportProgress& progress = NoImportProgress()) override;
  void LoadDrill(Document& doc, const std::string& path, Messages& messages,
                 const ImportProgress& progress = NoImportProgress()) override;
  bool HasData() const override { return GbfLayer >= 0; }
  ArtworkCoverage Coverage() const override;
  void RefreshCoverage(Document& doc, const ImportProgress& progress = NoImportProgress()) override;
  void CheckPlacement(const Document& doc, Messages& messages) const override;

  // Reads layer `layer` of a ".gbf" file and rebuilds everything derived from it; the
  // caller sets GbfPath, GbfLayer, GbfLayerCount and Digit. False (the object
  // unchanged) when the file has no such layer. What the reading and the building had
  // to say goes to `messages`. A load `progress` stops leaves the artwork as it was,
  // says nothing and gives false.
  bool Load(Document& doc, const std::string& path, int layer, Messages& messages,
            const ImportProgress& progress = NoImportProgress());
  // Board artwork of IDF drilled holes (board millimetres, diameters in mm).
  void SetFromIdfDrilledHoles(Document& doc, const std::vector<double>& x, const std::vector<double>& y,
                              const std::vector<double>& diameter);
  // The first layer name read, or the text of "$0001" when there is none.
  std::string GetDisplayName() const;

  // Reading ".gbf" files (obj_gerber_read.cpp). ReadGbf replaces the primitives,
  // names, ids and transforms by those of layer `layer`; false (with the error
  // "error") when the file has no such layer, leaving the object unchanged. Records it
  // cannot take are named in `messages`. Area contours are dumped into `dumpFolder`
  // while the debug switch is on. A read `progress` stops gives false and leaves the
  // object unchanged.
  bool ReadGbf(const std::string& path, int layer, Messages& messages, const std::string& dumpFolder = "",
               const ImportProgress& progress = NoImportProgress());
  // The most points the outlines of a layer read may take (its areas' arcs and circles
  // drawn with chords); a layer that takes more is refused.
  long long MaxOutlinePoints = kMaxArtworkPoints;
  // The work BuildPolygons allows an artwork besides kArtworkWorkPerPoint per point.
  long long BuildWorkBase = kArtworkWorkBase;
  static int CountGbfLayers(const std::string& path);

  // Whether the built geometry holds triangles (ArtworkImportState::DisplayFaces).
  bool WithFaces() const;
  // Builds triangles and edges of every primitive, each layer turned by `rotation`
  // degrees about the artwork origin and cut by the masks (obj_gerber_polygons.cpp).
  // A build `progress` stops leaves `out` part built. False, `out` part built, when
  // merging and triangulating the shapes took more work than any board needs
  // (BuildWorkBase and kArtworkWorkPerPoint per point): outlines piled onto one another.
  bool BuildPolygons(double rotation, const CoordinateSide& maskX, const CoordinateSide& maskY, ArtworkGeometry& out,
                     const ImportProgress& progress = NoImportProgress()) const;

  // Brings the uncut and cut geometry up to the document's board and renders the
  // coverage bitmap again (also when nothing else changed).
  void RebuildWithCutouts(Document& doc);
  // Renders the uncut triangles into the coverage bitmap and writes its BMP file. A
  // rendering `progress` stops keeps the bitmap as it was and gives false.
  bool RenderCoverageBitmap(const Document& doc, const ImportProgress& progress = NoImportProgress());
  // The board placement of this artwork in the document as it is now.
  ArtworkBoard BoardOf(const Document& doc) const;
  // Warns when drill holes lie outside the board, naming the decimals that would put
  // them on it when the drill file's format (given) leaves them to the user, and when
  // other artwork misses the board altogether (obj_gerber_placement.cpp).
  void WarnIfOffBoard(const Document& doc, Messages& messages, const DrillFormat* format = nullptr) const;

  // The radius of the narrowest hole, mm: a circle's radius or half a slot's width;
  // infinity for artwork without holes. A plating thicker than it would fill the
  // hole and more.
  double NarrowestHoleRadius() const;

  // The uncut geometry (coverage) and the cut geometry (3-D drawing, outlines).
  const ArtworkGeometry& Uncut() const { return uncut_; }
  const ArtworkGeometry& Cut() const { return cutIsUncut_ ? uncut_ : cut_; }
  // Counts every build of the geometry; the drawing code rebuilds its display lists
  // when it changed.
  unsigned GeometryGeneration() const { return generation_; }
  // Display-list names of the drawing code, [0] uncut and [1] cut faces, [2] the cut
  // outlines moved by the board offset they were compiled at (0 = none), and the
  // geometry generation they were compiled from; the drawing code keeps them.
  mutable std::array<unsigned, 3> DisplayLists{{0, 0, 0}};
  mutable unsigned DisplayListGeneration = 0;
  mutable unsigned OutlineListGeneration = 0;
  mutable std::array<double, 2> OutlineListOffset{{0, 0}};

  double UnitScale = 1000.0;
  int CoverageWidth = 0, CoverageHeight = 0;
  std::vector<std::uint8_t> CoveragePixels;  // RGBA, rows from the bottom
  std::string GbfPath;
  int GbfLayer = -1;
  int GbfLayerCount = -1;
  int IsShow = 1;
  int Digit = 0;
  double myXofs = 0, myYofs = 0, myRofs = 0;
  int Filled = 0;
  int IsInverse = 0;
  int ConstCAP = 0;
  int Thu_IVH = 0;
  int HoleF = -1, HoleT = -1;
  int SurfColor;  // 0x00BBGGRR
  int LineColor = 0;
  double LineWidth = 2.0;
  double Plating = 0.001;  // mm; the via plating default of 1 micrometre

  // What the last ReadGbf left.
  std::vector<std::string> LayerIds, LayerNames;
  std::vector<std::array<double, 16>> LayerTransforms;  // as read, column-major
  std::vector<int> LayerFirstPrim;
  std::vector<double> PrimSize;
  std::vector<int> PrimKind;
  CoordinateSide PrimX, PrimY;
  // Exchanges the primitives above with `other`.
  void SwapPrimitives(GerberPrimitives& other);

  // Holes of IDF hole artwork, kept so that the artwork can be saved and rebuilt.
  std::vector<double> IdfHoleX, IdfHoleY, IdfHoleD;
  // The count "IdfHoleNum" of the project gave (0 when it gave none).
  long long IdfHolesDeclared = 0;
  // The IDF board file the holes came from, while the program runs (a project keeps
  // the holes, not the file): messages about the holes name it.
  std::string IdfSource;

 private:
  bool LoadSource(Document& doc, const std::string& source, bool drill, Messages& messages,
                  const ImportProgress& progress);
  void RebuildGeometry(const ArtworkBoard& board, const ImportProgress& progress = NoImportProgress());
  void WriteCoverageBmp(const Document& doc) const;
  void SerializeIdfHoles(PropertyIo& io);
  void BuildIdfPrimitives();

  int savedGbfLayer_ = 0;        // the "GbfLayer" key of a project being read
  bool readAsExcellon_ = false;  // the drill data came from an Excellon file, read as
  DrillFormat drillFormat_;      // this says
  ArtworkGeometry uncut_, cut_;
  bool cutIsUncut_ = true;  // no cut-outs: the cut geometry is the uncut one
  ArtworkBoard built_;      // what uncut_/cut_ were built for
  bool builtValid_ = false;
  ArtworkBoard rendered_;  // what the bitmap was rendered for
  bool renderedValid_ = false;
  unsigned generation_ = 0;
};

// The 22 points of a stadium (an oval) of half width a and half height b about
// (cx, cy), counter-clockwise: two half circles of radius min(a, b) joined by
// straight sides. `mostEdges` (even, at least 10), when given, caps the edges of each half
// circle.
void AppendStadium(double cx, double cy, double a, double b, CoordinateArray& x, CoordinateArray& y, int mostEdges = 0);

// Releases display lists of a destroyed artwork; the drawing code installs it, so
// that headless programs never touch OpenGL.
using DisplayListRelease = void (*)(const std::array<unsigned, 3>& lists);
void SetDisplayListRelease(DisplayListRelease release);
