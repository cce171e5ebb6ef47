/*
 * Finds a board object again by its stored number, searching every layer on each call. Both
 * Resolve overloads go through Locate, so no pointer is kept between uses.
 */
#include "forms/object_ref.h"

#include "model/document.h"

ObjectRef ObjectRef::To(const CPartObj& object) {
  ObjectRef ref;
  ref.id_ = object.ObjectId();
  return ref;
}

CObjLayer* ObjectRef::Locate(const Document& doc, int* index) const {
  // Zero marks an empty reference and matches no object.
  if (id_ == 0) return nullptr;
  for (const auto& layer : doc.Layers) {
    for (int i = 0; i < layer->GetObjectCount(); ++i) {
      if (layer->Object(i).ObjectId() != id_) continue;
      if (index) *index = i;
      return layer.get();
    }
  }
  return nullptr;
}

CPartObj* ObjectRef::Resolve(const Document& doc) const {
  // Locate writes the index only when it finds the object.
  int index = 0;
  CObjLayer* layer = Locate(doc, &index);
  return layer ? &layer->Object(index) : nullptr;
}

CPartObj* ObjectRef::Resolve(const Document& doc, const char* tag) const {
  CPartObj* object = Resolve(doc);
  return object && object->HasTag(tag) ? object : nullptr;
}
