#pragma once
// What reached the solver of every board object: its cells, its material and
// conductivity, its heat, its copper or via rate, its contacts and the conditions of its
// faces, as the solver itself read them (ledger_read_back.h), beside what the object
// says. An object whose entry differs from what it says (no cells, fewer cells, clipped
// at the board's edge, cells taken by objects placed after it, a contact not made, a
// switch overridden) carries a difference naming what changed and why, which the user is
// told. Any check of the run may add a difference to an object's entry (AddDifference),
// so that the ledger is the one account of what the calculation did with the board. A
// difference no check tells (the solver read an object otherwise than the solver input
// meant to give it, or cells lost without a word) stops the run (Untold).
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

class CPartObj;

enum class LedgerChange {
  NoCells,      // nothing of it reached the solver
  Clipped,      // the part of it beyond the board's edge was left out
  CellsTaken,   // objects placed after it took some or all of its cells
  NoContact,    // a contact it names was not made
  Overridden,   // a switch or value of it was taken otherwise than it says
  Unexplained,  // it reached the solver otherwise than it says, and no check tells why
};

struct LedgerDifference {
  LedgerChange Change = LedgerChange::NoCells;
  std::string Text;            // the line the user reads, naming the object
  bool SaidElsewhere = false;  // another check of the run tells it in its own words
};

// A face of the object that the solver input gives a condition: a contact (to a
// component or the board) or a surface to the air. Its region in the solver input is
// named after the object (and the component it rests on), with the face's suffix.
enum class LedgerFaceKind { TopAir, SideAir, Top, Side, Bottom, OnPart };

struct LedgerFace {
  LedgerFaceKind Kind = LedgerFaceKind::TopAir;
  const CPartObj* Target = nullptr;  // the component a contact joins it to; null for the board
  // What the object says of it: a contact joined through this resistance (K/W) over this
  // area (m2), 0 for none; a surface to the air at this temperature (C) with this
  // coefficient (W/(m2 K)), negative where the object does not fix it; or no heat across.
  bool Contact = true;
  bool Adiabatic = false;
  double Resistance = 0, Area = 0;
  double Temperature = 0, Coefficient = -1;
};

struct LedgerEntry {
  const CPartObj* Object = nullptr;
  std::string Name;  // the object's name as the user knows it
  std::string Kind;  // its type tag
  int Layer = 0;     // the index of the layer that holds it
  // Whether the object's kind takes part in the calculation at all (a picture does not).
  bool Thermal = true;
  std::string SolverName;             // its name (part and regions) in the solver input
  long long CellsDrawn = 0;           // grid cells the object covers where it is drawn
  long long CellsWritten = 0;         // cells the solver input gives it
  long long CellsKept = 0;            // of those, cells still its own after the objects after it
  long long CellsOwned = 0;           // of those, cells of its own part (a base keeps those it gives up)
  int Part = 0;                       // its part number in the solver input; 0 for none
  double Heat = 0;                    // the heat it gives, W
  double Rate = 0;                    // copper coverage (wiring, %) or copper share of a via block
  std::vector<std::string> Contacts;  // the objects its written contacts join it to
  std::vector<LedgerFace> Faces;      // the faces the solver input gives a condition
  // What the solver read of it (ledger_read_back.h), once it has read its input: its
  // cells, the conductivity they conduct with (x, y, z; the mean over its cells where
  // each has its own), its heat and, from the conductivity, its rate.
  bool Read = false;
  long long CellsRead = 0;
  double ConductivityRead[3] = {0, 0, 0};
  double HeatRead = 0;
  double RateRead = 0;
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
  std::vector<LedgerEntry>& MutableEntries() { return entries_; }
  // The lines the user is told of differences no other check tells, in board order.
  std::vector<std::string> Notes() const;
  // The entries whose cells differ from what their object says without a difference
  // that tells it: empty when no object leaves the ledger silently.
  std::vector<const LedgerEntry*> SilentEntries() const;
  // The lines of every difference no check tells: the silent entries and what the
  // solver read otherwise than the object says. Any of them stops the run.
  std::vector<std::string> Untold() const;

 private:
  std::vector<LedgerEntry> entries_;
  // Where each object's entry stands: a board of hundreds of thousands of objects asks
  // for every one of them, which a walk over the entries would make quadratic.
  std::unordered_map<const CPartObj*, std::size_t> index_;
};
