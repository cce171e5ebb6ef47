/*
 * Turns sizes in millimetres, cooling settings and a temperature difference into heat-transfer
 * coefficients. RiseForPass gives the difference for a pass; the box and board functions combine a
 * plate correlation with linearised radiation, while the enclosure function gives convection
 * alone. The two fin models work out what the whole sink passes per kelvin and spread it over its
 * WidthX x WidthY footprint, so their result belongs to that area and not to the fins' own. No
 * state is kept between calls.
 */
#include "run/surface_coefficients.h"

#include <algorithm>
#include <cmath>

namespace {

// Air at 20 deg C.
constexpr double kAirDensity = 1.206;
constexpr double kAirViscosity = 1.83e-5;
constexpr double kAirConductivity = 0.0256;
constexpr double kAirPrandtl = 0.7198476562499999;

constexpr double kKelvin = 273.15;

// Laminar natural convection of a plate: coefficient x (|dT| / L)^0.25, with L in
// metres; a plate without length gives no convection. A plate cooler than the air
// takes heat in by the same correlation on the size of the difference.
double NaturalPlate(double coefficient, double dT, double lengthM) {
  // The size of the difference is needed because a negative base under a fractional power gives
  // NaN. With 2.4192, 30 K and 0.1 m: 300^0.25 is 4.16, so about 10.1 W/(m2 K).
  return lengthM > 0 ? coefficient * std::pow(std::fabs(dT) / lengthM, 0.25) : 0.0;
}

// Forced convection of a plate along the flow.
double ForcedPlate(double velocity, double lengthM) { return lengthM > 0 ? 3.86 * std::sqrt(velocity / lengthM) : 0.0; }

// Takes an absolute temperature: emissivity 0.9 at 300 K gives about 5.5 W/(m2 K).
double Radiative(double emissivity, double kelvin) { return emissivity * kFourSigma * kelvin * kelvin * kelvin; }

// Coefficients of upward-facing, downward-facing and vertical plates.
constexpr double kUpward = 1.3104;
constexpr double kDownward = 0.6552;
constexpr double kVertical = 1.4112;

// Fin geometry in metres: stacking width, channel length, fin thickness and height,
// the gap between two fins and the fin count.
struct FinGeometry {
  double W, Lf, t, Hf, s;
  int N;
};

// Fails for fewer than two fins, since the gap divides by N - 1. The negated comparisons refuse
// NaN as well as bad sizes. A width of 50 mm with 11 fins of 1 mm leaves (50 - 11) / 10 = 3.9 mm
// per gap.
std::optional<FinGeometry> MakeFinGeometry(const FinSink& sink) {
  FinGeometry g{};
  const double wx = sink.WidthX / 1000, wy = sink.WidthY / 1000;
  g.W = sink.Direction == 0 ? wy : wx;
  g.Lf = sink.Direction == 0 ? wx : wy;
  g.t = sink.FinD / 1000;
  g.Hf = sink.FinH / 1000;
  g.N = sink.FinN;
  if (g.N < 2 || !(g.W > 0) || !(g.Lf > 0) || !(g.t >= 0) || !(g.Hf >= 0)) return std::nullopt;
  g.s = (g.W - g.N * g.t) / (g.N - 1);
  if (!(g.s > 0)) return std::nullopt;
  return g;
}

// Ratio of the heat a fin passes to what it would pass if it were at base temperature throughout.
// The limit 1 is returned by hand where mH is 0, as 0 / 0 would be NaN. With hf 10, conductivity
// 200, 1 mm thick and 30 mm high, mH is 0.3 and the efficiency 0.97.
double FinEfficiency(double hf, double conductivity, double t, double Hf) {
  const double mH = std::sqrt(2 * hf / (conductivity * t)) * Hf;
  return mH == 0 ? 1.0 : std::tanh(mH) / mH;
}

std::optional<double> Finite(double h) {
  if (std::isfinite(h)) return h;
  return std::nullopt;
}

}  // namespace

// A CalcNum of 0 counts as a run of several passes here. With an ambient of 20, a previous 65
// gives a rise of 45.
PassRise RiseForPass(const AirCooling& air, int pass, double previousTemperature) {
  if (air.CalcNum != 1 && pass > 1 && previousTemperature < kNoResultLimit) return {previousTemperature - air.AtmsTemp};
  return {air.RadiationTemp};
}

// Natural convection takes the longest edge as the plate length, forced convection the side along
// the flow. The correction scales convection only, never the radiation.
double BoxSurfaceCoefficient(const AirCooling& air, double wx, double wy, double wz, double dT, double emissivity,
                             double correction) {
  double convection;
  if (air.CoolingType == 0) {
    convection = NaturalPlate(2.4192, dT, std::max({wx, wy, wz}) / 1000);
  } else {
    convection = ForcedPlate(air.CoolingTemp, (air.DirectionType4 == 0 ? wx : wy) / 1000);
  }
  const double ambient = air.AtmsTemp + kKelvin;
  // Halfway between ambient and surface: 20 deg C with a rise of 50 K gives 318.15 K.
  const double mean = (ambient + (ambient + dT)) / 2;
  return Radiative(emissivity, mean) + convection * correction;
}

