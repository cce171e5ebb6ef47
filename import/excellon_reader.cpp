// Reading an Excellon drill file: every drilled hole becomes a circle of its tool's
// radius, in metres. Tool definitions of the header and of the body, tool comments,
// unit lines, absolute and incremental positions, zero sets (G93) and repeated holes
// (R) are understood. A slot, drilled (G85) or routed (M15 to M16 in route mode, along
// lines and arcs), becomes the path of the tool's centre with the tool's width: its
// area is the path's length times the width and the two half circles of its ends. Any
// other line that could change the holes is named in a message, and so is every line
// the reader had to read with a guess (a hole without a tool, a tool without a size, a
// header never closed, ...), with the guess it made.
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <istream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "import/gerber_import.h"
#include "import/drill_arc.h"
#include "import/excellon_lines.h"
#include "model/host.h"
#include "import/import_units.h"
#include "model/number_format.h"
#include "model/read_limits.h"
#include "model/told_list.h"
#include "model/user_file.h"

namespace {

constexpr std::size_t kMaxLine = 1022;
// The reader tells how far it has come after this many bytes.
constexpr long long kReportEvery = 64 << 10;
constexpr double kMillimetre = 0.001;
constexpr double kInch = 0.0254;

using PathPoint = DrillPathPoint;

// A line the reader does not follow, or reads with a guess: where it stands, what it
// says and (for a guess) what was made of it.
struct DrillLine {
  long long number = 0;
  std::string text;
  std::string guess;
};

// The first few of a list that a message names, and how many there were: a file of
// millions of such lines keeps no more than the message shows.
template <typename T>
struct ToldFew {
  std::vector<T> first;
  std::size_t count = 0;

  void Add(T item) {
    if (first.size() < kToldItems) first.push_back(std::move(item));
    ++count;
  }
};

class ExcellonReader {
 public:
  ExcellonReader(CGerberImport& import, std::istream& in) : import_(import), in_(in) {
    SetDigits(import.drillDigits);
    drawing_->Init();
  }

  // Reads the file; the number of holes made.
  int Read(const std::string& name) {
    std::string line;
    const long long size = std::min(StreamBytesLeft(in_), kMaxDrillFileBytes);
    long long reported = -1;
    bool ended = false;
    while (ReadLine(line)) {
      if (bytes_ - reported >= kReportEvery) {
        reported = bytes_;
        if (!import_.progress->Report(ImportStep::Reading, size > 0 ? static_cast<double>(bytes_) / size : 0)) break;
      }
      if (DrillStartsWith(line, "M30") || DrillStartsWith(line, "M00")) {
        ended = true;
        break;
      }
      if (bytes_ > kMaxDrillFileBytes) {
        import_.messages.Warning(
            FillPlaceholders(TranslateText("$DRILLTOOLONG"), {name, std::to_string(kMaxDrillFileBytes >> 20)}), name);
        break;
      }
      HandleLine(line);
      if (cutShort_ || routeCutShort_) break;
    }
    EndRoute();
    if (ended) TellLinesAfterEnd(line);
    if (routeCutShort_)
      import_.messages.Warning(
          FillPlaceholders(TranslateText("$DRILLROUTETOOLONG"), {name, std::to_string(kMaxDrillRoutePoints)}), name);
    if (!unitSeen_ && unitNeeded_.number > 0)
      told_.Add({unitNeeded_.number, unitNeeded_.text, TranslateText("$DRILLNOUNIT")});
    if (cutShort_)
      import_.messages.Warning(FillPlaceholders(TranslateText("$DRILLTOOMANY"),
                                                {name, std::to_string(kMaxDrillHits), std::to_string(kMaxDrillHits)}),
                               name);
    return holes_;
  }

  std::unique_ptr<Gm2DDrawing> TakeDrawing() {
    drawing_->LeadingZeros = leadingZeros_ ? 1 : 0;
    return std::move(drawing_);
  }

  DrillFormat Format() const { return {leadingZeros_, headerDigits_, decimalPoints_}; }

  // The lines that could change the holes and were not followed, in file order.
  const ToldFew<DrillLine>& Unfollowed() const { return unfollowed_; }

  // The lines read with a guess, each with what was guessed, in file order.
  const ToldFew<DrillLine>& Told() const { return told_; }

