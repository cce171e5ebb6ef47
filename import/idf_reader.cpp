#include "import/idf_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "import/idf_areas.h"
#include "import/idf_data.h"
#include "model/buffered_file.h"
#include "model/host.h"
#include "model/number_format.h"
#include "model/text_file.h"
#include "model/told_list.h"
#include "model/user_file.h"

namespace {

constexpr int kBlockSize = 65536;
// IDF files are a few megabytes at most; anything far larger is not one.
constexpr std::int64_t kMaxFileBytes = 256LL << 20;
constexpr std::size_t kMaxTokenBytes = 999;
constexpr double kThou = 0.0254;  // mm per thou
// Lengths and angles beyond this are not from a board; they are read as 0, so that
// sums and differences of them stay finite.
constexpr double kLargestNumber = 1e12;
// Lines between two reports of progress.
constexpr long long kLinesPerReport = 4096;
// Bytes read and decoded between two reports.
constexpr std::size_t kPieceBytes = 1 << 20;
// The shares of the reading that the file's bytes and their decoding take; the
// parsing takes the rest.
constexpr double kBytesShare = 0.1;
constexpr double kTextShare = 0.3;

enum SectionCode : int {
  kOtherSection = 0,
  kBoardOutline = 1,
  kPlacement = 3,
  kElectrical = 4,
  kDrilledHoles = 5,
  kHeader = 6,
  kMechanical = 7,
  kArea = 8,  // other outlines, routing and placement outlines and keep-outs, regions
};

SectionCode CodeOf(std::string_view key) {
  if (key == ".BOARD_OUTLINE") return kBoardOutline;
  if (key == ".PLACEMENT") return kPlacement;
  if (key == ".ELECTRICAL") return kElectrical;
  if (key == ".DRILLED_HOLES") return kDrilledHoles;
  if (key == ".HEADER") return kHeader;
  if (key == ".MECHANICAL") return kMechanical;
  if (IdfAreaReader::IsAreaSection(key)) return kArea;
  return kOtherSection;
}

// Drops the bytes of a UTF-8 sequence that a cut left incomplete at the end.
void TrimPartialUtf8(std::string& text) {
  std::size_t start = text.size();
  while (start > 0 && (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80) --start;
  if (start == 0) return;
  const unsigned char lead = static_cast<unsigned char>(text[start - 1]);
  const std::size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (text.size() - (start - 1) < need) text.resize(start - 1);
}

// Fields 0 to 5 of a line: separated by runs of blanks and tabs outside double
// quotes; a double quote switches quoting and is dropped; a field keeps at most 999
// bytes. Missing fields are empty.
constexpr int kFieldsKept = 6;
struct Fields {
  std::array<std::string, kFieldsKept> f;
  int count = 0;  // tokens on the line (0: a blank line)
  const std::string& operator[](int n) const { return f[n]; }
};

Fields SplitFields(std::string_view line) {
  Fields out;
  std::string overflow;  // tokens after the sixth are only counted
  std::string* token = nullptr;
  bool quoted = false, cut = false;
  for (char c : line) {
    if (!quoted && (c == ' ' || c == '\t')) {
      if (token && cut) TrimPartialUtf8(*token);
      token = nullptr;
      continue;
    }
    if (!token) {
      overflow.clear();
      token = out.count < kFieldsKept ? &out.f[out.count] : &overflow;
      ++out.count;
      cut = false;
    }
    if (c == '"') {
      quoted = !quoted;
    } else if (token->size() < kMaxTokenBytes) {
      token->push_back(c);
    } else {
      cut = true;
    }
  }
  if (token && cut) TrimPartialUtf8(*token);
  return out;
}

// The lines of the text: up to the next line feed, carriage returns dropped.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : text_(text) {}
  bool Next(std::string& line) {
    if (pos_ >= text_.size()) return false;
    ++number_;
    std::size_t end = text_.find('\n', pos_);
    if (end == std::string_view::npos) end = text_.size();
    line.clear();
    for (std::size_t i = pos_; i < end; ++i) {
      if (text_[i] != '\r') line.push_back(text_[i]);
    }
    pos_ = end + 1;
    return true;
  }
  // The number of the line Next gave last, from 1.
  long long Number() const { return number_; }
  // The share of the text read, from 0 to 1.
  double Done() const { return text_.empty() ? 1.0 : static_cast<double>(std::min(pos_, text_.size())) / text_.size(); }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  long long number_ = 0;
};

// Thrown when a number of the board's shape or of a placement cannot be read: the
// file is not taken at all rather than taken with a point or a part missing.
struct UnreadableNumber {
  long long line;
  std::string text;
};
// Thrown when whoever waits for the import asks it to stop.
struct StopAsked {};

bool IsComment(const Fields& fields) { return fields.count > 0 && !fields[0].empty() && fields[0][0] == '#'; }

std::string BlanksToUnderscores(std::string text) {
  for (char& c : text) {
    if (c == ' ') c = '_';
  }
  return text;
}

class IdfParser {
 public:
  IdfParser(IdfData& idf, const std::string& fileName, Messages& messages, const ImportProgress& progress)
      : idf_(idf), fileName_(fileName), messages_(messages), progress_(progress) {}

