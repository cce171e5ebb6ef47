#pragma once
// One conversion of a Gerber or drill file into the program's ".gbf" drawing file:
// the import object holds the drawing a reader fills and writes it out.
#include <iosfwd>
#include <memory>
#include <string>

#include "import/drill_format.h"
#include "import/gm2d_drawing.h"
#include "import/pre_array.h"
#include "model/import_progress.h"
#include "model/messages.h"
#include "model/read_limits.h"

class CRecordFile;

// Largest aperture D code or drill tool number taken from a file.
constexpr int kMaxToolNumber = kMaxApertureNumber;

// Converts an RS-274X file (or a ".gbf" file) into a ".gbf" file. False when the
// source cannot be read or the destination cannot be written; what the reader had to
// say about the file goes to `messages`. The reading tells `progress` how far it has
// come; a conversion it stops writes nothing, says nothing and gives false.
bool ConvertGerberToGbf(const std::string& source, const std::string& destination, Messages& messages,
                        const ImportProgress& progress = NoImportProgress());

// Converts an Excellon drill file (or a ".gbf" file) into a ".gbf" hole drawing.
// `digits` gives the decimals of coordinates written without a decimal point
// (integer places when the file keeps leading zeros), unless the file's header
// gives its number format. False when the source cannot be read, holds no hole, or
// the destination cannot be written. `format`, when given, says how it was read.
// `progress` as for ConvertGerberToGbf.
bool ConvertDrillToGbf(const std::string& source, const std::string& destination, int digits, Messages& messages,
                       DrillFormat* format = nullptr, const ImportProgress& progress = NoImportProgress());

// A drawing registered with the import object.
struct GerberEntity {
  enum Kind : short { kWiring = 1, kHoles = 2 };
  short kind = kWiring;
  std::unique_ptr<Gm2DDrawing> drawing;
  short layer = 1;
};

// One drill tool.
struct GerberHole {
  int tool = 0;
  unsigned char plated = 0;
  double radius = 0;  // metres
};

class CGerberImport {
 public:
  CGerberImport() { Reset(); }

  // Empty tables and the defaults: unit millimetre, drill digits 3, offset 0.
  void Reset();

  // Registers the wiring drawing (name, origin, bounds) as element 1.
  void AddDrawingLayer(std::unique_ptr<Gm2DDrawing> drawing, short layer, const std::string& name,
                       const double origin[3]);
  // Registers the hole drawing (name only) as element 1.
  void AddHoleLayer(std::unique_ptr<Gm2DDrawing> drawing, short layer, const std::string& name);

  Gm2DDrawing* WiringDrawing() const;
  Gm2DDrawing* HoleDrawing() const;

  // A ".gbf" path (any case) is re-read; any other is read as RS-274X with `scale`
  // (metres per integer coordinate unit until the file says otherwise).
  bool ReadGerberFile(const std::string& path, double scale);
  // A ".gbf" path is re-read; any other is read as Excellon.
  bool ReadDrillFile(const std::string& path);

  // Re-reads a ".gbf" file as the wiring or hole drawing. False when it cannot be
  // opened.
  bool ReadGbf(const std::string& path, const double origin[3]);
  // Reads an RS-274X file into the wiring drawing; false when it cannot be opened.
  bool ReadRS274X(const std::string& path, double scale);
  // The same from a stream of the file's bytes; `name` names it in the drawing and in
  // messages.
  bool ReadRS274X(std::istream& in, const std::string& name, double scale);
  // Reads an Excellon file into the hole drawing; false when it cannot be opened
  // or holds no hole.
  bool ReadExcellon(const std::string& path);
  bool ReadExcellon(std::istream& in, const std::string& name);

  // Writes the board records of the ".gbf" file between "BORD" and "EOF ".
  void WriteGbf(CRecordFile& file) const;

  short unitCode = 1;
  PreArray<GerberEntity> wiring{10};
  PreArray<GerberEntity> holes{10};
  PreArray<GerberHole> drillTools{1000};
  int drillDigits = 3;
  // Where the Gerber reader stops (read_limits.h; smaller in tests).
  long long maxGerberBytes = kMaxGerberFileBytes;
  long long maxGerberOperations = kMaxGerberOperations;
  long long maxGerberEntities = kMaxGerberEntities;
  long long maxGerberAperturePoints = kMaxGerberAperturePoints;
  long long maxGerberShapeWork = kMaxGerberShapeWork;
  // What the readers tell how far they have come; a read it stops gives false and
  // says nothing of the file.
  const ImportProgress* progress = &NoImportProgress();
  DrillFormat drillFormat;  // how the last drill file read was read
  double importOffset[3] = {0, 0, 0};
  // What the readers had to say about the files they read (faults, parts of the
  // format not followed, files that cannot be opened).
  Messages messages;
};

// Writes the whole ".gbf" file of a filled import object ("CODE", "UTF8", "BORD",
// the board records, "EOF "). False, with the error in `messages`, when it cannot be
// written.
bool WriteGbfFile(const CGerberImport& import, const std::string& destination, Messages& messages);

// The bytes from the stream's place to its end; 0 when the stream cannot tell.
long long StreamBytesLeft(std::istream& in);

// True when the path ends in ".gbf" (any case).
bool HasGbfExtension(const std::string& path);
// The file name of a path without folder (either separator) and extension.
std::string BaseNameWithoutExtension(const std::string& path);
