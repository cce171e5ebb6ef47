// Reading one layer of a ".gbf" drawing file into the artwork's primitives. Tags are
// compared exactly; while looking for a layer, groups of bytes that cannot be a tag
// are passed over. Every count and length comes from the file and is checked against
// what the file still holds, and a record whose payload is not what its tag needs is
// skipped as a whole, so reading never loses its place. A record holding a number no
// board has is left out and told; a file whose outlines would take more points than
// any board's is not taken at all.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "import/gbf_records.h"
#include "import/gerber_shape.h"
#include "import/obj_gerber.h"
#include "model/host.h"
#include "model/number_format.h"
#include "model/read_limits.h"
#include "model/text_file.h"

namespace {

// The reader tells how far it has come after this many records.
constexpr std::size_t kRecordsPerReport = 4096;
// The longest text kept from a "NAME" record.
constexpr std::size_t kMaxGbfText = 999;
constexpr double kSeparator = 1e20;
// The widest sweep of an area arc: a damaged sweep of more turns draws one full turn,
// since its points would otherwise be scattered round the circle as chords that cross
// each other a million times in the polygon merge.
constexpr double kMaxAreaArcSweep = 2 * M_PI;

bool LooksLikeTag(const std::string& tag) {
  for (const char c : tag) {
    const auto u = static_cast<unsigned char>(c);
    if (!(u == ' ' || std::isdigit(u) || (u < 0x80 && std::isalpha(u)))) return false;
  }
  return true;
}

// A length or coordinate a board can have (metres).
bool IsBoardLength(double v) {
  return std::isfinite(v) && std::fpclassify(v) != FP_SUBNORMAL && std::fabs(v) <= kMaxDrawingLength;
}

bool IsEnd(const std::string& tag) { return tag == "EOF " || tag == std::string("EOF\0", 4); }

// The primitives of one layer as they are read; moved into the artwork at the end.
struct LayerRead : GerberPrimitives {
  void Add(int k, double s, CoordinateArray px, CoordinateArray py) {
    kind.push_back(k);
    size.push_back(s);
    x.push_back(std::move(px));
    y.push_back(std::move(py));
  }
};

class GbfArtworkReader {
 public:
  GbfArtworkReader(LayerRead& out, std::string dumpFolder, Messages& messages,
                   const ImportProgress& progress = NoImportProgress(), long long maxPoints = kMaxArtworkPoints)
      : out_(out),
        dumpFolder_(std::move(dumpFolder)),
        messages_(messages),
        progress_(progress),
        maxPoints_(maxPoints) {}

  bool Open(const std::string& path) {
    if (!in_.Open(path)) return false;
    size_ = in_.Remaining();
    return true;
  }

  // Counts "LAYR" records, or stops in front of the (k+1)-th when k >= 0. The
  // file position is then right after that tag.
  int Scan(int k) {
    int count = 0;
    std::string tag;
    while (in_.ReadTag(tag)) {
      if (!LooksLikeTag(tag)) continue;
      if (IsEnd(tag)) break;
      if (tag == "CODE") {
        std::string word;
        if (!in_.ReadTag(word)) break;
        utf8_ = word == "UTF8";
        continue;
      }
      if (tag == "BORD") continue;
      if (tag == "LAYR") {
        if (count == k) return count + 1;
        ++count;
      }
      std::int32_t n, size;
      std::int64_t payload;
      if (!in_.ReadPair(n, size, payload) || !in_.Skip(payload)) break;
    }
    return k >= 0 ? -1 : count;
  }

  // Whether the layer's outlines took more points than any board's; reading stopped.
  bool TooManyPoints() const { return points_ > maxPoints_; }
  // Tells how many records were left out for numbers no board has, naming the first.
  void TellRecordsBeyond(const std::string& path) const {
    if (beyond_ == 0) return;
    messages_.Warning(FillPlaceholders(TranslateText("$GBFVALUESBEYOND"),
                                       {path, std::to_string(beyond_), FormatText("%g", kMaxDrawingLength),
                                        firstBeyond_, std::to_string(firstBeyondAt_)}),
                      path);
  }

