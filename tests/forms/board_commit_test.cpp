// The commit of the board size and constitution dialog and the command around it, as
// model operations: what a commit keeps and changes, on a fresh board and on a
// populated example, what it saves, and that it is one undo step.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "shell/env_settings.h"
#include "shell/calculation_trigger.h"
#include "shell/change_followers.h"
#include "forms/board_commit.h"
#include "forms/idf_import.h"
#include "model/document.h"
#include "import/idf_data.h"
#include "model/project_file.h"
#include "run/layer_stack.h"
#include "run/mesh_grid.h"
#include "tests/support/built_in_texts.h"
#include "tests/support/recording_dialog_services.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"
#include "tests/support/project_files.h"

using namespace board_ids;

namespace {

// A board of n layers as the dialog would commit it: 35 μm copper, 1.6 mm in all.
BoardConstitution Board(int n, double x = 120, double y = 80) {
  BoardConstitution b;
  b.sizeX = x;
  b.sizeY = y;
  b.gridWidth = 0.5;
  b.meshSize = 2;
  b.layers = n;
  for (int j = 0; j < n; ++j) {
    b.thicknesses.push_back(0.035);
    if (j + 1 < n) b.thicknesses.push_back((1.6 - n * 0.035) / (n - 1));
    b.coverages.push_back(10.0 * (j + 1));
  }
  return b;
}

// The value of `key` in the [MAIN] section of a project text.
std::string MainValue(const std::string& text, const std::string& key) {
  std::size_t at = text.find("\n        " + key + " ");
  if (at == std::string::npos) return "(missing)";
  at = text.find("=", at) + 1;
  const std::size_t end = text.find('\n', at);
  std::string value = text.substr(at, end - at);
  value.erase(0, value.find_first_not_of(' '));
  value.erase(value.find_last_not_of(" \r") + 1);
  return value;
}

// Long names of the objects of each layer.
std::vector<std::vector<std::string>> NamesByLayer(const Document& doc) {
  std::vector<std::vector<std::string>> names;
  for (const auto& layer : doc.Layers) {
    names.emplace_back();
    for (const auto& object : layer->Objects)
      if (!object->HasTag(tags::kWiringArea) && !object->HasTag(tags::kInsulation))
        names.back().push_back(object->LongName);
  }
  return names;
}

// The frame's followers of a change with a board view where nothing is held: the real
// grid and a calculation that is never asked for outside result mode.
class FrameLikeFollowers : public EditActivity, public BusyIndicator {
 public:
  bool EditUnderWay() const override { return false; }
  bool TouchUnderWay() const override { return false; }
  void BeginBusy() override {}
  void EndBusy() override {}

  Messages said;  // what the grid builds said
};

class BoardCommitTest : public ::testing::Test {
 protected:
  BoardCommitTest() { env.USERNAME = "tester"; }

  void LoadExample() {
    ASSERT_TRUE(LoadProjectFile(doc, std::string(KALVO_SOURCE_DIR) + "/examples/four_layer.kalvo"));
  }

  RecordingHost host;
  EnvSettings env;
  Document doc;
  RecordingDialogServices services{doc};
  TempDir dir;
};

}  // namespace

TEST_F(BoardCommitTest, AFreshBoardGetsItsLayersAndTheEnclosureAroundIt) {
  for (int n : {1, 2, 4, 8, 16}) {
    Document fresh;
    fresh.Settings.Case_DX = 999;  // an enclosure set before is fitted to the board
    ASSERT_TRUE(CommitBoardConstitution(fresh, Board(n), "tester", services));
    ASSERT_EQ(fresh.LayerCount(), n);
    EXPECT_EQ(fresh.Settings.Dialog_LayerNum, n);
    double z = 0;
    for (int j = 0; j < n; ++j) {
      const CObjLayer& layer = *fresh.Layers[j];
      EXPECT_EQ(layer.LayerName, "L" + std::to_string(j + 1));
      EXPECT_EQ(layer.WidthHaisenZ, 0.035);
      EXPECT_DOUBLE_EQ(layer.PositionZmax, z);
      EXPECT_EQ(layer.BaseCuRatio, 10.0 * (j + 1));
      EXPECT_EQ(layer.Objects.front()->TypeTag, tags::kWiringArea);  // the base wiring area
      z -= layer.WidthHaisenZ + layer.WidthZetuenZ;
    }
    EXPECT_NEAR(-z, n == 1 ? 0.035 : 1.6, 1e-12) << n;  // one layer has no insulation
    EXPECT_EQ(fresh.Layers.back()->WidthZetuenZ, 0);

    const std::string path = (dir / ("fresh" + std::to_string(n) + ".kalvo")).string();
    ASSERT_TRUE(SaveProjectFile(fresh, path));
    const std::string text = TempDir::Read(path);
    const std::map<std::string, std::string> expected = {
        {"Case_DX", "150"},   {"Case_DY", "110"}, {"Case_DZ", "30"},         {"Case_BD", "2"},
        {"Case_OX", "15"},    {"Case_OY", "15"},  {"Case_OZ", "15"},         {"GridSize1", "0.5"},
        {"GridSize2", "2.5"}, {"MeshWidth", "2"}, {"Dialog_LayerDX", "120"}, {"Dialog_LayerNum", std::to_string(n)}};
    for (const auto& [key, value] : expected) EXPECT_EQ(MainValue(text, key), value) << key << ", " << n << " layers";
  }
}

