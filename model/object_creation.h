#pragma once
// Making new board objects from the board settings' new-object values: components,
// cooling parts, wiring areas, polygons, cut-outs and pictures. The board view's mouse
// gestures and add-here commands, the object dialogs, the parts library and dropped
// files all create objects through these, with no window.
//
// Each routine returns the status with the object and, with them, what the user is to
// be told (why it refused, a value it did not take); the caller shows it. Nothing is
// left on a layer when it refuses. None of them commits: the caller commits its whole
// edit once it is done (Change::Objects on doc.Changes), which the grid, the undo
// history and the windows follow.
#include <string>

#include "model/messages.h"
#include "model/polygon_set.h"

class CObjLayer;
class CPartObj;
class CPartObj_Beer;
class CPartObj_Cool;
class CPartObj_HaisenBox;
class CPartObj_HaisenMat0;
class CPartObj_HaisenPhoto;
class CPartObj_Part;
class CPartObj_Pol;
class Document;

// Why an edit was or was not made.
enum class EditStatus {
  Done,            // made
  NoLayer,         // there is no current layer (or no layer at all): "$NOLAYERERR"
  LayerRefused,    // components go on the first or the last layer: "$CANOTCREATEPARTS"
  BlankInName,     // the new name holds a blank: "$NOBLANKINNAME", with the name that would do
  TooFewVertices,  // a polygon needs at least three vertices
  EmptyShape,      // a rectangle without width or height
  Unreadable,      // the picture file could not be read
  NotCreated,      // the layer's factory made nothing
  NothingCut,      // a board cut off the board or within an earlier cut: "$CUTOFFBOARD"
  NoBoardLeft,     // a board cut that would take the whole board: "$CUTWHOLEBOARD"
  SelfCrossing,    // a board cut whose outline crosses itself: "$CUTSELFCROSS"
};

template <class T>
struct Created {
  EditStatus status = EditStatus::NotCreated;
  T* object = nullptr;
  Messages messages;  // the refusal, or what was not taken of the new values
  bool ok() const { return status == EditStatus::Done; }
};

// A component on the current layer from the new-part values (name, product id, size,
// heat, conductivity and the part dialog's pending values), sitting on the first
// layer or hanging below the last one. NewPartName advances to the next number. A
// conductivity NewPartR of 0 is refused with "zero is invalid"; the part is still
// made, with its default conductivity.
Created<CPartObj_Part> CreatePart(Document& doc);

// Places a component or cooling part of height h on its layer: on top of the first
// layer, hanging below the last one, flat at 0 on the others.
void SeatOnLayer(const Document& doc, const CObjLayer& layer, CPartObj& object, double h);

// A cooling part on the current layer from NewCoolName and the heat-sink dialog's
// pending values; NewCoolName advances.
Created<CPartObj_Cool> CreateCoolPart(Document& doc);

// A wiring area on the current layer with the next wiring-area number of that layer,
// the ratio NewHaisenRate, the size NewPartX x NewPartY at (0, 0) and the layer's
// copper in z. The caller then gives it its place and size.
Created<CPartObj_HaisenBox> CreateWiringArea(Document& doc);

// Polygon kinds of CreatePolygonObject.
enum PolygonKind : int {
  kPolygonCoverage = 3,           // a coverage polygon ("POL") on the current layer
  kPolygonBoardCut = 8,           // the board outline ("MAT0POL" on the first layer), or a hole in it
  kPolygonImportedOutline = 100,  // the board outline from the settings' outline loops
};
// Makes the polygon object of `kind` from the loop (x, y), or, for kind 100, from
// the loops of BoardSettings::IdfOutline (the loop arguments are not used). The first
// board cut becomes the board outline; every later one is added to it as a hole. A
// loop of fewer than three vertices makes nothing (TooFewVertices).
Created<CPartObj_Pol> CreatePolygonObject(Document& doc, int kind, const CoordinateArray& x, const CoordinateArray& y);

// Via block types.
enum ViaType : int { kThroughHoleVia = 0, kInterstitialVia = 1 };
// A via block ("BEER", always on the first layer) from the via values (NewBeer*)
// connecting the layers from..to (put in order; a through hole connects every layer),
// its outline NewPartX x NewPartY from the origin (a negative size reaches the other
// way), its height from the top of layer `from` to the bottom of the copper of layer
// `to`, named by the run's via number. NoLayer ("$NOLAYERERR") when the range names
// no layer.
Created<CPartObj_Beer> CreateViaBlock(Document& doc, int type, int from, int to);

// A wiring area's coverage ratio, with the colour and names that follow it (the names
// carry the area's number and its own layer's number).
void SetWiringAreaRatio(CPartObj_HaisenBox& area, double rate);

// Removes the first board outline ("MAT0POL") of the current layer; false when it has none.
bool RemoveBoardOutline(Document& doc);

// A rectangular cut-out ("HAISENMAT0") through the whole board, on the first layer,
// spanning the two corners. Nothing (EmptyShape) when the rectangle is narrower or
// lower than 1e-6 mm.
Created<CPartObj_HaisenMat0> CreateCutoutBox(Document& doc, double x0, double y0, double x1, double y1);

// A picture object on the current layer showing the image file, fitted into the
// board with its aspect ratio kept and centred.
Created<CPartObj_HaisenPhoto> CreatePhotoObject(Document& doc, const std::string& path);

// Whether a name may be given to a new object: it holds no blank. The refusal, in
// the interface language, goes to `messages` when it does.
bool AcceptObjectName(const std::string& name, Messages& messages);
// The name a refusal of blanks proposes: its blanks as underscores ("LED 1" as "LED_1").
std::string BlanksAsUnderscores(std::string name);

// The names of a wiring area or coverage polygon of ratio `rate` in the interface
// language: the long form with its tag ("(R3)", "(P4)", "(base)") and the layer
// number, and the short form.
std::string WiringLongName(double rate, const std::string& tag, int layerNumber);
std::string WiringShortName(double rate);
