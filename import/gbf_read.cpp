// Re-reading a ".gbf" file into the import object, when a ".gbf" file is itself the
// source of a conversion. Tags are compared without regard to case; a sub-record may
// hold 4-byte floats in place of reals; every length is checked, and sub-records
// that are not known are skipped by their length.
#include <cmath>

#include "import/gbf_records.h"
#include "import/gerber_import.h"
#include "import/import_units.h"
#include "model/host.h"

namespace {

// Texts longer than this are cut when read.
constexpr std::size_t kMaxText = 255;

enum class SectionEnd { kEndOfFile, kNextLayer, kCorrupt };

class GbfDrawingReader {
 public:
  GbfDrawingReader(CGerberImport& import, std::string path, const double origin[3])
      : import_(import), path_(std::move(path)), origin_(origin) {}

  void Read() {
    std::string tag;
    if (!in_.ReadTag(tag)) return;
    if (GbfTagIs(tag, "CODE")) {
      if (!in_.ReadTag(tag)) return;
      utf8_ = GbfTagIs(tag, "UTF8");
      if (!in_.ReadTag(tag)) return;
    }
    if (!GbfTagIs(tag, "BORD")) return;
    while (in_.ReadTag(tag) && !GbfTagIs(tag, "EOF")) {
      if (!GbfTagIs(tag, "NAME") && !GbfTagIs(tag, "UNIT") && !GbfTagIs(tag, "TYPE"))
        continue;  // an unknown top-level tag is passed over on its own
      std::string text;
      if (!ReadTextRecord(text)) return;
      if (!GbfTagIs(tag, "TYPE")) continue;
      SectionEnd end;
      if (GbfTagIs(text, "WIRE")) end = ReadWireSection();
      else if (GbfTagIs(text, "HOLE")) end = ReadHoleSection();
      else continue;
      if (end != SectionEnd::kNextLayer) return;
    }
  }

  bool Open() { return in_.Open(path_); }

 private:
  bool ReadTextRecord(std::string& text) {
    std::int32_t count, size;
    std::int64_t payload;
    if (!in_.ReadPair(count, size, payload)) return false;
    std::string bytes;
    if (!in_.ReadText(payload, kMaxText, bytes)) return false;
    text = DecodeGbfText(bytes, utf8_);
    return true;
  }

  void NewDrawing() {
    if (drawing_) return;  // only the first layer of a section is kept
    drawing_ = std::make_unique<Gm2DDrawing>();
    drawing_->Init();
    drawing_->ResetAttributes();
  }

  // Adds an entity to the drawing and, inside an area, to the area's boundary.
  template <typename T>
  T* Add(std::unique_ptr<T> entity) {
    if (!drawing_) return nullptr;
    T* e = drawing_->Add(std::move(entity));
    if (e && area_ && static_cast<Gm2DEntity*>(e) != area_) {
      e->Contour = contour_;
      e->Parent = area_;
      area_->AddBoundary(e);
    }
    return e;
  }

  // The values of a sub-record: `n` of them, 4-byte floats when the record's size
  // is `floatSize`. False (and the payload skipped) when the record is too short.
  bool Values(std::int32_t size, std::int64_t payload, std::int64_t n, std::int32_t floatSize, std::vector<double>& v) {
    const bool floats = size == floatSize;
    const std::int64_t bytes = n * (floats ? 4 : 8);
    if (n < 0 || bytes > payload) {
      in_.Skip(payload);
      return false;
    }
    return in_.ReadReals(static_cast<int>(n), floats, v) && in_.Skip(payload - bytes);
  }

  // Keeps the width of a draw as an aperture definition, so that the drawing can be
  // written again with it.
  void RememberWidth(int aperture, double width) {
    if (aperture < 1 || aperture > kMaxToolNumber || drawing_->AttributeAt(aperture)) return;
    auto a = std::make_unique<Gm2DAttribute>();
    a->DCode = aperture;
    a->Shape = kApertureCircle;
    a->Params[0] = width;
    drawing_->Attributes->SetAt(aperture, std::move(a));
  }

  std::unique_ptr<Gm2DArc> MakeArc(double cx, double cy, double a0, double a1, double r) {
    auto arc = std::make_unique<Gm2DArc>();
    arc->Direction = a0 < a1 ? 3 : 2;
    arc->Centre = {cx, cy, 0, 0};
    arc->Start = {cx + r * std::cos(a0), cy + r * std::sin(a0), 0, 0};
    arc->End = {cx + r * std::cos(a1), cy + r * std::sin(a1), 0, 0};
    arc->Radius = std::hypot(arc->Start.x - cx, arc->Start.y - cy);
    arc->StartAngle = a0;
    arc->EndAngle = a1;
    return arc;
  }

