/*
 * Turns a board document into component library XML, either for the whole board or for the
 * selected objects alone, and saves it as a file. ExportComponentXml asks ComponentXmlText for the
 * text, which makes a writer for that one run. The writer's constructor works out the values
 * several sections share: thicknesses, the two wiring material names and the board outline. Write
 * then has each section append to one buffer in a fixed order and hands the buffer over. The
 * writer keeps pointers and indexes into the document and the material list, so both must stay
 * unchanged until Write returns.
 */
#include "library/component_xml.h"

#include <cmath>

#include "import/obj_gerber.h"
#include "library/component_xml_writer.h"
#include "library/xml_text.h"
#include "model/atomic_file.h"
#include "model/document.h"
#include "model/file_names.h"
#include "model/host.h"
#include "model/number_format.h"
#include "model/obj_polygon.h"
#include "model/obj_wiring_area.h"
#include "model/text_codec.h"
#include "model/text_file.h"
#include "model/text_tokens.h"

namespace {

// The width that the fill and the text are reckoned in. The finished starred line is 107
// characters long, because the comment marks and blanks add 7.
constexpr int kBannerWidth = 100;

// Compares relative to the summed magnitudes, so the tolerance grows with the values: against 8880
// a difference of up to about 0.00018 still counts as equal. Values of opposite sign never match.
bool NearlyEqual(double a, double b) { return std::fabs(a - b) / (std::fabs(a) + std::fabs(b)) < 1e-8; }

std::string Escaped(const std::string& text) { return EscapeXmlText(text); }

// The artwork values the export lists; artwork of another kind lists defaults.
const CObjGerber* Gerber(const LayerArtwork* artwork) { return dynamic_cast<const CObjGerber*>(artwork); }

// The file name an artwork is listed under: its source's name with the suffix.
std::string ArtworkFileName(const LayerArtwork& artwork, std::string_view suffix) {
  // Escaping comes last, after the suffix is in, so callers put the result into the XML as it is
  // and must not escape it again.
  return Escaped(InsertSuffixBeforeExtension(FileNameOfPath(artwork.OrgPath), suffix));
}

// A language text holding one "%s", filled without passing through a format.
std::string FillText(const std::string& text, const std::string& value) {
  // Only the first "%s" is replaced, and a "%" inside the value stays plain text. A text without
  // the mark comes back unchanged, without the value.
  std::string filled = text;
  const std::size_t at = filled.find("%s");
  if (at != std::string::npos) filled.replace(at, 2, value);
  return filled;
}

}  // namespace

// One state for the whole program, made on the first call and returned by reference, so a change
// stays in force for later exports. ComponentXmlWriter::Write reads it while writing, so it must
// be set before the export starts.
LibraryExportState& GetLibraryExportState() {
  static LibraryExportState state;
  return state;
}

// Centres the text between stars. A text of 11 characters gives left = 44 and right = 45; an odd
// remainder goes to the right.
void WriteXmlBanner(std::string& out, std::string_view text) {
  const int n = static_cast<int>(Utf8Length(text));
  const int left = (kBannerWidth - n) / 2;
  const int right = kBannerWidth - left - n;
  // "<!--", left fill, " text ", right fill, ">" in the width of the dashed form.
  if (left < 1 || right < 3) {
    // Texts longer than 95 characters get no stars: at 95, left is 2 and right is 3, which leaves
    // one star before the text and none after. Without this branch the star counts below could
    // turn negative and wrap to huge string lengths.
    out += "<!-- " + std::string(text) + " -->";
    return;
  }
  out += "<!-- " + std::string(left - 1, '*') + " " + std::string(text) + " " + std::string(right - 3, '*') + " -->";
}

std::string ComponentXmlText(const Document& doc, const std::vector<std::string>& materials, int variant, int scope,
                             Messages& messages, std::string_view fileSuffix) {
  return ComponentXmlWriter(doc, materials, variant, scope, fileSuffix, messages).Write();
}

bool ExportComponentXml(const Document& doc, const std::vector<std::string>& materials,
                        const std::filesystem::path& path, int variant, int scope, Messages& messages,
                        std::string_view fileSuffix) {
  const std::string text = ComponentXmlText(doc, materials, variant, scope, messages, fileSuffix);
  std::string error;
  // The text uses bare "\n" up to this point; line ends are converted and the UTF-8 byte order
  // mark is put in front only here. ComponentXmlText therefore returns the text without either.
  if (ReplaceFileAtomically(path, "\xEF\xBB\xBF" + ToCrLf(text), &error)) return true;
  // A failed write goes to the log, not to `messages`, which carries the warnings raised while the
  // text is built. Callers learn of the failure from the return value.
  LogMessage(FillPlaceholders(TranslateText("$CANNOTWRITEBECAUSE"), {path.string(), error}));
  return false;
}