  // Reads the layer whose "LAYR" tag was just read by Scan; stops early when
  // `progress` asks it to.
  void ReadLayer() {
    std::string tag = "LAYR";
    bool started = false;
    for (std::size_t records = 1;; ++records) {
      if (records % kRecordsPerReport == 0 &&
          !progress_.Report(ImportStep::Reading, size_ > 0 ? 1 - static_cast<double>(in_.Remaining()) / size_ : 0))
        return;
      if (tag == "LAYR") {
        if (started) return;
        started = true;
        std::int32_t n, size;
        std::int64_t payload;
        if (!in_.ReadPair(n, size, payload) || !in_.Skip(payload)) return;
        out_.firstPrim.push_back(static_cast<int>(out_.kind.size()));
        out_.ids.push_back(FormatText("%d-%d", 0, n));
        LogTrace(FormatText("LAYR ID = %d  ; BOARD ID = %d", n, 0));
      } else if (tag == "CODE") {
        std::string word;
        if (!in_.ReadTag(word)) return;
      } else if (tag != "BORD") {
        if (!ReadRecord(tag)) return;
      }
      if (!in_.ReadTag(tag) || IsEnd(tag)) return;
    }
  }

 private:
  // The byte of the file at which the tag just read starts.
  std::int64_t TagStart() const { return size_ - in_.Remaining() - 4; }

  // A record left out for a number no board has: counted, the first one named.
  void LeaveOut(const std::string& tag, std::int64_t at) {
    if (beyond_++ == 0) firstBeyond_ = tag, firstBeyondAt_ = at;
  }

  // Points the layer's outlines take; false once they are more than any board's.
  bool TakePoints(std::size_t n) {
    points_ += static_cast<long long>(n);
    return !TooManyPoints();
  }

  // A record with a pair; false when the file ended or is corrupt.
  bool ReadRecord(const std::string& tag) {
    const std::int64_t at = TagStart();
    std::int32_t count, size;
    std::int64_t payload;
    if (!in_.ReadPair(count, size, payload)) return false;
    if (tag == "NAME" || tag == "UNIT" || tag == "TYPE") {
      std::string bytes;
      if (!in_.ReadText(payload, kMaxGbfText, bytes)) return false;
      if (tag == "NAME") out_.names.push_back(DecodeGbfText(bytes, utf8_));
      return true;
    }
    if (tag == "TRAN") return ReadTransform(payload, at);
    if (tag == "POLY" || tag == "ARC2") return ReadPointList(tag, count, size, payload, at);
    if (tag == "CIRW" || tag == "RECT" || tag == "OVAL")
      return ReadFixed(tag, count, 3, ValueBytes(size, 2), payload, 6, at);
    if (tag == "CIRC") return ReadFixed(tag, count, 1, ValueBytes(size, 4), payload, 4, at);
    if (tag == "AREA") return in_.Skip(payload) && ReadArea();
    if (LooksLikeTag(tag)) messages_.Warning(tag);
    return in_.Skip(payload);
  }

  // Bytes of one value when a group of `values` values takes `size` bytes: 4 for
  // floats, 8 for reals, 0 for any other size.
  static int ValueBytes(std::int32_t size, int values) { return size == 4 * values ? 4 : size == 8 * values ? 8 : 0; }

  // A sub-record's `values` values: reals or 4-byte floats by the payload's length;
  // false for any other length.
  bool ReadValues(std::int64_t payload, int values, std::vector<double>& out) {
    if (payload == static_cast<std::int64_t>(values) * 8) return in_.ReadReals(values, false, out);
    if (payload == static_cast<std::int64_t>(values) * 4) return in_.ReadReals(values, true, out);
    return false;
  }

