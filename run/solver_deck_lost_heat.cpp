// The check that every heat of a component reaches the solver: a heated component gets
// a cell of the grid of its own however narrow (the grid build keeps one), but objects
// written after it in the part list take the cells they overlap, and a source without
// cells gives no heat.
#include <algorithm>
#include <vector>

#include "model/host.h"
#include "model/told_list.h"
#include "model/number_format.h"
#include "model/obj_component.h"
#include "run/solver_deck.h"

namespace {

// A box of cells, 1-based and inclusive.
struct CellBox {
  int is, ie, js, je, ks, ke;
  bool Empty() const { return ie < is || je < js || ke < ks; }
};

CellBox Overlap(const CellBox& a, const CellBox& b) {
  return {std::max(a.is, b.is), std::min(a.ie, b.ie), std::max(a.js, b.js),
          std::min(a.je, b.je), std::max(a.ks, b.ks), std::min(a.ke, b.ke)};
}

std::string Watts(const CPartObj& part) {
  return FormatText("%g", static_cast<const CPartObj_Part&>(part).ParameterHEAT);
}

std::string NoCellText(const CPartObj& part) {
  return FillPlaceholders(TranslateText("$HEATNOCELL"), {part.LongName, Watts(part)});
}

std::string TakenText(const CPartObj& part, const std::string& taker) {
  return FillPlaceholders(TranslateText("$HEATCELLSTAKEN"), {part.LongName, Watts(part), taker});
}

}  // namespace

std::string SolverDeck::LostHeat(std::vector<std::string>& thinned) const {
  std::vector<const CPartObj*> heated;
  std::string refusal;
  ForEachObject([&](int, const CPartObj& o) {
    if (!GivesHeat(o)) return;
    if (!HasCells(o)) {
      if (refusal.empty()) refusal = NoCellText(o);
      return;
    }
    heated.push_back(&o);
  });
  if (!refusal.empty() || heated.empty()) return refusal;

  // Who owns each cell, the parts written in order (the ledger reads the same).
  const std::vector<int>& owner = CellOwners();
  const CellBox grid{1, nx_, 1, ny_, 1, nz_};
  const auto nameOf = [&](int part) {
    const auto found = partObjects_.find(part);
    return found == partObjects_.end() || !found->second ? TranslateText("$0114") : found->second->LongName;
  };
  for (const CPartObj* o : heated) {
    const CellBox cells = Overlap(CellBox{o->CellIS, o->CellIE, o->CellJS, o->CellJE, o->CellKS, o->CellKE}, grid);
    if (cells.Empty()) continue;  // a part beyond the grid has been told of as left out
    long long kept = 0, all = 0;
    std::vector<int> takers;
    for (int k = cells.ks; k <= cells.ke; ++k)
      for (int j = cells.js; j <= cells.je; ++j)
        for (int i = cells.is; i <= cells.ie; ++i) {
          const int part = owner[CellIndex(i, j, k)];
          ++all;
          if (part == o->tmp_PartID) ++kept;
          else if (part != 0 && std::find(takers.begin(), takers.end(), part) == takers.end()) takers.push_back(part);
        }
    if (kept == 0) return TakenText(*o, nameOf(takers.empty() ? 0 : takers.front()));
    // Its heat goes into what it keeps: with less than half of its cells the part is
    // calculated hotter than it is, which the user must know of.
    if (2 * kept >= all) continue;
    std::vector<std::string> names;
    for (const int part : takers) names.push_back(nameOf(part));
    thinned.push_back(FillPlaceholders(
        TranslateText("$HEATCELLSFEW"),
        {ShownName(o->LongName), std::to_string(kept), std::to_string(all), ToldNames(names), Watts(*o)}));
  }
  return {};
}
