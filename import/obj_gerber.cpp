#include "import/obj_gerber.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "import/coverage_raster.h"
#include "import/gerber_import.h"
#include "model/board_cut.h"
#include "model/divide_tria.h"
#include "model/document.h"
#include "model/file_names.h"
#include "model/host.h"
#include "model/layer.h"
#include "model/number_format.h"
#include "model/property_io.h"

namespace {

// Layer artwork is drawn yellow, board artwork white (0x00BBGGRR).
constexpr int kLayerSurfColor = 0x00FFFF;
constexpr int kBoardSurfColor = 0xFFFFFF;

DisplayListRelease& ListRelease() {
  static DisplayListRelease release = nullptr;
  return release;
}

// The loop builder's face check stays on while building only when the Gerber
// dialog asks for it, and is on again afterwards.
class LoopFaceCheckRule {
 public:
  LoopFaceCheckRule() {
    if (GetArtworkImportState().CheckFaceSwitch == 0) GetLoopBuilderSettings().LoopFaceCheck = false;
  }
  ~LoopFaceCheckRule() { GetLoopBuilderSettings().LoopFaceCheck = true; }
};

// The coverage bitmap's height for a board: 1000 / DX * DY pixels, at least one row
// and at most kMaxCoverageHeight; 0 when the board has no size.
int CoverageHeightFor(double dx, double dy) {
  if (!(dx > 0) || !(dy > 0) || !std::isfinite(dx) || !std::isfinite(dy)) return 0;
  const double h = std::trunc(kCoverageWidth / dx * dy);
  return static_cast<int>(std::clamp(h, 1.0, static_cast<double>(kMaxCoverageHeight)));
}

}  // namespace

ArtworkImportState& GetArtworkImportState() {
  static ArtworkImportState state;
  return state;
}

void InstallArtworkObjects() {
  SetArtworkFactory([](CObjLayer* owner, int type) -> std::unique_ptr<LayerArtwork> {
    return std::make_unique<CObjGerber>(owner, type);
  });
}

void SetDisplayListRelease(DisplayListRelease release) { ListRelease() = release; }

bool ArtworkBoard::operator==(const ArtworkBoard& o) const {
  return DX == o.DX && DY == o.DY && OffsetX == o.OffsetX && OffsetY == o.OffsetY && Rotation == o.Rotation &&
         MaskX == o.MaskX && MaskY == o.MaskY && Plating == o.Plating && Filled == o.Filled;
}

CObjGerber::CObjGerber(CObjLayer* owner, int type)
    : LayerArtwork(owner, type), SurfColor(type == 1 ? kBoardSurfColor : kLayerSurfColor) {}

CObjGerber::~CObjGerber() {
  if (ListRelease() && (DisplayLists[0] || DisplayLists[1] || DisplayLists[2])) ListRelease()(DisplayLists);
}

void CObjGerber::Serialize(PropertyIo& io) {
  // Layer artwork is read back into the layer of this name.
  if (io.IsWriting() && Owner) ParentLayer = Owner->LayerName;
  io.Section("GERBER");
  io.String("ParentLayer", ParentLayer);
  SerializeOrgPath(io);
  io.Int("Type", Type);
  io.Int("Digit", Digit);
  io.Real("myXofs", myXofs);
  io.Real("myYofs", myYofs);
  io.Real("myRofs", myRofs);
  io.Int("Filled", Filled);
  io.Int("IsInverse", IsInverse);
  io.Int("ConstCAP", ConstCAP);
  io.Int("Thu_IVH", Thu_IVH);
  io.Int("HoleF", HoleF);
  io.Int("HoleT", HoleT);
  io.Color("SurfColor", SurfColor);
  io.Color("LineColor", LineColor);
  io.Real("LineWidth", LineWidth);
  io.Real("Plating", Plating);
  // Which layer of a multi-layer drawing file this artwork holds, so that it opens
  // with that layer again (artwork that could not be loaded keeps what it was read
  // with).
  if (io.IsWriting()) {
    int layer = HasData() ? std::max(GbfLayer, 0) : savedGbfLayer_;
    io.Int("GbfLayer", layer);
  } else {
    io.Int("GbfLayer", savedGbfLayer_);
  }
  if (OrgPath == kIdfArtworkPath || !io.IsWriting()) SerializeIdfHoles(io);
}

