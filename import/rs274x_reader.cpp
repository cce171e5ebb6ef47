// Reading an RS-274X (extended Gerber) file into the wiring drawing: draws become
// polylines and arcs, flashes become circles, rectangles, ovals and areas, regions
// become areas; clear shapes inside dark areas become their holes; every area is
// scan-filled. All lengths of the result are metres.
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <istream>
#include <string>
#include <vector>

#include "import/gerber_import.h"
#include "import/import_units.h"
#include "import/rs274x.h"
#include "model/host.h"
#include "model/number_format.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr std::size_t kMaxBlock = 2046;
constexpr std::size_t kMaxMacroName = 63;
constexpr std::size_t kMaxApertureParameters = 50;
constexpr int kMaxPolygonApertureVertices = 1000;
// A message names at most this many of the undefined apertures a file uses.
constexpr std::size_t kNamedUndefinedApertures = 5;
constexpr double kInch = 0.0254;
constexpr double kMillimetre = 0.001;

enum ParameterCode {
  kUnknownParameter = -1,
  kApertureCircleCode = 11,
  kApertureRectangleCode = 12,
  kApertureOvalCode = 13,
  kAperturePolygonCode = 14,
  kApertureMacroCode = 21,
  kUnitInch = 31,
  kUnitMillimetre = 32,
  kFormat = 33,
  kDarkPolarity = 36,
  kClearPolarity = 37,
  kImageRotation = 51,
  kOffset = 52,
  kScaleFactor = 53,
  kMirror = 54,
  kPositiveImage = 71,
  kNegativeImage = 72,
  kMacroDefinition = 88,
};

bool StartsWith(std::string_view text, const char* prefix) {
  const std::size_t n = std::strlen(prefix);
  return text.size() >= n && strncasecmp(text.data(), prefix, n) == 0;
}

bool IsBlock(std::string_view block, const char* text) {
  return block.size() == std::strlen(text) && StartsWith(block, text);
}

// The factor 0.1^n of the digit two places after `letter` in a format parameter; 0
// when the letter does not occur.
double FormatFactor(std::string_view text, char letter) {
  const std::size_t at = text.find(letter);
  if (at == std::string_view::npos) return 0;
  const int digits = at + 2 < text.size() ? static_cast<int>(ParseLeadingInt(text.substr(at + 2, 1))) : 0;
  return std::pow(0.1, digits);
}

class Rs274xReader {
 public:
  Rs274xReader(std::istream& in, double scale, const std::string& path, Messages& messages)
      : in_(in), path_(path), messages_(messages), xFactor_(scale), yFactor_(scale) {
    drawing_->Init();
    drawing_->ResetAttributes();
  }

  void Read() {
    std::string block;
    bool overflowShown = false;
    char buffer[65536];
    std::size_t length = 0, at = 0;
    for (;;) {
      if (at == length) {
        in_.read(buffer, sizeof buffer);
        length = static_cast<std::size_t>(in_.gcount());
        at = 0;
        if (length == 0) break;
      }
      const char c = buffer[at++];
      if (c == '\n' || c == '\r' || c == ' ') continue;
      if (c == '%') {
        mode_ = mode_ == kCommands ? kParameters : kCommands;
        continue;
      }
      if (c != '*') {
        if (block.size() < kMaxBlock) {
          block.push_back(static_cast<char>(c));
        } else if (!overflowShown) {
          messages_.Warning(FillPlaceholders(TranslateText("$GBRBLOCKLONG"), {path_}), path_);  // once per block
          overflowShown = true;
        }
        continue;
      }
      overflowShown = false;
      anyBlock_ = true;
      bool end = false;
      if (mode_ == kCommands) end = CommandBlock(block);
      else if (mode_ == kParameters) Parameter(block);
      else if (!block.empty() && macro_) macro_->lines.push_back(block);
      block.clear();
      if (end) {
        ended_ = true;
        break;
      }
    }
  }

  // Merges clear shapes, fills the areas, and warns once about clear objects that
  // remain copper and once about the parts of the format that were not followed.
  std::unique_ptr<Gm2DDrawing> Finish() {
    LeaveOutOpenRegion();
    MergeClearShapes(*drawing_);
    for (int i = 1; i <= drawing_->GetEntityCount(); ++i) {
      const Gm2DEntity* e = drawing_->EntityAt(i);
      if (e && e->Polarity == 0 && !e->Parent && e->Skip >= 0 &&
          !(e->IsType(kGm2DArea) && static_cast<const Gm2DArea*>(e)->Boundary.empty()))
        unsubtractedClear_ = true;
    }
    if (unsubtractedClear_) messages_.Warning(FillPlaceholders(TranslateText("$GBRCLEARKEPT"), {path_}), path_);
    if (!unsupported_.empty()) {
      std::string features;
      for (const std::string& f : unsupported_) features += (features.empty() ? "" : ", ") + f;
      messages_.Warning(FillPlaceholders(TranslateText("$GBRNOTFOLLOWED"), {path_, features}), path_);
    }
    ReportWhatWasLeftOut();
    return std::move(drawing_);
  }

