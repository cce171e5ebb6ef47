#pragma once
// What a library item's XML holds for the import: its material entries and one
// record per component, as texts (decoded, still unconverted), read in one walk over
// the reader's tag records. Reading checks what could make the import unsafe (point
// and component counts) before anything is created.
#include <string>
#include <vector>

class CparseXML;

struct LibraryMaterial {
  std::string name, density, capacity, conductivity;
};

struct LibraryComponent {
  std::string type;  // "panel", "cube", "two"
  std::string material, name, base, size, thick, emissivity, source, coverageRatio;
  std::string viaType, xViaNumber, yViaNumber, diameter, platingThickness, filled;
  std::string contactResistance, allowableTemperature, correctionFactor;
  std::vector<std::string> points;  // "x,y" texts of p1, p2, ...
  // The thermal circuit of the last network read, up to this component: a component
  // without a network of its own takes the one before it.
  std::string junctionHeat, topResistance, bottomResistance;
};

struct LibraryItem {
  std::vector<LibraryMaterial> materials;
  std::vector<LibraryComponent> components;
};

// The most points a polygon and the most components an item may declare.
inline constexpr int kMaxLibraryPolygonPoints = 100000;
inline constexpr int kMaxLibraryComponents = 10000;

enum class LibraryReadStatus {
  Ok,
  BadPointCount,      // a polygon declares a negative or too large number of points
  TooManyComponents,  // more than kMaxLibraryComponents
};

// Walks the records from the first to the last. Texts are decoded from their
// character references. Stops at the first fault, with `item` incomplete.
LibraryReadStatus ReadLibraryItem(const CparseXML& xml, LibraryItem& item);
