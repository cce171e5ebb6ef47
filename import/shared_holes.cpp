#include "import/shared_holes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "import/obj_gerber.h"
#include "model/document.h"
#include "model/file_names.h"
#include "model/host.h"
#include "model/number_format.h"
#include "model/pi.h"

namespace {

// Centres closer than this, in mm, are one place.
constexpr double kSamePlace = 0.05;

struct Hole {
  double x, y;
};

bool IsIdf(const CObjGerber& art) { return art.OrgPath == kIdfArtworkPath; }

// Hole centres on the board, in mm, placed as the artwork is.
std::vector<Hole> BoardHoles(const Document& doc, const CObjGerber& art) {
  const ArtworkBoard board = art.BoardOf(doc);
  const double a = board.Rotation * kPi / 180, c = std::cos(a), s = std::sin(a);
  std::vector<Hole> holes;
  for (std::size_t i = 0; i < art.PrimKind.size() && i < art.PrimX.size() && i < art.PrimY.size(); ++i) {
    if (art.PrimKind[i] != CObjGerber::kCircle || art.PrimX[i].empty() || art.PrimY[i].empty()) continue;
    const double x = art.PrimX[i][0] * art.UnitScale, y = art.PrimY[i][0] * art.UnitScale;
    holes.push_back({x * c - y * s + board.OffsetX, x * s + y * c + board.OffsetY});
  }
  return holes;
}

// How many of `holes` have a hole of `others` at their place (a grid of cells of the
// tolerance's size, so that large boards are compared in linear time).
int Coinciding(const std::vector<Hole>& holes, const std::vector<Hole>& others) {
  std::map<std::pair<long long, long long>, std::vector<Hole>> cells;
  const auto cell = [](double v) { return static_cast<long long>(std::floor(v / kSamePlace)); };
  for (const Hole& h : others) cells[{cell(h.x), cell(h.y)}].push_back(h);
  int count = 0;
  for (const Hole& h : holes) {
    bool found = false;
    for (long long i = cell(h.x) - 1; i <= cell(h.x) + 1 && !found; ++i) {
      for (long long j = cell(h.y) - 1; j <= cell(h.y) + 1 && !found; ++j) {
        const auto it = cells.find({i, j});
        if (it == cells.end()) continue;
        for (const Hole& o : it->second) {
          if (std::hypot(o.x - h.x, o.y - h.y) <= kSamePlace) found = true;
        }
      }
    }
    count += found;
  }
  return count;
}

std::string NoteText(int same, const CObjGerber& drill) {
  const std::string name = FileNameOfPath(drill.OrgPath);
  const auto quoted = [](const char* key) { return "\"" + TranslateText(key) + "\""; };
  return FillPlaceholders(TranslateText("$HOLESTWICE"), {std::to_string(same), name, quoted("$TVIA"), quoted("$0017")});
}

}  // namespace

void NoteHolesGivenTwice(const Document& doc, const CObjGerber& added, Messages& messages, const CObjGerber* replaced) {
  if (added.Type != 1 || !added.HasData()) return;
  const std::vector<Hole> holes = BoardHoles(doc, added);
  if (holes.empty()) return;
  for (const auto& artwork : doc.BoardArtworks) {
    const auto* other = dynamic_cast<const CObjGerber*>(artwork.get());
    if (!other || other == &added || other == replaced || other->Type != 1 || !other->HasData()) continue;
    if (IsIdf(*other) == IsIdf(added)) continue;
    const std::vector<Hole> others = BoardHoles(doc, *other);
    const int same = Coinciding(holes, others);
    // Most holes of the smaller set: a few shared mounting holes are no duplicate.
    if (same == 0 || 2 * same < static_cast<int>(std::min(holes.size(), others.size()))) continue;
    messages.Note(NoteText(same, IsIdf(added) ? *other : added), IsIdf(added) ? other->OrgPath : added.OrgPath);
  }
}
