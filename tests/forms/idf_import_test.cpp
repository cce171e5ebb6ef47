// The IDF import's steps without a window: starting it from a board file or dropped
// files, the options form, Load emptying the board, Cancel restoring its state, and
// the board dialog's commit building the board of the loaded import.
#include <gtest/gtest.h>

#include <filesystem>

#include "shell/change_followers.h"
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
#include "tests/support/built_in_texts.h"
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
  const BuiltInTexts builtIn;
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

// The import tells how far it has come, step after step, and whoever waits can stop
// it at any report: the board, its IDFstate and the data of the import before are then
// as they were, and nothing is said.
TEST(IdfImportSteps, ProgressIsToldAndAStopLeavesTheBoardAsItWas) {
  RecordingHost host;
  const std::string board = kData + "video_idf.emn";
  std::vector<std::pair<ImportStep, double>> told;
  {
    Document doc;
    IdfData idf;
    const ImportProgress progress([&](ImportStep step, double done) {
      told.emplace_back(step, done);
      return true;
    });
    EXPECT_TRUE(StartIdfImport(doc, idf, board, progress).read);
  }
  ASSERT_GE(told.size(), 4u);
  EXPECT_EQ(told.front().first, ImportStep::Reading);
  EXPECT_EQ(told.back(), std::make_pair(ImportStep::Preparing, 1.0));
  for (std::size_t i = 1; i < told.size(); ++i) {
    if (told[i].first == told[i - 1].first && told[i].first == ImportStep::Preparing) {
      EXPECT_GE(told[i].second, told[i - 1].second) << "report " << i;
    }
  }

  for (std::size_t stopAt = 0; stopAt < told.size(); ++stopAt) {
    SCOPED_TRACE("stopped at report " + std::to_string(stopAt));
    Document doc;
    ExistingBoard(doc);
    IdfData idf;
    std::size_t reports = 0;
    const ImportProgress progress([&](ImportStep, double) { return reports++ < stopAt; });
    const IdfImportStart start = StartIdfImport(doc, idf, board, progress);
    EXPECT_TRUE(start.stopped);
    EXPECT_FALSE(start.read);
    EXPECT_TRUE(start.messages.empty());
    EXPECT_EQ(doc.Settings.IDFstate, 3);
    EXPECT_EQ(doc.LayerCount(), 2);
    EXPECT_EQ(doc.BoardArtworks.size(), 1u);
    EXPECT_EQ(idf.PlacementCount(), 0);
    EXPECT_TRUE(idf.IdfOutlineX.empty());
  }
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

// The view of the undo history's follower: no button held.
class ViewAtRest : public EditActivity {
 public:
  bool EditUnderWay() const override { return false; }
  bool TouchUnderWay() const override { return false; }
};

// The whole import, from the file to the board built, is one undo step: Undo brings
// back the board from before it, not an emptied board or half an import.
TEST(IdfImportSteps, OneUndoStepUndoesTheWholeImport) {
  RecordingHost host;
  TempDir dir;
  Document doc;
  doc.WorkFolder = dir.path().string() + "/";
  ExistingBoard(doc);
  const ViewAtRest view;
  const ChangeFollowers followers = FollowModelChanges(doc, view, nullptr);
  doc.Changes.Commit(Change::Settings);
  ASSERT_EQ(doc.Undo.Counter(), 1);

  IdfData idf;
  ASSERT_TRUE(StartIdfImport(doc, idf, kData + "video_idf.emn").hasOutline);
  LoadIdfImport(doc, idf);
  EnvSettings env;
  RecordingDialogServices services(doc);
  RunBoardCommand(doc, &idf, env, services, [&](BoardForm& form) { return ConfirmBoardForm(form, services); });
  ASSERT_EQ(PartsOf(doc), 189);
  EXPECT_EQ(doc.Undo.Counter(), 2);

  Messages messages;
  doc.Undo.Undo(doc, messages);
  EXPECT_EQ(doc.LayerCount(), 2);
  EXPECT_EQ(PartsOf(doc), 0);
  EXPECT_EQ(doc.Settings.IDFstate, 3);
  doc.Undo.Redo(doc, messages);
  EXPECT_EQ(PartsOf(doc), 189);
}

}  // namespace