  // False when the file stopped at a number that cannot be read (said in the
  // messages); the data may then hold part of the file.
  bool Parse(std::string_view text) {
    LineReader lines(text);
    lines_ = &lines;
    try {
      ParseLines(lines);
    } catch (const StopAsked&) {
      return false;
    } catch (const UnreadableNumber& bad) {
      messages_.Error(FillPlaceholders(TranslateText("$IDFBADNUMBER"), {fileName_, std::to_string(bad.line), bad.text}),
                      fileName_);
      return false;
    }
    Report();
    return true;
  }

 private:
  void ParseLines(LineReader& lines) {
    std::string line;
    bool pending = false;  // `line` already holds the next section line
    while (pending || NextLine(lines, line)) {
      pending = false;
      const Fields fields = SplitFields(line);
      if (fields.count == 0 || fields[0].empty() || IsComment(fields)) continue;
      const std::string& key = fields[0];
      LogTrace("StartKey = " + key);
      // Only section keywords open sections; a stray line between sections is skipped
      // alone instead of swallowing the rest of the file.
      if (key[0] != '.') continue;
      if (CodeOf(key) == kOtherSection) TellSkippedSection(key, lines.Number());
      if (CodeOf(key) == kArea) areas_.Start(key, fields[1], lines.Number());
      pending = ReadSection(CodeOf(key), key, lines, line);
    }
  }

  struct LibPoint {
    double x, y, angle;
  };

  // The next line; every few thousand lines the progress is told how far the reading
  // has come, and a stop asked for ends the reading.
  bool NextLine(LineReader& lines, std::string& line) {
    if (lines.Number() % kLinesPerReport == 0 &&
        !progress_.Report(ImportStep::Reading, kTextShare + (1 - kTextShare) * lines.Done()))
      throw StopAsked{};
    return lines.Next(line);
  }

  // Reads the records of one section up to its end line. True when the section ended
  // at the line of another section instead, which `line` then holds.
  bool ReadSection(SectionCode code, const std::string& key, LineReader& lines, std::string& line) {
    const std::string endKey = ".END_" + key.substr(1);
    StartSection(code);
    int record = 0;
    bool interrupted = false;
    while (NextLine(lines, line)) {
      const Fields fields = SplitFields(line);
      if (fields.count == 0 || IsComment(fields)) continue;
      if (fields[0] == endKey) {
        EndSection(code);
        return false;
      }
      if (CodeOf(fields[0]) != kOtherSection) {
        interrupted = true;
        break;
      }
      if (code != kOtherSection) Record(code, record++, fields);
    }
    EndSection(code);
    // Each kind of section is told once, however many of its sections lack an end line.
    if (code != kOtherSection && std::find(unterminated_.begin(), unterminated_.end(), key) == unterminated_.end())
      unterminated_.push_back(key);
    return interrupted;
  }

