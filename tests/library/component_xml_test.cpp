#include "library/component_xml.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "import/obj_gerber.h"
#include "library/xml_reader.h"
#include "model/document.h"
#include "model/obj_component.h"
#include "model/obj_polygon.h"
#include "model/obj_via_block.h"
#include "model/obj_wiring_area.h"
#include "model/text_file.h"
#include "tests/support/built_in_texts.h"
#include "tests/support/process_state.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_board.h"

namespace {

// The English texts of the language keys the export uses.
void UseEnglishTexts(RecordingHost& host) {
  host.texts = {
      {"$XMLMATINFO", "Definition of materials"},
      {"$XMLMATINFO2", "  <!-- Material information of %s -->"},
      {"$XMLKALVOINFO", "Kalvo information"},
      {"$XMLWIREINFO", "Wiring information"},
      {"$XMLCUTINFO", "Cut information"},
      {"$XMLVIAINFO", "via information"},
      {"$XMLPARTINFO", "Parts information"},
      {"$SCOMMDAT", "Defined in this order from below. Note that it is contrary to the Kalvo file."},
      {"$INSLTNG", "Insulatinglayer"},
      {"$XMLNOTSAVEHOLE", "Can't save inner hole as xml"},
  };
}

void Square(CPartObj& object, double x, double y, double w) {
  auto& pol = static_cast<CPartObj_Pol&>(object);
  pol.Loops.AddLoop({x, x + w, x + w, x}, {y, y, y + w, y + w});
}

// A two-layer 40 x 30 mm board with a polygon outline holding one hole, and one object
// of every kind the export writes. The material entries are given as the solver-input
// writer numbers them.
void BuildBoard(Document& doc, std::vector<std::string>& materials) {
  AddLayerStack(doc, 2);
  BoardSettings& s = doc.Settings;
  s.Title = "demo";
  s.Dialog_LayerDX = 40;
  s.Dialog_LayerDY = 30;
  s.Dialog_LayerTY = 0.035;
  s.RadiationRate = 0.8;
  s.HAISEN_R = 398;
  s.ZETUEN_R = 0.3;
  materials = {
      "     8.880000e+003  3.860000e+002  3.980000e+002  _Cu_ ! (MAT2) ",
      "     1.850000e+003  1.100000e+003  3.000000e-001  _FR4_ ! (MAT3) ",
      "     1.000000e+000  1.000000e+000  anisotropy  _VIA1_ ! (MAT4) \n"
      "     3.000000e-001  3.000000e-001  2.500000e+001 ",
      "     2.000000e+003  8.000000e+002  1.000000e+001  _U1_ ! (MAT5) ",
      "     8.880000e+003  3.860000e+002  2.000000e+002  _W50_ ! (MAT6) ",
  };
  for (auto& layer : doc.Layers) {
    layer->Objects[0]->tmp_MATID = 0;
    if (layer->Objects.size() > 1) layer->Objects[1]->tmp_MATID = 1;  // the last layer has none
  }
  auto& box = static_cast<CPartObj_HaisenBox&>(AddObject(doc, 0, "HAISENBOX", "W1", 2, 3, 10, 5));
  box.valRate = 50;
  box.tmp_MATID = 4;
  auto& pol = static_cast<CPartObj_HaisenPol&>(AddObject(doc, 1, "POL", "P1", 0, 0, 0, 0));
  Square(pol, 20, 10, 4);
  pol.valRate = 50;
  pol.tmp_MATID = 4;
  AddObject(doc, 0, "HAISENMAT0", "C1", 30, 20, 5, 5);
  auto& outline = AddObject(doc, 0, "MAT0POL", "B1", 0, 0, 0, 0);
  Square(outline, 0, 0, 40);
  static_cast<CPartObj_Pol&>(outline).Loops.AddLoop({1, 1, 2}, {1, 2, 1});
  auto& via = static_cast<CPartObj_Beer&>(AddObject(doc, 0, "BEER", "VIA1", 5, 20, 2, 2));
  via.ShortName = "VIA1";
  via.LayerPosS = 0;
  via.LayerPosE = 1;
  via.numBeerX = 2, via.numBeerY = 3, via.valR1 = 0.3, via.valR2 = 25, via.Filled = 1;
  via.tmp_MATID = 2;
  auto& cube = static_cast<CPartObj_Part&>(AddObject(doc, 0, "PART", "U1", 10, 12, 4, 3, 0, 1.5));
  cube.ShortName = "U1";
  cube.ParameterHEAT = 1.5, cube.ParameterUSEHEAT = 1, cube.ParameterRADRAT = 0.9;
  cube.ParameterSTSNTK = 0.2, cube.ParameterLIMITT = 85, cube.ParameterHOSEI = 1.1;
  cube.tmp_MATID = 3;
  auto& two = static_cast<CPartObj_Part&>(AddObject(doc, 1, "PART", "Q1", 25, 5, 2, 2, -1.57, 1));
  two.ShortName = "Q1";
  two.ModeHeat = 1;
  two.ParameterHEAT = 0.5, two.ParameterUSEHEAT = 1, two.ParameterRADRAT = 0.7;
  two.ParameterThetaJT = 20, two.ParameterThetaJB = 8;
  two.tmp_MATID = -2;
}

// Artwork on both layers and two drill artworks, one of them IDF holes.
void AddArtwork(Document& doc) {
  auto& top = static_cast<CObjGerber&>(*doc.Layers[0]->Artwork);
  top.OrgPath = "C:\\boards\\top.gbr";
  top.IsInverse = 1;
  static_cast<CObjGerber&>(*doc.Layers[1]->Artwork).OrgPath = "/home/u/bottom.gbr";
  auto drill = std::make_unique<CObjGerber>(nullptr, 1);
  drill->OrgPath = "D:\\x\\drill.drl";
  drill->Digit = 3;
  drill->Plating = 0.025;
  drill->myXofs = 1.5;
  drill->Thu_IVH = 1;
  drill->HoleF = -1;
  drill->HoleT = 0;
  doc.BoardArtworks.push_back(std::move(drill));
  auto idf = std::make_unique<CObjGerber>(nullptr, 1);
  idf->OrgPath = kIdfArtworkPath;
  doc.BoardArtworks.push_back(std::move(idf));
}

std::string Golden(const std::string& name) {
  return TempDir::Read(std::string(KALVO_TESTDATA_DIR) + "/library/" + name);
}

void SelectAll(Document& doc) {
  for (auto& layer : doc.Layers) {
    for (auto& object : layer->Objects) object->isSelect = 1;
  }
}

// Lines of the text that contain `part`.
std::string LinesWith(const std::string& text, const std::string& part) {
  std::string out;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::string line = text.substr(start, end - start);
    if (line.find(part) != std::string::npos) out += line + "\n";
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

int CountTags(const CparseXML& xml, std::string_view name) {
  int n = 0;
  for (int i = 0; i < xml.GetTagCount(); ++i) n += xml.GetTagName(i) == name ? 1 : 0;
  return n;
}

bool XmllintAccepts(const std::filesystem::path& file) {
  const std::string command = "xmllint --noout '" + file.string() + "' 2>&1";
  return std::system(command.c_str()) == 0;
}

class ComponentXmlTest : public ProcessStateTest {
 protected:
  void SetUp() override {
    InstallArtworkObjects();
    UseEnglishTexts(host);
    BuildBoard(doc, materials);
  }

  RecordingHost host;
  Messages said;  // what the export said
  Document doc;
  std::vector<std::string> materials;
  TempDir dir;
};

}  // namespace

// The whole board and a library item of every object, byte for byte: BOM, CR LF,
// banners, every line template with its blanks.
TEST_F(ComponentXmlTest, FilesMatchGolden) {
  const BuiltInTexts builtIn;
  const auto solid = dir / "demo_solid.xml";
  ASSERT_TRUE(ExportComponentXml(doc, materials, solid, kXmlSolid, kXmlWholeBoard, said));
  EXPECT_EQ(TempDir::Read(solid), Golden("demo_solid.xml"));

  SelectAll(doc);
  AddArtwork(doc);
  GetLibraryExportState().AllLayersHaveArtwork = 1;
  const auto item = dir / "item.xml";
  ASSERT_TRUE(ExportComponentXml(doc, materials, item, kXmlSolid, kXmlLibraryItem, said));
  EXPECT_EQ(TempDir::Read(item), Golden("item.xml"));
  EXPECT_TRUE(said.empty());
}

TEST_F(ComponentXmlTest, PanelVariantSpreadsTheCopperOverTheInsulation) {
  AddArtwork(doc);
  GetLibraryExportState().AllLayersHaveArtwork = 1;
  const std::string text = ComponentXmlText(doc, materials, kXmlPanel, kXmlWholeBoard, said, "_cfd");
  EXPECT_NE(text.find("<board type=\"polygon\" num=\"4\" thick=\"5.700000e-001\" unit=\"mm\" wire=\"panel\">"),
            std::string::npos);
  // 0.5 mm insulation and the mean wiring thickness 0.07 / 1: as thick as the board.
  EXPECT_EQ(LinesWith(text, "<thick>"),
            "              <thick> 3.500000e-002 </thick> \n"
            "              <thick> 5.700000e-001 </thick> \n"
            "              <thick> 3.500000e-002 </thick> \n");
  EXPECT_EQ(LinesWith(text, "<size unit=\"mm\">  2 , 2 , 0.5"),
            "            <size unit=\"mm\">  2 , 2 , 0.5700000000000001 </size>\n");
  // The suffix goes before every file extension; IDF holes have no file.
  EXPECT_EQ(LinesWith(text, "type=\"gerber\"") + LinesWith(text, "excellon"),
            "      <wire type=\"gerber\" entity=\"3\" reverse=\"T\"> top_cfd.gbr </wire>\n"
            "      <wire type=\"gerber\" entity=\"1\" reverse=\"F\"> bottom_cfd.gbr </wire>\n"
            "      <hole type=\"excellon\" shift=\"1.500000e+000,0.000000e+000,0.000000e+000\" entity=\"3,3\" "
            "fill=\"F\"> drill_cfd.drl </hole>\n");
}

// A via block reaching the third of four layers: its height from the top of L1 to the
// bottom of L3, its base the height of what lies below it.
TEST(ComponentXml, ViaBlockHeightsOnFourLayers) {
  RecordingHost host;
  Messages said;
  Document doc;
  AddLayerStack(doc, 4);
  auto& via = AddObject(doc, 0, "BEER", "V", 0, 0, 1, 1);
  via.ShortName = "V";
  via.LayerPosS = 0;
  via.LayerPosE = 2;
  EXPECT_EQ(LinesWith(ComponentXmlText(doc, {}, kXmlSolid, kXmlWholeBoard, said), "unit=\"mm\">  "),
            "            <base unit=\"mm\">  0 , 0 , 0.535 </base>\n"
            "            <size unit=\"mm\">  1 , 1 , 1.105 </size>\n");
  // Panel form: the mean wiring thickness 0.14 / 3 in place of each layer's.
  EXPECT_EQ(LinesWith(ComponentXmlText(doc, {}, kXmlPanel, kXmlWholeBoard, said), "unit=\"mm\">  "),
            "            <base unit=\"mm\">  0 , 0 , 0.5466666666666666 </base>\n"
            "            <size unit=\"mm\">  1 , 1 , 1.093333333333333 </size>\n");
}

TEST(ComponentXml, OneLayerPanelWritesNoInfinity) {
  RecordingHost host;
  Messages said;
  Document doc;
  AddLayerStack(doc, 1);
  const std::string text = ComponentXmlText(doc, {}, kXmlPanel, kXmlWholeBoard, said);
  EXPECT_EQ(text.find("inf"), std::string::npos);
  EXPECT_EQ(text.find("nan"), std::string::npos);
  EXPECT_NE(text.find("<layer num=\"1\">"), std::string::npos);
}

TEST_F(ComponentXmlTest, HolesOfPolygonWiringAreLeftOutAndEachIsCounted) {
  auto& pol = static_cast<CPartObj_Pol&>(doc.Layers[1]->Object(1));
  pol.Loops.AddLoop({21, 21, 22}, {11, 12, 11});
  pol.Loops.AddLoop({23, 23, 23.5}, {11, 12, 11});
  const std::string text = ComponentXmlText(doc, materials, kXmlSolid, kXmlWholeBoard, said);
  // Said once per hole, shown as one line that counts them.
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].text.rfind("Can't save inner hole as xml", 0), 0u);
  EXPECT_EQ(said[0].count, 2u);
  EXPECT_EQ(text.find("2.100000e+001 , 1.100000e+001"), std::string::npos);
}

