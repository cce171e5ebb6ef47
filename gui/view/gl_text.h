#pragma once
// Text in the board view's OpenGL context. A text object keeps a table of fonts; for
// one-line texts at a 3-D point it keeps the 256 glyphs of each font in one texture,
// and it keeps keyed multi-line labels whose lines are rendered once into
// alpha-blended textures. Drawing projects the anchor point to the window and lays the
// text out in whole pixels around it, so text keeps its size at every zoom.
//
// Every operation needs the view's OpenGL context current.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class wxWindow;

// The record of a label: where its block lies relative to the anchor, and the share
// of the left column of two-column lines.
struct CGLTEXTPROP {
  double alignX = 0;          // the block's left edge at anchor - alignX * width
  double alignY = 0;          // its bottom at anchor - alignY * height
  double columnRatio = -1.0;  // widest left / (widest left + widest right); -1 none
};

struct TextExtent {
  int width = 0;
  int height = 0;
  bool operator==(const TextExtent& o) const { return width == o.width && height == o.height; }
};

class CGLText {
 public:
  CGLText();
  ~CGLText();
  CGLText(const CGLText&) = delete;
  CGLText& operator=(const CGLText&) = delete;

  // The window the fonts are measured on, and the object's class: "STATIC" and
  // "DOVEKA_AXIS" have glyphs for one-line texts, the others labels only.
  void SetOwner(wxWindow* owner, const std::string& classText);

  // Adds a font, or changes the face and height (tenths of a point) of the font with
  // this key; every label is rendered again. The current font does not change.
  void SetFont(const std::string& key, const std::string& face, int height, const std::string& displayName);
  // Makes the last font with this key current; its index, or -1 (no current font).
  int SelectFont(const std::string& key);
  int CurrentFont() const { return currentFont_; }

  // Creates the label or replaces its text (a new text moves it behind the others and
  // keeps its record). Nothing while no font is current.
  void SetLabelText(const std::string& key, const std::string& text);
  // The label's record; an unknown key gives one shared record (with a message).
  CGLTEXTPROP& GetLabelProp(const std::string& key);
  // The record that aligns the one-line texts of DrawText3D.
  CGLTEXTPROP& Template() { return template_; }
  void AddLabel(const std::string& key, const std::string& text);
  void RemoveLabel(const std::string& key);
  bool HasLabel(const std::string& key) const { return FindLabel(key) >= 0; }
  // The key of label i, in label order.
  const std::string& LabelKey(int i) const { return labels_[i].key; }
  // The texture of line `line` of a label in the current font, 0 when there is none.
  unsigned LabelTexture(const std::string& key, int line) const;

  // The one-bit picture that the glyph of character `code` (0 to 255) draws in
  // the current font: rows from the top, true where the glyph has ink. Empty without
  // glyphs.
  std::vector<std::vector<bool>> GlyphPicture(int code) const;

  // Pixel extent of a one-line text in the current font.
  TextExtent MeasureText(const std::string& text) const;
  // The width a label line of a text takes in the current font (labels have no glyphs
  // to measure by): one measure for many texts.
  std::function<int(const std::string&)> LabelWidthMeasure() const;
  // Pixel size of a label (widest line; line heights plus the gaps) and the height of
  // its first line, in the current font; zero when unknown.
  TextExtent GetLabelSize(const std::string& key) const;
  int GetLabelLineHeight(const std::string& key) const;

  // A one-line text at the model point, aligned by the template record, in the
  // current colour. Objects with glyphs only.
  void DrawText3D(const std::string& text, double x, double y, double z) const;
  // A one-line text of DrawTexts3D: its model point, the share of its height its
  // anchor lies above its bottom (the template's alignY) and its colour.
  struct PlacedText {
    std::string text;
    double x = 0, y = 0, z = 0;
    double alignY = 0;
    std::array<double, 4> colour{{0, 0, 0, 1}};
  };
  // The texts in turn, each as DrawText3D draws it with its colour current and its
  // alignY in the template, in one batch: a driver drawing in software pays for each
  // change of state, which every text made twice. Leaves the last text's colour current.
  void DrawTexts3D(const std::vector<PlacedText>& texts) const;
  // Every label with this key at the model point, turned by `angle` degrees.
  void DrawLabel(const std::string& key, double x, double y, double z, double angle) const;

  // The view's left-button presses and releases: logged, never consumed (0).
  int BeginDragLabel(int x, int y);
  int OnOverlayClick(int x, int y);

  // Deletes the glyphs and every label with its textures.
  void ClearAll();

 private:
  struct Font {
    std::string key, displayName, face;
    int height = 0;
    int scaleHeight = 0;
    unsigned atlas = 0;                                 // texture of the 256 glyphs, 0 none
    int cellW = 0, cellH = 0;                           // glyph c lies in cell (c % 16, c / 16)
    std::vector<TextExtent> glyphs;                     // 256 entries when the glyphs exist
    std::vector<std::vector<unsigned char>> glyphBits;  // each glyph's bits, rows bottom-up
  };
  struct Line {
    TextExtent textSize;
    TextExtent textureSize;
    std::vector<unsigned char> rgba;  // the texture's pixels, bottom row first
    unsigned texture = 0;
  };
  struct Label {
    std::string key, text;
    std::vector<std::string> lines;
    std::vector<std::vector<Line>> perFont;  // [font][line]
    CGLTEXTPROP prop;
  };

  bool HasGlyphs() const;
  int FindLabel(const std::string& key) const;
  void RenderLabel(Label& label, const Font& font);
  void BuildGlyphs(Font& font);
  void BuildGlyphAtlas(Font& font, int cellW, int cellH);
  void ReleaseLabel(Label& label);
  // Sets up the window-coordinate drawing; false (nothing to draw) when the viewport
  // is empty. `ax`.. receive the anchor in normalised coordinates.
  bool BeginWindowDrawing(double x, double y, double z, double& ax, double& ay, double& az, double& pixelW,
                          double& pixelH, int& viewW, int& viewH) const;
  // The window-coordinate matrices of BeginWindowDrawing, set once the anchors are known.
  static void LoadWindowMatrices();
  void EndWindowDrawing() const;
  // The lower-left corner of a one-line text in whole pixels, from its anchor in
  // normalised coordinates; false when it lies outside the window, like a raster
  // position, and draws nothing.
  bool TextCorner(const std::string& text, double alignX, double alignY, double ax, double ay, double az, double pw,
                  double ph, double& px, double& py) const;
  // The glyphs' state (the font's atlas, ink only) and their quads; between the two,
  // GlyphQuads gives a text's glyphs from its corner on.
  static void BeginGlyphs(const Font& font);
  static void EndGlyphs();
  static void GlyphQuads(const Font& font, const std::string& text, double px, double py, double az, double pw,
                         double ph);

  wxWindow* owner_ = nullptr;
  std::string classText_;
  std::vector<Font> fonts_;
  std::vector<Label> labels_;
  CGLTEXTPROP template_;
  int currentFont_ = -1;
  int lineGap_ = 10;
};