  void StartSection(SectionCode code) {
    loopOfLabel_.clear();
    lastLabel_ = -1;
    sectionLine_ = lines_->Number();
    loopsBefore_ = idf_.IdfOutlineX.size();
    havePlacementHead_ = false;
    libFront_.clear();
    libBack_.clear();
  }

  void EndSection(SectionCode code) {
    if (code == kArea) areas_.End();
    if (code == kBoardOutline) PutOutlineFirst();
    if (code == kPlacement && havePlacementHead_) ++halfPlacements_;
    if ((code == kElectrical || code == kMechanical) && !idf_.IdfLibPointCount.empty()) {
      // Points with loop label 1 go in front of the outline, last read first.
      for (auto it = libFront_.rbegin(); it != libFront_.rend(); ++it) AddLibPoint(*it);
      for (const LibPoint& p : libBack_) AddLibPoint(p);
      idf_.IdfLibPointCount.back() += static_cast<int>(libFront_.size() + libBack_.size());
    }
    havePlacementHead_ = false;
    libFront_.clear();
    libBack_.clear();
  }

  void Record(SectionCode code, int i, const Fields& f) {
    switch (code) {
      case kHeader:
        if (i == 0) {
          headerKind_ = f[0];
          if (headerKind_ == "PANEL_FILE")
            panelLine_ = FillPlaceholders(TranslateText("$IDFLINE"), {std::to_string(lines_->Number()), RecordText(f)});
        }
        if (i == 1) {
          headerUnits_ = !f[1].empty();
          SetUnits(f[1]);
        }
        break;
      case kBoardOutline:
        if (i == 0) {
          idf_.IdfBoardThickness = Length(f[0]);
          // A board of no thickness would give the board layers of less than none.
          if (!(idf_.IdfBoardThickness > 0) && thinBoard_.empty()) {
            const double value = ParseLeadingReal(f[0]);
            thinBoard_ = std::isfinite(value) ? FormatText("%g mm", value * unit_) : "\"" + f[0] + "\"";
          }
        } else {
          OutlineRecord(f);
        }
        break;
      case kPlacement: PlacementRecord(i, f); break;
      case kElectrical:
      case kMechanical: LibraryRecord(code, i, f); break;
      case kArea:
        areas_.Record(std::vector<std::string>(f.f.begin(), f.f.end()), f.count, RecordText(f), lines_->Number(),
                      unit_);
        break;
      case kDrilledHoles: {
        const double diameter = ShapeLength(f[0]), x = ShapeLength(f[1]), y = ShapeLength(f[2]);
        idf_.IdfHoleDiameter.push_back(diameter);
        idf_.IdfHoleX.push_back(x);
        idf_.IdfHoleY.push_back(y);
        break;
      }
      default: break;
    }
  }

  void OutlineRecord(const Fields& f) {
    long long label = -1;
    if (!ParseInt(f[0], label) || label < 0) {
      ++badLabels_;
      return;
    }
    // Labels name loops: a label seen before in this section continues its loop (told
    // when another loop came between, since a loop's points follow each other); a new
    // one continues the loop of that number read earlier, or starts a new loop (also
    // when labels skip numbers, so that no loop is lost).
    auto found = loopOfLabel_.find(label);
    std::size_t loop;
    if (found != loopOfLabel_.end()) {
      loop = found->second;
      if (label != lastLabel_ && ++interleavedCount_ <= static_cast<int>(kToldItems))
        interleavedLines_.push_back(
            FillPlaceholders(TranslateText("$IDFLINE"), {std::to_string(lines_->Number()), RecordText(f)}));
    } else {
      loop = static_cast<std::size_t>(label) < loopsBefore_ ? static_cast<std::size_t>(label) : idf_.IdfOutlineX.size();
      if (loop == idf_.IdfOutlineX.size()) {
        idf_.IdfOutlineX.emplace_back();
        idf_.IdfOutlineY.emplace_back();
        idf_.IdfOutlineAngle.emplace_back();
        idf_.IdfOutlineLine.resize(loop + 1, 0);
        idf_.IdfOutlineLine[loop] = lines_->Number();
      }
      loopOfLabel_[label] = loop;
    }
    lastLabel_ = label;
    const double x = ShapeLength(f[1]), y = ShapeLength(f[2]), angle = ShapeNumber(f[3]);
    CheckAngle(angle, f);
    idf_.IdfOutlineX[loop].push_back(x);
    idf_.IdfOutlineY[loop].push_back(y);
    idf_.IdfOutlineAngle[loop].push_back(angle);
  }