ComponentXmlWriter::ComponentXmlWriter(const Document& doc, const std::vector<std::string>& materials, int variant,
                                       int scope, std::string_view fileSuffix, Messages& messages)
    : doc_(doc),
      materials_(materials),
      variant_(variant),
      scope_(scope),
      fileSuffix_(fileSuffix),
      layers_(doc.LayerCount()),
      messages_(messages) {
  // Adds up the wiring of every layer but the insulation of all except the last, as n wiring
  // layers have n - 1 insulation layers between them. Three layers with wiring 0.035 and
  // insulation 0.5 give 0.105 + 1.0 = 1.105.
  double wiring = 0;
  for (int j = 0; j < layers_; ++j) {
    wiring += doc.Layers[j]->WidthHaisenZ;
    if (j + 1 < layers_) boardThickness_ += doc.Layers[j]->WidthZetuenZ;
  }
  boardThickness_ += wiring;
  // A one-layer board has no insulation layer to spread its copper over.
  meanWiring_ = layers_ > 1 ? wiring / (layers_ - 1) : 0;

  const BoardSettings& s = doc.Settings;
  const std::string ratioName = TranslateText("$WPCRNAME");
  // Fallback names made from the ratios 100 and 0. They stay in use when no material line below
  // matches the board's conductivities.
  copperName_ = FillPlaceholders(ratioName, {FormatText("%.16g", 100.0)});
  baseName_ = FillPlaceholders(ratioName, {FormatText("%.16g", 0.0)});

  for (const std::string& line : materials_) {
    const double density = ParseLeadingReal(TokenAt(line, 0));
    const double capacity = ParseLeadingReal(TokenAt(line, 1));
    // Only lines with this density and capacity may name the two materials. There is no early
    // exit, so the last matching line wins, and one line may supply both names when the two
    // conductivities agree.
    if (!NearlyEqual(density, 8880) || !NearlyEqual(capacity, 386)) continue;
    const double conductivity = ParseLeadingReal(TokenAt(line, 2));
    if (NearlyEqual(conductivity, s.ZETUEN_R)) baseName_ = TokenAt(line, 3);
    if (NearlyEqual(conductivity, s.HAISEN_R)) copperName_ = TokenAt(line, 3);
  }

  // Runs from the last layer to layer 0 without stopping, so with several polygon cutouts the one
  // met last, on the lowest layer, becomes the outline. The cast relies on the tag being carried
  // by CPartObj_Mat0Pol objects only.
  for (int j = layers_ - 1; j >= 0; --j) {
    for (const auto& object : doc.Layers[j]->Objects) {
      if (object->HasTag(tags::kPolygonCutout)) outline_ = static_cast<const CPartObj_Mat0Pol*>(object.get());
    }
  }
}

// WriteBoard leaves its group and board tags open, so the sections after it land inside them and
// the order of calls matters. The buffer is moved out at the end, so a second call would not
// repeat the text.
std::string ComponentXmlWriter::Write() {
  WriteHead();
  WriteMaterials();
  if (scope_ == kXmlWholeBoard) WriteBoard();
  if (GetLibraryExportState().AllLayersHaveArtwork) WriteArtworkFiles();
  if (scope_ == kXmlWholeBoard) {
    WriteWiringAndCutouts();
  } else {
    WritePanels();
  }
  WriteViaBlocks();
  WriteParts();
  return std::move(out_);
}

void ComponentXmlWriter::Line(const std::string& text) {
  out_ += text;
  out_ += '\n';
}

// `n` must not be negative: the cast would turn it into an enormous count.
void ComponentXmlWriter::EmptyLines(int n) { out_.append(static_cast<std::size_t>(n), '\n'); }

void ComponentXmlWriter::Banner(const char* key) {
  WriteXmlBanner(out_, TranslateText(key));
  EmptyLines(2);
}