// The holes of IDF hole artwork: a count, then per hole (from 1) its centre and
// diameter in board millimetres.
void CObjGerber::SerializeIdfHoles(PropertyIo& io) {
  if (io.IsWriting()) {
    int n = static_cast<int>(IdfHoleX.size());
    io.Int("IdfHoleNum", n);
    for (int j = 0; j < n; ++j) {
      io.WriteLine(FormatText("IdfHoleX_%d", j + 1), FormatReal(IdfHoleX[j]));
      io.WriteLine(FormatText("IdfHoleY_%d", j + 1), FormatReal(IdfHoleY[j]));
      io.WriteLine(FormatText("IdfHoleD_%d", j + 1), FormatReal(IdfHoleD[j]));
    }
    return;
  }
  int n = -1;
  if (io.Int("IdfHoleNum", n)) {
    // The count only bounds the holes: each takes its place when its lines come, so
    // that a count no file fills makes no holes of nothing.
    IdfHolesDeclared = n;
    IdfHoleX.clear(), IdfHoleY.clear(), IdfHoleD.clear();
    return;
  }
  const std::string& key = io.Key();
  if (key.size() < 10 || key.compare(0, 7, "IdfHole") != 0 || key[8] != '_') return;
  std::vector<double>* values = key[7] == 'X'   ? &IdfHoleX
                                : key[7] == 'Y' ? &IdfHoleY
                                : key[7] == 'D' ? &IdfHoleD
                                                : nullptr;
  long long index = 0;
  if (!values || !ParseInt(std::string_view(key).substr(9), index) || index < 1 ||
      index > std::min<long long>(IdfHolesDeclared, kMaxIdfHoles))
    return;
  if (index > static_cast<long long>(IdfHoleX.size())) {
    const auto size = static_cast<std::size_t>(index);
    IdfHoleX.resize(size, 0.0), IdfHoleY.resize(size, 0.0), IdfHoleD.resize(size, 0.0);
  }
  (*values)[index - 1] = ParsePropertyReal(io.Value());
}

void CObjGerber::LoadGerber(Document& doc, const std::string& path, Messages& messages,
                            const ImportProgress& progress) {
  LoadSource(doc, path, false, messages, progress);
}

void CObjGerber::LoadDrill(Document& doc, const std::string& path, Messages& messages, const ImportProgress& progress) {
  if (path == kIdfArtworkPath) {
    // A count beyond the bound, or one the file does not fill, is told: the holes
    // given are taken.
    if (IdfHolesDeclared > kMaxIdfHoles)
      messages.Warning(FillPlaceholders(TranslateText("$IDFHOLESTOOMANY"),
                                        {std::to_string(IdfHolesDeclared), std::to_string(kMaxIdfHoles)}));
    else if (IdfHolesDeclared > static_cast<long long>(IdfHoleX.size()))
      messages.Warning(FillPlaceholders(TranslateText("$IDFHOLESMISSING"),
                                        {std::to_string(IdfHolesDeclared), std::to_string(IdfHoleX.size())}));
    SetFromIdfDrilledHoles(doc, IdfHoleX, IdfHoleY, IdfHoleD);
    return;
  }
  LoadSource(doc, path, true, messages, progress);
}

