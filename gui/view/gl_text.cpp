/*
 * Draws text in an OpenGL view in two ways. Labels are stored under a key and rendered line by
 * line into textures, one set for each font; free text is put together from a table of 256 glyphs
 * built for each font. SetFont builds these textures, SelectFont chooses the font that measuring
 * and drawing use, and the draw calls project a model point into the window and place the text
 * there in whole pixels. The textures belong to this object, so the view's OpenGL context must be
 * current when fonts or labels are made, changed or released.
 */
#include "gui/view/gl_text.h"

#include <GL/gl.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "model/host.h"
#include "gui/widgets/font_faces.h"
#include "gui/view/text_layout.h"
#include "gui/widgets/message_boxes.h"

namespace {

wxString Wide(const std::string& utf8) { return wxString::FromUTF8(utf8); }

TextExtent Extent(wxDC& dc, const std::string& text) {
  wxCoord w = 0, h = 0;
  dc.GetTextExtent(Wide(text), &w, &h);
  return {static_cast<int>(w), static_cast<int>(h)};
}

// Draws the line on a background of `background` in white text and returns the
// pixels as an image (top row first).
wxImage DrawLinePass(const wxFont& font, const LinePlacement& place, int width, int textureW, int textureH,
                     const wxColour& background) {
  wxBitmap bitmap(textureW, textureH, 24);
  wxMemoryDC dc(bitmap);
  dc.SetFont(font);
  // Cleared, not painted with a rectangle, whose outline the toolkit may smooth into
  // the edge pixels (which would then count as ink).
  dc.SetBackground(wxBrush(background));
  dc.Clear();
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc.SetTextForeground(*wxWHITE);
  if (place.centred) {
    // The line is placed within `width`, the width of the text, and not within the texture, which
    // may be wider.
    dc.DrawText(Wide(place.left), (width - Extent(dc, place.left).width) / 2, 0);
  } else {
    dc.DrawText(Wide(place.left), 0, 0);
    if (place.columns) dc.DrawText(Wide(place.right), width - Extent(dc, place.right).width, 0);
  }
  // The bitmap has to be released from the drawing context before its pixels are read.
  dc.SelectObject(wxNullBitmap);
  return bitmap.ConvertToImage();
}

// Views of other classes get no glyph table; they can still show labels.
bool IsGlyphClass(const std::string& classText) { return classText == "STATIC" || classText == "DOVEKA_AXIS"; }

}  // namespace

CGLText::CGLText() = default;

CGLText::~CGLText() { ClearAll(); }

void CGLText::SetOwner(wxWindow* owner, const std::string& classText) {
  owner_ = owner;
  classText_ = classText;
}

bool CGLText::HasGlyphs() const { return IsGlyphClass(classText_); }

// Gives the first label with the key, or -1. AddLabel does not look for an existing key, so a
// second label of the same name is not found here.
int CGLText::FindLabel(const std::string& key) const {
  for (std::size_t i = 0; i < labels_.size(); ++i) {
    if (labels_[i].key == key) return static_cast<int>(i);
  }
  return -1;
}

// Adds a font or changes the one with this key. Each label holds its line textures in the order of
// fonts_, so a change rebuilds the labels for all fonts: texts and properties are saved,
// everything is released, the font is entered and the labels are made again. The same face and
// height as before cost nothing.
void CGLText::SetFont(const std::string& key, const std::string& face, int height, const std::string& displayName) {
  // The fonts are made on memory bitmaps, so a missing owner is reported but harms
  // nothing.
  if (!owner_) LogTrace("text font made without an owner window");
  int index = -1;
  for (std::size_t i = 0; i < fonts_.size(); ++i) {
    if (fonts_[i].key == key) index = static_cast<int>(i);
  }
  if (index >= 0 && fonts_[index].face == face && fonts_[index].height == height) return;

  std::vector<std::pair<std::string, std::string>> saved;
  std::vector<CGLTEXTPROP> savedProps;
  for (const Label& label : labels_) {
    saved.emplace_back(label.key, label.text);
    savedProps.push_back(label.prop);
  }
  // This also drops the glyph tables of the fonts that do not change, which is why the tables of
  // all fonts are built again at the end.
  ClearAll();
  if (index < 0) {
    Font font;
    font.key = key;
    font.displayName = displayName;
    font.face = face;
    font.height = height;
    font.scaleHeight = height;
    fonts_.push_back(std::move(font));
  } else {
    fonts_[index].face = face;
    fonts_[index].height = height;
    fonts_[index].scaleHeight = height;
  }
  for (std::size_t i = 0; i < saved.size(); ++i) {
    AddLabel(saved[i].first, saved[i].second);
    // AddLabel appends, so the label just made is the last one; it gets back the alignment the
    // caller had set.
    labels_.back().prop = savedProps[i];
  }
  if (HasGlyphs()) {
    for (Font& font : fonts_) BuildGlyphs(font);
  }
}

