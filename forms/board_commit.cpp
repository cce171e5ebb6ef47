#include "forms/board_commit.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "shell/calculation_trigger.h"
#include "shell/env_settings.h"
#include "forms/dialog_services.h"
#include "forms/field_checks.h"
#include "forms/idf_import.h"
#include "model/document.h"
#include "model/layer.h"
#include "model/number_format.h"
#include "run/board_setup.h"
#include "run/layer_stack.h"

namespace {

// The enclosure of a new board size: 15 mm around it, 30 mm high, 2 mm walls.
// Only a board that is new or changed its size gets it: the dialog does not show the
// enclosure, so an OK that leaves the size as it was leaves the enclosure the user set.
void FitEnclosure(BoardSettings& s) {
  s.Case_BD = 2;
  s.Case_OZ = 15;
  s.Case_OX = 15;
  s.Case_OY = 15;
  s.Case_DX = s.Dialog_LayerDX + 30;
  s.Case_DY = s.Dialog_LayerDY + 30;
  s.Case_DZ = 30;
}

// A new layer count; the title and user name of a board the user already has stay
// (an untitled board's title follows its count).
void ChangeLayerCount(Document& doc, int layers, const std::string& userName) {
  BoardSettings& s = doc.Settings;
  const int before = doc.LayerCount();
  const std::string title = s.Title, user = s.UserName;
  const bool keep = before > 0;
  const bool untitled = title == UntitledTitle(before);
  NewBoard(doc, layers, userName);
  if (keep) {
    s.UserName = user;
    if (!untitled) s.Title = title;
  }
}

void RefreshArtwork(Document& doc, DialogServices& services) {
  bool any = false;
  for (const auto& layer : doc.Layers) {
    if (layer->Artwork && layer->Artwork->HasData()) {
      layer->Artwork->RefreshCoverage(doc);
      any = true;
    }
  }
  for (const auto& artwork : doc.BoardArtworks) {
    if (artwork->HasData()) {
      artwork->RefreshCoverage(doc);
      any = true;
    }
  }
  if (!any) return;
  services.LayoutPanes();
  services.SetProjection();
}

}  // namespace

bool CommitBoardConstitution(Document& doc, const BoardConstitution& board, const std::string& userName,
                             DialogServices& services, IdfImportRoad* idf) {
  const int n = board.layers;
  if (n < 1 || static_cast<int>(board.thicknesses.size()) != 2 * n - 1 || static_cast<int>(board.coverages.size()) != n)
    return false;
  BoardSettings& s = doc.Settings;
  const bool newSize = doc.LayerCount() == 0 || board.sizeX != s.Dialog_LayerDX || board.sizeY != s.Dialog_LayerDY;
  s.Dialog_LayerDX = board.sizeX;
  s.Dialog_LayerDY = board.sizeY;
  // The coarse grid follows the grid width only when that was changed: a project may
  // hold another ratio, which an OK that changed nothing keeps.
  if (board.gridWidth != s.GridSize1) s.GridSize2 = 5 * board.gridWidth;
  s.GridSize1 = board.gridWidth;
  s.MeshWidth = board.meshSize;
  if (newSize) FitEnclosure(s);
  if (doc.LayerCount() != n) ChangeLayerCount(doc, n, userName);
  UpdateLayerStack(doc, &board.thicknesses, &board.coverages);
  if (idf) {
    Messages messages;
    if (idf->BuildBoard(messages)) services.ShowMessages(messages);
  }
  RefreshArtwork(doc, services);
  return true;
}

