/*
 * Swaps the selected board objects for imported library items. The box round the selection is
 * measured first, then the items are imported, the selection is deleted, and the new group is
 * shifted, turned and renamed. The measuring has to come before the deletion, because the centre
 * of the old objects is what the new group is moved to.
 */
#include "forms/library_place.h"

#include <algorithm>

#include "library/library_import.h"
#include "model/document.h"
#include "model/host.h"
#include "model/name_number.h"
#include "model/obj_polygon.h"
#include "model/object_commands.h"

namespace {

// The limits start inverted, so the first Add replaces all four. While count is 0 the box is
// meaningless and its centre must not be used.
struct Rect {
  double minX = 1e20, minY = 1e20, maxX = -1e20, maxY = -1e20;
  int count = 0;
  void Add(double x0, double y0, double x1, double y1) {
    // Both corners are compared with each limit, so a box with a negative width or height is still
    // covered.
    minX = std::min({minX, x0, x1});
    minY = std::min({minY, y0, y1});
    maxX = std::max({maxX, x0, x1});
    maxY = std::max({maxY, y0, y1});
    ++count;
  }
  // A polygon with loops is measured by its vertices, any other object by its position and widths.
  // The inner box gathers the vertices so that one object raises count by one.
  void Add(const CPartObj& o) {
    if (const auto* pol = dynamic_cast<const CPartObj_Pol*>(&o); pol && pol->Loops.LoopCount() > 0) {
      Rect loops;
      for (std::size_t l = 0; l < pol->Loops.LoopCount(); ++l) {
        for (std::size_t k = 0; k < pol->Loops.x[l].size(); ++k) {
          loops.Add(pol->Loops.x[l][k], pol->Loops.y[l][k], pol->Loops.x[l][k], pol->Loops.y[l][k]);
        }
      }
      Add(loops.minX, loops.minY, loops.maxX, loops.maxY);
      return;
    }
    Add(o.PositionX, o.PositionY, o.PositionX + o.WidthX, o.PositionY + o.WidthY);
  }
  double CentreX() const { return (minX + maxX) / 2; }
  double CentreY() const { return (minY + maxY) / 2; }
};

// A quarter turn clockwise (y up) of (dx, dy), `turns` times.
void TurnOffset(double& dx, double& dy, int turns) {
  // One turn takes (2, 1) to (1, -2), a second to (-2, -1); zero turns leave the offset as it is.
  for (int t = 0; t < turns; ++t) {
    const double x = dx;
    dx = dy;
    dy = -x;
  }
}

// Turns an object about (cx, cy): the box of a box-shaped object, every vertex of a
// polygon (its outline is what it covers, so it turns with the group).
void TurnAbout(CPartObj& o, double cx, double cy, int turns) {
  if (auto* pol = dynamic_cast<CPartObj_Pol*>(&o)) {
    for (std::size_t l = 0; l < pol->Loops.LoopCount(); ++l) {
      for (std::size_t k = 0; k < pol->Loops.x[l].size(); ++k) {
        double dx = pol->Loops.x[l][k] - cx, dy = pol->Loops.y[l][k] - cy;
        TurnOffset(dx, dy, turns);
        pol->Loops.x[l][k] = cx + dx;
        pol->Loops.y[l][k] = cy + dy;
      }
    }
    pol->Move(0, 0, 0);  // position and triangles follow the vertices
    return;
  }
  o.Rotate90(cx, cy, turns);
}

}  // namespace

std::string MakeUniqueLibraryName(const Document& doc, std::string name, const CPartObj* self) {
  const auto taken = [&](const std::string& n) {
    for (const auto& layer : doc.Layers) {
      for (int i = 0; i < layer->GetObjectCount(); ++i) {
        if (&layer->Object(i) != self && layer->GetObjectLongName(i) == n) return true;
      }
    }
    return false;
  };
  while (taken(name)) IncrementNameNumber(name);
  return name;
}

bool CheckPlacingLayer(const Document& doc, Messages& messages) {
  if (doc.CurrentLayer()) return true;
  messages.Error(TranslateText("$NOLAYERERR"));
  return false;
}

std::vector<CPartObj*> PlaceLibraryItems(Document& doc, const std::vector<std::string>& keys, int quarterTurns,
                                         const std::filesystem::path& libraryFolder, Messages& messages) {
  if (!CheckPlacingLayer(doc, messages)) return {};
  // Brings any whole number into 0..3, negative ones included: -1 becomes 3 and 5 becomes 1.
  quarterTurns = ((quarterTurns % 4) + 4) % 4;
  Rect selection;
  for (const auto& layer : doc.Layers) {
    for (int i = 0; i < layer->GetObjectCount(); ++i) {
      if (layer->IsObjectSelected(i)) selection.Add(layer->Object(i));
    }
  }
  // The items first: the selected objects are deleted only once their replacement
  // exists, so a failed import loses nothing.
  std::vector<CPartObj*> placed;
  for (const std::string& key : keys) {
    std::vector<CPartObj*> objects;
    ImportLibraryPackage(doc, key, libraryFolder, messages, &objects);
    placed.insert(placed.end(), objects.begin(), objects.end());
  }
  if (placed.empty()) return placed;
  // The deletion below goes by the selection flag, so a new object still flagged would be deleted
  // with the old ones.
  for (CPartObj* o : placed) o->isSelect = 0;
  if (selection.count > 0) messages.Append(DeleteSelectedObjects(doc).messages);

  if (selection.count > 0) {
    Rect group;
    for (const CPartObj* o : placed) group.Add(*o);
    const double dx = selection.CentreX() - group.CentreX(), dy = selection.CentreY() - group.CentreY();
    for (CPartObj* o : placed) o->Move(dx, dy, 0);
  }
  // Measured again because the group may have moved; all objects turn about this one centre, which
  // keeps their arrangement.
  Rect group;
  for (const CPartObj* o : placed) group.Add(*o);
  for (CPartObj* o : placed) TurnAbout(*o, group.CentreX(), group.CentreY(), quarterTurns);

  for (CPartObj* o : placed) {
    o->SetSelect(1);
    // Names are settled one at a time against the board as it then stands: of two new objects
    // called "U1", the first becomes "U2" if that is free and the second keeps "U1".
    const std::string name = MakeUniqueLibraryName(doc, o->GetLongName(), o);
    o->SetNames(name, name);
  }
  doc.Changes.Commit(Change::Objects | Change::Selection);
  return placed;
}