// An unknown key leaves no font selected. Measuring then gives zero sizes, drawing does nothing,
// and RemoveLabel and SetLabelText return without a change.
int CGLText::SelectFont(const std::string& key) {
  currentFont_ = -1;
  for (std::size_t i = 0; i < fonts_.size(); ++i) {
    if (fonts_[i].key == key) currentFont_ = static_cast<int>(i);
  }
  return currentFont_;
}

void CGLText::BuildGlyphs(Font& font) {
  // All 256 glyphs are drawn side by side on one strip, black on white, and each is
  // cut out as a one-bit bitmap.
  const wxFont wxf = MakePointFont(font.face, font.height);
  wxBitmap probe(1, 1, 24);
  wxMemoryDC measure(probe);
  measure.SetFont(wxf);
  font.glyphs.assign(256, TextExtent());
  // left[c] is where glyph c starts on the strip, and the extra entry left[256] is the width of
  // the whole strip. If "A" (65) is 7 wide and starts at 300, "B" starts at 307.
  std::vector<int> left(257, 0);
  int stripH = 1;
  for (int c = 0; c < 256; ++c) {
    wxCoord w = 0, h = 0;
    measure.GetTextExtent(wxString(wxUniChar(static_cast<unsigned>(c))), &w, &h);
    if (c < 32) w = 0;  // control codes draw nothing
    font.glyphs[c] = {static_cast<int>(w), static_cast<int>(h)};
    left[c + 1] = left[c] + static_cast<int>(w);
    stripH = std::max(stripH, static_cast<int>(h));
  }
  measure.SelectObject(wxNullBitmap);

  // At least one pixel wide, since a bitmap without width cannot be made.
  wxBitmap strip(std::max(left[256], 1), stripH, 24);
  {
    wxMemoryDC dc(strip);
    // Smoothed edges would be grey, and the test below has to call each pixel either ink or paper.
    DrawTextUnsmoothed(dc);
    dc.SetFont(wxf);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(*wxBLACK);
    for (int c = 32; c < 256; ++c) {
      if (font.glyphs[c].width > 0) dc.DrawText(wxString(wxUniChar(static_cast<unsigned>(c))), left[c], 0);
    }
  }
  const wxImage image = strip.ConvertToImage();
  const unsigned char* rgb = image.GetData();
  const int imageW = image.GetWidth();

  font.glyphBits.assign(256, {});
  int cellW = 1, cellH = 1;
  for (int c = 0; c < 256; ++c) {
    const int w = font.glyphs[c].width;
    const int h = font.glyphs[c].height;
    cellW = std::max(cellW, w);
    cellH = std::max(cellH, h);
    // One bit for each pixel, rounded up to whole bytes: a glyph 9 wide takes (9 + 7) / 8 = 2
    // bytes a row.
    const int rowBytes = (w + 7) / 8;
    std::vector<GLubyte>& bits = font.glyphBits[c];
    bits.assign(static_cast<std::size_t>(rowBytes) * h, 0);
    for (int row = 0; row < h && row < stripH; ++row) {
      const int imageRow = h - 1 - row;  // rows run bottom-up, as in the window
      for (int x = 0; x < w; ++x) {
        const unsigned char* p = rgb + 3 * (static_cast<std::size_t>(imageRow) * imageW + left[c] + x);
        // Green counts twice, so white gives 4 * 255 = 1020 and anything under 512 is ink. The
        // leftmost pixel is the highest bit: x = 10 sets 0x80 >> 2 = 0x20 in the second byte of
        // the row.
        if (p[0] + 2 * p[1] + p[2] < 4 * 128) bits[row * rowBytes + x / 8] |= 0x80 >> (x % 8);
      }
    }
  }
  BuildGlyphAtlas(font, cellW, cellH);
}

