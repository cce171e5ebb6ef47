#pragma once
// The model tree pane: the whole board model as a colour check tree (kind folders,
// layer folders, via types and groups, artwork entries, one row per object). The
// pane listens to the document's channel: every change of the objects, the layers,
// the selection or what is shown builds the rows anew with their selection, expansion
// and display states from the model; clicks on the tree write them back and commit
// them. The pane itself keeps only how the user left the folders the model has no
// state for.
#include <wx/gdicmn.h>

#include <functional>

#include "gui/widgets/color_check_tree.h"
#include "gui/widgets/pane_base.h"
#include "model/model_changes.h"
#include "shell/model_tree.h"

class CMainFrame;

class CWndTree : public CWndBase {
 public:
  CWndTree(wxWindow* parent, wxWindowID id, CMainFrame& frame, double dpiFactor);

  // Builds the tree from the board model (nothing while objects are made in bulk).
  void RebuildModelTree();

  CWndColorCheckTree* TreeCtrl;

  // Opens the board view's menu for an object (-1: none) at a point of the view's
  // client area. The view installs it; without one a right click only picks.
  std::function<void(int layer, int object, const wxPoint& viewPoint)> openContextMenu;

 private:
  void OnTreeSelect(wxCommandEvent& event);
  void OnTreeDraw(wxCommandEvent& event);
  void OnTreeOpen(wxCommandEvent& event);
  void OnTreeContext(wxCommandEvent& event);

  CMainFrame& frame_;
  ChangeSubscription modelChanges_;
  TreeFolderMemory folders_;
};
