#pragma once
// The data of one IDF 3.0 board import: what the reader took from the board file
// (".emn"/".brd") and its library file (".emp"/".pro"), prepared by the builder for
// the board view's preview and for building the board.
//
// One instance is held by the main frame (CMainFrame::idf); there is one IDF import
// at a time, and its road (forms/idf_import.h) takes its steps. Nothing here touches the board: the board settings (the
// [MAIN] values IDFstate, IDFsize*, IDFAllOfs* and the outline loops) and the layers change only when the user loads
// the import. Lengths are millimetres, angles degrees.
//
// The road of an import:
//   ReadIdf (idf_reader.h)          board file, then its library file (append)
//   BuildIdfObjects (idf_builder.h) arcs and circles flattened, data moved so that
//                                   the outline's lower-left corner is the origin,
//                                   placements without a library outline dropped,
//                                   loop builders for the preview
//   the IDF options dialog          chooses the three load options; its Load empties
//                                   the board and hands the outline, extent and
//                                   shift over to the board settings (TakeIdfIntoBoard)
//   BuildIdfBoard (idf_board.h)     the board dialog's commit builds the outline
//                                   object, one part per placement and the hole
//                                   artwork from this data.
#include <string>
#include <vector>

#include "model/divide_tria.h"
#include "model/polygon_set.h"

struct IdfData {
  // Placement sides.
  static constexpr int kTop = 0;
  static constexpr int kBottom = 1;

  // Files of the import, set by the importer: the board file, and the library file
  // beside it (empty when there is none).
  std::string IdfBoardPath;
  std::string IdfLibraryPath;

  // The load options of the IDF options dialog: 1 when the program starts, kept
  // while it runs, not saved.
  int IdfLoadOutline = 1;  // build the board outline object
  int IdfLoadParts = 1;    // build one part per placement
  int IdfDrillAsVias = 1;  // the drilled holes become board artwork (plated vias)

  // Board thickness from the BOARD_OUTLINE section.
  double IdfBoardThickness = 0;
  // Board outline loops; loop 0 is the outline, every further loop a cut-out. Per
  // point X, Y and the included angle of the arc that ends there (0 straight, 360 a
  // circle about the previous point). After BuildIdfObjects every loop is a plain
  // polygon (angles 0, no repeated closing point): one counter-clockwise outline and
  // the clockwise cut-outs inside it. X and Y form a polygon set.
  CoordinateSide IdfOutlineX, IdfOutlineY, IdfOutlineAngle;
  // The file line where each loop as read starts, for messages about it (the builder's
  // merge may reorder the loops afterwards).
  std::vector<long long> IdfOutlineLine;

  // Placements, one entry each; Package and RefDes as written (a blank inside a
  // package name becomes "_"), rotation counter-clockwise, side kTop or kBottom. The
  // offset is the height of the part's base above the board's surface on its side.
  std::vector<std::string> IdfPlacePackage, IdfPlacePartNumber, IdfPlaceRefDes;
  std::vector<double> IdfPlaceX, IdfPlaceY, IdfPlaceOffset, IdfPlaceRotation;
  std::vector<int> IdfPlaceSide;
  // The file line of each placement's first record, for messages about it.
  std::vector<long long> IdfPlaceLine;

  // Library outlines (component footprints), one entry each: name and part number (a
  // placement takes the outline of its own package and part number, both matched
  // exactly), units text as read, "ELECTRICAL" or "MECHANICAL", height and number of
  // points.
  std::vector<std::string> IdfLibName, IdfLibPartNumber, IdfLibUnits, IdfLibKind;
  std::vector<double> IdfLibHeight;
  std::vector<int> IdfLibPointCount;
  // The points of all library outlines, outline after outline, relative to the part
  // (x, y and included angle as for the board outline).
  std::vector<double> IdfLibX, IdfLibY, IdfLibAngle;

  // Loop builders (triangulated) of each library outline, in library order, and of
  // the board outline with its cut-outs; filled by BuildIdfObjects.
  std::vector<CDivideTria> IdfLibLoops;
  CDivideTria IdfBoardLoop;

  // Drilled holes: centre and diameter.
  std::vector<double> IdfHoleX, IdfHoleY, IdfHoleDiameter;

  // The board file's other outlines, routing and placement outlines, keep-outs and
  // placement regions, as read: none of them is board shape or copper, and nothing is
  // built of them. BuildIdfObjects moves their loops with the board.
  struct Area {
    std::string section;            // ".ROUTE_KEEPOUT", ".PLACE_REGION", ...
    std::string owner;              // ECAD, MCAD, UNOWNED; empty when not given
    std::vector<std::string> head;  // the fields of the first record (none for via keep-outs)
    CoordinateSide x, y, angle;     // the loops, as the board outline's
    long long line = 0;             // the section's line
  };
  std::vector<Area> IdfAreas;

  // The properties of the library's electrical outlines ("PROP <name> <value>"), each
  // with the outline it belongs to (an index of the library arrays) and its line.
  struct Property {
    int library = -1;
    std::string name, value;
    long long line = 0;
  };
  std::vector<Property> IdfLibProperties;

  // The outline's extent after the shift (starts at 0, 0) and the shift that was
  // added to the board data (outline, placements, holes); set by BuildIdfObjects.
  double IDFsizeSX = 0, IDFsizeSY = 0, IDFsizeEX = 0, IDFsizeEY = 0;
  double IDFAllOfsX = 0, IDFAllOfsY = 0;

  int PlacementCount() const { return static_cast<int>(IdfPlacePackage.size()); }
  int LibraryCount() const { return static_cast<int>(IdfLibName.size()); }
  // Index of the first library outline of `package` and `partNumber`, -1 when there is none.
  int FindLibraryOutline(const std::string& package, const std::string& partNumber) const;
  // The operating power (PROP POWER_OPR) of library outline k, watts: the last one it
  // gives that reads as a heat a part may have. False when it gives none.
  bool OperatingPower(int k, double& watts) const;
  // Index into IdfLibX/IdfLibY/IdfLibAngle of the first point of each library outline.
  std::vector<int> LibraryPointStarts() const;

  // Empties what a file read fills (outline, placements, library, holes, loop
  // builders, extent and shift); keeps the paths and the load options.
  void ClearReadData();
};

// The value of a "PROP POWER_OPR" record as a part's heat, watts; false when it is not
// a number, or beyond the heat a part may be given.
bool ParseOperatingPower(const std::string& text, double& watts);