void CGLText::BuildGlyphAtlas(Font& font, int cellW, int cellH) {
  // The glyphs in a 16 x 16 table of cells, opaque where they have ink. Drawn as
  // textured squares rather than bitmaps: Mesa's software renderer keeps memory of
  // every bitmap drawn, which added megabytes with every frame of part labels.
  const int width = 16 * cellW, height = 16 * cellH;
  std::vector<GLubyte> alpha(static_cast<std::size_t>(width) * height, 0);
  for (int c = 0; c < 256; ++c) {
    const int w = font.glyphs[c].width, h = font.glyphs[c].height;
    const int rowBytes = (w + 7) / 8;
    const std::vector<GLubyte>& bits = font.glyphBits[c];
    for (int row = 0; row < h; ++row) {
      for (int x = 0; x < w; ++x) {
        if (!(bits[row * rowBytes + x / 8] & (0x80 >> (x % 8)))) continue;
        // The low four bits of the code give the column and the high four the row of the table.
        // "A" (65) lies in column 1, row 4, and so starts at x = cellW, y = 4 * cellH.
        alpha[static_cast<std::size_t>((c / 16) * cellH + row) * width + (c % 16) * cellW + x] = 255;
      }
    }
  }
  font.cellW = cellW;
  font.cellH = cellH;
  glGenTextures(1, &font.atlas);
  glBindTexture(GL_TEXTURE_2D, font.atlas);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Glyphs are drawn one texel to one pixel, so no blending with neighbouring texels is wanted.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, width, height, 0, GL_ALPHA, GL_UNSIGNED_BYTE, alpha.data());
  glBindTexture(GL_TEXTURE_2D, 0);
}

// Gives the glyph's pixels with the top row first, while the stored bits run bottom-up; hence the
// loop from the last row down. No selected font, a code outside 0 to 255 or a font without glyphs
// gives an empty picture.
std::vector<std::vector<bool>> CGLText::GlyphPicture(int code) const {
  std::vector<std::vector<bool>> rows;
  if (currentFont_ < 0 || code < 0 || code > 255) return rows;
  const Font& font = fonts_[currentFont_];
  if (font.glyphBits.size() != 256) return rows;
  const int w = font.glyphs[code].width, h = font.glyphs[code].height;
  const int rowBytes = (w + 7) / 8;
  const std::vector<unsigned char>& bits = font.glyphBits[code];
  for (int row = h - 1; row >= 0; --row) {
    std::vector<bool>& line = rows.emplace_back(w);
    for (int x = 0; x < w; ++x) line[x] = bits[row * rowBytes + x / 8] & (0x80 >> (x % 8));
  }
  return rows;
}

