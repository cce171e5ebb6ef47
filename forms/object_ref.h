#pragma once
// How a window that outlives an event (a modeless edit dialog) refers to a board
// object: by the object's run-unique number, looked up again each time it is used.
// The lookup finds nothing once the object is gone: deleted, on a layer that a change
// of the layer count removed, or replaced by a project load, undo or redo (which make
// new objects). A pointer or a (layer, index) pair would then name freed memory or
// another object; a reference never does.
//
//   ObjectRef shown = ObjectRef::To(part);
//   ...later...
//   if (CPartObj* part = shown.Resolve(doc, tags::kPart)) { ...edit it... }
//   else { ...the dialog has no object any more... }
#include <cstdint>

class CObjLayer;
class CPartObj;
class Document;

class ObjectRef {
 public:
  ObjectRef() = default;
  static ObjectRef To(const CPartObj& object);

  // The object, or null when no layer of `doc` holds it any more.
  CPartObj* Resolve(const Document& doc) const;
  // The same, and null as well when the object is not of the kind `tag` names.
  CPartObj* Resolve(const Document& doc, const char* tag) const;
  // The layer that holds the object (null when gone) and the object's index there.
  CObjLayer* Locate(const Document& doc, int* index = nullptr) const;

  bool Empty() const { return id_ == 0; }
  void Clear() { id_ = 0; }
  bool operator==(const ObjectRef& o) const { return id_ == o.id_; }
  bool operator!=(const ObjectRef& o) const { return id_ != o.id_; }

 private:
  std::uint64_t id_ = 0;
};