 private:
  void SetDigits(int digits) {
    digits_ = digits;
    digitsFactor_ = digits_ < 1 ? 1.0 : std::pow(0.1, digits_);
  }

  // A unit line's number format such as "000.000": the places after the point, or
  // with kept leading zeros those before it.
  void NumberFormat(const std::vector<std::string>& items) {
    for (std::size_t i = 1; i < items.size(); ++i) {
      const std::string& item = items[i];
      const std::size_t point = item.find('.');
      if (point == std::string::npos || point == 0 || point + 1 == item.size() ||
          item.find_first_not_of("0.") != std::string::npos || item.find('.', point + 1) != std::string::npos)
        continue;
      headerDigits_ = static_cast<int>(leadingZeros_ ? point : item.size() - point - 1);
      SetDigits(headerDigits_);
      return;
    }
  }

  // A line ends at a line feed or a carriage return; a longer line than kMaxLine
  // goes on as the next line. False at the end of the file.
  bool ReadLine(std::string& line) {
    line.clear();
    lineNumber_ = nextLineNumber_;
    int c;
    while ((c = in_.get()) != std::char_traits<char>::eof()) {
      ++bytes_;
      // A line feed, a lone carriage return, or a carriage return before its line
      // feed: the file's next line is counted once.
      if (c == '\n' || (c == '\r' && in_.peek() != '\n')) ++nextLineNumber_;
      if (c == '\n' || c == '\r') return true;
      line.push_back(static_cast<char>(c));
      if (line.size() == kMaxLine) return true;
    }
    return !line.empty();  // a last line without a line end still counts
  }

  void HandleLine(const std::string& line) {
    if (line.find_first_not_of(" \t") == std::string::npos) return;
    if (DrillStartsWith(line, "M48")) {
      // A header opens only before the body: a bare "%" opens many header-less files.
      if (!inBody_) headerOpen_ = true;
      return;
    }
    if (headerOpen_ && IsBodyOnly(line)) {
      told_.Add({lineNumber_, line, TranslateText("$DRILLHEADEROPEN")});
      StartBody();
    }
    if (DrillStartsWith(line, "M71") || DrillStartsWith(line, "M72")) {
      SetUnit(DrillStartsWith(line, "M71") ? kMillimetre : kInch, line);
    } else if (DrillStartsWith(line, "METRIC") || DrillStartsWith(line, "INCH")) {
      SetUnit(DrillStartsWith(line, "METRIC") ? kMillimetre : kInch, line);
      const auto items = DrillItems(line, " ,\t");
      leadingZeros_ = items.size() > 1 && DrillStartsWith(items[1], "LZ");
      NumberFormat(items);
    } else if (DrillStartsWith(line, "%") || DrillStartsWith(line, "M95")) {
      StartBody();
    } else if (DrillStartsWith(line, "G05") || DrillStartsWith(line, "G81")) {
      EndRoute();
      routeMode_ = false;
    } else if (DrillStartsWith(line, "ICI,ON")) {
      incremental_ = true;
    } else if (DrillStartsWith(line, "ICI,OFF")) {
      incremental_ = false;
    } else if (inBody_ && Route(line)) {
    } else if (DrillLineChangesNoHole(line, inBody_)) {
    } else if (DrillStartsWith(line, "G90")) {
      incremental_ = false;
    } else if (DrillStartsWith(line, "G91")) {
      incremental_ = true;
    } else if (DrillStartsWith(line, "G93")) {
      ZeroSet(line.substr(3));
    } else if (DrillStartsWith(line, ";T")) {
      ToolComment(line);
    } else if (DrillStartsWith(line, ";")) {
    } else if (DrillStartsWith(line, "T")) {
      if (headerOpen_) {
        DefineTool(line);
      } else {
        EndRoute();
        SelectTool(line);
      }
    } else if (DrillStartsWith(line, "X") || DrillStartsWith(line, "Y")) {
      Hole(line);
    } else if (inBody_ && IsRepeat(line)) {
      Repeat(line);
    } else {
      unfollowed_.Add({lineNumber_, line, {}});
    }
  }

