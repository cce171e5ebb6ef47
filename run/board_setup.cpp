/*
 * Resizes the document's layer stack for a new untitled board, finds layers by index and removes a
 * cut-out polygon. NewBoard changes the stack first, then renumbers and names the layers, and only
 * then attaches objects left without a layer, which need the finished stack. An unchanged count of
 * two or more skips both the resizing and the reset of CurLayer.
 */
#include "run/board_setup.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "model/document.h"
#include "model/host.h"
#include "model/number_format.h"

namespace {

void ResetLayerCount(Document& doc, int layers) {
  doc.Settings.Dialog_LayerNum = layers;
  doc.Settings.CurLayer = 0;
}

}  // namespace

void NewBoard(Document& doc, int layers, const std::string& userName) {
  layers = std::max(layers, 0);
  BoardSettings& s = doc.Settings;
  s.UserName = userName;
  s.Title = UntitledTitle(layers);

  const int current = doc.LayerCount();
  if (current < 2 || layers == 0) {
    // Down to no layers the removal behind the first one cannot work: start anew.
    doc.Layers.clear();
    for (int i = 0; i < layers; ++i) doc.Layers.push_back(std::make_unique<CObjLayer>());
    doc.RenumberLayers();
    ResetLayerCount(doc, layers);
  } else if (layers < current) {
    // Going from 4 layers to 2 erases indexes 1 and 2, so the old layers 0 and 3 remain; going to
    // 1 leaves layer 0 alone.
    doc.Layers.erase(doc.Layers.begin() + 1, doc.Layers.begin() + 1 + (current - layers));
    doc.RenumberLayers();
    ResetLayerCount(doc, layers);
  } else if (layers > current) {
    std::vector<std::unique_ptr<CObjLayer>> added;
    for (int i = current; i < layers; ++i) added.push_back(std::make_unique<CObjLayer>());
    doc.Layers.insert(doc.Layers.begin() + 1, std::make_move_iterator(added.begin()),
                      std::make_move_iterator(added.end()));
    doc.RenumberLayers();
    ResetLayerCount(doc, layers);
  }
  doc.NameLayers();
  // Objects of a project that named a layer the board lacked stand on it once it has one.
  doc.AttachObjectsWithoutLayer();
}

std::string UntitledTitle(int layers) {
  if (layers <= 0) return TranslateText("$UNTITLED");
  return FillPlaceholders(TranslateText("$UNTITLEDLAYERS"), {std::to_string(layers)});
}

CObjLayer* GetLayer(const Document& doc, int index) {
  const int current = doc.Settings.CurLayer;
  // A negative current layer gives null even when `index` names an existing layer.
  if (doc.Layers.empty() || current < 0) return nullptr;
  const int i = index < 0 ? current : index;
  return i < doc.LayerCount() ? doc.Layers[i].get() : nullptr;
}

void DeleteCurrentLayerMat0Pol(Document& doc) {
  CObjLayer* layer = doc.CurrentLayer();
  if (!layer) return;
  for (int i = 0; i < layer->GetObjectCount(); ++i) {
    if (layer->Object(i).HasTag(tags::kPolygonCutout)) {
      // Returning at once keeps the loop from going on with indexes the removal may have shifted;
      // later cut-outs stay.
      layer->DetachObject(i);
      return;
    }
  }
}
