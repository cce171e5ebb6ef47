/*
 * Works out what of a board is shown and where, as plain calculations with no drawing. Layer
 * heights are snapped to mesh lines to flag the z cells, and these flags then decide about single
 * part faces. Other functions derive a grid pitch from the window's width, round a pitch to a
 * readable step and look for room for the colour legend. The last ones choose a part's temperature
 * and write its label lines. Nothing is remembered between calls.
 */
#include "gui/view/view_geometry.h"

#include <algorithm>
#include <cmath>

#include "model/document.h"
#include "model/number_format.h"
#include "model/obj_component.h"

int NearestLine(const std::vector<double>& lines, double z) {
  int best = -1;
  double bestDistance = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const double d = std::fabs(lines[i] - z);
    if (best < 0 || d < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = d;
    }
  }
  return best;
}

std::vector<char> VisibleZCells(const Document& doc) {
  const int cells = static_cast<int>(doc.MeshZ.size()) - 1;
  std::vector<char> visible(cells > 0 ? cells : 0, 0);
  const auto mark = [&visible](int from, int to) {
    for (int c = std::max(from, 0); c <= to && c < static_cast<int>(visible.size()); ++c) visible[c] = 1;
  };
  const int layers = doc.LayerCount();
  for (int j = 0; j < layers; ++j) {
    const CObjLayer& layer = *doc.Layers[j];
    const int b = NearestLine(doc.MeshZ, layer.PositionZmax - layer.WidthHaisenZ);
    const int t = NearestLine(doc.MeshZ, layer.PositionZmax);
    if (b < 0 || t < 0) continue;
    if (layer.isDrawOthers) mark(b, t - 1);
    if (j == 0 && layer.isDrawParts) mark(t, cells - 1);
    // A single layer opens just the space above it: j > 0 keeps it from counting as the bottom
    // layer too.
    if (j == layers - 1 && j > 0 && layer.isDrawParts) mark(0, b - 1);
  }
  return visible;
}

bool FaceShown(const FaceIndex& face, const std::vector<char>& visibleZ, int nx, int ny, int nz, bool enclosure) {
  const int d = std::abs(face.dir);
  // k counts from 1: with k = 5, a +z face looks at flag 3 and the other directions, -z included,
  // at flag 4.
  const int cell = face.dir == 3 ? face.k - 2 : face.k - 1;
  if (cell < 0 || cell >= static_cast<int>(visibleZ.size()) || !visibleZ[cell]) return false;
  if (!enclosure) return true;
  if (face.i == 1 || face.i == nx || face.j == 1 || face.j == ny || face.k == 1 || face.k == nz) {
    return false;
  }
  if (d == 1) return face.i != 2 && face.i != nx - 1;
  if (d == 2) return face.j != 2 && face.j != ny - 1;
  return face.k != 2 && face.k != nz - 1;
}

double GridPitchOf(double orthoHalfW, double millimetresPerViewUnit, int clientWidth, double dpiFactor) {
  if (millimetresPerViewUnit <= 0 || clientWidth <= 0) return 0;
  return orthoHalfW * millimetresPerViewUnit / clientWidth * std::floor(dpiFactor * 70);
}

double ScaleStep(double pitch) {
  if (!(pitch > 0) || !std::isfinite(pitch)) return 0;
  const double q = std::pow(10.0, std::floor(std::log10(pitch)));
  double r = pitch / q;
  // 45 splits into q = 10 and r = 4.5 and becomes 50; 0.08 has r = 8 and becomes 0.1.
  r = r <= 1.3 ? 1 : r <= 3 ? 2 : r <= 7 ? 5 : 10;
  return r * q;
}

ViewBand ColorLegendBar(double orthoHalfH, int clientHeight, int labelHeight, const ViewBand* scaleNumbers) {
  const ViewBand bar{-0.9 * orthoHalfH, -0.85 * orthoHalfH};
  if (!scaleNumbers || clientHeight <= 0) return bar;
  const double pixel = 2 * orthoHalfH / clientHeight;
  const double gap = pixel;
  const double labelsLow = bar.low - labelHeight * pixel;
  if (scaleNumbers->low >= bar.high + gap || scaleNumbers->high <= labelsLow - gap) return bar;
  const double lowest = -orthoHalfH + (labelHeight + 1) * pixel;
  const double top = scaleNumbers->low - gap;
  const double thickness = bar.high - bar.low;
  // Half height 100, 400 pixels and 10-pixel labels give a pixel of 0.5, a bar from -90 to -85 and
  // a lowest of -94.5. Numbers reaching down to -88 give a top of -88.5, so the full bar fits from
  // -93.5 to -88.5.
  if (top - lowest >= thickness) return {top - thickness, top};
  if (top - lowest >= std::min(thickness, 4 * pixel)) return {lowest, top};
  return bar;
}

double SelectedPartTemperature(const CPartObj& part, int kind) {
  return kind == 2 ? part.ResultTtop : kind == 3 ? part.ResultTbottom : part.ResultTmax;
}

std::vector<std::string> PartLabelLines(const CPartObj& part, const DisplayOptions& options) {
  std::vector<std::string> lines;
  if (!part.HasTag(tags::kPart)) return lines;
  const auto& component = static_cast<const CPartObj_Part&>(part);
  const double selected = SelectedPartTemperature(part, options.PartTempKind);
  const bool error = !part.Label.empty() && options.TemperatureErrorMode2;
  const std::string tempFormat = FormatText("%%.%dfﾟC", options.DigitTemp);
  const auto present = [](double v) { return std::fabs(v) < 9.99e19; };
  if (options.ShowPartTemp) {
    double value = 1e20;
    if (options.PartTempMode == 1) value = selected;
    // The margin: 85 degrees under a limit of 100 shows 15; a negative margin means the limit is
    // passed.
    if (options.PartTempMode == 2 && selected < 9.99e19) value = -(selected - component.ParameterLIMITT);
    if (present(value)) lines.push_back(error ? "-" : FormatText(tempFormat.c_str(), value));
  }
  if (options.ShowPartHeat && present(part.ResultHeatSource)) {
    const std::string heatFormat = FormatText("%%.%dfW", options.DigitHeat);
    lines.push_back(error ? "-" : FormatText(heatFormat.c_str(), part.ResultHeatSource));
  }
  return lines;
}
