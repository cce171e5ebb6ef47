#pragma once
// One board layer: a copper layer with the insulating layer below it, its
// thicknesses and z position, display and edit flags, its own artwork, the per-cell
// rates the analysis computes for it, and the board objects placed on it (owned).
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model/layer_artwork.h"
#include "model/part_obj.h"

class CObjLayer {
 public:
  CObjLayer();
  ~CObjLayer();
  CObjLayer(const CObjLayer&) = delete;
  CObjLayer& operator=(const CObjLayer&) = delete;

  // The [LAYER] section.
  void ReadWriteProperty(PropertyIo& io);

  // Makes an object of the kind named by `tag` on `layer` (null for an unknown tag)
  // and, unless bulk creation is on, refreshes the buttons, pages and grid of `doc`.
  static CPartObj* CreateObject(Document& doc, CObjLayer& layer, const std::string& tag);
  // Appends an object made elsewhere (the project reader), taking ownership.
  void AttachObject(std::unique_ptr<CPartObj> object);
  // Removes object i and gives it back.
  std::unique_ptr<CPartObj> DetachObject(int index);

  // Model-tree paths.
  void FindObjectsByTreePath(const std::string& path, std::vector<int>& indices) const;
  int GetObjectCentreByTreePath(const std::string& path, double& x, double& y, double& z) const;
  // Selects the objects whose path is `path` or continues it with ".".
  void SelectByTreePath(const std::string& path);
  void SetVisibleByTreePath(const std::string& path, int flag);
  // The same for many paths in one pass over the objects.
  void SelectByTreePaths(const std::unordered_set<std::string>& paths);
  void SetVisibleByTreePaths(const std::unordered_map<std::string, int>& flags);
  void ClearSelection();

  int GetObjectCount() const { return static_cast<int>(Objects.size()); }
  CPartObj& Object(int i) const { return *Objects[i]; }
  const std::string& GetObjectProductId(int i) const { return Objects[i]->ProductId; }
  void SetObjectProductId(int i, const std::string& id) { Objects[i]->ProductId = id; }
  const std::string& GetObjectLongName(int i) const { return Objects[i]->LongName; }
  void SetObjectNames(int i, const std::string& longName, const std::string& shortName) {
    Objects[i]->SetNames(longName, shortName);
  }
  int IsObjectSelected(int i) const { return Objects[i]->isSelect; }
  void SelectObject(int i, int flag) { Objects[i]->SetSelect(flag); }
  std::string GetObjectTreePath(int i) const { return Objects[i]->GetTreePath(); }
  const std::string& GetLayerName() const { return LayerName; }

  // Creates the base wiring area and insulating layer of an empty layer, or
  // refreshes the base wiring area's ratio, colour and names.
  // A layer whose file lacks them gets them made the same way.
  void UpdateCoverageCaption(Document& doc);
  // Whether an insulating layer object stands on it.
  bool HasInsulation() const;
  // A project file may list the layer's base wiring area (a wiring area covering the
  // board of `boardDX` x `boardDY` mm) after other objects of the layer: it is brought to
  // the front, where the layer keeps its base, instead of being taken for a wiring area
  // drawn over a base that is then made anew.
  void BringBaseWiringFirst(double boardDX, double boardDY);
  // Index of the object picked at (x, y), -1 for none.
  int PickObject(double x, double y, const PickContext& ctx) const;

  std::vector<int> WiringCellIds;
  std::vector<int> InsulationCellIds;
  std::unique_ptr<LayerArtwork> Artwork;
  std::vector<double> WiringRates;
  std::vector<double> ViaRates;
  int isDrawParts = 1;
  int isDrawOthers = 1;
  int UsePartsOnly = 0;
  int UseHaisenOnly = 0;
  double WidthZetuenZ = 0;
  double WidthHaisenZ = 0;
  double PositionZmax = 0;
  double BaseCuRatio = 0;
  double MeanTemperature = kNoResult;
  int LayerIndex = -1;
  int WiringAreaCounter = 1;  // the number the next wiring area drawn on it gets
  std::string LayerName;
  std::vector<std::unique_ptr<CPartObj>> Objects;

 private:
  bool MatchesTreePath(const CPartObj& object, const std::string& path) const;
};

// What UpdateCoverageCaption will make or change on the layers of a project just read,
// one line each: a base wiring area or an insulating layer the file lacks, a base
// wiring area whose coverage differs from its layer's (the layer's is used).
std::vector<std::string> LayerBaseObjectLines(const Document& doc);
