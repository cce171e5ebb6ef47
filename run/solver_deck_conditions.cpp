// The conditions of the S file (AENT_REGION), its heat sources (VENT_REGION), the
// thermal-circuit models (TCMDL) and the closing solver settings.
#include <cmath>

#include "model/host.h"
#include "model/obj_component.h"
#include "model/obj_cooling.h"
#include "run/solver_deck.h"
#include "run/object_coefficients.h"
#include "run/solve_summary.h"

namespace {

// The distance from grid line `first` to line `last` (0 unless both are lines).
double LineSpan(const std::vector<double>& lines, int first, int last) {
  // The size is taken as a signed int so that an index of -1 fails the test instead of wrapping.
  // Callers see the 0 as no area and write a condition that needs no division.
  const int count = static_cast<int>(lines.size());
  if (first < 0 || last < 0 || first >= count || last >= count) return 0.0;
  return lines[last] - lines[first];
}

// Overlap of two extents in millimetres.
double Overlap(double a0, double aw, double b0, double bw) {
  // Extents that miss each other would give a negative length, and two such would multiply to a
  // positive area, so it stops at 0. Extents 0 to 10 and 6 to 14 overlap by 4.
  return std::max(0.0, std::min(a0 + aw, b0 + bw) - std::max(a0, b0));
}

}  // namespace

// With an enclosure the surroundings of the board are the enclosure's air, otherwise the outside
// ambient. The conduction blocks and the closing source region both take this value, so they stay
// in step.
double SolverDeck::InnerAmbient() const { return doc_.Settings.Case_Use ? doc_.CaseAirTemp : doc_.Settings.AtmsTemp; }

double SolverDeck::ObjectCoefficient(CPartObj& o, double emissivity, double correction) {
  return SurfaceHeatTransferCoefficient(AirCoolingOf(doc_.Settings, options_.calcNum), o, options_.pass, emissivity,
                                        correction);
}

double SolverDeck::SinkFluidTemperature(const CPartObj_Cool& sink) const {
  // Any value but 1 and 2 falls back to the outside ambient.
  switch (sink.UseTemperature) {
    case 1: return doc_.CaseAirTemp;
    case 2: return sink.Temperature;
    default: return doc_.Settings.AtmsTemp;
  }
}

// The coefficient of a sink's top and the fluid temperature it is written with.
double SolverDeck::SinkTopCoefficient(CPartObj_Cool& sink, double& fluid) {
  fluid = doc_.Settings.AtmsTemp;
  // Such a sink is calculated like a plain surface and keeps the ambient just put into `fluid`.
  // The fin model below may also add its messages to said_.
  if (sink.CoolType != 2) return ObjectCoefficient(sink, sink.Radiation, sink.Hosei);
  // The forced-air fin model writes the fluid temperature the sink is given.
  if (!sink.ForceNatural) fluid = SinkFluidTemperature(sink);
  return FinSinkCoefficient(AirCoolingOf(doc_.Settings, options_.calcNum), sink, options_.pass, said_);
}

