// The components of a component-library XML file: panels (wiring of a library item),
// via blocks and parts.
#include <algorithm>

#include "library/component_xml.h"
#include "library/component_xml_writer.h"
#include "library/xml_text.h"
#include "model/document.h"
#include "model/host.h"
#include "model/number_format.h"
#include "model/obj_component.h"
#include "model/obj_polygon.h"
#include "model/obj_via_block.h"
#include "model/obj_wiring_area.h"

// Writes the wiring panels, the via blocks and the parts, every line going to the writer's output
// text. Panels and parts are visited through ForEachObject, while via blocks are looked for on
// layer 0 alone. The sections must come in this order, because the via section closes the board
// element and the part section closes the library element. Heights are summed from the layer
// thicknesses, with the mean wiring thickness used in the panel variant. The scope decides which
// closing tags and which extra values are written.
void ComponentXmlWriter::WritePanels() {
  const double emissivity = doc_.Settings.RadiationRate;
  Banner("$XMLWIREINFO");
  ForEachObject([&](int j, const CPartObj& o) {
    const bool box = o.HasTag(tags::kWiringArea);
    // The tags decide the casts below, so only an object tagged as a box or a polygon area may
    // pass.
    if (!box && !o.HasTag(tags::kPolygonWiring)) return;
    const CObjLayer& layer = *doc_.Layers[j];
    CoordinateArray x, y;
    double bx = o.PositionX, by = o.PositionY;
    double rate = 0;
    if (box) {
      x = {0, o.WidthX, o.WidthX, 0};
      y = {0, 0, o.WidthY, o.WidthY};
      rate = static_cast<const CPartObj_HaisenBox&>(o).valRate;
    } else {
      const PolygonSet& loops = static_cast<const CPartObj_Pol&>(o).Loops;
      // Only loop 0, the outline, is taken; further loops are holes. Without loops, x and y stay
      // empty and num becomes 0.
      if (loops.LoopCount()) x = loops.x[0], y = loops.y[0];
      bx = by = 0;
      // The base is the mean of the corners, and the corners are then made relative to it. Corners
      // (0,0), (4,0), (4,2), (0,2) give base (2,1) and points (-2,-1), (2,-1), (2,1), (-2,1). The
      // subtraction needs its own loop, since the mean is known only after the first one.
      for (std::size_t k = 0; k < x.size(); ++k) bx += x[k], by += y[k];
      if (!x.empty()) bx /= static_cast<double>(x.size()), by /= static_cast<double>(x.size());
      for (std::size_t k = 0; k < x.size(); ++k) x[k] -= bx, y[k] -= by;
      rate = static_cast<const CPartObj_HaisenPol&>(o).valRate;
    }
    Line("        <component type=\"panel\">");
    Line("        <name> " + EscapeXmlText(o.LongName) + " </name>");
    Line(FormatText("        <base> %e , %e , %e  </base>", bx, by, layer.PositionZmax - layer.WidthHaisenZ));
    Line(FormatText("        <polygon unit=\"mm\" num=\"%d\">", static_cast<int>(x.size())));
    for (std::size_t k = 0; k < x.size(); ++k) {
      const int p = static_cast<int>(k) + 1;
      Line(FormatText("        <p%d> %e , %e </p%d>", p, x[k], y[k], p));
    }
    Line("        </polygon>");
    Line(j == 0 ? "        <position> top </position>" : "        <position> bottom </position>");
    Line("        <material> " + MaterialToken(o, 3) + " </material>");
    Line(FormatText("        <thick unit=\"mm\"> %e </thick>", layer.WidthHaisenZ));
    Line(FormatText("        <condition type=\"emissivity\"> %e </condition>", emissivity));
    Line(FormatText("        <wiring_pattern_coverage_ratio> %e </wiring_pattern_coverage_ratio>", rate));
    Line("        </component>");
    if (!box) ReportLeftOutHoles(o);
  });
  EmptyLines(2);
}

// Each step adds a layer's wiring and the insulation below it, so the wiring of `last` is added at
// the end. With three wirings of 0.035 and two insulations of 0.2, layers 0 to 2 give 2 * 0.235 +
// 0.035 = 0.505. In the panel variant the mean is 0.105 / 2 = 0.0525 and the sum 2 * 0.2525 =
// 0.505, so no closing term is needed.
double ComponentXmlWriter::ViaBlockHeight(int first, int last) const {
  double height = 0;
  for (int k = first; k < last; ++k) {
    const double z = doc_.Layers[k]->WidthZetuenZ;
    height += variant_ == kXmlPanel ? z + meanWiring_ : z + WiringThickness(k);
  }
  return variant_ == kXmlPanel ? height : height + WiringThickness(last);
}

// Adds up everything below layer `last`, so a block reaching the bottom layer has base 0. The
// wiring index is k + 1 because the wiring of `last` itself belongs to the block. With the
// thicknesses above, last = 1 gives 0.2 + 0.035 = 0.235.
double ComponentXmlWriter::ViaBlockBase(int last) const {
  double base = 0;
  for (int k = last; k <= layers_ - 2; ++k) {
    const double z = doc_.Layers[k]->WidthZetuenZ;
    base += variant_ == kXmlPanel ? z + meanWiring_ : z + WiringThickness(k + 1);
  }
  return base;
}