  static int RoundedNumber(double v) {
    const double r = v + 0.01;
    if (!(r > -2e9 && r < 2e9)) return 0;
    return static_cast<int>(r);
  }

  // One sub-record of a WIRE section, its pair already read. False when the file is
  // cut or corrupt.
  bool ReadWireRecord(const std::string& tag, std::int32_t count, std::int32_t size, std::int64_t payload) {
    std::vector<double> v;
    if (!drawing_) return in_.Skip(payload);
    if (GbfTagIs(tag, "APER")) {
      if (!Values(size, payload, 7, 28, v)) return true;
      const int dcode = RoundedNumber(v[0]);
      if (dcode < 1 || dcode > kMaxToolNumber) return true;
      auto a = std::make_unique<Gm2DAttribute>();
      a->DCode = dcode;
      a->Shape = static_cast<short>(RoundedNumber(v[1]));
      for (int i = 0; i < 5; ++i) a->Params[i] = v[static_cast<std::size_t>(i) + 2];
      drawing_->Attributes->SetAt(dcode, std::move(a));
    } else if (GbfTagIs(tag, "AREA")) {
      auto area = std::make_unique<Gm2DArea>();
      area->Aperture = 36;
      area_ = nullptr;
      area_ = Add(std::move(area));
      return in_.Skip(payload);
    } else if (GbfTagIs(tag, "LPD")) {
      contour_ = 0;
      return in_.Skip(payload);
    } else if (GbfTagIs(tag, "LPC")) {
      ++contour_;
      return in_.Skip(payload);
    } else if (GbfTagIs(tag, "ENDA")) {
      area_ = nullptr;
      return in_.Skip(payload);
    } else if (GbfTagIs(tag, "POLY")) {
      if (!Values(size, payload, 2 * static_cast<std::int64_t>(count), 8, v) || v.size() < 2) return true;
      auto line = std::make_unique<Gm2DPolyline>();
      line->Aperture = RoundedNumber(v[1]);
      for (std::size_t i = 2; i + 1 < v.size(); i += 2) line->AddPoint(v[i], v[i + 1]);
      RememberWidth(line->Aperture, v[0]);
      Add(std::move(line));
    } else if (GbfTagIs(tag, "ARC2")) {
      if (!Values(size, payload, 8, 8, v)) return true;
      auto arc = MakeArc(v[2], v[3], v[4], v[5], v[6]);
      arc->Aperture = RoundedNumber(v[1]);
      RememberWidth(arc->Aperture, v[0]);
      Add(std::move(arc));
    } else if (GbfTagIs(tag, "LINE")) {
      if (!Values(size, payload, 4, 20, v)) return true;
      auto s = std::make_unique<Gm2DSegment>();
      s->Start = {v[0], v[1], 0, 0};
      s->End = {v[2], v[3], 0, 0};
      Add(std::move(s));
    } else if (GbfTagIs(tag, "ARC")) {
      if (!Values(size, payload, 5, 20, v)) return true;
      Add(MakeArc(v[0], v[1], v[2], v[3], v[4]));
    } else if (GbfTagIs(tag, "CIRW")) {
      if (!Values(size, payload, 6, 8, v)) return true;
      auto c = std::make_unique<Gm2DCircle>();
      c->Aperture = c->Tool = RoundedNumber(v[1]);
      c->Centre = {v[2], v[3], 0, 0};
      c->Radius = v[4];
      Add(std::move(c));
    } else if (GbfTagIs(tag, "CIRC")) {
      if ((size != 12 && size != 24) || !Values(size, payload, 3, 12, v)) return in_.Skip(payload);
      auto c = std::make_unique<Gm2DCircle>();
      c->Centre = {v[0], v[1], 0, 0};
      c->Radius = v[2];
      MarkFlash(*c);
      Add(std::move(c));
    } else if (GbfTagIs(tag, "RECT") || GbfTagIs(tag, "RECC")) {
      ReadBox<Gm2DRectangle>(GbfTagIs(tag, "RECC"), size, payload, &Gm2DRectangle::Corner);
    } else if (GbfTagIs(tag, "OVAL") || GbfTagIs(tag, "OVAC")) {
      ReadBox<Gm2DOval>(GbfTagIs(tag, "OVAC"), size, payload, &Gm2DOval::Centre);
    } else {
      return in_.Skip(payload);  // "TRAN" and sub-records this reader does not know
    }
    return true;
  }

