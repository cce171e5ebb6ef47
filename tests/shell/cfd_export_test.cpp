#include "shell/cfd_export.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "import/obj_gerber.h"
#include "library/cabinet.h"
#include "library/component_xml.h"
#include "model/document.h"
#include "model/project_file.h"
#include "run/mesh_grid.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_board.h"
#include "tests/support/project_files.h"

namespace fs = std::filesystem;

namespace {

// The window has the calculation trigger build the grid of the board as it is before
// it exports; so do the tests.
CfdExportResult ExportOnGrid(Document& doc, const fs::path& folder, bool renameArtwork, int language) {
  Messages said;
  BuildMeshGrid(doc, said);
  return ExportToCfd(doc, folder, renameArtwork, language);
}

// A work folder, an export folder and a temporary folder (TMPDIR) of the test's own.
class CfdExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallArtworkObjects();
    for (const fs::path& folder : {work, out, temporary}) fs::create_directories(folder);
    const char* old = std::getenv("TMPDIR");
    hadTmp = old != nullptr;
    savedTmp = old ? old : "";
    setenv("TMPDIR", temporary.c_str(), 1);
    doc.WorkFolder = work.string();
  }
  void TearDown() override {
    if (hadTmp) {
      setenv("TMPDIR", savedTmp.c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
  }

  // The names a cabinet holds, as gcab lists them (without sizes and times), one per line.
  std::string Listed(const fs::path& cabinet) const {
    const fs::path listing = dir / "listing.txt";
    const std::string command = "gcab -l '" + cabinet.string() + "' | cut -d' ' -f1 > '" + listing.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return TempDir::Read(listing);
  }
  bool CabextractTests(const fs::path& cabinet) const {
    return std::system(("cabextract -q -t '" + cabinet.string() + "' > /dev/null 2>&1").c_str()) == 0;
  }

  RecordingHost host;
  Messages loadSaid;  // what loading the artwork said
  TempDir dir;
  fs::path work = dir / "work";
  fs::path out = dir / "out";
  fs::path temporary = dir / "tmp";
  bool hadTmp = false;
  std::string savedTmp;
  Document doc;
};

}  // namespace

// The imported-copper example with artwork on its second layer too and IDF holes: only
// the panel archive, holding the panel XML and every artwork file renamed with the
// title; unpacked, the XML is well-formed and the artwork reads back.
TEST_F(CfdExportTest, BoardWithArtworkOnEveryLayerGivesThePanelArchive) {
  ASSERT_TRUE(LoadProjectFile(doc, std::string(KALVO_SOURCE_DIR) + "/examples/imported_copper.kalvo"));
  ASSERT_EQ(doc.LayerCount(), 2);
  const fs::path bottom = dir / "bottom.gbr";
  fs::copy_file(std::string(KALVO_SOURCE_DIR) + "/examples/imported_copper_L1.gbr", bottom);
  doc.Layers[1]->Artwork->LoadGerber(doc, bottom.string(), loadSaid);
  ASSERT_TRUE(doc.Layers[1]->Artwork->HasData());
  auto idf = std::make_unique<CObjGerber>(nullptr, 1);
  idf->SetFromIdfDrilledHoles(doc, {10}, {10}, {0.8});
  doc.BoardArtworks.push_back(std::move(idf));

  const CfdExportResult result = ExportOnGrid(doc, out, true, 1);
  ASSERT_TRUE(result.ok) << result.error;
  const fs::path panel = out / "imported_copper_panel.cab";
  EXPECT_EQ(result.archives, std::vector<fs::path>{panel});
  EXPECT_FALSE(fs::exists(out / "imported_copper_solid.cab"));
  EXPECT_EQ(Listed(panel),
            "imported_copper_panel.xml\nimported_copper_L1imported_copper.gbr\nbottomimported_copper.gbr\n"
            "imported_copperimported_copper.drl\n");
  EXPECT_TRUE(CabextractTests(panel));
  EXPECT_TRUE(fs::is_empty(temporary));  // the renamed copies are gone
  EXPECT_EQ(GetLibraryExportState().AllLayersHaveArtwork, 0);
  EXPECT_EQ(CfdExportReport(result, 1), panel.string() + " \nare saved.");

  const fs::path unpacked = dir / "unpacked";
  ASSERT_TRUE(ExtractCabinet(panel, unpacked, loadSaid));
  EXPECT_EQ(std::system(("xmllint --noout '" + (unpacked / "imported_copper_panel.xml").string() + "'").c_str()), 0);
  const std::string xml = TempDir::Read(unpacked / "imported_copper_panel.xml");
  EXPECT_NE(xml.find("> imported_copper_L1imported_copper.gbr </wire>"), std::string::npos);
  EXPECT_NE(xml.find("> imported_copperimported_copper.drl </hole>"), std::string::npos);
  Document check;
  AddLayerStack(check, 1);
  check.WorkFolder = work.string();
  check.Settings.Dialog_LayerDX = doc.Settings.Dialog_LayerDX;
  check.Settings.Dialog_LayerDY = doc.Settings.Dialog_LayerDY;
  for (const char* name : {"imported_copper_L1imported_copper.gbr", "bottomimported_copper.gbr"}) {
    auto art = MakeArtwork(check.Layers[0].get(), 0);
    art->LoadGerber(check, (unpacked / name).string(), loadSaid);
    EXPECT_TRUE(art->HasData()) << name;
  }
  auto drill = MakeArtwork(nullptr, 1);
  drill->LoadDrill(check, (unpacked / "imported_copperimported_copper.drl").string(), loadSaid);
  EXPECT_TRUE(drill->HasData());
}

