/*
 * Keeps layer positions, layer names and the objects' references to them in step, and derives the
 * combo entries and the pick context from that state. Objects refer to their layer by its name
 * text, so renaming has to rewrite both sides together, and objects kept aside find a layer by
 * comparing that same text.
 */
#include "model/document.h"

#include <algorithm>

#include "model/host.h"

namespace {

// A language text with one "%d" in it, filled without handing the text to printf.
std::string WithNumber(const std::string& pattern, int number) {
  std::string text = pattern;
  const std::size_t at = text.find("%d");
  if (at != std::string::npos) text.replace(at, 2, std::to_string(number));
  return text;
}

}  // namespace

CObjLayer* Document::CurrentLayer() const {
  const int i = Settings.CurLayer;
  return i >= 0 && i < LayerCount() ? Layers[i].get() : nullptr;
}

void Document::RenumberLayers() {
  for (int i = 0; i < LayerCount(); ++i) Layers[i]->LayerIndex = i;
}

void Document::NameLayers() {
  // The names are built from LayerIndex, so stale indices have to go first: once the top layer is
  // removed, the former L2 gets index 0 and becomes L1.
  RenumberLayers();
  for (auto& layer : Layers) {
    layer->LayerName = "L" + std::to_string(layer->LayerIndex + 1);
    for (auto& object : layer->Objects) object->ParentLayer = layer->LayerName;
    if (layer->Artwork) layer->Artwork->ParentLayer = layer->LayerName;
  }
}

void Document::AttachObjectsWithoutLayer() {
  std::vector<std::unique_ptr<CPartObj>> still;
  for (auto& object : ObjectsWithoutLayer) {
    const auto layer =
        std::find_if(Layers.begin(), Layers.end(), [&](const auto& l) { return l->LayerName == object->ParentLayer; });
    if (layer == Layers.end()) still.push_back(std::move(object));
    else (*layer)->AttachObject(std::move(object));
  }
  // Replaced only after the loop, because attached objects leave null pointers behind in the old
  // list.
  ObjectsWithoutLayer = std::move(still);
}

std::string PartsSideName(int number) { return WithNumber(TranslateText("$PARTLL"), number); }

// Two layers give four entries: parts side 1, L1, L2, parts side 2. The layer at index i is
// therefore entry i + 1.
std::vector<std::string> Document::LayerComboEntries() const {
  std::vector<std::string> entries;
  if (Layers.empty()) return entries;
  entries.push_back(PartsSideName(1));
  for (const auto& layer : Layers) entries.push_back(layer->LayerName);
  entries.push_back(PartsSideName(LayerCount()));
  return entries;
}

PickContext Document::MakePickContext() const {
  PickContext ctx;
  ctx.curLayer = Settings.CurLayer;
  ctx.currentLayer = CurrentLayer();
  ctx.forcePickAll = ForcePickAll != 0;
  ctx.sinkPickMode = SinkPickMode != 0;
  return ctx;
}
