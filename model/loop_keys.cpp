/*
 * Turns a polygon set into key lines through a PropertyIo, and rebuilds it one key per call when
 * reading. The group key sizes the set, a count key then sets how many vertices a loop may take,
 * and vertex keys that come before their loop's count key are dropped; LoopKeyReading carries
 * these sizes and tallies from call to call. Writing formats a small set afresh, while a large one
 * is replayed from lines kept in the same LoopKeyReading as long as names and coordinates still
 * match.
 */
#include "model/loop_keys.h"

#include <cctype>
#include <cstring>
#include <string>
#include <string_view>

#include "model/property_io.h"

// Held through a shared_ptr to const, so copies of a LoopKeyReading share one instance; changed
// loops get a new instance instead of an edit of this one.
struct WrittenLoopKeys {
  std::string names;  // the key names the lines use
  PolygonSet loops;   // the coordinates they hold
  std::string text;   // the key lines
};

namespace {

// Longest vertex key the reader takes apart.
constexpr std::size_t kMaxVertexKeyLength = 99;

// A loop or vertex number: decimal digits only; -1 otherwise.
long long ParseIndex(std::string_view text) {
  // Nine digits at the most keep the value at or below 999999999, so the sum below cannot
  // overflow.
  if (text.empty() || text.size() > 9) return -1;
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    // The cast matters: std::tolower is undefined for a negative char.
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i]))) {
      return false;
    }
  }
  return true;
}

// Loops count from 0 here but from 1 in the keys: loop 0 gives "", loop 1 gives "2".
std::string LoopSuffix(std::size_t loop) { return loop == 0 ? "" : std::to_string(loop + 1); }

// The loop whose count key `key` is, or -1.
long long CountKeyLoop(std::string_view key, std::string_view countName, std::size_t loopCount) {
  // Unlike the vertex prefixes, the count name must match in case.
  if (key.substr(0, countName.size()) != countName) return -1;
  const std::string_view suffix = key.substr(countName.size());
  if (suffix.empty()) return loopCount > 0 ? 0 : -1;
  if (suffix[0] == '0') return -1;  // the writer never pads
  const long long n = ParseIndex(suffix);
  // "num_POL3" gives loop 2 when the set has at least three loops; "num_POL1" is refused, as the
  // first loop's key has no number.
  if (n < 2 || n > static_cast<long long>(loopCount)) return -1;
  return n - 1;
}

// Stores a vertex key's value, growing its loop up to it; false when the key is not
// a vertex key of `prefix`.
bool ReadVertexKey(std::string_view key, std::string_view value, std::string_view prefix, CoordinateSide& side,
                   CoordinateSide& otherSide, LoopKeyReading& reading) {
  if (!StartsWithNoCase(key, prefix)) return false;
  // From here on the key belongs to this prefix, so a malformed or out-of-range one still returns
  // true: it is used up without storing anything.
  if (key.size() > kMaxVertexKeyLength) return true;
  const std::size_t underscore = key.rfind('_');
  // The prefix may hold an underscore itself: in "pos_POLX5" the last one is at 3, inside the
  // prefix, so no vertex number follows.
  if (underscore == std::string_view::npos || underscore < prefix.size()) return true;
  const std::string_view loopText = key.substr(prefix.size(), underscore - prefix.size());
  // "pos_POLX3_7" gives loop 3 and vertex 7, stored at l = 2, v = 7. A number that does not parse
  // is -1 and fails the range check below.
  const long long loop = loopText.empty() ? 1 : ParseIndex(loopText);
  const long long vertex = ParseIndex(key.substr(underscore + 1));
  if (loop < 1 || loop > static_cast<long long>(side.size()) || vertex < 0) return true;
  const std::size_t l = static_cast<std::size_t>(loop - 1), v = static_cast<std::size_t>(vertex);
  if (l >= reading.declared.size() || v >= reading.declared[l]) return true;
  if (reading.keys.size() < reading.declared.size()) reading.keys.resize(reading.declared.size(), 0);
  // Counts x and y keys together, before the growth checks, so a key dropped there still counts.
  // With x_0, y_0 and x_1 read the tally is 3, and x_1 needs only 2.
  const std::size_t keys = ++reading.keys[l];
  CoordinateArray& values = side[l];
  // A loop holds no more vertices than keys of it were read: a key far beyond the
  // vertices before it (the last of a huge declared count) makes none.
  if (v >= values.size() && v + 1 > keys) return true;
  if (v >= values.size()) {
    const std::size_t growth = v + 1 - values.size();
    // The bound is on the vertices of all loops of the set together, not on this loop alone.
    if (reading.vertices + growth > static_cast<std::size_t>(kMaxVerticesPerSet)) return true;
    reading.vertices += growth;
    values.resize(v + 1, 0.0);
    // Both sides grow together so that x and y of a loop keep equal length; the partner stays 0
    // until its own key comes.
    otherSide[l].resize(v + 1, 0.0);
  }
  values[v] = ParsePropertyReal(value);
  return true;
}

