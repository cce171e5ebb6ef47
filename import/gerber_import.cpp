/*
 * Carries one conversion from a source path to a finished ".gbf" file. The two Convert functions
 * make a fresh import object and let a reader, chosen by the path's extension, fill element 1 of
 * its wiring or hole table. WriteGbfFile then writes both tables out between the framing tags. The
 * object's messages pass to the caller after reading, even when the read failed. The `progress`
 * pointer has to be set before reading, since the writing asks it as well whether to stop.
 */
#include "import/gerber_import.h"

#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <istream>
#include <string>

#include "import/import_units.h"
#include "import/record_file.h"
#include "model/host.h"
#include "model/text_file.h"

namespace {

// Takes over the drawing and stores it in element 1, the slot FirstDrawing looks at. The drawing
// must not be null, as its fields are set before it is moved.
void Register(PreArray<GerberEntity>& table, short kind, std::unique_ptr<Gm2DDrawing> drawing, short layer,
              const std::string& name) {
  drawing->Registered = 1;
  drawing->Active = 1;
  drawing->Name = name;
  auto entry = std::make_unique<GerberEntity>();
  entry->kind = kind;
  entry->layer = layer;
  entry->drawing = std::move(drawing);
  table.SetAt(1, std::move(entry));
}

Gm2DDrawing* FirstDrawing(const PreArray<GerberEntity>& table) {
  const GerberEntity* entry = table.At(1);
  return entry ? entry->drawing.get() : nullptr;
}

}  // namespace

bool WriteGbfFile(const CGerberImport& import, const std::string& destination, Messages& messages) {
  FilePtr out = OpenFile(destination, "wb");
  if (!out) {
    messages.Error(FillPlaceholders(TranslateText("$CANNOTOPENFILE"), {destination}), destination);
    return false;
  }
  // From here the FilePtr no longer closes the stream, so the ways out below call fclose
  // themselves and then clear the pointer.
  CRecordFile file(out.release(), CRecordFile::kRaw);
  file.WriteTag("CODE", 4);
  file.WriteTag("UTF8", 4);
  file.WriteTag("BORD", 4);
  import.WriteGbf(file);
  file.WriteTag("EOF ", 4);
  // A writing stopped by whoever waits for it leaves no part of a drawing behind.
  if (import.progress->Stopped()) {
    std::fclose(file.file);
    file.file = nullptr;
    std::remove(destination.c_str());
    return false;
  }
  // A drawing beyond the bound would not be read back: it is not left behind.
  if (ftello(file.file) > kMaxDrawingFileBytes) {
    std::fclose(file.file);
    file.file = nullptr;
    std::remove(destination.c_str());
    // The shift by 20 bits turns bytes into units of 1,048,576: a bound of 3,145,728 would read as
    // 3.
    messages.Error(
        FillPlaceholders(TranslateText("$GBFTOOLARGE"), {destination, std::to_string(kMaxDrawingFileBytes >> 20)}),
        destination);
    return false;
  }
  // The stream's error flag stays set after a failed write, so one test covers the records before
  // it. errno is copied at once because fclose may change it.
  const bool written = std::ferror(file.file) == 0;
  const int writeError = errno;
  // fclose flushes what is still buffered and can fail on its own, for instance on a full disk.
  const bool closed = std::fclose(file.file) == 0;
  const int closeError = errno;
  file.file = nullptr;
  if (!written || !closed) {
    messages.Error(CannotWriteText(destination, written ? closeError : writeError), destination);
    return false;
  }
  return true;
}

void CGerberImport::Reset() {
  unitCode = kUnitMillimetre;
  wiring.Init(10);
  holes.Init(10);
  drillTools.Init(1000);
  drillDigits = 3;
  std::fill(importOffset, importOffset + 3, 0.0);
  messages.clear();
}

void CGerberImport::AddDrawingLayer(std::unique_ptr<Gm2DDrawing> drawing, short layer, const std::string& name,
                                    const double origin[3]) {
  std::copy(origin, origin + 3, drawing->Origin);
  drawing->ComputeBounds();
  Register(wiring, GerberEntity::kWiring, std::move(drawing), layer, name);
}

// Bounds are not computed here; ConvertDrillToGbf does that before writing.
void CGerberImport::AddHoleLayer(std::unique_ptr<Gm2DDrawing> drawing, short layer, const std::string& name) {
  Register(holes, GerberEntity::kHoles, std::move(drawing), layer, name);
}

Gm2DDrawing* CGerberImport::WiringDrawing() const { return FirstDrawing(wiring); }
Gm2DDrawing* CGerberImport::HoleDrawing() const { return FirstDrawing(holes); }

bool CGerberImport::ReadGerberFile(const std::string& path, double scale) {
  static const double kNoOrigin[3] = {0, 0, 0};
  if (HasGbfExtension(path)) return ReadGbf(path, kNoOrigin);
  return ReadRS274X(path, scale);
}

bool CGerberImport::ReadDrillFile(const std::string& path) {
  static const double kNoOrigin[3] = {0, 0, 0};
  if (HasGbfExtension(path)) return ReadGbf(path, kNoOrigin);
  return ReadExcellon(path);
}

bool ConvertGerberToGbf(const std::string& source, const std::string& destination, Messages& messages,
                        const ImportProgress& progress) {
  CGerberImport import;
  import.progress = &progress;
  // One unit of an integer coordinate is a micrometre until the file's own format
  // and unit parameters say otherwise.
  const double scale = UnitFactor(import.unitCode, kUnitMetre) * 0.001;
  const bool read = import.ReadGerberFile(source, scale);
  // Tested before the messages are passed on, because a stopped conversion must say nothing.
  if (progress.Stopped()) return false;
  messages.Append(import.messages);
  return read && WriteGbfFile(import, destination, messages);
}

bool ConvertDrillToGbf(const std::string& source, const std::string& destination, int digits, Messages& messages,
                       DrillFormat* format, const ImportProgress& progress) {
  CGerberImport import;
  import.drillDigits = digits;
  import.progress = &progress;
  const bool read = import.ReadDrillFile(source);
  if (progress.Stopped()) return false;
  messages.Append(import.messages);
  if (format) *format = import.drillFormat;
  if (Gm2DDrawing* holes = import.HoleDrawing()) {
    holes->ComputeBounds();
    // WriteHoleLayer adds the origin to the layer's translation, so with zeros only the import
    // offset is left in it.
    std::fill(holes->Origin, holes->Origin + 3, 0.0);
  }
  if (!read) return false;
  return WriteGbfFile(import, destination, messages);
}

long long StreamBytesLeft(std::istream& in) {
  const std::istream::pos_type at = in.tellg();
  if (at == std::istream::pos_type(-1) || !in.seekg(0, std::ios::end)) {
    // Without the clear, the failed seek would block later reads of the stream.
    in.clear();
    return 0;
  }
  const std::istream::pos_type end = in.tellg();
  in.seekg(at);
  return end == std::istream::pos_type(-1) ? 0 : static_cast<long long>(end - at);
}

bool HasGbfExtension(const std::string& path) {
  return path.size() >= 4 && strcasecmp(path.c_str() + path.size() - 4, ".gbf") == 0;
}

std::string BaseNameWithoutExtension(const std::string& path) {
  const auto slash = path.find_last_of("/\\");
  // The folder goes first, so a dot in a folder's name is not taken for the extension:
  // "a.b/top.v2.gbr" gives "top.v2".
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (const auto dot = name.find_last_of('.'); dot != std::string::npos) name.erase(dot);
  return name;
}
