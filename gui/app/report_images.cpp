#include "gui/app/report_images.h"

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/image.h>
#include <wx/window.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "forms/form_text.h"
#include "shell/html_report.h"
#include "import/coverage_raster.h"
#include "model/document.h"
#include "gui/widgets/font_faces.h"

namespace {

// The thicknesses are written in a font of this height in pixels, or smaller where
// they would not fit, and keep this margin from the image's right edge.
constexpr int kThicknessFontHeight = 16;
constexpr int kSmallestThicknessFont = 8;
constexpr int kThicknessMargin = 4;
// The stack-up is drawn no narrower than this, to leave its bars a useful width.
constexpr int kNarrowestDiagram = 200;

wxFont ThicknessFont(const wxString& face, int height) { return wxFont(wxFontInfo(wxSize(0, height)).FaceName(face)); }

int WidestText(wxDC& dc, const std::vector<wxString>& texts) {
  int widest = 0;
  for (const wxString& text : texts) widest = std::max(widest, dc.GetTextExtent(text).x);
  return widest;
}

// The width given to the stack-up diagram, whose labels begin at its centre line and
// reach `labelsWidth` beyond it: the whole image unless the widest thickness would
// then run past the image's right edge.
int ConstitutionDiagramWidth(int imageWidth, int labelsWidth, int widestThickness) {
  const int fitting = 2 * (imageWidth - kThicknessMargin - labelsWidth - widestThickness);
  return std::clamp(fitting, kNarrowestDiagram, imageWidth);
}

// The picture as RGBA rows from the bottom, the order of the BMP writer.
std::vector<std::uint8_t> BottomUpRgba(const wxImage& image) {
  const int width = image.GetWidth(), height = image.GetHeight();
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 255);
  const unsigned char* rgb = image.GetData();
  for (int y = 0; y < height; ++y) {
    const unsigned char* src = rgb + static_cast<std::size_t>(height - 1 - y) * width * 3;
    std::uint8_t* dst = rgba.data() + static_cast<std::size_t>(y) * width * 4;
    for (int x = 0; x < width; ++x, src += 3, dst += 4) dst[0] = src[0], dst[1] = src[1], dst[2] = src[2];
  }
  return rgba;
}

}  // namespace

std::string ConstitutionThicknessLabel(const Document& doc, int i) {
  const CObjLayer& layer = *doc.Layers[i / 2];
  return i % 2 == 0 ? FormatNumber(layer.WidthHaisenZ * 1000, kLengthStyle) + " \u03bcm"
                    : FormatNumber(layer.WidthZetuenZ, kLengthStyle) + " mm";
}

bool WriteConstitutionImage(const std::string& path, const Document& doc, const LayerStackStyle& style,
                            std::string* why) {
  const int n = doc.LayerCount();
  const int width = kConstitutionImageWidth, height = ConstitutionImageHeight(n);
  const int labels = n >= 2 ? 2 * n - 1 : 0;
  std::vector<wxString> thickness;
  for (int i = 0; i < labels; ++i) thickness.push_back(wxString::FromUTF8(ConstitutionThicknessLabel(doc, i)));
  wxBitmap bitmap(width, height, 24);
  {
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    const wxString face = wxString::FromUTF8(InstalledFace(style.faces.FontFaceMain));
    int fontHeight = kThicknessFontHeight;
    dc.SetFont(ThicknessFont(face, fontHeight));
    const int widestThickness = WidestText(dc, thickness);
    // The diagram gives up width to the thicknesses, down to a narrow stack; a
    // thickness that is still too long is written smaller, so that none is cut off.
    const int diagram = ConstitutionDiagramWidth(width, LayerStackLabelsWidth(dc, style, n), widestThickness);
    std::vector<wxRect> rects;
    DrawLayerStack(dc, doc, style, 0, 0, diagram, height, n, &rects, false, false, true, -1, -1);
    const int room = rects.empty() ? width : width - rects.front().x - kThicknessMargin;
    dc.SetFont(ThicknessFont(face, fontHeight));
    while (fontHeight > kSmallestThicknessFont && WidestText(dc, thickness) > room)
      dc.SetFont(ThicknessFont(face, --fontHeight));
    dc.SetTextForeground(*wxBLACK);
    for (int i = 0; i < labels && i < static_cast<int>(rects.size()); ++i) {
      wxRect r = rects[i];
      r.width = width - r.x;
      dc.DrawLabel(thickness[i], r, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
    }
  }
  return WriteBmp24(path, width, height, BottomUpRgba(bitmap.ConvertToImage()), why);
}

bool SaveWindowScreenshotBmp(const std::string& path, const wxWindow& window) {
  const wxRect area = window.GetScreenRect();
  if (area.IsEmpty()) return false;
  wxBitmap bitmap(area.width, area.height, 24);
  {
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    wxScreenDC screen;
    // Monitor by monitor, so that a window across two is copied whole and nothing is
    // read beside them.
    for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) {
      const wxRect shown = area.Intersect(wxDisplay(i).GetGeometry());
      if (shown.IsEmpty()) continue;
      dc.Blit(shown.x - area.x, shown.y - area.y, shown.width, shown.height, &screen, shown.x, shown.y);
    }
  }
  return WriteBmp24(path, area.width, area.height, BottomUpRgba(bitmap.ConvertToImage()));
}