bool CObjGerber::LoadSource(Document& doc, const std::string& source, bool drill, Messages& messages,
                            const ImportProgress& progress) {
  std::string file = source;
  DrillFormat format;
  bool excellon = false;  // read as an Excellon file, in `format`
  if (drill || !HasGbfExtension(source)) {
    if (doc.WorkFolder.empty()) {
      LogMessage(FillPlaceholders(TranslateText("$NOWORKFOLDERCONVERT"), {source}));
      return false;
    }
    // The copy's name comes from the source's file name only, made safe, so that
    // it lands in the work folder whatever the project file says.
    file = doc.WorkFolder + SafeFileStem(FileNameOfPath(source)) + ".gbf";
    bool converted = false;
    if (drill) {
      // A drill drawing may be a Gerber file: what one reader says of a file the other
      // took is no concern of the user's, and a file neither takes was meant as drill data.
      Messages drillSaid, gerberSaid;
      const bool asDrill = ConvertDrillToGbf(source, file, Digit, drillSaid, &format, progress);
      excellon = asDrill && !HasGbfExtension(source);
      converted = asDrill || (!progress.Stopped() && ConvertGerberToGbf(source, file, gerberSaid, progress));
      messages.Append(asDrill || !converted ? drillSaid : gerberSaid);
    } else if (!progress.Stopped()) {
      converted = ConvertGerberToGbf(source, file, messages, progress);
    }
    if (!converted) return false;
  }
  // A multi-layer drawing file opens with the layer the artwork held when saved.
  const int layer = !drill && savedGbfLayer_ > 0 && savedGbfLayer_ < CountGbfLayers(file) ? savedGbfLayer_ : 0;
  // A drawing that cannot be read leaves the artwork as it was.
  const std::string oldOrgPath = OrgPath, oldGbfPath = GbfPath;
  const int oldCount = GbfLayerCount, oldLayer = GbfLayer, oldType = Type, oldDigit = Digit;
  OrgPath = source;
  GbfPath = file;
  GbfLayerCount = 1;
  GbfLayer = layer;
  if (drill) Type = 1;
  else Digit = -1;
  if (Load(doc, file, layer, messages, progress)) {
    readAsExcellon_ = excellon;
    drillFormat_ = format;
    if (CheckPlacementOnLoad) CheckPlacement(doc, messages);
    return true;
  }
  OrgPath = oldOrgPath, GbfPath = oldGbfPath;
  GbfLayerCount = oldCount, GbfLayer = oldLayer, Type = oldType, Digit = oldDigit;
  return false;
}

bool CObjGerber::Load(Document& doc, const std::string& path, int layer, Messages& messages,
                      const ImportProgress& progress) {
  // The primitives the artwork held wait aside until the new ones are read and built,
  // so that a read that fails or is stopped gives them back.
  GerberPrimitives before;
  SwapPrimitives(before);
  if (!ReadGbf(path, layer, messages, doc.WorkFolder, progress)) {
    SwapPrimitives(before);
    return false;
  }
  const ArtworkBoard board = BoardOf(doc);
  ArtworkGeometry uncut, cut;
  bool built = true;
  {
    LoopFaceCheckRule rule;
    built = BuildPolygons(board.Rotation, {}, {}, uncut, progress);
    if (built && !board.MaskX.empty()) built = BuildPolygons(board.Rotation, board.MaskX, board.MaskY, cut, progress);
  }
  if (!built) {
    // Outlines piled up past any board's: the artwork keeps what it held.
    messages.Error(FillPlaceholders(TranslateText("$GBFENTANGLED"), {path}), path);
    SwapPrimitives(before);
    return false;
  }
  // The new geometry takes the place of the old one, which waits aside until the
  // bitmap is rendered.
  std::swap(uncut_, uncut);
  std::swap(cut_, cut);
  const bool cutWasUncut = cutIsUncut_, builtWasValid = builtValid_;
  const ArtworkBoard builtBefore = built_;
  cutIsUncut_ = board.MaskX.empty();
  built_ = board;
  builtValid_ = true;
  if (progress.Stopped() || !RenderCoverageBitmap(doc, progress)) {
    std::swap(uncut_, uncut);
    std::swap(cut_, cut);
    cutIsUncut_ = cutWasUncut, builtValid_ = builtWasValid, built_ = builtBefore;
    SwapPrimitives(before);
    return false;
  }
  ++generation_;
  return true;
}

void CObjGerber::CheckPlacement(const Document& doc, Messages& messages) const {
  if (HasData()) WarnIfOffBoard(doc, messages, readAsExcellon_ ? &drillFormat_ : nullptr);
}