// Renders the label's lines with one font and appends the result to perFont. The place in that
// list stands for the font, so this must run once for each font in the order of fonts_.
void CGLText::RenderLabel(Label& label, const Font& font) {
  const wxFont wxf = MakePointFont(font.face, font.height);
  wxBitmap probe(1, 1, 24);
  wxMemoryDC dc(probe);
  dc.SetFont(wxf);

  int widestPlain = 0, widestLeft = 0, widestRight = 0;
  for (const std::string& line : label.lines) {
    // A bar splits a line into a left and a right column, which are measured apart from plain
    // lines.
    const std::size_t bar = line.find('|');
    if (bar != std::string::npos) {
      widestLeft = std::max(widestLeft, Extent(dc, line.substr(0, bar)).width);
      widestRight = std::max(widestRight, Extent(dc, line.substr(bar + 1)).width);
    } else {
      widestPlain = std::max(widestPlain, Extent(dc, line).width);
    }
  }
  if (widestLeft + widestRight != 0) {
    // The left column's share of both: 30 and 90 pixels give 0.25. The test above also keeps the
    // division from zero.
    label.prop.columnRatio = static_cast<double>(widestLeft) / (widestLeft + widestRight);
  }
  // One width for all lines makes the right columns end at the same place. A plain line of 100
  // with columns of 30 and 90 gives 120.
  const int common = std::max(widestPlain, widestLeft + widestRight);

  std::vector<Line> rendered;
  for (const std::string& text : label.lines) {
    Line line;
    const TextExtent measured = Extent(dc, text);
    int w = common < 0 ? measured.width : common;
    int h = measured.height;
    // An empty line still needs a texture and a height, or the lines above it would move down. It
    // gets one pixel of width and the height of a space.
    if (text.empty() || w == 0 || h == 0) {
      w = 1;
      h = Extent(dc, " ").height;
    }
    // A glyph may reach beyond the advance the text measures ("℃" in some fonts): the
    // texture has room for that much more, and the line is as wide as its ink.
    const int tw = TextureSide(w + h), th = TextureSide(h);
    line.textSize = {w, h};
    line.textureSize = {tw, th};
    const LinePlacement place = PlaceLabelLine(text);
    // Drawn on black and again on white: where both agree the text covers the pixel, and where
    // they differ the background shows through. Transparency is worked out from the two.
    const wxImage onBlack = DrawLinePass(wxf, place, w, tw, th, *wxBLACK);
    const wxImage onWhite = DrawLinePass(wxf, place, w, tw, th, *wxWHITE);
    line.rgba.resize(static_cast<std::size_t>(tw) * th * 4);
    const unsigned char* black = onBlack.GetData();
    const unsigned char* white = onWhite.GetData();
    for (int row = 0; row < th; ++row) {
      // OpenGL's texture rows run from the bottom up and the image's from the top down.
      const int imageRow = th - 1 - row;  // bottom row first
      for (int x = 0; x < tw; ++x) {
        const std::size_t src = 3 * (static_cast<std::size_t>(imageRow) * tw + x);
        // The image keeps red, green, blue in that order; the colours are handed over blue first,
        // hence the falling indices.
        const BgraPixel p =
            CombineTextPasses(black[src + 2], black[src + 1], black[src], white[src + 2], white[src + 1], white[src]);
        unsigned char* dst = &line.rgba[4 * (static_cast<std::size_t>(row) * tw + x)];
        dst[0] = p.r, dst[1] = p.g, dst[2] = p.b, dst[3] = p.a;
        // A line measured 40 wide with ink in column 43 becomes 44 wide.
        if (p.a > 0 && x >= line.textSize.width) line.textSize.width = x + 1;
      }
    }
    glGenTextures(1, &line.texture);
    glBindTexture(GL_TEXTURE_2D, line.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The texture is multiplied by the current colour, which tints the white text.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexImage2D(GL_TEXTURE_2D, 0, 4, tw, th, 0, GL_RGBA, GL_UNSIGNED_BYTE, line.rgba.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    rendered.push_back(std::move(line));
  }
  label.perFont.push_back(std::move(rendered));
}

// Renders the text for each font there is. The label is appended at the end, and SetFont and
// SetLabelText rely on that when they reach for labels_.back().
void CGLText::AddLabel(const std::string& key, const std::string& text) {
  Label label;
  label.key = key;
  label.text = text;
  label.lines = SplitTextLines(text);
  for (const Font& font : fonts_) RenderLabel(label, font);
  labels_.push_back(std::move(label));
}

// Deletes the line textures but keeps key, text and properties, so the label could be rendered
// again.
void CGLText::ReleaseLabel(Label& label) {
  for (auto& lines : label.perFont) {
    for (Line& line : lines) {
      if (line.texture) glDeleteTextures(1, &line.texture);
      line.texture = 0;
    }
  }
  label.perFont.clear();
}

void CGLText::RemoveLabel(const std::string& key) {
  if (currentFont_ < 0) return;
  const int index = FindLabel(key);
  if (index < 0) return;
  ReleaseLabel(labels_[index]);
  labels_.erase(labels_.begin() + index);
}

// Replaces the text of a label or adds the label. An unchanged text returns early and saves the
// rendering. A changed one is removed and made again, which moves it to the end of the list.
void CGLText::SetLabelText(const std::string& key, const std::string& text) {
  if (currentFont_ < 0) return;
  const int index = FindLabel(key);
  if (index < 0) {
    AddLabel(key, text);
    return;
  }
  if (labels_[index].text == text) return;
  // A copy, because RemoveLabel destroys the label that holds the original.
  const CGLTEXTPROP prop = labels_[index].prop;
  RemoveLabel(key);
  AddLabel(key, text);
  labels_.back().prop = prop;
}

// The reference points into the label list, so it must not be kept over a call that adds or
// removes labels. An unknown key gives one object shared by all such calls: what one caller writes
// there the next one sees.
CGLTEXTPROP& CGLText::GetLabelProp(const std::string& key) {
  const int index = FindLabel(key);
  if (index >= 0) return labels_[index].prop;
  LogTrace("no view text labelled " + key);
  static CGLTEXTPROP shared;
  return shared;
}

unsigned CGLText::LabelTexture(const std::string& key, int line) const {
  const int index = FindLabel(key);
  if (index < 0 || currentFont_ < 0) return 0;
  const auto& perFont = labels_[index].perFont;
  if (currentFont_ >= static_cast<int>(perFont.size())) return 0;
  const auto& lines = perFont[currentFont_];
  return line >= 0 && line < static_cast<int>(lines.size()) ? lines[line].texture : 0;
}

// Measures a single line with the selected font's glyphs: widths add up, the tallest glyph gives
// the height. Two glyphs of 7 by 15 make 14 by 15. Text without any extent counts as one pixel
// wide and as high as a "0".
TextExtent CGLText::MeasureText(const std::string& text) const {
  if (currentFont_ < 0) return {};
  const Font& font = fonts_[currentFont_];
  if (font.glyphs.empty()) return {};
  TextExtent size;
  for (std::uint16_t c : GlyphCodes(text)) {
    size.width += font.glyphs[c].width;
    size.height = std::max(size.height, font.glyphs[c].height);
  }
  if (size.width == 0 && size.height == 0) size = {1, font.glyphs['0'].height};
  return size;
}

// Gives a function that measures with the font selected now; selecting another font later does not
// change it.
std::function<int(const std::string&)> CGLText::LabelWidthMeasure() const {
  if (currentFont_ < 0) return [](const std::string&) { return 0; };
  struct Measure {
    wxBitmap probe{1, 1, 24};
    wxMemoryDC dc{probe};
  };
  // Shared, because a std::function must be copyable and a drawing context is not. The bitmap is
  // declared before the context, so it is made first and outlives it.
  auto measure = std::make_shared<Measure>();
  measure->dc.SetFont(MakePointFont(fonts_[currentFont_].face, fonts_[currentFont_].height));
  return [measure](const std::string& text) { return Extent(measure->dc, text).width; };
}

TextExtent CGLText::GetLabelSize(const std::string& key) const {
  const int index = FindLabel(key);
  if (index < 0 || currentFont_ < 0) return {};
  const auto& perFont = labels_[index].perFont;
  if (currentFont_ >= static_cast<int>(perFont.size())) return {};
  TextExtent size;
  const auto& lines = perFont[currentFont_];
  for (std::size_t i = 0; i < lines.size(); ++i) {
    size.width = std::max(size.width, lines[i].textSize.width);
    // The gap lies between lines only: three lines of 15 with a gap of 2 are 49 high.
    size.height += lines[i].textSize.height + (i > 0 ? lineGap_ : 0);
  }
  return size;
}

// The height of the first line, which DrawLabel takes as the step for all lines of the label.
int CGLText::GetLabelLineHeight(const std::string& key) const {
  const int index = FindLabel(key);
  if (index < 0 || currentFont_ < 0) return 0;
  const auto& perFont = labels_[index].perFont;
  if (currentFont_ >= static_cast<int>(perFont.size()) || perFont[currentFont_].empty()) return 0;
  return perFont[currentFont_][0].textSize.height;
}

namespace {

// A model point through the model-view and projection matrices, in normalised
// coordinates; false when it cannot be placed.
bool NormalisedPoint(const GLdouble modelview[16], const GLdouble projection[16], double x, double y, double z,
                     double& ax, double& ay, double& az) {
  const double in[4] = {x, y, z, 1};
  double eye[4], clip[4];
  for (int r = 0; r < 4; ++r) {
    // OpenGL stores matrices column by column, so row r is made of the elements r, 4 + r, 8 + r
    // and 12 + r. The point's fourth coordinate is 1, so the last column is simply added.
    eye[r] = modelview[r] * in[0] + modelview[4 + r] * in[1] + modelview[8 + r] * in[2] + modelview[12 + r];
  }
  for (int r = 0; r < 4; ++r) {
    clip[r] =
        projection[r] * eye[0] + projection[4 + r] * eye[1] + projection[8 + r] * eye[2] + projection[12 + r] * eye[3];
  }
  // A point in the plane of the eye has no place in the window, and the division below would fail.
  if (clip[3] == 0) return false;
  ax = clip[0] / clip[3];
  ay = clip[1] / clip[3];
  az = clip[2] / clip[3];
  return true;
}

// The matrices and viewport in force; false (with a message) when the viewport is empty.
bool WindowTransform(GLdouble modelview[16], GLdouble projection[16], int& viewW, int& viewH) {
  glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  viewW = viewport[2];
  viewH = viewport[3];
  if (viewW <= 0 || viewH <= 0) {
    LogMessage(TranslateText("$OPENGLERROR"));
    return false;
  }
  return true;
}

}  // namespace

// Projects the anchor and switches to window coordinates. After true the caller must call
// EndWindowDrawing; after false no matrix was pushed and it must not. The anchor is computed
// first, since LoadWindowMatrices hides the matrices it needs.
bool CGLText::BeginWindowDrawing(double x, double y, double z, double& ax, double& ay, double& az, double& pixelW,
                                 double& pixelH, int& viewW, int& viewH) const {
  GLdouble modelview[16], projection[16];
  if (!WindowTransform(modelview, projection, viewW, viewH)) return false;
  // The anchor through the model-view and projection matrices.
  if (!NormalisedPoint(modelview, projection, x, y, z, ax, ay, az)) return false;
  // Normalised coordinates run from -1 to 1, so a pixel of a window 800 wide measures 2 / 800 =
  // 0.0025.
  pixelW = 2.0 / viewW;
  pixelH = 2.0 / viewH;
  LoadWindowMatrices();
  return true;
}

// With identity matrices vertices are given directly in normalised coordinates. Projection and
// model-view are pushed and come back in EndWindowDrawing; the texture matrix is not, and stays
// identity.
void CGLText::LoadWindowMatrices() {
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
}

void CGLText::EndWindowDrawing() const {
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
}

bool CGLText::TextCorner(const std::string& text, double alignX, double alignY, double ax, double ay, double az,
                         double pw, double ph, double& px, double& py) const {
  const TextExtent block = MeasureText(text);
  // The text's lower-left corner; like a raster position, one outside the window
  // draws nothing, and the glyphs lie on whole pixels from there.
  const double nx = ax - alignX * block.width * pw;
  const double ny = ay - alignY * block.height * ph;
  if (std::fabs(nx) > 1 || std::fabs(ny) > 1 || std::fabs(az) > 1) return false;
  const double epsilon = 1e-4;
  // Counts pixels from the window's lower-left corner. With a pixel of 0.0025, nx = -0.7 is pixel
  // 120; rounding may give a hair less, and without epsilon floor would then yield 119.
  px = std::floor((nx + 1) / pw + epsilon);
  py = std::floor((ny + 1) / ph + epsilon);
  return true;
}

// Saves the state it changes and opens a run of quads. Until EndGlyphs only calls allowed between
// glBegin and glEnd may follow, such as vertices, texture coordinates and colours.
void CGLText::BeginGlyphs(const Font& font) {
  glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_TEXTURE_BIT);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, font.atlas);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  // The current colour where the glyph has ink, nothing elsewhere.
  glEnable(GL_ALPHA_TEST);
  glAlphaFunc(GL_GREATER, 0.0f);
  glBegin(GL_QUADS);
}

