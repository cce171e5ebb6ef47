/*
 * Paints the layer stack diagram, or copies a window's area of the screen, into a 24-bit bitmap
 * and writes it as a BMP file. Both functions draw through a memory DC, then pass the pixels
 * through BottomUpRgba to WriteBmp24. The DC sits in an inner block so that it lets go of the
 * bitmap before the pixels are read.
 */
#include "app/report_images.h"

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/image.h>
#include <wx/window.h>

#include <cstdint>
#include <vector>

#include "app/core/html_report.h"
#include "import/coverage_raster.h"
#include "model/document.h"
#include "model/number_format.h"
#include "view/font_faces.h"

namespace {

// The thickness shown beside label rectangle `i`: even ones are wiring layers, odd
// ones the insulating layer under the wiring before them.
std::string ThicknessLabel(const Document& doc, int i) {
  // Two neighbouring rectangles share a layer: i = 2 and i = 3 both read Layers[1].
  const CObjLayer& layer = *doc.Layers[i / 2];
  return i % 2 == 0 ? FormatText("%.16g \u03bcm", layer.WidthHaisenZ * 1000) : FormatText("%.16g mm", layer.WidthZetuenZ);
}

// The picture as RGBA rows from the bottom, the order of the BMP writer.
std::vector<std::uint8_t> BottomUpRgba(const wxImage& image) {
  const int width = image.GetWidth(), height = image.GetHeight();
  // The fill of 255 makes every pixel opaque; the loop below writes only the three colour bytes.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 255);
  const unsigned char* rgb = image.GetData();
  for (int y = 0; y < height; ++y) {
    // wxImage keeps its top row first, so output row 0 comes from source row height - 1.
    const unsigned char* src = rgb + static_cast<std::size_t>(height - 1 - y) * width * 3;
    std::uint8_t* dst = rgba.data() + static_cast<std::size_t>(y) * width * 4;
    for (int x = 0; x < width; ++x, src += 3, dst += 4) dst[0] = src[0], dst[1] = src[1], dst[2] = src[2];
  }
  return rgba;
}

}  // namespace

bool WriteConstitutionImage(const std::string& path, const Document& doc, const LayerStackStyle& style) {
  const int n = doc.LayerCount();
  const int width = kConstitutionImageWidth, height = ConstitutionImageHeight(n);
  wxBitmap bitmap(width, height, 24);
  {
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    std::vector<wxRect> rects;
    DrawLayerStack(dc, doc, style, 0, 0, width, height, n, &rects, false, false, true, -1, -1);
    dc.SetFont(wxFont(wxFontInfo(wxSize(0, 16)).FaceName(wxString::FromUTF8(InstalledFace(style.faces.FontFaceMain)))));
    dc.SetTextForeground(*wxBLACK);
    // The last layer gets no insulation label, hence 2n - 1: four layers have 7 labels. The loop
    // also stops at the rectangles DrawLayerStack really returned.
    const int labels = n >= 2 ? 2 * n - 1 : 0;
    for (int i = 0; i < labels && i < static_cast<int>(rects.size()); ++i)
      dc.DrawLabel(wxString::FromUTF8(ThicknessLabel(doc, i)), rects[i], wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
  }
  return WriteBmp24(path, width, height, BottomUpRgba(bitmap.ConvertToImage()));
}

// Copies what the screen shows, so another window lying over this one appears in the picture too.
bool SaveWindowScreenshotBmp(const std::string& path, const wxWindow& window) {
  const wxRect area = window.GetScreenRect();
  if (area.IsEmpty()) return false;
  wxBitmap bitmap(area.width, area.height, 24);
  {
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxBLACK_BRUSH);
    // Parts of the window outside every monitor are not copied and stay black.
    dc.Clear();
    wxScreenDC screen;
    // Monitor by monitor, so that a window across two is copied whole and nothing is
    // read beside them.
    for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) {
      const wxRect shown = area.Intersect(wxDisplay(i).GetGeometry());
      if (shown.IsEmpty()) continue;
      // Screen coordinates become bitmap coordinates by subtracting the window's corner: with the
      // window at x = 1800 and a monitor starting at 1920, that monitor's part lands at x = 120.
      dc.Blit(shown.x - area.x, shown.y - area.y, shown.width, shown.height, &screen, shown.x, shown.y);
    }
  }
  return WriteBmp24(path, area.width, area.height, BottomUpRgba(bitmap.ConvertToImage()));
}