std::optional<FieldRefusal> CheckBoardForm(const BoardForm& form) {
  using namespace board_ids;
  // The totals the band fields are worked out from: a total that does not read is named
  // by its own label, not by the bands it gave. An IDF board's thickness is its file's.
  // The board and its base layer are as thick as a layer may be at most. A thickness the
  // bands made (the user typed a band) is theirs: the band is named.
  std::vector<TypedField> totals = {{kBaseThickness, {{"$BSLYTHC"}, FieldKind::Size}}};
  if (form.form.Typed(kThickness)) totals.insert(totals.begin(), {kThickness, {{"$THICK"}, FieldKind::Size}});
  if (auto refused = FirstRefusedInUse(form.form, totals)) return refused;
  std::vector<TypedField> fields = {
      TableField(kSizeX, BoardValueRows(), &BoardSettings::Dialog_LayerDX),
      TableField(kSizeY, BoardValueRows(), &BoardSettings::Dialog_LayerDY),
      TableField(kMeshSize, BoardValueRows(), &BoardSettings::MeshWidth),
      // The drawing grid's width: no calculation reads it.
      {kGridWidth, {{"$GRIDWIDTH"}, FieldKind::AboveZero}},
  };
  std::vector<TypedField> ratios;
  for (int k = 0; k < 2 * form.Layers() - 1; ++k) {
    const std::string layer = "L" + std::to_string(k / 2 + 1);
    const FieldLabel thickness = FieldLabel::Keyed(k % 2 == 0 ? "$WIRETHICKOF" : "$INSTHICKBELOW", {layer});

    const auto kindOf = [](double CObjLayer::*member) { return TableRule(LayerValueRows(), member).kind; };
    fields.push_back(
        {kThicknessEdit + k, {thickness, kindOf(k % 2 == 0 ? &CObjLayer::WidthHaisenZ : &CObjLayer::WidthZetuenZ)}});
    if (k % 2 == 0) ratios.push_back({kCoverageEdit + k, {{layer, "$WRPTNCVRG"}, kindOf(&CObjLayer::BaseCuRatio)}});
  }
  // A total below the wiring alone would leave the insulation a negative share: the
  // total is what was typed, so it is the total that is named.
  const FieldLabel thickness{"$THICK"};
  const ControlState total = form.form.State(kThickness);
  if (total.enabled && form.form.Typed(kThickness) && form.Layers() > 1 &&
      form.form.Real(kThickness) < form.WiringTotal()) {
    return FieldRefusal{kThickness, LabelledMessage(thickness, UiMessage::Key("$THICKBELOWWIRING",
                                                                              {FormatText("%g", form.WiringTotal())}))};
  }
  if (auto refused = FirstRefused(form.form, fields)) return refused;
  if (auto refused = FirstRefused(form.form, ratios)) return refused;
  // The board is made of its layers: OK takes no total other than the one they make.
  const double shown = form.form.Real(kThickness), made = form.BandTotal();
  if (std::fabs(shown - made) > 1e-9 * std::max(1.0, std::fabs(made))) {
    return FieldRefusal{kThickness,
                        LabelledMessage(thickness, UiMessage::Key("$THICKNOTLAYERS", {FormatText("%g", made)}))};
  }
  return std::nullopt;
}

namespace {

BoardDialogEnd CommitBoardForm(BoardForm& form, DialogServices& services) {
  const auto board = form.Constitution();
  if (!board || !CommitBoardConstitution(form.doc(), *board, form.env().USERNAME, services, form.idf()))
    return BoardDialogEnd::Cancel;
  return BoardDialogEnd::Ok;
}

}  // namespace

BoardDialogEnd ConfirmBoardForm(BoardForm& form, DialogServices& services) {
  if (const auto refused = CheckBoardForm(form)) {
    services.ShowMessage(refused->message);
    return BoardDialogEnd::Refused;
  }
  return CommitBoardForm(form, services);
}

BoardDialogEnd RequestWiringData(BoardForm& form, DialogServices& services) {
  form.doc().AutoSize = form.form.Checked(board_ids::kAutoSize) ? 1 : 0;
  const BoardDialogEnd confirmed = ConfirmBoardForm(form, services);
  if (confirmed != BoardDialogEnd::Ok) return confirmed == BoardDialogEnd::Refused ? confirmed : BoardDialogEnd::Cancel;
  services.SetProjection();
  return BoardDialogEnd::WiringData;
}

BoardDialogEnd RequestIdfImport() { return BoardDialogEnd::Import; }

BoardCommandNext RunBoardCommand(Document& doc, IdfImportRoad* idf, const EnvSettings& env, DialogServices& services,
                                 const std::function<BoardDialogEnd(BoardForm&)>& show, bool wiringData) {
  std::optional<CalculationTrigger::Suspend> suspended(std::in_place, doc);
  BoardForm form(doc, env, idf);
  form.Init();
  form.form.SetChecked(board_ids::kAutoSize, doc.AutoSize != 0);
  form.form.Enable(board_ids::kImport, idf != nullptr);
  form.form.Enable(board_ids::kWiringData, wiringData);

  BoardDialogEnd end;
  const bool atOnce = idf && idf->BatchImportPending();
  if (idf) idf->BoardDialogOpens();
  if (atOnce) {
    // The command-line IDF import waits for this board: nobody is there to press OK,
    // nor to correct a field, so the board is built from what the import gave.
    end = CommitBoardForm(form, services);
  } else {
    end = show(form);
  }
  if (end == BoardDialogEnd::Refused) end = BoardDialogEnd::Cancel;

  if (end == BoardDialogEnd::WiringData) {
    suspended.reset();
    services.Commit(Change::Display);
    return BoardCommandNext::WiringData;
  }
  if (end == BoardDialogEnd::Import) return BoardCommandNext::IdfBoardFile;
  if (end != BoardDialogEnd::Cancel) {
    doc.Settings.isDoneInit = 1;
    services.SetProjection();
    services.SetStandardView(0);
    services.RepaintControlStrip();
    services.Commit(Change::Layers | Change::Settings);
  }
  return BoardCommandNext::Nothing;
}
