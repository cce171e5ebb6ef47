#pragma once
// The writer of one S file, shared by the files that write its sections. Internal to
// the solver-input writer.
#include <cstdio>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model/document.h"
#include "model/host.h"
#include "model/messages.h"
#include "model/text_file.h"
#include "run/calculation_ledger.h"
#include "run/cell_rect_list.h"
#include "run/solver_input.h"
#include "run/solver_names.h"

class CPartObj_Cool;

class SolverDeck {
 public:
  // `file` may be null until the sections are written (WriteTo).
  SolverDeck(Document& doc, std::FILE* file, const SolverInputOptions& options);
  void WriteTo(std::FILE* file) { file_ = file; }

  // Cell ranges of every object; then, by a dry run of the part list, which layers'
  // base wiring area and insulation keep cells of their own for per-cell materials.
  // A per-cell material without cells would stop the solver, so such a layer falls
  // back to the plain mixture.
  void AssignCellRanges();
  void PlanPerCellMaterials();
  // Names, in `said`, every object left out for want of cells and every sink contact
  // that misses its component (in the first passes of a run only). A heated component
  // is not among them: see LostHeat.
  void ReportLeftOut(Messages& said);
  // After the dry run: the ledger of every object, what reached the solver input of it
  // and how that differs from what it says (calculation_ledger.h).
  void AccountForObjects(CalculationLedger& ledger) const;
  // After the account: thermal circuits whose every cell another object takes are left
  // out of the sections written (the ledger tells them).
  void LeaveOutTakenCircuits(const CalculationLedger& ledger);
  // After the dry run: why the heat of a component would be lost, naming it (and the
  // object placed after it that takes every cell of it, or that it has no cell); empty
  // when every heat reaches the solver. A heated component that keeps less than half of
  // its cells is named in `thinned`, with the objects that take the rest.
  std::string LostHeat(std::vector<std::string>& thinned) const;

  // The material lines in number order (material 2 on), each object's, the enclosure's
  // and the sink interfaces' material numbers set on the way.
  std::vector<std::string> NumberMaterials();

  // Sections in file order.
  void WriteHead(const std::string& stem, const std::string& propName);
  void WriteMaterials();
  void WriteGrid();
  void WriteParts();
  bool WritePropFile(const std::string& path);
  void WriteRegions();
  void WriteConditions();
  void WriteHeatSources();
  void WriteThermalCircuits();
  void WriteTail();

  // The stage of the writing about to begin, `index` of `stages`: the walks over the
  // objects report how far they have come within it (options' progress).
  void BeginStage(int index, int stages);

  // False once a write to the file failed.
  bool Good() const { return good_; }
  // What the writing found for the user (files that cannot be written, contacts that
  // cannot be made), in order.
  const Messages& Said() const { return said_; }

