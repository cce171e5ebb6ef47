#pragma once
// Making board objects from the library dialog's picks. From the CSV library every
// row of a picked part becomes a component on the current layer, with the row's size
// and thermal data, laid out corner to corner from the board origin and named after
// the reference symbol (base, base2, base3, ...); with the thermal model "user
// defined" a row brings in the user-library item its "user_defined" column names.
// From the user library every picked item is imported.
//
// A preview is made of ordinary objects that are selected and drawn without fill;
// the next preview, the creation and the cancel remove them first. The preview
// remembers its objects by their run-unique numbers, so an object deleted by hand
// meanwhile is simply not found again.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "model/messages.h"

class CPartObj;
class CsvLibrary;
class Document;

enum LibraryThermalModel : int {
  kNoThermalModel = -1,
  kThermalConduction = 0,  // "$THEMCND"
  kThermalResistance = 1,  // "$THEMRDG"
  kUserDefinedModel = 2,   // "$USERSETTING": the row's user-library item
};
enum LibraryDialogMode : int { kCsvLibraryMode = 0, kUserLibraryMode = 1 };

struct LibraryPartOrder {
  int mode = kCsvLibraryMode;
  std::vector<std::string> picked;  // part names, or item keys in the user-library mode
  std::string reference;            // the reference symbol field
  int thermalModel = kNoThermalModel;
  std::filesystem::path libraryFolder;
};

// Makes the objects of the order; `messages` gets a message for no thermal model, no
// current layer, a "user defined" row without an item, and each item the import
// refuses.
std::vector<CPartObj*> CreatePartsFromLibrary(Document& doc, const CsvLibrary& library, const LibraryPartOrder& order,
                                              Messages& messages);

// The commands return what the window is to show.
class LibraryPreview {
 public:
  // Removes the earlier preview, makes the order's objects and shows them as the
  // preview (selected, drawn without fill).
  Messages Preview(Document& doc, const CsvLibrary& library, const LibraryPartOrder& order);
  // Removes the preview and makes the order's objects for good (not selected).
  Messages Create(Document& doc, const CsvLibrary& library, const LibraryPartOrder& order);
  // Removes the preview's objects that still exist; every other object of the
  // board loses its selection.
  Messages Remove(Document& doc);
  bool Empty() const { return ids_.empty(); }

 private:
  std::vector<std::uint64_t> ids_;
};
