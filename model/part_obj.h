#pragma once
// The board object base: what every kind of object placed on a board shares (a box,
// names, group folder, colours, physical parameters, layer range, flags, the grid
// cells it covers and the results of the last analysis), and the operations through
// which layers, the view, the dialogs and the project file handle objects without
// knowing their kind. Kinds are told apart by their type tag, never by run-time type.
#include <cstdint>
#include <string>
#include <vector>

#include "model/cell_rect.h"
#include "model/polygon_set.h"
#include "model/polygon_triangulation.h"

class CObjLayer;
class Document;
class PropertyIo;

// The type tags: the kinds, the project-file section names and the factory keys.
namespace tags {
inline constexpr const char* kPart = "PART";
inline constexpr const char* kCool = "COOL";
inline constexpr const char* kWiringArea = "HAISENBOX";
inline constexpr const char* kCutout = "HAISENMAT0";
inline constexpr const char* kPicture = "HAISENPHOTO";
inline constexpr const char* kPolygonWiring = "POL";
inline constexpr const char* kPolygonCutout = "MAT0POL";
inline constexpr const char* kViaBlock = "BEER";
inline constexpr const char* kInsulation = "ZETUEN";
}  // namespace tags

// What the pick and hit tests need to know of the view and the main frame.
struct PickContext {
  int curLayer = 0;                         // the main frame's current layer
  const CObjLayer* currentLayer = nullptr;  // that layer, null when there is none
  bool ctrlDown = false;
  bool forcePickAll = false;           // the view's context-menu search
  bool sinkPickMode = false;           // the heat-sink dialog waits for a component
  bool boardCutDialogVisible = false;  // one of the two board-cut dialogs is shown
  double viewScale = 1.0;              // model millimetres per grip reference length
  double gripRate = 1.0;               // the environment's grip factor

  // Half-width of the box handles.
  double GripWidth() const { return viewScale * 0.1 * gripRate; }
};

// Handle codes of HitTest.
enum HitCode : int {
  kHitHandleBand = -1,
  kHitOutside = 0,
  kHitBody = 1,
  kHitEdgeX0 = 2,
  kHitEdgeX1 = 3,
  kHitEdgeY0 = 4,
  kHitEdgeY1 = 5,
  kHitCornerX0Y0 = 6,
  kHitCornerX1Y0 = 7,
  kHitCornerX0Y1 = 8,
  kHitCornerX1Y1 = 9,
};

// A value of 1e20 in a result member means "no result".
inline constexpr double kNoResult = 1e20;

class CPartObj {
 public:
  CPartObj();
  virtual ~CPartObj() = default;
  CPartObj(const CPartObj&) = delete;
  CPartObj& operator=(const CPartObj&) = delete;

  // A number no other object of this run has had or will have: an object read again
  // from a project (a load, undo or redo) is a new object with a new number. Windows
  // that keep an object across events hold this number, never a pointer or an index.
  std::uint64_t ObjectId() const { return objectId_; }

  // Handle code at (x, y): the box handles.
  virtual int HitTest(double x, double y, const PickContext& ctx) const;
  virtual void Move(double dx, double dy, double dz);
  // True when (x, y) lies in the box footprint (border included); the kinds add
  // their layer and flag gating.
  virtual bool Pick(double x, double y, const PickContext& ctx) const;
  // The object's project section (header, base keys, the kind's keys).
  virtual void ReadWriteProperty(PropertyIo& io);
  // Copies the shared properties of `source` (see the definition for the list).
  virtual void CopyValues(const CPartObj& source);
  // Grid-cell rectangles of the polygon kinds; nothing for the others.
  virtual void BuildCellRects(const Document& doc) {}
  // Called by the project reader once the object's section has been read (the
  // polygon kinds rebuild their triangles).
  virtual void SectionLoaded() {}

  // Sets ShapeLoops and ShapeTriangles to what the object really covers: loop 0 of
  // the given set (the object's counter-clockwise rectangle) clipped to the board
  // outline of the first layer, less its holes and the cut-outs, less the set's
  // further loops; and turns UseTriangulatedShape on.
  void BuildOutlineWithCutouts(const Document& doc, const CoordinateSide& xs, const CoordinateSide& ys);

  // OpenGL drawing; defined only by the drawing target, which dispatches by tag.
  void Draw(const Document& doc, bool highlighted) const;