 private:
  enum Mode { kCommands, kParameters, kMacroLines };

  // ---- what a damaged file leaves out ---------------------------------------

  // A region still open at the end has no closing edge: its outline is not known.
  void LeaveOutOpenRegion() {
    if (!region_ || region_->Boundary.empty()) return;
    region_->Skip = -1;
    for (Gm2DEntity* piece : region_->Boundary) piece->Skip = -1;
    openRegion_ = true;
    region_ = nullptr;
  }

  void ReportWhatWasLeftOut() {
    // A file without a single block is no Gerber file cut short; its caller says what it is.
    if (!ended_ && anyBlock_) messages_.Warning(FillPlaceholders(TranslateText("$GBRNOEND"), {path_}), path_);
    if (openRegion_) messages_.Warning(FillPlaceholders(TranslateText("$GBROPENREGION"), {path_}), path_);
    if (undefinedUses_ > 0) {
      std::string codes;
      for (const int code : undefinedApertures_) codes += (codes.empty() ? "D" : ", D") + std::to_string(code);
      messages_.Warning(
          FillPlaceholders(TranslateText("$GBRNOAPERTURE"), {path_, std::to_string(undefinedUses_), codes}), path_);
    }
  }

  // Whether the aperture in use is defined; a flash or draw with one that is not is
  // counted and left out.
  bool ApertureDefined() {
    if (drawing_->AttributeAt(aperture_)) return true;
    if (aperture_ > kMaxToolNumber) return false;  // its definition was refused, with a message
    ++undefinedUses_;
    if (std::find(undefinedApertures_.begin(), undefinedApertures_.end(), aperture_) == undefinedApertures_.end() &&
        undefinedApertures_.size() < kNamedUndefinedApertures)
      undefinedApertures_.push_back(aperture_);
    return false;
  }

  // ---- parameters ----------------------------------------------------------

  // Notes a part of the format this reader does not follow, once per file.
  void Unsupported(const std::string& feature) {
    if (std::find(unsupported_.begin(), unsupported_.end(), feature) == unsupported_.end())
      unsupported_.push_back(feature);
  }

  // The zero omission and notation letters of a format parameter (before its X).
  void CheckFormat(std::string_view letters) {
    letters = letters.substr(0, letters.find('X'));
    if (letters.find('T') != std::string_view::npos) Unsupported("trailing-zero coordinates");
    if (letters.find('I') != std::string_view::npos) Unsupported("incremental coordinates");
  }

  // "SRX<n>Y<m>I<step>J<step>": more than one copy is not made.
  void CheckStepAndRepeat(std::string_view text) {
    const auto count = [&](char letter) {
      const std::size_t at = text.find(letter);
      return at == std::string_view::npos ? 1LL : ParseLeadingInt(text.substr(at + 1, 9));
    };
    const long long copies = count('X') * count('Y');
    if (copies > 1) Unsupported(FormatText("step and repeat (%lld copies)", copies));
  }

  static int ParameterCodeOf(std::string_view text) {
    struct Entry {
      const char* prefix;
      int code;
    };
    static const Entry kEntries[] = {
        {"MOIN", kUnitInch},      {"MOMM", kUnitMillimetre}, {"FS", kFormat},           {"ADD", kApertureCircleCode},
        {"LPD", kDarkPolarity},   {"LPC", kClearPolarity},   {"IR", kImageRotation},    {"OF", kOffset},
        {"SF", kScaleFactor},     {"MI", kMirror},           {"IPPOS", kPositiveImage}, {"IPNEG", kNegativeImage},
        {"AM", kMacroDefinition},
    };
    for (const Entry& e : kEntries)
      if (StartsWith(text, e.prefix)) return e.code;
    return kUnknownParameter;
  }

