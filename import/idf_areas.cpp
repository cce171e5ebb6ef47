/*
 * Reads the outline, keep-out and region sections of an IDF board file one record at a time. A
 * table gives the form of each section's first record, and its keys also decide which sections are
 * taken. Start resets the state for a section, Record hands each line to Head or Point, and End
 * checks the loops and moves the area into the IdfData. Records that break the format are
 * collected as messages and reading goes on.
 */
#include "import/idf_areas.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "model/host.h"
#include "model/number_format.h"
#include "model/told_list.h"

namespace {

// What the first record of each kind of section holds: how many fields, which of them
// names a side or layers (with the words it may be) and which is a length.
struct HeadLayout {
  const char* key;
  int fields;
  // Index into the record's fields, counted from 0, as is lengthField.
  int wordField;  // -1: none
  std::vector<const char*> words;
  int lengthField;     // -1: none
  const char* layout;  // as messages show it
};

const std::vector<HeadLayout>& Layouts() {
  static const std::vector<HeadLayout> kLayouts = {
      {".OTHER_OUTLINE", 3, 2, {"TOP", "BOTTOM"}, 1, "<name> <thickness> TOP|BOTTOM"},
      {".ROUTE_OUTLINE", 1, 0, {"TOP", "BOTTOM", "BOTH", "INNER", "ALL"}, -1, "TOP|BOTTOM|BOTH|INNER|ALL"},
      {".ROUTE_KEEPOUT", 1, 0, {"TOP", "BOTTOM", "BOTH", "INNER", "ALL"}, -1, "TOP|BOTTOM|BOTH|INNER|ALL"},
      {".PLACE_OUTLINE", 2, 0, {"TOP", "BOTTOM", "BOTH"}, 1, "TOP|BOTTOM|BOTH <height>"},
      {".PLACE_KEEPOUT", 2, 0, {"TOP", "BOTTOM", "BOTH"}, 1, "TOP|BOTTOM|BOTH <height>"},
      {".VIA_KEEPOUT", 0, -1, {}, -1, ""},
      {".PLACE_REGION", 3, 0, {"TOP", "BOTTOM", "BOTH"}, 1, "TOP|BOTTOM|BOTH <height> <group name>"},
  };
  return kLayouts;
}

// The match is exact, case included. The pointer stays valid because the table is static.
const HeadLayout* LayoutOf(std::string_view key) {
  for (const HeadLayout& layout : Layouts())
    if (key == layout.key) return &layout;
  return nullptr;
}

bool IsFullTurn(double angle) { return std::fabs(angle) == 360; }

}  // namespace

bool IdfAreaReader::IsAreaSection(std::string_view key) { return LayoutOf(key) != nullptr; }

// The told messages and their count are not reset, so they add up over the sections one reader
// takes.
void IdfAreaReader::Start(const std::string& key, const std::string& owner, long long line) {
  area_ = IdfData::Area();
  area_.section = key;
  area_.owner = owner;
  area_.line = line;
  loops_.clear();
  records_ = 0;
  current_ = 0;
}

void IdfAreaReader::Record(const std::vector<std::string>& fields, int count, const std::string& text, long long line,
                           double unit) {
  const HeadLayout* layout = LayoutOf(area_.section);
  if (!layout) return;
  // With no head fields, as for .VIA_KEEPOUT, the very first record is already a point.
  if (records_++ == 0 && layout->fields > 0) return Head(fields, count, text, line);
  Point(fields, count, text, line, unit);
}

void IdfAreaReader::Head(const std::vector<std::string>& fields, int count, const std::string& text, long long line) {
  const HeadLayout& layout = *LayoutOf(area_.section);
  // `count` can exceed what `fields` holds: with 6 tokens and 4 stored fields, 4 are copied. The
  // head is kept even when it is told below.
  area_.head.assign(fields.begin(), fields.begin() + std::min<std::size_t>(fields.size(), std::max(count, 0)));
  bool follows = count == layout.fields;
  if (follows && layout.wordField >= 0) {
    const std::string& word = fields[layout.wordField];
    follows = std::any_of(layout.words.begin(), layout.words.end(), [&](const char* w) { return word == w; });
  }
  double length = 0;
  if (follows && layout.lengthField >= 0) follows = ParseReal(fields[layout.lengthField], length) && length >= 0;
  if (!follows) Tell(line, text, FillPlaceholders(TranslateText("$IDFAREAHEAD"), {layout.layout}));
}

