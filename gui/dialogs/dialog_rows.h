#pragma once
// Building blocks of the object dialogs' layouts: a row of label, edit and unit in a
// three-column grid, and a titled box. Texts are language keys, translated when the
// dialog finishes its controls.
#include <string>

class wxFlexGridSizer;
class wxSizer;
class wxStaticBoxSizer;
class wxWindow;

// A three-column grid (label, field, unit) whose field column grows.
wxFlexGridSizer* NewFieldGrid(wxWindow* parent);
// Label `labelKey` (id `labelId`), an edit `editId` and the unit `unit` (id `unitId`).
void AddEditRow(wxWindow* parent, wxFlexGridSizer* grid, const std::string& labelKey, int editId,
                const std::string& unit = "", int labelId = -1, int unitId = -1);
// A vertical box with the title `titleKey`, added to `into`.
wxStaticBoxSizer* AddGroup(wxWindow* parent, wxSizer* into, const std::string& titleKey);
// The "$OUTSIZE" box: X and Y in mm, and the thickness when `zId` is not -1.
void AddOutlineGroup(wxWindow* parent, wxSizer* into, int xId, int yId, int zId = -1);
// The OK and Cancel buttons of a modal dialog (ids wxID_OK and wxID_CANCEL, "OK" and
// "$CANCEL") in the toolkit's order, added at the bottom of `all` with `border` around;
// OK is the default button, which Return in a field presses.
void AddOkCancelRow(wxWindow* dialog, wxSizer* all, int border);
// A field the dialog refused: the cursor goes into it, its text selected, for the user
// to correct.
void FocusField(wxWindow& dialog, int fieldId);
