#pragma once
// The main window: the panes laid out by the frame's own splitters, the work folder
// of this run, and the exit that may remove it.
#include <wx/font.h>
#include <wx/frame.h>

#include <memory>
#include <string>
#include <vector>

#include "edit/board_edit_state.h"
#include "gui/app/frame_services.h"
#include "gui/widgets/window_services.h"
#include "forms/idf_import.h"
#include "import/idf_data.h"
#include "model/document.h"
#include "shell/env_settings.h"
#include "shell/pane_layout.h"

class CDialogBtns;
class CalculationTrigger;
class FolderPin;
class CDialogEx_GBF0;
class CDialogEx_IDF;
class EditDialogSet;
class LibraryWindows;
class PropertyPageSet;
class CDialogNAVI;
class KalvoApp;
class CWndBase;
class CWndCtrl;
class CWndLayers;
class CWndGL;
class CWndMsg;
class CWndProp;
class CWndTree;
class FrameDialogServices;
class ViewEditing;

// The frame hands the windows inside it what they need (WindowServices).
class CMainFrame : public wxFrame, public WindowServices {
 public:
  enum PaneId {
    kBoardViewId = 1001,
    kButtonStripId = 1002,
    kModelTreeId = 1003,
    kControlStripId = 1004,
    kDockedLayersId = 1099,
  };
  enum MenuId { kAboutId = 16, kTermsId = 32 };

  explicit CMainFrame(KalvoApp& app);
  ~CMainFrame() override;

  // Places every pane by the current layout values.
  void LayoutPanes() override;
  // Shows or hides the message pane as the board's setting says, keeping a share the
  // user dragged while the pane stays shown.
  void MatchMessagePaneToSetting();
  // The property pages fill again from the board.
  void FillPropertyPages();
  const PaneLayout& layout() const { return layout_; }

  // The board model.
  Document doc;
  // The IDF import: the data read from an IDF board and its library file, and the
  // import's load options (not part of the board until the import is loaded); and the
  // road that takes the import's steps.
  IdfData idf;
  IdfImportRoad idfImport{doc, idf};
  // The settings of the environment file that the frame holds. The expected
  // temperature rise and the alert switch live in the board settings; these copies
  // carry them to and from the file.
  FrameEnvSettings frameEnv;
  void ApplyFrameEnv();
  void CollectFrameEnv();

  // Layout values.
  int StripHeight;
  int RightColumnWidth;
  double LeftColumnRatio = 0.25;
  double TreeHeightRatio = 0.5;
  double ViewHeightRatio = ViewHeightRatioFor(true);

  const std::string& workFolder() const { return doc.WorkFolder; }

  // The board view's values and input as the document and the followers of a change
  // see them, the calculation options and the busy cursor.
  FrameServices& services() { return services_; }
  // Decides when the board is calculated, and calculates it.
  CalculationTrigger& calculationTrigger() const override { return *trigger_; }

  wxWindow* workspace() const { return workspace_; }
  CWndMsg* messagePane() const { return msg_; }
  CWndProp* propertyWindow() const { return prop_; }
  CDialogBtns* buttonBar() const { return btns_; }
  CWndTree* modelTree() const { return tree_; }
  CWndCtrl* controlStrip() const { return controlStrip_; }
  // The layer lists: the one docked in the right column and the floating one.
  CWndLayers* dockedLayerList() const { return dockedLayers_; }
  CWndLayers* floatingLayerList() const { return floatingLayers_; }
  // Repaints the control strip and both layer lists (a layer side or display changed).
  void RefreshLayerLists() override;
  CWndGL* boardView() const { return view_; }
  // What the board view's editing is doing (mode, picks, drags, shapes being drawn):
  // the frame keeps it, the view draws it, the editing changes it.
  BoardEditState& editState() { return editState_; }
  // The editing connected to the board view's events.
  ViewEditing& viewEditing() const { return *viewEditing_; }
  // The IDF options dialog (made hidden with the frame).
  CDialogEx_IDF& idfDialog() const { return *idfDialog_; }
  // The modeless object edit dialogs (part, copy, via, wiring area, cut-out).
  EditDialogSet* editDialogs() const { return editDialogs_.get(); }
  // The library page, the register dialog and the library dialog.
  LibraryWindows* libraryWindows() const { return libraryWindows_.get(); }
  // The Gerber file dialog (made hidden with the frame; the board dialog opens it).
  CDialogEx_GBF0* gerberDialog() const { return gerberDialog_; }
  // The navigator panel (hidden; nothing shows it).
  CDialogNAVI* navigator() const { return navigator_; }
  wxWindow* pane(int id) const { return workspace_->FindWindow(id); }

