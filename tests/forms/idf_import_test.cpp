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
    IdfImportRoad road(doc, idf);
    const IdfImportStart start = road.Open(board.string());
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
  IdfImportRoad road(doc, idf);
  const IdfImportStart start = road.Open((dir / "B.EMN").string());
  EXPECT_TRUE(start.read);
  EXPECT_TRUE(start.hasOutline);
  EXPECT_EQ(idf.IdfLibraryPath, (dir / "B.emp").string());
  EXPECT_EQ(idf.PlacementCount(), 90);
  EXPECT_EQ(doc.Settings.IDFstate, 1);
  // Nothing of the board changed yet.
  EXPECT_EQ(doc.LayerCount(), 2);
  EXPECT_EQ(doc.BoardArtworks.size(), 1u);
  EXPECT_EQ(doc.Settings.IDFAllOfsX, 7);
  EXPECT_TRUE(start.messages.empty());

  // Without its library file: one message; the outline can still be loaded.
  fs::remove(dir / "B.emp");
  const IdfImportStart alone = road.Open((dir / "B.EMN").string());
  EXPECT_TRUE(alone.read && alone.hasOutline);
  EXPECT_TRUE(idf.IdfLibraryPath.empty());
  EXPECT_EQ(idf.PlacementCount(), 0);
  ASSERT_EQ(alone.messages.size(), 1u);
  EXPECT_NE(alone.messages[0].text.find("no library file beside"), std::string::npos);

  // A ".brd" board file finds its ".lib" library file when there is no ".pro".
  fs::copy_file(kData + "StickHub_idf.emn", dir / "C.brd");
  fs::copy_file(kData + "StickHub_idf.emp", dir / "C.lib");
  const IdfImportStart brd = road.Open((dir / "C.brd").string());
  EXPECT_TRUE(brd.read && brd.hasOutline);
  EXPECT_EQ(idf.IdfLibraryPath, (dir / "C.lib").string());
  EXPECT_EQ(idf.PlacementCount(), 90);
  EXPECT_TRUE(brd.messages.empty()) << brd.messages.Texts().front();
  fs::remove(dir / "C.lib");
  const IdfImportStart brdAlone = road.Open((dir / "C.brd").string());
  ASSERT_EQ(brdAlone.messages.size(), 1u);
  EXPECT_NE(brdAlone.messages[0].text.find("no library file beside " + (dir / "C.brd").string() + " (.pro, .lib)"),
            std::string::npos)
      << brdAlone.messages[0].text;

  const IdfImportStart none = road.Open((dir / "none.emn").string());
  EXPECT_FALSE(none.read);
  EXPECT_EQ(none.messages.Texts(),
            std::vector<std::string>{"Cannot read the IDF board file " + (dir / "none.emn").string()});
}