void CObjGerber::SetFromIdfDrilledHoles(Document& doc, const std::vector<double>& x, const std::vector<double>& y,
                                        const std::vector<double>& diameter) {
  const std::size_t n = std::min({x.size(), y.size(), diameter.size()});
  IdfHoleX.assign(x.begin(), x.begin() + n);
  IdfHoleY.assign(y.begin(), y.begin() + n);
  IdfHoleD.assign(diameter.begin(), diameter.begin() + n);
  OrgPath = kIdfArtworkPath;
  GbfPath = "<<IDF>>";
  GbfLayerCount = 1;
  GbfLayer = 0;
  Digit = 0;
  LayerTransforms.assign(1, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  LayerFirstPrim.assign(1, 0);
  LayerIds.assign(1, "[IDF]");
  LayerNames.assign(1, "(IDF)");
  PrimSize.clear(), PrimKind.clear(), PrimX.clear(), PrimY.clear();
  for (std::size_t j = 0; j < n; ++j) {
    PrimKind.push_back(kCircle);
    PrimSize.push_back(IdfHoleD[j] * 0.5 / UnitScale);
    PrimX.push_back({(IdfHoleX[j] - doc.Settings.IDFAllOfsX) / UnitScale});
    PrimY.push_back({(IdfHoleY[j] - doc.Settings.IDFAllOfsY) / UnitScale});
  }
  builtValid_ = false;
  RebuildWithCutouts(doc);
}

std::string CObjGerber::GetDisplayName() const {
  return LayerNames.empty() ? TranslateText("$0001") : LayerNames.front();
}

double CObjGerber::NarrowestHoleRadius() const {
  double radius = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < PrimKind.size() && i < PrimSize.size(); ++i) {
    if (PrimKind[i] == kCircle) radius = std::min(radius, PrimSize[i] * UnitScale);
    if (PrimKind[i] == kPolyline) radius = std::min(radius, PrimSize[i] / 2 * UnitScale);
  }
  return radius;
}

ArtworkBoard CObjGerber::BoardOf(const Document& doc) const {
  const BoardSettings& s = doc.Settings;
  ArtworkBoard board;
  board.DX = s.Dialog_LayerDX;
  board.DY = s.Dialog_LayerDY;
  board.OffsetX = s.GerberAllOfsX + s.IDFAllOfsX + myXofs;
  board.OffsetY = s.GerberAllOfsY + s.IDFAllOfsY + myYofs;
  board.Rotation = s.GerberAllOfsR;
  board.Plating = Plating;
  board.Filled = Filled;
  if (doc.Layers.empty()) return board;
  // One clockwise mask per rectangular cut-out of the board (on whichever layer), in
  // drawing units.
  for (const CPartObj* object : BoardCutsOf(doc).cutouts) {
    const double x0 = (object->PositionX - board.OffsetX) / UnitScale;
    const double x1 = (object->PositionX + object->WidthX - board.OffsetX) / UnitScale;
    const double y0 = (object->PositionY - board.OffsetY) / UnitScale;
    const double y1 = (object->PositionY + object->WidthY - board.OffsetY) / UnitScale;
    board.MaskX.push_back({x0, x1, x1, x0});
    board.MaskY.push_back({y1, y1, y0, y0});
  }
  return board;
}

// The uncut geometry depends on the primitives, the rotation and the holes' plating and
// filling only; the cut one also on the masks. Each is built again only when what it
// depends on changed.
void CObjGerber::RebuildGeometry(const ArtworkBoard& board, const ImportProgress& progress) {
  LoopFaceCheckRule rule;
  // The holes' shade follows their plating and filling.
  const bool uncutStale = !builtValid_ || board.Rotation != built_.Rotation || board.Plating != built_.Plating ||
                          board.Filled != built_.Filled;
  if (uncutStale) BuildPolygons(board.Rotation, {}, {}, uncut_, progress);
  if (uncutStale || board.MaskX != built_.MaskX || board.MaskY != built_.MaskY) {
    cutIsUncut_ = board.MaskX.empty();
    if (cutIsUncut_) cut_.Clear();
    else BuildPolygons(board.Rotation, board.MaskX, board.MaskY, cut_, progress);
    ++generation_;
  }
  built_ = board;
  // Geometry left half built is built whole at the next refresh.
  builtValid_ = !progress.Stopped();
}