  // A transform turns and moves the layer's metres: a value beyond a board's lengths
  // would throw its copper out of all measure, so such a transform is left out.
  bool ReadTransform(std::int64_t payload, std::int64_t at) {
    std::vector<double> m;
    if (payload != 64 && payload != 128) return in_.Skip(payload);
    if (!in_.ReadReals(16, payload == 64, m)) return false;
    if (!std::all_of(m.begin(), m.end(), IsBoardLength)) {
      LeaveOut("TRAN", at);
      return true;
    }
    std::array<double, 16> t{};
    std::copy(m.begin(), m.end(), t.begin());
    out_.transforms.push_back(t);
    return true;
  }

  // "POLY" and "ARC2": (width, aperture), then points. A polyline drops a point equal
  // to the one before; an arc keeps its three pairs (centre, angles, radius) as read,
  // so X holds (cx, a0, r) and Y (cy, a1, 0).
  bool ReadPointList(const std::string& tag, std::int32_t count, std::int32_t size, std::int64_t payload,
                     std::int64_t at) {
    std::vector<double> v;
    if (count < 1 || (size != 16 && size != 8)) return in_.Skip(payload);
    if (!in_.ReadReals(count * 2, size == 8, v)) return false;
    const bool arc = tag == "ARC2";
    // The width, then the points (an arc's angles, values 4 and 5, need only be numbers).
    for (std::size_t j = 0; j < v.size(); ++j) {
      const bool angle = arc && (j == 4 || j == 5);
      if (j != 1 && !(angle ? std::isfinite(v[j]) : IsBoardLength(v[j]))) {
        LeaveOut(tag, at);
        return true;
      }
    }
    CoordinateArray x, y;
    for (int i = 1; i < count; ++i) {
      const double px = v[2 * i], py = v[2 * i + 1];
      if (!arc && !x.empty() && x.back() == px && y.back() == py) continue;
      x.push_back(px);
      y.push_back(py);
    }
    const std::size_t points = x.size();
    out_.Add(arc ? CObjGerber::kArc : CObjGerber::kPolyline, v[0], std::move(x), std::move(y));
    return TakePoints(points);
  }

  // Records of a fixed number of values: "CIRW", "RECT", "OVAL" (three pairs) and the
  // holes "CIRC" (four values). A wrong count is reported and the values read anyway.
  bool ReadFixed(const std::string& tag, std::int32_t count, std::int32_t expected, int valueBytes,
                 std::int64_t payload, int values, std::int64_t at) {
    if (count != expected) messages_.Warning(tag);
    const std::int64_t need = static_cast<std::int64_t>(values) * valueBytes;
    std::vector<double> v;
    if ((valueBytes != 4 && valueBytes != 8) || need > payload) return in_.Skip(payload);
    if (!in_.ReadReals(values, valueBytes == 4, v) || !in_.Skip(payload - need)) return false;
    // The lengths: a hole's first three values, the last four of the others.
    const auto lengths = tag == "CIRC" ? v.begin() : v.begin() + 2;
    if (!std::all_of(lengths, lengths + (tag == "CIRC" ? 3 : 4), IsBoardLength)) {
      LeaveOut(tag, at);
      return true;
    }
    if (tag == "RECT") {
      const double x = v[2], y = v[3], w = v[4], h = v[5];
      out_.Add(CObjGerber::kRegion, 0, {kSeparator, x, x + w, x + w, x}, {kSeparator, y, y, y + h, y + h});
    } else if (tag == "OVAL") {
      out_.Add(CObjGerber::kOval, 0, {v[2], v[4]}, {v[3], v[5]});
    } else {
      const double cx = tag == "CIRC" ? v[0] : v[2], cy = tag == "CIRC" ? v[1] : v[3];
      const double r = tag == "CIRC" ? v[2] : v[4];
      out_.Add(CObjGerber::kCircle, r, {cx}, {cy});
    }
    return TakePoints(out_.x.back().size());
  }

