/*
 * Turns clicks, typed fields, file drops and deletions on the two list pages into changes of the
 * document, then reports them through the dialog services. One class serves both pages: the kind
 * given at construction picks the layer or the drill helpers, and the selection and the pending
 * cell edit are state that its methods share. Reading files goes through WatchRead with the
 * messages collected meanwhile and shown afterwards; a board fit and a commit close an import, a
 * deletion or an Apply. Apply checks nothing itself, so CheckGerberFields has to accept the typed
 * texts first.
 */
#include "forms/gerber_page.h"

#include <algorithm>

#include "forms/board_form.h"
#include "forms/dialog_services.h"
#include "forms/field_checks.h"
#include "forms/form_text.h"
#include "forms/gerber_files.h"
#include "forms/ui_message.h"
#include "import/board_fit.h"
#include "import/obj_gerber.h"
#include "model/divide_tria.h"
#include "model/document.h"
#include "model/obj_via_block.h"
#include "run/part_results.h"

ImportSwitches CurrentImportSwitches() {
  ImportSwitches switches;
  switches.checkFace = GetArtworkImportState().CheckFaceSwitch != 0;
  switches.ignoreLoopErrors = GetLoopBuilderSettings().IgnoreLoopErrors;
  switches.dumpPolygons = GetArtworkImportState().DebugPolygonDumpSwitch != 0;
  return switches;
}

void SetImportSwitches(const ImportSwitches& switches) {
  GetArtworkImportState().CheckFaceSwitch = switches.checkFace ? 1 : 0;
  GetArtworkImportState().DebugPolygonDumpSwitch = switches.dumpPolygons ? 1 : 0;
  GetLoopBuilderSettings().IgnoreLoopErrors = switches.ignoreLoopErrors;
  // One check box drives two settings. CurrentImportSwitches reads back only
  // DebugPolygonDumpSwitch, so the two have to be written together to stay in step.
  GetLoopBuilderSettings().LoopDebugOutput = switches.dumpPolygons;
}

namespace {

// With the automatic size on, the board takes the size of its artwork; true when its
// size changed.
bool FitBoardSize(Document& doc) {
  const MeshSuggestionRule suggest = [](double x, double y, double& meshWidth, double& gridSize) {
    const auto proposal = SuggestMeshAndGrid(x, y);
    // Without a proposal both outputs stay untouched, and false tells the fit that there is none.
    if (!proposal) return false;
    meshWidth = proposal->meshSize;
    gridSize = proposal->gridWidth;
    return true;
  };
  return FitBoardToGerber(doc, doc.AutoSize != 0, suggest).resized;
}

void ShowWholeBoard(DialogServices& services) {
  services.SetProjection();
  services.SetStandardView(0);
}

}  // namespace

void FitBoardToArtwork(Document& doc, DialogServices& services) {
  // The view is reset only when the size changed, so the user's own viewpoint survives a fit that
  // leaves the board as large as it was.
  if (FitBoardSize(doc)) ShowWholeBoard(services);
}

GerberPage::GerberPage(Document& doc, DialogServices& services, GerberPageKind kind)
    : doc_(doc), services_(services), kind_(kind) {}

int GerberPage::RowCount() const {
  if (kind_ == GerberPageKind::Wiring) return static_cast<int>(doc_.Layers.size());
  // No count is stored: rows are probed until the first null, so drill rows have to be numbered
  // without gaps. With three drill objects rows 0 to 2 answer, row 3 gives null and the result is
  // 3.
  int rows = 0;
  while (DrillGerber(doc_, rows)) ++rows;
  return rows;
}

std::vector<std::string> GerberPage::RowTexts(int row) const {
  return kind_ == GerberPageKind::Wiring ? WiringRowTexts(doc_, row) : DrillRowTexts(doc_, row);
}

CObjGerber* GerberPage::Artwork(int row) const {
  return kind_ == GerberPageKind::Wiring ? LayerGerber(doc_, row) : DrillGerber(doc_, row);
}