  // Loop 0 is the board's outline and the others its cut-outs, whatever order the file
  // writes them in: the outline's loop moves to the front of those this section read.
  // A section of loops none of which is loop 0 has no board outline, which refuses the
  // file.
  void PutOutlineFirst() {
    if (loopsBefore_ > 0 || loopOfLabel_.empty()) return;
    const auto outline = loopOfLabel_.find(0);
    if (outline == loopOfLabel_.end()) {
      std::string labels;
      for (const auto& [label, loop] : loopOfLabel_) labels += (labels.empty() ? "" : ", ") + std::to_string(label);
      noOutlineLoop_ = FillPlaceholders(TranslateText("$IDFLOOPLABELS"), {std::to_string(sectionLine_), labels});
      return;
    }
    const std::size_t at = outline->second;
    if (at == 0) return;
    const auto toFront = [at](auto& loops) { std::rotate(loops.begin(), loops.begin() + at, loops.begin() + at + 1); };
    toFront(idf_.IdfOutlineX), toFront(idf_.IdfOutlineY), toFront(idf_.IdfOutlineAngle), toFront(idf_.IdfOutlineLine);
    for (auto& entry : loopOfLabel_) {
      if (entry.second < at) ++entry.second;
    }
    outline->second = 0;
  }

  void PlacementRecord(int i, const Fields& f) {
    if (!havePlacementHead_) {
      placementHead_ = {BlanksToUnderscores(f[0]), f[1], f[2]};
      placementLine_ = lines_->Number();
      havePlacementHead_ = true;
      return;
    }
    havePlacementHead_ = false;
    const double x = ShapeLength(f[0]), y = ShapeLength(f[1]);
    double offset = 0, rotation = 0;
    int side = IdfData::kTop;
    std::string status;
    if (IsSide(f[4])) {
      offset = ShapeLength(f[2]);
      rotation = ShapeNumber(f[3]);
      side = SideOf(f[4]);
      status = f[5];
    } else if (IsSide(f[3])) {
      // The short record without a mounting offset.
      rotation = ShapeNumber(f[2]);
      side = SideOf(f[3]);
      status = f[4];
    } else {
      ++sidelessPlacements_;
      status = "PLACED";  // told as sideless already
    }
    if (!TakeStatus(status, f)) return;
    idf_.IdfPlacePackage.push_back(placementHead_[0]);
    idf_.IdfPlacePartNumber.push_back(placementHead_[1]);
    idf_.IdfPlaceRefDes.push_back(placementHead_[2]);
    idf_.IdfPlaceX.push_back(x);
    idf_.IdfPlaceY.push_back(y);
    idf_.IdfPlaceOffset.push_back(offset);
    idf_.IdfPlaceRotation.push_back(rotation);
    idf_.IdfPlaceSide.push_back(side);
    idf_.IdfPlaceLine.push_back(placementLine_);
  }