  // Quarter turns (0..3, others taken modulo 4) of the box about (px, py).
  void Rotate90(double px, double py, int turns);
  // Sets isSelect; a member of a closed group selects its whole group on its layer.
  void SetSelect(int flag);
  std::string GetTreePath() const;
  // `base`, else "base[1]", "base[2]", ...: the first name no object of `layer` has.
  static std::string MakeUniqueName(const std::string& base, const CObjLayer& layer);
  // Moves the object (moveOnly), or makes `count` copies on the object's own layer
  // (the current layer for an object without one), copy i shifted by i * (dx, dy),
  // appending them to `out`.
  void MakeCopies(Document& doc, std::vector<CPartObj*>& out, double dx, double dy, int count, bool moveOnly);

  // True when the object lies on layer `curLayer`: its own layer without a range,
  // or a range holding it.
  bool OnLayer(int curLayer) const;
  // Index of the owning layer, -1 without one.
  int OwnerLayerIndex() const;

  void SetNames(const std::string& longName, const std::string& shortName) {
    LongName = longName;
    ShortName = shortName;
  }
  const std::string& GetLongName() const { return LongName; }
  const std::string& GetShortName() const { return ShortName; }
  const std::string& GetProductId() const { return ProductId; }
  void SetProductId(const std::string& id) { ProductId = id; }
  void GetPosition(double& x, double& y, double& z) const { x = PositionX, y = PositionY, z = PositionZ; }
  void GetSize(double& x, double& y, double& z) const { x = WidthX, y = WidthY, z = WidthZ; }
  bool HasTag(const char* tag) const { return TypeTag == tag; }

  // Cooling parts in contact with this object and the overlapping cell rectangle of
  // each (written by the solver-input writer; not owned).
  std::vector<CPartObj*> ContactPartners;
  std::vector<CellRect> ContactRects;
  int IsPreview = 0;                 // a parts-library preview: drawn without fill
  int UseTriangulatedShape = 0;      // the 3-D drawing uses the clipped shape
  PolygonSet ShapeLoops;             // what the object really covers (clipped, cut-outs removed)
  TriangulationList ShapeTriangles;  // ShapeLoops triangulated, one entry per outline
  int PickPriority = -1;
  std::string TypeTag;
  std::string Label;  // "Temperature Error" after a run, cleared at its start
  int LayerPosS = -1;
  int LayerPosE = -1;
  int tmp_MATID = -1;
  int tmp_PartID = -1;
  int CellIS = -1, CellIE = -1, CellJS = -1, CellJE = -1, CellKS = -1, CellKE = -1;
  int PartNumber = 0;  // components only
  double ColorR = 0, ColorG = 0, ColorB = 0;
  double ColorALR = 0, ColorALG = 0, ColorALB = 0;
  double ColorNLR = 0.6, ColorNLG = 0.6, ColorNLB = 0.6;
  double ColorHLR = 1, ColorHLG = 1, ColorHLB = 1;
  double ColorA = 0.6;
  double ParameterRHO = 1.0;
  double ParameterCP = 1.0;
  int ParameterUSEHEAT = 1;
  int ModeHeat = 0;  // 0 conduction, 1 thermal-circuit model
  double ParameterThetaJT = 1.0;
  double ParameterThetaJB = 1.0;
  double ZOFS = 0;
  std::string ParentLayer;
  CObjLayer* OwnerLayer = nullptr;
  int LineWidth = 3;
  int LineWidthSel = 5;
  int isSelect = 0;
  int isDraw = 1;
  int isOpen = 1;
  std::string FolderName;
  std::string LongName;
  std::string ShortName;
  std::string ProductId;
  double WidthX = 1.0, WidthY = 1.0, WidthZ = 1.0;
  double PositionX = 0, PositionY = 0, PositionZ = 0;
  double ResultHeatSource = kNoResult;
  double ResultTmax = kNoResult;
  double ResultTave = kNoResult;
  double ResultTtop = kNoResult;
  double ResultTbottom = kNoResult;
  double ResultWeight = kNoResult;

 protected:
  // The white fill and pale outline colours of the outline-like kinds (cut-outs,
  // pictures, the board outline).
  void UseOutlineColours();
  // The layer gating shared by several kinds' Pick: selected, Ctrl, the layer's
  // wiring edit mark, or the view's pick-all search.
  bool PickedByFlags(const PickContext& ctx, bool layerMark) const;

 private:
  std::uint64_t objectId_;
};