// A layer without artwork: a solid and a panel archive, each holding only its XML.
TEST_F(CfdExportTest, BoardWithoutArtworkGivesTwoArchivesOfXmlOnly) {
  AddLayerStack(doc, 2);
  doc.Settings.Title = "plain";
  doc.Settings.Dialog_LayerDX = 20;
  doc.Settings.Dialog_LayerDY = 10;
  doc.Settings.MeshWidth = 1;
  const CfdExportResult result = ExportOnGrid(doc, out, true, 1);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.archives, (std::vector<fs::path>{out / "plain_solid.cab", out / "plain_panel.cab"}));
  EXPECT_EQ(Listed(out / "plain_solid.cab"), "plain_solid.xml\n");
  EXPECT_EQ(Listed(out / "plain_panel.cab"), "plain_panel.xml\n");
  EXPECT_EQ(CfdExportReport(result, 1),
            (out / "plain_solid.cab").string() + " and \n" + (out / "plain_panel.cab").string() + " \nare saved.");
  EXPECT_TRUE(fs::exists(work / "plain.s"));
}

TEST_F(CfdExportTest, CancelWritesNothingAndTheCommandReports) {
  AddLayerStack(doc, 2);
  doc.Settings.Title = "plain";
  doc.Settings.MeshWidth = 1;
  EXPECT_TRUE(RunCfdExportCommand(doc, "", true, 1).empty());  // the folder dialog was cancelled
  EXPECT_TRUE(fs::is_empty(work));
  Messages gridSaid;  // the window has the grid built first
  ASSERT_TRUE(BuildMeshGrid(doc, gridSaid));
  const Messages said = RunCfdExportCommand(doc, out.string() + "/", true, 1);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].kind, MessageKind::Info);
  EXPECT_NE(said[0].text.find("are saved."), std::string::npos);
  EXPECT_TRUE(fs::exists(out / "plain_panel.cab"));
}

TEST_F(CfdExportTest, AFailureIsReportedAsOne) {
  AddLayerStack(doc, 2);
  doc.Settings.Title = "plain";
  doc.Settings.MeshWidth = 1;
  const CfdExportResult result = ExportOnGrid(doc, out / "missing", false, 1);
  EXPECT_FALSE(result.ok);
  const std::string report = CfdExportReport(result, 1);
  EXPECT_EQ(report.find("are saved"), std::string::npos);
  EXPECT_NE(report.find("failed"), std::string::npos);
  EXPECT_EQ(GetLibraryExportState().AllLayersHaveArtwork, 0);
}