// Only a horizontal board in natural convection gets a convection value for each face; the other
// cases set the top alone and leave the bottom at its 1e20 marker.
BoardFaces BoardFaceCoefficients(const AirCooling& air, double boardDX, double boardDY, double dT1, double dTn) {
  const double dx = boardDX / 1000, dy = boardDY / 1000;
  BoardFaces h;
  if (air.CoolingType == 0 && air.PositionType == 0) {
    // Harmonic mean of the sides, guarded against a board of no size: 100 x 50 mm gives 0.067 m.
    const double L = dx + dy > 0 ? 2 * dx * dy / (dx + dy) : 0.0;
    const double up = NaturalPlate(kUpward, dT1, L);
    const double down = NaturalPlate(kDownward, dTn, L);
    h.top = air.DirectionType1 == 0 ? up : down;
    h.bottom = air.DirectionType1 == 0 ? down : up;
  } else if (air.CoolingType == 0) {
    h.top = NaturalPlate(kVertical, dT1, air.DirectionType2 == 0 ? dx : dy);
  } else {
    // The board's length is taken along the flow, as a part's is: the flow's direction
    // decides how far the boundary layer grows over it.
    h.top = ForcedPlate(air.CoolingTemp, air.DirectionType4 == 0 ? dx : dy);
  }
  if (air.UseRadiation) {
    const double ambient = air.AtmsTemp + kKelvin;
    const double first = Radiative(air.RadiationRate, ambient + dT1 / 2);
    const double last = Radiative(air.RadiationRate, ambient + dTn / 2);
    h.top += air.DirectionType1 == 0 ? first : last;
    // Adding a few units to a bottom still at 1e20 leaves it exactly 1e20, as neighbouring doubles
    // of that size lie thousands apart, so the marker survives.
    h.bottom += air.DirectionType1 == 0 ? last : first;
  }
  return h;
}

// Uses the natural correlations whatever CoolingType holds. Every outer face starts as a vertical
// wall, then the pair that faces up and down is overwritten.
EnclosureFaces EnclosureFaceCoefficients(const AirCooling& air, double caseDX, double caseDY, double caseDZ,
                                         double dT) {
  const double cx = caseDX / 1000, cy = caseDY / 1000, cz = caseDZ / 1000;
  const double Lh = cx + cy > 0 ? 2 * cx * cy / (cx + cy) : 0.0;
  const double up = NaturalPlate(kUpward, dT, Lh);
  const double down = NaturalPlate(kDownward, dT, Lh);
  const bool vertical = air.PositionType != 0;
  const double height = !vertical ? cz : (air.DirectionType2 == 0 ? cx : cy);
  const double side = NaturalPlate(kVertical, dT, height);

  EnclosureFaces h;
  h.xMin = h.xMax = h.yMin = h.yMax = h.zMin = h.zMax = side;
  h.inner = up;
  if (!vertical) {
    h.zMax = air.DirectionType1 == 0 ? up : down;
    h.zMin = air.DirectionType1 == 0 ? down : up;
  } else {
    // The references pick the pair of faces across the height axis; with DirectionType3 at 0 the
    // face at the larger coordinate looks upward.
    double& high = air.DirectionType2 == 0 ? h.xMax : h.yMax;
    double& low = air.DirectionType2 == 0 ? h.xMin : h.yMin;
    high = air.DirectionType3 == 0 ? up : down;
    low = air.DirectionType3 == 0 ? down : up;
  }
  return h;
}

