#pragma once
// The model tree pane: the whole board model as a colour check tree (kind folders,
// layer folders, via types and groups, artwork entries, one row per object). Every
// edit of the model ends with RebuildModelTree, which builds the rows anew and takes
// their selection, expansion and display states from the model; clicks on the tree
// write them back. The pane itself keeps only how the user left the folders the
// model has no state for.
#include <wx/gdicmn.h>

#include <functional>

#include "gui/widgets/color_check_tree.h"
#include "gui/widgets/pane_base.h"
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
  TreeFolderMemory folders_;
};