TEST_F(BoardCommitTest, APopulatedBoardKeepsWhatTheFirstAndLastLayerHold) {
  LoadExample();
  const auto before = NamesByLayer(doc);
  ASSERT_EQ(before.size(), 4u);
  ASSERT_FALSE(before.front().empty());
  ASSERT_FALSE(before.back().empty());
  const std::string title = doc.Settings.Title;
  for (int n : {1, 2, 4, 8, 16}) {
    LoadExample();
    std::vector<CPartObj*> first;
    for (const auto& object : doc.Layers.front()->Objects) first.push_back(object.get());
    CPartObj* lastPart = nullptr;
    for (const auto& object : doc.Layers.back()->Objects)
      if (object->HasTag(tags::kPart)) lastPart = object.get();
    ASSERT_NE(lastPart, nullptr);

    ASSERT_TRUE(CommitBoardConstitution(doc, Board(n), "someone else", services));
    ASSERT_EQ(doc.LayerCount(), n);
    const auto after = NamesByLayer(doc);
    EXPECT_EQ(after.front(), before.front()) << n;
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(doc.Layers.front()->Objects[i].get(), first[i]);
    if (n >= 2) {
      EXPECT_EQ(after.back(), before.back()) << n;
      // The last layer's part hangs below the new bottom copper.
      const CObjLayer& last = *doc.Layers.back();
      EXPECT_DOUBLE_EQ(lastPart->PositionZ + lastPart->WidthZ, last.PositionZmax - last.WidthHaisenZ);
    }
    if (n == 4) {
      EXPECT_EQ(after, before);  // the same count keeps every layer and object
    }
    // New layers come in behind the first one.
    for (int j = 1; j <= n - 4; ++j) EXPECT_TRUE(after[j].empty()) << "new layer " << j;
    EXPECT_EQ(doc.Settings.Title, title);  // the project keeps its name
    EXPECT_NE(doc.Settings.UserName, "someone else");
    EXPECT_EQ(doc.Settings.Case_DX, 150);
  }
}

TEST_F(BoardCommitTest, AnUntitledBoardIsRenamedByItsNewCount) {
  const BuiltInTexts builtIn;
  ASSERT_TRUE(CommitBoardConstitution(doc, Board(4), "tester", services));
  EXPECT_EQ(doc.Settings.Title, "Untitled(4layerboard)");
  ASSERT_TRUE(CommitBoardConstitution(doc, Board(6), "tester", services));
  EXPECT_EQ(doc.Settings.Title, "Untitled(6layerboard)");
}

TEST_F(BoardCommitTest, ACommitThatDoesNotFitChangesNothing) {
  LoadExample();
  const std::string text = ProjectText(doc);
  BoardConstitution bad = Board(4);
  bad.thicknesses.pop_back();
  EXPECT_FALSE(CommitBoardConstitution(doc, bad, "tester", services));
  EXPECT_FALSE(CommitBoardConstitution(doc, Board(0), "tester", services));
  EXPECT_EQ(ProjectText(doc), text);
}

TEST_F(BoardCommitTest, TheCommandSetsUpTheBoardOnOkAndNothingOnCancel) {
  doc.Settings.DrawResult = 1;
  doc.AutoRecalc = 1;
  int shown = 0;
  RunBoardCommand(doc, nullptr, env, services, [&](BoardForm& form) {
    ++shown;
    EXPECT_EQ(doc.Settings.DrawResult, 0);  // no results while the dialog is up
    EXPECT_EQ(form.Layers(), 4);
    return BoardDialogEnd::Cancel;
  });
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(doc.LayerCount(), 0);
  EXPECT_TRUE(services.calls.empty());
  EXPECT_EQ(doc.Settings.DrawResult, 1);  // back after the dialog
  EXPECT_EQ(doc.AutoRecalc, 1);

  RunBoardCommand(doc, nullptr, env, services, [&](BoardForm& form) {
    form.form.TypeText(kSizeX, "80");
    form.form.TypeText(kSizeY, "60");
    form.OnSizeChanged();
    return ConfirmBoardForm(form, services);
  });
  EXPECT_EQ(doc.LayerCount(), 4);
  EXPECT_EQ(doc.Settings.isDoneInit, 1);
  EXPECT_EQ(doc.Settings.MeshWidth, 2);
  EXPECT_EQ(doc.Settings.GridSize1, 0.5);
  EXPECT_EQ(services.calls, (std::vector<std::string>{"projection", "view0", "strip", "commit Layers|Settings"}));
  EXPECT_EQ(doc.Settings.DrawResult, 1);
}

