/*
 * Connects the document's objects to the surface models, which work on plain records. AirCoolingOf
 * copies the settings into the record that the other functions take, so it comes first. Each
 * temperature-driven coefficient then turns a mean temperature left by the previous pass into a
 * rise through RiseForPass and hands it on with the dimensions. Those means must therefore still
 * be in place when a pass asks for its coefficients.
 */
#include "run/object_coefficients.h"

#include "model/document.h"
#include "model/host.h"
#include "model/number_format.h"
#include "model/obj_cooling.h"

namespace {

// The previous pass's mean temperature of the first or the last layer.
double LayerTemperature(const Document& doc, bool last) {
  // Without layers front() and back() would be undefined, so the "no result" value stands in.
  if (doc.Layers.empty()) return kNoResult;
  return (last ? doc.Layers.back() : doc.Layers.front())->MeanTemperature;
}

FinSink FinSinkOf(const CPartObj_Cool& c) {
  FinSink s;
  s.WidthX = c.WidthX;
  s.WidthY = c.WidthY;
  s.WidthZ = c.WidthZ;
  s.Direction = c.Direction;
  s.FinN = c.FinN;
  s.FinD = c.FinD;
  s.FinH = c.FinH;
  s.FinV = c.FinV;
  s.FinR = c.FinR;
  s.SpecifyR = c.SpecifyR;
  s.CoolCap = c.CoolCap;
  s.Radiation = c.Radiation;
  s.Hosei = c.Hosei;
  return s;
}

// The width quoted with the fin data is WidthY for Direction 0 and WidthX otherwise.
std::string UnusableFinsLine(const CPartObj_Cool& sink) {
  // A resistance the user forced is the reason when it is the forced-air model's, not
  // the fins.
  if (!sink.ForceNatural && sink.SpecifyR && !(sink.FinR > 0))
    return FillPlaceholders(TranslateText("$SINKRNOTPOSITIVE"),
                            {sink.LongName, FormatText("%g", sink.FinR), TranslateText("$HEATSINKPROP")});
  const std::string width = FormatText("%g", sink.Direction == 0 ? sink.WidthY : sink.WidthX);
  return FillPlaceholders(TranslateText("$FINSNOCHANNEL"),
                          {sink.LongName, std::to_string(sink.FinN), FormatText("%g", sink.FinD), width});
}

}  // namespace

AirCooling AirCoolingOf(const BoardSettings& s, int calcNum) {
  AirCooling air;
  air.AtmsTemp = s.AtmsTemp;
  air.CoolingType = s.CoolingType;
  air.PositionType = s.PositionType;
  air.DirectionType1 = s.DirectionType1;
  air.DirectionType2 = s.DirectionType2;
  air.DirectionType3 = s.DirectionType3;
  air.DirectionType4 = s.DirectionType4;
  air.CoolingTemp = s.CoolingTemp;
  air.UseRadiation = s.UseRadiation;
  air.RadiationRate = s.RadiationRate;
  air.RadiationTemp = s.RadiationTemp;
  air.CalcNum = calcNum;
  return air;
}

double SurfaceHeatTransferCoefficient(const AirCooling& air, const CPartObj& object, int pass, double emissivity,
                                      double correction) {
  const PassRise rise = RiseForPass(air, pass, object.ResultTave);
  // The emissivity is masked here, so callers pass the object's own value even with radiation
  // switched off.
  return BoxSurfaceCoefficient(air, object.WidthX, object.WidthY, object.WidthZ, rise.rise,
                               RadiatingEmissivity(air, emissivity), correction);
}

double RadiatingEmissivity(const AirCooling& air, double emissivity) { return air.UseRadiation ? emissivity : 0.0; }

// Both fin models return an empty optional for fins they cannot use; the sink is then noted and
// treated as a box of its outer dimensions.
double FinSinkCoefficient(const AirCooling& air, CPartObj_Cool& sink, int pass, Messages& said) {
  FinSink fins = FinSinkOf(sink);
  fins.Radiation = RadiatingEmissivity(air, fins.Radiation);
  std::optional<double> h;
  if (sink.ForceNatural) {
    const PassRise rise = RiseForPass(air, pass, sink.ResultTave);
    // A sink without a result holds 1e20, which must not enter the model as a temperature; it gets
    // the ambient plus the rise instead, for example 25 + 10 = 35.
    const bool fromResult = air.CalcNum != 1 && pass > 1 && sink.ResultTave < kNoResultLimit;
    const double sinkTemperature = fromResult ? sink.ResultTave : air.AtmsTemp + rise.rise;
    h = NaturalFinCoefficient(air, fins, sinkTemperature, rise.rise);
  } else {
    // The forced model receives neither the air record nor a temperature of the previous pass.
    h = ForcedFinCoefficient(fins);
  }
  if (h) return *h;
  said.Note(UnusableFinsLine(sink));
  return SurfaceHeatTransferCoefficient(air, sink, pass, sink.Radiation, sink.Hosei);
}

BoardFaces BoardFaceCoefficientsOf(const Document& doc, const AirCooling& air, int pass) {
  // Each face gets its own rise; on a board of one layer both come from that same layer.
  const double first = RiseForPass(air, pass, LayerTemperature(doc, false)).rise;
  const double last = RiseForPass(air, pass, LayerTemperature(doc, true)).rise;
  return BoardFaceCoefficients(air, doc.Settings.Dialog_LayerDX, doc.Settings.Dialog_LayerDY, first, last);
}

EnclosureFaces EnclosureFaceCoefficientsOf(const Document& doc, const AirCooling& air, int pass) {
  // One rise serves all the enclosure's faces, while the dimensions are the case's, not the
  // board's.
  const double rise = RiseForPass(air, pass, LayerTemperature(doc, false)).rise;
  const BoardSettings& s = doc.Settings;
  return EnclosureFaceCoefficients(air, s.Case_DX, s.Case_DY, s.Case_DZ, rise);
}
