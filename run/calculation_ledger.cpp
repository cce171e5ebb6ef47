/*
 * Collects one record after another in the order added, lets checks attach differences to them by
 * object, and sorts the outcome into lines. Notes gives the explained differences not told
 * elsewhere; Untold gives the unexplained ones, plus entries that lost cells without any
 * difference. Differences therefore have to be added before either is called.
 */
#include "run/calculation_ledger.h"

#include "model/host.h"

// The returned reference holds only until the next Add, which may move the entries; the index
// keeps positions, which survive that.
LedgerEntry& CalculationLedger::Add(LedgerEntry entry) {
  // The first entry of an object is the one found, as a walk from the front finds it.
  if (entry.Object) index_.emplace(entry.Object, entries_.size());
  entries_.push_back(std::move(entry));
  return entries_.back();
}

LedgerEntry* CalculationLedger::Find(const CPartObj& object) {
  const auto at = index_.find(&object);
  return at == index_.end() ? nullptr : &entries_[at->second];
}

const LedgerEntry* CalculationLedger::Find(const CPartObj& object) const {
  return const_cast<CalculationLedger*>(this)->Find(object);
}

void CalculationLedger::AddDifference(const CPartObj& object, LedgerChange change, const std::string& text,
                                      bool saidElsewhere) {
  // For an object without an entry the text is dropped silently.
  if (LedgerEntry* entry = Find(object)) entry->Differences.push_back({change, text, saidElsewhere});
}

std::vector<std::string> CalculationLedger::Notes() const {
  std::vector<std::string> lines;
  for (const LedgerEntry& entry : entries_)
    for (const LedgerDifference& difference : entry.Differences)
      if (!difference.SaidElsewhere && difference.Change != LedgerChange::Unexplained) lines.push_back(difference.Text);
  return lines;
}

std::vector<const LedgerEntry*> CalculationLedger::SilentEntries() const {
  std::vector<const LedgerEntry*> silent;
  for (const LedgerEntry& entry : entries_) {
    if (!entry.Thermal || entry.Differs()) continue;
    // Drawn 10, written 10 and kept 7 counts as lost; drawn 10, written 12 and kept 12 does not.
    const bool lost = entry.CellsWritten < entry.CellsDrawn || entry.CellsKept < entry.CellsWritten;
    if (lost || (entry.CellsDrawn > 0 && entry.CellsKept == 0)) silent.push_back(&entry);
  }
  return silent;
}

std::vector<std::string> CalculationLedger::Untold() const {
  std::vector<std::string> lines;
  for (const LedgerEntry* entry : SilentEntries())
    lines.push_back(FillPlaceholders(TranslateText("$LEDGERSILENT"), {entry->Name, std::to_string(entry->CellsKept),
                                                                      std::to_string(entry->CellsDrawn)}));
  for (const LedgerEntry& entry : entries_)
    for (const LedgerDifference& difference : entry.Differences)
      if (difference.Change == LedgerChange::Unexplained) lines.push_back(difference.Text);
  return lines;
}