TEST_F(BoardCommitTest, TheCommandIsOneUndoStep) {
  FrameLikeFollowers frame;
  const ChangeFollowers followers = FollowModelChanges(doc, frame, [](const Messages&) {});
  const CalculationTrigger trigger(
      doc, frame, frame, [&frame](const Messages& said) { frame.said.Append(said); }, [] { return RunOptions(); });
  doc.WorkFolder = dir.path().string();
  DialogServices real(doc);
  LoadExample();
  Messages said;
  doc.Undo.TakeSnapshot(doc, said);
  const int before = doc.Undo.Counter();
  const std::string text = ProjectText(doc);

  RunBoardCommand(doc, nullptr, env, real, [&](BoardForm& form) {
    form.form.SetSelection(kLayerCount, 6);  // "8"
    form.OnLayerCountChanged();
    return ConfirmBoardForm(form, real);
  });
  ASSERT_EQ(doc.LayerCount(), 8);
  EXPECT_EQ(doc.Undo.Counter(), before + 1);
  EXPECT_FALSE(doc.MeshX.empty());  // the grid follows the new board

  doc.Undo.Undo(doc, said);
  EXPECT_EQ(doc.LayerCount(), 4);
  EXPECT_EQ(ProjectText(doc), text);
}

TEST_F(BoardCommitTest, ImportAndWiringDataEndTheDialogForTheirOwnDialogs) {
  const BoardCommandNext none = RunBoardCommand(doc, nullptr, env, services, [&](BoardForm& form) {
    EXPECT_FALSE(form.form.State(kImport).enabled);  // no IDF import in this program yet
    EXPECT_FALSE(form.form.State(kWiringData).enabled);
    return BoardDialogEnd::Cancel;
  });
  EXPECT_EQ(none, BoardCommandNext::Nothing);
  IdfData idf;
  IdfImportRoad road(doc, idf);
  const auto import = [&](BoardForm& form) {
    EXPECT_TRUE(form.form.State(kImport).enabled);
    return RequestIdfImport();
  };
  EXPECT_EQ(RunBoardCommand(doc, &road, env, services, import), BoardCommandNext::IdfBoardFile);
  EXPECT_EQ(doc.LayerCount(), 0);       // nothing committed
  EXPECT_EQ(doc.Settings.IDFstate, 0);  // nor anything read before a file is chosen
  EXPECT_TRUE(services.calls.empty());

  const auto wiring = [&](BoardForm& form) {
    EXPECT_TRUE(form.form.State(kWiringData).enabled);
    form.form.SetChecked(kAutoSize, true);
    return RequestWiringData(form, services);
  };
  EXPECT_EQ(RunBoardCommand(doc, nullptr, env, services, wiring, true), BoardCommandNext::WiringData);
  EXPECT_EQ(doc.LayerCount(), 4);  // committed first
  EXPECT_EQ(doc.AutoSize, 1);
  EXPECT_EQ(services.calls, (std::vector<std::string>{"projection", "commit Display"}));
}

TEST_F(BoardCommitTest, AFieldThatDoesNotReadIsRefusedAndTheBoardKept) {
  LoadExample();
  const std::string text = ProjectText(doc);
  const struct {
    int field;
    const char* typed;
  } cases[] = {
      {kSizeX, "abc"},
      {kSizeY, "0"},
      {kMeshSize, ""},
      {kGridWidth, "-1"},
      {kThicknessEdit + 0, "x"},
      {kThicknessEdit + 1, "-1"},
      {kCoverageEdit + 2, "120"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " in field " + std::to_string(c.field));
    services.messages.clear();
    BoardDialogEnd end = BoardDialogEnd::Ok;
    RunBoardCommand(doc, nullptr, env, services, [&](BoardForm& form) {
      form.form.TypeText(c.field, c.typed);
      const auto refused = CheckBoardForm(form);
      EXPECT_TRUE(refused && refused->field == c.field);
      end = ConfirmBoardForm(form, services);
      EXPECT_EQ(RequestWiringData(form, services), BoardDialogEnd::Refused);
      return end;
    });
    EXPECT_EQ(end, BoardDialogEnd::Refused);
    EXPECT_EQ(services.messages.size(), 2u);
    EXPECT_EQ(ProjectText(doc), text);
  }
}