void WriteLoopKeysNow(PropertyIo& io, PolygonSet& loops, const LoopKeyNames& names) {
  int loopCount = static_cast<int>(loops.LoopCount());
  io.Int(names.group, loopCount);
  for (std::size_t n = 0; n < loops.LoopCount(); ++n) {
    const std::string suffix = LoopSuffix(n);
    int points = static_cast<int>(loops.x[n].size());
    io.Int((names.count + suffix).c_str(), points);
    for (std::size_t j = 0; j < loops.x[n].size(); ++j) {
      const std::string index = suffix + "_" + std::to_string(j);
      io.Real((names.x + index).c_str(), loops.x[n][j]);
      io.Real((names.y + index).c_str(), loops.y[n][j]);
    }
  }
}

std::string JoinedNames(const LoopKeyNames& names) {
  // The line breaks keep the four names apart, so that names split differently do not join to the
  // same text.
  return std::string(names.group) + '\n' + names.count + '\n' + names.x + '\n' + names.y;
}

// Whether two sides hold the same values bit for bit (-0 is not 0: it is written so).
bool SameBits(const CoordinateSide& a, const CoordinateSide& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t n = 0; n < a.size(); ++n) {
    if (a[n].size() != b[n].size()) return false;
    // An empty vector's data() may be null, which memcmp must not be given even for zero bytes.
    if (!a[n].empty() && std::memcmp(a[n].data(), b[n].data(), a[n].size() * sizeof(double)) != 0) return false;
  }
  return true;
}

std::size_t VertexCount(const PolygonSet& loops) {
  std::size_t count = 0;
  for (const CoordinateArray& loop : loops.x) count += loop.size();
  return count;
}

void WriteLoopKeys(PropertyIo& io, PolygonSet& loops, const LoopKeyNames& names, LoopKeyReading& reading) {
  if (VertexCount(loops) < kKeptLoopKeyVertices) {
    // A set that shrank below the bound lets go of its kept lines.
    reading.written.reset();
    WriteLoopKeysNow(io, loops, names);
    return;
  }
  const WrittenLoopKeys* last = reading.written.get();
  // Reading keys does not reset the kept lines, so this comparison alone decides whether they
  // still hold.
  if (!last || last->names != JoinedNames(names) || !SameBits(last->loops.x, loops.x) ||
      !SameBits(last->loops.y, loops.y)) {
    auto written = std::make_shared<WrittenLoopKeys>();
    written->names = JoinedNames(names);
    written->loops = loops;
    PropertyIo lines = PropertyIo::Writer(written->text);
    WriteLoopKeysNow(lines, loops, names);
    reading.written = std::move(written);
  }
  io.WriteLines(reading.written->text);
}

}  // namespace

bool ReadWriteLoopKeys(PropertyIo& io, PolygonSet& loops, const LoopKeyNames& names, LoopKeyReading& reading) {
  if (io.IsWriting()) {
    WriteLoopKeys(io, loops, names, reading);
    return false;
  }
  const std::string& key = io.Key();
  if (key == names.group) {
    const int n = ParsePropertyInt(io.Value());
    // A count outside the bounds leaves the set and its tallies untouched, though the key is still
    // taken as one of the set's.
    if (n >= 1 && n <= kMaxLoopsPerSet) {
      loops.Clear();
      loops.x.resize(n);
      loops.y.resize(n);
      reading.declared.assign(n, 0);
      reading.keys.assign(n, 0);
      reading.vertices = 0;
    }
    return true;
  }
  const long long countLoop = CountKeyLoop(key, names.count, loops.LoopCount());
  if (countLoop >= 0) {
    const int n = ParsePropertyInt(io.Value());
    if (n > 0 && n <= kMaxVerticesPerSet) {
      // The set may hold loops that no group key declared through this `reading`; the sizes are
      // extended to cover them before indexing.
      if (reading.declared.size() < loops.LoopCount()) reading.declared.resize(loops.LoopCount(), 0);
      reading.declared[countLoop] = static_cast<std::size_t>(n);
    }
    return true;
  }
  // The sides are swapped for y, so that whichever key comes first grows both.
  return ReadVertexKey(key, io.Value(), names.x, loops.x, loops.y, reading) ||
         ReadVertexKey(key, io.Value(), names.y, loops.y, loops.x, reading);
}
