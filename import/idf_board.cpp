#include "import/idf_board.h"

#include <algorithm>

#include "import/idf_builder.h"
#include "import/obj_gerber.h"
#include "model/document.h"
#include "model/host.h"
#include "model/layer.h"
#include "model/model_state.h"
#include "model/number_format.h"
#include "model/obj_component.h"
#include "model/obj_polygon.h"

namespace {

// The part defaults a component starts from (the new-part values of the board).
constexpr double kPartDensity = 1850;
constexpr double kPartHeatCapacity = 1100;

// Object creation without the per-object refreshes; the caller refreshes once.
class BulkCreation {
 public:
  BulkCreation() : saved_(GetModelState().BulkCreation) { GetModelState().BulkCreation = true; }
  ~BulkCreation() { GetModelState().BulkCreation = saved_; }

 private:
  bool saved_;
};

void BuildOutlineObject(Document& doc) {
  const PolygonSet& loops = doc.Settings.IdfOutline;
  CObjLayer& first = *doc.Layers.front();
  if (loops.Empty()) return;
  const int objects = doc.CurrentLayer() ? doc.CurrentLayer()->GetObjectCount() : first.GetObjectCount();
  auto* outline = static_cast<CPartObj_Mat0Pol*>(CObjLayer::CreateObject(doc, first, tags::kPolygonCutout));
  if (!outline) return;
  const std::string name = TranslateText("$MAT0POL");
  outline->SetNames(name + FormatText("(R%d)", objects), name);
  CoordinateArray x = loops.x[0], y = loops.y[0];
  outline->SetOutline(x, y);
  for (std::size_t l = 1; l < loops.LoopCount(); ++l) {
    x = loops.x[l], y = loops.y[l];
    outline->AddHole(x, y);
  }
  outline->Refit();
  // A board outline spans the whole stack, like every cut-out.
  const CObjLayer& last = *doc.Layers.back();
  outline->PositionX = outline->PositionY = 0;
  outline->WidthX = outline->WidthY = 0;
  outline->PositionZ = last.PositionZmax - last.WidthHaisenZ;
  outline->WidthZ = first.PositionZmax - outline->PositionZ;
  outline->BuildDisplayTriangles(&doc);
}

void BuildPart(Document& doc, const IdfData& idf, int i, int k, const std::vector<int>& starts) {
  double minX = 1e20, minY = 1e20, maxX = -1e20, maxY = -1e20;
  const IdfPointList footprint = WalkLibraryOutline(idf, k, starts);
  for (std::size_t p = 0; p < footprint.size(); ++p) {
    double x, y;
    PlaceFootprintPoint(idf, i, footprint.x[p], footprint.y[p], x, y);
    minX = std::min(minX, x), maxX = std::max(maxX, x);
    minY = std::min(minY, y), maxY = std::max(maxY, y);
  }
  if (minX > maxX) {
    // A footprint without points: the part sits at its placement, without area.
    minX = maxX = idf.IdfPlaceX[i];
    minY = maxY = idf.IdfPlaceY[i];
  }
  const int index = idf.IdfPlaceSide[i] == IdfData::kTop ? 0 : doc.LayerCount() - 1;
  CObjLayer& layer = *doc.Layers[index];
  doc.Settings.CurLayer = index;
  auto* part = static_cast<CPartObj_Part*>(CObjLayer::CreateObject(doc, layer, tags::kPart));
  if (!part) return;
  const BoardSettings& s = doc.Settings;
  const std::string name = idf.IdfLibName[k] + "." + idf.IdfPlaceRefDes[i];
  part->SetNames(name, name);
  part->SetProductId(s.NewPartPRDCT);
  part->ParameterRHO = kPartDensity;
  part->ParameterCP = kPartHeatCapacity;
  if (s.NewPartR != 0) part->ParameterCAP = s.NewPartR;
  part->ParameterUSEHEAT = 0;
  part->ParameterHEAT = 0;
  if (s.Case_Use) GetHost().RefreshEnclosureEstimate();
  part->PositionX = minX;
  part->PositionY = minY;
  part->WidthX = maxX - minX;
  part->WidthY = maxY - minY;
  part->WidthZ = idf.IdfLibHeight[k];
  // On the top layer the part stands on the board; on the last layer it hangs below
  // the layer's copper, as the layer stack places every part there.
  part->PositionZ = index == doc.LayerCount() - 1 ? layer.PositionZmax - layer.WidthHaisenZ - part->WidthZ : 0;
}

void BuildParts(Document& doc, const IdfData& idf) {
  const std::vector<int> library = MatchLibraryOutlines(idf);
  const std::vector<int> starts = idf.LibraryPointStarts();
  std::string missing;
  for (int i : PlacementsLowestFirst(idf, library)) {
    if (library[i] < 0) {
      missing += FormatText("Not found: %s (%s)\n", idf.IdfPlacePackage[i].c_str(), idf.IdfPlacePartNumber[i].c_str());
      continue;
    }
    BuildPart(doc, idf, i, library[i], starts);
  }
  if (!missing.empty()) ShowMessage(missing + "These placements got no part.");
}

void BuildHoleArtwork(Document& doc, const IdfData& idf) {
  auto artwork = std::make_unique<CObjGerber>(nullptr, 1);
  CObjGerber& holes = *artwork;
  doc.BoardArtworks.push_back(std::move(artwork));
  holes.SetFromIdfDrilledHoles(doc, idf.IdfHoleX, idf.IdfHoleY, idf.IdfHoleDiameter);
}

}  // namespace

void TakeIdfIntoBoard(Document& doc, const IdfData& idf) {
  BoardSettings& s = doc.Settings;
  s.IdfOutline.Clear();
  for (std::size_t l = 0; l < idf.IdfOutlineX.size(); ++l) s.IdfOutline.AddLoop(idf.IdfOutlineX[l], idf.IdfOutlineY[l]);
  s.IDFsizeSX = idf.IDFsizeSX;
  s.IDFsizeSY = idf.IDFsizeSY;
  s.IDFsizeEX = idf.IDFsizeEX;
  s.IDFsizeEY = idf.IDFsizeEY;
  s.IDFAllOfsX = idf.IDFAllOfsX;
  s.IDFAllOfsY = idf.IDFAllOfsY;
}

void BuildIdfBoard(Document& doc, const IdfData& idf) {
  if (doc.Layers.empty()) return;
  {
    BulkCreation bulk;
    if (idf.IdfLoadOutline) BuildOutlineObject(doc);
    if (idf.IdfLoadParts) BuildParts(doc, idf);
    if (idf.IdfDrillAsVias) BuildHoleArtwork(doc, idf);
  }
  doc.Settings.IDFstate = 3;
}