  // Notes hold no board shape, hole or part, and are skipped without a word; a section
  // the format does not define, or a panel's section in a board or library file, is
  // told by line.
  void TellSkippedSection(const std::string& key, long long line) {
    const bool panel = key == ".PANEL_OUTLINE" || key == ".BOARD_PLACEMENT";
    if (panel && headerKind_ == "PANEL_FILE") return;
    if (key == ".NOTES") return;
    if (++sectionCount_ <= static_cast<int>(kToldItems))
      sectionLines_.push_back(FillPlaceholders(TranslateText("$IDFLINE"), {std::to_string(line), key}));
  }

  // Whether a placement with this status goes on the board: PLACED, ECAD and MCAD
  // do; UNPLACED has no valid position and stays off, which is told; any other
  // status (or none) is placed and told, since the file means some position.
  bool TakeStatus(const std::string& status, const Fields& f) {
    if (status == "PLACED" || status == "ECAD" || status == "MCAD") return true;
    const bool unplaced = status == "UNPLACED";
    if (++statusCount_ <= static_cast<int>(kToldItems))
      statusLines_.push_back(FillPlaceholders(TranslateText(unplaced ? "$IDFUNPLACED" : "$IDFSTATUSUNKNOWN"),
                                              {std::to_string(lines_->Number()), placementHead_[2], RecordText(f)}));
    return !unplaced;
  }

  // A record as the messages name it: its fields joined by blanks.
  static std::string RecordText(const Fields& f) {
    std::string text;
    for (int i = 0; i < std::min(f.count, kFieldsKept); ++i) text += (i ? " " : "") + f[i];
    return text;
  }

  // An included angle beyond a full turn draws no arc: the point is joined straight,
  // which is told with its line.
  void CheckAngle(double angle, const Fields& f) {
    if (std::fabs(angle) <= 360 || ++angleCount_ > static_cast<int>(kToldItems)) return;
    angleLines_.push_back(
        FillPlaceholders(TranslateText("$IDFLINE"), {std::to_string(lines_->Number()), RecordText(f)}));
  }

  void LibraryRecord(SectionCode code, int i, const Fields& f) {
    if (i == 0) {
      idf_.IdfLibName.push_back(BlanksToUnderscores(f[0]));
      idf_.IdfLibPartNumber.push_back(f[1]);
      idf_.IdfLibUnits.push_back(f[2]);
      idf_.IdfLibKind.push_back(code == kElectrical ? "ELECTRICAL" : "MECHANICAL");
      SetUnits(f[2]);
      idf_.IdfLibHeight.push_back(Length(f[3]));
      idf_.IdfLibPointCount.push_back(0);
      return;
    }
    if (idf_.IdfLibPointCount.empty() || f[0].empty()) return;
    if (f[0] == "PROP") {
      // Kept with their outline; the operating power becomes the heat of the parts
      // placed from it, and each value is told with its line.
      const int library = static_cast<int>(idf_.IdfLibName.size()) - 1;
      idf_.IdfLibProperties.push_back({library, f[1], f[2], lines_->Number()});
      double watts = 0;
      if (f[1] == "POWER_OPR" && ++powerCount_ <= static_cast<int>(kToldItems))
        powerLines_.push_back(FillPlaceholders(
            TranslateText(ParseOperatingPower(f[2], watts) ? "$IDFPOWERLINE" : "$IDFPOWERBADLINE"),
            {std::to_string(lines_->Number()), idf_.IdfLibName[library], idf_.IdfLibPartNumber[library], f[2]}));
      return;
    }
    const LibPoint point{Length(f[1]), Length(f[2]), Number(f[3])};
    CheckAngle(point.angle, f);
    if (f[0][0] == '0') {
      libBack_.push_back(point);
    } else if (f[0][0] == '1') {
      // A clockwise loop is stored in reverse order; its closing circle point stays last.
      (std::fabs(point.angle) == 360 ? libBack_ : libFront_).push_back(point);
    }
    // Other lines of an outline section are properties.
  }

