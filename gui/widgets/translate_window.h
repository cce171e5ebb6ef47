#pragma once
// Translation of a window's language keys: its own label and those of its direct
// children, the first eleven column headers of list children and the labels of tab
// children. Children of a group box count as the dialog's own (wxWidgets places them
// inside the box); child panels and dialogs translate themselves.
class wxWindow;

void TranslateWindow(wxWindow* window);
