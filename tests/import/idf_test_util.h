#pragma once
// The two real IDF exports of the test data (KiCad 6 boards) and reference tables
// cut from their files by a text tool: each placement as written, and the extent
// and height of each library outline.
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

struct RealBoard {
  std::string name;  // file stem in tests/data/import/idf
  int placements, bottomPlacements, libraryOutlines;
  std::size_t outlineLoops, holes;
  double thickness;
  std::string Emn() const { return Path(".emn"); }
  std::string Emp() const { return Path(".emp"); }
  std::string Path(const std::string& ending) const {
    return std::string(KALVO_TESTDATA_DIR) + "/import/idf/" + name + ending;
  }
};

inline std::vector<RealBoard> RealBoards() {
  return {{"video_idf", 189, 103, 32, 1, 912, 1.6002}, {"StickHub_idf", 90, 53, 14, 2, 0, 1.6}};
}

struct ReferencePlacement {
  std::string package, refdes;
  double x, y, rotation;
  bool bottom;
};

inline std::vector<ReferencePlacement> ReadReferencePlacements(const RealBoard& board) {
  std::ifstream in(board.Path("_placements.txt"));
  std::vector<ReferencePlacement> out;
  ReferencePlacement p;
  std::string side;
  while (in >> p.package >> p.refdes >> p.x >> p.y >> p.rotation >> side) {
    p.bottom = side == "BOTTOM";
    out.push_back(p);
  }
  return out;
}

struct ReferenceOutline {
  double minX, maxX, minY, maxY, height;
};

inline std::map<std::string, ReferenceOutline> ReadReferenceLibrary(const RealBoard& board) {
  std::ifstream in(board.Path("_library.txt"));
  std::map<std::string, ReferenceOutline> out;
  std::string name;
  ReferenceOutline o;
  while (in >> name >> o.minX >> o.maxX >> o.minY >> o.maxY >> o.height) out.emplace(name, o);
  return out;
}