  void AddLibPoint(const LibPoint& p) {
    idf_.IdfLibX.push_back(p.x);
    idf_.IdfLibY.push_back(p.y);
    idf_.IdfLibAngle.push_back(p.angle);
  }

  void SetUnits(const std::string& units) {
    if (units.empty()) {
      ++missingUnits_;
    } else if (units == "MM") {
      unit_ = 1.0;
    } else if (units == "THOU") {
      unit_ = kThou;
    } else if (unknownUnits_.empty()) {
      unknownUnits_ = units;
    }
  }

  static bool IsSide(const std::string& word) { return word == "TOP" || word == "BOTTOM"; }
  static int SideOf(const std::string& word) { return word == "TOP" ? IdfData::kTop : IdfData::kBottom; }

  double Number(const std::string& field) {
    const double value = ParseLeadingReal(field);
    if (std::isfinite(value) && std::fabs(value) <= kLargestNumber) return value;
    ++badNumbers_;
    return 0;
  }
  double Length(const std::string& field) { return Number(field) * unit_; }
  // A number of the board's outline, a hole or a placement: the whole field must be
  // one, or the file stops here.
  double ShapeNumber(const std::string& field) {
    double value = 0;
    if (!ParseReal(field, value)) throw UnreadableNumber{lines_->Number(), field};
    return Number(field);
  }
  double ShapeLength(const std::string& field) { return ShapeNumber(field) * unit_; }

  void Report() {
    if (!panelLine_.empty())
      messages_.Error(FillPlaceholders(TranslateText("$IDFPANELFILE"), {fileName_, panelLine_}), fileName_);
    if (!noOutlineLoop_.empty())
      messages_.Error(FillPlaceholders(TranslateText("$IDFNOLOOPZERO"), {fileName_, noOutlineLoop_}), fileName_);
    if (!interleavedLines_.empty())
      messages_.Warning(
          FillPlaceholders(TranslateText("$IDFLOOPSINTERLEAVED"),
                           {fileName_, ToldLines(interleavedLines_, static_cast<std::size_t>(interleavedCount_))}),
          fileName_);
    if (!thinBoard_.empty())
      messages_.Error(FillPlaceholders(TranslateText("$IDFTHINBOARD"), {fileName_, thinBoard_}), fileName_);
    if (badLabels_ > 0) {
      messages_.Warning(FillPlaceholders(TranslateText("$IDFBADLABELS"), {fileName_, std::to_string(badLabels_)}));
    }
    if (halfPlacements_ > 0) {
      messages_.Warning(FillPlaceholders(TranslateText("$IDFHALFPLACEMENT"), {fileName_}));
    }
    if (sidelessPlacements_ > 0) {
      messages_.Warning(
          FillPlaceholders(TranslateText("$IDFNOSIDE"), {fileName_, std::to_string(sidelessPlacements_)}));
    }
    if (badNumbers_ > 0) {
      messages_.Warning(FillPlaceholders(TranslateText("$IDFBADNUMBERS"),
                                         {fileName_, std::to_string(badNumbers_), FormatText("%g", kLargestNumber)}));
    }
    // A board or panel file gives its units in the second line of its header, a
    // library file in the first line of each outline; without them the lengths are
    // read as millimetres, which the user is told.
    const bool boardFile = headerKind_ == "BOARD_FILE" || headerKind_ == "PANEL_FILE";
    if ((boardFile && !headerUnits_) || missingUnits_ > 0) {
      messages_.Warning(FillPlaceholders(TranslateText("$IDFNOUNITS"), {fileName_}), fileName_);
    }
    if (!unknownUnits_.empty()) {
      messages_.Warning(FillPlaceholders(TranslateText("$IDFUNKNOWNUNITS"), {fileName_, unknownUnits_}));
    }
    if (!statusLines_.empty())
      messages_.Warning(FillPlaceholders(TranslateText("$IDFSTATUSES"),
                                         {fileName_, ToldLines(statusLines_, static_cast<std::size_t>(statusCount_))}),
                        fileName_);
    if (!sectionLines_.empty())
      messages_.Warning(
          FillPlaceholders(TranslateText("$IDFSKIPPEDSECTIONS"),
                           {fileName_, ToldLines(sectionLines_, static_cast<std::size_t>(sectionCount_))}),
          fileName_);
    if (!angleLines_.empty())
      messages_.Warning(FillPlaceholders(TranslateText("$IDFBADANGLES"),
                                         {fileName_, ToldLines(angleLines_, static_cast<std::size_t>(angleCount_))}),
                        fileName_);
    if (!areas_.Told().empty())
      messages_.Warning(
          FillPlaceholders(TranslateText("$IDFBADAREAS"), {fileName_, ToldLines(areas_.Told(), areas_.ToldCount())}),
          fileName_);
    if (!powerLines_.empty())
      messages_.Warning(FillPlaceholders(TranslateText("$IDFPOWERTAKEN"),
                                         {fileName_, std::to_string(powerCount_),
                                          ToldLines(powerLines_, static_cast<std::size_t>(powerCount_))}),
                        fileName_);
    for (const std::string& key : unterminated_) {
      messages_.Warning(FillPlaceholders(TranslateText("$IDFNOENDLINE"), {fileName_, key}));
    }
  }

