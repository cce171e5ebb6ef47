/*
 * Builds the main window's command bar and routes each click through one table from command id to
 * action. The constructor creates the buttons, installs the undo, redo and result actions,
 * subscribes to document changes and starts the timer; other actions arrive later through
 * SetCommand. Clicks reach RunCommand by way of OnCommand, while document commits flow the other
 * way and refresh which buttons are enabled. Layout is computed once at construction and again by
 * FitToWidth, from the same DPI factor and screen width.
 */
#include "gui/app/button_bar.h"

#include <wx/settings.h>

#include "gui/widgets/image_button.h"
#include "gui/widgets/message_boxes.h"
#include "model/document.h"
#include "model/host.h"
#include "shell/change_followers.h"

namespace {

const int kRecalcPeriodMs = 100;

// The tooltips name the commands, since the pictures carry no text.
struct CommandName {
  const char* key = nullptr;
};
// Each image button's command needs an entry here, because CommandTooltip looks it up with at(),
// which throws for a missing key.
const std::map<int, CommandName> kCommandNames = {
    {kCmdSizeAndConstitution, {"$SZCSTT"}},
    {kCmdEnvironment, {"$ENVSETTING1"}},
    {kCmdEnclosure, {"$0114"}},
    {kCmdCutPcb, {"$AWIRE"}},
    {kCmdParts, {"$PLPARTA"}},
    {kCmdHeatSink, {"$HEATSINKPROP"}},
    {kCmdWiring, {"$WIRE"}},
    {kCmdThermalVia, {"$VIA"}},
    {kCmdPreview, {"$PREVIEW"}},
    {kCmdResult, {"$RUNC"}},
    {kCmdOutput, {"$OUTPUTCMD"}},
    {kCmdToCfd, {"$TOCFDCMD"}},
    {kCmdManual, {"$MANUALCMD"}},
};

std::string CommandTooltip(int command, int language) {
  const CommandName& name = kCommandNames.at(command);
  return GetHost().TranslateText(name.key, language);
}

}  // namespace

CDialogBtns::CDialogBtns(wxWindow* parent, Document& doc, CalculationTrigger& trigger, int language, double dpiFactor)
    : wxPanel(parent, wxID_ANY), doc_(doc), trigger_(trigger), recalcTimer_(this) {
  SetBackgroundColour(wxColour(240, 240, 240));
  const auto scaled = [dpiFactor](int v) { return static_cast<int>(v * dpiFactor); };
  const std::pair<int, std::string> texts[] = {
      {kCmdUndo, TranslateText("$UNDO")},
      {kCmdRedo, TranslateText("$REDO")},
      {kCmdPartsList, TranslateText("$PARTSLIST")},
      {kCmdLibrary, TranslateText("$I/O")},
  };
  // Positions and sizes are scaled separately and truncated to whole pixels. At a factor of 1.5
  // the third button (k = 2) starts at 180 and is 90 wide, so it ends where the fourth begins.
  for (int k = 0; k < 4; ++k) {
    auto* button = new wxButton(this, texts[k].first, wxString::FromUTF8(texts[k].second), wxPoint(scaled(60 * k), 0),
                                wxSize(scaled(60), scaled(20)));
    button->SetFont(wxFont(wxFontInfo(8.5).Family(wxFONTFAMILY_SWISS)));
    textButtons_[texts[k].first] = button;
  }
  // Both start disabled and stay so until a commit matching kUndoFollows reaches the listener
  // below. The call must follow the loop that creates the two buttons.
  EnableUndoRedo(false, false);

  const int screenWidth = wxSystemSettings::GetMetric(wxSYS_SCREEN_X);
  dpiFactor_ = dpiFactor;
  screenWidth_ = screenWidth;
  // The bar keeps its own size; the strip it lies in clips it.
  const ButtonRect size = ButtonBarSize(dpiFactor, screenWidth);
  SetSize(0, 0, size.width, size.height);
  const auto rects = ImageButtonGeometry(dpiFactor, screenWidth);
  for (int k = 0; k < 13; ++k) {
    const ImageButtonSlot& slot = kImageButtons[k];
    // A language other than 0 selects the picture numbered 100 higher, so picture 7 would become
    // 107.
    auto* button = new CWndButtonPush(this, slot.command, slot.pictureId + (language == 0 ? 0 : 100), dpiFactor);
    button->SetSize(rects[k].x, rects[k].y, rects[k].width, rects[k].height);
    button->SetToolTip(wxString::FromUTF8(CommandTooltip(slot.command, language)));
    imageButtons_[slot.command] = button;
  }

  SetCommand(kCmdUndo, [this] { trigger_.Undo(); });
  SetCommand(kCmdRedo, [this] { trigger_.Redo(); });
  SetCommand(kCmdResult, [this] { trigger_.OnResult(); });
  constexpr ChangeSet kAllButView =
      kModelChanges | Change::Selection | Change::ActiveLayer | Change::Visibility | Change::ResultMode;
  workflow_ = doc_.Changes.Listen("workflow buttons", kAllButView, ListenerStage::Windows,
                                  [this](const ModelCommit&) { UpdateWorkflowButtons(); });
  undo_ = doc_.Changes.Listen("undo buttons", kUndoFollows, ListenerStage::Windows, [this](const ModelCommit&) {
    EnableUndoRedo(doc_.Undo.CanUndo(doc_), doc_.Undo.CanRedo(doc_));
  });
  // Button clicks are command events that travel up to the parent, so this one binding serves
  // every child and the event's id tells them apart.
  Bind(wxEVT_BUTTON, &CDialogBtns::OnCommand, this);
  Bind(wxEVT_TIMER, [this](wxTimerEvent&) { trigger_.Tick(); });
  recalcTimer_.Start(kRecalcPeriodMs);
  // The listener runs only on later commits, so the state the document already has is applied here
  // once.
  UpdateWorkflowButtons();
}