void CGLText::EndGlyphs() {
  glEnd();
  glPopAttrib();
}

void CGLText::GlyphQuads(const Font& font, const std::string& text, double px, double py, double az, double pw,
                         double ph) {
  const double atlasW = 16.0 * font.cellW, atlasH = 16.0 * font.cellH;
  for (std::uint16_t c : GlyphCodes(text)) {
    const int w = font.glyphs[c].width, h = font.glyphs[c].height;
    // With cells of 10 by 16 and "A" 7 wide, s runs from 10 / 160 to 17 / 160 and t starts at 64 /
    // 256 = 0.25. The glyph's own width is used, so the rest of the cell is not drawn.
    const double s0 = (c % 16) * font.cellW / atlasW, s1 = ((c % 16) * font.cellW + w) / atlasW;
    const double t0 = (c / 16) * font.cellH / atlasH, t1 = ((c / 16) * font.cellH + h) / atlasH;
    // Back from pixels to normalised coordinates: pixel 120 at 0.0025 is -0.7.
    const double x0 = px * pw - 1, x1 = (px + w) * pw - 1, y0 = py * ph - 1, y1 = (py + h) * ph - 1;
    glTexCoord2d(s0, t0);
    glVertex3d(x0, y0, az);
    glTexCoord2d(s1, t0);
    glVertex3d(x1, y0, az);
    glTexCoord2d(s1, t1);
    glVertex3d(x1, y1, az);
    glTexCoord2d(s0, t1);
    glVertex3d(x0, y1, az);
    // The next glyph starts where this one ends; px is this function's own copy.
    px += w;
  }
}