// Gives one warning per hole, all with the polygon's name. Loop 0 is the outer contour, which is
// exported, so counting starts at 1. The object must be a CPartObj_Pol, since the cast is
// unchecked.
void ComponentXmlWriter::ReportLeftOutHoles(const CPartObj& polygon) const {
  const auto& loops = static_cast<const CPartObj_Pol&>(polygon).Loops;
  for (std::size_t k = 1; k < loops.LoopCount(); ++k)
    messages_.Warning(TranslateText("$XMLNOTSAVEHOLE"), polygon.LongName);
}

// Looks up the object's material line by tmp_MATID, which must be an index into this same list. An
// index outside it gives an empty text instead of an error. The result is already escaped.
std::string ComponentXmlWriter::MaterialToken(const CPartObj& object, int n) const {
  const int m = object.tmp_MATID;
  if (m < 0 || m >= static_cast<int>(materials_.size())) return "";
  return Escaped(TokenAt(materials_[m], n));
}

// Goes from the last layer to the first, the same direction as the entity numbers in
// WriteLayerStack. Object 0 of each layer is passed over; WriteLayerStack takes the wiring layer's
// material from it. The callback gets objects of every kind and has to pick by tag.
void ComponentXmlWriter::ForEachObject(const std::function<void(int, const CPartObj&)>& f) const {
  for (int j = layers_ - 1; j >= 0; --j) {
    const auto& objects = doc_.Layers[j]->Objects;
    for (std::size_t i = 1; i < objects.size(); ++i) {
      if (Written(*objects[i])) f(j, *objects[i]);
    }
  }
}

bool ComponentXmlWriter::Written(const CPartObj& object) const { return scope_ == kXmlWholeBoard || object.isSelect; }

double ComponentXmlWriter::WiringThickness(int layer) const { return doc_.Layers[layer]->WidthHaisenZ; }

double ComponentXmlWriter::InsulationThickness(int layer) const {
  // The panel variant spreads the copper over the insulation. With three layers, wiring 0.035 and
  // insulation 0.5, each insulation layer becomes 0.5 + 0.0525, and the two together reach the
  // full board thickness of 1.105.
  return doc_.Layers[layer]->WidthZetuenZ + (variant_ == kXmlPanel ? meanWiring_ : 0);
}

void ComponentXmlWriter::WriteHead() {
  Line("<?xml version=\"1.0\" ?>");
  Line("<library type=\"component\">");
  EmptyLines(2);
}

void ComponentXmlWriter::WriteMaterials() {
  Banner("$XMLMATINFO");
  const std::string comment = TranslateText("$XMLMATINFO2");
  for (const std::string& line : materials_) {
    const auto token = [&](int n) { return Escaped(TokenAt(line, n)); };
    Line(FillText(comment, token(5)));
    Line("  <property>");
    Line("    <group> KALVO </group>");
    Line("    <name>  " + token(3) + "  </name>");
    Line("    <density>  " + token(0) + " </density>");
    // The third token is either a conductivity or this word. With the word, the three directional
    // values come from tokens 7 to 9, and the capacity is written as a fixed 1.0 instead of token
    // 1.
    if (TokenAt(line, 2) == "anisotropy") {
      Line("    <capacity> 1.0  </capacity>");
      Line("    <conductivity type=\"ortho\">  " + token(7) + " , " + token(8) + " , " + token(9) +
           " </conductivity> ");
    } else {
      Line("    <capacity> " + token(1) + "  </capacity>");
      Line("    <conductivity> " + token(2) + " </conductivity> ");
    }
    Line("  </property>");
    Line("  ");
  }
  EmptyLines(2);
}

void ComponentXmlWriter::WriteBoard() {
  const BoardSettings& s = doc_.Settings;
  const char* wire = variant_ == kXmlPanel ? " wire=\"panel\"" : "";
  Banner("$XMLKALVOINFO");
  Line("  <group type=\"kalvo\">");
  Line("    <name> " + Escaped(s.Title) + " </name>");
  // Loop 0 of the outline gives the board's shape; its other loops are written later as cutouts.
  // Without an outline the board is a rectangle at the origin, sized from the settings. Both forms
  // carry the same total thickness.
  if (outline_ && outline_->Loops.LoopCount() > 0) {
    const CoordinateArray& x = outline_->Loops.x[0];
    const CoordinateArray& y = outline_->Loops.y[0];
    Line(FormatText("        <board type=\"polygon\" num=\"%d\" thick=\"%e\" unit=\"mm\"%s>",
                    static_cast<int>(x.size()), boardThickness_, wire));
    for (std::size_t k = 0; k < x.size(); ++k) {
      // Point tags count from 1, so the last one equals `num`.
      const int p = static_cast<int>(k) + 1;
      Line(FormatText("            <p%d> %e , %e </p%d>", p, x[k], y[k], p));
    }
  } else {
    Line(FormatText("    <board type=\"rectangle\" unit=\"mm\"%s>", wire));
    Line("      <base> 0,0,0 </base>");
    Line(FormatText("      <size> %e , %e , %e </size>", s.Dialog_LayerDX, s.Dialog_LayerDY, boardThickness_));
  }
  WriteLayerStack();
  EmptyLines(2);
}

