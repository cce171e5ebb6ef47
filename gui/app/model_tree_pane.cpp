/*
 * Keeps the tree control in step with the document in both directions. A commit of a listed change
 * reaches the listener, which rebuilds the rows from the model. Clicks travel the other way: a
 * handler writes the tree's state into the document, and selection and visibility are then
 * committed with the pane's own subscription. Opening a folder commits nothing.
 */
#include "gui/app/model_tree_pane.h"

#include "shell/model_tree.h"
#include "edit/view_camera.h"
#include "gui/app/kalvo_app.h"
#include "gui/app/main_frame.h"
#include "model/host.h"
#include "model/model_state.h"
#include "run/layer_stack.h"
#include "gui/view/gl_view.h"

CWndTree::CWndTree(wxWindow* parent, wxWindowID id, CMainFrame& frame, double dpiFactor)
    : CWndBase(parent, id), frame_(frame) {
  SetBackgroundColour(*wxWHITE);
  TreeCtrl = new CWndColorCheckTree(this, dpiFactor, theApp().state().Fonts);
  TreeCtrl->SetSize(0, 0, 100, 100);
  // Display is not listed, so the commit in OnTreeContext does not rebuild the rows under an
  // opening menu.
  constexpr ChangeSet kShown =
      Change::Objects | Change::Layers | Change::Project | Change::Selection | Change::ActiveLayer | Change::Visibility;
  modelChanges_ = frame.doc.Changes.Listen("model tree", kShown, ListenerStage::Windows,
                                           [this](const ModelCommit&) { RebuildModelTree(); });
  Bind(wxEVT_SIZE, [this](wxSizeEvent&) {
    const wxSize client = GetClientSize();
    TreeCtrl->SetSize(0, 0, client.x, client.y);
  });
  Bind(EVT_CCT_SELECT, &CWndTree::OnTreeSelect, this);
  Bind(EVT_CCT_CHECK, &CWndTree::OnTreeDraw, this);
  Bind(EVT_CCT_OPEN, &CWndTree::OnTreeOpen, this);
  Bind(EVT_CCT_CONTEXT, &CWndTree::OnTreeContext, this);
}

void CWndTree::RebuildModelTree() {
  Document& doc = frame_.doc;
  // The old rows stay until a later call finds bulk creation ended.
  if (GetModelState().BulkCreation) return;
  UpdateLayerStack(doc);
  TreeCtrl->tree().SetItems(CollectModelTreeItems(doc), doc.LayerCount() != 0);
  // The states go on after SetItems because they belong to the new rows; folders_ supplies those
  // of folders the model does not keep.
  ApplyModelStates(doc, TreeCtrl->tree(), &folders_);
  TreeCtrl->Redraw();
}

void CWndTree::OnTreeSelect(wxCommandEvent& event) {
  SelectObjectsFromTree(frame_.doc, TreeCtrl->tree(), event.GetInt());
  frame_.doc.Changes.Commit(Change::Selection, &modelChanges_);  // the tree shows it already
}

void CWndTree::OnTreeDraw(wxCommandEvent&) {
  ApplyTreeChecks(frame_.doc, TreeCtrl->tree());
  frame_.doc.Changes.Commit(Change::Visibility, &modelChanges_);
}

void CWndTree::OnTreeOpen(wxCommandEvent& event) {
  OpenFoldersFromTree(frame_.doc, TreeCtrl->tree(), event.GetInt());
  // Remembered here, so that the next rebuild can restore what the user just opened or closed.
  folders_.Remember(TreeCtrl->tree());
}

void CWndTree::OnTreeContext(wxCommandEvent& event) {
  Document& doc = frame_.doc;
  CWndGL& view = *frame_.boardView();
  BoardEditState& edit = frame_.editState();
  TreeContextTarget target;
  // Without a target the previous pick stays and no menu opens.
  if (!FindTreeContextTarget(doc, event.GetString().utf8_string(), target)) return;
  edit.PickLayer = target.layer;
  wxPoint at = view.ScreenToClient(wxGetMousePosition());
  if (target.object != 0) {
    edit.PickObj = target.object;
  } else {
    // The layer's base object covers the board: the menu opens at its centre.
    const ScreenPoint centre = view.viewCamera().ModelToScreen(target.centre[0], target.centre[1], target.centre[2]);
    at = wxPoint(centre.x, centre.y);
    edit.PickObj = -1;
  }
  // Only the view's pick changed: a redraw, no model change (which would take an undo
  // step and, in result mode, start a calculation even when the menu is closed unused).
  doc.Changes.Commit(Change::Display);
  // Object 0 stands for the layer itself and goes out as -1, as in PickObj; object 7 would go out
  // as 7, with the mouse position.
  if (openContextMenu) openContextMenu(target.layer, target.object == 0 ? -1 : target.object, at);
}
