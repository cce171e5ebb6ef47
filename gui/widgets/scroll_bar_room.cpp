#include "gui/widgets/scroll_bar_room.h"

#include <glib-object.h>
#include <wx/window.h>

void GiveScrollBarItsOwnRoom(wxWindow* scrolled) {
  // The toolkit's overlay bars appear under the pointer only, on top of the content.
  if (GObjectClass* type = G_OBJECT_GET_CLASS(scrolled->GetHandle());
      type && g_object_class_find_property(type, "overlay-scrolling"))
    g_object_set(scrolled->GetHandle(), "overlay-scrolling", FALSE, nullptr);
}