  void Parameter(const std::string& text) {
    switch (ParameterCodeOf(text)) {
      case kUnitInch: coordinateUnit_ = apertureUnit_ = kInch; break;
      case kUnitMillimetre: coordinateUnit_ = apertureUnit_ = kMillimetre; break;
      case kFormat:
        xFactor_ = FormatFactor(std::string_view(text).substr(2), 'X');
        yFactor_ = FormatFactor(std::string_view(text).substr(2), 'Y');
        CheckFormat(std::string_view(text).substr(2));
        break;
      case kApertureCircleCode: DefineAperture(std::string_view(text).substr(3)); break;
      case kDarkPolarity: polarity_ = 1; break;
      case kClearPolarity: polarity_ = 0; break;
      case kMacroDefinition: {
        auto macro = std::make_unique<GerberMacro>();
        std::string name = text.substr(2, text.size() > 2 ? text.size() - 2 : 0);
        macro->name = name.substr(0, kMaxMacroName);
        macro_ = macro.get();
        macros_.push_back(std::move(macro));
        mode_ = kMacroLines;
        break;
      }
      case kNegativeImage: Unsupported("negative image polarity"); break;
      default:  // rotation, offsets, scales, mirrors, positive image, names, attributes
        if (StartsWith(text, "SR")) CheckStepAndRepeat(std::string_view(text).substr(2));
        break;
    }
  }

  const GerberMacro* FindMacro(const std::string& name) const {
    for (const auto& m : macros_)
      if (strcasecmp(m->name.c_str(), name.c_str()) == 0) return m.get();
    return nullptr;
  }