  // Lines that only a body holds: holes, repeats, routing and tool changes without a
  // size. Met in an open header, they say the header was never closed.
  static bool IsBodyOnly(const std::string& line) {
    if (DrillStartsWith(line, "X") || DrillStartsWith(line, "Y") || IsRepeat(line)) return true;
    for (const char* code : {"G00", "G01", "G02", "G03", "G85", "M15"})
      if (DrillStartsWith(line, code)) return true;
    return DrillStartsWith(line, "T") && line.find_first_of("Cc") == std::string::npos;
  }

  void StartBody() {
    headerOpen_ = false;
    inBody_ = true;
  }

  // A unit line. The header's unit holds for the whole header, so tools defined in
  // it before the first unit line take that unit; a later change leaves the tools
  // defined so far as they are, which is told.
  void SetUnit(double unit, const std::string& line) {
    if (!unitSeen_ && headerOpen_) {
      for (const auto& [number, diameter] : toolsBeforeUnit_) StoreTool(number, diameter / 2 * unit);
    } else if (unit != unit_ && toolsDefined_) {
      told_.Add({lineNumber_, line, TranslateText("$DRILLUNITAFTERTOOLS")});
    }
    toolsBeforeUnit_.clear();
    unitSeen_ = true;
    unit_ = unit;
  }

  // "G93X..Y..": later absolute positions are measured from this point.
  void ZeroSet(const std::string& part) {
    std::string xText, yText;
    bool hasX = false, hasY = false;
    CoordinateTexts(part, xText, hasX, yText, hasY);
    zeroX_ = hasX ? Decode(xText) : 0;
    zeroY_ = hasY ? Decode(yText) : 0;
  }

  // The first line after the end of the program (M30, M00) that is more than a blank
  // or a comment: the program ended before it, so it drills nothing, which is told.
  void TellLinesAfterEnd(std::string& line) {
    while (ReadLine(line) && bytes_ <= kMaxDrillFileBytes) {
      const std::size_t at = line.find_first_not_of(" \t");
      if (at == std::string::npos || line[at] == ';') continue;
      told_.Add({lineNumber_, line, TranslateText("$DRILLAFTEREND")});
      return;
    }
  }

  // Where the unit was first needed: a no-unit file is told there.
  void NeedUnit(const std::string& line) {
    if (unitNeeded_.number == 0) unitNeeded_ = {lineNumber_, line, {}};
  }

  // "R<count>X<dx>Y<dy>": the last hole made again <count> times, each moved by the
  // offsets from the one before it.
  static bool IsRepeat(const std::string& line) {
    return line.size() > 1 && (line[0] == 'R' || line[0] == 'r') && std::isdigit(static_cast<unsigned char>(line[1]));
  }