void SolverDeck::WriteConditions() {
  const BoardSettings& s = doc_.Settings;
  const AirCooling air = AirCoolingOf(s, options_.calcNum);
  const double ambient = s.AtmsTemp;
  const double inner = InnerAmbient();
  const BoardFaces board = BoardFaceCoefficientsOf(doc_, air, options_.pass);

  Text("AENT_REGION");
  if (s.Case_Use) {
    const EnclosureFaces c = EnclosureFaceCoefficientsOf(doc_, air, options_.pass);
    const struct {
      const char* name;
      double h;
    } faces[12] = {{"case_xmin_out", c.xMin}, {"case_xmax_out", c.xMax}, {"case_ymin_out", c.yMin},
                   {"case_ymax_out", c.yMax}, {"case_zmin_out", c.zMin}, {"case_zmax_out", c.zMax},
                   {"case_xmin_in", c.inner}, {"case_xmax_in", c.inner}, {"case_ymin_in", c.inner},
                   {"case_ymax_in", c.inner}, {"case_zmin_in", c.inner}, {"case_zmax_in", c.inner}};
    for (const auto& face : faces) {
      Text("      transfer2    0  ");
      Line("      %g  %g", ambient, face.h);
      Line("      %s", face.name);
      Text("      /");
    }
  }
  Text("   conduction    0 ");
  Line("     %e", inner);
  Text("   @UNDEFINEDENTX");
  Text("   /");
  Line("transfer2    0   ! _%s", Translated("$SCOMMHEAT1").c_str());
  Line("    %e  %e", ambient, board.top);
  Text("   @UNDEFINEDENTF");
  Text("   /");
  Line("   conduction    0   ! _%s", Translated("$SCOMMHEAT2").c_str());
  Line("     %e", inner);
  Text("   @UNDEFINEDENTS");
  Text("   /");
  Text("transfer2    0   ");
  // The underside has its own coefficient only when both settings are 0. In every other case the
  // top's value serves both faces.
  const bool ownBottom = s.CoolingType == 0 && s.PositionType == 0;
  Line("    %e  %e", ambient, ownBottom ? board.bottom : board.top);
  Text("   backside");
  Text("   /");

  ForEachPlacedObject([&](int, CPartObj& o) {
    if (!o.HasTag(tags::kCool)) return;
    auto& sink = static_cast<CPartObj_Cool&>(o);
    const std::string& sinkName = names_(sink);
    // Set in the contact loop and read after it: it decides which condition the sink's bottom
    // gets.
    bool partContact = false;
    for (int e = 0; e < sink.ContactCount(); ++e) {
      if (!ContactWritten(sink, e)) continue;
      const CPartObj* part = ContactTarget(sink, e);
      // A null target is the board, which is met through the sink's whole bottom and handled after
      // the sides.
      if (!part) continue;
      // A sink meant to rest on components keeps its bottom adiabatic, also where it
      // misses them.
      partContact = true;
      if (ContactFace(sink, *part).Empty()) continue;
      const double r = sink.objR[e];
      // Millimetres become metres here. The resistance is that of the whole contact, so the
      // coefficient is 1 / (area x resistance): an overlap of 20 by 10 mm with r = 0.5 gives 1 /
      // (0.02 x 0.5 x 0.01) = 10000.
      const double dx = Overlap(sink.PositionX, sink.WidthX, part->PositionX, part->WidthX) / 1000;
      const double dy = Overlap(sink.PositionY, sink.WidthY, part->PositionY, part->WidthY) / 1000;
      if (r > 0 && dx > 0 && dy > 0) {
        Text("   transfer2    0 ");
        Line("     %e   %e ", ambient, 1 / (dx * r * dy));
      } else {
        // Without a resistance or an overlap the division above has no meaning, so the contact is
        // written as plain conduction.
        Text("   conduction    0 ");
        Line("     %e", inner);
      }
      // The component comes first and the sink second. WriteThermalCircuits builds the name of a
      // partner's contact in the same order, so the two must change together.
      Line("   %s_%s_top", names_(*part).c_str(), sinkName.c_str());
      Text("   /");
    }
    if (sink.CoolType == 1 || sink.CoolType == 2) {
      // SinkTopCoefficient overwrites this with the temperature that belongs to the coefficient it
      // returns, so the call must come before the line that writes both.
      double fluid = ambient;
      const double h = SinkTopCoefficient(sink, fluid);
      Text("   transfer2    0 ");
      Line("     %e   %e ", fluid, h);
      Line("   %s_top", sinkName.c_str());
      Text("   /");
    }
    // The sides start from the ambient and the coefficient of the board's top. Type 1 replaces the
    // coefficient, type 2 only the fluid temperature.
    double sideFluid = ambient;
    double sideH = board.top;
    if (sink.CoolType == 1) {
      sideH = ObjectCoefficient(sink, sink.Radiation, sink.Hosei);
    } else if (sink.CoolType == 2) {
      sideFluid = SinkFluidTemperature(sink);
    }
    Text("   transfer2    0 ");
    Line("     %e   %e ", sideFluid, sideH);
    Line("   %s_side", sinkName.c_str());
    Text("   /");
    // The bottom gets one condition at most: adiabatic if a contact with a component counts, else
    // the board contact from entry 0, and none for a sink without contacts.
    if (partContact) {
      Text("   adiabatic    0 ");
      Line("   %s_bottom", sinkName.c_str());
      Text("   /");
    } else if (sink.ContactCount() > 0) {
      if (ContactTarget(sink, 0)) {
        said_.Error(FillPlaceholders(TranslateText("$SINKFIRSTCONTACT"), {sink.LongName}), sink.LongName);
      }
      const double r = sink.objR[0];
      // Here the sink's whole base counts, not an overlap: 30 by 20 mm is 0.0006 square metres,
      // and r = 2 gives about 833.
      const double area = sink.WidthX * sink.WidthY / 1e6;
      if (r > 0 && area > 0) {
        Text("   transfer2    0 ");
        Line("     %e   %e ", ambient, 1 / (area * r));
      } else {
        Text("   conduction    0 ");
        Line("     %e", inner);
      }
      Line("   %s_bottom", sinkName.c_str());
      Text("   /");
    }
  });

  ForEachPlacedObject([&](int, CPartObj& o) {
    if (!o.HasTag(tags::kPart)) return;
    auto& part = static_cast<CPartObj_Part&>(o);
    const std::string& name = names_(part);
    const double h = ObjectCoefficient(part, part.ParameterRADRAT, part.ParameterHOSEI);
    const double area =
        LineSpan(doc_.MeshX, part.CellIS - 1, part.CellIE) * LineSpan(doc_.MeshY, part.CellJS - 1, part.CellJE) / 1e6;
    Text("   transfer2    0 ");
    Line("     %e   %e ", ambient, h);
    Line("   %s_top_air", name.c_str());
    Text("   /");
    if (part.ParameterSTSNTK != 0 && area > 0) {
      Text("   transfer2    0 ");
      Line("     %e   %e ", ambient, 1 / (area * part.ParameterSTSNTK));
    } else {
      Text("   conduction    0 ");
      Line("     %e", inner);
    }
    Line("   %s_bottom", name.c_str());
    Text("   /");
    Text("   transfer2    0 ");
    // A component written as a thermal circuit loses no heat to the ambient through this
    // condition, while its top keeps the coefficient.
    Line("     %e   %e ", ambient, part.ModeHeat == 1 ? 0.0 : h);
    Line("   %s_side_air", name.c_str());
    Text("   /");
  });
  Text("/");
}