void ComponentXmlWriter::WriteLayerStack() {
  const double emissivity = doc_.Settings.RadiationRate;
  EmptyLines(1);
  Line("      <!-- " + TranslateText("$SCOMMDAT") + " -->");
  Line(FormatText("      <layer num=\"%d\">", 2 * layers_ - 1));
  const std::string insulation = Escaped(TranslateText("$INSLTNG"));
  for (int entity = 1; entity <= 2 * layers_ - 1; ++entity) {
    const bool wiring = entity % 2 == 1;
    // Odd entities are wiring and even ones insulation, counted from the last layer down. With
    // four layers, entities 1 to 7 are wiring 3, insulation 2, wiring 2, insulation 1, wiring 1,
    // insulation 0 and wiring 0. The last layer's insulation never appears, in line with the
    // thickness sum in the constructor.
    const int j = wiring ? (2 * layers_ - 1 - entity) / 2 : (2 * layers_ - 2 - entity) / 2;
    const auto& objects = doc_.Layers[j]->Objects;
    // A layer's first object holds the wiring material and its second the insulation material. A
    // layer with too few objects gets an empty material name.
    const std::size_t materialObject = wiring ? 0 : 1;
    const std::string material = objects.size() > materialObject ? MaterialToken(*objects[materialObject], 3) : "";
    if (wiring) {
      Line(FormatText("        <entity no=\"%d\" name=\"L%d\"     type=\"wire\"  >", entity, j + 1));
    } else {
      Line(FormatText("        <entity no=\"%d\" name=\"%s%d\"  type=\"insulation\" >", entity, insulation.c_str(),
                      j + 1));
    }
    Line(FormatText("              <thick> %e </thick> ", wiring ? WiringThickness(j) : InsulationThickness(j)));
    Line("              <material> " + material + " </material> ");
    Line(FormatText("              <condition type= \"emissivity\"> %e </condition> ", emissivity));
    Line("        </entity>");
  }
  Line("      </layer>");
}

void ComponentXmlWriter::WriteArtworkFiles() {
  const BoardSettings& s = doc_.Settings;
  const CObjGerber* first = doc_.BoardArtworks.empty() ? nullptr : Gerber(doc_.BoardArtworks.front().get());
  Line("      <gerber>");
  Line("      <unit> mm </unit>");
  Line(FormatText("      <column_hole> %d </column_hole>", first ? first->Digit : 0));
  Line(FormatText("      <shift> %e , %e , %e </shift>  ", s.GerberAllOfsX + s.IDFAllOfsX,
                  s.GerberAllOfsY + s.IDFAllOfsY, s.GerberAllOfsR));
  Line(FormatText("      <hole_thick> %e </hole_thick>", first ? first->Plating : 0.0));
  Line(FormatText("      <wire_thick> %e </wire_thick>", s.Dialog_LayerTY));
  Line("      <wire_solid> " + Escaped(copperName_) + " </wire_solid>");
  Line("      <board_solid> " + Escaped(baseName_) + " </board_solid>");
  for (int i = 0; i < layers_; ++i) {
    const LayerArtwork* artwork = doc_.Layers[i]->Artwork.get();
    const CObjGerber* gerber = Gerber(artwork);
    // A layer without artwork is still listed, with an empty name and reverse "F", so there is one
    // wire line per layer.
    const std::string name = artwork ? ArtworkFileName(*artwork, fileSuffix_) : "";
    Line(FormatText("      <wire type=\"gerber\" entity=\"%d\" reverse=\"%c\"> %s </wire>", WiringEntity(i),
                    gerber && gerber->IsInverse ? 'T' : 'F', name.c_str()));
  }
  for (const auto& artwork : doc_.BoardArtworks) {
    if (artwork->OrgPath == kIdfArtworkPath) continue;
    const CObjGerber* gerber = Gerber(artwork.get());
    // Holes go through all layers unless Thu_IVH is set. A negative end then means the outermost
    // layer on that side: HoleF = -1 and HoleT = 2 give layers 0 to 2.
    int from = 0, to = layers_ - 1;
    if (gerber && gerber->Thu_IVH != 0) {
      from = gerber->HoleF < 0 ? 0 : gerber->HoleF;
      to = gerber->HoleT < 0 ? layers_ - 1 : gerber->HoleT;
    }
    // `to` comes first because entity numbers fall as the layer index rises. In the numbering of
    // WriteLayerStack, holes through all four layers read "1,7".
    const std::string range = FormatText("%d,%d", WiringEntity(to), WiringEntity(from));
    Line(FormatText("      <hole type=\"excellon\" shift=\"%e,%e,%e\" entity=\"%s\" fill=\"%c\"> %s </hole>",
                    gerber ? gerber->myXofs : 0.0, gerber ? gerber->myYofs : 0.0, 0.0, range.c_str(),
                    gerber && gerber->IsInverse ? 'T' : 'F', ArtworkFileName(*artwork, fileSuffix_).c_str()));
  }
  Line("      </gerber>");
}