void CObjGerber::RebuildWithCutouts(Document& doc) {
  RebuildGeometry(BoardOf(doc));
  RenderCoverageBitmap(doc);
}

void CObjGerber::RefreshCoverage(Document& doc, const ImportProgress& progress) {
  if (!HasData() || progress.Stopped()) return;
  const ArtworkBoard board = BoardOf(doc);
  if (builtValid_ && renderedValid_ && board == rendered_) return;
  RebuildGeometry(board, progress);
  if (!progress.Stopped()) RenderCoverageBitmap(doc, progress);
}

bool CObjGerber::RenderCoverageBitmap(const Document& doc, const ImportProgress& progress) {
  if (GbfLayer < 0) return true;
  const ArtworkBoard board = BoardOf(doc);
  const int height = CoverageHeightFor(board.DX, board.DY);
  if (height == 0) {
    // A board without a size has no bitmap; its cells get no copper from it.
    rendered_ = board;
    renderedValid_ = true;
    CoverageWidth = CoverageHeight = 0;
    CoveragePixels.clear();
    LogMessage(
        FillPlaceholders(TranslateText("$NOCOVERAGEBITMAP"), {FormatText("%g", board.DX), FormatText("%g", board.DY)}));
    return true;
  }
  GetArtworkImportState().CoverageRendering = 1;
  // Rendered aside: a stopped rendering leaves the bitmap as it was.
  std::vector<std::uint8_t> pixels;
  // Board x = artwork x + offset, so the bitmap spans the artwork from -offset.
  CoverageRaster raster(kCoverageWidth, height, -board.OffsetX, -board.OffsetY, board.DX, board.DY, pixels);
  const ArtworkGeometry& g = uncut_;
  if (Type == 1) {
    // Each hole carries its own shade, the share of its cross-section that its plating
    // fills, and a later one lies over an earlier one. Pixels get the copper of the
    // part of them each hole covers, not the pixels whose centres it holds: a plated
    // hole a few pixels across would come out far off.
    raster.ShadePointLoops(g.VertexX, g.VertexY, g.LoopFirst, g.LoopSize, g.LoopPiece, g.PieceShade, progress);
  } else {
    // Layer copper is one shade throughout: its outline loops give the pixels its
    // triangles would, at a fraction of the cost for large pours.
    raster.FillPointLoops(g.VertexX, g.VertexY, g.LoopFirst, g.LoopSize, 255, progress);
  }
  GetArtworkImportState().CoverageRendering = 0;
  if (progress.Stopped()) return false;
  rendered_ = board;
  renderedValid_ = true;
  CoverageWidth = kCoverageWidth;
  CoverageHeight = height;
  CoveragePixels.swap(pixels);
  WriteCoverageBmp(doc);
  return true;
}

// The bitmap as a BMP file in the work folder, for the user to look at. The title
// and the source's file name are made safe so that the file stays in that folder;
// IDF hole artwork has no source file and gets no picture.
void CObjGerber::WriteCoverageBmp(const Document& doc) const {
  if (doc.WorkFolder.empty() || OrgPath == kIdfArtworkPath) return;
  const std::string kind = TranslateText(Type == 1 ? "$DRDDD" : "$WRIED");
  const std::string path = doc.WorkFolder + SafeFileStem(doc.Settings.Title) + "_" + SafeFileStem(kind) + "_" +
                           SafeFileStem(FileNameOfPath(OrgPath)) + ".bmp";
  WriteBmp24(path, CoverageWidth, CoverageHeight, CoveragePixels);
}

ArtworkCoverage CObjGerber::Coverage() const {
  ArtworkCoverage c;
  c.hasData = HasData();
  c.IsInverse = IsInverse != 0;
  c.ConstCAP = ConstCAP != 0;
  c.Thu_IVH = Thu_IVH != 0;
  c.HoleF = HoleF;
  c.HoleT = HoleT;
  c.bitmap.width = CoverageWidth;
  c.bitmap.height = CoverageHeight;
  c.bitmap.pixels = CoveragePixels.empty() ? nullptr : CoveragePixels.data();
  c.bitmap.size = CoveragePixels.size();
  return c;
}
