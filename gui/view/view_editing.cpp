#include "gui/view/view_editing.h"

#include <wx/clipbrd.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include "edit/view_navigation.h"
#include "gui/view/gl_view.h"
#include "gui/widgets/message_boxes.h"
#include "model/document.h"
#include "model/host.h"

namespace {

// The system clipboard's Unicode text.
class SystemClipboard : public TextClipboard {
 public:
  bool HasText() override {
    wxClipboardLocker lock;
    return !!lock && wxTheClipboard->IsSupported(wxDF_UNICODETEXT);
  }
  std::string GetText() override {
    wxClipboardLocker lock;
    wxTextDataObject data;
    if (!lock || !wxTheClipboard->GetData(data)) return std::string();
    return data.GetText().utf8_string();
  }
  void SetText(const std::string& text) override {
    // A clipboard that cannot be opened is given up quietly.
    wxClipboardLocker lock;
    if (!!lock) wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text)));
  }
};

wxStockCursor StockCursor(EditCursor cursor) {
  switch (cursor) {
    case EditCursor::Cross: return wxCURSOR_CROSS;
    case EditCursor::Move: return wxCURSOR_SIZING;
    case EditCursor::SizeWE: return wxCURSOR_SIZEWE;
    case EditCursor::SizeNS: return wxCURSOR_SIZENS;
    case EditCursor::SizeNESW: return wxCURSOR_SIZENESW;
    case EditCursor::SizeNWSE: return wxCURSOR_SIZENWSE;
    default: return wxCURSOR_ARROW;
  }
}

// The view's keys as the editor knows them (Windows virtual-key codes).
int VirtualKey(int code) {
  switch (code) {
    case WXK_DELETE:
    case WXK_NUMPAD_DELETE: return kKeyDelete;
    case WXK_BACK: return kKeyBack;
    case WXK_ESCAPE: return kKeyEscape;
    // The modifiers, released on their own after every Ctrl+C, are logged by their
    // codes there too (Shift, Ctrl, Alt).
    case WXK_SHIFT: return 16;
    case WXK_CONTROL: return 17;
    case WXK_ALT: return 18;
    default: return code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code;
  }
}

wxString MenuText(const MenuEntry& entry) {
  const std::string text = entry.text.rfind('$', 0) == 0 ? TranslateText(entry.text) : entry.text;
  wxString label = wxString::FromUTF8(text);
  label.Replace("&", "&&");  // no mnemonics in these texts
  return label;
}

void AppendEntries(wxMenu& menu, const std::vector<MenuEntry>& entries) {
  for (const MenuEntry& entry : entries) {
    if (entry.IsSeparator()) {
      menu.AppendSeparator();
    } else if (!entry.submenu.empty()) {
      auto* sub = new wxMenu;
      AppendEntries(*sub, entry.submenu);
      menu.AppendSubMenu(sub, MenuText(entry));
    } else {
      menu.Append(entry.id, MenuText(entry));
      menu.Enable(entry.id, entry.enabled);
    }
  }
}

int PopUp(CWndGL& view, const std::vector<MenuEntry>& entries, wxPoint at) {
  wxMenu menu;
  AppendEntries(menu, entries);
  return view.GetPopupMenuSelectionFromUser(menu, at);
}

ViewEditing::MenuPresenter& Presenter() {
  static ViewEditing::MenuPresenter presenter = PopUp;
  return presenter;
}

}  // namespace

void ViewEditing::SetMenuPresenter(MenuPresenter presenter) {
  Presenter() = presenter ? std::move(presenter) : MenuPresenter(PopUp);
}

ViewEditing::ViewEditing(CWndGL& view, double gripRate)
    : view_(view), clipboard_(std::make_unique<SystemClipboard>()), editor_(view.doc(), view.editState(), *clipboard_) {
  editor_.gripRate = gripRate;
  view_.Bind(wxEVT_LEFT_DCLICK, &ViewEditing::OnDoubleClick, this);
  view_.Bind(wxEVT_KEY_DOWN, &ViewEditing::OnKeyDown, this);
  view_.Bind(wxEVT_KEY_UP, &ViewEditing::OnKeyUp, this);
  view_.Bind(wxEVT_CONTEXT_MENU, &ViewEditing::OnContextMenu, this);
}

