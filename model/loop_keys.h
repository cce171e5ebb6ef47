#pragma once
// The keys that store a set of loops in a section: a loop count, then per loop its
// vertex count and its vertices, x before y. Loop n (from 1) uses the count key
// `count` for the first loop and `count` + n for the others; its vertex j uses
// `x` + "_" + j for the first loop and `x` + n + "_" + j for the others.
// Reading follows the written order: the loop count empties the set and makes that
// many empty loops, a count key declares the size of its loop, and a vertex key (its
// prefix compared without regard to case) fills one vertex. A loop grows only as far
// as its vertex keys reach (vertices skipped on the way are 0) and never beyond the
// number of its keys read, so neither a declared count nor one far vertex key makes
// more vertices than the file holds. Keys naming a loop or vertex outside
// the declared sizes, and anything beyond the bounds below, are ignored.
#include <cstddef>
#include <memory>
#include <vector>

#include "model/polygon_set.h"

class PropertyIo;

struct LoopKeyNames {
  const char* group;  // e.g. "num_GRP"
  const char* count;  // e.g. "num_POL"
  const char* x;      // e.g. "pos_POLX"
  const char* y;      // e.g. "pos_POLY"
};

// Bounds on what a file may ask for.
inline constexpr int kMaxLoopsPerSet = 100000;
inline constexpr int kMaxVerticesPerSet = 4000000;

// The key lines a large set was last written as, and the coordinates they hold.
struct WrittenLoopKeys;

// What the keys of one set read so far have declared, kept by the set's owner, with
// the lines the set was last written as: a set of a fine outline (hundreds of
// thousands of vertices) is written into every undo snapshot and every copy beside a
// calculation pass, and is formatted again only when its coordinates changed.
struct LoopKeyReading {
  std::vector<std::size_t> declared;  // per loop: its count key's value
  std::vector<std::size_t> keys;      // per loop: its vertex keys read so far
  std::size_t vertices = 0;           // vertices the set holds
  std::shared_ptr<const WrittenLoopKeys> written;
};

// Sets of at least this many vertices keep the lines they were written as.
inline constexpr std::size_t kKeptLoopKeyVertices = 1000;

// Writes the loop keys, or handles one of them when reading (true when the key was
// one of the set's).
bool ReadWriteLoopKeys(PropertyIo& io, PolygonSet& loops, const LoopKeyNames& names, LoopKeyReading& reading);