  IdfData& idf_;
  std::string fileName_;
  Messages& messages_;
  const ImportProgress& progress_;
  double unit_ = 1.0;
  const LineReader* lines_ = nullptr;
  // Within a section.
  std::map<long long, std::size_t> loopOfLabel_;
  long long lastLabel_ = -1;   // the label of the last outline point
  long long sectionLine_ = 0;  // the section's line
  long long placementLine_ = 0;
  std::size_t loopsBefore_ = 0;
  bool havePlacementHead_ = false;
  std::array<std::string, 3> placementHead_;
  std::vector<LibPoint> libFront_, libBack_;
  // Faults found, reported once per kind at the end.
  int badLabels_ = 0;
  int halfPlacements_ = 0;
  int sidelessPlacements_ = 0;
  int badNumbers_ = 0;
  std::string unknownUnits_;
  std::string headerKind_;    // the first word of the header: BOARD_FILE, LIBRARY_FILE, ...
  bool headerUnits_ = false;  // the header named its units
  int missingUnits_ = 0;      // unit fields left empty
  std::vector<std::string> unterminated_;
  // Placements, points and sections told by line.
  std::vector<std::string> statusLines_, angleLines_, sectionLines_;
  int statusCount_ = 0, angleCount_ = 0, sectionCount_ = 0;
  IdfAreaReader areas_{idf_};
  std::vector<std::string> powerLines_;  // the first few POWER_OPR records
  int powerCount_ = 0;
  std::string thinBoard_;      // the board thickness, as the refusal names it
  std::string panelLine_;      // the header line of a panel file
  std::string noOutlineLoop_;  // the section line of a board outline without loop 0
  std::vector<std::string> interleavedLines_;
  int interleavedCount_ = 0;

 public:
  // No board can be built of the file: its board's thickness is not above zero, its
  // board outline section has no outline loop, or it is a panel file.
  bool Refused() const { return !thinBoard_.empty() || !panelLine_.empty() || !noOutlineLoop_.empty(); }
};

}  // namespace

bool ParseIdfText(IdfData& idf, std::string_view text, const std::string& fileName, Messages& messages,
                  const ImportProgress& progress) {
  IdfParser parser(idf, fileName, messages, progress);
  const bool read = parser.Parse(text);
  return read && !parser.Refused();
}

