// The Excellon drill reader, through the drill conversion and on its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "import/gerber_import.h"
#include "tests/import/artwork_support.h"
#include "tests/import/gbf_test_util.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"
#include "tests/support/built_in_texts.h"

namespace {

struct Hole {
  double x, y, radius;
  int tool;
};

// A slot as read: the path of the tool's centre and the tool's width, metres.
struct Slot {
  std::vector<Gm2DPoint> path;
  double width;
  int tool;

  // The obround's area in mm²: the path's length times the width, and the two half
  // circles of the ends.
  double Area() const {
    double length = 0;
    for (std::size_t i = 1; i < path.size(); ++i)
      length += std::hypot(path[i].x - path[i - 1].x, path[i].y - path[i - 1].y);
    return length * width * 1e6 + M_PI * width * width * 1e6 / 4;
  }
};

// Reads a drill text with the given digits; the holes made, the slots (when asked
// for), and what the reader said.
std::vector<Hole> ReadDrill(const std::string& text, int digits, bool* read = nullptr, Messages* said = nullptr,
                            std::vector<Slot>* slots = nullptr) {
  std::istringstream in(text);
  CGerberImport import;
  import.drillDigits = digits;
  const bool ok = import.ReadExcellon(in, "d.drl");
  if (read) *read = ok;
  if (said) *said = import.messages;
  std::vector<Hole> holes;
  const Gm2DDrawing* d = import.HoleDrawing();
  if (d) holes.reserve(static_cast<std::size_t>(d->GetEntityCount()));
  for (int i = 1; d && i <= d->GetEntityCount(); ++i) {
    const Gm2DEntity* e = d->EntityAt(i);
    if (e->IsType(kGm2DCircle)) {
      const auto* c = static_cast<const Gm2DCircle*>(e);
      holes.push_back({c->Centre.x, c->Centre.y, c->Radius, c->Tool});
    } else if (slots && e->IsType(kGm2DPolyline)) {
      const auto* p = static_cast<const Gm2DPolyline*>(e);
      slots->push_back({p->Points, p->Width, p->Aperture});
    }
  }
  return holes;
}

constexpr double kTol = 1e-12;  // metres: 1e-9 mm

// The drill reader's messages in short forms, so that a test states the whole text
// it expects: the host keeps them for its life.
void UseShortDrillTexts(RecordingHost& host) {
  host.texts["$DRILLNOPOSITION"] = "no position";
  host.texts["$DRILLARCSTRAIGHT"] = "arc straight";
  host.texts["$DRILLROUTETOOLONG"] = "%s: over %s route points";
  host.texts["$DRILLNOTFOLLOWED"] = "%s: %s lines not followed:%s";
  host.texts["$DRILLLINE"] = "line %s: %s";
  host.texts["$VALUESMORE"] = "... and %s more.";
  host.texts["$DRILLTOOMANY"] = "%s: over %s holes, first %s read";
  host.texts["$DRILLTOOLONG"] = "%s: over %s MB";
  host.texts["$DRILLGUESSED"] = "%s: %s guessed:%s";
  host.texts["$DRILLGUESSLINE"] = "line %s: %s: %s";
  host.texts["$DRILLNOTOOL"] = "no tool";
  host.texts["$DRILLUNDEFINEDTOOL"] = "T%s undefined";
  host.texts["$DRILLZEROTOOL"] = "T%s of size 0";
  host.texts["$DRILLTOOLTWICE"] = "T%s twice";
  host.texts["$DRILLTOOLREDEFINED"] = "T%s redefined";
  host.texts["$DRILLHEADEROPEN"] = "header open";
  host.texts["$DRILLAFTEREND"] = "after the end";
  host.texts["$DRILLNOUNIT"] = "no unit";
  host.texts["$DRILLUNITAFTERTOOLS"] = "unit after tools";
}

TEST(ExcellonReader, CoordinateDecoding) {
  struct Case {
    const char* text;
    int digits;
    double x, y;  // metres
  };
  const Case cases[] = {
      // implied decimals, millimetres until a unit line says otherwise
      {"%\nT1C1\nX12345Y-6789\n", 3, 0.012345, -0.006789},
      // leading zeros kept: digits are integer places
      {"METRIC,LZ\n%\nT1C1\nX012345Y0123\n", 3, 0.012345, 0.0123},
      {"METRIC,LZ\n%\nT1C1\nX-012345Y+01\n", 3, -0.012345, 0.010},
      {"INCH\n%\nT1C1\nX10000Y-5\n", 4, 0.0254, -0.0000127},
      {"M72\n%\nT1C1\nX10000\n", 4, 0.0254, 0},
      // decimal format with digits 0 (and below)
      {"METRIC\n%\nT1C0.4\nX124.46Y-81.28\n", 0, 0.12446, -0.08128},
      {"%\nT1C0.4\nX124Y-81\n", -2, 0.124, -0.081},
      {"%\nT1C0.4\nX124Y-81\n", 0, 0.124, -0.081},
      // a number format in the unit line takes the place of the digits given
      {"METRIC,000.000\n%\nT1C1\nX12345Y-6789\n", 0, 0.012345, -0.006789},
      {"METRIC,TZ,00.0000\n%\nT1C1\nX123456\n", 1, 0.0123456, 0},
      {"INCH,LZ,00.0000\n%\nT1C1\nX012345\n", 4, 0.0254 * 1.2345, 0},
  };
  for (const Case& c : cases) {
    Messages said;
    const auto holes = ReadDrill(c.text, c.digits, nullptr, &said);
    ASSERT_EQ(holes.size(), 1u) << c.text;
    EXPECT_NEAR(holes[0].x, c.x, kTol) << c.text;
    EXPECT_NEAR(holes[0].y, c.y, kTol) << c.text;
    const bool unitGiven = std::string(c.text).find_first_of("MI") != std::string::npos;
    EXPECT_EQ(said.size(), unitGiven ? 0u : 1u) << c.text;
  }
}

TEST(ExcellonReader, ToolsPositionsAndModes) {
  const BuiltInTexts builtInTexts;
  Messages said;
  const auto holes = ReadDrill(
      "M48\n"
      "METRIC\n"
      "T3C0.8\n"
      "T4C1.0F200S100\n"
      ";T7 Holesize 1. = 20.000000 Tolerance = +0.000000/-0.000000 PLATED MILS Quantity = 1\n"
      "%\n"
      "X5Y5\n"  // no tool yet: nothing, told
      "T3\n"
      "X1000Y2000\n"
      "Y3000\n"  // x kept
      "G91\n"
      "X100\n"  // incremental: y kept
      "G90\n"
      "T4\n"
      "X0Y0\n"
      "T7\n"
      "X1Y1\n"
      "T9\n"  // undefined: following holes have no size, told
      "X7Y7\n"
      "T5C2.0\n"  // a diameter given in the body
      "X2Y2\n"
      "T0\n"
      "X8Y8\n"
      "M30\n"
      "T3\nX9Y9\n",  // after the end
      3, nullptr, &said);
  ASSERT_EQ(holes.size(), 7u);
  const double want[7][4] = {
      {0.001, 0.002, 0.0004, 3},         {0.001, 0.003, 0.0004, 3},  {0.0011, 0.003, 0.0004, 3},    {0, 0, 0.0005, 4},
      {0.000001, 0.000001, 0.000254, 7}, {0.000007, 0.000007, 0, 9}, {0.000002, 0.000002, 0.001, 5}};
  for (int i = 0; i < 7; ++i) {
    EXPECT_NEAR(holes[i].x, want[i][0], kTol) << i;
    EXPECT_NEAR(holes[i].y, want[i][1], kTol) << i;
    EXPECT_NEAR(holes[i].radius, want[i][2], kTol) << i;
    EXPECT_EQ(holes[i].tool, want[i][3]) << i;
  }
  // The hole without a tool, the tool without a size, the hole after T0 and the
  // lines after the end, each by line.
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].text.rfind("d.drl: 4 line(s) could not be read as written", 0), 0u) << said[0].text;
}

