// Writing the import object's drawings as the records of a ".gbf" file. Lengths are
// metres, angles radians; the Aperture number travels as a real.
#include <algorithm>
#include <initializer_list>
#include <vector>

#include "import/gerber_import.h"
#include "import/record_file.h"

namespace {

// A layer "NAME" holds at most this many bytes with its terminating zero.
constexpr std::size_t kMaxLayerName = 256;

// A record of (count, size) followed by count * size / 8 reals.
void WriteRealRecord(CRecordFile& file, const char* tag, std::int32_t count, std::int32_t size,
                     const std::vector<double>& values) {
  file.WriteTag(tag, 4);
  file.WriteInts(count, size);
  file.WriteDoubles(values.data(), static_cast<int>(values.size()));
}

// The same for a record of a few reals, written from where they stand: an array made for
// each of the hundred thousand edges of a pour cost more than the writing.
void WriteRealRecord(CRecordFile& file, const char* tag, std::int32_t count, std::int32_t size,
                     std::initializer_list<double> values) {
  file.WriteTag(tag, 4);
  file.WriteInts(count, size);
  file.WriteDoubles(values.begin(), static_cast<int>(values.size()));
}

void WriteTextRecord(CRecordFile& file, const char* tag, const std::string& text) {
  file.WriteTag(tag, 4);
  file.WriteInts(1, static_cast<std::int32_t>(text.size()));
  file.WriteTag(text.data(), static_cast<int>(text.size()));
}

void WriteEmptyRecord(CRecordFile& file, const char* tag, std::int32_t count, std::int32_t size) {
  file.WriteTag(tag, 4);
  file.WriteInts(count, size);
}

// The common head of a layer body: its name and its transform, whose translation is
// the drawing's origin plus the import offset carried through the transform.
void WriteLayerHead(CRecordFile& file, const Gm2DDrawing& drawing, double x, double y, double z) {
  std::string name = BaseNameWithoutExtension(drawing.Name);
  if (name.size() + 1 > kMaxLayerName) name.clear();
  WriteTextRecord(file, "NAME", name);
  const double* m = drawing.Transform;
  std::vector<double> t(m, m + 16);
  t[12] = x * m[0] + y * m[4] + z * m[8] + m[12];
  t[13] = x * m[1] + y * m[5] + z * m[9] + m[13];
  t[14] = x * m[2] + y * m[6] + z * m[10] + m[14];
  t[15] = 1.0;
  WriteRealRecord(file, "TRAN", 1, 128, t);
}

// The stroke width of a draw: the diameter of a circle or polygon aperture, the
// height of a rectangle or oval one; false for macros and undefined apertures.
bool FindWidth(const Gm2DDrawing& drawing, int aperture, double& width) {
  const Gm2DAttribute* a = drawing.AttributeAt(aperture);
  if (!a) return false;
  switch (a->Shape) {
    case kApertureCircle:
    case kAperturePolygon: width = a->Params[0]; return true;
    case kApertureRectangle:
    case kApertureOval: width = a->Params[1]; return true;
    default: return false;
  }
}

void WriteAreaPiece(CRecordFile& file, const Gm2DEntity& piece) {
  switch (piece.GetType()) {
    case kGm2DSegment: {
      const auto& s = static_cast<const Gm2DSegment&>(piece);
      WriteRealRecord(file, "LINE", 1, 32, {s.Start.x, s.Start.y, s.End.x, s.End.y});
      break;
    }
    case kGm2DArc: {
      const auto& a = static_cast<const Gm2DArc&>(piece);
      WriteRealRecord(file, "ARC ", 1, 40, {a.Centre.x, a.Centre.y, a.StartAngle, a.EndAngle, a.Radius});
      break;
    }
    case kGm2DCircle: {
      const auto& c = static_cast<const Gm2DCircle&>(piece);
      WriteRealRecord(file, "CIRC", 1, 24, {c.Centre.x, c.Centre.y, c.Radius});
      break;
    }
    case kGm2DRectangle: {
      const auto& r = static_cast<const Gm2DRectangle&>(piece);
      WriteRealRecord(file, "RECC", 1, 32, {r.Corner.x, r.Corner.y, r.Width, r.Height});
      break;
    }
    case kGm2DOval: {
      const auto& o = static_cast<const Gm2DOval&>(piece);
      WriteRealRecord(file, "OVAC", 1, 32, {o.Centre.x, o.Centre.y, o.Width, o.Height});
      break;
    }
    default: break;
  }
}

void WriteArea(CRecordFile& file, const Gm2DArea& area) {
  if (area.Boundary.empty()) return;
  WriteEmptyRecord(file, "AREA", 0, area.Index);
  WriteEmptyRecord(file, "LPD ", 0, 0);
  // Each change to a later contour starts a cut-out, even where the contour
  // numbers jump.
  int contour = 0;
  for (const Gm2DEntity* piece : area.Boundary) {
    if (piece->Contour > 0 && piece->Contour != contour) WriteEmptyRecord(file, "LPC ", 0, 0);
    contour = piece->Contour;
    WriteAreaPiece(file, *piece);
  }
  WriteEmptyRecord(file, "ENDA", 0, 0);
}

void WriteWireEntity(CRecordFile& file, const Gm2DDrawing& drawing, const Gm2DEntity& e) {
  const double ap = e.Aperture;
  double width = 0;
  switch (e.GetType()) {
    case kGm2DArc: {
      const auto& a = static_cast<const Gm2DArc&>(e);
      if (e.Aperture > 0 && FindWidth(drawing, e.Aperture, width) && width >= 0)
        WriteRealRecord(file, "ARC2", 4, 16,
                        {width, ap, a.Centre.x, a.Centre.y, a.StartAngle, a.EndAngle, a.Radius, 0.0});
      break;
    }
    case kGm2DCircle: {
      const auto& c = static_cast<const Gm2DCircle&>(e);
      if (e.Polarity >= 0 && e.Aperture > 0)
        WriteRealRecord(file, "CIRW", 3, 16, {0.0, ap, c.Centre.x, c.Centre.y, c.Radius, 0.0});
      break;
    }
    case kGm2DPolyline: {
      const auto& p = static_cast<const Gm2DPolyline&>(e);
      if (e.Aperture > 0 && FindWidth(drawing, e.Aperture, width) && width >= 0) {
        std::vector<double> values{width, ap};
        for (const Gm2DPoint& point : p.Points) {
          values.push_back(point.x);
          values.push_back(point.y);
        }
        WriteRealRecord(file, "POLY", static_cast<std::int32_t>(p.Points.size() + 1), 16, values);
      }
      break;
    }
    case kGm2DArea: WriteArea(file, static_cast<const Gm2DArea&>(e)); break;
    case kGm2DRectangle: {
      const auto& r = static_cast<const Gm2DRectangle&>(e);
      if (e.Aperture > 0) WriteRealRecord(file, "RECT", 3, 16, {0.0, ap, r.Corner.x, r.Corner.y, r.Width, r.Height});
      break;
    }
    case kGm2DOval: {
      const auto& o = static_cast<const Gm2DOval&>(e);
      if (e.Aperture > 0) WriteRealRecord(file, "OVAL", 3, 16, {0.0, ap, o.Centre.x, o.Centre.y, o.Width, o.Height});
      break;
    }
    default:  // segments stand only in area boundaries
      break;
  }
}

// Tells `progress` how far the writing of a drawing has come, every so many entities;
// false once it asks the writing to stop.
bool Written(const ImportProgress& progress, int entity, int entities) {
  constexpr int kEntitiesPerReport = 4096;
  return entity % kEntitiesPerReport != 0 ||
         progress.Report(ImportStep::Reading, static_cast<double>(entity) / std::max(entities, 1));
}

void WriteWireLayer(CRecordFile& file, const Gm2DDrawing& drawing, const double offset[3],
                    const ImportProgress& progress) {
  WriteLayerHead(file, drawing, drawing.Origin[0] + offset[0], drawing.Origin[1] + offset[1],
                 drawing.Origin[2] + offset[2]);
  for (int i = 1; i <= drawing.GetEntityCount(); ++i) {
    if (!Written(progress, i, drawing.GetEntityCount())) return;
    const Gm2DEntity* e = drawing.EntityAt(i);
    if (!e || e->Skip < 0 || e->Parent) continue;
    WriteWireEntity(file, drawing, *e);
  }
}

void WriteHoleLayer(CRecordFile& file, const Gm2DDrawing& drawing, const double offset[3],
                    const ImportProgress& progress) {
  WriteLayerHead(file, drawing, drawing.Origin[0] + offset[0], drawing.Origin[1] + offset[1], offset[2]);
  for (int i = 1; i <= drawing.GetEntityCount(); ++i) {
    if (!Written(progress, i, drawing.GetEntityCount())) return;
    const Gm2DEntity* e = drawing.EntityAt(i);
    if (!e || e->Skip < 0) continue;
    if (e->IsType(kGm2DCircle)) {
      const auto& c = static_cast<const Gm2DCircle&>(*e);
      WriteRealRecord(file, "CIRC", 1, 32, {c.Centre.x, c.Centre.y, c.Radius, static_cast<double>(c.Tool)});
    } else if (e->IsType(kGm2DPolyline)) {
      // A slot: the path of the tool's centre, with the tool's width.
      const auto& p = static_cast<const Gm2DPolyline&>(*e);
      std::vector<double> values{p.Width, static_cast<double>(p.Aperture)};
      for (const Gm2DPoint& point : p.Points) {
        values.push_back(point.x);
        values.push_back(point.y);
      }
      WriteRealRecord(file, "POLY", static_cast<std::int32_t>(p.Points.size() + 1), 16, values);
    }
  }
}

// Writes one "TYPE" section with a "LAYR" per registered drawing.
void WriteSection(CRecordFile& file, const PreArray<GerberEntity>& table, const char* type, const double offset[3],
                  bool holes, const ImportProgress& progress) {
  bool any = false;
  for (int i = 1; i <= table.Count(); ++i) any = any || (table.At(i) && table.At(i)->drawing);
  if (!any) return;
  file.WriteTag("TYPE", 4);
  file.WriteInts(1, 5);
  file.WriteTag(type, 5);
  int layer = 0;
  for (int i = 1; i <= table.Count(); ++i) {
    const GerberEntity* entry = table.At(i);
    if (!entry || !entry->drawing) continue;
    WriteEmptyRecord(file, "LAYR", ++layer, 0);
    if (holes) WriteHoleLayer(file, *entry->drawing, offset, progress);
    else WriteWireLayer(file, *entry->drawing, offset, progress);
  }
}

}  // namespace

void CGerberImport::WriteGbf(CRecordFile& file) const {
  WriteTextRecord(file, "NAME", "PCB_gerber");
  WriteTextRecord(file, "UNIT", "M   ");
  WriteSection(file, wiring, "WIRE", importOffset, false, *progress);
  WriteSection(file, holes, "HOLE", importOffset, true, *progress);
}