void CDialogBtns::OnCommand(wxCommandEvent& event) { RunCommand(event.GetId()); }

bool CDialogBtns::RunCommand(int id) {
  // Looking up with find keeps an unknown id from adding an empty entry. An entry holding an empty
  // function also counts as not installed, since calling one would throw.
  const auto it = commands_.find(id);
  if (it == commands_.end() || !it->second) return false;
  it->second();
  return true;
}

void CDialogBtns::UpdateWorkflowButtons() {
  // An id may belong to an image button, a text button or neither; the lookups return null for the
  // kind that does not exist, and that kind is skipped.
  for (const auto& [id, enabled] : EnabledWorkflowButtons(doc_)) {
    if (auto* image = imageButton(id)) image->SetButtonEnabled(enabled);
    if (auto* text = textButton(id)) text->Enable(enabled);
  }
}

// Repositions the existing buttons and resizes the bar, then returns the bar's height less the
// first button's top offset. With a bar 60 high and a first button at y = 4, the strip is told 56.
// The layout must hold at least one rectangle, because its front is read unconditionally.
int CDialogBtns::FitToWidth(int stripWidth) {
  const std::vector<ButtonRect> rects = FittedButtonGeometry(dpiFactor_, screenWidth_, stripWidth);
  for (int k = 0; k < static_cast<int>(rects.size()) && k < 13; ++k) {
    if (CWndButtonPush* button = imageButton(kImageButtons[k].command))
      button->SetSize(rects[k].x, rects[k].y, rects[k].width, rects[k].height);
  }
  const ButtonRect bar = BarSizeOf(rects);
  SetSize(0, 0, bar.width, bar.height);
  // The strip may clip the margin under the last row, as it always has under the one.
  return bar.height - rects.front().y;
}

// Indexes the map directly, so both buttons must already exist: a missing id would insert a null
// pointer and then dereference it.
void CDialogBtns::EnableUndoRedo(bool undo, bool redo) {
  textButtons_[kCmdUndo]->Enable(undo);
  textButtons_[kCmdRedo]->Enable(redo);
}

CWndButtonPush* CDialogBtns::imageButton(int command) const {
  const auto it = imageButtons_.find(command);
  return it == imageButtons_.end() ? nullptr : it->second;
}

wxButton* CDialogBtns::textButton(int id) const {
  const auto it = textButtons_.find(id);
  return it == textButtons_.end() ? nullptr : it->second;
}