  // Whether an area's sub-record holds only numbers a board has: lengths, and for
  // "ARC " two angles (its third and fourth values).
  static bool AreaValuesFit(const std::string& tag, const std::vector<double>& v) {
    for (std::size_t j = 0; j < v.size(); ++j)
      if (!(tag == "ARC " && (j == 2 || j == 3) ? std::isfinite(v[j]) : IsBoardLength(v[j]))) return false;
    return true;
  }

  // Sub-records of an area up to "ENDA"; contours open with the separator. An area
  // holding a number no board has is left out whole: without the point its contour
  // would not be the one drawn.
  bool ReadArea() {
    CoordinateArray x, y;
    std::string tag;
    bool leftOut = false;
    for (;;) {
      std::int32_t count, size;
      std::int64_t payload;
      if (!in_.ReadTag(tag) || !in_.ReadPair(count, size, payload)) break;
      const std::int64_t at = size_ - in_.Remaining() - 12;
      if (tag == "ENDA") {
        LogTrace(tag);
        if (!in_.Skip(payload)) break;
        return leftOut || AddArea(x, y);
      }
      const int values = tag == "ARC "                                     ? 5
                         : tag == "CIRC"                                   ? 3
                         : tag == "LINE" || tag == "RECC" || tag == "OVAC" ? 4
                                                                           : 0;
      std::vector<double> v;
      const bool read = values > 0 && !leftOut && ReadValues(payload, values, v);
      if (tag == "LPD " || tag == "LPC ") {
        if (tag == "LPC ") LogTrace(tag);
        x.push_back(kSeparator);
        y.push_back(kSeparator);
        if (!in_.Skip(payload)) break;
      } else if (read && !AreaValuesFit(tag, v)) {
        LeaveOut(tag, at);
        leftOut = true;
        x.clear(), y.clear();
      } else if (read) {
        AppendAreaPart(tag, v, x, y);
        // An area alone may hold more points than any board's outlines.
        if (points_ + static_cast<long long>(x.size()) > maxPoints_) return TakePoints(x.size());
      } else {
        if (values == 0 && tag != "HACH") ReportUnsupported(tag);
        if (!in_.Skip(payload)) break;
      }
    }
    // The file ended inside the area: what was read of it is kept.
    if (!leftOut) AddArea(x, y);
    return false;
  }

  // The points one sub-record of an area adds to its contours.
  void AppendAreaPart(const std::string& tag, const std::vector<double>& v, CoordinateArray& x, CoordinateArray& y) {
    if (tag == "LINE") {
      x.push_back(v[2]);
      y.push_back(v[3]);
    } else if (tag == "ARC ") {
      const double a0 = v[2], r = v[4];
      const double sweep = std::clamp(v[3] - a0, -kMaxAreaArcSweep, kMaxAreaArcSweep);
      if (sweep != 0 && std::isfinite(v[3] - a0)) {
        const int n = chords_.Allowed(ChordsForArc(r, sweep));
        for (int i = 1; i <= n; ++i) {
          const double a = a0 + i * sweep / n;
          x.push_back(v[0] + r * std::cos(a));
          y.push_back(v[1] + r * std::sin(a));
        }
      }
    } else if (tag == "CIRC") {
      // Within the curve tolerance, never a fixed number of sides.
      const int n = chords_.Allowed(ChordsForArc(v[2], 2 * M_PI));
      for (int i = 1; i <= n; ++i) {
        const double a = i * 2 * M_PI / n;
        x.push_back(v[0] + v[2] * std::cos(a));
        y.push_back(v[1] + v[2] * std::sin(a));
      }
    } else if (tag == "RECC") {
      x.insert(x.end(), {v[0], v[0] + v[2], v[0] + v[2], v[0]});
      y.insert(y.end(), {v[1], v[1], v[1] + v[3], v[1] + v[3]});
    } else if (tag == "OVAC") {
      // A clear oval the Gerber reader moved into the area: centre, width, height.
      if (v[2] > 0 && v[3] > 0) AppendStadium(v[0], v[1], v[2] / 2, v[3] / 2, x, y);
    }
  }