void CGLText::DrawText3D(const std::string& text, double x, double y, double z) const {
  if (currentFont_ < 0 || !HasGlyphs()) return;
  const Font& font = fonts_[currentFont_];
  if (font.atlas == 0) return;
  double ax, ay, az, pw, ph;
  int vw, vh;
  if (!BeginWindowDrawing(x, y, z, ax, ay, az, pw, ph, vw, vh)) return;
  double px = 0, py = 0;
  if (TextCorner(text, template_.alignX, template_.alignY, ax, ay, az, pw, ph, px, py)) {
    BeginGlyphs(font);
    GlyphQuads(font, text, px, py, az, pw, ph);
    EndGlyphs();
  }
  // Also reached when the text's corner lies outside the window, since the matrices were pushed
  // before that test.
  EndWindowDrawing();
}

// Draws many texts with one reading of the matrices and one run of quads, instead of the full
// set-up for each. A text that cannot be placed is skipped. The horizontal alignment is the
// template's, the vertical one each text's own.
void CGLText::DrawTexts3D(const std::vector<PlacedText>& texts) const {
  if (texts.empty() || currentFont_ < 0 || !HasGlyphs()) return;
  const Font& font = fonts_[currentFont_];
  if (font.atlas == 0) return;
  GLdouble modelview[16], projection[16];
  int vw = 0, vh = 0;
  if (!WindowTransform(modelview, projection, vw, vh)) return;
  const double pw = 2.0 / vw, ph = 2.0 / vh;
  LoadWindowMatrices();
  BeginGlyphs(font);
  for (const PlacedText& placed : texts) {
    // The colour is not among the saved attributes, so that of the last text stays in force
    // afterwards.
    glColor4d(placed.colour[0], placed.colour[1], placed.colour[2], placed.colour[3]);
    double ax, ay, az, px, py;
    if (NormalisedPoint(modelview, projection, placed.x, placed.y, placed.z, ax, ay, az) &&
        TextCorner(placed.text, template_.alignX, placed.alignY, ax, ay, az, pw, ph, px, py))
      GlyphQuads(font, placed.text, px, py, az, pw, ph);
  }
  EndGlyphs();
  EndWindowDrawing();
}