void SolverDeck::WriteHeatSources() {
  Text("VENT_REGION");
  ForEachPlacedObject([&](int, CPartObj& o) {
    // Components with ModeHeat 1 are skipped because their heat enters at node J of their circuit;
    // listing them here too would count it twice.
    if (!o.HasTag(tags::kPart) || o.ModeHeat != 0) return;
    const auto& part = static_cast<const CPartObj_Part&>(o);
    if (!part.IsHeatSource()) return;
    Line("source    0   ! %s", Translated("$SCOMMHEAT3").c_str());
    Line("     %.16g   2", part.EffectiveHeat());
    Line("   %s", names_(o).c_str());
    Text("   /");
  });
  Text("/");
}

void SolverDeck::WriteThermalCircuits() {
  Text("TCMDL");
  int count = 0;
  // The count stands before the blocks, so the objects are walked twice. Both walks must use the
  // same filter, or the number would not match the blocks that follow.
  ForEachPlacedObject([&](int, CPartObj& o) { count += o.HasTag(tags::kPart) && o.ModeHeat == 1; });
  Line("  %d", count);
  const double ta = doc_.Settings.AtmsTemp;
  ForEachPlacedObject([&](int, CPartObj& o) {
    if (!o.HasTag(tags::kPart) || o.ModeHeat != 1) return;
    const auto& part = static_cast<const CPartObj_Part&>(o);
    const std::string& name = names_(part);
    const double q = part.EffectiveHeat();
    const int n = static_cast<int>(part.ContactPartners.size());
    Line("   %s ", name.c_str());
    // With one partner or none a single T node is enough: four nodes J, T, B and S, joined by
    // three resistances. Only J carries the heat.
    if (n <= 1) {
      Line("   %d ", 4);
      Text("  J ");
      Line(" 0.0  %.16g  %.16g ", q, ta);
      Text("  T ");
      Line(" 0.0  0.0    %.16g  1 ", ta);
      // Without a partner T lies on the face to the air, otherwise on the contact region shared
      // with that partner.
      if (n == 0) {
        Line("     %s_top_air ", name.c_str());
      } else {
        Line("     %s_%s_top ", name.c_str(), names_(*part.ContactPartners[0]).c_str());
      }
      Text("  B ");
      Line("  0.0 0.0    %.16g  1 ", ta);
      Line("     %s_bottom ", name.c_str());
      Text("  S ");
      Line("  0.0 0.0    %.16g  1 ", ta);
      Line("     %s_side_air ", name.c_str());
      Line("     %d ", 3);
      if (n == 0) {
        Line("     J            T              %.16g ", part.ParameterThetaJT);
        Line("     J            B              %.16g ", part.ParameterThetaJB);
        Text("     T            S              0.1 ");
      } else {
        Line("     J           T              %.16g ", part.ParameterThetaJT);
        Line("     J           B              %.16g ", part.ParameterThetaJB);
        Text("     T           S              0.1 ");
      }
      return;
    }
    // Each partner gets a T node of its own beside J, B and S. Three partners make 6 nodes and 2 x
    // 3 + 1 = 7 resistances: three from J to T, one from J to B, three from T to S.
    Line("   %d ", n + 3);
    Text("  J ");
    Line(" 0.0  %.16g  %.16g ", q, ta);
    for (int i = 0; i < n; ++i) {
      Line("  T%d ", i + 1);
      Line(" 0.0  0.0    %.16g  1 ", ta);
      Line("     %s_%s_top ", name.c_str(), names_(*part.ContactPartners[i]).c_str());
    }
    Text("  B ");
    Line("  0.0 0.0    %.16g  1 ", ta);
    Line("     %s_bottom ", name.c_str());
    Text("  S ");
    Line("  0.0 0.0    %.16g  1 ", ta);
    Line("     %s_side_air ", name.c_str());
    Line("          %d ", 2 * n + 1);
    std::vector<double> areas(n, 0.0);
    double total = 0;
    // There may be fewer rectangles than partners; the partners left over keep an area of 0.
    for (int i = 0; i < n && i < static_cast<int>(part.ContactRects.size()); ++i) {
      const CellRect& r = part.ContactRects[i];
      // The rectangle's edges are used as line indices directly, without the shift by one that
      // cell numbers need. The areas stay in square millimetres since only their ratio counts.
      areas[i] = LineSpan(doc_.MeshX, r.left, r.right) * LineSpan(doc_.MeshY, r.top, r.bottom);
      total += areas[i];
    }
    for (int i = 0; i < n; ++i) {
      // A contact of no area carries no heat: its resistance is left at the whole
      // junction-to-top value instead of dividing by zero.
      const double share = areas[i] > 0 ? total / areas[i] : 1.0;
      // The parallel branches together give the junction-to-top value again: 10 over areas 30 and
      // 10 becomes 13.33 and 40, which in parallel are 10.
      Line("     J            T%d              %.16g ", i + 1, part.ParameterThetaJT * share);
    }
    Line("     J            B              %.16g ", part.ParameterThetaJB);
    for (int i = 0; i < n; ++i) Line("     T%d           S              0.0001 ", i + 1);
  });
  Text("/");
}

void SolverDeck::WriteTail() {
  Text("SOURCE_REGION");
  Text("source_cv    0");
  Text("     5");
  Line("1.0E+10    %.16g", InnerAmbient());
  Text(SolverToken(Translated("$FLUREG2")));
  Text("/");
  Text("/");
  Text("SOLV");
  // An axis has one cell fewer than lines, and an empty axis would wrap below zero, hence the
  // test. The product is formed as a double so that a large grid cannot overflow.
  const double cells =
      doc_.MeshX.size() > 1 && doc_.MeshY.size() > 1 && doc_.MeshZ.size() > 1
          ? static_cast<double>(doc_.MeshX.size() - 1) * (doc_.MeshY.size() - 1) * (doc_.MeshZ.size() - 1)
          : 0.0;
  // The iteration limit follows the grid: no cells or 160,000 give 1000, 3.8 million give 3800.
  Line("  5 15    %d   0   %e", SolverIterationLimit(cells), doc_.Settings.Syuusoku);
  Text("/");
  Text("FOUT");
  Text("SURT");
  Text("HTFX");
  Text("/");
  Text("HBAL_PARTS");
  Text("          99999           0");
  Text("HBAL_BTW_PARTS");
  Text("          99999           0");
  Text("GOGO");
}