void GerberPage::SetSelected(std::vector<bool> selected) { selected_ = std::move(selected); }

bool GerberPage::IsSelected(int row) const {
  // The selection may be empty or shorter than the list, so both bounds are tested before it is
  // indexed.
  return row >= 0 && row < static_cast<int>(selected_.size()) && selected_[row];
}

int GerberPage::FirstSelected() const {
  // The index can lie past the last row when the selection is longer than the list, which is why
  // callers that need a real row compare it with RowCount as well as with 0.
  const auto first = std::find(selected_.begin(), selected_.end(), true);
  return first == selected_.end() ? -1 : static_cast<int>(first - selected_.begin());
}

double GerberPage::NarrowestSelectedHoleRadius() const {
  // Starting from infinity lets the first hole found win the minimum. With no selected artwork
  // infinity remains, a bound that no plating exceeds.
  double radius = std::numeric_limits<double>::infinity();
  for (int row = 0; row < RowCount(); ++row)
    if (const CObjGerber* art = IsSelected(row) ? Artwork(row) : nullptr)
      radius = std::min(radius, art->NarrowestHoleRadius());
  return radius;
}

namespace {

// The colour columns are tested first: they have no list of choices, so the last test would report
// them as None.
CellClick ClickOfColumn(GerberPageKind kind, int column) {
  const bool wiring = kind == GerberPageKind::Wiring;
  if (column == (wiring ? int{kWiringSurfaceColor} : int{kDrillSurfaceColor})) return CellClick::SurfaceColour;
  if (column == (wiring ? int{kWiringLineColor} : int{kDrillLineColor})) return CellClick::LineColour;
  const auto choices = wiring ? WiringCellChoices(column) : DrillCellChoices(column);
  return choices.empty() ? CellClick::None : CellClick::EditInPlace;
}

// The layer becomes the current one and shows its wiring side. Its parts stay as the
// user set them: hidden here, the parts an import brought would not be seen afterwards
// until the user found their Show box.
void MakeCurrentWiringLayer(Document& doc, int layer) {
  // FirstSelected gives -1 for an empty selection; the current layer then stays as it was.
  if (layer < 0 || layer >= static_cast<int>(doc.Layers.size())) return;
  doc.Settings.CurLayer = layer;
  CObjLayer& current = *doc.Layers[layer];
  current.isDrawOthers = 1;
  current.UsePartsOnly = 0;
  current.UseHaisenOnly = 1;
}

}  // namespace

// The order matters. Whether the press opens an editor or a colour dialog is decided by the
// selection from before the press, and only afterwards is listSelection taken over. Taken over
// first, it would make the very press that selects a row open an editor in it.
CellClick GerberPage::Click(int row, int column, const std::vector<bool>& listSelection,
                            const std::string& editorText) {
  CObjGerber* art = row >= 0 ? Artwork(row) : nullptr;
  // A click that only picks a row makes its layer the current one, as the layer list
  // does: no edit of the board, nothing to save.
  bool edited = art && column == kShowColumn;
  if (edited) art->IsShow = art->IsShow ? 0 : 1;
  bool editing = false;
  if (art && IsSelected(row)) {
    const CellClick click = ClickOfColumn(kind_, column);
    // Leaves before EndEdit and before the selection is replaced, so a pending edit stays pending
    // and the colour is meant for the rows selected until now.
    if (click == CellClick::SurfaceColour || click == CellClick::LineColour) return click;
    if (click == CellClick::EditInPlace) {
      editRow_ = row, editColumn_ = column;
      editing = true;
    }
  }
  // An edit just opened must not be ended by its own press. EndEdit stands to the left of the ||
  // so that it runs even when the check box has already set edited; the other way round, the short
  // circuit would skip the commit of the text.
  if (!editing) edited = EndEdit(editorText) || edited;
  selected_ = listSelection;
  if (kind_ == GerberPageKind::Wiring) MakeCurrentWiringLayer(doc_, FirstSelected());
  services_.Commit(edited ? Change::Layers | Change::ActiveLayer : ChangeSet(Change::ActiveLayer));
  return editing ? CellClick::EditInPlace : CellClick::None;
}