// Files that hold no board are refused with the reason, and the board stays as it
// was: a panel file, and a board outline section without its outline loop 0.
TEST(IdfImportSteps, FilesWithoutABoardAreRefusedWithTheirReason) {
  RecordingHost host;
  const BuiltInTexts builtIn;
  TempDir dir;
  const struct {
    const char* file;
    std::string text, told;
  } cases[] = {
      {"panel.emn",
       ".HEADER\nPANEL_FILE 3.0 \"t\" 2026/01/01.00:00:00 1\np MM\n.END_HEADER\n"
       ".PANEL_OUTLINE\n1.6\n0 0 0 0\n0 200 0 0\n0 200 100 0\n0 0 100 0\n0 0 0 0\n.END_PANEL_OUTLINE\n"
       ".BOARD_PLACEMENT\nb.emn x B1\n10 10 0 0 TOP PLACED\n.END_BOARD_PLACEMENT\n",
       " is an IDF panel file (line 2: PANEL_FILE 3.0 t 2026/01/01.00:00:00 1): it places boards on a panel and holds "
       "no board of its own, so it was not imported."},
      {"cutouts.emn",
       ".HEADER\nBOARD_FILE 3.0 \"t\" 2026/01/01.00:00:00 1\nb MM\n.END_HEADER\n"
       ".BOARD_OUTLINE\n1.6\n1 5 5 0\n1 5 10 0\n1 10 10 0\n1 5 5 0\n2 20 20 0\n2 22 20 360\n.END_BOARD_OUTLINE\n",
       ": the board outline section (line 5, loops 1, 2) has no loop 0, the board's own outline, so no board can be "
       "built of the file and it was not imported."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    Document doc;
    ExistingBoard(doc);
    IdfData idf;
    IdfImportRoad road(doc, idf);
    const IdfImportStart start = road.Open(dir.Write(c.file, c.text).string());
    EXPECT_FALSE(start.read);
    const std::vector<std::string> errors = start.messages.Texts(MessageKind::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind((dir / c.file).string() + c.told, 0), 0u) << errors[0];
    EXPECT_EQ(doc.Settings.IDFstate, 3);
    EXPECT_EQ(doc.LayerCount(), 2);
  }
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
    EXPECT_TRUE(IdfImportRoad(doc, idf).Open(board, progress).read);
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
    const IdfImportStart start = IdfImportRoad(doc, idf).Open(board, progress);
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
  const IdfImportStart start =
      IdfImportRoad(doc, idf).OpenDrop(PlanIdfDrop({kData + "video_idf.emp", kData + "video_idf.emn"}));
  EXPECT_TRUE(start.hasOutline);
  EXPECT_EQ(idf.PlacementCount(), 189);
  EXPECT_EQ(idf.LibraryCount(), 32);
  EXPECT_EQ(idf.IdfBoardPath, kData + "video_idf.emn");
  EXPECT_EQ(idf.IdfLibraryPath, kData + "video_idf.emp");
  EXPECT_TRUE(start.messages.empty());
}

// The road walked as the windows walk it, from the board as it was: every step goes to
// its IDFstate, and the board dialog that builds the board opens once per import,
// whether the windows open it after Load or the user opens it first.
TEST(IdfImportSteps, TheRoadWalksItsStatesAndOpensTheBoardDialogOnce) {
  RecordingHost host;
  const struct {
    const char* name;
    int before;  // the board's IDFstate before (3: built from an earlier import)
    std::vector<std::string> steps;
    std::vector<int> states;  // IDFstate after each step
    int dialogs;              // board dialogs shown once the import was opened
    int layers;               // the board's layers at the end (2: as it was)
    int parts;
  } walks[] = {
      {"from the board dialog's Import", 0, {"import", "open", "load", "posted", "posted"}, {0, 1, 2, 3, 3}, 1, 4, 90},
      {"cancelled in the options", 3, {"import", "open", "cancel"}, {3, 1, 3}, 0, 2, 0},
      {"a file that cannot be read", 3, {"unreadable"}, {3}, 0, 2, 0},
      {"the user opens the board dialog first", 0, {"open", "load", "size", "posted"}, {1, 2, 3, 3}, 1, 4, 90},
      {"its board dialog cancelled, then opened again by the user",
       3,
       {"open", "load", "posted cancel", "posted", "size"},
       {1, 2, 2, 2, 3},
       2,
       4,
       90},
      {"opened again after Load, then cancelled", 3, {"open", "load", "open", "cancel"}, {1, 2, 1, 0}, 0, 0, 0},
      {"the command line's", 0, {"open", "batch", "load", "posted"}, {1, 1, 2, 3}, 0, 4, 90},
      {"Load and Cancel without open options", 3, {"load", "cancel"}, {3, 3}, 0, 2, 0},
  };
  for (const auto& walk : walks) {
    SCOPED_TRACE(walk.name);
    Document doc;
    ExistingBoard(doc);
    doc.Settings.IDFstate = walk.before;
    IdfData idf;
    IdfImportRoad road(doc, idf);
    EnvSettings env;
    RecordingDialogServices services(doc);
    int dialogs = 0;
    bool opened = false;
    const auto boardCommand = [&](BoardDialogEnd answer) {
      return RunBoardCommand(doc, &road, env, services, [&](BoardForm& form) {
        dialogs += opened;
        if (answer == BoardDialogEnd::Ok) return ConfirmBoardForm(form, services);
        return answer == BoardDialogEnd::Import ? RequestIdfImport() : answer;
      });
    };
    for (std::size_t k = 0; k < walk.steps.size(); ++k) {
      const std::string& step = walk.steps[k];
      if (step == "import") {
        EXPECT_EQ(boardCommand(BoardDialogEnd::Import), BoardCommandNext::IdfBoardFile);
      } else if (step == "open") {
        opened = true;
        EXPECT_TRUE(road.Open(kData + "StickHub_idf.emn").read);
      } else if (step == "unreadable") {
        EXPECT_FALSE(road.Open(kData + "none.emn").read);
      } else if (step == "load") {
        road.Load();
      } else if (step == "cancel") {
        road.Cancel();
      } else if (step == "batch") {
        road.SetBatchImportPending();
      } else if (step == "size") {  // the user's Size and Constitution command, OK
        boardCommand(BoardDialogEnd::Ok);
      } else if (step == "posted" || step == "posted cancel") {  // what the windows do after Load
        if (road.BoardDialogDue()) boardCommand(step == "posted" ? BoardDialogEnd::Ok : BoardDialogEnd::Cancel);
      }
      EXPECT_EQ(doc.Settings.IDFstate, walk.states[k]) << "after step " << k << ", " << step;
    }
    EXPECT_FALSE(road.BoardDialogDue());
    EXPECT_EQ(dialogs, walk.dialogs);
    EXPECT_EQ(doc.LayerCount(), walk.layers);
    EXPECT_EQ(PartsOf(doc), walk.parts);
    // The old board's artwork stays until Load; the built board has that of its holes.
    EXPECT_EQ(doc.BoardArtworks.size(), walk.layers == 0 ? 0u : 1u);
  }
}

TEST(IdfImportSteps, OptionsLoadAndCancel) {
  RecordingHost host;
  Document doc;
  ExistingBoard(doc);
  IdfData idf;
  IdfImportRoad road(doc, idf);
  ASSERT_TRUE(road.Open(kData + "video_idf.emn").hasOutline);

  FormState form;
  road.FillOptions(form);
  EXPECT_TRUE(form.Checked(idf_ids::kLoadOutline));
  EXPECT_TRUE(form.Checked(idf_ids::kLoadParts));
  EXPECT_TRUE(form.Checked(idf_ids::kDrillAsVias));
  EXPECT_EQ(form.Text(idf_ids::kOffsetX), "-53.594");
  form.SetChecked(idf_ids::kDrillAsVias, false);
  road.ReadOption(idf_ids::kDrillAsVias, form);
  EXPECT_EQ(idf.IdfDrillAsVias, 0);
  EXPECT_EQ(idf.IdfLoadParts, 1);

  road.Cancel();
  EXPECT_EQ(doc.Settings.IDFstate, 3);
  EXPECT_EQ(doc.LayerCount(), 2);
  EXPECT_EQ(doc.BoardArtworks.size(), 1u);

  ASSERT_TRUE(road.Open(kData + "video_idf.emn").read);
  doc.Settings.DrawResult = 1;
  road.Load();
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
  RunBoardCommand(doc, &road, env, services, [&](BoardForm& form) { return ConfirmBoardForm(form, services); });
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
  IdfImportRoad road(doc, idf);
  ASSERT_TRUE(road.Open(kData + "video_idf.emn").hasOutline);
  road.Load();
  EnvSettings env;
  RecordingDialogServices services(doc);
  RunBoardCommand(doc, &road, env, services, [&](BoardForm& form) { return ConfirmBoardForm(form, services); });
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
