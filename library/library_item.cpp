/*
 * Turns the reader's flat tag records into materials and components without building a tree. Run
 * goes over the records once in document order; opening tags set state flags, closing tags clear
 * them, and the handlers store a record's text according to the flags set at that moment. A
 * component is gathered in a scratch record and reaches the item only at its closing tag. The
 * network texts are held apart from that record, so they outlast the component they were read in.
 */
#include "library/library_item.h"

#include <string_view>

#include "library/xml_reader.h"
#include "library/xml_text.h"
#include "model/number_format.h"

namespace {

// The element names of component texts.
struct ComponentField {
  std::string_view tag;
  // Pointer to member, so one loop in ComponentText can fill whichever string the tag selects.
  std::string LibraryComponent::*text;
};
constexpr ComponentField kComponentFields[] = {
    {"contact_thermal_resistance", &LibraryComponent::contactResistance},
    {"allowable_temperature", &LibraryComponent::allowableTemperature},
    {"heatransfer_correction_factor", &LibraryComponent::correctionFactor},
    {"via_type", &LibraryComponent::viaType},
    {"x_via_number", &LibraryComponent::xViaNumber},
    {"y_via_number", &LibraryComponent::yViaNumber},
    {"diameter", &LibraryComponent::diameter},
    {"plating_thickness", &LibraryComponent::platingThickness},
    {"filled", &LibraryComponent::filled},
    {"material", &LibraryComponent::material},
    {"name", &LibraryComponent::name},
    {"base", &LibraryComponent::base},
    {"size", &LibraryComponent::size},
    {"thick", &LibraryComponent::thick},
    {"wiring_pattern_coverage_ratio", &LibraryComponent::coverageRatio},
};

// k for a tag named "p" and k (1..count, no leading zero), else 0.
int PointNumber(std::string_view name, std::size_t count) {
  // At most six digits pass, which covers the largest point count allowed and keeps k far from int
  // overflow.
  if (name.size() < 2 || name.size() > 7 || name[0] != 'p' || name[1] == '0') return 0;
  int k = 0;
  for (char c : name.substr(1)) {
    if (c < '0' || c > '9') return 0;
    k = k * 10 + (c - '0');
  }
  // With count 12, "p12" gives 12 and "p13" gives 0, so a point beyond the declared number is
  // ignored.
  return static_cast<std::size_t>(k) <= count ? k : 0;
}

enum NodeKind { kNoNode, kJunction, kTop, kBottom };
enum LinkKind { kNoLink, kTopToJunction, kBottomToJunction };

// The walk's state: which elements it is in and the texts gathered so far.
class ItemWalk {
 public:
  ItemWalk(const CparseXML& xml, LibraryItem& item) : xml_(xml), item_(item) {}
  LibraryReadStatus Run();

 private:
  std::string Text(int i) const { return DecodeXmlReferences(xml_.GetTagText(i)); }
  void Material(int i, std::string_view n);
  void ComponentText(int i, std::string_view n);
  void Network(int i, std::string_view n);