  // A rectangle ("RECT", or "RECC" inside an area: x, y, width, height) or an oval
  // ("OVAL", "OVAC": centre, width, height). Outside areas the record also carries
  // the aperture number.
  template <typename T>
  void ReadBox(bool inArea, std::int32_t size, std::int64_t payload, Gm2DPoint T::*point) {
    std::vector<double> v;
    if (!Values(size, payload, inArea ? 4 : 6, inArea ? 16 : 8, v)) return;
    const std::size_t at = inArea ? 0 : 2;
    auto box = std::make_unique<T>();
    (*box).*point = {v[at], v[at + 1], 0, 0};
    box->Width = v[at + 2];
    box->Height = v[at + 3];
    if (!inArea) box->Aperture = RoundedNumber(v[1]);
    MarkFlash(*box);
    Add(std::move(box));
  }

  // A flashed shape is solid and dark; inside an area it is a cut-out.
  void MarkFlash(Gm2DEntity& e) const {
    e.Solid = area_ ? 0 : 1;
    e.Polarity = area_ ? 0 : 1;
  }

  SectionEnd ReadWireSection() {
    area_ = nullptr;
    contour_ = 0;
    SectionEnd end = SectionEnd::kEndOfFile;
    std::string tag;
    while (in_.ReadTag(tag)) {
      if (GbfTagIs(tag, "EOF")) break;
      std::int32_t count, size;
      std::int64_t payload;
      if (!in_.ReadPair(count, size, payload)) {
        end = SectionEnd::kCorrupt;
        break;
      }
      if (GbfTagIs(tag, "NAME")) {
        if (!in_.Skip(payload)) break;
        NewDrawing();
      } else if (GbfTagIs(tag, "LAYR")) {
        if (!in_.Skip(payload)) break;
        if (drawing_) {
          end = SectionEnd::kNextLayer;
          break;
        }
      } else if (!ReadWireRecord(tag, count, size, payload)) {
        end = SectionEnd::kCorrupt;
        break;
      }
    }
    area_ = nullptr;
    if (drawing_) {
      import_.AddDrawingLayer(std::move(drawing_), 1, path_, origin_);
      import_.WiringDrawing()->FillAreas();
    }
    return end;
  }

  SectionEnd ReadHoleSection() {
    SectionEnd end = SectionEnd::kEndOfFile;
    std::string tag;
    while (in_.ReadTag(tag)) {
      if (GbfTagIs(tag, "EOF")) break;
      std::int32_t count, size;
      std::int64_t payload;
      std::vector<double> v;
      if (!in_.ReadPair(count, size, payload)) {
        end = SectionEnd::kCorrupt;
        break;
      }
      if (GbfTagIs(tag, "NAME")) {
        NewDrawing();
      } else if (GbfTagIs(tag, "CIRC") && drawing_ && (size == 16 || size == 32)) {
        if (!Values(size, payload, 4, 16, v)) continue;
        auto c = std::make_unique<Gm2DCircle>();
        c->Centre = {v[0], v[1], 0, 0};
        c->Radius = v[2];
        c->Tool = RoundedNumber(v[3]);
        c->Solid = 1;
        Add(std::move(c));
        continue;
      } else if (GbfTagIs(tag, "POLY") && drawing_ && (size == 8 || size == 16) && count >= 2) {
        // A slot: its width and tool, then the path of the tool's centre.
        if (!Values(size, payload, 2 * static_cast<std::int64_t>(count), 8, v) || v.size() < 4) continue;
        auto slot = std::make_unique<Gm2DPolyline>();
        slot->Width = v[0];
        slot->Aperture = RoundedNumber(v[1]);
        for (std::size_t i = 2; i + 1 < v.size(); i += 2) slot->AddPoint(v[i], v[i + 1]);
        Add(std::move(slot));
        continue;
      }
      if (!in_.Skip(payload)) {
        end = SectionEnd::kCorrupt;
        break;
      }
    }
    if (drawing_) import_.AddHoleLayer(std::move(drawing_), 1, path_);
    return end;
  }

  CGerberImport& import_;
  std::string path_;
  const double* origin_;
  GbfRecordReader in_;
  bool utf8_ = false;
  std::unique_ptr<Gm2DDrawing> drawing_;
  Gm2DArea* area_ = nullptr;
  int contour_ = 0;
};

}  // namespace

bool CGerberImport::ReadGbf(const std::string& path, const double origin[3]) {
  GbfDrawingReader reader(*this, path, origin);
  if (!reader.Open()) {
    messages.Error(FillPlaceholders(TranslateText("$CANNOTOPENFILE"), {path}), path);
    return false;
  }
  reader.Read();
  return true;
}
