/*
 * Replaces the language keys shown in a window with their translations, in place. TranslateWindow
 * handles the window's own label and then its children, where list columns, grid columns and book
 * tabs get their own pass before the label. Each text goes through Translated, and one that is no
 * key is left untouched.
 */
#include "gui/widgets/translate_window.h"

#include <wx/bookctrl.h>
#include <wx/grid.h>
#include <wx/listctrl.h>
#include <wx/statbox.h>
#include <wx/window.h>

#include "model/host.h"

namespace {

constexpr int kTranslatedColumns = 11;

// The translated text, or nothing when the text is no key of the table.
bool Translated(const wxString& text, wxString& out) {
  if (text.empty()) return false;
  const std::string utf8 = text.utf8_string();
  const std::string translated = TranslateText(utf8);
  // A text that comes back unchanged counts as no key, so the callers skip setting it.
  if (translated == utf8) return false;
  out = wxString::FromUTF8(translated);
  return true;
}

void TranslateListHeaders(wxListCtrl* list) {
  for (int c = 0; c < kTranslatedColumns && c < list->GetColumnCount(); ++c) {
    wxListItem item;
    // The mask tells GetColumn which field to fetch, so it is set before the call.
    item.SetMask(wxLIST_MASK_TEXT);
    list->GetColumn(c, item);
    wxString text;
    if (Translated(item.GetText(), text)) {
      item.SetText(text);
      list->SetColumn(c, item);
    }
  }
}

void TranslateGridHeaders(wxGrid* grid) {
  for (int c = 0; c < kTranslatedColumns && c < grid->GetNumberCols(); ++c) {
    wxString text;
    if (Translated(grid->GetColLabelValue(c), text)) grid->SetColLabelValue(c, text);
  }
}

void TranslateTabs(wxBookCtrlBase* book) {
  for (size_t i = 0; i < book->GetPageCount(); ++i) {
    wxString text;
    if (Translated(book->GetPageText(i), text)) book->SetPageText(i, text);
  }
}

void TranslateLabel(wxWindow* window) {
  wxString text;
  if (Translated(window->GetLabel(), text)) window->SetLabel(text);
}

void TranslateChildren(wxWindow* parent) {
  for (wxWindow* child : parent->GetChildren()) {
    // Dialogs owned by the window are in its child list too.
    if (child->IsTopLevel()) continue;
    if (auto* list = dynamic_cast<wxListCtrl*>(child)) TranslateListHeaders(list);
    if (auto* grid = dynamic_cast<wxGrid*>(child)) TranslateGridHeaders(grid);
    if (auto* book = dynamic_cast<wxBookCtrlBase*>(child)) TranslateTabs(book);
    TranslateLabel(child);
    // Boxes within boxes are reached at any depth, while a panel gets its own label translated but
    // its children are not visited.
    if (dynamic_cast<wxStaticBox*>(child)) TranslateChildren(child);
  }
}

}  // namespace

// A null window is accepted and ignored.
void TranslateWindow(wxWindow* window) {
  if (!window) return;
  TranslateLabel(window);
  TranslateChildren(window);
}
