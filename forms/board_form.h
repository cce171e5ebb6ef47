#pragma once
// The board size and constitution dialog without its window: the fields it shows
// (board size, total and base thickness, layer count, one thickness and coverage field
// per band of the layer stack, mesh size and grid width), how they follow each other
// while the user types, and the values its OK commits (forms/board_commit.h).
//
// Bands are counted from the top: band k = 2j is the wiring of layer j, band 2j + 1 the
// insulation below it; n layers have 2n - 1 bands. Wiring thicknesses are shown in μm,
// insulation thicknesses in mm, coverage ratios in percent.
#include <optional>
#include <string>
#include <vector>

#include "forms/form_state.h"

class Document;
struct EnvSettings;
class IdfImportRoad;

// Control ids of the dialog.
namespace board_ids {
enum : int {
  kOk = 1,
  kCancel = 2,
  kWiringData = 1009,
  kMaterial = 1010,
  kLayerCount = 1011,
  kSizeX = 1012,
  kSizeY = 1013,
  kThickness = 1014,
  kStackArea = 1015,
  kBaseThickness = 1016,
  kSketchArea = 1017,
  kGridWidth = 1021,
  kAutoSize = 1159,
  kCoverageHeading = 1160,
  kImport = 1710,
  kMeshSize = 3020,
  kThicknessEdit = 2000,  // + band
  kThicknessUnit = 2100,  // + band
  kCoverageEdit = 2200,   // + band (shown for wiring bands only)
  kCoverageUnit = 2300,   // + band
};
}  // namespace board_ids

// The layer counts the dialog's list offers.
std::vector<std::string> LayerCountEntries();
// The largest layer count a board starts with from the environment's default.
constexpr int kMaxDefaultLayers = 16;

// Mesh size and grid width proposed for a board of x by y mm: for the smaller side m,
// the mesh is about 3 m / 100 and the grid m / 100, each rounded to 1, 2, 3, 4, 5 or 10
// times a power of ten. None for a side that is not positive.
struct MeshSuggestion {
  double meshSize = 0;
  double gridWidth = 0;
};
std::optional<MeshSuggestion> SuggestMeshAndGrid(double x, double y);

// The layer defaults of the environment file for a board of n layers: one row per
// value, "count layer(1-based) kind value", kind LDZ (wiring thickness, mm), RDZ
// (insulation below the layer, mm) or LRT (coverage ratio). None when the table is
// switched off or has no row for n layers. A value the table does not give is empty.
struct LayerDefault {
  std::optional<double> wiring, insulation, coverage;
};
std::optional<std::vector<LayerDefault>> ParseLayerDefaults(const EnvSettings& env, int layers);

// The layer of a board of `oldLayers` layers whose coverage ratio a new layer j of
// `layers` layers starts from; -1 when there is none.
int CoverageSourceLayer(int j, int layers, int oldLayers);

// The dialog's height in pixels for n layers at DPI factor `dpi`.
int BoardDialogHeight(int layers, double dpi);

// What the OK of the dialog commits.
struct BoardConstitution {
  double sizeX = 0, sizeY = 0;
  double gridWidth = 0, meshSize = 0;
  int layers = 0;
  std::vector<double> thicknesses;  // 2n - 1 values in mm: wiring, insulation, wiring, ...
  std::vector<double> coverages;    // n values in percent
};

class BoardForm {
 public:
  // `idf`: the IDF import whose board the dialog builds (IDFstate 2) or built (3); may
  // be null when the program has none.
  BoardForm(Document& doc, const EnvSettings& env, IdfImportRoad* idf = nullptr);

  // Fills every field from the board (the dialog's initialisation).
  void Init();
  // The number of layers the band fields are shown for.
  int Layers() const { return layers_; }

  // Change handlers; each does nothing while the form fills itself.
  void OnSizeChanged();           // X or Y: new mesh and grid suggestion
  void OnThicknessChanged();      // total thickness: insulation shares the rest
  void OnBaseThicknessChanged();  // base thickness: every wiring band, stored at once
  void OnLayerCountChanged();     // the list's selection: band fields made again
  void OnBandChanged();           // a band's thickness: the total follows the layers

  // The layers' thicknesses added up, in mm, as the band fields hold them.
  double BandTotal() const;
  // The wiring bands alone, in mm.
  double WiringTotal() const;

  // Makes the band fields for n layers.
  void BuildLayerFields(int layers);

  // The values an OK commits; none without a layer count.
  std::optional<BoardConstitution> Constitution() const;

  Document& doc() const { return doc_; }
  const EnvSettings& env() const { return env_; }
  IdfImportRoad* idf() const { return idf_; }

  FormState form;

 private:
  // The totals the band fields are worked out from, as the fields show them.
  double TotalThickness() const { return form.Real(board_ids::kThickness); }
  // The insulation bands share what the total leaves beside the wiring.
  void ShareInsulation();
  // The total shows what the bands add up to.
  void ShowBandTotal();

  Document& doc_;
  const EnvSettings& env_;
  IdfImportRoad* idf_;
  int filling_ = 0;
  int layers_ = 0;
};
