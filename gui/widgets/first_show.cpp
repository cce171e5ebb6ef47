#include "gui/widgets/first_show.h"

#include <glib-object.h>
#include <wx/toplevel.h>

namespace {

// Runs after wx's own handler (which notes the position) and before the toolkit's.
gboolean OnConfigure(GObject* widget, void* /*event*/, gpointer /*data*/) {
  gboolean shown = FALSE;
  g_object_get(widget, "visible", &shown, nullptr);
  if (!shown) return TRUE;  // the toolkit does not see it
  g_signal_handlers_disconnect_by_func(widget, reinterpret_cast<gpointer>(&OnConfigure), nullptr);
  return FALSE;
}

}  // namespace

void KeepProgramSizeUntilShown(wxTopLevelWindow& window) {
  g_signal_connect(window.GetHandle(), "configure-event", G_CALLBACK(&OnConfigure), nullptr);
}
