/*
 * Measures the artwork loaded into the document and, when asked, writes its size and offset into
 * the board settings and the base objects of the layers.
 */
#include "import/board_fit.h"

#include <algorithm>
#include <cmath>

#include "import/obj_gerber.h"
#include "model/document.h"
#include "model/layer.h"
#include "model/part_obj.h"

namespace {

void Include(ArtworkExtent& extent, const LayerArtwork* artwork) {
  const auto* gerber = dynamic_cast<const CObjGerber*>(artwork);
  if (!gerber || !gerber->HasData()) return;
  const ArtworkGeometry& g = gerber->Cut();
  // Geometry still at inverted limits would spoil the minima and maxima, so it is left out.
  if (!(g.XMin <= g.XMax)) return;
  extent.minX = std::min(extent.minX, g.XMin);
  extent.minY = std::min(extent.minY, g.YMin);
  extent.maxX = std::max(extent.maxX, g.XMax);
  extent.maxY = std::max(extent.maxY, g.YMax);
}

// Within one millionth of the new size.
bool SameSize(double before, double after) { return std::fabs(after - before) < std::fabs(after) * 1e-6; }

void ResizeBaseObjects(Document& doc, double dx, double dy) {
  for (const auto& layer : doc.Layers) {
    auto& objects = layer->Objects;
    if (!objects.empty() && objects[0]->HasTag(tags::kWiringArea)) objects[0]->WidthX = dx, objects[0]->WidthY = dy;
    if (objects.size() > 1 && objects[1]->HasTag(tags::kInsulation)) objects[1]->WidthX = dx, objects[1]->WidthY = dy;
  }
}

}  // namespace

ArtworkExtent MeasureLoadedArtwork(const Document& doc) {
  ArtworkExtent extent;
  for (const auto& layer : doc.Layers) Include(extent, layer->Artwork.get());
  if (extent.Empty()) {
    // Empty() also holds for an extent of no width (minX == maxX), so values already gathered are
    // dropped before the board artwork is measured.
    extent = ArtworkExtent();
    for (const auto& artwork : doc.BoardArtworks) Include(extent, artwork.get());
  }
  return extent;
}

BoardFit FitBoardToGerber(Document& doc, bool autoSize, const MeshSuggestionRule& suggest) {
  BoardFit fit;
  fit.extent = MeasureLoadedArtwork(doc);
  if (!autoSize || fit.extent.Empty()) return fit;
  BoardSettings& s = doc.Settings;
  // Read before the settings are overwritten, for the comparison that sets `resized`.
  const double oldX = s.Dialog_LayerDX, oldY = s.Dialog_LayerDY;
  const double dx = fit.extent.maxX - fit.extent.minX, dy = fit.extent.maxY - fit.extent.minY;
  // Artwork from x = 12 to x = 112 gives an offset of -12 and a board width of 100.
  s.GerberAllOfsX = -fit.extent.minX;
  s.GerberAllOfsY = -fit.extent.minY;
  s.Dialog_LayerDX = dx;
  s.Dialog_LayerDY = dy;
  double mesh = 0, grid = 0;
  // Without a rule, or when it returns false, the mesh and grid settings keep their values.
  if (suggest && suggest(dx, dy, mesh, grid)) {
    s.MeshWidth = mesh;
    s.GridSize1 = grid;
    s.GridSize2 = 5 * grid;
  }
  ResizeBaseObjects(doc, dx, dy);
  fit.fitted = true;
  fit.resized = !(SameSize(oldX, dx) && SameSize(oldY, dy));
  return fit;
}
