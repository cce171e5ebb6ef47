#include "run/mesh_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "model/document.h"
#include "model/host.h"
#include "model/messages.h"
#include "model/model_state.h"
#include "model/number_format.h"
#include "model/obj_component.h"
#include "model/obj_polygon.h"
#include "run/cell_rates.h"
#include "run/input_checks.h"
#include "run/memory_refusal.h"
#include "run/mesh_lines.h"
#include "run/run_driver.h"

namespace {

struct Candidates {
  std::vector<double> x, y, z;

  void AddBox(const CPartObj& o) {
    x.insert(x.end(), {o.PositionX, o.PositionX + o.WidthX});
    y.insert(y.end(), {o.PositionY, o.PositionY + o.WidthY});
    z.insert(z.end(), {o.PositionZ, o.PositionZ + o.WidthZ});
  }
};

// Every object that takes part in the calculation: a picture is only a backdrop to draw
// over, and its edges would move the grid lines, and so the temperatures, of the board.
template <typename Visit>
void ForEachObject(const Document& doc, Visit visit) {
  for (const auto& layer : doc.Layers)
    for (const auto& object : layer->Objects)
      if (!object->HasTag(tags::kPicture)) visit(*object);
}

// The same for the objects that bring grid lines: copper or vias wholly beyond the
// board's edge are left out, and their lines would only add cells of air.
template <typename Visit>
void ForEachLinedObject(const Document& doc, Visit visit) {
  ForEachObject(doc, [&](const CPartObj& o) {
    if (!WhollyBeyondTheBoard(doc, o)) visit(o);
  });
}

// Edges every object brings, before the close ones are merged: the vertices of
// polygon wiring areas and, unless the board came from IDF data, of polygon cut-outs;
// the box faces of everything else.
Candidates ObjectEdges(const Document& doc) {
  Candidates c;
  const bool idfBoard = doc.Settings.IDFstate != 0;
  ForEachLinedObject(doc, [&](const CPartObj& o) {
    const bool byVertices = o.HasTag(tags::kPolygonWiring) || (o.HasTag(tags::kPolygonCutout) && !idfBoard);
    if (!byVertices) {
      c.AddBox(o);
      return;
    }
    const PolygonSet& loops = static_cast<const CPartObj_Pol&>(o).Loops;
    for (std::size_t k = 0; k < loops.LoopCount(); ++k) {
      c.x.insert(c.x.end(), loops.x[k].begin(), loops.x[k].end());
      c.y.insert(c.y.end(), loops.y[k].begin(), loops.y[k].end());
      c.z.insert(c.z.end(), loops.x[k].size(), 0.0);
    }
  });
  return c;
}

// Lines added without a tolerance: heat sources, layer surfaces, the board edges, and
// the enclosure walls or the air above and below the board.
void AddFixedLines(const Document& doc, Candidates& c) {
  const BoardSettings& s = doc.Settings;
  ForEachLinedObject(doc, [&](const CPartObj& o) {
    if (o.ParameterUSEHEAT) c.AddBox(o);
  });
  for (const auto& layer : doc.Layers)
    c.z.insert(c.z.end(), {layer->PositionZmax, layer->PositionZmax - layer->WidthHaisenZ});
  // The board edges always bound cells, so no strip of the board can fall out of
  // the grid when the objects along it are merged away.
  c.x.insert(c.x.end(), {0.0, s.Dialog_LayerDX});
  c.y.insert(c.y.end(), {0.0, s.Dialog_LayerDY});
  if (s.Case_Use) {
    const double b = s.Case_BD;
    c.x.insert(c.x.end(), {-s.Case_OX - b, -s.Case_OX, s.Case_DX - s.Case_OX - 2 * b, s.Case_DX - s.Case_OX - b});
    c.y.insert(c.y.end(), {-s.Case_OY - b, -s.Case_OY, s.Case_DY - s.Case_OY - 2 * b, s.Case_DY - s.Case_OY - b});
    c.z.insert(c.z.end(), {s.Case_OZ + b - s.Case_DZ, s.Case_OZ + 2 * b - s.Case_DZ, s.Case_OZ, s.Case_OZ + b});
    return;
  }
  double low = 0, high = 0;
  bool any = false;
  ForEachLinedObject(doc, [&](const CPartObj& o) {
    low = any ? std::min(low, o.PositionZ) : o.PositionZ;
    high = any ? std::max(high, o.PositionZ + o.WidthZ) : o.PositionZ + o.WidthZ;
    any = true;
  });
  if (any) c.z.insert(c.z.end(), {low - 1.0, high + 1.0});
}

void ClearGrid(Document& doc) {
  doc.MeshX.clear();
  doc.MeshY.clear();
  doc.MeshZ.clear();
  ComputeGerberCellRates(doc);
}

// Tells the user why there is no grid, once for as long as the same refusal holds: in
// result mode every edit builds the grid again. Keyed by the text, not by the mesh
// width, since a board edit can refuse a width that made a grid before.
bool RefuseGrid(Document& doc, const std::string& text, Messages& said) {
  ClearGrid(doc);
  RunState& state = GetRunState();
  state.RememberedMeshWidth = -1.0;  // the next grid built counts as another width
  if (state.ToldRefusal == text) return false;
  state.ToldRefusal = text;
  said.Error(text);
  return false;
}

// The grid's own refusals name the sections the project file held twice, as the
// calculation's do (UncalculableProject): the mesh width is a key of [MAIN].
std::string TooSmallText(const Document& doc, double width) {
  const std::string value = FormatText("%g", width);
  return WithSectionsHeldTwice(
      doc, FillPlaceholders(TranslateText("$MESHTOOSMALL"), {value, std::to_string(kMaxGridLines)}));
}

std::string NotPositiveText(const Document& doc, double width) {
  const std::string value = FormatText("%g", width);
  return WithSectionsHeldTwice(doc, FillPlaceholders(TranslateText("$MESHNOTPOSITIVE"), {value}));
}

bool TooManyLines(double count) { return !(count <= kMaxGridLines); }

}  // namespace