// Draws each label with this key that has text, turned by `angle` degrees counter-clockwise about
// the anchor.
void CGLText::DrawLabel(const std::string& key, double x, double y, double z, double angle) const {
  if (currentFont_ < 0) return;
  double ax, ay, az, pw, ph;
  int vw, vh;
  bool begun = false;
  const double rad = angle * M_PI / 180.0;
  const double cs = std::cos(rad), sn = std::sin(rad);
  for (const Label& label : labels_) {
    if (label.key != key || label.text.empty()) continue;
    if (currentFont_ >= static_cast<int>(label.perFont.size())) continue;
    // The matrices are switched at the first label that is really drawn, and once only; `begun`
    // tells the end of the function whether to restore them.
    if (!begun) {
      if (!BeginWindowDrawing(x, y, z, ax, ay, az, pw, ph, vw, vh)) return;
      begun = true;
    }
    const TextExtent block = GetLabelSize(key);
    const int firstHeight = GetLabelLineHeight(key);
    const double ox = -label.prop.alignX * block.width;
    const double oy = -label.prop.alignY * block.height;
    const auto& lines = label.perFont[currentFont_];
    const int n = static_cast<int>(lines.size());
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (int k = 0; k < n; ++k) {
      const Line& line = lines[k];
      // The line's origin in pixels from the window centre, on a pixel corner.
      const double lx = ox, ly = oy + (n - 1 - k) * (firstHeight + lineGap_);
      double px = std::floor(ax / pw + lx * cs - ly * sn);
      double py = std::floor(ay / ph + lx * sn + ly * cs);
      // In a window 801 wide the centre lies in the middle of a pixel, so half a pixel is taken
      // off to land on a pixel's edge again.
      if (vw % 2) px -= 0.5;
      if (vh % 2) py -= 0.5;
      const double t = line.textSize.height;
      const double tw = line.textureSize.width, th = line.textureSize.height;
      // The text fills the top of its texture, so the quad reaches below the line's origin by the
      // unused rows: a height of 15 in a texture of 16 runs from -1 to 15.
      const double corners[4][4] = {{0, t - th, 0, 0}, {tw, t - th, 1, 0}, {tw, t, 1, 1}, {0, t, 0, 1}};
      glBindTexture(GL_TEXTURE_2D, line.texture);
      glBegin(GL_QUADS);
      for (const auto& c : corners) {
        glTexCoord2d(c[2], c[3]);
        // Each corner is turned about the line's origin and then scaled from pixels to normalised
        // coordinates.
        glVertex3d((px + c[0] * cs - c[1] * sn) * pw, (py + c[0] * sn + c[1] * cs) * ph, az);
      }
      glEnd();
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    // Texturing and blending are switched off, whatever they were before the call.
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
  }
  if (begun) EndWindowDrawing();
}

int CGLText::BeginDragLabel(int, int) {
  LogTrace("OnLBtnDwn");
  return 0;
}

int CGLText::OnOverlayClick(int, int) {
  LogTrace("OnLBtnUp");
  return 0;
}

// Releases the textures, the glyphs and the labels, but keeps the fonts' key, face and height,
// from which SetFont builds the tables again.
void CGLText::ClearAll() {
  for (Font& font : fonts_) {
    if (font.atlas) glDeleteTextures(1, &font.atlas);
    font.atlas = 0;
    font.glyphs.clear();
    font.glyphBits.clear();
  }
  for (Label& label : labels_) ReleaseLabel(label);
  labels_.clear();
}