  void Repeat(const std::string& line) {
    if (currentTool_ < 1 || !lastHole_) {
      unfollowed_.Add({lineNumber_, line, {}});
      return;
    }
    std::size_t end = 1;
    while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end]))) ++end;
    const long long count = ParseLeadingInt(line.substr(1, end - 1));
    std::string xText, yText;
    bool hasX = false, hasY = false;
    CoordinateTexts(line.substr(end), xText, hasX, yText, hasY);
    const double dx = hasX ? Decode(xText) : 0, dy = hasY ? Decode(yText) : 0;
    for (long long i = 0; i < count && !cutShort_; ++i) {
      x_ += dx;
      y_ += dy;
      AddHole(x_, y_);
    }
  }

  // Route mode: G00 moves with the tool up, M15 lowers it, G01 (and any coordinate
  // line after it) moves along a straight line, G02/G03 (and coordinate lines after
  // them) along a clockwise/counter-clockwise arc, and M16/M17 lift it. The path cut
  // while the tool was down is a slot. False for a line that is no routing.
  bool Route(const std::string& line) {
    for (int code = 0; code <= 3; ++code) {
      if (!DrillStartsWith(line, ("G0" + std::to_string(code)).c_str())) continue;
      if (code == 0) EndRoute();
      routeMode_ = true;
      motion_ = code;
      RouteMove(line.substr(3), line);
      return true;
    }
    if (DrillStartsWith(line, "M15")) {
      routeMode_ = true;
      EndRoute();
      // Where the tool goes down is where the last coordinates put it: without any,
      // the cut starts at the origin, which is told.
      if (!positioned_) told_.Add({lineNumber_, line, TranslateText("$DRILLNOPOSITION")});
      toolDown_ = true;
      path_.assign(1, {x_, y_});
      plunge_ = {lineNumber_, line, {}};
      return true;
    }
    if (DrillStartsWith(line, "M16") || DrillStartsWith(line, "M17")) {
      EndRoute();
      return true;
    }
    if (routeMode_ && (DrillStartsWith(line, "X") || DrillStartsWith(line, "Y"))) {
      RouteMove(line, line);
      return true;
    }
    return false;
  }

  // A move of route mode to the coordinates of `part`; with the tool down the move
  // extends the path, along an arc for G02/G03.
  void RouteMove(const std::string& part, const std::string& line) {
    const std::size_t x = part.find_first_of("XxYy");
    const PathPoint start{x_, y_};
    if (x != std::string::npos) {
      const std::size_t end = part.find_first_not_of("XxYy+-.0123456789 ", x);
      MoveTo(part.substr(x, end == std::string::npos ? std::string::npos : end - x));
    }
    if (!toolDown_) return;
    if (motion_ == 2 || motion_ == 3) Arc(start, part, line);
    AddPathPoint({x_, y_});
  }

  // The points of an arc from `start` to the current point, its end left to the
  // caller: the centre is given by I and J (offsets from the start) or the radius by
  // A. An arc whose centre or radius does not fit its ends is cut straight, which is
  // told.
  void Arc(const PathPoint& start, const std::string& part, const std::string& line) {
    DrillArc arc;
    arc.start = start;
    arc.end = {x_, y_};
    arc.counterClockwise = motion_ == 3;
    std::string iText, jText, aText;
    const bool hasI = DrillLetterText(part, 'I', iText), hasJ = DrillLetterText(part, 'J', jText);
    arc.byCentre = hasI || hasJ;
    if (arc.byCentre) {
      arc.centre = {start.x + (hasI ? Decode(iText) : 0), start.y + (hasJ ? Decode(jText) : 0)};
    } else if (DrillLetterText(part, 'A', aText)) {
      arc.radius = Decode(aText);
    } else {
      return CutStraight(line);
    }
    std::vector<PathPoint> points;
    if (!AppendDrillArc(arc, points)) return CutStraight(line);
    for (const PathPoint& p : points) AddPathPoint(p);
  }

  void CutStraight(const std::string& line) { told_.Add({lineNumber_, line, TranslateText("$DRILLARCSTRAIGHT")}); }

  // A point of the path being cut; the file is cut short once the paths hold more
  // points than any board's.
  void AddPathPoint(const PathPoint& p) {
    if (routePoints_ >= kMaxDrillRoutePoints) {
      routeCutShort_ = true;
      return;
    }
    ++routePoints_;
    path_.push_back(p);
  }

  // Lifts the tool: the path cut since it went down becomes a slot; a plunge without
  // a move is a hole.
  void EndRoute() {
    if (!toolDown_) return;
    toolDown_ = false;
    if (currentTool_ < 1) {
      told_.Add({plunge_.number, plunge_.text, TranslateText("$DRILLNOTOOL")});
      return;
    }
    const bool moved = std::any_of(path_.begin(), path_.end(),
                                   [&](const PathPoint& p) { return p.x != path_[0].x || p.y != path_[0].y; });
    if (moved) AddSlot(path_);
    else AddHole(path_[0].x, path_[0].y);
    path_.clear();
  }

  // A tool number read from the file, or 0 (with one message per file) when it is
  // beyond what the tool table holds.
  int BoundedTool(double number) {
    if (number <= kMaxToolNumber) return number >= 1 ? static_cast<int>(number) : 0;
    if (!toolWarningShown_) {
      import_.messages.Warning(FillPlaceholders(TranslateText("$DRILLTOOLNUMBER"),
                                                {std::to_string(kMaxToolNumber), FormatText("%.0f", number)}));
      toolWarningShown_ = true;
    }
    return 0;
  }

  void StoreTool(int number, double radius) {
    auto tool = std::make_unique<GerberHole>();
    tool->tool = number;
    tool->plated = plated_ ? 1 : 0;
    tool->radius = radius;
    import_.drillTools.SetAt(number, std::move(tool));
  }

  // ";T<n> Holesize <a> <b> <size> <c> <d> <e> PLATED <unit>"
  void ToolComment(const std::string& line) {
    const auto items = DrillItems(line, " \t");
    const auto item = [&](std::size_t i) { return i < items.size() ? items[i] : std::string(); };
    const int number = BoundedTool(ParseLeadingReal(item(0).substr(2)));
    if (number < 1 || strcasecmp(item(1).c_str(), "Holesize") != 0) return;
    const double size = ParseLeadingReal(item(4));
    plated_ = strcasecmp(item(8).c_str(), "PLATED") == 0;
    const std::string unit = item(9);
    const double factor = strcasecmp(unit.c_str(), "MM") == 0     ? kMillimetre
                          : strcasecmp(unit.c_str(), "MILS") == 0 ? 0.0000254
                                                                  : kInch;
    StoreTool(number, size / 2 * factor);
  }

  // The text after "T" without commas, split at the first "C": tool number and
  // (when there is a C) the diameter up to an "F".
  static bool SplitToolLine(const std::string& line, std::string& number, std::string& diameter) {
    std::string text;
    for (std::size_t i = 1; i < line.size(); ++i)
      if (line[i] != ',') text.push_back(line[i]);
    const std::size_t c = text.find_first_of("Cc");
    number = text.substr(0, c);
    if (c == std::string::npos) return false;
    diameter = text.substr(c + 1, text.find_first_of("Ff", c + 1) - (c + 1));
    return true;
  }

  // A tool of the header: "T<n>C<diameter>", stored for the body to select.
  void DefineTool(const std::string& line) {
    std::string number, diameter;
    if (!SplitToolLine(line, number, diameter)) return;
    const int tool = BoundedTool(ParseLeadingReal(number));
    if (tool < 1) return;
    const double size = ParseLeadingReal(diameter);
    const GerberHole* before = import_.drillTools.At(tool);
    if (before && headerTools_.count(tool) > 0 && before->radius != size / 2 * unit_)
      told_.Add({lineNumber_, line, FillPlaceholders(TranslateText("$DRILLTOOLTWICE"), {std::to_string(tool)})});
    headerTools_.insert(tool);
    if (!unitSeen_) toolsBeforeUnit_.emplace_back(tool, size);
    DefineSize(tool, size, line);
  }

  // A tool's size in the file's unit, stored from here on; a size of zero makes
  // holes of no size, which is told where it is given.
  void DefineSize(int tool, double size, const std::string& line) {
    NeedUnit(line);
    toolsDefined_ = true;
    StoreTool(tool, size / 2 * unit_);
    if (!(size > 0))
      told_.Add({lineNumber_, line, FillPlaceholders(TranslateText("$DRILLZEROTOOL"), {std::to_string(tool)})});
  }

  // A tool change of the body: "T<n>" selects a defined tool, "T<n>C<diameter>"
  // defines (or defines again) and selects it, "T0" unloads the tool.
  void SelectTool(const std::string& line) {
    std::string number, diameter;
    const bool withDiameter = SplitToolLine(line, number, diameter);
    currentTool_ = BoundedTool(ParseLeadingReal(number));
    currentRadius_ = 0;
    if (currentTool_ < 1) return;
    if (withDiameter) {
      const double size = ParseLeadingReal(diameter);
      const GerberHole* before = import_.drillTools.At(currentTool_);
      // Holes made before keep their size; a header that said otherwise is told.
      if (before && headerTools_.count(currentTool_) > 0 && before->radius != size / 2 * unit_)
        told_.Add({lineNumber_, line,
                   FillPlaceholders(TranslateText("$DRILLTOOLREDEFINED"), {std::to_string(currentTool_)})});
      DefineSize(currentTool_, size, line);
    }
    if (const GerberHole* tool = import_.drillTools.At(currentTool_)) {
      currentRadius_ = tool->radius;
    } else if (undefinedTold_.insert(currentTool_).second) {
      // The holes are kept where they are, without a size.
      told_.Add(
          {lineNumber_, line, FillPlaceholders(TranslateText("$DRILLUNDEFINEDTOOL"), {std::to_string(currentTool_)})});
    }
  }

  // A coordinate text as written (sign, digits, decimal point) in metres.
  double Decode(const std::string& text) {
    // A decimal point says where the units are: the number is read as written.
    if (text.find('.') != std::string::npos) {
      decimalPoints_ = true;
      return ParseLeadingReal(text) * unit_;
    }
    if (!leadingZeros_) return ParseLeadingReal(text) * unit_ * digitsFactor_;
    // Leading zeros kept: `digits` is the number of integer places. Only digits
    // count, never the sign or a decimal point.
    std::size_t end = text.find_first_not_of(" \t");
    if (end == std::string::npos) return 0;
    if (text[end] == '+' || text[end] == '-') ++end;
    int count = 0;
    for (; end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.'); ++end)
      if (text[end] != '.') ++count;
    double value = ParseLeadingReal(text.substr(0, end));
    if (count < digits_) value *= std::pow(10.0, digits_ - count);
    else value *= std::pow(0.1, count - digits_);
    return value * unit_;
  }

  // The X and Y texts of a coordinate part: "X..Y..", "X.." or "Y..".
  static void CoordinateTexts(const std::string& part, std::string& xText, bool& hasX, std::string& yText, bool& hasY) {
    std::size_t y = 0;
    hasX = !part.empty() && (part[0] == 'X' || part[0] == 'x');
    if (hasX) {
      y = part.find_first_of("Yy");
      xText = part.substr(1, y == std::string::npos ? std::string::npos : y - 1);
    }
    hasY = y != std::string::npos && !part.empty() && (hasX || part[0] == 'Y' || part[0] == 'y');
    if (hasY) yText = part.substr(y + 1);
  }

  // Moves the current point as a coordinate part says (added to it in incremental
  // mode); a coordinate without text keeps its value.
  void MoveTo(const std::string& part) {
    std::string xText, yText;
    bool hasX = false, hasY = false;
    CoordinateTexts(part, xText, hasX, yText, hasY);
    const double x = hasX ? Decode(xText) + (incremental_ ? 0 : zeroX_) : (incremental_ ? 0 : x_);
    const double y = hasY ? Decode(yText) + (incremental_ ? 0 : zeroY_) : (incremental_ ? 0 : y_);
    positioned_ = positioned_ || hasX || hasY;
    if (incremental_) {
      x_ += x;
      y_ += y;
    } else {
      x_ = x;
      y_ = y;
    }
  }

  // A hole line, or a drilled slot "X..Y..G85X..Y..".
  void Hole(const std::string& line) {
    const std::size_t slot = DrillFind(line, "G85");
    MoveTo(line.substr(0, slot));
    NeedUnit(line);
    if (currentTool_ < 1) {
      // The machine moves there, but drills nothing without a tool.
      told_.Add({lineNumber_, line, TranslateText("$DRILLNOTOOL")});
      if (slot != std::string::npos) MoveTo(line.substr(slot + 3));
      return;
    }
    if (slot == std::string::npos) {
      AddHole(x_, y_);
      return;
    }
    const PathPoint start{x_, y_};
    MoveTo(line.substr(slot + 3));
    AddSlot({start, {x_, y_}});
  }

  // Whether one more hole or slot fits; once the holes are as many as any board's
  // drill file holds, the file is cut short there.
  bool Room() {
    if (holes_ < kMaxDrillHits) return true;
    cutShort_ = true;
    return false;
  }

  // A hole of the current tool at (x, y); false when there was no room for it.
  bool AddHole(double x, double y) {
    if (!Room()) return false;
    auto circle = std::make_unique<Gm2DCircle>();
    circle->Centre = {x, y, 0, 0};
    circle->Radius = currentRadius_;
    circle->Aperture = circle->Tool = currentTool_;
    drawing_->Add(std::move(circle));
    ++holes_;
    lastHole_ = true;
    return true;
  }

  // A slot of the current tool along `path`, which a repeat does not make again.
  void AddSlot(const std::vector<PathPoint>& path) {
    if (!Room()) return;
    auto slot = std::make_unique<Gm2DPolyline>();
    for (const PathPoint& p : path) slot->AddPoint(p.x, p.y);
    slot->Width = 2 * currentRadius_;
    slot->Aperture = currentTool_;
    drawing_->Add(std::move(slot));
    ++holes_;
    lastHole_ = false;
  }

  CGerberImport& import_;
  std::istream& in_;
  std::unique_ptr<Gm2DDrawing> drawing_ = std::make_unique<Gm2DDrawing>();
  int digits_ = 0;
  int headerDigits_ = -1;
  double digitsFactor_ = 1;
  double unit_ = kMillimetre;
  bool leadingZeros_ = false;
  bool inBody_ = false;      // after the header, or in a file without one
  bool headerOpen_ = false;  // after M48, before the % or M95 that ends it
  bool unitSeen_ = false;
  bool toolsDefined_ = false;
  std::vector<std::pair<int, double>> toolsBeforeUnit_;  // header tools and sizes before its unit
  std::set<int> headerTools_;
  std::set<int> undefinedTold_;
  DrillLine unitNeeded_;
  double zeroX_ = 0, zeroY_ = 0;
  bool incremental_ = false;
  bool plated_ = true;
  bool toolWarningShown_ = false;
  int currentTool_ = 0;
  double currentRadius_ = 0;
  double x_ = 0, y_ = 0;
  bool lastHole_ = false;    // a hole was made, which a repeat can make again
  bool positioned_ = false;  // coordinates have set the current point
  bool routeMode_ = false;
  int motion_ = 0;  // the route mode's move: 0 rapid, 1 straight, 2 clockwise, 3 counter-clockwise
  bool toolDown_ = false;
  std::vector<PathPoint> path_;  // the path cut since the tool went down
  long long routePoints_ = 0;
  bool routeCutShort_ = false;  // the paths reached kMaxDrillRoutePoints
  DrillLine plunge_;            // the line that lowered the tool
  long long lineNumber_ = 0, nextLineNumber_ = 1;
  ToldFew<DrillLine> unfollowed_;
  ToldFew<DrillLine> told_;
  long long holes_ = 0;
  bool cutShort_ = false;  // a hole beyond kMaxDrillHits was met and left out
  long long bytes_ = 0;
  bool decimalPoints_ = false;
};