// With no edit under way the column is -1, which matches no editable column and gives an empty
// list.
std::vector<std::string> GerberPage::EditChoices() const {
  return kind_ == GerberPageKind::Wiring ? WiringCellChoices(editColumn_) : DrillCellChoices(editColumn_);
}

bool GerberPage::EndEdit(const std::string& editorText) {
  const bool pending = editRow_ >= 0 && editColumn_ >= 0;
  if (pending) CommitEdit(editorText);
  // Forgotten only after the commit, because CommitEdit finds its cell through these two members.
  editRow_ = editColumn_ = -1;
  return pending;
}

void GerberPage::CommitEdit(const std::string& text) {
  CObjGerber* art = Artwork(editRow_);
  // The row may be gone since the edit began, for example when drill rows were deleted; the text
  // is then dropped.
  if (!art) return;
  if (kind_ == GerberPageKind::Wiring) {
    CommitWiringCell(*art, editColumn_, text);
  } else if (CommitDrillCell(*art, editColumn_, text)) {
    // CommitDrillCell answers true only for a changed number of decimals, the one cell that alters
    // how the file is read. Going from 3 to 4 reads the source again, and the board is fitted only
    // if that gave the row new holes.
    Messages said;
    bool reconverted = false;
    services_.WatchRead(art->OrgPath, [&](const ImportProgress& progress) {
      reconverted = ReconvertDrill(doc_, editRow_, said, progress);
    });
    services_.ShowMessages(said);
    if (reconverted) FitBoardToArtwork(doc_, services_);
  }
}

int GerberPage::ColourOfFirstSelected(CellClick which) const {
  const CObjGerber* art = Artwork(FirstSelected());
  if (!art) return 0;
  return which == CellClick::LineColour ? art->LineColor : art->SurfColor;
}

// Any value but LineColour counts as the surface colour, as in ColourOfFirstSelected. There is no
// commit here, so reporting the change is left to the caller.
void GerberPage::SetColourOfSelected(CellClick which, int colour) {
  for (int row = 0; row < RowCount(); ++row) {
    CObjGerber* art = IsSelected(row) ? Artwork(row) : nullptr;
    if (!art) continue;
    if (which == CellClick::LineColour) art->LineColor = colour;
    else art->SurfColor = colour;
  }
}

namespace {

// The source file of the first layer that holds artwork, to name a reading of them all.
std::string FirstLayerFile(const Document& doc) {
  for (int i = 0; i < static_cast<int>(doc.Layers.size()); ++i)
    if (const CObjGerber* art = LayerGerber(doc, i); art && art->HasData()) return art->OrgPath;
  return {};
}

bool AnySelectedHoldsFile(const GerberPage& page) {
  for (int row = 0; row < page.RowCount(); ++row) {
    const CObjGerber* art = page.IsSelected(row) ? page.Artwork(row) : nullptr;
    // An empty layer has artwork too, so the pointer alone does not show a file. ReplaceAllowed
    // uses the same GbfLayer test, which keeps the delete button and the question in agreement.
    if (art && art->GbfLayer >= 0) return true;
  }
  return false;
}

}  // namespace

WiringEnables GerberPage::WiringEnabled(bool autoSizeChecked) const {
  WiringEnables enables;
  enables.importFiles = FirstSelected() >= 0 && FirstSelected() < RowCount();
  enables.deleteFiles = AnySelectedHoldsFile(*this);
  enables.boardSize = !autoSizeChecked;
  return enables;
}