  // The area read as a region; false once the outlines hold more points than any board's.
  bool AddArea(CoordinateArray& x, CoordinateArray& y) {
    DumpArea(x, y);
    const std::size_t points = x.size();
    out_.Add(CObjGerber::kRegion, 0, std::move(x), std::move(y));
    return TakePoints(points);
  }

  // With the debug switch on, each contour of an area goes to a text file of its own
  // in the work folder, one "x,y,0" line per point.
  void DumpArea(const CoordinateArray& x, const CoordinateArray& y) {
    ArtworkImportState& state = GetArtworkImportState();
    if (!state.DebugPolygonDumpSwitch || dumpFolder_.empty()) return;
    const int area = ++state.AreaDumpCounter;
    int contour = -1;
    FilePtr file;
    for (std::size_t i = 0; i < x.size(); ++i) {
      if (x[i] > 9e19) {
        file = OpenFile(FormatText("%sAREA___%05d_%03d.txt", dumpFolder_.c_str(), area, ++contour), "wb");
      } else if (file) {
        std::fputs(FormatText("%g,%g,0\n", x[i], y[i]).c_str(), file.get());
      }
    }
  }

  void ReportUnsupported(const std::string& tag) {
    bool& reported = GetArtworkImportState().AreaSubCommandReported;
    if (reported) return;
    reported = true;
    messages_.Warning(FillPlaceholders(TranslateText("$GBFAREASUB"), {tag}));
  }

  GbfRecordReader in_;
  LayerRead& out_;
  std::string dumpFolder_;
  Messages& messages_;
  const ImportProgress& progress_;
  std::int64_t size_ = 0;  // the bytes of the file
  bool utf8_ = false;
  long long maxPoints_;
  long long points_ = 0;            // points of the layer's outlines so far
  EdgeAllowance chords_;            // of the areas' arcs and circles
  int beyond_ = 0;                  // records left out for numbers no board has
  std::string firstBeyond_;         // the first of them,
  std::int64_t firstBeyondAt_ = 0;  // and the byte it starts at
};

}  // namespace

int CObjGerber::CountGbfLayers(const std::string& path) {
  LayerRead unused;
  Messages none;  // counting reads no record
  GbfArtworkReader reader(unused, "", none);
  if (!reader.Open(path)) return 0;
  return reader.Scan(-1);
}

bool CObjGerber::ReadGbf(const std::string& path, int layer, Messages& messages, const std::string& dumpFolder,
                         const ImportProgress& progress) {
  LayerRead read;
  GbfArtworkReader reader(read, dumpFolder, messages, progress, MaxOutlinePoints);
  if (layer < 0 || !reader.Open(path) || reader.Scan(layer) < 0) {
    messages.Error(FillPlaceholders(TranslateText("$GBFNOTREAD"), {path}), path);
    return false;
  }
  reader.ReadLayer();
  if (progress.Stopped()) return false;
  if (reader.TooManyPoints()) {
    messages.Error(FillPlaceholders(TranslateText("$GBFTOOMANYPOINTS"), {path, std::to_string(MaxOutlinePoints)}),
                   path);
    return false;
  }
  reader.TellRecordsBeyond(path);
  SwapPrimitives(read);
  return true;
}

void CObjGerber::SwapPrimitives(GerberPrimitives& other) {
  LayerIds.swap(other.ids);
  LayerNames.swap(other.names);
  LayerTransforms.swap(other.transforms);
  LayerFirstPrim.swap(other.firstPrim);
  PrimSize.swap(other.size);
  PrimKind.swap(other.kind);
  PrimX.swap(other.x);
  PrimY.swap(other.y);
}
