#pragma once
// Heat-transfer coefficients of exposed surfaces, in W/(m2 K), for the solver's
// convection conditions: part and heat-sink surfaces, the two board faces, the
// enclosure faces and plate-fin heat sinks. Convection comes from simple air
// correlations, radiation is linearised as emissivity x 4 sigma x Tm^3. Lengths of the
// inputs are millimetres, as in the model; the formulas work in metres.
#include <optional>

// Four times the Stefan-Boltzmann constant.
inline constexpr double kFourSigma = 2.268e-7;
// Temperatures at or above this mark "no result" in the result members.
inline constexpr double kNoResultLimit = 9.99e19;

// The cooling conditions of the board (the environment dialog's values).
struct AirCooling {
  double AtmsTemp = 20;        // ambient temperature, deg C
  int CoolingType = 0;         // 0 natural, 1 forced air
  int PositionType = 0;        // 0 board horizontal, 1 vertical
  int DirectionType1 = 0;      // 0 first layer on top, 1 underneath
  int DirectionType2 = 0;      // vertical board: height along 0 x, 1 y
  int DirectionType3 = 0;      // vertical board: upward is 0 positive, 1 negative
  int DirectionType4 = 0;      // forced flow along 0 x, 1 y
  double CoolingTemp = 1;      // wind velocity of forced cooling, m/s
  int UseRadiation = 1;        // board faces radiate
  double RadiationRate = 0.9;  // board emissivity
  double RadiationTemp = 50;   // expected temperature rise, K
  int CalcNum = 2;             // passes of a run: a fixed count, or 0 until they settle
};

// The temperature difference over the ambient that drives convection and sets the
// radiation's mean temperature in a pass: the expected rise, or from pass 2 on (in runs
// of more than one pass) the previous pass's temperature above ambient, below zero for
// a surface cooler than the air (heat then flows in, and the correlation is taken on
// the size of the difference). A missing result falls back to the expected rise.
struct PassRise {
  double rise = 0;
};
PassRise RiseForPass(const AirCooling& air, int pass, double previousTemperature);

// The outer surfaces of a box of wx x wy x wz mm with emissivity e and convection
// correction c, at temperature difference dT (below zero under the ambient). The
// caller passes emissivity 0 where radiation is switched off.
double BoxSurfaceCoefficient(const AirCooling& air, double wx, double wy, double wz, double dT, double emissivity,
                             double correction);

// The first layer's outer face (top) and the last layer's (bottom). A face without a
// coefficient of its own keeps 1e20; the writer then uses the top value for it.
struct BoardFaces {
  double top = 1e20;
  double bottom = 1e20;
};
// dT1, dTn: differences of the first and the last layer over the ambient.
BoardFaces BoardFaceCoefficients(const AirCooling& air, double boardDX, double boardDY, double dT1, double dTn);

// The enclosure's outer faces by side, and the one value of its six inner faces.
struct EnclosureFaces {
  double xMin = 0, xMax = 0, yMin = 0, yMax = 0, zMin = 0, zMax = 0;
  double inner = 0;
};
EnclosureFaces EnclosureFaceCoefficients(const AirCooling& air, double caseDX, double caseDY, double caseDZ, double dT);

// A plate-fin heat sink: its box (mm) and fin values.
struct FinSink {
  double WidthX = 0, WidthY = 0, WidthZ = 0;
  int Direction = 0;  // 0: fins stacked along y (channels along x); else along x
  int FinN = 0;
  double FinD = 0;  // fin thickness, mm
  double FinH = 0;  // fin height, mm
  double FinV = 0;  // air velocity between the fins (forced model), m/s
  double FinR = 0;  // sink resistance, K/W, used when SpecifyR is set
  int SpecifyR = 0;
  double CoolCap = 0;    // fin conductivity, W/(m K)
  double Radiation = 0;  // emissivity
  double Hosei = 1;      // correction of the natural model
};

// The natural-convection fin model at sink temperature Ts and difference dT over the
// ambient (its size drives the flow between the fins), and the
// forced-air model. Nothing when the fins do not make channels (fewer than two fins,
// fins that fill the sink's width, a zero size) or the result would not be finite.
std::optional<double> NaturalFinCoefficient(const AirCooling& air, const FinSink& sink, double Ts, double dT);
std::optional<double> ForcedFinCoefficient(const FinSink& sink);
