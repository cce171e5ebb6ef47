#pragma once
// The rows of the parts list: one per component of the board, each a list of
// key=value items in the order of the parts-list row format, built from the parts and
// read back into them after OK.
//
// A row names its part by an ObjectRef held beside the items, never by a value of the
// items: whatever the user types into a cell stays the value of that cell's key and
// cannot redirect the read-back to another object. The read-back writes only the items
// whose text differs from the text the row was built with, so every value the user did
// not change stays bit-identical (no six-digit rounding through "%g").
#include <string>
#include <vector>

#include "forms/object_ref.h"

class Document;

// Item keys of a row (the part's project-file names, the identity key and the
// result columns).
namespace parts_list_keys {
inline constexpr const char* kIdentity = "$POINTER$";
inline constexpr const char* kPartNumber = "NEW1";
inline constexpr const char* kName = "PARTNAME";
inline constexpr const char* kModelNumber = "PRDCTID";
inline constexpr const char* kSizeX = "SIZEX";
inline constexpr const char* kSizeY = "SIZEY";
inline constexpr const char* kSizeZ = "SIZEZ";
inline constexpr const char* kLayer = "LOCATE";
inline constexpr const char* kCentreX = "POSX";
inline constexpr const char* kCentreY = "POSY";
inline constexpr const char* kThickness = "THICK";
inline constexpr const char* kIsHeating = "ISHEAT";
inline constexpr const char* kHeat = "HEATVAL";
inline constexpr const char* kConductivity = "CAP";
inline constexpr const char* kHeatModel = "HEATMDL";
inline constexpr const char* kConvection = "HOSEI";
inline constexpr const char* kAllowable = "LMTTEMP";
inline constexpr const char* kContact = "SESSYOKU";
inline constexpr const char* kThetaJC = "HTRJC";
inline constexpr const char* kThetaJB = "HTRJB";
inline constexpr const char* kEmissivity = "NEW13";
// Maximum, top and bottom temperature, then the allowable temperature minus each.
inline constexpr const char* kResults[6] = {"NEW7", "NEW8", "NEW9", "NEW10", "NEW11", "NEW12"};
}  // namespace parts_list_keys

struct PartsListItem {
  std::string key;
  std::string value;
  std::string built;    // the value as the row was built ("" for an item added later)
  bool quoted = false;  // written in double quotes in the row text (names with blanks)
};

struct PartsListRow {
  ObjectRef part;
  std::vector<PartsListItem> items;

  // The value of the first item with `key`, null when the row has none.
  const std::string* Find(const std::string& key) const;
  std::string ValueOf(const std::string& key) const;
  // Replaces the value of the item with `key`, or appends an item when there is none.
  void Set(const std::string& key, const std::string& value);
};

// The texts of the yes/no and heat-model choices in the current language.
std::string YesText();
std::string NoText();
std::string ConductionText();
std::string ResistanceText();

// One row per component of every layer, in layer order and in object order within a
// layer. With `withResults`, each part that has results also gets its maximum, top and
// bottom temperatures and their margins to the allowable temperature, with
// `temperatureDecimals` decimals.
std::vector<PartsListRow> BuildPartsListRows(const Document& doc, bool withResults, int temperatureDecimals);

// The row as one line of "key=value " items ("$POINTER$" carries the part's run-unique
// number; names in double quotes).
std::string PartsListRowText(const PartsListRow& row);

// Writes the changed items the list edits of every row into its part: thickness, the
// heat flag and model (only for their exact yes/no and model texts), and the thermal
// values read as reals (text without a number reads as 0). Rows whose part is gone are
// skipped. Returns the number of parts that changed.
int ReadBackPartsListRows(Document& doc, const std::vector<PartsListRow>& rows);