bool MeshWidthAddsLines(const Document& doc, double w) {
  if (!(w > 0) || !std::isfinite(w)) return false;
  // The lines of the objects as the build takes them, before it divides the spaces
  // between them by the mesh width.
  Candidates lines = ObjectEdges(doc);
  MergeCloseValues(lines.x, w / 3);
  MergeCloseValues(lines.y, w / 3);
  AddFixedLines(doc, lines);
  MergeCoincidentValues(lines.x);
  MergeCoincidentValues(lines.y);
  return CountSubdivisionPoints(lines.x, w) > 0 || CountSubdivisionPoints(lines.y, w) > 0;
}

bool CutToTheBoard(const CPartObj& o) {
  // The base wiring area covers the board.
  if (o.HasTag(tags::kViaBlock) || o.HasTag(tags::kPolygonWiring)) return true;
  return o.HasTag(tags::kWiringArea) && o.OwnerLayer && &o != o.OwnerLayer->Objects.front().get();
}

bool WhollyBeyondTheBoard(const Document& doc, const CPartObj& o) {
  if (!CutToTheBoard(o)) return false;
  double lowX = std::min(o.PositionX, o.PositionX + o.WidthX), highX = std::max(o.PositionX, o.PositionX + o.WidthX);
  double lowY = std::min(o.PositionY, o.PositionY + o.WidthY), highY = std::max(o.PositionY, o.PositionY + o.WidthY);
  if (o.HasTag(tags::kPolygonWiring)) {
    // Its vertices, not its box, say where it lies.
    const PolygonSet& loops = static_cast<const CPartObj_Pol&>(o).Loops;
    lowX = lowY = std::numeric_limits<double>::infinity();
    highX = highY = -lowX;
    for (std::size_t k = 0; k < loops.LoopCount(); ++k) {
      for (const double x : loops.x[k]) lowX = std::min(lowX, x), highX = std::max(highX, x);
      for (const double y : loops.y[k]) lowY = std::min(lowY, y), highY = std::max(highY, y);
    }
    if (lowX > highX) return false;  // no vertex: nowhere
  }
  const BoardSettings& s = doc.Settings;
  return highX <= 0 || highY <= 0 || lowX >= s.Dialog_LayerDX || lowY >= s.Dialog_LayerDY;
}

bool BuildMeshGrid(Document& doc, Messages& said) {
  return BuildMeshGrid(doc, GridOptions{doc.Settings.MeshWidth, false, {}}, said);
}