  const CparseXML& xml_;
  LibraryItem& item_;
  bool inProperty_ = false, inComponent_ = false, inPolygon_ = false, inNetwork_ = false;
  NodeKind node_ = kNoNode;
  LinkKind link_ = kNoLink;
  LibraryComponent component_;
  // Resetting component_ does not touch these; a value changes only when a later network supplies
  // a new one.
  std::string junctionHeat_, topResistance_, bottomResistance_;
};

LibraryReadStatus ItemWalk::Run() {
  for (int i = 0; i < xml_.GetTagCount(); ++i) {
    const std::string_view n = xml_.GetTagName(i);
    // Matches the opening tag only, since a closing tag's name is "/". The entry is added before
    // Material runs, which writes to the last one.
    if (n == "property") {
      inProperty_ = true;
      item_.materials.emplace_back();
    }
    if (xml_.IsClosingTag(i, "property")) {
      inProperty_ = false;
    } else if (inProperty_) {
      Material(i, n);
    }
    if (n == "component") {
      // Starting afresh also discards a component that was opened but never closed.
      component_ = LibraryComponent();
      component_.type = std::string(xml_.GetAttributeValue(i, "type"));
      inComponent_ = true;
    }
    if (inComponent_) ComponentText(i, n);
    if (n == "network") inNetwork_ = true;
    if (xml_.IsClosingTag(i, "network")) {
      inNetwork_ = false;
    } else if (inNetwork_) {
      Network(i, n);
    }
    if (n == "polygon") {
      inPolygon_ = true;
      const long long count = ParseLeadingInt(xml_.GetAttributeValue(i, "num"));
      // Checked before the assignment below, so the file's number cannot demand an unbounded
      // allocation.
      if (count < 0 || count > kMaxLibraryPolygonPoints) return LibraryReadStatus::BadPointCount;
      component_.points.assign(static_cast<std::size_t>(count), std::string());
    }
    if (xml_.IsClosingTag(i, "polygon")) {
      inPolygon_ = false;
    } else if (inPolygon_) {
      // Numbers start at 1 and slots at 0: "p1" fills points[0]. A slot whose tag is missing stays
      // an empty text.
      if (const int k = PointNumber(n, component_.points.size())) component_.points[k - 1] = Text(i);
    }
    // A closing tag without an open component adds nothing.
    if (xml_.IsClosingTag(i, "component") && inComponent_) {
      if (item_.components.size() == kMaxLibraryComponents) return LibraryReadStatus::TooManyComponents;
      // Copied rather than moved, because the next component may need the same texts.
      component_.junctionHeat = junctionHeat_;
      component_.topResistance = topResistance_;
      component_.bottomResistance = bottomResistance_;
      item_.components.push_back(std::move(component_));
      // The move leaves the strings in an unspecified state, so the record is made blank again.
      component_ = LibraryComponent();
      inComponent_ = false;
    }
  }
  return LibraryReadStatus::Ok;
}

void ItemWalk::Material(int i, std::string_view n) {
  LibraryMaterial& m = item_.materials.back();
  if (n == "name") m.name = Text(i);
  if (n == "density") m.density = Text(i);
  if (n == "capacity") m.capacity = Text(i);
  if (n == "conductivity") m.conductivity = Text(i);
}

void ItemWalk::ComponentText(int i, std::string_view n) {
  for (const ComponentField& field : kComponentFields) {
    if (n == field.tag) component_.*field.text = Text(i);
  }
  // The type attribute decides where the text goes; a condition of another type is ignored here.
  if (n == "condition") {
    const std::string_view type = xml_.GetAttributeValue(i, "type");
    if (type == "source") component_.source = Text(i);
    if (type == "emissivity") component_.emissivity = Text(i);
  }
}

void ItemWalk::Network(int i, std::string_view n) {
  if (n == "node") {
    const std::string_view name = xml_.GetAttributeValue(i, "name");
    if (name == "J") node_ = kJunction;
    if (name == "T") node_ = kTop;
    if (name == "B") node_ = kBottom;
  }
  // Leaving the node stops later conditions from being taken as the junction's heat.
  if (xml_.IsClosingTag(i, "node")) {
    node_ = kNoNode;
  } else if (node_ == kJunction && n == "condition") {
    junctionHeat_ = Text(i);
  }
  if (n == "link") {
    const std::string_view from = xml_.GetAttributeValue(i, "node1");
    const std::string_view to = xml_.GetAttributeValue(i, "node2");
    // Direction matters: node1 "T" with node2 "J" is recognised, the reverse is not.
    if (from == "T" && to == "J") link_ = kTopToJunction;
    if (from == "B" && to == "J") link_ = kBottomToJunction;
  }
  if (xml_.IsClosingTag(i, "link")) {
    link_ = kNoLink;
  } else if (n == "condition") {
    // A condition inside a node arrives here too, but with no link open it changes neither
    // resistance.
    if (link_ == kTopToJunction) topResistance_ = Text(i);
    if (link_ == kBottomToJunction) bottomResistance_ = Text(i);
  }
}

}  // namespace

LibraryReadStatus ReadLibraryItem(const CparseXML& xml, LibraryItem& item) { return ItemWalk(xml, item).Run(); }
