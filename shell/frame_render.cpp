#include "shell/frame_render.h"

#include "model/document.h"

namespace {

// While a drag runs or the camera flies, the state is not final yet: the undo step
// is taken by the render that ends it.
bool AtRest(const Document& doc, int mode, const BoardViewPort* view) {
  if (view && view->MouseButtonHeld()) return false;
  if (mode == kRenderModelChanged) return doc.Settings.AnimeCur == -1;
  return mode == kRenderCameraMoved;
}

}  // namespace

void RenderFrame(Document& doc, int mode, BoardViewPort* view, Messages& messages) {
  if (mode == kRenderModelChanged) {
    doc.Changes.Commit(kModelChanges);
    // Without grid lines there has been no grid yet, and nothing to keep up to date.
    if (!doc.MeshX.empty() || !doc.MeshY.empty()) {
      const std::size_t linesX = doc.MeshX.size();
      const std::size_t linesY = doc.MeshY.size();
      doc.Services().BuildMeshGrid(doc);
      const bool linesChanged = doc.MeshX.size() != linesX || doc.MeshY.size() != linesY;
      // The result shown was solved on other lines (a drag, or an object made, changed
      // the grid before this render).
      const ResultCellField& shown = doc.ResultCells;
      const bool resultElsewhere =
          shown.ResultLinesX > 0 && (static_cast<std::size_t>(shown.ResultLinesX) != doc.MeshX.size() ||
                                     static_cast<std::size_t>(shown.ResultLinesY) != doc.MeshY.size());
      // Results of another grid would be drawn on the wrong cells: run at once. Other
      // edits wait for the button bar's timer, so a burst of them costs one run. While
      // a button is held the edit is not finished: its release calculates it.
      const bool editing = view && view->MouseButtonHeld();
      if (doc.Settings.DrawResult && !editing && (linesChanged || resultElsewhere || (view && view->TouchActive()))) {
        doc.Services().RunAnalysis(doc);
      }
    }
  }
  if (AtRest(doc, mode, view)) doc.Undo.TakeSnapshot(doc, messages);
  if (view) view->Redraw(mode);
}
