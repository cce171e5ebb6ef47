/*
 * Turns a requested face name into a wxFont that this system can show. MakePointFont asks
 * InstalledFace for a face, which looks the name up in a fixed table of substitutes, checks the
 * candidates with the font enumerator and remembers the answer for the life of the process.
 * DrawTextUnsmoothed stands apart: it changes how a DC renders text, whatever the font.
 */
#include "gui/widgets/font_faces.h"

#include <wx/dc.h>
#include <wx/fontenum.h>
#include <wx/graphics.h>

#ifdef __WXGTK3__
#include <cairo.h>
#endif

#include <map>
#include <vector>

namespace {

// Candidates in order of preference for each face the program names.
const std::map<std::string, std::vector<std::string>>& Substitutes() {
  static const std::vector<std::string> kJapaneseSans = {"Noto Sans CJK JP", "IPAPGothic", "IPAGothic", "VL PGothic",
                                                         "DejaVu Sans"};
  static const std::vector<std::string> kJapaneseMono = {"Noto Sans Mono CJK JP", "IPAGothic", "VL Gothic",
                                                         "DejaVu Sans Mono"};
  // Names are matched exactly, full-width letters and spaces included, and the first installed
  // candidate of a row wins.
  static const std::map<std::string, std::vector<std::string>> table = {
      {"メイリオ", kJapaneseSans},         // not a user text: a font family
      {"ＭＳ Ｐゴシック", kJapaneseSans},  // not a user text: a font family
      {"MS UI Gothic", kJapaneseSans},
      {"ＭＳ ゴシック", kJapaneseMono},  // not a user text: a font family
      {"Arial", {"Liberation Sans", "Arimo", "DejaVu Sans"}},
      {"Courier", {"Liberation Mono", "Cousine", "DejaVu Sans Mono"}},
      {"Courier New", {"Liberation Mono", "Cousine", "DejaVu Sans Mono"}},
  };
  return table;
}

bool Installed(const std::string& face) { return wxFontEnumerator::IsValidFacename(wxString::FromUTF8(face)); }

}  // namespace

std::string InstalledFace(const std::string& face) {
  // Empty answers are kept too, so a face without a match is not searched for again; fonts
  // installed while the program runs are not noticed for names already asked.
  static std::map<std::string, std::string> cache;
  const auto known = cache.find(face);
  if (known != cache.end()) return known->second;
  std::string chosen;
  const auto row = Substitutes().find(face);
  if (row != Substitutes().end()) {
    for (const std::string& candidate : row->second) {
      if (Installed(candidate)) {
        chosen = candidate;
        break;
      }
    }
  } else if (!face.empty() && Installed(face)) {
    // A name outside the table stands for itself when it is installed.
    chosen = face;
  }
  cache[face] = chosen;
  return chosen;
}

wxFont MakePointFont(const std::string& face, int tenthsOfPoint) {
  // Dividing by 10.0 keeps the fraction: 105 gives 10.5 points.
  wxFontInfo info(tenthsOfPoint / 10.0);
  const std::string installed = InstalledFace(face);
  if (!installed.empty()) info.FaceName(wxString::FromUTF8(installed));
  return wxFont(info);
}

void DrawTextUnsmoothed(wxDC& dc) {
#ifdef __WXGTK3__
  // The toolkit draws text with cairo here, which follows the font options of its
  // context.
  wxGraphicsContext* gc = dc.GetGraphicsContext();
  auto* cairo = gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
  // Without a cairo context there is nothing to set, and the DC keeps its smoothing.
  if (!cairo) return;
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
  cairo_set_font_options(cairo, options);
  // Cairo copied the options into the context, so this object is ours to free.
  cairo_font_options_destroy(options);
#endif
}
