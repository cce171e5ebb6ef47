// The main frame's panes and dialogs as listeners of the document's channel: each
// registers for the kinds of change it shows, so that whoever commits a change reaches
// all of them without knowing them.
#include "gui/app/main_frame.h"

#include <wx/toplevel.h>

#include "gui/app/control_strip.h"
#include "gui/app/layer_panel.h"
#include "gui/dialogs/edit_dialogs.h"
#include "gui/dialogs/enclosure_dialog.h"
#include "gui/dialogs/gerber_dialog.h"
#include "gui/dialogs/library_windows.h"
#include "gui/dialogs/property_page_set.h"
#include "gui/view/gl_view.h"
#include "gui/widgets/message_boxes.h"
#include "run/run_driver.h"

namespace {

// What changes the layer stack's names or count, or brings another board.
constexpr ChangeSet kLayerStack = Change::Layers | Change::Project;

}  // namespace

void CMainFrame::ListenToModel() {
  followers_ = FollowModelChanges(doc, services_, ShowMessages);
  const auto listen = [this](const char* name, ChangeSet kinds, std::function<void(const ModelCommit&)> listener,
                             ListenerStage stage = ListenerStage::Windows) {
    listeners_.push_back(doc.Changes.Listen(name, kinds, stage, std::move(listener)));
  };
  // A board with other layers, or a project read, starts on the first entry of the
  // layer combo, which makes that side the active one (a side switch of its own).
  listen("layer combo", kLayerStack, [this](const ModelCommit& commit) {
    const std::vector<std::string> entries = doc.LayerComboEntries();
    const bool otherStack = entries != controlStrip_->LayerEntries();
    if (!otherStack && !commit.changes.Has(Change::Project)) return;
    controlStrip_->FillLayerEntries(entries);
    if (otherStack && commit.changes.Has(Change::Layers) && wxGetTopLevelParent(floatingLayers_)->IsShown()) {
      controlStrip_->OnShowLayerList();
    }
  });
  listen("layer lists", kLayerStack | Change::ActiveLayer | Change::Visibility, [this](const ModelCommit&) {
    controlStrip_->SelectActiveLayerEntry();
    RefreshLayerLists();
    Refresh();
  });
  listen("edit dialogs", kLayerStack | Change::Objects, [this](const ModelCommit&) {
    editDialogs_->RefreshShown();  // their objects may be gone
  });
  listen("enclosure estimate", kLayerStack | Change::Objects, [this](const ModelCommit& commit) {
    if (doc.Settings.Case_Use || commit.changes.Has(Change::Project)) editDialogs_->UpdateEnclosure();
  });
  // The library page and the register dialog's list of selected parts.
  listen("library page", Change::Objects | Change::Selection | kLayerStack,
         [this](const ModelCommit&) { libraryWindows_->page().FollowModel(); });
  // A project read brings its own message window setting: the pane follows it so that
  // the analysis page's switch and the pane never disagree.
  listen("property pages", Change::Project | Change::ResultMode, [this](const ModelCommit&) {
    propertyPages_->FillFromFrame();
    MatchMessagePaneToSetting();
  });
  listen("page enable states", Change::Objects | Change::Settings | kLayerStack,
         [this](const ModelCommit&) { propertyPages_->UpdateEnableStates(); });
  // The wiring-data and drill-data lists show values that depend on the mesh width.
  listen("wiring data pages", AllChanges(), [this, seen = GetRunState().MeshWidthChanges](const ModelCommit&) mutable {
    const int widths = GetRunState().MeshWidthChanges;
    if (widths == seen) return;
    seen = widths;
    if (gerberDialog_->IsShown()) gerberDialog_->RefreshPages(true);
  });
  listen("result animation", kLayerStack | Change::Objects, [this](const ModelCommit&) { view_->ClearParticles(); });
  listen(
      "board view", AllChanges(), [this](const ModelCommit&) { view_->Redraw(); }, ListenerStage::Drawing);
}
