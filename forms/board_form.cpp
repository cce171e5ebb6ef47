#include "forms/board_form.h"

#include <algorithm>
#include <cmath>

#include "shell/env_settings.h"
#include "forms/fill_guard.h"
#include "forms/idf_import.h"
#include "model/document.h"
#include "model/text_tokens.h"
#include "model/value_table.h"

using namespace board_ids;

namespace {

// 1, 2, 3, 4, 5 or 10 times the power of ten of v, divided by 100.
double NiceStep(double v) {
  const double k = std::floor(std::log10(v));
  const double a = v / std::pow(10.0, k);
  const double s = a < 1.5 ? 1 : a < 2.5 ? 2 : a < 3.5 ? 3 : a < 4.5 ? 4 : a < 7.5 ? 5 : 10;
  return s * std::pow(10.0, k) / 100;
}

}  // namespace

std::vector<std::string> LayerCountEntries() {
  std::vector<std::string> entries;
  for (int n = 2; n <= 16; ++n) entries.push_back(std::to_string(n));
  return entries;
}

std::optional<MeshSuggestion> SuggestMeshAndGrid(double x, double y) {
  const double m = std::min(x, y);
  if (!(m > 0) || !std::isfinite(m)) return std::nullopt;
  return MeshSuggestion{NiceStep(3 * m), NiceStep(m)};
}

std::optional<std::vector<LayerDefault>> ParseLayerDefaults(const EnvSettings& env, int layers) {
  if (env.DEFAULT_APPLY_EACH == 0 || layers < 1) return std::nullopt;
  std::vector<LayerDefault> table(layers);
  bool applies = false;
  for (const std::string& row : env.DefaultStrs) {
    if (ReadInt(TokenAt(row, 0)) != layers) continue;
    applies = true;
    const int layer = ReadInt(TokenAt(row, 1)) - 1;
    if (layer < 0 || layer >= layers) continue;
    const std::string kind = TokenAt(row, 2);
    const double value = ReadReal(TokenAt(row, 3));
    if (kind == "LDZ") table[layer].wiring = value;
    else if (kind == "RDZ") table[layer].insulation = value;
    else if (kind == "LRT") table[layer].coverage = value;
  }
  if (!applies) return std::nullopt;
  return table;
}

int CoverageSourceLayer(int j, int layers, int oldLayers) {
  const int source = j == layers - 1 ? oldLayers - 1 : (oldLayers >= layers || j < oldLayers - 2) ? j : oldLayers - 2;
  return source >= 0 && source < oldLayers ? source : -1;
}

int BoardDialogHeight(int layers, double dpi) { return static_cast<int>(std::max(40 * (layers + 2), 444) * dpi); }

BoardForm::BoardForm(Document& doc, const EnvSettings& env, IdfImportRoad* idf) : doc_(doc), env_(env), idf_(idf) {}

void BoardForm::Init() {
  FillGuard guard(filling_);
  const BoardSettings& s = doc_.Settings;
  form.SetItems(kLayerCount, LayerCountEntries());
  form.SetNumber(kGridWidth, s.GridSize1, NumberStyle::G4);
  form.SetNumber(kMeshSize, s.MeshWidth, NumberStyle::G4);
  form.SetNumber(kSizeX, s.Dialog_LayerDX, NumberStyle::G4);
  form.SetNumber(kSizeY, s.Dialog_LayerDY, NumberStyle::G4);

  int layers = 0;
  double thickness = s.Dialog_LayerTG;
  if (doc_.Layers.empty()) {
    // The environment file may hold anything here; each layer costs controls.
    layers = std::clamp(env_.DEFAULT_LAYER_NUM, 1, kMaxDefaultLayers);
  } else {
    layers = doc_.LayerCount();
    const CObjLayer& last = *doc_.Layers.back();
    thickness = doc_.Layers.front()->PositionZmax - (last.PositionZmax - last.WidthHaisenZ);
  }
  form.SetNumber(kThickness, thickness, NumberStyle::G4);
  if (s.IDFstate == 2 || s.IDFstate == 3) {
    // The board comes from an IDF import: its outline's extent and thickness, fixed. The
    // thickness is the IDF file's while its board is being built; once built, the board's
    // own, since the file's data is not kept (not in a project read later either).
    form.SetNumber(kSizeX, s.IDFsizeEX - s.IDFsizeSX, kLengthStyle);
    form.SetNumber(kSizeY, s.IDFsizeEY - s.IDFsizeSY, kLengthStyle);
    const bool building = s.IDFstate == 2;
    form.SetNumber(kThickness, building && idf_ ? idf_->data().IdfBoardThickness : thickness, kLengthStyle);
    for (int id : {kSizeX, kSizeY, kThickness}) form.Enable(id, false);
  }
  form.SetNumber(kBaseThickness, s.Dialog_LayerTY, NumberStyle::G4, 1000);

  const auto& entries = form.Items(kLayerCount);
  const auto entry = std::find(entries.begin(), entries.end(), std::to_string(layers));
  form.SetSelection(kLayerCount, entry == entries.end() ? -1 : static_cast<int>(entry - entries.begin()));
  BuildLayerFields(layers);
  // The board an IDF import builds is as thick as its file says: the fixed total is
  // shared among the insulating layers, as a total typed by the user would be.
  if (s.IDFstate == 2 && layers_ > 1) ShareInsulation();
  else ShowBandTotal();
}

