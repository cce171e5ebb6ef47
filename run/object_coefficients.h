#pragma once
// The surface coefficients of the board's own objects, faces and enclosure for one
// pass of a run, from the document's settings and the previous pass's results.
#include "model/messages.h"
#include "run/surface_coefficients.h"

class CPartObj;
class CPartObj_Cool;
class Document;
struct BoardSettings;

// The cooling conditions of the document's settings; `calcNum` is the number of
// passes of a run (an environment setting).
AirCooling AirCoolingOf(const BoardSettings& settings, int calcNum);

// The outer surfaces of a component or a plate heat sink; one cooler than the ambient
// after the previous pass takes heat in from the air.
double SurfaceHeatTransferCoefficient(const AirCooling& air, const CPartObj& object, int pass, double emissivity,
                                      double correction);

// The emissivity a surface radiates with: none while radiation is switched off in the
// environment, for the parts and heat sinks as for the board.
double RadiatingEmissivity(const AirCooling& air, double emissivity);

// A plate-fin heat sink by its natural or forced-air model. Fins that make no
// channels are named in `said` and the sink is taken as a plain plate.
double FinSinkCoefficient(const AirCooling& air, CPartObj_Cool& sink, int pass, Messages& said);

// The board's two faces, driven by the first and the last layer's mean temperature.
BoardFaces BoardFaceCoefficientsOf(const Document& doc, const AirCooling& air, int pass);

// The enclosure's faces, driven by the first layer's mean temperature.
EnclosureFaces EnclosureFaceCoefficientsOf(const Document& doc, const AirCooling& air, int pass);