// Write calls this for the whole board only, so selection plays no part here.
void ComponentXmlWriter::WriteWiringAndCutouts() {
  const double emissivity = doc_.Settings.RadiationRate;
  const std::string condition = FormatText("            <condition type= \"emissivity\"> %e </condition> ", emissivity);
  Banner("$XMLWIREINFO");
  Line("      <wire>");
  ForEachObject([&](int j, const CPartObj& o) {
    const std::string name = Escaped(o.LongName);
    const std::string material = MaterialToken(o, 3);
    if (o.HasTag(tags::kWiringArea)) {
      Line(FormatText("        <entity name=\"%s\" layer=\"%d\" type=\"rectangle\" mat=\"%s\">", name.c_str(),
                      WiringEntity(j), material.c_str()));
      Line(FormatText("            <base> %e , %e </base>", o.PositionX, o.PositionY));
      Line(FormatText("            <size> %e , %e </size>", o.WidthX, o.WidthY));
    } else if (o.HasTag(tags::kPolygonWiring)) {
      const PolygonSet& loops = static_cast<const CPartObj_Pol&>(o).Loops;
      // A polygon without loops is still written, as an entity with num 0 and no points; the check
      // keeps x[0] from being read.
      const std::size_t count = loops.LoopCount() ? loops.x[0].size() : 0;
      Line(FormatText("        <entity name=\"%s\" layer=\"%d\" type=\"polygon\" num=\"%d\" mat=\"%s\">", name.c_str(),
                      WiringEntity(j), static_cast<int>(count), material.c_str()));
      for (std::size_t k = 0; k < count; ++k) {
        const int p = static_cast<int>(k) + 1;
        Line(FormatText("            <p%d> %e , %e </p%d>", p, loops.x[0][k], loops.y[0][k], p));
      }
      ReportLeftOutHoles(o);
    } else {
      // Leaves before the shared condition and closing tag below, which would otherwise be written
      // for an object that opened no entity.
      return;
    }
    Line(condition);
    Line("        </entity>");
  });
  Line("      </wire>");
  EmptyLines(2);
  Banner("$XMLCUTINFO");
  Line("      <cutout>");
  ForEachObject([&](int, const CPartObj& o) {
    if (o.HasTag(tags::kCutout)) {
      Line("        <entity type=\"rectangle\" >");
      Line(FormatText("            <base> %e , %e </base>", o.PositionX, o.PositionY));
      Line(FormatText("            <size> %e , %e </size>", o.WidthX, o.WidthY));
      Line("        </entity>");
    } else if (o.HasTag(tags::kPolygonCutout)) {
      const PolygonSet& loops = static_cast<const CPartObj_Pol&>(o).Loops;
      // Loop 0 is the contour WriteBoard uses for the board itself, so only the loops after it are
      // openings. Each becomes an entity of its own with its points numbered from 1 again.
      for (std::size_t l = 1; l < loops.LoopCount(); ++l) {
        Line(FormatText("        <entity type=\"polygon\" num=\"%d\" >", static_cast<int>(loops.x[l].size())));
        for (std::size_t k = 0; k < loops.x[l].size(); ++k) {
          const int p = static_cast<int>(k) + 1;
          Line(FormatText("            <p%d> %e , %e </p%d>", p, loops.x[l][k], loops.y[l][k], p));
        }
        Line("        </entity>");
      }
    }
  });
  Line("      </cutout>");
  EmptyLines(2);
}