namespace {

// Parses into a copy, so that a refused file leaves the data as it was.
bool TakeIdfText(IdfData& idf, std::string_view text, const std::string& fileName, bool append, Messages& messages,
                 const ImportProgress& progress = NoImportProgress()) {
  IdfData read = idf;
  if (!append) read.ClearReadData();
  if (!ParseIdfText(read, text, fileName, messages, progress)) return false;
  idf = std::move(read);
  return true;
}

// The text of the file from its read position on, decoded to UTF-8 up to its first
// zero byte; read and decoded a piece at a time, so that whoever waits hears how far
// it has come. False when it was asked to stop.
bool ReadTextInPieces(CBufferedFile& file, int code, const ImportProgress& progress, std::string& text) {
  const std::int64_t total = std::max<std::int64_t>(1, file.Remaining());
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(file.Remaining()));
  while (file.Remaining() > 0) {
    const std::size_t at = bytes.size();
    bytes.resize(at + static_cast<std::size_t>(std::min<std::int64_t>(kPieceBytes, file.Remaining())));
    const std::int64_t got = file.Read(bytes.data() + at, static_cast<std::int64_t>(bytes.size() - at));
    bytes.resize(at + static_cast<std::size_t>(std::max<std::int64_t>(got, 0)));
    if (got <= 0) break;
    if (!progress.Report(ImportStep::Reading, kBytesShare * bytes.size() / total)) return false;
  }
  // Cut after a line feed, which is never a byte of a longer character in CP932 or
  // UTF-8, every piece decodes as it would within the whole.
  text.clear();
  for (std::size_t from = 0; from < bytes.size();) {
    std::size_t to = bytes.size();
    if (from + kPieceBytes < bytes.size()) {
      const std::size_t feed = bytes.find('\n', from + kPieceBytes);
      if (feed != std::string::npos) to = feed + 1;
    }
    text += DecodeToWideText(code, std::string_view(bytes).substr(from, to - from));
    from = to;
    const double decoded = static_cast<double>(from) / bytes.size();
    if (!progress.Report(ImportStep::Reading, kBytesShare + (kTextShare - kBytesShare) * decoded)) return false;
  }
  if (const auto zero = text.find('\0'); zero != std::string::npos) text.resize(zero);
  return true;
}

}  // namespace

bool ReadIdf(IdfData& idf, const std::string& path, bool append, Messages& messages, const ImportProgress& progress) {
  CBufferedFile file;
  // A file that is not there is named by the caller; anything else there is refused
  // with its reason.
  const auto refused = [&] {
    if (!file.OpenFoundNothing()) messages.Error(UserFileNotRead(path, file.OpenError()), path);
    return false;
  };
  if (!file.Open(path, 0, kBlockSize)) return refused();
  unsigned char head[3] = {0, 0, 0};
  const bool utf8 = file.Read(head, 3) == 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF;
  file.Close();
  if (!file.Open(path, utf8 ? 3 : 0, kBlockSize)) return refused();
  if (file.Size() > kMaxFileBytes) {
    messages.Error(FillPlaceholders(TranslateText("$IDFTOOLARGE"), {path, std::to_string(file.Size())}), path);
    return false;
  }
  if (utf8 && file.Size() > 3) file.Seek(3);
  LogTrace(FormatText("IDF size=%lld path=%s", static_cast<long long>(file.Size()), path.c_str()));
  std::string text;
  const bool read = ReadTextInPieces(file, utf8 ? kEncodingUtf8 : kEncodingAnsi, progress, text);
  file.Close();
  if (!read) return false;
  // Bytes the system could not read: what came before them is not the file.
  if (file.ReadFailed()) {
    messages.Error(UserFileNotRead(path, file.ReadFailureReason()), path);
    return false;
  }
  return TakeIdfText(idf, text, path, append, messages, progress);
}

bool ReadIdfBytes(IdfData& idf, std::string_view bytes, const std::string& name, bool append, Messages& messages) {
  const bool utf8 = bytes.substr(0, 3) == "\xEF\xBB\xBF";
  const std::string text = DecodeToWideText(utf8 ? kEncodingUtf8 : kEncodingAnsi, utf8 ? bytes.substr(3) : bytes);
  return TakeIdfText(idf, text, name, append, messages);
}
