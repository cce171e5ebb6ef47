// The IDF import's steps without a window: starting it from a board file or dropped
// files, the options form, Load emptying the board, Cancel restoring its state, and
// the board dialog's commit building the board of the loaded import.
#include <gtest/gtest.h>

#include <filesystem>

#include "shell/dropped_files.h"
#include "shell/env_settings.h"
#include "shell/language_table.h"
#include "forms/board_commit.h"
#include "forms/form_state.h"
#include "forms/idf_import.h"
#include "import/obj_gerber.h"
#include "model/document.h"
#include "model/obj_component.h"
#include "tests/support/recording_dialog_services.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_board.h"

namespace fs = std::filesystem;

namespace {

const std::string kData = std::string(KALVO_TESTDATA_DIR) + "/import/idf/";

// A board of two layers with a board artwork, as before an import.
void ExistingBoard(Document& doc) {
  AddLayers(doc, 2);
  doc.BoardArtworks.push_back(std::make_unique<CObjGerber>(nullptr, 1));
  doc.Settings.IDFstate = 3;
  doc.Settings.IDFAllOfsX = 7;
}

int PartsOf(const Document& doc) {
  int parts = 0;
  for (const auto& layer : doc.Layers) {
    for (const auto& object : layer->Objects) parts += object->HasTag(tags::kPart);
  }
  return parts;
}

// A board of no thickness would be built with layers thinner than none: the import
// stops at the file, naming it and the thickness, and the board stays as it was.
TEST(IdfImportSteps, ABoardThicknessOfZeroOrBelowIsRefusedAtTheFile) {
  RecordingHost host;
  UseBuiltInLanguageTable();
  TempDir dir;
  for (const char* thickness : {"0", "-1.6", "nan"}) {
    SCOPED_TRACE(thickness);
    const fs::path board = dir.Write("thin.emn", std::string(".HEADER\nBOARD_FILE 3.0\nb MM\n.END_HEADER\n"
                                                             ".BOARD_OUTLINE OWNED\n") +
                                                     thickness +
                                                     "\n0 0 0 0\n0 10 0 0\n0 10 10 0\n0 0 0 0\n"
                                                     ".END_BOARD_OUTLINE\n");
    Document doc;
    ExistingBoard(doc);
    IdfData idf;
    const IdfImportStart start = StartIdfImport(doc, idf, board.string());
    EXPECT_FALSE(start.read);
    const std::vector<std::string> errors = start.messages.Texts(MessageKind::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(board.string() + ": the board thickness is "), std::string::npos) << errors[0];
    const std::string value = std::string(thickness) == "nan" ? "\"nan\"" : std::string(thickness) + " mm";
    EXPECT_NE(errors[0].find(value + ", and a board must be thicker than 0 mm"), std::string::npos) << errors[0];
    EXPECT_EQ(idf.IdfOutlineX.size(), 0u) << "nothing of the file is taken";
    EXPECT_EQ(doc.Settings.IDFstate, 3);
    EXPECT_EQ(doc.LayerCount(), 2);
  }
}

TEST(IdfImportSteps, StartFindsTheLibraryFileBesideTheBoardFile) {
  RecordingHost host;
  TempDir dir;
  fs::copy_file(kData + "StickHub_idf.emn", dir / "B.EMN");
  fs::copy_file(kData + "StickHub_idf.emp", dir / "B.emp");
  Document doc;
  ExistingBoard(doc);
  IdfData idf;
  const IdfImportStart start = StartIdfImport(doc, idf, (dir / "B.EMN").string());
  EXPECT_TRUE(start.read);
  EXPECT_TRUE(start.hasOutline);
  EXPECT_EQ(idf.IdfLibraryPath, (dir / "B.emp").string());
  EXPECT_EQ(idf.PlacementCount(), 90);
  EXPECT_EQ(doc.Settings.IDFstate, 1);
  EXPECT_EQ(idf.StateBeforeImport, 3);
  // Nothing of the board changed yet.
  EXPECT_EQ(doc.LayerCount(), 2);
  EXPECT_EQ(doc.BoardArtworks.size(), 1u);
  EXPECT_EQ(doc.Settings.IDFAllOfsX, 7);
  EXPECT_TRUE(start.messages.empty());

  // Without its library file: one message; the outline can still be loaded.
  fs::remove(dir / "B.emp");
  const IdfImportStart alone = StartIdfImport(doc, idf, (dir / "B.EMN").string());
  EXPECT_TRUE(alone.read && alone.hasOutline);
  EXPECT_TRUE(idf.IdfLibraryPath.empty());
  EXPECT_EQ(idf.PlacementCount(), 0);
  EXPECT_EQ(idf.StateBeforeImport, 3);  // a second start keeps the state from before the first
  ASSERT_EQ(alone.messages.size(), 1u);
  EXPECT_NE(alone.messages[0].text.find("no library file beside"), std::string::npos);

  const IdfImportStart none = StartIdfImport(doc, idf, (dir / "none.emn").string());
  EXPECT_FALSE(none.read);
  EXPECT_EQ(none.messages.Texts(),
            std::vector<std::string>{"Cannot read the IDF board file " + (dir / "none.emn").string()});
}

TEST(IdfImportSteps, DroppedFilesAreReadInOrder) {
  RecordingHost host;
  Document doc;
  IdfData idf;
  const IdfImportStart start = StartIdfDrop(doc, idf, PlanIdfDrop({kData + "video_idf.emp", kData + "video_idf.emn"}));
  EXPECT_TRUE(start.hasOutline);
  EXPECT_EQ(idf.PlacementCount(), 189);
  EXPECT_EQ(idf.LibraryCount(), 32);
  EXPECT_EQ(idf.IdfBoardPath, kData + "video_idf.emn");
  EXPECT_EQ(idf.IdfLibraryPath, kData + "video_idf.emp");
  EXPECT_TRUE(start.messages.empty());
}

TEST(IdfImportSteps, OptionsLoadAndCancel) {
  RecordingHost host;
  Document doc;
  ExistingBoard(doc);
  IdfData idf;
  ASSERT_TRUE(StartIdfImport(doc, idf, kData + "video_idf.emn").hasOutline);

  FormState form;
  FillIdfOptions(idf, form);
  EXPECT_TRUE(form.Checked(idf_ids::kLoadOutline));
  EXPECT_TRUE(form.Checked(idf_ids::kLoadParts));
  EXPECT_TRUE(form.Checked(idf_ids::kDrillAsVias));
  EXPECT_EQ(form.Text(idf_ids::kOffsetX), "-53.594");
  form.SetChecked(idf_ids::kDrillAsVias, false);
  ReadIdfOption(idf_ids::kDrillAsVias, form, idf);
  EXPECT_EQ(idf.IdfDrillAsVias, 0);
  EXPECT_EQ(idf.IdfLoadParts, 1);

  CancelIdfImport(doc, idf);
  EXPECT_EQ(doc.Settings.IDFstate, 3);
  EXPECT_EQ(doc.LayerCount(), 2);
  EXPECT_EQ(doc.BoardArtworks.size(), 1u);

  ASSERT_TRUE(StartIdfImport(doc, idf, kData + "video_idf.emn").read);
  doc.Settings.DrawResult = 1;
  LoadIdfImport(doc, idf);
  EXPECT_EQ(doc.Settings.IDFstate, 2);
  EXPECT_EQ(doc.LayerCount(), 0);
  EXPECT_TRUE(doc.BoardArtworks.empty());
  EXPECT_EQ(doc.Settings.DrawResult, 0);
  EXPECT_EQ(doc.Settings.IDFAllOfsX, -53.594);
  EXPECT_NEAR(doc.Settings.IDFsizeEX, 312.039, 1e-9);
  EXPECT_EQ(doc.Settings.IdfOutline.LoopCount(), 1u);

  // The board dialog's OK builds the board: the import's extent and thickness, four
  // layers of the base thickness sharing the board's 1.6002 mm.
  EnvSettings env;
  env.DEFAULT_LAYER_NUM = 4;
  RecordingDialogServices services(doc);
  RunBoardCommand(doc, &idf, env, services, [&](BoardForm& form) { return ConfirmBoardForm(form, services); });
  EXPECT_EQ(doc.Settings.IDFstate, 3);
  ASSERT_EQ(doc.LayerCount(), 4);
  EXPECT_NEAR(doc.Settings.Dialog_LayerDX, 312.039, 1e-9);
  EXPECT_NEAR(doc.Settings.Dialog_LayerDY, 106.68, 1e-9);
  const CObjLayer& last = *doc.Layers[3];
  EXPECT_NEAR(last.PositionZmax - last.WidthHaisenZ, -1.6002, 1e-9);
  EXPECT_EQ(PartsOf(doc), 189);
  EXPECT_TRUE(doc.BoardArtworks.empty());  // the drilled holes were not to be loaded
}

}  // namespace
