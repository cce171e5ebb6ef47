/*
 * Gives a document two named layers, then deals components to them in turn while the bulk creation
 * flag is up. The document must arrive without layers, because components go to the first two.
 */
#include "bench/model_tree_board.h"

#include <memory>
#include <string>

#include "model/document.h"
#include "model/model_state.h"

void BuildModelTreeBoard(Document& doc, int parts) {
  for (int i = 0; i < 2; ++i) {
    doc.Layers.push_back(std::make_unique<CObjLayer>());
    doc.Layers.back()->LayerName = "L" + std::to_string(i + 1);
  }
  doc.RenumberLayers();
  doc.Settings.Dialog_LayerNum = 2;
  GetModelState().BulkCreation = true;
  for (auto& layer : doc.Layers) layer->UpdateCoverageCaption(doc);
  for (int i = 0; i < parts; ++i) {
    CPartObj* part = CObjLayer::CreateObject(doc, *doc.Layers[i % 2], "PART");
    part->LongName = "R" + std::to_string(i);
    // Component 20, for example, lands in Group6.
    if (i % 10 == 0) part->FolderName = "Group" + std::to_string(i % 7) + "\\";
  }
  GetModelState().BulkCreation = false;
}
