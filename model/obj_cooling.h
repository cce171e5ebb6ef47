#pragma once
// A cooling part: a heat dissipation plate, a plate-fin heat sink or a connection to
// the enclosure, placed against the board or components. It keeps a contact list:
// one entry for the board and one per component under its footprint, each with a
// contact state, an optional thermal interface material (TIM) and a resistance.
#include <string>
#include <vector>

#include "model/part_obj.h"

// Contact states of an entry.
enum ContactState : int {
  kContactNotComputed = 0,
  kContactGap = 1,
  kContactTouching = 2,
  kContactInterference = 3,
};

// What the calculation takes of one contact entry as the list stands.
struct ContactUse {
  bool timFits = false;         // a gap lies between the two, which a TIM can fill
  bool timActs = false;         // the entry's TIM fills it: its conductivity is used
  bool resistanceActs = false;  // the contact's thermal resistance is used
  bool underParts = false;      // the board's entry of a sink that rests on components
};

// Bound on the contact entries a file may ask for.
inline constexpr int kMaxContactEntries = 10000;
// The most fins of a plate-fin sink that a project may ask for.
inline constexpr int kMaxFins = 1000;

class CPartObj_Cool : public CPartObj {
 public:
  CPartObj_Cool();
  bool Pick(double x, double y, const PickContext& ctx) const override;
  void ReadWriteProperty(PropertyIo& io) override;
  void CopyValues(const CPartObj& source) override;

  // For each contact entry, the index of the first component of the layer with
  // that name, -1 for none (the board).
  void ResolveTargets();
  // The same indices, computed without storing them.
  std::vector<int> ResolvedTargets() const;
  // Places the part in z (automatic contact) and refreshes the contact list from the
  // geometry of its layer; `layerCount` is the number of layers of the board.
  void BuildTargetList(int layerCount);

  int ContactCount() const { return static_cast<int>(objName.size()); }
  // The air between the sink and `part` (null: the board) as the two stand, in mm:
  // below zero where the sink reaches into it. And the contact state that makes
  // (touching, a gap or an interference), whatever the list says.
  double GapTo(const CPartObj* part) const;
  int StateWhereTheyStand(const CPartObj* part) const;
  // Whether contact `entry` is the board itself. The board's entry carries the board's
  // name in the language the list was made in, so a project made in the other language
  // names it differently.
  bool IsBoardContact(int entry) const;
  // What the calculation makes of contact `entry` (its state as listed): a TIM has room
  // only in a gap; a component's contact is made where the two touch or overlap, or a
  // TIM fills the gap between them; the board's contact resistance joins the sink's
  // bottom to the board (or the air under it) unless the sink rests on components.
  ContactUse UseOfContact(int entry) const;

  double CoolCap = 150.0;  // conductivity of the sink, W/(m K)
  double Radiation = 0.9;  // emissivity
  double Hosei = 1.0;      // correction of convective heat transfer
  int CoolType = 1;        // 1 plate, 2 plate fin, 3 to the enclosure
  int FinN = 5;
  double FinD = 1.0;          // fin width, mm
  double FinH = 10.0;         // fin height above the base plate, mm
  double FinV = 1.0;          // wind velocity between the fins, m/s
  double FinR = 0;            // thermal resistance when SpecifyR is 1, K/W
  double Temperature = 20.0;  // user inlet temperature
  int SpecifyR = 0;
  int Direction = 0;       // flow along 0 x, 1 y
  int UseTemperature = 0;  // inlet: 0 ambient, 1 enclosure, 2 Temperature
  int ForceNatural = 0;    // 0 forced, 1 natural air cooling
  int AutoTIM = 1;         // z placement and TIM follow the geometry
  std::vector<int> TargetIndices;
  // The contact entries, six lists of one length.
  std::vector<std::string> objName;
  std::vector<int> objState;
  std::vector<int> objTIM;
  std::vector<double> objCap;
  std::vector<double> objMAT;
  std::vector<double> objR;

 private:
  // Index of the entry named `name`, appending a fresh one when there is none.
  int EntryFor(const std::string& name, double mat);
  void ResizeEntries(int count);
  // Handles one "objXxx_<i>" key when reading.
  void ReadEntryKey(PropertyIo& io);
};

// Resolves the contacts of every heat sink of the document (ResolveTargets).
void ResolveSinkTargets(Document& doc);
