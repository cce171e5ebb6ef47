/*
 * Hands callers the installed dialogs through a bare pointer, so these must outlive it.
 */
#include "edit/object_dialogs.h"

namespace {

ObjectDialogs* installed = nullptr;

}  // namespace

ObjectDialogs& GetObjectDialogs() {
  static ObjectDialogs none;
  return installed ? *installed : none;
}

void SetObjectDialogs(ObjectDialogs* dialogs) { installed = dialogs; }
