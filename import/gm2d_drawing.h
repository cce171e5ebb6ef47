#pragma once
// One imported file while it is converted: its name, its entities, its aperture
// definitions, a transform and its bounds.
#include <memory>
#include <string>
#include <vector>

#include "import/gm2d_entity.h"
#include "import/pre_array.h"

// Aperture shape codes of a definition.
enum ApertureShape : short {
  kApertureCircle = 3,
  kApertureRectangle = 5,
  kApertureOval = 9,
  kAperturePolygon = 11,
  kApertureMacro = 88,
  kApertureBlock = 90,  // a block aperture (AB): objects laid down where it is flashed
};

// One loop of a flashed shape, about the flash point: a whole circle, or points.
struct Gm2DFlashLoop {
  bool circle = false;
  double cx = 0, cy = 0, radius = 0;  // a circle
  std::vector<double> x, y;           // points, the last joined to the first
};

// One piece of a flashed shape: its outline and the holes in it. A piece of one
// circle alone is flashed as a circle.
struct Gm2DFlashPart {
  std::vector<Gm2DFlashLoop> loops;  // the outline first
};

// One aperture definition of a drawing, stored at its D code.
struct Gm2DAttribute {
  struct Primitive {
    int code = 0;
    std::vector<double> values;  // values[0] is the exposure
  };

  int DCode = 0;
  short Shape = 0;
  double Params[5] = {0, 0, 0, 0, 0};
  // What a flash of the aperture draws, when it is more than one plain circle,
  // rectangle or oval: macros, polygons, and apertures with a hole. Apertures of the
  // same macro and parameters share it.
  std::shared_ptr<const std::vector<Gm2DFlashPart>> Parts;
};

// The fill level the readers use: nonzero rule, first contour the outline.
constexpr int kNonzeroFillLevel = 3;

class Gm2DDrawing {
 public:
  static constexpr int kEntityStep = 1000;
  static constexpr int kAttributeStep = 30;

  Gm2DDrawing() = default;
  Gm2DDrawing(const Gm2DDrawing&) = delete;
  Gm2DDrawing& operator=(const Gm2DDrawing&) = delete;

  // Not registered, fresh arrays, identity transform, origin 0, no aperture table.
  void Init();
  // A new empty entity array; the name is emptied.
  void CreateArrays();
  // A new empty aperture table in place of the old one.
  void ResetAttributes();
  int GetEntityCount() const { return Entities ? Entities->Count() : 0; }
  // Min and Max over all entities (z forced to 0); all six 0 without entities.
  void ComputeBounds();
  // Scan-fills every area that is not skipped, with strips of a hundredth of the
  // drawing's height (at least 0.5 mm) under the nonzero rule. Needs the bounds.
  void FillAreas();

  // Appends an entity after the last one and sets its Index; returns it (null when
  // the drawing has no entity array or the array is full).
  template <typename T>
  T* Add(std::unique_ptr<T> entity) {
    T* raw = entity.get();
    if (!Entities) return nullptr;
    const int index = Entities->Append(std::move(entity));
    if (index == 0) return nullptr;
    raw->Index = index;
    return raw;
  }
  Gm2DEntity* EntityAt(int index) const { return Entities ? Entities->At(index) : nullptr; }
  const Gm2DAttribute* AttributeAt(int dcode) const { return Attributes ? Attributes->At(dcode) : nullptr; }

  int Registered = 0;
  std::string Name;
  std::unique_ptr<PreArray<Gm2DEntity>> Entities;
  std::unique_ptr<PreArray<Gm2DAttribute>> Attributes;
  double Origin[3] = {0, 0, 0};
  double Transform[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  double Min[3] = {0, 0, 0};
  double Max[3] = {0, 0, 0};
  short Active = 0;
  unsigned char LeadingZeros = 0;
};
