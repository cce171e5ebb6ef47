#include "import/idf_board.h"

#include <algorithm>

#include "import/idf_builder.h"
#include "import/obj_gerber.h"
#include "import/shared_holes.h"
#include "model/document.h"
#include "model/host.h"
#include "model/layer.h"
#include "model/model_state.h"
#include "model/number_format.h"
#include "model/obj_component.h"
#include "model/obj_polygon.h"
#include "model/object_creation.h"
#include "model/told_list.h"

namespace {

// Object creation without the per-object refreshes; the caller refreshes once.
class BulkCreation {
 public:
  BulkCreation() : saved_(GetModelState().BulkCreation) { GetModelState().BulkCreation = true; }
  ~BulkCreation() { GetModelState().BulkCreation = saved_; }

 private:
  bool saved_;
};

void BuildOutlineObject(Document& doc, Messages& messages) {
  const Created<CPartObj_Pol> outline = CreatePolygonObject(doc, kPolygonImportedOutline, {}, {});
  messages.Append(outline.messages);
  // Its frame around the board follows this board's extent.
  if (outline.ok()) outline.object->BuildDisplayTriangles(&doc);
}

// The part of placement i with library outline k: its box the footprint as placed,
// on the first layer (TOP) or the last (BOTTOM). False when no part can be made (the
// reason is in `messages`).
bool BuildPart(Document& doc, const IdfData& idf, int i, int k, const std::vector<int>& starts, Messages& messages) {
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
  const int last = doc.LayerCount() - 1;
  const int index = idf.IdfPlaceSide[i] == IdfData::kTop ? 0 : last;
  doc.Settings.CurLayer = index;
  const Created<CPartObj_Part> made = CreatePart(doc);
  messages.Append(made.messages);
  if (!made.ok()) return false;
  CPartObj_Part& part = *made.object;
  const std::string name = idf.IdfLibName[k] + "." + idf.IdfPlaceRefDes[i];
  part.SetNames(name, name);
  // A part is a heat source only where its library gives its operating power.
  double watts = 0;
  const bool heated = idf.OperatingPower(k, watts);
  part.ParameterUSEHEAT = heated ? 1 : 0;
  part.ParameterHEAT = heated ? watts : 0;
  part.PositionX = minX;
  part.PositionY = minY;
  part.WidthX = maxX - minX;
  part.WidthY = maxY - minY;
  part.WidthZ = idf.IdfLibHeight[k];
  // A part stands on its layer's copper, as every calculation puts it: a part of the
  // last layer hangs by its own height (not by the new-part height it was made with).
  // A mounting offset is told by BuildParts, not kept.
  CObjLayer& layer = *doc.Layers[index];
  // What the import brought is seen: the parts of its layer are shown.
  layer.isDrawParts = 1;
  if (index == last) part.PositionZ = layer.PositionZmax - layer.WidthHaisenZ - part.WidthZ;
  return true;
}

// A component stands on its layer's copper wherever the stack puts the layer, so a
// placement's mounting offset (a part on standoffs) has no place in the model: each is
// told with its line rather than calculated otherwise than the file says without a word.
void TellMountingOffsets(const IdfData& idf, const std::vector<int>& library, Messages& messages) {
  std::vector<std::string> lifted;
  for (int i = 0; i < static_cast<int>(idf.IdfPlaceOffset.size()); ++i) {
    if (library[i] < 0 || idf.IdfPlaceOffset[i] == 0) continue;
    const long long line = i < static_cast<int>(idf.IdfPlaceLine.size()) ? idf.IdfPlaceLine[i] : 0;
    lifted.push_back(
        FillPlaceholders(TranslateText("$IDFOFFSETLINE"),
                         {std::to_string(line), ShownName(idf.IdfPlaceRefDes[i]), FormatReal(idf.IdfPlaceOffset[i])}));
  }
  if (lifted.empty()) return;
  messages.Warning(FillPlaceholders(TranslateText("$IDFOFFSETNOTKEPT"), {idf.IdfBoardPath}) + ToldLines(lifted),
                   idf.IdfBoardPath);
}

void BuildParts(Document& doc, const IdfData& idf, Messages& messages) {
  const std::vector<int> library = MatchLibraryOutlines(idf);
  const std::vector<int> starts = idf.LibraryPointStarts();
  std::vector<std::string> missing;
  for (int i : PlacementsLowestFirst(idf, library)) {
    if (library[i] < 0) {
      missing.push_back(UnmatchedPlacementText(idf, i));
      continue;
    }
    // What refuses one part (a blank in the new-part name) refuses them all.
    if (!BuildPart(doc, idf, i, library[i], starts, messages)) return;
  }
  if (!missing.empty()) messages.Warning(ToldLines(missing).substr(1) + "\n" + TranslateText("$IDFNOPART"));
  TellMountingOffsets(idf, library, messages);
}

void BuildHoleArtwork(Document& doc, const IdfData& idf, Messages& messages) {
  auto artwork = std::make_unique<CObjGerber>(nullptr, 1);
  CObjGerber& holes = *artwork;
  doc.BoardArtworks.push_back(std::move(artwork));
  holes.IdfSource = idf.IdfBoardPath;
  holes.SetFromIdfDrilledHoles(doc, idf.IdfHoleX, idf.IdfHoleY, idf.IdfHoleDiameter);
  NoteHolesGivenTwice(doc, holes, messages);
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

void BuildIdfBoard(Document& doc, const IdfData& idf, Messages& messages) {
  if (doc.Layers.empty()) return;
  {
    BulkCreation bulk;
    if (idf.IdfLoadOutline) BuildOutlineObject(doc, messages);
    if (idf.IdfLoadParts) BuildParts(doc, idf, messages);
    if (idf.IdfDrillAsVias) BuildHoleArtwork(doc, idf, messages);
  }
}