 private:
  // One line: formatted with the program's number format, ended with CR LF.
  void Line(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void Text(const std::string& text);
  // A language text in the language of the file.
  std::string Translated(const std::string& key) const { return GetHost().TranslateText(key, options_.language); }

  // Objects of every layer in order: fn(layer index, object).
  template <typename Fn>
  void ForEachObject(Fn fn) const {
    for (int l = 0; l < doc_.LayerCount(); ++l) {
      for (const auto& object : doc_.Layers[l]->Objects) {
        fn(l, *object);
        if (options_.progress && ++visited_ % kObjectsPerReport == 0) ReportProgress();
      }
    }
  }
  // Tells the options' progress how far the current stage has come.
  void ReportProgress() const;
  // A component or heat sink beside the grid, or narrower than the distance of its
  // lines, has no cell: it is left out of the parts, regions, conditions, heat sources
  // and circuits (its part number stays 0). Other objects without cells (the
  // zero-thickness insulation of the last layer) are written as they are: they have no
  // faces.
  bool HasCells(const CPartObj& object) const;
  // A component on an inner layer, and the height up to which it is calculated there.
  bool Embedded(const CPartObj& object) const;
  double RoomAbove(const CPartObj& object) const;
  // A heat sink connected to the enclosure reaches the enclosure's ceiling or floor.
  bool ReachesEnclosure(const CPartObj& object) const;
  // The cells of an object's box (or of a polygon's rectangles).
  long long CellCount(const CPartObj& object) const;
  // Copper areas and via blocks, which exist only on the board, are cut to its cells.
  bool ClippedToBoard(const CPartObj& object) const;
  void ClipToBoard(CPartObj& object);
  bool LeftOut(const CPartObj& object) const;
  template <typename Fn>
  void ForEachPlacedObject(Fn fn) const {
    ForEachObject([&](int l, CPartObj& object) {
      if (!LeftOut(object)) fn(l, object);
    });
  }
  // True when `object` of layer `layer` is written in phase `phase` of the part list.
  bool InPhase(int phase, int layer, const CPartObj& object) const;
  // The kinds that get a volume region: those of the part list but polygon cut-outs.
  bool HasVolumeRegion(int phase, int layer, const CPartObj& object) const;

  int LastLayer() const { return doc_.LayerCount() - 1; }
  bool OnLastLayer(const CPartObj& object) const;
  // The layer's artwork gives the base wiring area per-cell conductivities.
  bool WiringFromArtwork(int layer) const { return wiringPerCell_[layer]; }
  // Drill data crosses the layer's insulation, which gets per-cell conductivities.
  bool InsulationCrossed(int layer) const { return insulationPerCell_[layer]; }
  // The material number FillCellIds records for an object (its plan id while planning).
  int CellMaterial(const CPartObj& object) const;
  void ResetCellIds();
  double InnerAmbient() const;

  void FillCellIds(int is, int ie, int js, int je, int ks, int ke, int material);
  // Notes, in the dry run, a box of cells given to a part (later boxes take the cells of
  // earlier ones); `object` null for an enclosure wall.
  void NotePartBox(int part, const CPartObj* object, int is, int ie, int js, int je, int ks, int ke);
  void WriteBoxPart(CPartObj& object, int& partNumber, bool fillCells);
  void WritePolygonPart(CPartObj& object, int& partNumber);
  void WriteSinkInterfaceParts(CPartObj_Cool& sink, int layer, int& partNumber);
  void WriteEnclosureWalls(int& partNumber);

  // The differences of an object's ledger entry from what it says; `takers` took cells
  // of it (null for the enclosure).
  void TellDifferences(const CPartObj& object, LedgerEntry& entry, const std::vector<const CPartObj*>& takers) const;
  // A via block whose cells only cut-outs took, which the check of objects over cuts tells.
  bool ViaOverCutOnly(const CPartObj& object, const std::vector<const CPartObj*>& takers) const;
  bool TakenCircuit(const CPartObj& object, const LedgerEntry& entry) const;
  // The faces of a component or heat sink that the solver input gives a condition, as
  // the object says them.
  std::vector<LedgerFace> LedgerFaces(const CPartObj& object) const;

  // Face regions.
  FaceRect Footprint(const CPartObj& object) const;
  // Cuts a face list to where the board is: the first layer's base wiring area less
  // its cut-outs.
  void CutToBoard(FaceRectList& area) const;
  void CollectBoardCuts() const;
  void WriteFaceLines(const char* format, const FaceRectList& rects, int k);
  // The four sides of a component or sink where it holds its cells and air lies across.
  void WriteSideFacesToAir(const CPartObj& object);
  void WriteSinkRegions(CPartObj_Cool& sink);
  // The dry run's part of every cell once the part list is planned (a later box takes
  // the cells of an earlier one; 0 for the air), at CellIndex; made when first asked,
  // once a pass.
  const std::vector<int>& CellOwners() const;
  std::size_t CellIndex(int i, int j, int k) const {
    return (static_cast<std::size_t>(k - 1) * ny_ + (j - 1)) * static_cast<std::size_t>(nx_) + (i - 1);
  }
  // The part that holds cell (i, j, k): -1 beside the grid.
  int CellOwner(int i, int j, int k) const;
  // Whether it is of a solid: not of the air, a cut-out or a thermal circuit.
  bool SolidCell(int i, int j, int k) const;
  // One plane of faces of an object's box (one extent a single face index on `axis`,
  // 1 to 3), the object's cells on one side and the cells outside it on the other
  // (below the face index where `outsideBelow`).
  struct FacePlane {
    int is, ie, js, je, ks, ke;
    int axis;
    bool outsideBelow;
  };
  // The faces of `plane` in `format` where the object still holds its cell (not where
  // an object written after it took the cell), and where `toAir` only those whose cell
  // across is not solid: a surface meets the air only where there is air.
  void WriteOwnFaces(const char* format, const FacePlane& plane, const CPartObj& object, bool toAir);

  // Heat-transfer coefficients.
  double ObjectCoefficient(CPartObj& object, double emissivity, double correction);
  double SinkTopCoefficient(CPartObj_Cool& sink, double& fluidTemperature);
  double SinkFluidTemperature(const CPartObj_Cool& sink) const;

  // Contacts of a sink entry: a part target, or -1 for the board.
  CPartObj* ContactTarget(const CPartObj_Cool& sink, int entry) const;
  // The cells where a sink rests on a component; empty when it misses the component,
  // and then the contact is left out.
  FaceRect ContactFace(const CPartObj_Cool& sink, const CPartObj& part) const;
  // Whether a contact of the list is calculated: one said to touch, or to reach into its
  // target (the sink then rests on it), but not a component it stands apart from, or a
  // gap filled with a TIM.
  bool ContactWritten(const CPartObj_Cool& sink, int entry) const;
  // Whether the sink meets the component at its own face: it reaches into it.
  bool ContactAtSinkFace(const CPartObj_Cool& sink, int entry) const;
  // The list of a sink's contacts follows the geometry only when its dialog last built
  // it: says of every contact whose list differs from where the two stand how it is
  // calculated, and of every sink reaching into a component that it rests on it.
  void ReportContactStates(Messages& said) const;

  Document& doc_;
  std::FILE* file_;
  SolverInputOptions options_;
  SolverNames names_;
  int nx_ = 0, ny_ = 0, nz_ = 0;
  bool good_ = true;
  Messages said_;
  bool planning_ = false;  // the dry run of the part list writes nothing
  std::vector<bool> wiringPerCell_;
  std::vector<bool> insulationPerCell_;
  std::unordered_map<const CPartObj*, int> planIds_;
  // The cells of each object where it is drawn, before it is cut to the board.
  std::unordered_map<const CPartObj*, long long> drawnCells_;
  std::unordered_set<const CPartObj*> takenCircuits_;
  // The boxes of cells of the dry run's parts in writing order, and the object of each
  // part number.
  struct PartBox {
    int part;
    int is, ie, js, je, ks, ke;
  };
  std::vector<PartBox> partBoxes_;
  std::unordered_map<int, const CPartObj*> partObjects_;
  // The first layer's base wiring area and cut-outs, as CutToBoard uses them.
  struct BoardCuts {
    std::optional<FaceRect> area;
    FaceRectList holes;
  };
  mutable std::optional<BoardCuts> boardCuts_;
  // CellOwners(), and each object's own part number in it.
  mutable std::vector<int> cellOwners_;
  std::unordered_map<const CPartObj*, int> plannedParts_;
  // How far the writing has come: its stage, and the objects the walks of that stage
  // have visited (one walk or several), told every kObjectsPerReport of them.
  static constexpr long long kObjectsPerReport = 4096;
  int stage_ = 0, stages_ = 1;
  long long objects_ = 1;
  mutable long long visited_ = 0;
};