bool BuildMeshGrid(Document& doc, const GridOptions& options, Messages& said) {
  if (GetModelState().BulkCreation) return false;
  // Sizes and places that are not numbers would give lines that are not either. A board
  // with layers is refused in the words of the calculation's check, which names the
  // first value to correct as a calculation of it will: the user reads one reason.
  if (std::string refusal = UngriddableBoard(doc); !refusal.empty()) {
    refusal = doc.Layers.empty() ? WithSectionsHeldTwice(doc, refusal) : UncalculableProject(doc);
    return RefuseGrid(doc, refusal, said);
  }
  const BoardSettings& s = doc.Settings;
  const double w = options.MeshWidth;
  if (!(w > 0) || !std::isfinite(w)) return RefuseGrid(doc, NotPositiveText(doc, w), said);

  if (doc.Layers.empty()) {
    if (TooManyLines(s.Dialog_LayerDX / w) || TooManyLines(s.Dialog_LayerDY / w))
      return RefuseGrid(doc, TooSmallText(doc, w), said);
    doc.MeshX = EvenLines(s.Dialog_LayerDX, w);
    doc.MeshY = EvenLines(s.Dialog_LayerDY, w);
    ComputeGerberCellRates(doc);
    return true;
  }

  Candidates lines = ObjectEdges(doc);
  const double xyTolerance = w / 3;
  const double zTolerance = options.Coarse ? w / 30 : w / 10;
  MergeCloseValues(lines.x, xyTolerance);
  MergeCloseValues(lines.y, xyTolerance);
  MergeCloseValues(lines.z, zTolerance);
  AddFixedLines(doc, lines);
  MergeCoincidentValues(lines.x);
  MergeCoincidentValues(lines.y);
  MergeCoincidentValues(lines.z);
  const double linesX = lines.x.size() + CountSubdivisionPoints(lines.x, w);
  const double linesY = lines.y.size() + CountSubdivisionPoints(lines.y, w);
  if (TooManyLines(linesX) || TooManyLines(linesY)) return RefuseGrid(doc, TooSmallText(doc, w), said);
  // The cells are counted before any array is sized from them.
  const std::uint64_t cells = static_cast<std::uint64_t>(std::max(linesX - 1, 0.0)) *
                              static_cast<std::uint64_t>(std::max(linesY - 1, 0.0)) *
                              (lines.z.empty() ? 0 : lines.z.size() - 1);
  if (const std::string refusal = RecalculationMemoryRefusal(cells, w); !refusal.empty())
    return RefuseGrid(doc, WithSectionsHeldTwice(doc, refusal), said);
  SubdivideGaps(lines.x, w, s.Dialog_LayerDX);
  SubdivideGaps(lines.y, w, s.Dialog_LayerDY);
  RemoveNarrowCells(lines.x, s.GridSize3);
  RemoveNarrowCells(lines.y, s.GridSize3);
  // A heated component keeps a cell, however narrow: without one its heat would be lost.
  std::vector<std::pair<double, double>> heatedX, heatedY;
  ForEachObject(doc, [&](const CPartObj& o) {
    if (!GivesHeat(o)) return;
    heatedX.emplace_back(o.PositionX, o.WidthX);
    heatedY.emplace_back(o.PositionY, o.WidthY);
  });
  KeepCellsOf(lines.x, heatedX);
  KeepCellsOf(lines.y, heatedY);
  doc.MeshX = std::move(lines.x);
  doc.MeshY = std::move(lines.y);
  doc.MeshZ = std::move(lines.z);

  // The cell rectangles of every object take most of the build.
  const ReadProgress& progress = options.Progress;
  const auto tell = [&progress](double done) {
    if (progress.progress)
      progress.progress->Report(progress.step, progress.from + (progress.to - progress.from) * done);
  };
  std::size_t objects = 0, built = 0;
  for (const auto& layer : doc.Layers) objects += layer->Objects.size();
  tell(0.2);
  for (const auto& layer : doc.Layers) {
    for (const auto& object : layer->Objects) {
      object->BuildCellRects(doc);
      if (++built % 4096 == 0) tell(0.2 + 0.7 * static_cast<double>(built) / static_cast<double>(objects));
    }
  }
  tell(0.9);
  ComputeGerberCellRates(doc);
  tell(1);

  RunState& state = GetRunState();
  state.ToldRefusal.clear();
  if (w == s.MeshWidth && std::fabs(state.RememberedMeshWidth - w) > 1e-8) {
    ++state.MeshWidthChanges;
    state.RememberedMeshWidth = w;
  }
  return true;
}

void ComputeGerberCellRates(Document& doc) {
  const BoardSettings& s = doc.Settings;
  doc.BoardCells = FindBoardCellRange(doc.MeshX, doc.MeshY, s.Dialog_LayerDX, s.Dialog_LayerDY);
  // Bitmaps rendered for another board size or other offsets are rendered again.
  for (const auto& layer : doc.Layers)
    if (layer->Artwork) layer->Artwork->RefreshCoverage(doc);
  for (const auto& artwork : doc.BoardArtworks) artwork->RefreshCoverage(doc);
  for (const auto& layer : doc.Layers) {
    const ArtworkCoverage artwork = layer->Artwork ? layer->Artwork->Coverage() : ArtworkCoverage{};
    WiringRatesOf(artwork, doc.BoardCells, doc.MeshX, doc.MeshY, layer->WiringRates);
  }
  std::vector<ArtworkCoverage> drills;
  for (const auto& artwork : doc.BoardArtworks) drills.push_back(artwork->Coverage());
  // The layers' own vectors are filled, so their memory serves the next build too.
  std::vector<std::vector<double>> viaRates(doc.Layers.size());
  for (std::size_t i = 0; i < viaRates.size(); ++i) viaRates[i].swap(doc.Layers[i]->ViaRates);
  ViaRatesOf(drills, doc.BoardCells, doc.MeshX, doc.MeshY, viaRates);
  for (std::size_t i = 0; i < viaRates.size(); ++i) viaRates[i].swap(doc.Layers[i]->ViaRates);
}