// Lives as long as the view's event handlers that hold it: nothing to unbind.
ViewEditing::~ViewEditing() = default;

EditPointer ViewEditing::Pointer(const wxMouseEvent& event) const {
  return {event.GetX(), event.GetY(), event.ControlDown()};
}

EditPointer ViewEditing::MousePointer() const {
  const wxPoint p = view_.ScreenToClient(wxGetMousePosition());
  return {p.x, p.y, wxGetKeyState(WXK_CONTROL)};
}

void ViewEditing::OnButton(wxMouseEvent& event, const MouseNavigation& mouse, bool firstButton) {
  const ViewCamera camera = view_.viewCamera();
  const EditPointer p = Pointer(event);
  if (event.LeftDown()) {
    view_.SetFocus();  // the keys go to the view that was last clicked
    view_.text(ViewText::Main).BeginDragLabel(p.x, p.y);
    if (!view_.TouchActive()) editor_.LeftDown(camera, p, firstButton);
    ShowMessages(editor_.TakeMessages());
  } else if (event.LeftUp()) {
    view_.text(ViewText::Main).OnOverlayClick(p.x, p.y);
    const bool allUp = !mouse.LButtonIsDown && !mouse.MButtonIsDown && !mouse.RButtonIsDown;
    if (!view_.TouchActive()) editor_.LeftUp(camera, p, allUp);
    else editor_.PressLost();
    ShowMessages(editor_.TakeMessages());
  } else if (event.RightDown()) {
    editor_.RightDown(camera, p);
    ShowMessages(editor_.TakeMessages());
  } else if (event.RightUp()) {
    // On this platform the menu opens when the right button comes up where it went
    // down; a right drag zoomed instead.
    std::vector<MenuEntry> entries;
    const std::array<int, 2> press{mouse.RButtonPoint[0], mouse.RButtonPoint[1]};
    if (editor_.RequestContextMenu(camera, p.x, p.y, press, entries)) ShowMenu(entries, wxPoint(p.x, p.y));
  }
}

void ViewEditing::OnMotion(wxMouseEvent& event, const MouseNavigation& mouse) {
  if (view_.TouchActive() || mouse.MButtonIsDown || mouse.RButtonIsDown) return;
  const EditCursor cursor = editor_.MouseMove(view_.viewCamera(), Pointer(event));
  view_.SetCursor(wxCursor(StockCursor(cursor)));
}

void ViewEditing::OnDoubleClick(wxMouseEvent& event) {
  event.Skip();
  editor_.LeftDoubleClick(view_.viewCamera(), Pointer(event));
  ShowMessages(editor_.TakeMessages());
}

void ViewEditing::OnKeyDown(wxKeyEvent& event) {
  event.Skip();
  editor_.KeyDown(event.ControlDown());
}

void ViewEditing::OnKeyUp(wxKeyEvent& event) {
  event.Skip();
  editor_.KeyUp(VirtualKey(event.GetKeyCode()), view_.viewCamera(), MousePointer());
  ShowMessages(editor_.TakeMessages());
}

void ViewEditing::OnContextMenu(wxContextMenuEvent& event) {
  // The system asks for the menu as the right button goes down; the menu waits for
  // its release (OnButton). A long touch or the menu key asks with no button held.
  if (view_.RightButtonHeld()) return;
  wxPoint at = event.GetPosition();
  at = at == wxDefaultPosition ? view_.ScreenToClient(wxGetMousePosition()) : view_.ScreenToClient(at);
  std::vector<MenuEntry> entries;
  if (editor_.RequestContextMenu(view_.viewCamera(), at.x, at.y, {at.x, at.y}, entries)) ShowMenu(entries, at);
}

void ViewEditing::ShowMenuFor(wxPoint at, int hit) { ShowMenu(editor_.BuildContextMenu(at.x, at.y, hit), at); }

void ViewEditing::ShowMenu(const std::vector<MenuEntry>& entries, wxPoint at) {
  view_.Refresh(false);
  const int id = Presenter()(view_, entries, at);
  if (id == wxID_NONE) {
    // The click that closed the menu stayed with the menu: the next press in the
    // view is a press of its own.
    view_.editState().MenuCommandDone = 0;
    return;
  }
  editor_.RunMenuCommand(id, view_.viewCamera(), MousePointer());
  ShowMessages(editor_.TakeMessages());
}