// Names holding markup, quotes and control characters: every file stays well-formed
// for a standard parser, and the reader still sees one component per object.
TEST_F(ComponentXmlTest, EveryFileIsWellFormedWhateverTheNames) {
  const std::string hostile = "a<b>&c\"d'e</name><component type=\"cube\">\x01";
  doc.Settings.Title = hostile;
  for (auto& layer : doc.Layers) {
    for (auto& object : layer->Objects) object->SetNames(hostile, hostile);
  }
  materials[3] = "     2.000000e+003  8.000000e+002  1.000000e+001  <x>&\" ! (MAT5) ";
  AddArtwork(doc);
  static_cast<CObjGerber&>(*doc.Layers[0]->Artwork).OrgPath = "C:\\a&b\\<top>.gbr";
  GetLibraryExportState().AllLayersHaveArtwork = 1;
  SelectAll(doc);
  for (int variant : {kXmlSolid, kXmlPanel}) {
    for (int scope : {kXmlWholeBoard, kXmlLibraryItem}) {
      const auto file = dir / ("v" + std::to_string(variant) + "s" + std::to_string(scope) + ".xml");
      ASSERT_TRUE(ExportComponentXml(doc, materials, file, variant, scope, said, "_x"));
      EXPECT_TRUE(XmllintAccepts(file)) << file;
      CparseXML xml;
      ASSERT_EQ(xml.Parse(file), XmlReadStatus::Ok);
      // Via block and two parts, and the two panels of a library item.
      EXPECT_EQ(CountTags(xml, "component"), scope == kXmlLibraryItem ? 5 : 3) << file;
    }
  }
}

TEST(ComponentXml, BannersKeepTheirWidth) {
  std::string banner;
  WriteXmlBanner(banner, "Definition of materials");
  // As wide as "<!--", 38 dashes, the text framed by blanks, 39 dashes and ">".
  EXPECT_EQ(banner, "<!-- " + std::string(37, '*') + " Definition of materials " + std::string(36, '*') + " -->");
  EXPECT_EQ(banner.size(), 107u);
  banner.clear();
  WriteXmlBanner(banner, std::string(101, 'x'));
  EXPECT_EQ(banner, "<!-- " + std::string(101, 'x') + " -->");
}
