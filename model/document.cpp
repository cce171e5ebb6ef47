#include "model/document.h"

CObjLayer* Document::CurrentLayer() const {
  const int i = Settings.CurLayer;
  return i >= 0 && i < LayerCount() ? Layers[i].get() : nullptr;
}

void Document::RenumberLayers() {
  for (int i = 0; i < LayerCount(); ++i) Layers[i]->LayerIndex = i;
}

void Document::NameLayers() {
  RenumberLayers();
  for (auto& layer : Layers) {
    layer->LayerName = "L" + std::to_string(layer->LayerIndex + 1);
    for (auto& object : layer->Objects) object->ParentLayer = layer->LayerName;
  }
}

PickContext Document::MakePickContext() const {
  PickContext ctx;
  ctx.curLayer = Settings.CurLayer;
  ctx.currentLayer = CurrentLayer();
  ctx.forcePickAll = ForcePickAll != 0;
  ctx.sinkPickMode = SinkPickMode != 0;
  return ctx;
}