// One message for the lines of a file the reader did not follow.
std::string UnfollowedText(const ToldFew<DrillLine>& lines, const std::string& name) {
  std::vector<std::string> named;
  for (const DrillLine& line : lines.first)
    named.push_back(FillPlaceholders(TranslateText("$DRILLLINE"), {std::to_string(line.number), line.text}));
  return FillPlaceholders(TranslateText("$DRILLNOTFOLLOWED"),
                          {name, std::to_string(lines.count), ToldLines(named, lines.count)});
}

// One message for the lines read with a guess, each with what was made of it.
std::string ToldText(const ToldFew<DrillLine>& lines, const std::string& name) {
  std::vector<std::string> named;
  for (const DrillLine& line : lines.first)
    named.push_back(
        FillPlaceholders(TranslateText("$DRILLGUESSLINE"), {std::to_string(line.number), line.text, line.guess}));
  return FillPlaceholders(TranslateText("$DRILLGUESSED"),
                          {name, std::to_string(lines.count), ToldLines(named, lines.count)});
}

}  // namespace

bool CGerberImport::ReadExcellon(const std::string& path) {
  UserFileStream file(path, UserFile::kAnySize);  // the reader bounds what it takes
  if (!file.IsOpen()) {
    messages.Error(
        file.Missing() ? FillPlaceholders(TranslateText("$CANNOTOPENFILE"), {path}) : UserFileNotRead(path, file.Why()),
        path);
    return false;
  }
  return ReadExcellon(file, path);
}

bool CGerberImport::ReadExcellon(std::istream& in, const std::string& name) {
  ExcellonReader reader(*this, in);
  const long long holes = reader.Read(name);
  // A read its caller stopped takes nothing and says nothing more.
  if (progress->Stopped()) return false;
  // Bytes the system could not read are no sign of what the file holds.
  if (const std::string failed = StreamReadFailure(in); !failed.empty()) {
    messages.Error(UserFileNotRead(name, failed), name);
    return false;
  }
  drillFormat = reader.Format();
  AddHoleLayer(reader.TakeDrawing(), 1, name);
  if (reader.Unfollowed().count > 0) messages.Warning(UnfollowedText(reader.Unfollowed(), name), name);
  if (reader.Told().count > 0) messages.Warning(ToldText(reader.Told(), name), name);
  if (holes == 0) messages.Error(FillPlaceholders(TranslateText("$NODRILLHOLESIN"), {name}), name);
  return holes > 0;
}
