/*
 * Resets a drawing, measures it and fills its areas. ComputeBounds must run before FillAreas,
 * which takes its strip height from Min and Max. Entity slots count from 1 and may be null.
 */
#include "import/gm2d_drawing.h"

#include <algorithm>
#include <limits>

void Gm2DDrawing::Init() {
  Registered = 0;
  CreateArrays();
  static const double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  std::copy(kIdentity, kIdentity + 16, Transform);
  std::fill(Origin, Origin + 3, 0.0);
  Attributes.reset();
}

void Gm2DDrawing::CreateArrays() {
  Entities = std::make_unique<PreArray<Gm2DEntity>>(kEntityStep);
  Name.clear();
}

void Gm2DDrawing::ResetAttributes() { Attributes = std::make_unique<PreArray<Gm2DAttribute>>(kAttributeStep); }

void Gm2DDrawing::ComputeBounds() {
  constexpr double kHuge = std::numeric_limits<double>::max();
  // Starts inverted, so that the first point sets both ends.
  Gm2DPoint min{kHuge, kHuge, kHuge, 0};
  Gm2DPoint max{-kHuge, -kHuge, -kHuge, 0};
  for (int i = 1; i <= GetEntityCount(); ++i)
    if (const Gm2DEntity* e = Entities->At(i)) e->ExpandBounds(min, max);
  // No entity, or only empty areas: nothing widened the bounds.
  if (min.x > max.x || min.y > max.y) min = max = Gm2DPoint{};
  Min[0] = min.x;
  Min[1] = min.y;
  Max[0] = max.x;
  Max[1] = max.y;
  Min[2] = Max[2] = 0;
}

void Gm2DDrawing::FillAreas() {
  // The floor takes over below 50 mm: a height of 0.2 gives strips of 0.002, a height of 0.02
  // gives 0.0005.
  const double stripHeight = std::max(0.01 * (Max[1] - Min[1]), 0.0005);
  for (int i = 1; i <= GetEntityCount(); ++i) {
    Gm2DEntity* e = Entities->At(i);
    if (e && e->Skip >= 0 && e->IsType(kGm2DArea)) static_cast<Gm2DArea*>(e)->ScanFill(stripHeight, kNonzeroFillLevel);
  }
}