// Finds a coefficient for the fin surfaces, lowers it by the fin efficiency, adds radiation and
// divides by the footprint. At dT 0 the infinities in the Nusselt formulas end in a Nusselt number
// of 0, leaving radiation alone.
std::optional<double> NaturalFinCoefficient(const AirCooling& air, const FinSink& sink, double Ts, double dT) {
  const std::optional<FinGeometry> fins = MakeFinGeometry(sink);
  if (!fins) return std::nullopt;
  const auto [W, Lf, t, Hf, s, N] = *fins;
  const double WZ = sink.WidthZ / 1000;

  const double radiatingArea = (Lf + W) * (Hf + WZ) + Lf * W;
  // Channel floors, then fin edges (both ends and the tip), then the two sides of each fin.
  const double baseArea = s * (N - 1) * Lf;
  const double edgeArea = N * t * (2 * Hf + Lf);
  const double faceArea = 2 * N * Hf * Lf;

  // True only when the channels run along the board's height, so that air can rise through them.
  const bool verticalChannels = air.PositionType != 0 && ((air.DirectionType2 == 0 && sink.Direction == 0) ||
                                                          (air.DirectionType2 == 1 && sink.Direction != 0));
  // g beta / nu^2 of air, 1/(m^3 K).
  constexpr double kBuoyancy = 50.164598648052;
  double nusselt;
  // Air flows between the fins, up or down, by the size of the difference.
  dT = std::fabs(dT);
  if (verticalChannels) {
    const double El = kBuoyancy * std::pow(s, 4) * dT / (Lf * kAirViscosity * kAirConductivity);
    // Blends two laws so that the smaller governs: about El / 24 in narrow channels, a fourth-root
    // law in wide ones.
    nusselt = std::pow(2.873 / std::sqrt(El) + 576 / (El * El), -0.5);
  } else {
    // The divisor is kAirViscosity x kAirConductivity written out; a change to either constant has
    // to be carried over here.
    const double Ra = kBuoyancy * std::pow(s, 3) * dT / 4.6848e-7;
    nusselt = std::pow(std::pow(0.081 * std::pow(Ra, 0.39), -2) + std::pow(Ra / 1500, -2), -0.5);
  }
  // The correction enters before the efficiency, so through eta it also shifts the radiation
  // slightly.
  const double hf = nusselt * kAirConductivity / s * sink.Hosei;
  const double eta = FinEfficiency(hf, sink.CoolCap, t, Hf);

  double conductance;
  if (verticalChannels) {
    const double X = std::pow(s, 4) * dT / Lf;
    const double hb = std::cbrt(1 - std::exp(-0.21 / std::pow(X, 0.25))) *
                      (1 - std::exp(-((0.085 * Ts + 5.02) * 1e-5) / std::pow(X, 2.0 / 3.0))) * (4.55 - 0.035 * Ts) *
                      10000 * X / s * sink.Hosei;
    // The channel floor has its own coefficient here and takes no fin efficiency; in the other
    // case it shares both with the fins.
    conductance = (edgeArea + faceArea) * hf * eta + hb * baseArea;
  } else {
    conductance = (edgeArea + faceArea + baseArea) * hf * eta;
  }
  // This model takes 273 for the Kelvin offset.
  const double radiative = std::pow(eta * Ts + 273, 3) * 4 * 5.67e-8 * sink.Radiation * radiatingArea;
  return Finite((radiative + conductance) / (sink.WidthX / 1000 * (sink.WidthY / 1000)));
}

// A given resistance bypasses the fin geometry altogether: 2 K/W on 40 x 40 mm gives 1 / (2 x
// 0.0016) = 312.5. Hosei and Radiation play no part in this model.
std::optional<double> ForcedFinCoefficient(const FinSink& sink) {
  const double area = sink.WidthX / 1000 * (sink.WidthY / 1000);
  if (sink.SpecifyR) {
    if (!(sink.FinR > 0) || !(area > 0)) return std::nullopt;
    return Finite(1 / (sink.WidthX / 1000 * sink.FinR * (sink.WidthY / 1000)));
  }
  const std::optional<FinGeometry> fins = MakeFinGeometry(sink);
  if (!fins) return std::nullopt;
  const auto [W, Lf, t, Hf, s, N] = *fins;

  // The floor keeps a velocity of zero from making Re 0, which would end in NaN and no result.
  const double V = std::max(sink.FinV, 1e-5);
  // Square of the open share of the front. Both loss terms vanish for fins of no thickness; a 3 mm
  // gap with 1 mm fins gives 0.5625.
  const double sigma2 = (s / (s + t)) * (s / (s + t));
  const double a = 0.42 * (1 - sigma2);
  const double b = (1 - sigma2) * (1 - sigma2);
  // Channel velocity: the pressure balance solved by fixed-point steps.
  const auto step = [&](double x) { return V / std::sqrt(std::sqrt(x + 1.934e-4) * 0.0274 / x + a + b + 1); };
  // The first guess amounts to a velocity of 1 m/s. Steps stop once the change is below 1e-6, or
  // after 99 with the last value.
  double u = step(s * s / Lf);
  for (int k = 0; k < 99; ++k) {
    const double next = step(u * s * s / Lf);
    const bool settled = std::fabs(next - u) < 1e-6;
    u = next;
    if (settled) break;
  }
  const double Re = u * kAirDensity * s / kAirViscosity * s / Lf;
  const double A3 =
      std::pow(0.664 * std::sqrt(Re) * std::pow(kAirPrandtl, 0.33) * std::sqrt(3.65 / std::sqrt(Re) + 1), 3);
  const double B3 = std::pow(Re * kAirPrandtl * 0.5, 3);
  // The smaller of the two limits dominates the sum of inverse cubes.
  const double nusselt = std::pow(1 / A3 + 1 / B3, -0.33);
  const double hf = nusselt * kAirConductivity / s;
  const double eta = FinEfficiency(hf, sink.CoolCap, t, Hf);
  // Only the fin sides are reduced by the efficiency; the channel floors count in full, and tips
  // and end edges are left out.
  const double resistance = 1 / ((eta * N * 2 * Hf * Lf + s * (N - 1) * Lf) * hf);
  return Finite(1 / (sink.WidthX / 1000 * resistance * (sink.WidthY / 1000)));
}