TEST(ExcellonReader, FilesWithoutHolesSaySo) {
  const BuiltInTexts builtInTexts;
  TempDir dir;
  Messages said;
  const char* texts[] = {
      "M48\nMETRIC\nT1C0.3\n%\nM30\n",  // header only
      "",
  };
  for (const char* text : texts) {
    const auto source = dir.Write("empty.drl", text);
    const auto out = dir / "out.gbf";
    EXPECT_FALSE(ConvertDrillToGbf(source.string(), out.string(), 3, said)) << text;
    EXPECT_FALSE(std::filesystem::exists(out));
  }
  // the same message twice, on one line
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].count, 2u);
  EXPECT_EQ(said[0].text.rfind("No drill holes were found in " + (dir / "empty.drl").string(), 0), 0u);
  EXPECT_EQ(said[0].kind, MessageKind::Error);
  EXPECT_FALSE(ConvertDrillToGbf((dir / "missing.drl").string(), (dir / "o.gbf").string(), 3, said));
  EXPECT_EQ(said.Texts().back(), "Cannot open file " + (dir / "missing.drl").string());
}

TEST(ExcellonReader, HostileLinesAreBounded) {
  const BuiltInTexts builtInTexts;
  bool read = false;
  Messages said;
  const auto holes = ReadDrill(
      "T2000000000C1\n"
      ";T2147483647 Holesize 1 = 2 3 PLATED MM\n"
      "%\n"
      "T99999999999\n"
      "X1Y1\n"
      "T1C" +
          std::string(5000, '9') +
          "\n"
          "X" +
          std::string(3000, '7') + "\n",
      3, &read, &said);
  ASSERT_EQ(holes.size(), 1u);  // long lines go on as further (unknown) lines
  EXPECT_TRUE(read);
  ASSERT_EQ(said.size(), 3u);  // one message per file for huge tool numbers
  EXPECT_NE(said[0].text.find("99999"), std::string::npos);
  // one for the rest of the long lines
  EXPECT_EQ(said[1].text.rfind("d.drl: 6 line(s) that the drill reader does not follow", 0), 0u);
  // and one for the hole without a tool and the missing unit
  EXPECT_EQ(said[2].text.rfind("d.drl: 2 line(s) could not be read as written", 0), 0u);
}