// The total shown and the board made agree at every step: a typed total is shared by
// the insulation, an edited band moves the total, and a total the layers cannot make is
// refused by the Thickness label with the board kept.
TEST_F(BoardCommitTest, TheThicknessShownIsTheBoardMade) {
  LoadExample();
  const auto boardThickness = [&] {
    const CObjLayer& last = *doc.Layers.back();
    return doc.Layers.front()->PositionZmax - (last.PositionZmax - last.WidthHaisenZ);
  };
  const auto commit = [&](const std::function<void(BoardForm&)>& edit) {
    std::string shown;
    const BoardCommandNext next = RunBoardCommand(doc, nullptr, env, services, [&](BoardForm& form) {
      edit(form);
      shown = form.form.Text(kThickness);
      return ConfirmBoardForm(form, services);
    });
    EXPECT_EQ(next, BoardCommandNext::Nothing);
    return shown;
  };

  EXPECT_EQ(commit([](BoardForm& form) {
              form.form.TypeText(kThickness, "1.6");
              form.OnThicknessChanged();
            }),
            "1.6");
  EXPECT_NEAR(boardThickness(), 1.6, 1e-12);

  // An insulation band made thinner: the total follows before OK.
  const std::string shown = commit([](BoardForm& form) {
    form.form.TypeText(kThicknessEdit + 1, "0.1");
    form.OnBandChanged();
  });
  EXPECT_EQ(shown, FormatNumber(boardThickness(), kLengthStyle));
  EXPECT_LT(boardThickness(), 1.6);

  // A total below the wiring alone: named by its label, nothing made.
  const std::string text = ProjectText(doc);
  services.messages.clear();
  RunBoardCommand(doc, nullptr, env, services, [&](BoardForm& form) {
    form.form.TypeText(kThickness, "0.05");
    form.OnThicknessChanged();
    const auto refused = CheckBoardForm(form);
    EXPECT_TRUE(refused && refused->field == kThickness);
    return ConfirmBoardForm(form, services);
  });
  EXPECT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(ProjectText(doc), text);
}

// The dialog shows neither the enclosure nor anything but the board's size and stack:
// an OK, or the wiring data button, that changed nothing leaves the saved project as it
// was, the enclosure the user set included, on every example board. A board given
// another size gets the enclosure fitted around it.
TEST_F(BoardCommitTest, AnOkThatChangesNothingLeavesTheProjectAsItWas) {
  const auto setEnclosure = [](BoardSettings& s) {
    s.Case_Use = 1;
    s.Case_DX = 160, s.Case_DY = 140, s.Case_DZ = 40, s.Case_BD = 3;
    s.Case_OX = 30, s.Case_OY = 30, s.Case_OZ = 20;
  };
  const std::function<BoardDialogEnd(BoardForm&)> ends[] = {
      [&](BoardForm& form) { return ConfirmBoardForm(form, services); },
      [&](BoardForm& form) { return RequestWiringData(form, services); },
      [](BoardForm&) { return BoardDialogEnd::Cancel; },
  };
  const BuiltInTexts builtIn;
  for (const char* example : {"four_layer", "enclosure", "imported_copper", "one_part"}) {
    SCOPED_TRACE(example);
    ASSERT_TRUE(LoadProjectFile(doc, std::string(KALVO_SOURCE_DIR) + "/examples/" + example + ".kalvo"));
    UpdateLayerStack(doc);  // as the program does once a project is loaded
    setEnclosure(doc.Settings);
    doc.Settings.GridSize2 = 4;  // a coarse grid of another ratio than the dialog makes
    const std::string before = ProjectText(doc);
    for (const auto& end : ends) {
      RunBoardCommand(doc, nullptr, env, services, end, true);
      EXPECT_EQ(ProjectText(doc), before);
    }
  }

  setEnclosure(doc.Settings);
  RunBoardCommand(doc, nullptr, env, services, [&](BoardForm& form) {
    form.form.TypeText(kSizeX, "70");
    return ConfirmBoardForm(form, services);
  });
  const BoardSettings& s = doc.Settings;
  EXPECT_EQ(std::vector<double>({s.Case_DX, s.Case_DY, s.Case_DZ, s.Case_BD, s.Case_OX, s.Case_OY, s.Case_OZ}),
            std::vector<double>({100, 70, 30, 2, 15, 15, 15}));
}