void BoardForm::BuildLayerFields(int layers) {
  FillGuard guard(filling_);
  form.EraseIds(kThicknessEdit, kCoverageUnit + 99);
  layers_ = std::max(layers, 0);
  const int bands = 2 * layers_ - 1;
  for (int k = 0; k < bands; ++k) {
    const bool wiring = k % 2 == 0;
    form.SetText(kThicknessUnit + k, wiring ? "μm" : "mm");
    form.SetText(kCoverageUnit + k, " ％");
    form.Show(kCoverageEdit + k, wiring);
    form.Show(kCoverageUnit + k, wiring);
  }

  const int oldLayers = doc_.LayerCount();
  const bool sameCount = layers_ == oldLayers;
  const auto table = ParseLayerDefaults(env_, layers_);
  const double total = TotalThickness();
  const double base = doc_.Settings.Dialog_LayerTY;
  for (int j = 0; j < layers_; ++j) {
    const LayerDefault given = table ? (*table)[j] : LayerDefault{};
    const CObjLayer* old = sameCount ? doc_.Layers[j].get() : nullptr;
    // A value the defaults table leaves out is what the dialog shows without a table.
    const double wiring = given.wiring ? *given.wiring : old ? old->WidthHaisenZ : base;
    form.SetNumber(kThicknessEdit + 2 * j, wiring, kLengthStyle, 1000);
    if (j + 1 < layers_) {
      const double insulation = given.insulation ? *given.insulation
                                : old            ? old->WidthZetuenZ
                                                 : (total - layers_ * wiring) / (layers_ - 1);
      form.SetNumber(kThicknessEdit + 2 * j + 1, insulation, kLengthStyle);
    }
    const int source = CoverageSourceLayer(j, layers_, oldLayers);
    if (given.coverage) form.SetNumber(kCoverageEdit + 2 * j, *given.coverage, NumberStyle::G16);
    else if (source >= 0) form.SetNumber(kCoverageEdit + 2 * j, doc_.Layers[source]->BaseCuRatio, NumberStyle::G16);
    else form.SetText(kCoverageEdit + 2 * j, FormatFixed(0, 3));
  }
}

void BoardForm::OnSizeChanged() {
  if (filling_) return;
  const auto suggestion = SuggestMeshAndGrid(form.Real(kSizeX), form.Real(kSizeY));
  if (!suggestion) return;
  form.SetNumber(kMeshSize, suggestion->meshSize, NumberStyle::G4);
  form.SetNumber(kGridWidth, suggestion->gridWidth, NumberStyle::G4);
}

void BoardForm::OnThicknessChanged() {
  if (filling_ || layers_ < 2) return;
  ShareInsulation();
}

void BoardForm::ShareInsulation() {
  FillGuard guard(filling_);
  const double insulation = (TotalThickness() - WiringTotal()) / (layers_ - 1);
  for (int j = 0; j + 1 < layers_; ++j) form.SetNumber(kThicknessEdit + 2 * j + 1, insulation, kLengthStyle);
}

void BoardForm::OnBandChanged() {
  if (filling_) return;
  ShowBandTotal();
}

void BoardForm::ShowBandTotal() {
  if (layers_ < 1) return;
  FillGuard guard(filling_);
  form.SetNumber(kThickness, BandTotal(), kLengthStyle);
}

double BoardForm::WiringTotal() const {
  double wiring = 0;
  for (int j = 0; j < layers_; ++j) wiring += form.Real(kThicknessEdit + 2 * j, 1000);
  return wiring;
}

double BoardForm::BandTotal() const {
  double total = WiringTotal();
  for (int j = 0; j + 1 < layers_; ++j) total += form.Real(kThicknessEdit + 2 * j + 1);
  return total;
}

void BoardForm::OnBaseThicknessChanged() {
  if (filling_) return;
  const double base = form.Real(kBaseThickness, 1000);
  // Kept even when the dialog is cancelled: it is the default of the next board, so only
  // a thickness a board can have.
  if (ValueFits(ValueKind::Length, base)) doc_.Settings.Dialog_LayerTY = base;
  for (int j = 0; j < layers_; ++j) form.SetNumber(kThicknessEdit + 2 * j, base, kLengthStyle, 1000);
  // A single layer has no insulation to take up the difference: its total follows.
  if (layers_ < 2) ShowBandTotal();
  else ShareInsulation();
}

void BoardForm::OnLayerCountChanged() {
  if (filling_) return;
  const int index = form.Selection(kLayerCount);
  const auto& entries = form.Items(kLayerCount);
  if (index < 0 || index >= static_cast<int>(entries.size())) return;
  BuildLayerFields(ReadInt(entries[index]));
  // Bands taken from the board's layers or from the defaults table make their own total.
  ShowBandTotal();
}

std::optional<BoardConstitution> BoardForm::Constitution() const {
  // Without a selection the list shows a count it does not offer: the fields' count.
  int layers = layers_;
  const int index = form.Selection(kLayerCount);
  const auto& entries = form.Items(kLayerCount);
  if (index >= 0 && index < static_cast<int>(entries.size())) layers = ReadInt(entries[index]);
  if (layers < 1 || layers != layers_) return std::nullopt;

  BoardConstitution c;
  c.sizeX = form.Real(kSizeX);
  c.sizeY = form.Real(kSizeY);
  c.gridWidth = form.Real(kGridWidth);
  c.meshSize = form.Real(kMeshSize);
  c.layers = layers;
  for (int k = 0; k < 2 * layers - 1; ++k)
    c.thicknesses.push_back(k % 2 == 0 ? form.Real(kThicknessEdit + k, 1000) : form.Real(kThicknessEdit + k));
  for (int j = 0; j < layers; ++j) c.coverages.push_back(form.Real(kCoverageEdit + 2 * j));
  return c;
}