DrillEnables GerberPage::DrillEnabled(bool autoSizeChecked, bool filledChecked, bool ivhChecked) const {
  DrillEnables enables;
  enables.deleteFiles = AnySelectedHoldsFile(*this);
  enables.boardSize = !autoSizeChecked;
  enables.rowFields = FirstSelected() >= 0 && FirstSelected() < RowCount();
  enables.plating = enables.rowFields && !filledChecked;
  enables.connection = enables.rowFields && ivhChecked;
  return enables;
}

bool GerberPage::ReplaceAllowed() const {
  std::string held;
  int rows = 0;
  constexpr int kRowsListed = 10;
  for (int row = 0; row < RowCount(); ++row) {
    const CObjGerber* art = Artwork(row);
    if (!IsSelected(row) || !art || art->GbfLayer < 0) continue;
    // Rows past the tenth are counted but not listed: twelve rows with files give ten lines and a
    // closing "...".
    if (++rows > kRowsListed) continue;
    const bool wiring = kind_ == GerberPageKind::Wiring;
    const std::vector<std::string> texts = RowTexts(row);
    const std::size_t file = wiring ? std::size_t{kWiringFile} : std::size_t{kDrillFile};
    // Rows are shown counted from 1, so layer index 2 starts its line with "L3: " and drill row 2
    // with "3: ".
    held += (wiring ? "L" : "") + std::to_string(row + 1) + ": " + (file < texts.size() ? texts[file] : "") + "\n";
  }
  if (rows == 0) return true;
  if (rows > kRowsListed) held += "...\n";
  const UiMessage question = UiMessage::Key("$ROWSHOLDFILES", {held});

  return services_.AskYesNo(question);
}

// Both pages take the same path: ask about rows that hold files, read, show the messages, reset
// the view if needed, commit. A stopped read returns before the later steps, because the assigning
// functions have by then put the old artwork and sizes back.
bool GerberPage::ImportFiles(const std::vector<std::string>& paths, bool dropped) {
  if (paths.empty()) return false;
  int assigned = 0;
  // Set during the read but acted on only after it, since a stop that comes after the fit still
  // takes the new size back.
  bool resized = false;
  // The board fitted to the files, and their coverage rendered for it, still within
  // the read: the grid built next finds the bitmaps up to date instead of rendering
  // them again while the window waits.
  const auto fitAndRender = [this](const ImportProgress& progress) {
    // The fit has to come first: coverage rendered before it would belong to the old board size.
    const bool changed = FitBoardSize(doc_);
    RefreshArtworkCoverage(doc_, progress);
    return changed;
  };
  if (kind_ == GerberPageKind::Wiring) {
    if (FirstSelected() < 0 || FirstSelected() >= RowCount()) {
      // WiringEnabled reports importing as disabled by this same test, but a drop can arrive with
      // nothing selected and needs an explanation.
      if (dropped) services_.ShowMessage(UiMessage::Key("$SELECTONELAYER"));
      return false;
    }
    if (!ReplaceAllowed()) return false;
    Messages said;
    // A read the user stopped leaves the page as it was.
    if (!services_.WatchRead(paths.front(), [&](const ImportProgress& progress) {
          assigned =
              AssignGerberFiles(doc_, selected_, paths, said, progress, [&] { resized = fitAndRender(progress); });
        }))
      return false;
    services_.ShowMessages(said);
  } else {
    // With no row selected nothing is replaced, so this passes without a question and
    // AssignDrillFiles appends the files as new rows.
    if (!ReplaceAllowed()) return false;
    Messages said;
    if (!services_.WatchRead(paths.front(), [&](const ImportProgress& progress) {
          assigned =
              AssignDrillFiles(doc_, selected_, paths, said, progress, [&] { resized = fitAndRender(progress); });
        }))
      return false;
    services_.ShowMessages(said);
    ClearSelection();
  }
  if (resized) ShowWholeBoard(services_);
  services_.Commit(Change::Layers | Change::Settings);
  // False can follow a commit: each file may have been refused, which the messages have already
  // told.
  return assigned > 0;
}