  // The two 9-point fonts of the panes: the main one (layer control strip, board
  // size dialog) and the fixed-pitch one (message pane, property tabs).
  const wxFont& mainFont() const { return mainFont_; }
  const wxFont& fixedFont() const override { return fixedFont_; }
  // Moves a modeless edit dialog into the top right corner of the board view.
  void PlaceEditDialog(wxWindow& dialog) const override;

  // What the windows inside get.
  wxWindow& mainWindow() override { return *this; }
  Document& document() override { return doc; }
  IdfImportRoad& idfRoad() override { return idfImport; }
  AppState& appState() override;
  DialogServices& dialogServices() override;
  BoardViewControl& boardViewControl() override;
  void SetCommand(int command, std::function<void()> action) override;
  void RunCommand(int command) override;
  wxWindow& propertyPage(PropertyTab tab) override;

 private:
  void CreatePanes();
  // Registers the panes and dialogs on the document's channel (frame_listeners.cpp).
  void ListenToModel();
  void OnPaintWorkspace();
  void OnMouse(wxMouseEvent& event);
  void OnClose(wxCloseEvent& event);
  // Asks whether to save edits that are not in the project file; false: the program
  // stays open.
  bool SaveEditsBeforeClose();
  void ShowAbout();
  void OpenManual();
  // The To-CFD command: asks for a folder and exports the board's archives into it.
  void ExportToCfdCommand();
  // The Size and Constitution command: the board dialog, then what it ended for (the
  // IDF board file to choose, or the wiring data dialog).
  void BoardCommand();

  KalvoApp& app_;
  FrameServices services_;
  std::unique_ptr<CalculationTrigger> trigger_;
  // The work folder made for this session, pinned while it lasts: one replaced by a
  // link or another folder between calculations takes none of the later ones' files.
  std::unique_ptr<FolderPin> workFolderPin_;
  ChangeFollowers followers_;
  std::vector<ChangeSubscription> listeners_;
  std::unique_ptr<FrameDialogServices> dialogServices_;
  wxWindow* workspace_ = nullptr;
  BoardEditState editState_;
  CWndGL* view_ = nullptr;
  ViewEditing* viewEditing_ = nullptr;  // the view's, made with it
  CWndBase* buttonStrip_ = nullptr;
  CWndTree* tree_ = nullptr;
  CWndCtrl* controlStrip_ = nullptr;
  CWndLayers* dockedLayers_ = nullptr;
  CWndLayers* floatingLayers_ = nullptr;
  CWndMsg* msg_ = nullptr;
  CWndProp* prop_ = nullptr;
  CDialogBtns* btns_ = nullptr;
  CDialogEx_IDF* idfDialog_ = nullptr;
  std::unique_ptr<EditDialogSet> editDialogs_;
  std::unique_ptr<LibraryWindows> libraryWindows_;
  std::unique_ptr<PropertyPageSet> propertyPages_;
  CDialogNAVI* navigator_ = nullptr;
  CDialogEx_GBF0* gerberDialog_ = nullptr;
  PaneLayout layout_;
  wxFont mainFont_;
  wxFont fixedFont_;
  int dragZone_ = 0;
  int dragOffset_ = 0;
};

// The one main frame while it exists.
extern CMainFrame* g_pMainFrame;

// "KALVO Version2 - Build 20191108".
std::string MainWindowTitle();
