// The image commands of an RS-274X file (IR, OF, SF, MI, AS), which act on the whole
// image whatever their place in the file.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "import/import_units.h"
#include "import/rs274x_reader.h"
#include "model/host.h"
#include "model/number_format.h"
#include "model/pi.h"
#include "model/told_list.h"

using namespace rs274x;

void Rs274xReader::Refuse(const char* key, const std::string& text) {
  if (refusal_.empty())
    refusal_ = FillPlaceholders(TranslateText(key),
                                {path_, std::to_string(blockLine_ > 0 ? blockLine_ : line_), "%" + text + "*%"});
}

// IR, OF and AS act on the whole image, whatever their place in the file. SF and MI
// scale and mirror the coordinates only, not the apertures nor the steps of a repeat;
// the format wants them before the first coordinates, and one given later acts on the
// coordinates after it only, told.
void Rs274xReader::ImageParameter(int code, const std::string& text) {
  const std::string_view rest = std::string_view(text).substr(2);
  switch (code) {
    case kImageRotation: {
      double degrees = 0;
      if (!ParseReal(rest, degrees)) return Refuse("$GBRIMAGEVALUE", text);
      const double turns = degrees / 90;
      if (turns != std::floor(turns)) return Refuse("$GBRIMAGEROTATION", text);
      rotation_ = static_cast<int>(std::fmod(std::fmod(turns, 4) + 4, 4));
      break;
    }
    case kOffset:
      offsetA_ = ValueAfter(rest, 'A', 0);
      offsetB_ = ValueAfter(rest, 'B', 0);
      break;
    case kScaleFactor: {
      const double a = ValueAfter(rest, 'A', 1), b = ValueAfter(rest, 'B', 1);
      if (!(a > 0) || !(b > 0) || !std::isfinite(a) || !std::isfinite(b)) return Refuse("$GBRIMAGESCALE", text);
      if (operationMade_ && (a != scaleA_ || b != scaleB_)) Tell("$GBRIMAGELATE");
      scaleA_ = a, scaleB_ = b;
      break;
    }
    case kMirror: {
      const double a = ValueAfter(rest, 'A', 0), b = ValueAfter(rest, 'B', 0);
      if ((a != 0 && a != 1) || (b != 0 && b != 1)) return Refuse("$GBRIMAGEVALUE", text);
      if (operationMade_ && ((a == 1) != mirrorA_ || (b == 1) != mirrorB_)) Tell("$GBRIMAGELATE");
      mirrorA_ = a == 1;
      mirrorB_ = b == 1;
      break;
    }
    case kAxisSelect:
      if (IsBlock(text, "ASAXBY")) axesSwapped_ = false;
      else if (IsBlock(text, "ASAYBX")) axesSwapped_ = true;
      else Refuse("$GBRIMAGEVALUE", text);
      break;
    default: break;
  }
}

// Places the image in the format's order of the image commands, whatever their order
// in the file: the offset along the file's A and B axes, then the turn about the
// origin (IR), then A and B onto X and Y (AS). Scale and mirror (which come first)
// were applied to the coordinates as they were read.
void Rs274xReader::ApplyImageTransform() {
  double m[4] = {1, 0, 0, 1};  // row-major 2 x 2
  double t[2] = {0, 0};
  const auto apply = [&](const double l[4]) {
    const double r[4] = {l[0] * m[0] + l[1] * m[2], l[0] * m[1] + l[1] * m[3], l[2] * m[0] + l[3] * m[2],
                         l[2] * m[1] + l[3] * m[3]};
    const double u[2] = {l[0] * t[0] + l[1] * t[1], l[2] * t[0] + l[3] * t[1]};
    std::copy(r, r + 4, m);
    t[0] = u[0], t[1] = u[1];
  };
  t[0] += offsetA_ * coordinateUnit_;
  t[1] += offsetB_ * coordinateUnit_;
  for (int k = 0; k < rotation_; ++k) {
    const double quarter[4] = {0, -1, 1, 0};
    apply(quarter);
  }
  if (axesSwapped_) {
    const double swap[4] = {0, 1, 1, 0};
    apply(swap);
  }
  if (m[0] == 1 && m[1] == 0 && m[2] == 0 && m[3] == 1 && t[0] == 0 && t[1] == 0) return;
  const bool mirrored = m[0] * m[3] - m[1] * m[2] < 0;
  const bool quarterTurn = m[0] == 0;
  const auto move = [&](Gm2DPoint& p) {
    const double x = m[0] * p.x + m[1] * p.y + t[0], y = m[2] * p.x + m[3] * p.y + t[1];
    p.x = x, p.y = y;
  };
  const auto moveBox = [&](Gm2DPoint& centre, double& w, double& h) {
    move(centre);
    if (quarterTurn) std::swap(w, h);
  };
  for (int i = 1; i <= drawing_->GetEntityCount(); ++i) {
    Gm2DEntity* e = drawing_->EntityAt(i);
    if (!e) continue;
    switch (e->GetType()) {
      case kGm2DSegment: {
        auto* g = static_cast<Gm2DSegment*>(e);
        move(g->Start), move(g->End);
        break;
      }
      case kGm2DArc: {
        auto* g = static_cast<Gm2DArc*>(e);
        const bool full = g->Start.x == g->End.x && g->Start.y == g->End.y;
        move(g->Start), move(g->Centre);
        if (full) g->End = g->Start;
        else move(g->End);
        if (mirrored) g->Direction = g->Direction == 3 ? 2 : 3;
        g->SetAngles();
        break;
      }
      case kGm2DCircle: {
        auto* g = static_cast<Gm2DCircle*>(e);
        move(g->Centre);
        break;
      }
      case kGm2DPolyline:
        for (Gm2DPoint& p : static_cast<Gm2DPolyline*>(e)->Points) move(p);
        break;
      case kGm2DRectangle: {
        auto* g = static_cast<Gm2DRectangle*>(e);
        Gm2DPoint centre{g->Corner.x + g->Width / 2, g->Corner.y + g->Height / 2, 0, 0};
        moveBox(centre, g->Width, g->Height);
        g->Corner = {centre.x - g->Width / 2, centre.y - g->Height / 2, 0, 0};
        break;
      }
      case kGm2DOval: {
        auto* g = static_cast<Gm2DOval*>(e);
        moveBox(g->Centre, g->Width, g->Height);
        break;
      }
      default: break;
    }
  }
  // Rectangles drawn take their sides from the apertures.
  for (int d = 1; quarterTurn && drawing_->Attributes && d <= drawing_->Attributes->Count(); ++d)
    if (Gm2DAttribute* a = drawing_->Attributes->At(d))
      if (a->Shape == kApertureRectangle || a->Shape == kApertureOval) std::swap(a->Params[0], a->Params[1]);
}
