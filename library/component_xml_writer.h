#pragma once
// The writer behind ComponentXmlText: the board's derived values (layer heights,
// mean wiring thickness, entity numbers, copper names) and one member per section.
// component_xml.cpp writes the head, the materials, the board element, the layer
// stack, the artwork list, the wiring and the cut-outs; component_xml_items.cpp the
// panel components, the via blocks and the parts.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/messages.h"

class CObjLayer;
class CPartObj;
class CPartObj_Mat0Pol;
class Document;

class ComponentXmlWriter {
 public:
  ComponentXmlWriter(const Document& doc, const std::vector<std::string>& materials, int variant, int scope,
                     std::string_view fileSuffix, Messages& messages);
  std::string Write();

 private:
  // Sections, in document order.
  void WriteHead();
  void WriteMaterials();
  void WriteBoard();
  void WriteArtworkFiles();
  void WriteWiringAndCutouts();
  void WritePanels();
  void WriteViaBlocks();
  void WriteParts();

  void WriteLayerStack();
  void WriteCopperPart(const CPartObj& part, int layer);
  void WriteBlockPart(const CPartObj& part, int layer);
  // The name, base, size and side lines of a part, indented by `indent`.
  void WritePartPlace(const CPartObj& part, int layer, const std::string& indent);
  void WritePartRegistrationLines(const CPartObj& part);

  // A line (the text and "\n") and n empty lines.
  void Line(const std::string& text);
  void EmptyLines(int n);
  void Banner(const char* key);
  // Says once per hole loop that a polygon's holes are left out.
  void ReportLeftOutHoles(const CPartObj& polygon) const;

  // Token n of the object's material entry, escaped; empty for an object without one.
  std::string MaterialToken(const CPartObj& object, int n) const;
  // The objects the export writes, bottom layer first, each layer from its second
  // object: f(layer index, object).
  void ForEachObject(const std::function<void(int, const CPartObj&)>& f) const;
  bool Written(const CPartObj& object) const;
  double WiringThickness(int layer) const;
  double InsulationThickness(int layer) const;
  // Entity number of the wiring of layer j and of the insulation below it.
  int WiringEntity(int layer) const { return 2 * layers_ - 2 * layer - 1; }
  double ViaBlockHeight(int first, int last) const;
  double ViaBlockBase(int last) const;

  const Document& doc_;
  const std::vector<std::string>& materials_;
  const int variant_;
  const int scope_;
  const std::string fileSuffix_;
  const int layers_;
  double boardThickness_ = 0;  // every wiring and insulation thickness but the last layer's
  double meanWiring_ = 0;      // the sum of the wiring thicknesses over (layers - 1)
  std::string copperName_;     // the material of full copper
  std::string baseName_;       // the material of copper-free board
  const CPartObj_Mat0Pol* outline_ = nullptr;
  std::string out_;
  Messages& messages_;
};