void ComponentXmlWriter::WriteViaBlocks() {
  const bool board = scope_ == kXmlWholeBoard;
  Banner("$XMLVIAINFO");
  if (board) Line("      <group>");
  if (layers_ > 0) {
    const auto& objects = doc_.Layers[0]->Objects;
    for (std::size_t i = 1; i < objects.size(); ++i) {
      const CPartObj& o = *objects[i];
      if (!o.HasTag(tags::kViaBlock) || !Written(o)) continue;
      const auto& via = static_cast<const CPartObj_Beer&>(o);
      // A range outside the layers (not yet set) is read as the whole board.
      const int first = std::clamp(o.LayerPosS, 0, layers_ - 1);
      // `last` is held to at least `first`, so ViaBlockHeight gets no reversed range: with four
      // layers, start 2 and end 1 become 2 and 2, and an end of -1 becomes 3. The test for layers_
      // > 0 keeps both clamps valid, as std::clamp needs a lower bound not above the upper.
      const int last = std::clamp(o.LayerPosE < 0 ? layers_ - 1 : o.LayerPosE, first, layers_ - 1);
      if (board) Line("          <name> via_group </name>");
      Line("          <component type=\"cube\">");
      Line("            <name> " + EscapeXmlText(o.ShortName) + " </name>");
      Line(FormatText("            <base unit=\"mm\">  %.16g , %.16g , %.16g </base>", o.PositionX, o.PositionY,
                      ViaBlockBase(last)));
      Line(FormatText("            <size unit=\"mm\">  %.16g , %.16g , %.16g </size>", o.WidthX, o.WidthY,
                      ViaBlockHeight(first, last)));
      Line("            <material> " + MaterialToken(o, 3) + " </material>");
      if (!board) {
        Line(FormatText("            <via_type> %d </via_type>", via.isTHUorIVH));
        Line(FormatText("            <x_via_number> %d  </x_via_number >", via.numBeerX));
        Line(FormatText("            <y_via_number> %d  </y_via_number >", via.numBeerY));
        Line(FormatText("            <diameter> %e </diameter>", via.valR1));
        Line(FormatText("            <plating_thickness> %e </plating_thickness >", via.valR2));
        Line(FormatText("            <filled> %d </filled>", via.Filled));
      }
      Line("          </component>");
    }
  }
  // Outside the layer test, so the group opened above is also closed for a board without layers.
  if (board) {
    Line("      </group>");
    Line("    </board>");
  }
  EmptyLines(2);
}

void ComponentXmlWriter::WriteParts() {
  Banner("$XMLPARTINFO");
  ForEachObject([&](int j, const CPartObj& o) {
    if (!o.HasTag(tags::kPart)) return;
    if (o.ModeHeat == 1) {
      WriteCopperPart(o, j);
    } else {
      WriteBlockPart(o, j);
    }
  });
  if (scope_ == kXmlWholeBoard) Line("  </group>");
  Line("</library>");
}

void ComponentXmlWriter::WritePartPlace(const CPartObj& o, int layer, const std::string& indent) {
  Line(indent + "<name> " + EscapeXmlText(o.ShortName) + " </name>");
  // The height is written as 0 for every part; the position line tells the side, and there only
  // the last layer counts as bottom.
  Line(indent + FormatText("<base unit=\"mm\">  %.16g , %.16g , %.16g </base>", o.PositionX, o.PositionY, 0.0));
  Line(indent + FormatText("<size unit=\"mm\">  %.16g , %.16g , %.16g </size>", o.WidthX, o.WidthY, o.WidthZ));
  Line(indent + "<position> " + (layer == layers_ - 1 ? "bottom" : "top") + " </position>");
}

void ComponentXmlWriter::WriteCopperPart(const CPartObj& o, int layer) {
  const auto& part = static_cast<const CPartObj_Part&>(o);
  Line("       <component type=\"two\">");
  WritePartPlace(o, layer, "           ");
  Line("           <network>");
  Line("             <node name=\"J\">");
  Line(FormatText("             <condition type=\"source\" unit=\"W\"> %.16g </condition>", part.EffectiveHeat()));
  Line("             </node>");
  for (const char* node : {"T", "B"}) {
    Line(FormatText("             <node name=\"%s\">", node));
    Line("               <condition type=\"log_law\"/>");
    Line("             </node>");
  }
  // Heat enters at J and flows through one resistance to T and one to B. With 5 K/W and 2 W
  // through a link, J is 10 K above its other end.
  for (const auto& [node, resistance] : {std::pair{"T", o.ParameterThetaJT}, std::pair{"B", o.ParameterThetaJB}}) {
    Line(FormatText("             <link node1=\"%s\" node2=\"J\">", node));
    Line(FormatText("               <condition type=\"resistance\" unit=\"K/W\"> %e </condition>", resistance));
    Line("             </link>");
  }
  Line("           </network>");
  Line(FormatText("          <condition type= \"emissivity\"> %e </condition> ", part.ParameterRADRAT));
  WritePartRegistrationLines(o);
  Line("       </component>");
}

void ComponentXmlWriter::WriteBlockPart(const CPartObj& o, int layer) {
  const auto& part = static_cast<const CPartObj_Part&>(o);
  Line("      <component type=\"cube\">");
  WritePartPlace(o, layer, "          ");
  Line("          <material> " + MaterialToken(o, 3) + " </material>");
  Line(FormatText("          <condition type=\"source\" unit=\"w\"> %.16g </condition>", part.EffectiveHeat()));
  Line(FormatText("          <condition type= \"emissivity\"> %e </condition> ", part.ParameterRADRAT));
  WritePartRegistrationLines(o);
  Line("      </component>");
}

void ComponentXmlWriter::WritePartRegistrationLines(const CPartObj& o) {
  if (scope_ != kXmlLibraryItem) return;
  const auto& part = static_cast<const CPartObj_Part&>(o);
  Line(FormatText("          <contact_thermal_resistance> %e </contact_thermal_resistance>", part.ParameterSTSNTK));
  Line(FormatText("          <allowable_temperature> %e </allowable_temperature>", part.ParameterLIMITT));
  Line(
      FormatText("          <heatransfer_correction_factor> %e </heatransfer_correction_factor>", part.ParameterHOSEI));
}