void GerberPage::DeleteFiles() {
  if (kind_ == GerberPageKind::Wiring) {
    DeleteLayerFiles(doc_, selected_);
  } else {
    DeleteDrillRows(doc_, selected_);
    ClearSelection();
  }
  FitBoardToArtwork(doc_, services_);
  services_.Commit(Change::Layers | Change::Settings);
}

void GerberPage::ApplyWiring(const WiringFields& fields, bool autoSize) {
  // Stored before FinishApply, because the fit there reads the document's AutoSize and not the
  // argument.
  doc_.AutoSize = autoSize ? 1 : 0;
  Messages said;
  // A rotation reads the layer files again.
  const std::string first = FirstLayerFile(doc_);
  // The answer is not tested: offsets, board size and flags are written before the first file is
  // read, so messages and commit follow a stopped reading too.
  services_.WatchRead(
      first, [&](const ImportProgress& progress) { ApplyWiringFields(doc_, fields, selected_, said, progress); });
  services_.ShowMessages(said);
  FinishApply(autoSize);
}

void GerberPage::ApplyDrill(const DrillFields& fields, bool autoSize) {
  doc_.AutoSize = autoSize ? 1 : 0;
  ApplyDrillFields(doc_, fields, selected_);
  FinishApply(autoSize);
}

void GerberPage::FinishApply(bool autoSize) {
  // The typed board size is already in the model here, so with Automatic on the fit has the last
  // word.
  if (autoSize) FitBoardToArtwork(doc_, services_);
  // The grid that follows the commit renders the coverage of what changed and takes
  // the rates from it.
  services_.Commit(Change::Layers | Change::Settings);
  LogEffectiveConductivity(doc_);
}

std::optional<GerberFieldRefusal> CheckGerberFields(const GerberTypedFields& fields) {
  // The page's labels are its own; what the board size may be is the board's.
  const auto BoardKind = [](double BoardSettings::*member) { return TableRule(BoardValueRows(), member).kind; };
  struct Typed {
    GerberField field;
    // Refers into fields instead of copying, so the table must not outlive this call.
    const std::optional<std::string>& text;
    FieldRule rule;
  };
  // The via dialogs' plating, in the same micrometres.
  const FieldRule plating = TableRule(ViaValueRows(), &CPartObj_Beer::valR2);
  // The order of the entries decides which refusal is reported when several fields are bad: a
  // wrong X offset is named before a wrong mesh size.
  const Typed typed[] = {
      {GerberField::OffsetX, fields.offsetX, {{"$0120", "X"}, FieldKind::Number}},
      {GerberField::OffsetY, fields.offsetY, {{"$0120", "Y"}, FieldKind::Number}},
      {GerberField::Rotation, fields.rotation, {{"$0043"}, FieldKind::Number}},
      {GerberField::BoardX, fields.boardX, {{"$0050", "X"}, BoardKind(&BoardSettings::Dialog_LayerDX)}},
      {GerberField::BoardY, fields.boardY, {{"$0050", "Y"}, BoardKind(&BoardSettings::Dialog_LayerDY)}},
      {GerberField::MeshSize, fields.meshSize, TableRule(BoardValueRows(), &BoardSettings::MeshWidth)},
      {GerberField::Plating, fields.plating, plating},
  };
  // An absent field is skipped, so a disabled control cannot block Apply.
  for (const Typed& field : typed)
    if (field.text && !field.rule.Reads(*field.text)) return GerberFieldRefusal{field.field, field.rule.Refusal()};
  // The via dialogs' bound: plating past a hole's centre would give more copper than
  // the hole holds.
  if (fields.plating && ReadReal(*fields.plating) > fields.narrowestHoleRadiusUm) {
    return GerberFieldRefusal{
        GerberField::Plating,
        LabelledMessage(plating.label, UiMessage::Key("$PLATINGRADIUS",
                                                      {FormatNumber(fields.narrowestHoleRadiusUm, NumberStyle::G)}))};
  }
  return std::nullopt;
}
