#include "model/document.h"

CObjLayer* Document::CurrentLayer() const {
  const int i = Settings.CurLayer;
  return i >= 0 && i < LayerCount() ? Layers[i].get() : nullptr;
}

void Document::RenumberLayers() {
  for (int i = 0; i < LayerCount(); ++i) Layers[i]->LayerIndex = i;
}

PickContext Document::MakePickContext() const {
  PickContext ctx;
  ctx.curLayer = Settings.CurLayer;
  ctx.currentLayer = CurrentLayer();
  ctx.forcePickAll = ForcePickAll != 0;
  ctx.sinkPickMode = SinkPickMode != 0;
  return ctx;
}
