#pragma once
// What reached the solver of every board object: its cells, its heat, its copper or via
// rate and its contacts as the solver input holds them, beside what the object says. An
// object whose entry differs from what it says (no cells, fewer cells, clipped at the
// board's edge, cells taken by objects placed after it, a contact not made, a switch
// overridden) carries a difference naming what changed and why, which the user is told.
// Any check of the run may add a difference to an object's entry (AddDifference), so
// that the ledger is the one account of what the calculation did with the board.
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

class CPartObj;

enum class LedgerChange {
  NoCells,     // nothing of it reached the solver
  Clipped,     // the part of it beyond the board's edge was left out
  CellsTaken,  // objects placed after it took some or all of its cells
  NoContact,   // a contact it names was not made
  Overridden,  // a switch or value of it was taken otherwise than it says
};

struct LedgerDifference {
  LedgerChange Change = LedgerChange::NoCells;
  std::string Text;            // the line the user reads, naming the object
  bool SaidElsewhere = false;  // another check of the run tells it in its own words
};

struct LedgerEntry {
  const CPartObj* Object = nullptr;
  std::string Name;  // the object's name as the user knows it
  std::string Kind;  // its type tag
  int Layer = 0;     // the index of the layer that holds it
  // Whether the object's kind takes part in the calculation at all (a picture does not).
  bool Thermal = true;
  long long CellsDrawn = 0;           // grid cells the object covers where it is drawn
  long long CellsWritten = 0;         // cells given to it in the solver input
  long long CellsKept = 0;            // of those, cells still its own after the objects after it
  int Part = 0;                       // its part number in the solver input; 0 for none
  double Heat = 0;                    // the heat written for it, W
  double Rate = 0;                    // copper coverage (wiring, %) or copper share of a via block
  std::vector<std::string> Contacts;  // the objects its written contacts join it to
  std::vector<LedgerDifference> Differences;

  bool Differs() const { return !Differences.empty(); }
};

class CalculationLedger {
 public:
  void Clear() {
    entries_.clear();
    index_.clear();
  }
  LedgerEntry& Add(LedgerEntry entry);
  // The entry of `object`; null when the ledger holds none.
  LedgerEntry* Find(const CPartObj& object);
  const LedgerEntry* Find(const CPartObj& object) const;
  // Adds a difference to the object's entry (when the ledger holds one).
  void AddDifference(const CPartObj& object, LedgerChange change, const std::string& text, bool saidElsewhere = false);

  const std::vector<LedgerEntry>& Entries() const { return entries_; }
  // The lines the user is told of differences no other check tells, in board order.
  std::vector<std::string> Notes() const;
  // The entries whose cells differ from what their object says without a difference
  // that tells it: empty when no object leaves the ledger silently.
  std::vector<const LedgerEntry*> SilentEntries() const;

 private:
  std::vector<LedgerEntry> entries_;
  // Where each object's entry stands: a board of hundreds of thousands of objects asks
  // for every one of them, which a walk over the entries would make quadratic.
  std::unordered_map<const CPartObj*, std::size_t> index_;
};
