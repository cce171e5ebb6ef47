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
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "import/gerber_import.h"
#include "import/import_units.h"
#include "import/rs274x.h"
#include "model/host.h"
#include "model/number_format.h"
#include "model/read_limits.h"
#include "model/told_list.h"
#include "model/pi.h"

namespace {

// Chords of at most this angle (radians) carry a shape along an arc.
constexpr double kSweepChordAngle = kPi / 180;
// Chords of at most this angle stand for the arcs of a self-crossing region.
constexpr double kRegionChordAngle = kPi / 90;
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
  kAxisSelect = 73,
  kMacroDefinition = 88,
};

// A block of a command file that holds only what command blocks are written with.
bool LooksLikeCommand(std::string_view block) {
  if (block.empty()) return false;
  for (const char c : block)
    if (!std::strchr("GXYIJDM0123456789+-.", c)) return false;
  return std::strchr("GXYIJDM", block[0]) != nullptr;
}

// A comment block: "G04" (or "G4" and a letter) and its text, which may hold any
// character but "*". Blanks are dropped before this is asked, so "G04 100%" reads
// as "G04100%": no other code starts with "G04".
bool IsCommentStart(std::string_view block) {
  if (block.size() >= 3 && block.substr(0, 3) == "G04") return true;
  return block.size() >= 3 && block.substr(0, 2) == "G4" && !std::isdigit(static_cast<unsigned char>(block[2]));
}

