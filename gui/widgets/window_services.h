#pragma once
// What the main window hands the windows inside it (the board view's input, the
// dialogs, the library windows, the settings pages), so that none of them reaches for
// the application object or the frame: the document and the IDF import it works on,
// the application's state, the dialogs' services, the board view, the calculation
// trigger, and the few things only the frame can do. The main frame implements it.
#include <functional>

class BoardViewControl;
class CalculationTrigger;
class DialogServices;
class Document;
class IdfImportRoad;
class wxFont;
class wxWindow;
struct AppState;

// The tabs of the property window, left to right.
enum PropertyTab : int { kDisplayTab, kAnalysis1Tab, kAnalysis2Tab, kEnvironmentTab, kLibraryTab };

class WindowServices {
 public:
  virtual ~WindowServices() = default;

  // The main window: the parent of dialogs, and the rectangle they are placed by.
  virtual wxWindow& mainWindow() = 0;
  virtual Document& document() = 0;
  // The IDF import: where it stands, its steps, and what it read.
  virtual IdfImportRoad& idfRoad() = 0;
  // The settings of the environment file, the fonts and the interface language.
  virtual AppState& appState() = 0;
  virtual DialogServices& dialogServices() = 0;
  virtual BoardViewControl& boardViewControl() = 0;
  // The owner of result mode and of the analysis grid.
  virtual CalculationTrigger& calculationTrigger() const = 0;

  // The panes placed again by the current layout values.
  virtual void LayoutPanes() = 0;
  // Moves a modeless edit dialog into the top right corner of the board view.
  virtual void PlaceEditDialog(wxWindow& dialog) const = 0;
  // Repaints the control strip and both layer lists.
  virtual void RefreshLayerLists() = 0;
  // The button bar: the action of a command id (replacing an earlier one), and a
  // command run as its button would run it.
  virtual void SetCommand(int command, std::function<void()> action) = 0;
  virtual void RunCommand(int command) = 0;
  // The fixed-pitch font of the panes (message pane, property tabs).
  virtual const wxFont& fixedFont() const = 0;
  // The panel of a tab of the property window; the page set and the library page fill them.
  virtual wxWindow& propertyPage(PropertyTab tab) = 0;
};
