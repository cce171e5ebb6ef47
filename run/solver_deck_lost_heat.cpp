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

  // Who owns each cell within reach of the heated components, the parts written in
  // order: a later box takes the cells of an earlier one.
  CellBox reach{nx_ + 1, 0, ny_ + 1, 0, nz_ + 1, 0};
  for (const CPartObj* o : heated) {
    reach = {std::min(reach.is, o->CellIS), std::max(reach.ie, o->CellIE), std::min(reach.js, o->CellJS),
             std::max(reach.je, o->CellJE), std::min(reach.ks, o->CellKS), std::max(reach.ke, o->CellKE)};
  }
  reach = Overlap(reach, CellBox{1, nx_, 1, ny_, 1, nz_});
  if (reach.Empty()) return {};
  const std::size_t ni = reach.ie - reach.is + 1, nj = reach.je - reach.js + 1, nk = reach.ke - reach.ks + 1;
  const auto at = [&](int i, int j, int k) {
    return (static_cast<std::size_t>(k - reach.ks) * nj + (j - reach.js)) * ni + (i - reach.is);
  };
  std::vector<int> owner(ni * nj * nk, 0);
  for (const PartBox& box : partBoxes_) {
    const CellBox cells = Overlap(CellBox{box.is, box.ie, box.js, box.je, box.ks, box.ke}, reach);
    if (cells.Empty()) continue;
    for (int k = cells.ks; k <= cells.ke; ++k)
      for (int j = cells.js; j <= cells.je; ++j)
        std::fill_n(owner.begin() + at(cells.is, j, k), cells.ie - cells.is + 1, box.part);
  }
  const auto nameOf = [&](int part) {
    const auto found = partObjects_.find(part);
    return found == partObjects_.end() || !found->second ? TranslateText("$0114") : found->second->LongName;
  };
  for (const CPartObj* o : heated) {
    const CellBox cells = Overlap(CellBox{o->CellIS, o->CellIE, o->CellJS, o->CellJE, o->CellKS, o->CellKE}, reach);
    if (cells.Empty()) continue;  // a part beyond the grid has been told of as left out
    long long kept = 0, all = 0;
    std::vector<int> takers;
    for (int k = cells.ks; k <= cells.ke; ++k)
      for (int j = cells.js; j <= cells.je; ++j)
        for (int i = cells.is; i <= cells.ie; ++i) {
          const int part = owner[at(i, j, k)];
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