// The number after `letter` in an image parameter; `fallback` when there is none.
double ValueAfter(std::string_view text, char letter, double fallback) {
  const std::size_t at = text.find(letter);
  if (at == std::string_view::npos) return fallback;
  double value = fallback;
  std::size_t end = at + 1;
  while (end < text.size() && std::strchr("+-.0123456789", text[end])) ++end;
  return ParseReal(text.substr(at + 1, end - at - 1), value) ? value : fallback;
}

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
  Rs274xReader(std::istream& in, double scale, const std::string& path, Messages& messages, long long maxBytes,
               long long maxOperations, long long maxEntities, long long maxAperturePoints, long long maxShapeWork,
               const ImportProgress& progress)
      : in_(in),
        path_(path),
        messages_(messages),
        progress_(progress),
        maxBytes_(maxBytes),
        maxOperations_(maxOperations),
        maxEntities_(maxEntities),
        xFactor_(scale),
        yFactor_(scale) {
    drawing_->Init();
    drawing_->ResetAttributes();
    budget_.points = static_cast<std::size_t>(std::max(0LL, maxAperturePoints));
    budget_.work.left = static_cast<std::size_t>(std::max(0LL, maxShapeWork));
    maxAperturePoints_ = maxAperturePoints;
  }

  void Read() {
    std::string block;
    char buffer[65536];
    std::size_t length = 0, at = 0;
    long long bytes = 0, operations = 0;
    const long long size = std::min(StreamBytesLeft(in_), maxBytes_);
    for (;;) {
      if (at == length) {
        if (!progress_.Report(ImportStep::Reading, size > 0 ? static_cast<double>(bytes) / size : 0)) break;
        // Reading stops at the bounds of read_limits.h, saying so, rather than fill the
        // memory and the drawing file with a damaged or foreign file.
        if (bytes >= maxBytes_) {
          if (in_.peek() != std::char_traits<char>::eof()) CutAtBound("$GBRTOOLONG", {std::to_string(maxBytes_ >> 20)});
          break;
        }
        in_.read(buffer, static_cast<std::streamsize>(std::min<long long>(sizeof buffer, maxBytes_ - bytes)));
        length = static_cast<std::size_t>(in_.gcount());
        bytes += static_cast<long long>(length);
        at = 0;
        if (length == 0) break;
      }
      const char c = buffer[at++];
      if (c == '\n') ++line_;
      if (c == '\n' || c == '\r' || c == ' ') continue;
      // A comment runs to its "*" whatever it holds, "%" included.
      if (c == '%' && !(mode_ == kCommands && IsCommentStart(block))) {
        mode_ = mode_ == kCommands ? kParameters : kCommands;
        continue;
      }
      if (c != '*') {
        if (block.empty()) blockLine_ = line_;
        block.push_back(static_cast<char>(c));  // a block is read whole, however long
        continue;
      }
      anyBlock_ = true;
      bool end = false;
      if (mode_ == kCommands && !block.empty() && ++operations > maxOperations_) {
        CutAtBound("$GBRTOOMANY", {std::to_string(maxOperations_), std::to_string(maxOperations_)});
        break;
      }
      if (mode_ == kCommands) {
        end = CommandBlock(block);
        // One block may make many entities (a flash of a shape of many points, a
        // shape carried along an arc): they are bounded as well as the blocks.
        if (entityBound_) {
          CutAtBound("$GBRTOOMANYENTITIES", {std::to_string(maxEntities_)});
          break;
        }
      } else if (mode_ == kParameters) {
        Parameter(block);
      } else if (!block.empty() && macro_) macro_->lines.push_back(block);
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
    FillSelfCrossingRegions();
    ApplyImageTransform();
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
      for (const std::string& f : unsupported_) features += (features.empty() ? "" : ", ") + TranslatedFeature(f);
      messages_.Warning(FillPlaceholders(TranslateText("$GBRNOTFOLLOWED"), {path_, features}), path_);
    }
    ReportWhatWasLeftOut();
    ReportFaults();
    return std::move(drawing_);
  }

  // Whether the file holds any block of the format; a file that does not is no Gerber
  // file, and the caller refuses it.
  bool Understood() const { return understood_; }
  // Why the file was refused, when an image command cannot be applied.
  const std::string& Refusal() const { return refusal_; }

 private:
  enum Mode { kCommands, kParameters, kMacroLines };

  // ---- what a damaged file leaves out ---------------------------------------

  // Whether `more` entities may still be made; when not, nothing more is made and
  // reading stops after the block, with the bound named.
  bool Room(std::size_t more) {
    if (!entityBound_ &&
        static_cast<long long>(drawing_->GetEntityCount()) +
                static_cast<long long>(std::min<std::size_t>(more, static_cast<std::size_t>(maxEntities_) + 1)) <=
            maxEntities_)
      return true;
    entityBound_ = true;
    return false;
  }

  // Reading stopped at a bound: what was read is kept, and the bound is named.
  void CutAtBound(const char* key, std::vector<std::string> bound) {
    cutAtBound_ = true;
    bound.insert(bound.begin(), path_);
    messages_.Warning(FillPlaceholders(TranslateText(key), bound), path_);
  }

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
    if (!ended_ && anyBlock_ && !cutAtBound_)
      messages_.Warning(FillPlaceholders(TranslateText("$GBRNOEND"), {path_}), path_);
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

  // ---- faults of the file told once each ------------------------------------

  static std::string DCodes(const std::vector<int>& codes) {
    std::vector<std::string> names;
    for (const int code : codes) names.push_back("D" + std::to_string(code));
    return ToldNames(names);
  }

  void Say(const char* key, std::vector<std::string> args) {
    args.insert(args.begin(), path_);
    messages_.Warning(FillPlaceholders(TranslateText(key), args), path_);
  }

  // A block with a number no coordinate holds is left out: the first is named with its
  // line, the others counted.
  void NoteUnreadableNumber(const std::string& block, const GerberCommand& command) {
    if (unreadableBlocks_++ > 0) return;
    constexpr std::size_t kShownBlock = 24;
    unreadableFirst_ = {std::to_string(blockLine_),
                        block.size() > kShownBlock ? block.substr(0, kShownBlock) + "..." : block,
                        std::to_string(command.unreadableDigits), std::string(1, command.unreadableField)};
  }

  void ReportFaults() {
    if (unreadableBlocks_ > 0) {
      std::vector<std::string> args = unreadableFirst_;
      args.push_back(std::to_string(unreadableBlocks_));
      Say("$GBRNUMBERUNREADABLE", std::move(args));
    }
    if (!macroExpressionFault_.first.empty() || !macroExpressionFault_.second.empty())
      Say("$GBRMACROEXPR", {macroExpressionFault_.first, macroExpressionFault_.second});
    if (!macroPrimitiveFault_.first.empty() || !macroPrimitiveFault_.second.empty())
      Say("$GBRMACROPRIM", {macroPrimitiveFault_.first, macroPrimitiveFault_.second});
    if (!holeTooBig_.empty()) Say("$GBRHOLEBIG", {DCodes(holeTooBig_)});
    if (!holeDraws_.empty()) Say("$GBRHOLEDRAW", {DCodes(holeDraws_)});
    if (!macroDraws_.empty()) Say("$GBRMACRODRAW", {DCodes(macroDraws_)});
    if (!tooManyParameters_.empty())
      Say("$GBRAPERTUREPARAMS",
          {DCodes(tooManyParameters_), std::to_string(kMaxApertureParameters), std::to_string(kMaxApertureParameters)});
    if (!shapesCut_.empty())
      Say("$GBRSHAPECUT", {DCodes(shapesCut_), std::to_string(kMaxPolygonVertices), std::to_string(kMaxMoireRings),
                           std::to_string(kMaxMoireRings)});
    if (budgetSpentAt_ > 0)
      Say("$GBRSHAPEBUDGET", {std::to_string(maxAperturePoints_), "D" + std::to_string(budgetSpentAt_)});
    if (!tooEntangled_.empty()) Say("$GBRMACROENTANGLED", {DCodes(tooEntangled_)});
    if (entangledRegions_ > 0) Say("$GBRREGIONENTANGLED", {std::to_string(entangledRegions_)});
    if (selfCrossing_ > 0)
      Say("$GBRSELFCROSS", {std::to_string(selfCrossing_), FormatText("%.4f", selfCrossingAt_.x * 1000),
                            FormatText("%.4f", selfCrossingAt_.y * 1000)});
  }

  // ---- regions whose outline crosses itself ---------------------------------

  // The format does not allow a region's outline to cross itself. Such a region is
  // told, and filled wherever its outline winds round (for a figure of eight, both
  // loops) instead of being lost.
  void FillSelfCrossingRegions() {
    const int count = drawing_->GetEntityCount();
    for (int i = 1; i <= count; ++i) {
      Gm2DEntity* e = drawing_->EntityAt(i);
      if (!e || !e->IsType(kGm2DArea) || e->Aperture != 36 || e->Skip < 0) continue;
      auto* area = static_cast<Gm2DArea*>(e);
      if (area->Boundary.empty()) continue;
      ShapeLoop loop;
      for (const Gm2DEntity* piece : area->Boundary) {
        if (piece->IsType(kGm2DSegment)) {
          const auto* s = static_cast<const Gm2DSegment*>(piece);
          loop.push_back({s->Start.x, s->Start.y});
        } else if (piece->IsType(kGm2DArc)) {
          const auto* a = static_cast<const Gm2DArc*>(piece);
          const double sweep = a->EndAngle - a->StartAngle;
          const int steps = std::clamp(static_cast<int>(std::ceil(std::fabs(sweep) / kRegionChordAngle)), 1, 3600);
          loop.push_back({a->Start.x, a->Start.y});
          for (int k = 1; k < steps; ++k) {
            const double t = a->StartAngle + sweep * k / steps;
            loop.push_back({a->Centre.x + a->Radius * std::cos(t), a->Centre.y + a->Radius * std::sin(t)});
          }
        }
      }
      if (loop.size() < 4) continue;
      bool checked = true;
      const bool crosses = LoopsCrossThemselves({loop}, nullptr, &checked, &budget_.work);
      // A region too large to check alone is filled as it is; once the file's work
      // is spent, the regions that follow are too entangled to take.
      const bool workSpent = !checked && budget_.work.left == 0;
      if (!crosses && !workSpent) continue;
      const ShapePoint first = loop.front();
      area->Skip = -1;
      for (Gm2DEntity* piece : area->Boundary) piece->Skip = -1;
      if (workSpent) {
        ++entangledRegions_;
        continue;
      }
      ShapeLayer layer;
      layer.loops.push_back(std::move(loop));
      layer.nonzero = true;
      std::vector<Gm2DFlashPart> parts;
      bool complete = true;
      const std::vector<ShapePiece> pieces = CombineLayers({layer}, &complete, &budget_.work);
      if (!complete) ++entangledRegions_;
      else if (selfCrossing_++ == 0) selfCrossingAt_ = first;
      for (const ShapePiece& piece : pieces) {
        Gm2DFlashPart part;
        for (std::size_t k = 0; k <= piece.holes.size(); ++k) {
          const ShapeLoop& l = k == 0 ? piece.outline : piece.holes[k - 1];
          Gm2DFlashLoop fl;
          for (const ShapePoint& p : l) fl.x.push_back(p.x), fl.y.push_back(p.y);
          part.loops.push_back(std::move(fl));
        }
        parts.push_back(std::move(part));
      }
      const int before = drawing_->GetEntityCount();
      if (!Room(parts.size() + PointsOf(parts))) {
        // Beyond the bound of entities, the region is kept as it was read.
        area->Skip = 0;
        for (Gm2DEntity* piece : area->Boundary) piece->Skip = 0;
        continue;
      }
      FlashParts(*drawing_, parts, 0, 0, 36, false);
      for (int k = before + 1; k <= drawing_->GetEntityCount(); ++k)
        if (Gm2DEntity* made = drawing_->EntityAt(k); made && made->IsType(kGm2DArea)) made->Polarity = area->Polarity;
    }
  }

  // ---- image commands --------------------------------------------------------

  void Refuse(const char* key, const std::string& text) {
    if (refusal_.empty()) refusal_ = FillPlaceholders(TranslateText(key), {path_, "%" + text + "*%"});
  }

  // IR, OF, SF, MI and AS act on the whole image, whatever their place in the file.
  void ImageParameter(int code, const std::string& text) {
    const std::string_view rest = std::string_view(text).substr(2);
    switch (code) {
      case kImageRotation: {
        double degrees = 0;
        if (!ParseReal(rest, degrees)) return Refuse("$GBRIMAGEVALUE", text);
        const double turns = degrees / 90;
        if (turns != std::floor(turns)) return Refuse("$GBRIMAGEROTATION", text);
        rotation_ = static_cast<int>(std::fmod(std::fmod(turns, 4) + 4, 4));
        break;
      }
      case kOffset:
        offsetA_ = ValueAfter(rest, 'A', 0);
        offsetB_ = ValueAfter(rest, 'B', 0);
        break;
      case kScaleFactor: {
        const double a = ValueAfter(rest, 'A', 1), b = ValueAfter(rest, 'B', 1);
        if (!(a > 0) || !(b > 0) || std::fabs(a - b) > 1e-12 * std::max(a, b)) return Refuse("$GBRIMAGESCALE", text);
        scale_ = a;
        break;
      }
      case kMirror: {
        const double a = ValueAfter(rest, 'A', 0), b = ValueAfter(rest, 'B', 0);
        if ((a != 0 && a != 1) || (b != 0 && b != 1)) return Refuse("$GBRIMAGEVALUE", text);
        mirrorA_ = a == 1;
        mirrorB_ = b == 1;
        break;
      }
      case kAxisSelect:
        if (IsBlock(text, "ASAXBY")) axesSwapped_ = false;
        else if (IsBlock(text, "ASAYBX")) axesSwapped_ = true;
        else Refuse("$GBRIMAGEVALUE", text);
        break;
      default: break;
    }
  }

  // Places the image: scale, mirror and offset along the file's A and B axes, then A
  // and B onto X and Y (AS), then the turn about the origin (IR).
  void ApplyImageTransform() {
    double m[4] = {scale_, 0, 0, scale_};  // row-major 2 x 2
    double t[2] = {0, 0};
    const auto apply = [&](const double l[4]) {
      const double r[4] = {l[0] * m[0] + l[1] * m[2], l[0] * m[1] + l[1] * m[3], l[2] * m[0] + l[3] * m[2],
                           l[2] * m[1] + l[3] * m[3]};
      const double u[2] = {l[0] * t[0] + l[1] * t[1], l[2] * t[0] + l[3] * t[1]};
      std::copy(r, r + 4, m);
      t[0] = u[0], t[1] = u[1];
    };
    const double mirror[4] = {mirrorA_ ? -1.0 : 1.0, 0, 0, mirrorB_ ? -1.0 : 1.0};
    apply(mirror);
    t[0] += offsetA_ * coordinateUnit_;
    t[1] += offsetB_ * coordinateUnit_;
    if (axesSwapped_) {
      const double swap[4] = {0, 1, 1, 0};
      apply(swap);
    }
    for (int k = 0; k < rotation_; ++k) {
      const double quarter[4] = {0, -1, 1, 0};
      apply(quarter);
    }
    if (m[0] == 1 && m[1] == 0 && m[2] == 0 && m[3] == 1 && t[0] == 0 && t[1] == 0) return;
    const double s = scale_;
    const bool mirrored = m[0] * m[3] - m[1] * m[2] < 0;
    const bool quarterTurn = m[0] == 0;
    const auto move = [&](Gm2DPoint& p) {
      const double x = m[0] * p.x + m[1] * p.y + t[0], y = m[2] * p.x + m[3] * p.y + t[1];
      p.x = x, p.y = y;
    };
    const auto moveBox = [&](Gm2DPoint& centre, double& w, double& h) {
      move(centre);
      if (quarterTurn) std::swap(w, h);
      w *= s, h *= s;
    };
    for (int i = 1; i <= drawing_->GetEntityCount(); ++i) {
      Gm2DEntity* e = drawing_->EntityAt(i);
      if (!e) continue;
      switch (e->GetType()) {
        case kGm2DSegment: {
          auto* g = static_cast<Gm2DSegment*>(e);
          move(g->Start), move(g->End);
          break;
        }
        case kGm2DArc: {
          auto* g = static_cast<Gm2DArc*>(e);
          const bool full = g->Start.x == g->End.x && g->Start.y == g->End.y;
          move(g->Start), move(g->Centre);
          if (full) g->End = g->Start;
          else move(g->End);
          g->Radius *= s;
          if (mirrored) g->Direction = g->Direction == 3 ? 2 : 3;
          g->SetAngles();
          break;
        }
        case kGm2DCircle: {
          auto* g = static_cast<Gm2DCircle*>(e);
          move(g->Centre);
          g->Radius *= s;
          break;
        }
        case kGm2DPolyline:
          for (Gm2DPoint& p : static_cast<Gm2DPolyline*>(e)->Points) move(p);
          break;
        case kGm2DRectangle: {
          auto* g = static_cast<Gm2DRectangle*>(e);
          Gm2DPoint centre{g->Corner.x + g->Width / 2, g->Corner.y + g->Height / 2, 0, 0};
          moveBox(centre, g->Width, g->Height);
          g->Corner = {centre.x - g->Width / 2, centre.y - g->Height / 2, 0, 0};
          break;
        }
        case kGm2DOval: {
          auto* g = static_cast<Gm2DOval*>(e);
          moveBox(g->Centre, g->Width, g->Height);
          break;
        }
        default: break;
      }
    }
    // Draw widths come from the apertures.
    for (int d = 1; drawing_->Attributes && d <= drawing_->Attributes->Count(); ++d)
      if (Gm2DAttribute* a = drawing_->Attributes->At(d)) {
        if (quarterTurn && (a->Shape == kApertureRectangle || a->Shape == kApertureOval))
          std::swap(a->Params[0], a->Params[1]);
        if (a->Shape != kApertureMacro)
          for (int k = 0; k < 5; ++k)
            if (!(a->Shape == kAperturePolygon && (k == 1 || k == 2))) a->Params[k] *= s;
      }
  }

  // ---- parameters ----------------------------------------------------------

  // Notes a part of the format this reader does not follow (the key of its name in
  // the language table, then what goes into it), once per file.
  void Unsupported(const std::string& key, const std::string& value = std::string()) {
    const std::string feature = value.empty() ? key : key + '\n' + value;
    if (std::find(unsupported_.begin(), unsupported_.end(), feature) == unsupported_.end())
      unsupported_.push_back(feature);
  }

  static std::string TranslatedFeature(const std::string& feature) {
    const std::size_t split = feature.find('\n');
    if (split == std::string::npos) return TranslateText(feature);
    return FillPlaceholders(TranslateText(feature.substr(0, split)), {feature.substr(split + 1)});
  }

  // The zero omission and notation letters of a format parameter (before its X).
  void CheckFormat(std::string_view letters) {
    letters = letters.substr(0, letters.find('X'));
    if (letters.find('T') != std::string_view::npos) Unsupported("$GBRFEATTRAILING");
    if (letters.find('I') != std::string_view::npos) Unsupported("$GBRFEATINCREMENTAL");
  }

  // "SRX<n>Y<m>I<step>J<step>": more than one copy is not made.
  void CheckStepAndRepeat(std::string_view text) {
    const auto count = [&](char letter) {
      const std::size_t at = text.find(letter);
      return at == std::string_view::npos ? 1LL : ParseLeadingInt(text.substr(at + 1, 9));
    };
    const long long copies = count('X') * count('Y');
    if (copies > 1) Unsupported("$GBRFEATSTEPREPEAT", std::to_string(copies));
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
        {"AM", kMacroDefinition}, {"AS", kAxisSelect},
    };
    for (const Entry& e : kEntries)
      if (StartsWith(text, e.prefix)) return e.code;
    return kUnknownParameter;
  }

  void Parameter(const std::string& text) {
    const int code = ParameterCodeOf(text);
    if (code != kUnknownParameter) understood_ = true;
    switch (code) {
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
        macro->name = text.substr(2, text.size() > 2 ? text.size() - 2 : 0);
        macro_ = macro.get();
        macros_.push_back(std::move(macro));
        mode_ = kMacroLines;
        break;
      }
      case kNegativeImage: Unsupported("$GBRFEATNEGATIVE"); break;
      case kImageRotation:
      case kOffset:
      case kScaleFactor:
      case kMirror:
      case kAxisSelect: ImageParameter(code, text); break;
      default:  // positive image, names, attributes
        if (StartsWith(text, "SR")) CheckStepAndRepeat(std::string_view(text).substr(2));
        if (StartsWith(text, "AB")) Unsupported("$GBRFEATBLOCKAPERTURE");
        if (StartsWith(text, "LM") && !IsBlock(text, "LMN")) Unsupported("$GBRFEATMIRRORED");
        if (StartsWith(text, "LR") && ValueAfter(text, 'R', 0) != 0) Unsupported("$GBRFEATROTATED");
        if (StartsWith(text, "LS") && ValueAfter(text, 'S', 1) != 1) Unsupported("$GBRFEATSCALED");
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
      macroName = std::string(rest.substr(0, end));
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    std::vector<double> parameters;
    bool tooManyParameters = false;
    while (!rest.empty()) {
      if (parameters.size() >= static_cast<std::size_t>(kMaxApertureParameters)) {
        tooManyParameters = true;
        break;
      }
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
        messages_.Warning(FillPlaceholders(TranslateText("$GBRAPERTURENUMBER"),
                                           {std::to_string(kMaxToolNumber), std::to_string(dcode)}),
                          path_);
      apertureWarningShown_ = true;
      return;
    }
    if (tooManyParameters) NoteOnce(tooManyParameters_, static_cast<int>(dcode));
    auto a = std::make_unique<Gm2DAttribute>();
    a->DCode = static_cast<int>(dcode);
    for (std::size_t i = 0; i < 5 && i < parameters.size(); ++i) a->Params[i] = parameters[i];
    if (standard) {
      a->Shape = shape;
      // Anything more than a plain circle, rectangle or oval is flashed as parts.
      const bool hole = (shape == kAperturePolygon ? a->Params[3] : a->Params[shape == kApertureCircle ? 1 : 2]) > 0;
      if (hole || shape == kAperturePolygon) {
        bool holeFits = true, cut = false;
        std::vector<Gm2DFlashPart> parts = StandardApertureParts(shape, a->Params, holeFits, &cut);
        if (!holeFits) holeTooBig_.push_back(static_cast<int>(dcode));
        if (cut) NoteOnce(shapesCut_, static_cast<int>(dcode));
        if (!budget_.Take(PointsOf(parts))) {
          parts.clear();
          NoteBudgetSpent(static_cast<int>(dcode));
        }
        a->Parts = std::make_shared<const std::vector<Gm2DFlashPart>>(std::move(parts));
      }
    } else if (const GerberMacro* macro = FindMacro(macroName)) {
      a->Shape = kApertureMacro;
      a->Parts = MacroShape(*macro, std::move(parameters), static_cast<int>(dcode));
    }
    drawing_->Attributes->SetAt(static_cast<int>(dcode), std::move(a));
  }

  void NoteBudgetSpent(int dcode) {
    if (budgetSpentAt_ == 0) budgetSpentAt_ = dcode;
  }

  // What a flash of a macro aperture draws. Apertures of the same macro, unit and
  // parameters share one shape, worked out once; every shape worked out takes its
  // points from the file's budget, and once that is spent no more are worked out.
  std::shared_ptr<const std::vector<Gm2DFlashPart>> MacroShape(const GerberMacro& macro, std::vector<double> parameters,
                                                               int dcode) {
    auto key = std::make_tuple(&macro, apertureUnit_, std::move(parameters));
    if (const auto found = macroShapes_.find(key); found != macroShapes_.end()) {
      if (!found->second.complete) NoteOnce(tooEntangled_, dcode);
      if (found->second.cut) NoteOnce(shapesCut_, dcode);
      if (found->second.spent) NoteBudgetSpent(dcode);
      return found->second.parts;
    }
    MacroShapeMade made;
    std::vector<Gm2DFlashPart> parts;
    // The parameters are held as the key: they take from the budget too.
    if (budget_.Take(std::get<2>(key).size())) {
      MacroFaults faults;
      const std::vector<Gm2DAttribute::Primitive> primitives =
          InstantiateMacro(macro, std::get<2>(key), apertureUnit_, faults);
      std::size_t values = 0;
      for (const Gm2DAttribute::Primitive& p : primitives) values += p.values.size();
      if (budget_.Take(values)) parts = MacroParts(primitives, made.complete, budget_, made.cut);
      if (!faults.expression.empty() && macroExpressionFault_.second.empty())
        macroExpressionFault_ = {macro.name, faults.expression};
      if (!faults.primitive.empty() && macroPrimitiveFault_.second.empty())
        macroPrimitiveFault_ = {macro.name, faults.primitive};
    }
    made.spent = budget_.spent;
    if (made.spent) parts.clear();
    if (!made.complete) NoteOnce(tooEntangled_, dcode);
    if (made.cut) NoteOnce(shapesCut_, dcode);
    if (made.spent) NoteBudgetSpent(dcode);
    made.parts = std::make_shared<const std::vector<Gm2DFlashPart>>(std::move(parts));
    if (!made.spent) macroShapes_.emplace(std::move(key), made);
    return made.parts;
  }

  // ---- command blocks ------------------------------------------------------

  // One command block; true when it ends the file.
  bool CommandBlock(const std::string& block) {
    if (block.empty()) return false;
    if (IsBlock(block, "M00") || IsBlock(block, "M02")) {
      understood_ = true;
      return true;
    }
    GerberCommand command;
    if (!ParseCommand(block, modal_, command)) return false;
    if (command.unreadableField) {
      NoteUnreadableNumber(block, command);
      return false;
    }
    if (LooksLikeCommand(block)) understood_ = true;
    // Coordinates are whole numbers in the file's format: a decimal point ends them.
    if (block.find('.') != std::string::npos) Unsupported("$GBRFEATDECIMAL");
    if (command.G == 91) Unsupported("$GBRFEATINCREMENTAL");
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
      if (!Room(1)) return;
      auto s = std::make_unique<Gm2DSegment>();
      s->Start = {currentX_, currentY_, 0, 0};
      s->End = {x, y, 0, 0};
      AddToRegion(std::move(s));
      return;
    }
    if (polarity_ == 0) unsubtractedClear_ = true;  // clear draws stay copper
    // Any aperture but a circle is carried along the draw: the shape it sweeps.
    if (const Gm2DAttribute* a = drawing_->AttributeAt(aperture_); a && a->Shape != kApertureCircle) {
      polyline_ = nullptr;
      if (SweepAllowed(*a)) Sweep(ApertureOutline(*a), {currentX_, currentY_}, {x, y});
      return;
    }
    if (!polyline_) {
      if (!ApertureDefined()) {
        // a draw without one is kept but never written
      } else if (const Gm2DAttribute* a = drawing_->AttributeAt(aperture_); a && a->Params[1] > 0) {
        NoteOnce(holeDraws_, aperture_);  // a round aperture's hole is not carried along
      }
    }
    if (!polyline_) {
      if (!Room(1)) return;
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
    if (!Room(1)) return;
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
      return;
    }
    if (polarity_ == 0) unsubtractedClear_ = true;
    if (const Gm2DAttribute* a = drawing_->AttributeAt(aperture_); a && a->Shape != kApertureCircle) {
      // Carried along the arc chord by chord, the outline worked out once.
      if (!SweepAllowed(*a)) return;
      const std::vector<ShapePoint> outline = ApertureOutline(*a);
      double sweep = arc->EndAngle - arc->StartAngle;
      const int steps = std::clamp(static_cast<int>(std::ceil(std::fabs(sweep) / kSweepChordAngle)), 1, 3600);
      // Each chord makes an area and at most an edge for every point of both ends.
      if (!Room(static_cast<std::size_t>(steps) * (1 + 2 * outline.size()))) return;
      Point2 from{start.x, start.y};
      for (int k = 1; k <= steps; ++k) {
        const double t = arc->StartAngle + sweep * k / steps;
        const Point2 to =
            k == steps ? end : Point2{centre.x + arc->Radius * std::cos(t), centre.y + arc->Radius * std::sin(t)};
        Sweep(outline, from, to);
        from = to;
      }
      return;
    }
    if (ApertureDefined())
      if (const Gm2DAttribute* a = drawing_->AttributeAt(aperture_); a && a->Params[1] > 0)
        NoteOnce(holeDraws_, aperture_);
    drawing_->Add(std::move(arc));
  }

  // Whether the aperture can be carried along a draw: macro apertures are not (the
  // format does not allow them in draws), and a hole is not carried along.
  bool SweepAllowed(const Gm2DAttribute& a) {
    if (a.Shape == kApertureMacro) {
      NoteOnce(macroDraws_, aperture_);
      return false;
    }
    if (a.Params[a.Shape == kAperturePolygon ? 3 : 2] > 0) NoteOnce(holeDraws_, aperture_);
    return true;
  }

  // The area a rectangle, obround or polygon of this outline (about its centre)
  // covers as it moves from one point to the next: the convex hull of the shape at
  // both ends.
  void Sweep(const std::vector<ShapePoint>& outline, Point2 from, Point2 to) {
    if (outline.size() < 3 || !Room(1 + 2 * outline.size())) return;
    std::vector<ShapePoint> points;
    points.reserve(2 * outline.size());
    for (const ShapePoint& p : outline) {
      points.push_back({from.x + p.x, from.y + p.y});
      points.push_back({to.x + p.x, to.y + p.y});
    }
    const std::vector<ShapePoint> hull = ConvexHull(std::move(points));
    std::vector<Point2> corners;
    for (const ShapePoint& p : hull) corners.push_back({p.x, p.y});
    if (corners.size() >= 3) AddOutlineArea(*drawing_, corners, true, aperture_);
  }

  static void NoteOnce(std::vector<int>& codes, int code) {
    if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
  }

  void Flash(double x, double y) {
    if (!ApertureDefined()) return;
    const Gm2DAttribute* a = drawing_->AttributeAt(aperture_);
    const bool dark = polarity_ != 0;
    const double p1 = a->Params[0], p2 = a->Params[1];
    if (a->Parts || a->Shape == kApertureMacro || a->Shape == kAperturePolygon) {
      if (!a->Parts) return;
      const std::vector<Gm2DFlashPart>& parts = *a->Parts;
      if (!Room(parts.size() + PointsOf(parts))) return;
      if (a->Shape == kApertureMacro) {
        // Macro flashes are always dark.
        if (!dark) unsubtractedClear_ = true;
        FlashParts(*drawing_, parts, x, y, aperture_, true);
        return;
      }
      // A polygon or an aperture with a hole takes the polarity: a clear one is cut
      // out of the dark area it lies in, whole, and its hole, where that area's copper
      // stays, is flashed dark after it. Where no dark area holds it, the clear shape
      // is taken as copper (and told), the hole within it too.
      std::vector<Gm2DFlashPart> outlines, holes;
      for (const Gm2DFlashPart& part : parts) {
        if (part.loops.empty()) continue;
        outlines.push_back({{part.loops.front()}});
        for (std::size_t k = 1; k < part.loops.size(); ++k) holes.push_back({{part.loops[k]}});
      }
      const int before = drawing_->GetEntityCount();
      FlashParts(*drawing_, dark ? parts : outlines, x, y, aperture_, dark);
      for (int k = before + 1; k <= drawing_->GetEntityCount(); ++k)
        if (Gm2DEntity* made = drawing_->EntityAt(k); made && !made->Parent) made->Polarity = polarity_;
      if (!dark) FlashParts(*drawing_, holes, x, y, aperture_, true);
      return;
    }
    if (!Room(1)) return;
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
      default: return;
    }
    shape->Aperture = aperture_;
    shape->Polarity = polarity_;
    shape->Solid = dark ? 1 : 0;
    drawing_->Add(std::move(shape));
  }

  std::istream& in_;
  const std::string& path_;
  Messages& messages_;
  const ImportProgress& progress_;
  const long long maxBytes_, maxOperations_, maxEntities_;
  bool entityBound_ = false;  // a block would have made more entities than the bound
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
  bool anyBlock_ = false;                     // a block ended by "*" was read
  long long line_ = 1, blockLine_ = 1;        // the line read, and the one the block began on
  long long unreadableBlocks_ = 0;            // blocks left out for a number no field holds
  std::vector<std::string> unreadableFirst_;  // the first: line, block, digits, field
  bool ended_ = false;                        // M02 (or M00) was read
  bool cutAtBound_ = false;                   // reading stopped at a bound of read_limits.h
  bool openRegion_ = false;                   // a region without its G37 was left out
  int undefinedUses_ = 0;
  std::vector<int> undefinedApertures_;   // the first few, for the message
  std::vector<std::string> unsupported_;  // parts of the format not followed, in order met
  bool understood_ = false;               // a block of the format was read
  std::string refusal_;                   // why the file cannot be taken
  // The image commands.
  double scale_ = 1, offsetA_ = 0, offsetB_ = 0;
  bool mirrorA_ = false, mirrorB_ = false, axesSwapped_ = false;
  int rotation_ = 0;  // quarter turns counter-clockwise
  // Faults told once per file.
  std::pair<std::string, std::string> macroExpressionFault_, macroPrimitiveFault_;  // macro, text
  std::vector<int> holeTooBig_, holeDraws_, macroDraws_, tooEntangled_, tooManyParameters_, shapesCut_;
  int budgetSpentAt_ = 0;
  long long maxAperturePoints_ = 0;  // the first aperture whose shape the point budget did not hold
  // What the shapes of the apertures may cost, and the shapes of macros worked out.
  ApertureBudget budget_;
  struct MacroShapeMade {
    std::shared_ptr<const std::vector<Gm2DFlashPart>> parts;
    bool complete = true, cut = false, spent = false;
  };
  std::map<std::tuple<const GerberMacro*, double, std::vector<double>>, MacroShapeMade> macroShapes_;
  int entangledRegions_ = 0;
  int selfCrossing_ = 0;
  ShapePoint selfCrossingAt_;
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
  Rs274xReader reader(in, scale, path, messages, maxGerberBytes, maxGerberOperations, maxGerberEntities,
                      maxGerberAperturePoints, maxGerberShapeWork, *progress);
  reader.Read();
  // A read its caller stopped takes nothing and says nothing more.
  if (progress->Stopped()) return false;
  if (!reader.Refusal().empty()) {
    messages.Error(reader.Refusal(), path);
    return false;
  }
  if (!reader.Understood()) {
    messages.Error(FillPlaceholders(TranslateText("$GBRNOTGERBER"), {path}), path);
    return false;
  }
  static const double kNoOrigin[3] = {0, 0, 0};
  AddDrawingLayer(reader.Finish(), 1, path, kNoOrigin);
  if (!progress->Report(ImportStep::Reading, 1)) return false;
  WiringDrawing()->FillAreas();
  return progress->Report(ImportStep::Reading, 1);
}