void IdfAreaReader::Point(const std::vector<std::string>& fields, int count, const std::string& text, long long line,
                          double unit) {
  long long label = -1;
  double x = 0, y = 0, angle = 0;
  // The scaled values are tested because a finite number can overflow once multiplied by `unit`. A
  // refused record adds no point.
  if (count != 4 || !ParseInt(fields[0], label) || label < 0 || !ParseReal(fields[1], x) || !ParseReal(fields[2], y) ||
      !ParseReal(fields[3], angle) || !std::isfinite(x * unit) || !std::isfinite(y * unit)) {
    return Tell(line, text, TranslateText("$IDFAREAPOINT"));
  }
  if (std::fabs(angle) > 360) Tell(line, text, TranslateText("$IDFAREAARC"));
  // A closed loop takes no more points, so the same label after it starts a new loop.
  if (loops_.empty() || loops_[current_].label != label || loops_[current_].closed) {
    // The points of one loop follow each other: a label met again while its loop is
    // still open continues that loop, which is told.
    std::size_t open = loops_.size();
    for (std::size_t k = 0; k < loops_.size(); ++k)
      if (k != current_ && loops_[k].label == label && !loops_[k].closed) open = k;
    if (open < loops_.size()) {
      Tell(line, text, TranslateText("$IDFAREAINTERLEAVED"));
    } else {
      // loops_ and the area's x, y and angle grow together, since one index serves them all.
      loops_.push_back({label, false, {}, {}});
      area_.x.emplace_back();
      area_.y.emplace_back();
      area_.angle.emplace_back();
    }
    current_ = open;
  }
  // Taken only after the push_back above, which may move the loops in memory.
  Loop& loop = loops_[current_];
  CoordinateArray& X = area_.x[current_];
  CoordinateArray& Y = area_.y[current_];
  X.push_back(x * unit);
  Y.push_back(y * unit);
  area_.angle[current_].push_back(angle);
  loop.lines.push_back(line);
  loop.texts.push_back(text);
  // A loop closes where it comes back to its first point, or with its circle.
  const std::size_t n = X.size();
  // Without n > 1 the first point would match itself and close the loop at once. Centre (5, 5)
  // followed by (8, 5) with angle 360 closes at n = 2.
  loop.closed = n > 1 && ((X[n - 1] == X[0] && Y[n - 1] == Y[0]) || (n == 2 && IsFullTurn(angle)));
}

// Point adds a point to every loop it creates, so n is at least 1 and the first and last entries
// exist.
void IdfAreaReader::CheckLoop(std::size_t k) {
  const Loop& loop = loops_[k];
  const CoordinateArray& X = area_.x[k];
  const CoordinateArray& Y = area_.y[k];
  const CoordinateArray& A = area_.angle[k];
  const std::size_t n = X.size();
  // A full circle is two points: the centre, then a point on the circle with 360.
  for (std::size_t i = 0; i < n; ++i)
    if (IsFullTurn(A[i]) && (n != 2 || i != 1)) Tell(loop.lines[i], loop.texts[i], TranslateText("$IDFAREAARC"));
  if (n == 2 && IsFullTurn(A[1])) return;
  if (!loop.closed) Tell(loop.lines[n - 1], loop.texts[n - 1], TranslateText("$IDFAREAUNCLOSED"));
  std::set<std::pair<double, double>> distinct;
  for (std::size_t i = 0; i < n; ++i) distinct.insert({X[i], Y[i]});
  // The closing point repeats the first: a square of 5 records has 4 distinct points and passes,
  // while A, B, A has 2 and is told.
  if (distinct.size() < 3) Tell(loop.lines[0], loop.texts[0], TranslateText("$IDFAREAFEW"));
}

void IdfAreaReader::End() {
  if (!LayoutOf(area_.section)) return;
  if (loops_.empty()) Tell(area_.line, area_.section, TranslateText("$IDFAREANOLOOP"));
  // The checks read the coordinates in area_, so they must come before the move.
  for (std::size_t k = 0; k < loops_.size(); ++k) CheckLoop(k);
  idf_.IdfAreas.push_back(std::move(area_));
  area_ = IdfData::Area();
}

void IdfAreaReader::Tell(long long line, const std::string& text, const std::string& why) {
  // Every message is counted, but only the first kToldItems are stored.
  if (++toldCount_ <= kToldItems)
    told_.push_back(FillPlaceholders(TranslateText("$IDFAREALINE"), {std::to_string(line), text, why}));
}