  // "ADD<code><template>,<p1>X<p2>X...": C circle, R rectangle, O oval, P polygon,
  // or the name of a macro.
  void DefineAperture(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
    const long long dcode = ParseLeadingInt(text.substr(0, std::min<std::size_t>(at, 18)));
    std::string_view rest = text.substr(at);
    short shape = 0;
    bool standard = false;
    std::string macroName;
    if (rest.size() >= 2 && rest[1] == ',' && std::strchr("CROP", rest[0])) {
      standard = true;
      shape = rest[0] == 'C'   ? kApertureCircle
              : rest[0] == 'R' ? kApertureRectangle
              : rest[0] == 'O' ? kApertureOval
                               : kAperturePolygon;
      rest = rest.substr(2);
    } else {
      // The name runs to the comma before the parameters (an "X" belongs to it).
      const std::size_t end = rest.find(',');
      macroName = std::string(rest.substr(0, std::min(end, kMaxMacroName)));
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    std::vector<double> parameters;
    while (!rest.empty() && parameters.size() < kMaxApertureParameters) {
      const std::size_t x = rest.find('X');
      // Lengths of a standard template take the file's unit; the vertex count and
      // rotation of a polygon do not.
      const bool length =
          standard && !(shape == kAperturePolygon && (parameters.size() == 1 || parameters.size() == 2));
      parameters.push_back(ParseLeadingReal(rest.substr(0, x)) * (length ? apertureUnit_ : 1.0));
      rest = x == std::string_view::npos ? std::string_view() : rest.substr(x + 1);
    }
    if (dcode <= 0) return;
    if (dcode > kMaxToolNumber) {
      if (!apertureWarningShown_)
        messages_.Warning(FillPlaceholders(TranslateText("$GBRAPERTURENUMBER"), {std::to_string(dcode)}), path_);
      apertureWarningShown_ = true;
      return;
    }
    auto a = std::make_unique<Gm2DAttribute>();
    a->DCode = static_cast<int>(dcode);
    for (std::size_t i = 0; i < 5 && i < parameters.size(); ++i) a->Params[i] = parameters[i];
    if (standard) {
      a->Shape = shape;
    } else if (const GerberMacro* macro = FindMacro(macroName)) {
      a->Shape = kApertureMacro;
      a->Primitives = InstantiateMacro(*macro, parameters, apertureUnit_);
    }
    drawing_->Attributes->SetAt(static_cast<int>(dcode), std::move(a));
  }

  // ---- command blocks ------------------------------------------------------

  // One command block; true when it ends the file.
  bool CommandBlock(const std::string& block) {
    if (block.empty()) return false;
    if (IsBlock(block, "M00") || IsBlock(block, "M02")) return true;
    GerberCommand command;
    if (!ParseCommand(block, modal_, command)) return false;
    // Coordinates are whole numbers in the file's format: a decimal point ends them.
    if (block.find('.') != std::string::npos) Unsupported("decimal points in coordinates");
    if (command.G == 91) Unsupported("incremental coordinates");
    switch (command.G) {
      case 36: region_ = NewRegion(); break;
      case 37: region_ = nullptr; break;
      case 74: singleQuadrant_ = true; break;
      case 75: singleQuadrant_ = false; break;
      default: break;
    }
    // Each contour of a region becomes an area of its own.
    if (command.D < 10 && region_ && command.D == 2 && !region_->Boundary.empty()) region_ = NewRegion();
    if (command.D >= 10) region_ = nullptr;
    static const int kNoEntities[] = {36, 37, 74, 75, 90, 91, 4};
    if (std::find(std::begin(kNoEntities), std::end(kNoEntities), command.G) == std::end(kNoEntities))
      MakeEntities(command);
    return false;
  }

  Gm2DArea* NewRegion() {
    auto area = std::make_unique<Gm2DArea>();
    area->Polarity = polarity_;
    area->Aperture = 36;
    return drawing_->Add(std::move(area));
  }

  template <typename T>
  T* AddToRegion(std::unique_ptr<T> piece) {
    piece->Parent = region_;
    T* raw = drawing_->Add(std::move(piece));
    if (raw) region_->AddBoundary(raw);
    return raw;
  }

  void MakeEntities(const GerberCommand& command) {
    const double xScale = coordinateUnit_ * xFactor_;
    const double yScale = coordinateUnit_ * yFactor_;
    // A block without coordinates of its own stays where the last one ended.
    const bool stays = !command.hasCoordinates && command.G >= 4;
    const double x = stays ? currentX_ : command.X * xScale;
    const double y = stays ? currentY_ : command.Y * yScale;
    if (region_) aperture_ = 0;
    if (command.D >= 10) {
      aperture_ = command.D;
      polyline_ = nullptr;
      if (command.G == 54) return;
    }
    // A D01/D02/D03 taken over from an earlier block does not act again on a block
    // without coordinates.
    int operation = command.D >= 1 && command.D <= 3 ? command.D : 0;
    if (stays && !command.hasD) operation = 0;
    if (command.G == 2 || command.G == 3) {
      if (operation != 0) Arc(command, x, y, xScale, yScale);
    } else if (operation == 1) {
      Draw(x, y, std::max(xScale, yScale));
    } else if (operation == 2) {
      polyline_ = nullptr;
    } else if (operation == 3) {
      polyline_ = nullptr;
      Flash(x, y);
    }
    currentX_ = x;
    currentY_ = y;
  }

  void Draw(double x, double y, double scale) {
    const double tolerance = 1e-8 * scale;
    if (std::fabs(x - currentX_) <= tolerance && std::fabs(y - currentY_) <= tolerance) return;
    if (region_) {
      auto s = std::make_unique<Gm2DSegment>();
      s->Start = {currentX_, currentY_, 0, 0};
      s->End = {x, y, 0, 0};
      AddToRegion(std::move(s));
      return;
    }
    if (!polyline_) ApertureDefined();              // a draw without one is kept but never written
    if (polarity_ == 0) unsubtractedClear_ = true;  // clear draws stay copper
    if (!polyline_) {
      auto line = std::make_unique<Gm2DPolyline>();
      line->Aperture = aperture_;
      line->AddPoint(currentX_, currentY_);
      polyline_ = drawing_->Add(std::move(line));
      if (!polyline_) return;
    }
    polyline_->AddPoint(x, y);
  }

  // The centre of a single-quadrant arc: a corner of the box spanned by S and E.
  static Point2 QuadrantCentre(int g, Point2 s, Point2 e) {
    const Point2 a{s.x, e.y}, b{e.x, s.y};
    if (g == 2) {
      if (e.x > s.x) return e.y <= s.y ? a : b;
      return s.y < e.y ? a : b;
    }
    if (e.x <= s.x) return e.y <= s.y ? a : b;
    return s.y < e.y ? a : b;
  }

  void Arc(const GerberCommand& command, double x, double y, double xScale, double yScale) {
    polyline_ = nullptr;
    const double i = command.I * xScale, j = command.J * yScale;
    const Point2 start{currentX_, currentY_}, end{x, y};
    Point2 centre = singleQuadrant_ ? QuadrantCentre(command.G, start, end) : Point2{currentX_ + i, currentY_ + j};
    const double toStart = std::hypot(start.x - centre.x, start.y - centre.y);
    const double toEnd = std::hypot(end.x - centre.x, end.y - centre.y);
    if (std::fabs(toStart - toEnd) > 0.001 * toStart) {
      Point2 corrected;
      if (ArcCentreFromRadius(start, end, i, j, command.G, corrected) > 0) centre = corrected;
    }
    if (command.I == 0 && command.J == 0) return;
    auto arc = std::make_unique<Gm2DArc>();
    arc->Direction = command.G;
    arc->Start = {start.x, start.y, 0, 0};
    arc->End = {end.x, end.y, 0, 0};
    arc->Centre = {centre.x, centre.y, 0, 0};
    arc->Radius = std::hypot(start.x - centre.x, start.y - centre.y);
    arc->Aperture = aperture_;
    arc->SetAngles();
    if (region_) {
      AddToRegion(std::move(arc));
    } else {
      ApertureDefined();
      if (polarity_ == 0) unsubtractedClear_ = true;
      drawing_->Add(std::move(arc));
    }
  }

  void Flash(double x, double y) {
    if (!ApertureDefined()) return;
    const Gm2DAttribute* a = drawing_->AttributeAt(aperture_);
    const bool dark = polarity_ != 0;
    const double p1 = a->Params[0], p2 = a->Params[1];
    std::unique_ptr<Gm2DEntity> shape;
    switch (a->Shape) {
      case kApertureCircle: {
        auto c = std::make_unique<Gm2DCircle>();
        c->Centre = {x, y, 0, 0};
        c->Radius = p1 / 2;
        c->Tool = aperture_;
        shape = std::move(c);
        break;
      }
      case kApertureRectangle: {
        auto r = std::make_unique<Gm2DRectangle>();
        r->Corner = {x - p1 / 2, y - p2 / 2, 0, 0};
        r->Width = p1;
        r->Height = p2;
        shape = std::move(r);
        break;
      }
      case kApertureOval: {
        auto o = std::make_unique<Gm2DOval>();
        o->Centre = {x, y, 0, 0};
        o->Width = p1;
        o->Height = p2;
        shape = std::move(o);
        break;
      }
      case kAperturePolygon: FlashPolygon(x, y, p1, p2, dark); return;
      case kApertureMacro:
        if (!dark) unsubtractedClear_ = true;  // macro flashes are always dark
        FlashMacro(*drawing_, *a, x, y);
        return;
      default: return;
    }
    shape->Aperture = aperture_;
    shape->Polarity = polarity_;
    shape->Solid = dark ? 1 : 0;
    drawing_->Add(std::move(shape));
  }

  // A regular polygon of p2 vertices on a circle of diameter p1, the first at 0
  // degrees.
  void FlashPolygon(double x, double y, double diameter, double vertices, bool dark) {
    if (!(vertices + 0.001 >= 0 && vertices + 0.001 <= kMaxPolygonApertureVertices)) return;
    if (!dark) unsubtractedClear_ = true;  // polygon flashes are always dark
    const int n = static_cast<int>(vertices + 0.001);
    std::vector<Point2> corners;
    for (int k = 0; k <= n; ++k) {
      const double a = k * 2 * kPi / vertices;
      corners.push_back({x + diameter / 2 * std::cos(a), y + diameter / 2 * std::sin(a)});
    }
    if (Gm2DArea* area = AddOutlineArea(*drawing_, corners, false, aperture_)) area->Solid = dark ? 1 : 0;
  }

  std::istream& in_;
  const std::string& path_;
  Messages& messages_;
  std::unique_ptr<Gm2DDrawing> drawing_ = std::make_unique<Gm2DDrawing>();
  Mode mode_ = kCommands;
  double coordinateUnit_ = 1.0;
  double apertureUnit_ = 1.0;  // set by every MO parameter of this file only
  double xFactor_, yFactor_;
  short polarity_ = 1;
  bool singleQuadrant_ = false;
  Gm2DArea* region_ = nullptr;
  GerberModalState modal_;
  int aperture_ = 0;
  double currentX_ = 0, currentY_ = 0;
  Gm2DPolyline* polyline_ = nullptr;
  std::vector<std::unique_ptr<GerberMacro>> macros_;
  GerberMacro* macro_ = nullptr;
  bool apertureWarningShown_ = false;
  bool unsubtractedClear_ = false;
  bool anyBlock_ = false;    // a block ended by "*" was read
  bool ended_ = false;       // M02 (or M00) was read
  bool openRegion_ = false;  // a region without its G37 was left out
  int undefinedUses_ = 0;
  std::vector<int> undefinedApertures_;   // the first few, for the message
  std::vector<std::string> unsupported_;  // parts of the format not followed, in order met
};

}  // namespace

bool CGerberImport::ReadRS274X(const std::string& path, double scale) {
  std::ifstream file;
  if (!path.empty()) file.open(path, std::ios::binary);
  if (!file.is_open()) {
    messages.Error(FillPlaceholders(TranslateText("$CANNOTOPENFILE"), {path}), path);
    return false;
  }
  return ReadRS274X(file, path, scale);
}

bool CGerberImport::ReadRS274X(std::istream& in, const std::string& path, double scale) {
  Rs274xReader reader(in, scale, path, messages);
  reader.Read();
  static const double kNoOrigin[3] = {0, 0, 0};
  AddDrawingLayer(reader.Finish(), 1, path, kNoOrigin);
  WiringDrawing()->FillAreas();
  return true;
}
