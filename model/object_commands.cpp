/*
 * Applies edits to the objects whose isSelect flag is set. Deleting, turning and moving return a
 * SelectionEdit with counts, and deleting adds a message for each refusal. Object 0 and insulation
 * are refused by both deleting and moving. Layers own their objects, so a removal goes through
 * DetachObject, and a move hands the detached pointer on to AttachObject of the target layer.
 */
#include "model/object_commands.h"

#include <memory>
#include <vector>

#include "model/document.h"
#include "model/host.h"

namespace {

// Object 0 of a layer is its base wiring area, an insulating layer follows it: both
// are part of the layer itself, not objects placed on it.
bool IsLayerFixture(const CObjLayer& layer, int index) {
  return index == 0 || layer.Object(index).HasTag(tags::kInsulation);
}

}  // namespace

void ClearAllSelections(Document& doc) {
  for (auto& layer : doc.Layers) layer->ClearSelection();
}

void SelectOnly(Document& doc, int layer, int index) {
  ClearAllSelections(doc);
  // A layer or index out of range leaves everything deselected, since the clearing has already
  // happened.
  if (layer < 0 || layer >= doc.LayerCount()) return;
  CObjLayer& l = *doc.Layers[layer];
  if (index >= 0 && index < l.GetObjectCount()) l.SelectObject(index, 1);
}

int CountSelectedObjects(const Document& doc) {
  int n = 0;
  for (const auto& layer : doc.Layers) {
    for (const auto& object : layer->Objects) n += object->isSelect ? 1 : 0;
  }
  return n;
}

SelectionEdit DeleteSelectedObjects(Document& doc) {
  SelectionEdit edit;
  for (auto& layer : doc.Layers) {
    // Runs from the end, so detaching object i leaves the indexes still to be visited unchanged.
    for (int i = layer->GetObjectCount() - 1; i >= 0; --i) {
      if (!layer->IsObjectSelected(i)) continue;
      if (i == 0) {
        edit.messages.Error(TranslateText("$ERRDELLAYER"), layer->LayerName);
        ++edit.refused;
      } else if (layer->Object(i).HasTag(tags::kInsulation)) {
        edit.messages.Error(TranslateText("$ERRDELINS"), layer->LayerName);
        ++edit.refused;
      } else {
        layer->DetachObject(i);
        ++edit.changed;
      }
    }
  }
  return edit;
}

SelectionEdit RotateSelected90(Document& doc) {
  SelectionEdit edit;
  for (auto& layer : doc.Layers) {
    for (auto& object : layer->Objects) {
      if (!object->isSelect) continue;
      // Selected objects of other kinds are skipped silently: they count neither as changed nor as
      // refused.
      if (!object->HasTag(tags::kPart) && !object->HasTag(tags::kCool) && !object->HasTag(tags::kWiringArea) &&
          !object->HasTag(tags::kViaBlock)) {
        continue;
      }
      object->Rotate90(object->PositionX + object->WidthX / 2, object->PositionY + object->WidthY / 2, 1);
      ++edit.changed;
    }
  }
  return edit;
}

SelectionEdit MoveSelectedToLayer(Document& doc, int target) {
  SelectionEdit edit;
  CObjLayer* from = doc.CurrentLayer();
  if (!from || target < 0 || target >= doc.LayerCount()) return edit;
  CObjLayer& to = *doc.Layers[target];
  // Collected first: when the target is the current layer the moved objects are
  // appended to the list being walked.
  std::vector<int> moving;
  for (int i = from->GetObjectCount() - 1; i >= 0; --i) {
    if (!from->IsObjectSelected(i)) continue;
    if (IsLayerFixture(*from, i)) {
      ++edit.refused;
      continue;
    }
    // The indexes are stored in descending order, so each detach below leaves the remaining ones
    // valid.
    moving.push_back(i);
  }
  for (int i : moving) {
    std::unique_ptr<CPartObj> object = from->DetachObject(i);
    object->ParentLayer = to.LayerName;
    if (to.GetObjectCount() > 0) {
      const CPartObj& base = to.Object(0);
      if (object->HasTag(tags::kPart)) {
        // On the first layer a component stands on the copper, elsewhere it hangs below it. With
        // base.PositionZ -1.6 and a component 5 high, PositionZ becomes -6.6 and its top touches
        // -1.6.
        object->PositionZ = target == 0 ? base.PositionZ + base.WidthZ : base.PositionZ - object->WidthZ;
      } else {
        object->WidthZ = base.WidthZ;
        object->PositionZ = base.PositionZ;
      }
    }
    to.AttachObject(std::move(object));
    ++edit.changed;
  }
  if (edit.refused > 0) {
    LogMessage(TranslateText("$BASESTAYONLAYER"));
  }
  return edit;
}