// A file of more holes or bytes than any board's drill file is read up to the bound,
// with one message naming it; a file of just as many holes as the bound is read whole
// without one.
TEST(ExcellonReader, HugeFilesStopAtTheirBounds) {
  RecordingHost host;
  UseShortDrillTexts(host);
  std::string almost = "METRIC\n%\nT1C0.3\n";
  almost.reserve(6'000'000);
  for (int i = 0; i < 499'999; ++i) almost += "X" + std::to_string(i % 1000) + "Y" + std::to_string(i / 1000) + "\n";
  const std::string full = almost + "X999Y499\n";
  std::string comments = "METRIC\n%\nT1C0.3\nX1Y1\n";
  comments.reserve((65u << 20) + 100);
  while (comments.size() < (65u << 20)) comments += std::string(1000, ';') + "\n";
  const std::vector<std::string> cutShort{"d.drl: over 500000 holes, first 500000 read"};
  struct Case {
    const char* what;
    const std::string& before;  // the file up to ...
    std::string after;          // ... what follows
    std::size_t holes;
    std::vector<std::string> told;
  };
  const Case cases[] = {
      {"exactly as many holes as the bound", full, "", 500'000, {}},
      {"the bound, then the end of the program and lines after it",
       full,
       "M30\nX1Y1\n",
       500'000,
       {"d.drl: 1 guessed:\nline 500005: X1Y1: after the end"}},
      {"the bound, then a comment and a tool change", full, ";done\nT1\n", 500'000, {}},
      {"one hole more", full, "X5Y5\n", 500'000, cutShort},
      {"ten holes more", full, "X5Y5\nX6Y6\nX7Y7\nX8Y8\nX9Y9\nX5Y6\nX5Y7\nX5Y8\nX5Y9\nX6Y5\n", 500'000, cutShort},
      {"a repeat beyond the bound", full, "R3X1\n", 500'000, cutShort},
      {"a routed path cut short by the end of the file", full, "G00X1Y1\nM15\nG01X3Y1\n", 500'000, cutShort},
      // the last hole repeated while a routed path is open: the path's hole is one too many
      {"a routed path's hole as the bound's last", almost, "G00X1Y1\nM15\nG01X3Y1\nR1X1\n", 500'000, cutShort},
      {"more bytes than the bound", comments, "X2Y2\n", 1, {"d.drl: over 64 MB"}},
  };
  for (const Case& c : cases) {
    Messages said;
    EXPECT_EQ(ReadDrill(c.before + c.after, 0, nullptr, &said).size(), c.holes) << c.what;
    EXPECT_EQ(said.Texts(), c.told) << c.what;
  }
}

TEST(ExcellonReader, RealBoards) {
  const BuiltInTexts builtInTexts;
  struct Board {
    const char* file;
    int digits;
    std::map<int, int> holesPerTool;
    std::map<int, double> diameters;  // millimetres
    Hole first;
    const char* told;  // the start of the one message; null: none
  };
  const Board boards[] = {
      {"StickHub-PTH.drl", 0, {{1, 81}, {2, 6}}, {{1, 0.3}, {2, 0.4}}, {0.14229, -0.10025, 0.00015, 1}, nullptr},
      {"LED.plated-drill.cnc",
       4,
       {{33, 20}, {34, 78}, {35, 10}, {36, 9}},
       {{33, 0.889}, {34, 0.7112}, {35, 1.2192}, {36, 1.0668}},
       {0.705 * 0.0254, 2.705 * 0.0254, 0.014 * 0.0254, 34},
       nullptr},
  };
  RecordingHost host;
  UseShortDrillTexts(host);
  for (const Board& b : boards) {
    std::string text = TempDir::Read(std::string(KALVO_TESTDATA_DIR) + "/import/" + b.file);
    Messages said;
    const auto holes = ReadDrill(text, b.digits, nullptr, &said);
    EXPECT_EQ(said.Texts(), b.told ? std::vector<std::string>{b.told} : std::vector<std::string>{}) << b.file;
    std::map<int, int> counts;
    for (const Hole& h : holes) {
      ++counts[h.tool];
      EXPECT_NEAR(h.radius * 2000, b.diameters.at(h.tool), 1e-9) << b.file;
    }
    EXPECT_EQ(counts, b.holesPerTool) << b.file;
    ASSERT_FALSE(holes.empty());
    EXPECT_NEAR(holes[0].x, b.first.x, kTol) << b.file;
    EXPECT_NEAR(holes[0].y, b.first.y, kTol) << b.file;
    EXPECT_NEAR(holes[0].radius, b.first.radius, kTol) << b.file;
    EXPECT_EQ(holes[0].tool, b.first.tool);
  }
}

// The real board's one slot (G85) becomes the path of its tool from end to end, with
// the tool's width, and nothing is said.
TEST(ExcellonReader, RealBoardSlotIsAnObround) {
  const BuiltInTexts builtInTexts;
  const std::string text = TempDir::Read(std::string(KALVO_TESTDATA_DIR) + "/import/StickHub-NPTH.drl");
  Messages said;
  std::vector<Slot> slots;
  EXPECT_TRUE(ReadDrill(text, 0, nullptr, &said, &slots).empty());
  EXPECT_TRUE(said.empty()) << said.Texts().front();
  ASSERT_EQ(slots.size(), 1u);
  ASSERT_EQ(slots[0].path.size(), 2u);
  EXPECT_NEAR(slots[0].path[0].x, 0.14875, kTol);
  EXPECT_NEAR(slots[0].path[0].y, -0.10925, kTol);
  EXPECT_NEAR(slots[0].path[1].x, 0.15125, kTol);
  EXPECT_NEAR(slots[0].path[1].y, -0.10925, kTol);
  EXPECT_NEAR(slots[0].width, 0.0015, kTol);
  EXPECT_EQ(slots[0].tool, 1);
  EXPECT_NEAR(slots[0].Area(), 2.5 * 1.5 + M_PI * 1.5 * 1.5 / 4, 1e-9);
}

// After a slot the position is its end (so that incremental positions count from
// there); a repeat does not make a slot again.
TEST(ExcellonReader, SlotsMoveThePositionToTheirEnd) {
  RecordingHost host;
  UseShortDrillTexts(host);
  Messages said;
  std::vector<Slot> slots;
  const auto holes =
      ReadDrill("METRIC\n%\nT1C1\nX1.0Y2.0G85X5.0Y2.0\nG91\nX1.0Y1.0\nR1X1.0\n", 0, nullptr, &said, &slots);
  ASSERT_EQ(holes.size(), 2u);
  EXPECT_NEAR(holes[0].x, 0.006, kTol) << "one to the right of the slot's end";
  EXPECT_NEAR(holes[0].y, 0.003, kTol);
  EXPECT_NEAR(holes[1].x, 0.007, kTol) << "the repeat makes the hole again";
  EXPECT_EQ(slots.size(), 1u);
  EXPECT_TRUE(said.empty());
}

// Arcs turn the way their code says: G02 clockwise, G03 counter-clockwise, by a radius
// (the shorter arc) or by a centre (a whole turn when the ends meet); their chords
// stray from the arc by at most a micrometre.
TEST(ExcellonReader, RoutedArcsTurnTheirWay) {
  RecordingHost host;
  UseShortDrillTexts(host);
  struct Case {
    const char* move;
    double lowestY, highestY, length;  // mm, of the path as meant
  };
  const Case cases[] = {
      {"G02X10.0Y0A5.0", 0, 5, 5 * M_PI},                    // over the top, from left to right
      {"G03X10.0Y0A5.0", -5, 0, 5 * M_PI},                   // under the bottom
      {"G03X10.0Y0A13.0", -1, 0, 26 * std::asin(5.0 / 13)},  // the shorter of the two arcs
      {"G03X0Y0I5.0J0", -5, 5, 10 * M_PI},                   // a whole circle about (5, 0)
      {"G02X5.0Y5.0I5.0J0", 0, 5, 2.5 * M_PI},               // a quarter, clockwise about (5, 0)
  };
  for (const Case& c : cases) {
    Messages said;
    std::vector<Slot> slots;
    ReadDrill(std::string("METRIC\n%\nT1C0.2\nG00X0Y0\nM15\n") + c.move + "\nM16\n", 0, nullptr, &said, &slots);
    ASSERT_EQ(slots.size(), 1u) << c.move;
    EXPECT_TRUE(said.empty()) << c.move;
    double low = 1e9, high = -1e9, length = 0;
    const auto& path = slots[0].path;
    for (std::size_t i = 0; i < path.size(); ++i) {
      low = std::min(low, path[i].y * 1000), high = std::max(high, path[i].y * 1000);
      if (i > 0) length += std::hypot(path[i].x - path[i - 1].x, path[i].y - path[i - 1].y) * 1000;
    }
    EXPECT_NEAR(low, c.lowestY, 1e-3) << c.move;
    EXPECT_NEAR(high, c.highestY, 1e-3) << c.move;
    EXPECT_NEAR(length, c.length, c.length * 2e-4) << c.move;
  }
}

// A file of a million lines the reader does not follow is told with the first few and
// their count; many slots are read without a word.
TEST(ExcellonReader, UnfollowedLinesAreCountedBeyondTheFirstFew) {
  RecordingHost host;
  UseShortDrillTexts(host);
  std::string text = "METRIC\n%\nT1C0.5\n";
  for (int i = 0; i < 5000; ++i) text += "X" + std::to_string(i) + ".0Y0.0G85X" + std::to_string(i) + ".0Y1.0\n";
  text.reserve(text.size() + 2'000'000);
  for (int i = 0; i < 1'000'000; ++i) text += "?\n";
  Messages said;
  std::vector<Slot> slots;
  EXPECT_TRUE(ReadDrill(text, 0, nullptr, &said, &slots).empty());
  EXPECT_EQ(slots.size(), 5000u);
  ASSERT_EQ(said.size(), 1u);
  std::string lines = "d.drl: 1000000 lines not followed:";
  for (int i = 5004; i < 5014; ++i) lines += "\nline " + std::to_string(i) + ": ?";
  EXPECT_EQ(said[0].text, lines + "\n... and 999990 more.");
}

// Routed paths of more points than any board's are read up to the bound, said once.
TEST(ExcellonReader, RoutedPathsStopAtTheirBound) {
  RecordingHost host;
  UseShortDrillTexts(host);
  // Each whole circle of radius 1 m takes thousands of chords.
  std::string text = "METRIC\n%\nT1C1\nG00X0Y0\nM15\n";
  for (int i = 0; i < 1000; ++i) text += "G03X0Y0I1000.0J0\n";
  text += "M16\nG05\nX1.0Y1.0\n";
  Messages said;
  std::vector<Slot> slots;
  EXPECT_TRUE(ReadDrill(text, 0, nullptr, &said, &slots).empty()) << "the hole after the bound";
  ASSERT_EQ(slots.size(), 1u);
  EXPECT_EQ(slots[0].path.size(), 2'000'001u);
  EXPECT_EQ(said.Texts(), std::vector<std::string>{"d.drl: over 2000000 route points"});
}

// Holes of a hole list, millimetres: centre and diameter.
struct Point {
  double x, y, d = 0.5;
};

std::vector<Point> Line(Point first, double dx, double dy, int count) {
  std::vector<Point> points;
  for (int i = 0; i < count; ++i) points.push_back({first.x + i * dx, first.y + i * dy, first.d});
  return points;
}

std::vector<Point> Join(std::vector<Point> a, const std::vector<Point>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The message of the lines read with a guess, in the short texts: "line: text: guess".
std::string Guessed(const std::vector<std::string>& lines) {
  std::string text = "d.drl: " + std::to_string(lines.size()) + " guessed:";
  for (const std::string& line : lines) text += "\nline " + line;
  return text;
}

// A slot meant: its ends, its width and its area, mm and mm².
struct MeantSlot {
  Point first, last;
  double d, area;
};

// Drill constructs, one row for each construct of the format: the holes and slots it
// means, worked out here from the row's own numbers, and what the reader says about
// the file (nothing, or one message per kind naming the file, each line and its
// construct).
TEST(ExcellonReader, ConstructsGiveTheirHolesOrAreTold) {
  RecordingHost host;
  UseShortDrillTexts(host);
  struct Row {
    const char* construct;
    std::string text;
    std::vector<Point> holes;       // mm
    std::vector<std::string> told;  // the messages, in order; empty: none
    std::vector<MeantSlot> slots = {};
  };
  const double capsOf05 = M_PI * 0.25 / 4;  // the two half circles of a slot 0.5 wide
  const std::string head = "M48\nMETRIC\nT1C0.5\n%\nT1\n";
  const Row rows[] = {
      {"absolute holes", head + "X1.0Y2.0\nX3.5Y-4.25\nY7.0\n", {{1, 2}, {3.5, -4.25}, {3.5, 7}}, {}},
      {"incremental holes", head + "G91\nX1.0Y1.0\nX1.0\nY-3.0\n", {{1, 1}, {2, 1}, {2, -2}}, {}},
      {"implied decimals, trailing zeros kept", "METRIC,TZ,000.000\n%\nT1C0.5\nX12500Y-3000\n", {{12.5, -3}}, {}},
      {"leading zeros kept", "INCH,LZ,00.0000\n%\nT1C0.02\nX01Y005\n", {{25.4, 12.7, 0.508}}, {}},
      {"repeat along x", head + "X1.0Y1.0\nR4X2.0\n", Line({1, 1}, 2, 0, 5), {}},
      {"repeat along both axes, then a hole",
       head + "X0Y0\nR3X1.5Y-0.5\nX10.0Y10.0\n",
       Join(Line({0, 0}, 1.5, -0.5, 4), {{10, 10}}),
       {}},
      {"repeat with implied decimals", "METRIC,000.000\n%\nT1C0.5\nX1000Y1000\nR2Y2500\n", Line({1, 1}, 0, 2.5, 3), {}},
      {"repeat of incremental holes",
       head + "G91\nX1.0Y0\nR2X1.0\nX0Y1.0\n",
       Join(Line({1, 0}, 1, 0, 3), {{3, 1}}),
       {}},
      {"end of header by M95, then M00 ends the program",
       "M48\nMETRIC\nT1C0.5\nM95\nT1\nX1.0Y1.0\nM00\nX2.0Y2.0\n",
       {{1, 1}},
       {Guessed({"8: X2.0Y2.0: after the end"})}},
      {"machine settings of the header and drill-mode codes",
       "M48\nFMAT,2\nVER,1\nDETECT,ON\nMETRIC\nT1C0.5\n%\nG90\nG05\nG81\nT1\nX1.0Y1.0\n",
       {{1, 1}},
       {}},
      {"incremental by ICI", "M48\nICI,ON\nMETRIC\nT1C0.5\n%\nT1\nX1.0Y1.0\nX1.0Y1.0\n", {{1, 1}, {2, 2}}, {}},
      // Slots: obrounds of area L d + pi d^2 / 4 along the tool's path.
      {"drilled slot (G85), the format's example",
       "M48\nMETRIC\nT1C1.0\n%\nT1\nX0Y0G85X4.0Y0\n",
       {},
       {},
       {{{0, 0}, {4, 0}, 1, 4.7854}}},
      {"drilled slot, then a hole",
       head + "X1.0Y2.0G85X5.0Y2.0\nX0Y0\n",
       {{0, 0}},
       {},
       {{{1, 2}, {5, 2}, 0.5, 4 * 0.5 + capsOf05}}},
      {"routed line, the format's example",
       "M48\nMETRIC\nT3C2.0\n%\nT3\nG00X0Y0\nM15\nG01X10.0Y0\nM16\nG05\n",
       {},
       {},
       {{{0, 0}, {10, 0}, 2, 23.1416}}},
      {"routed arc by its centre, the format's example",
       "M48\nMETRIC\nT1C1.0\n%\nT1\nG00X10.0Y0\nM15\nG03X0Y10.0I-10.0J0\nM16\n",
       {},
       {},
       {{{10, 0}, {0, 10}, 1, 16.4934}}},
      {"routed slot, then a hole",
       head + "G00X1.0Y1.0\nM15\nG01X6.0Y1.0\nM16\nG05\nX9.0Y9.0\n",
       {{9, 9}},
       {},
       {{{1, 1}, {6, 1}, 0.5, 5 * 0.5 + capsOf05}}},
      {"routed path of modal lines and a half circle by its radius, twice",
       head + "G00X1.0Y1.0\nM15\nG01X2.0Y1.0\nX2.0Y3.0\nG03X4.0Y3.0A1.0\nM17\nG00X10.0Y0\nM15\nG01X12.0Y0\nM16\n",
       {},
       {},
       {{{1, 1}, {4, 3}, 0.5, (3 + M_PI) * 0.5 + capsOf05}, {{10, 0}, {12, 0}, 0.5, 2 * 0.5 + capsOf05}}},
      {"route plunged and lifted in place is a hole", head + "G00X3.0Y3.0\nM15\nM16\nG05\n", {{3, 3}}, {}},
      {"route cut short by the end of the file",
       head + "G00X1.0Y1.0\nM15\nG01X1.0Y4.0\n",
       {},
       {},
       {{{1, 1}, {1, 4}, 0.5, 3 * 0.5 + capsOf05}}},
      {"an arc whose radius is less than half its chord is cut straight",
       head + "G00X0Y0\nM15\nG02X10.0Y0A1.0\nM16\n",
       {},
       {Guessed({"8: G02X10.0Y0A1.0: arc straight"})},
       {{{0, 0}, {10, 0}, 0.5, 10 * 0.5 + capsOf05}}},
      {"the tool lowered before any position",
       head + "M15\nG01X2.0Y0\nM16\n",
       {},
       {Guessed({"6: M15: no position"})},
       {{{0, 0}, {2, 0}, 0.5, 2 * 0.5 + capsOf05}}},
      {"the tool lowered without a tool",
       "M48\nMETRIC\nT1C0.5\n%\nG00X1.0Y1.0\nM15\nG01X2.0Y1.0\nM16\nG05\nT1\nX3.0Y3.0\n",
       {{3, 3}},
       {Guessed({"6: M15: no tool"})}},
      {"step and repeat, canned text (told, by line), zero set",
       "M48\r\nMETRIC\r\nT1C0.5\r\n%\r\nT1\r\nM25\r\nX1.0Y1.0\r\nM01\r\nM02X5.0Y0\r\nM08\r\nM97,KALVO\r\nG93X1.0Y1."
       "0\r\n",
       {{1, 1}},
       {"d.drl: 5 lines not followed:\nline 6: M25\nline 8: M01\nline 9: M02X5.0Y0\nline 10: M08\nline 11: "
        "M97,KALVO"}},
      {"a repeat before any hole",
       head + "R3X1.0\nX1.0Y1.0\n",
       {{1, 1}},
       {"d.drl: 1 lines not followed:\nline 6: R3X1.0"}},
      // The file's structure.
      {"a % before M48 opens no body", "%\nM48\nMETRIC\nT1C0.5\n%\nT1\nX1.0Y1.0\n", {{1, 1}}, {}},
      {"end of program, then a line",
       head + "X1.0Y1.0\nM30\nX2.0Y2.0\n",
       {{1, 1}},
       {Guessed({"8: X2.0Y2.0: after the end"})}},
      {"comments and blank lines", head + ";T1 0.8mm\n\n  \nX1.0Y1.0\n;X5Y5\n", {{1, 1}}, {}},
      {"the older command set (FMAT,1)",
       "M48\nFMAT,1\nMETRIC\nT1C0.5\n%\nT1\nX1.0Y1.0\n",
       {{1, 1}},
       {"d.drl: 1 lines not followed:\nline 2: FMAT,1"}},
      // Units and numbers.
      {"inch tool size", "M48\nINCH\nT1C0.032\n%\nT1\nX1.0Y1.0\n", {{25.4, 25.4, 0.8128}}, {}},
      {"the tool table before the unit line",
       "M48\nT1C0.032\nT2C0.8\nINCH\n%\nT1\nX1.0Y1.0\n",
       {{25.4, 25.4, 0.8128}},
       {}},
      {"leading zeros kept, trailing left out",
       "M48\nINCH,LZ,00.0000\nT1C0.02\n%\nT1\nX0125Y01\n",
       {{31.75, 25.4, 0.508}},
       {}},
      {"leading zeros kept with a pattern", "M48\nMETRIC,LZ,000.00\nT1C0.5\n%\nT1\nX1250\n", {{125, 0}}, {}},
      {"decimal points beside omitted zeros", "M48\nMETRIC,TZ\nT1C0.5\n%\nT1\nX12.5Y.8\n", {{12.5, 0.8}}, {}},
      {"metric from M71 in the body",
       "M48\nINCH\nT1C0.02\n%\nT1\nM71\nX10.0Y0.0\n",
       {{10, 0, 0.508}},
       {Guessed({"6: M71: unit after tools"})}},
      {"no unit anywhere", "%\nT01C0.8\nX1.5Y2.0\nM30\n", {{1.5, 2, 0.8}}, {Guessed({"2: T01C0.8: no unit"})}},
      // Tools.
      {"tool with feed and speed before its size",
       "M48\nMETRIC\nT1F00S00C0.8000\n%\nT1\nX1.0Y1.0\n",
       {{1, 1, 0.8}},
       {}},
      {"tools defined in the body and selected again",
       "M48\nMETRIC\n%\nT01C0.8\nX1.0Y1.0\nT02C1.2\nX2.0Y2.0\nT01\nX3.0Y3.0\nT2\nX4.0Y4.0\nM30\n",
       {{1, 1, 0.8}, {2, 2, 1.2}, {3, 3, 0.8}, {4, 4, 1.2}},
       {}},
      {"tool changes back and forth",
       "M48\nMETRIC\nT1C0.8\nT2C1.0\n%\nT1\nX10.0Y5.0\nX12.5Y5.0\nT2\nX0.Y0.\nT1\nX1.Y1.\n",
       {{10, 5, 0.8}, {12.5, 5, 0.8}, {0, 0, 1}, {1, 1, 0.8}},
       {}},
      {"a tool redefined in the body",
       "M48\nMETRIC\nT1C0.8\n%\nT1\nX5.0Y5.0\nT1C1.0\nX0Y0\nT1\nX1.0Y0\n",
       {{5, 5, 0.8}, {0, 0, 1}, {1, 0, 1}},
       {Guessed({"7: T1C1.0: T1 redefined"})}},
      {"a tool defined twice in the header",
       "M48\nMETRIC\nT1C0.8\nT1C1.0\n%\nT1\nX1.0Y1.0\n",
       {{1, 1, 1}},
       {Guessed({"4: T1C1.0: T1 twice"})}},
      {"a tool of size 0", "M48\nMETRIC\nT3C0\n%\nT3\nX1.0Y1.0\n", {{1, 1, 0}}, {Guessed({"3: T3C0: T3 of size 0"})}},
      {"a tool selected but never defined",
       head + "T5\nX1.0Y1.0\nX2.0Y1.0\n",
       {{1, 1, 0}, {2, 1, 0}},
       {Guessed({"6: T5: T5 undefined"})}},
      {"a hole before any tool",
       "M48\nMETRIC\nT1C0.5\n%\nX1.0Y1.0\nT1\nX2.0Y2.0\n",
       {{2, 2}},
       {Guessed({"5: X1.0Y1.0: no tool"})}},
      {"a hole after the tool is unloaded (T0)",
       head + "X1.0Y1.0\nT0\nX2.0Y2.0\nX3.0Y3.0G85X4.0Y3.0\n",
       {{1, 1}},
       {Guessed({"8: X2.0Y2.0: no tool", "9: X3.0Y3.0G85X4.0Y3.0: no tool"})}},
      {"a header never closed", "M48\nMETRIC\nT1C1.0\nT1\nX1.0Y1.0\n", {{1, 1, 1}}, {Guessed({"4: T1: header open"})}},
      {"no header at all",
       "METRIC\nT1C0.8\nX1.0Y1.0\nT2C0.4\nX2.0Y2.0\nT1\nX3.0Y3.0\n",
       {{1, 1, 0.8}, {2, 2, 0.4}, {3, 3, 0.8}},
       {}},
      // Modes and codes of the body.
      {"drill mode ends a rout move", head + "G00X0Y0\nG05\nX1.0Y1.0\nG81\nX2.0Y1.0\n", {{1, 1}, {2, 1}}, {}},
      {"zero set", head + "G93X10.0Y10.0\nX1.0Y1.0\nY2.0\n", {{11, 11}, {11, 12}}, {}},
      {"codes that change no hole",
       head + "M47,TOP SIDE\nM09\nG04X2\nG07\nG37\nM62\nM63\nM06\nX1.0Y1.0\n",
       {{1, 1}},
       {}},
      {"codes that could change holes, and unknown ones",
       head + "G41\nG87X1.0Y1.0\nM60\nM99,PAT1\nM77\nX1.0Y1.0\n",
       {{1, 1}},
       {"d.drl: 5 lines not followed:\nline 6: G41\nline 7: G87X1.0Y1.0\nline 8: M60\nline 9: M99,PAT1\nline 10: M77"}},
  };
  for (const Row& row : rows) {
    Messages said;
    std::vector<Slot> slots;
    const auto holes = ReadDrill(row.text, 0, nullptr, &said, &slots);
    ASSERT_EQ(holes.size(), row.holes.size()) << row.construct;
    ASSERT_EQ(slots.size(), row.slots.size()) << row.construct;
    for (std::size_t i = 0; i < slots.size(); ++i) {
      const MeantSlot& meant = row.slots[i];
      EXPECT_NEAR(slots[i].path.front().x * 1000, meant.first.x, 1e-9) << row.construct << " slot " << i;
      EXPECT_NEAR(slots[i].path.front().y * 1000, meant.first.y, 1e-9) << row.construct << " slot " << i;
      EXPECT_NEAR(slots[i].path.back().x * 1000, meant.last.x, 1e-9) << row.construct << " slot " << i;
      EXPECT_NEAR(slots[i].path.back().y * 1000, meant.last.y, 1e-9) << row.construct << " slot " << i;
      EXPECT_NEAR(slots[i].width * 1000, meant.d, 1e-9) << row.construct << " slot " << i;
      // Curves drawn with chords keep their area within 0.2 %.
      EXPECT_NEAR(slots[i].Area(), meant.area, std::max(0.002 * meant.area, 0.001)) << row.construct << " slot " << i;
    }
    for (std::size_t i = 0; i < holes.size(); ++i) {
      EXPECT_NEAR(holes[i].x * 1000, row.holes[i].x, 1e-9) << row.construct << " hole " << i;
      EXPECT_NEAR(holes[i].y * 1000, row.holes[i].y, 1e-9) << row.construct << " hole " << i;
      EXPECT_NEAR(holes[i].radius * 2000, row.holes[i].d, 1e-9) << row.construct << " hole " << i;
    }
    EXPECT_EQ(said.Texts(), row.told) << row.construct;
    for (const auto& message : said) EXPECT_EQ(message.kind, MessageKind::Warning) << row.construct;
  }
}

TEST(ExcellonReader, ConversionWritesTheHoleSection) {
  TempDir dir;
  const auto source = dir.Write("v.drl", "M48\r\nMETRIC,LZ\r\nT1C0.3\r\n%\r\nT1\r\nX01Y02\r\nM30\r\n");
  const std::string out = (dir / "v.drl.gbf").string();
  Messages said;
  ASSERT_TRUE(ConvertDrillToGbf(source.string(), out, 2, said));
  const auto lines = DumpLines(out);
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[5], "TYPE 1 5 \"HOLE\\x00\"");
  EXPECT_EQ(lines[7], "NAME 1 1 \"v\"");
  EXPECT_EQ(lines[9], "CIRC 1 32 0.001 0.002 0.00015 1");  // two integer places
}

// A slot goes through the ".gbf" file to the board's drill artwork as the tool's path
// with the tool's width: an obround of the format's area, of which the plating of the
// walls is copper.
TEST(ExcellonReader, SlotsReachTheDrillArtworkAsObrounds) {
  const BuiltInTexts builtInTexts;
  RecordingHost host;
  TempDir dir;
  const auto source = dir.Write("s.drl", "M48\nMETRIC\nT1C1.0\n%\nT1\nX0Y0G85X4.0Y0\nM30\n");
  const std::string out = (dir / "s.drl.gbf").string();
  Messages said;
  ASSERT_TRUE(ConvertDrillToGbf(source.string(), out, 0, said));
  const auto lines = DumpLines(out);
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[9], "POLY 3 16 0.001 1 0 0 0.004 0");

  auto doc = ArtworkBoardDoc(10, 10, dir.path().string() + "/");
  doc->BoardArtworks.push_back(std::make_unique<CObjGerber>(nullptr, 1));
  auto& drill = static_cast<CObjGerber&>(*doc->BoardArtworks.back());
  drill.Plating = 0.025;
  drill.LoadDrill(*doc, source.string(), said);
  ASSERT_TRUE(drill.HasData());
  EXPECT_TRUE(said.empty()) << said.Texts().front();
  const ArtworkGeometry& g = drill.Uncut();
  EXPECT_NEAR(FaceArea(g), 4.7854, 0.002 * 4.7854);
  // The plating: a band 0.025 mm thick along the walls, of the slot's whole area.
  const double whole = 4 * 1 + M_PI / 4, bore = 4 * 0.95 + M_PI * 0.95 * 0.95 / 4;
  ASSERT_GT(g.FaceCount(), 0);
  for (int f = 0; f < g.FaceCount(); ++f) EXPECT_NEAR(g.FaceShade[f], (whole - bore) / whole, 1e-12);
}

}  // namespace
