#include "gui/app/main_frame.h"

#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>
#include <ctime>

#include "gui/app/button_bar.h"
#include "gui/app/close_question.h"
#include "gui/app/control_strip.h"
#include "gui/app/file_drop.h"
#include "gui/app/frame_dialog_services.h"
#include "gui/app/kalvo_app.h"
#include "gui/app/layer_panel.h"
#include "gui/app/model_tree_pane.h"
#include "gui/app/msg_pane.h"
#include "gui/app/navigator_panel.h"
#include "gui/app/property_window.h"
#include "gui/app/report_output.h"
#include "gui/app/splash_window.h"
#include "gui/dialogs/agreement_dialog.h"
#include "gui/dialogs/board_dialog.h"
#include "gui/dialogs/edit_dialog.h"
#include "gui/dialogs/edit_dialogs.h"
#include "gui/dialogs/enclosure_dialog.h"
#include "gui/dialogs/environment_dialog.h"
#include "gui/dialogs/exit_dialog.h"
#include "gui/dialogs/gerber_dialog.h"
#include "gui/dialogs/idf_import_ui.h"
#include "gui/dialogs/idf_options_dialog.h"
#include "gui/dialogs/library_windows.h"
#include "gui/dialogs/parts_list_dialog.h"
#include "gui/dialogs/property_page_set.h"
#include "gui/view/camera_flight.h"
#include "gui/view/gl_view.h"
#include "gui/view/view_editing.h"
#include "gui/view/view_input.h"
#include "gui/widgets/draw_helpers.h"
#include "gui/widgets/folder_picker.h"
#include "gui/widgets/first_show.h"
#include "gui/widgets/font_faces.h"
#include "gui/widgets/image_button.h"
#include "gui/widgets/message_boxes.h"
#include "gui/widgets/pane_base.h"
#include "gui/widgets/window_placement.h"
#include "model/file_road.h"
#include "model/host.h"
#include "model/number_format.h"
#include "shell/cfd_export.h"
#include "shell/close_save.h"
#include "shell/manual_pages.h"
#include "shell/startup.h"
#include "shell/work_folder.h"

CMainFrame* g_pMainFrame = nullptr;

namespace {

const char kBuildDate[] = "20191108";

// The frame icon in the sizes window managers ask for.
wxIconBundle FrameIcons() {
  wxIconBundle icons;
  for (int size : {16, 32, 48}) {
    wxIcon icon;
    icon.CopyFromBitmap(wxBitmap(LoadPngResource(FormatText("icon/128_%d.png", size), 1.0)));
    icons.AddIcon(icon);
  }
  return icons;
}

}  // namespace

std::string MainWindowTitle() { return FillPlaceholders(TranslateText("$MAINTITLE"), {kBuildDate}); }

CMainFrame::CMainFrame(KalvoApp& app)
    : wxFrame(nullptr, wxID_ANY, "KALVO Version2"), doc(DocumentDefaults(app.state().EnvSettings)), app_(app) {
  g_pMainFrame = this;
  services_.SetAppState(&app_.state());
  doc.SetServices(&services_);
  SetIcons(FrameIcons());
  mainFont_ = MakePointFont(app_.state().Fonts.FontFaceMain, 90);
  fixedFont_ = MakePointFont(app_.state().Fonts.FontFaceFixed, 90);
  const double dpi = DpiFactorOf(this);
  StripHeight = static_cast<int>(100 * dpi);
  RightColumnWidth = static_cast<int>(150 * dpi);

  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::string why;
  doc.WorkFolder = CreateWorkFolder(app_.state().EnvSettings.WORKFOLDER, local, app_.state().UILanguage, &why);
  if (!doc.WorkFolder.empty()) workFolderPin_ = std::make_unique<FolderPin>(doc.WorkFolder);
  if (doc.WorkFolder.empty()) {
    // Kept for every calculation asked for later: this line scrolls out of the pane.
    doc.NoWorkFolderReason =
        FillPlaceholders(TranslateText("$NOWORKFOLDERIN"), {app_.state().EnvSettings.WORKFOLDER, why});
    // A batch run says it once, when its calculation cannot run; the window says it
    // now, while the user looks.
    if (!app_.host().batchMode()) LogMessage(doc.NoWorkFolderReason + " " + TranslateText("$CHOOSEWORKPARENT"));
  }
  // A new board without layers until the board size dialog builds one.
  doc.Settings.Title = TranslateText("$UNTITLED");
  doc.Settings.UserName = app_.state().EnvSettings.USERNAME;
  // A new session shows its messages; the analysis page switches the pane off.
  doc.Settings.ShowMsgWindow = 1;
  doc.Settings.NewCoolName = TranslateText("$COOL2") + "1";
  doc.Settings.NewPartName = TranslateText("$PARTS") + "1";
  app_.host().runLogName = [this] { return ShellHost::RunLogName{doc.WorkFolder, doc.Settings.Title}; };

  const int language = app_.state().UILanguage;
  auto* help = new wxMenu;
  help->Append(kAboutId, wxString::FromUTF8(
                             FillPlaceholders(GetHost().TranslateText("$ABOUTMENU", language), {"KALVO Version2"})));
  help->Append(kTermsId, wxString::FromUTF8(GetHost().TranslateText("$TERMSOFUSE", language)));
  auto* menus = new wxMenuBar;
  menus->Append(help, wxString::FromUTF8(TranslateText("$HELPMENU")));
  SetMenuBar(menus);
  KeepProgramSizeUntilShown(*this);
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { ShowAbout(); }, kAboutId);
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { ShowEndUserAgreement(this, true, app_.state().UILanguage); }, kTermsId);

  CreatePanes();
  Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
  CSplashWnd::AllowClose();
}

CMainFrame::~CMainFrame() {
  GuiHost& host = app_.host();
  host.SetMessagePane(nullptr);
  host.runLogName = nullptr;
  if (g_pMainFrame == this) g_pMainFrame = nullptr;
  // The panes reach the document until they are gone, so they go first, once they
  // hear no more changes.
  listeners_.clear();
  followers_ = ChangeFollowers{};
  trigger_.reset();
  services_.AttachCanvas(nullptr);
  services_.AttachEditing(nullptr);
  if (workspace_) workspace_->Destroy();
  doc.SetServices(nullptr);
}

void CMainFrame::CreatePanes() {
  workspace_ = new wxWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxCLIP_CHILDREN);
  workspace_->SetBackgroundColour(kPaneColour);
  view_ = new CWndGL(workspace_, kBoardViewId, doc, editState_, app_.state().UILanguage);
  services_.AttachCanvas(view_);
  dialogServices_ = std::make_unique<FrameDialogServices>(*this);
  viewEditing_ =
      &ConnectBoardViewInput(*view_, app_.state().EnvSettings.GRIP_RATE,
                             [this](const std::vector<std::string>& files) { HandleDroppedFiles(*this, files); });
  services_.AttachEditing(viewEditing_);
  buttonStrip_ = new CWndBase(workspace_, kButtonStripId);
  tree_ = new CWndTree(workspace_, kModelTreeId, *this, DpiFactorOf(this));
  controlStrip_ = new CWndCtrl(workspace_, kControlStripId, *this, DpiFactorOf(this));
  msg_ = new CWndMsg(workspace_);
  msg_->edit()->SetFont(fixedFont_);
  prop_ = new CWndProp(workspace_);
  prop_->SetTabFont(fixedFont_);
  dockedLayers_ = new CWndLayers(workspace_, kDockedLayersId, *this, DpiFactorOf(this));
  floatingLayers_ = CWndLayers::CreateFloating(*this, DpiFactorOf(this));
  app_.host().SetMessagePane(msg_);
  trigger_ = std::make_unique<CalculationTrigger>(doc, services_, services_, ShowMessages,
                                                  [this] { return services_.Options(); });
  btns_ = new CDialogBtns(buttonStrip_, doc, *trigger_, app_.state().UILanguage, DpiFactorOf(this));
  tree_->openContextMenu = [this](int, int object, const wxPoint& at) { viewEditing_->ShowMenuFor(at, object); };
  btns_->SetCommand(kCmdToCfd, [this] { ExportToCfdCommand(); });
  btns_->SetCommand(kCmdOutput, [this] { RunOutputCommand(*this); });
  btns_->SetCommand(kCmdManual, [this] { OpenManual(); });
  btns_->SetCommand(kCmdPreview, [this] {
    ToggleBoardPreview(*view_);
    if (doc.Settings.PreviewMode && editDialogs_) editDialogs_->EndDrawing();
  });
  btns_->SetCommand(kCmdSizeAndConstitution, [this] { BoardCommand(); });
  btns_->SetCommand(kCmdEnvironment, [this] { ShowEnvironmentDialog(*this); });
  btns_->SetCommand(kCmdPartsList, [this] { ShowPartsList(*this); });
  editDialogs_ = std::make_unique<EditDialogSet>(*this);
  libraryWindows_ = std::make_unique<LibraryWindows>(*this);
  btns_->SetCommand(kCmdLibrary, [this] { libraryWindows_->ShowLibraryDialog(); });
  propertyPages_ = std::make_unique<PropertyPageSet>(*this);
  propertyPages_->FillFromFrame();

  view_->SetIdfData(&idf);
  idfDialog_ = new CDialogEx_IDF(this, idfImport);
  idfDialog_->redraw = [this] { view_->Redraw(); };
  // The board dialog opens once Load's click has been handled, as a posted click would;
  // not again when the user has opened it meanwhile.
  idfDialog_->afterLoad = [this] {
    view_->ClearParticles();  // those of the board the import replaced
    CallAfter([this] {
      if (idfImport.BoardDialogDue()) RunCommand(kCmdSizeAndConstitution);
    });
  };
  gerberDialog_ = new CDialogEx_GBF0(*this);
  navigator_ = new CDialogNAVI(this, app_.state().EnvSettings.WORKFOLDER, app_.state().UILanguage);
  ListenToModel();

  workspace_->Bind(wxEVT_PAINT, [this](wxPaintEvent&) { OnPaintWorkspace(); });
  workspace_->Bind(wxEVT_SIZE, [this](wxSizeEvent&) { LayoutPanes(); });
  workspace_->Bind(wxEVT_MOTION, &CMainFrame::OnMouse, this);
  workspace_->Bind(wxEVT_LEFT_DOWN, &CMainFrame::OnMouse, this);
  workspace_->Bind(wxEVT_LEFT_UP, &CMainFrame::OnMouse, this);
  workspace_->Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { dragZone_ = 0; });
}

void CMainFrame::BoardCommand() {
  switch (ShowBoardDialog(*this)) {
    case BoardCommandNext::IdfBoardFile: AskForIdfBoard(*this, *idfDialog_); break;
    case BoardCommandNext::WiringData: gerberDialog_->Open(); break;
    case BoardCommandNext::Nothing: break;
  }
}

// The manual page unpacked at start-up, in the browser; a page that is missing or a
// browser that does not start is not reported.
void CMainFrame::OpenManual() {
  const wxLogNull quiet;
  const std::string page = ManualPagePath(app_.state().HomeFolderPath, app_.state().UILanguage);
  wxLaunchDefaultBrowser(wxFileName::FileNameToURL(wxFileName(wxString::FromUTF8(page))));
}

void CMainFrame::ExportToCfdCommand() {
  // The chooser starts in the project's folder (the user's home for a board never kept
  // in a file).
  const std::string start =
      doc.ProjectFile.empty() ? "" : wxFileName(wxString::FromUTF8(doc.ProjectFile)).GetPath().utf8_string();
  const std::string folder = BrowseForFolder(start, this);
  if (!folder.empty()) trigger_->GridNow();
  ShowMessages(
      RunCfdExportCommand(doc, folder, app_.state().EnvSettings.USE_RENAMEWHENXMLSAVED != 0, app_.state().UILanguage));
}

void CMainFrame::ApplyFrameEnv() {
  doc.Settings.RadiationTemp = frameEnv.ESTIMATE_TEMP;
  doc.Settings.DrawAlert = frameEnv.USE_ALERT;
  app_.state().CalcNum = BoundedCalcNum(frameEnv.CALC_NUM);
  doc.Display.DigitTemp = BoundedDigits(frameEnv.DIGIT_TEMP);
  doc.Display.DigitHeat = BoundedDigits(frameEnv.DIGIT_HEAT);
}

void CMainFrame::CollectFrameEnv() {
  frameEnv.ESTIMATE_TEMP = doc.Settings.RadiationTemp;
  frameEnv.USE_ALERT = doc.Settings.DrawAlert;
  frameEnv.CALC_NUM = app_.state().CalcNum;
  frameEnv.DIGIT_TEMP = doc.Display.DigitTemp;
  frameEnv.DIGIT_HEAT = doc.Display.DigitHeat;
}

void CMainFrame::MatchMessagePaneToSetting() {
  const bool wanted = doc.Settings.ShowMsgWindow != 0;
  const bool shown = ViewHeightRatio < ViewHeightRatioFor(false);
  if (wanted == shown) return;
  ViewHeightRatio = ViewHeightRatioFor(wanted);
  LayoutPanes();
}

void CMainFrame::FillPropertyPages() { propertyPages_->FillFromFrame(); }

namespace {

// The least width the property pages are shown in: the width they have in a window of
// a laptop's screen, their rows of choices, fields and units side by side beside the
// page's scroll bar (squeezed below it, a radio button or a field makes the toolkit
// complain).
int PropertyPagesLeastWidth(const wxWindow& frame) { return frame.FromDIP(320); }

}  // namespace

void CMainFrame::LayoutPanes() {
  if (!workspace_) return;
  if (btns_) btns_->UpdateWorkflowButtons();
  PaneLayoutInput in;
  const wxSize size = workspace_->GetClientSize();
  in.client = {0, 0, size.x, size.y};
  in.dpiFactor = DpiFactorOf(this);
  in.rightColumnWidth = RightColumnWidth;
  // Every button of the strip stays in it: in a window narrower than its screen the
  // row narrows, then wraps, and the strip grows to hold its rows, though never past a
  // third of the window: a small window (a batch picture's) keeps its board view.
  const int gap = static_cast<int>(3 * in.dpiFactor);
  const int barHeight = btns_ ? btns_->FitToWidth(size.x - RightColumnWidth - 2 * gap) : 0;
  in.stripHeight = std::max(StripHeight, std::min(barHeight + 2 * gap, size.y / 3));
  // The property pages keep the width their rows of choices need (a radio button or a
  // field squeezed below its own width makes the toolkit complain) while the window is
  // wide enough for them beside the view.
  const int pagesWidth = PropertyPagesLeastWidth(*this) + 2 * gap;
  in.leftColumnRatio =
      size.x > 2 * pagesWidth ? std::max(LeftColumnRatio, double(pagesWidth) / size.x) : LeftColumnRatio;
  in.treeHeightRatio = TreeHeightRatio;
  in.viewHeightRatio = ViewHeightRatio;
  in.showMsgWindow2 = doc.Settings.ShowMsgWindow2 != 0;
  layout_ = ComputePaneLayout(in);
  const std::pair<wxWindow*, const PaneRect*> panes[] = {
      {buttonStrip_, &layout_.buttonStrip}, {controlStrip_, &layout_.controlStrip},
      {tree_, &layout_.modelTree},          {prop_, &layout_.propertyWindow},
      {view_, &layout_.boardView},          {msg_, &layout_.messagePane},
      {dockedLayers_, &layout_.rightPanel},
  };
  // A pane given less room than its frame and scroll bars take (while the frame is
  // still coming up, squeezed by a splitter or by a small window size asked on the
  // command line) waits hidden until it has the room: sized below its least size, the
  // toolkit would complain on standard error. Only the two strips have no scroll bar;
  // the property window's scrolled page sits below its row of tabs.
  const int least = FromDIP(40);
  for (const auto& [window, area] : panes) {
    const PanePlacement place = PlacePane(*area, layout_.g);
    const int leastHeight = window == buttonStrip_ || window == controlStrip_ ? FromDIP(24)
                            : window == prop_                                 ? 2 * least
                                                                              : least;
    // The property window's rows of choices do not scroll sideways.
    const int leastWidth = window == prop_ ? PropertyPagesLeastWidth(*this) : least;
    if (!place.shown || place.width < leastWidth || place.height < leastHeight) {
      window->Hide();
      continue;
    }
    window->SetSize(place.x, place.y, place.width, place.height);
    window->Show();
  }
  workspace_->Refresh();
}

void CMainFrame::RefreshLayerLists() {
  controlStrip_->Refresh(false);
  dockedLayers_->Refresh(false);
  floatingLayers_->Refresh(false);
}

void CMainFrame::PlaceEditDialog(wxWindow& dialog) const {
  // Below the hint lines the view shows in its top left corner while the mouse draws
  // (up to four for a polygon): the dialog that set the drawing going leaves its hint
  // to be read.
  wxRect view = view_->GetScreenRect();
  int hint = 0;
  for (const char* key : {"OPE2", "OPE3", "OPE6", "OPE8"})
    hint = std::max(hint, view_->text(ViewText::Hints).GetLabelSize(key).height);
  if (hint <= 0) hint = FromDIP(16);
  const int below = std::min(hint + FromDIP(4), view.height / 4);
  view.y += below;
  view.height -= below;
  // A dialog taller than the room from the view's top to the bottom of the display
  // gets that room and scrolls: a window manager would push it up over the strip.
  if (auto* edit = dynamic_cast<EditDialog*>(&dialog)) {
    const int display = wxDisplay::GetFromWindow(view_);
    const wxRect screen =
        display == wxNOT_FOUND ? wxGetClientDisplayRect() : wxDisplay(static_cast<unsigned>(display)).GetClientArea();
    // The title bar the window manager puts on the dialog; before the dialog has been
    // shown, the frame's own stands in for it.
    int titleBar = dialog.GetSize().y - dialog.GetClientSize().y;
    if (titleBar <= 0) {
      titleBar =
          ClientToScreen(wxPoint(0, 0)).y - GetScreenPosition().y - (GetMenuBar() ? GetMenuBar()->GetSize().y : 0);
    }
    // As wide as the view at most, so that the tree and the layer panel stay free; the
    // frame's border the manager draws around the dialog counts.
    const int border = std::max(dialog.GetSize().x - dialog.GetClientSize().x, 0);
    edit->FitContent(std::max(screen.GetBottom() + 1 - view.GetTop() - titleBar, 100),
                     std::max(view.GetWidth() - border, 100));
  }
  // A dialog not shown yet has no title bar: the frame's own stands in for the one the
  // window manager will add, or the manager would shrink the dialog below its controls
  // to keep it on the screen.
  wxSize outer = dialog.GetSize();
  if (outer.y - dialog.GetClientSize().y <= 0)
    outer.y += std::max(
        ClientToScreen(wxPoint(0, 0)).y - GetScreenPosition().y - (GetMenuBar() ? GetMenuBar()->GetSize().y : 0), 0);
  const ScreenRect area{view.GetLeft(), view.GetTop(), view.GetRight() + 1, view.GetBottom() + 1};
  const ScreenRect place = EditDialogRect(area, outer.x, outer.y);
  // A dialog wider than the room left of the view's right edge keeps inside the screen.
  const int display = wxDisplay::GetFromWindow(view_);
  const wxRect work =
      display == wxNOT_FOUND ? wxGetClientDisplayRect() : wxDisplay(static_cast<unsigned>(display)).GetClientArea();
  dialog.Move(PlaceInside(wxRect(wxPoint(place.left, place.top), outer), work));
}

AppState& CMainFrame::appState() { return app_.state(); }

DialogServices& CMainFrame::dialogServices() { return *dialogServices_; }

BoardViewControl& CMainFrame::boardViewControl() { return *view_; }

void CMainFrame::SetCommand(int command, std::function<void()> action) {
  btns_->SetCommand(command, std::move(action));
}

void CMainFrame::RunCommand(int command) { btns_->RunCommand(command); }

wxWindow& CMainFrame::propertyPage(PropertyTab tab) { return *prop_->page(tab); }

void CMainFrame::OnPaintWorkspace() {
  wxPaintDC dc(workspace_);
  dc.SetPen(wxPen(kPaneColour));
  dc.SetBrush(wxBrush(kPaneColour));
  for (const PaneRect& band : SplitterBands(layout_)) {
    dc.DrawRectangle(band.left, band.top, band.right - band.left, band.bottom - band.top);
  }
}

void CMainFrame::OnMouse(wxMouseEvent& event) {
  const wxPoint p = event.GetPosition();
  if (event.LeftUp()) {
    if (workspace_->HasCapture()) workspace_->ReleaseMouse();
    dragZone_ = 0;
    return;
  }
  if (dragZone_ != 0 && event.Dragging()) {
    const double ratio = DragRatio(layout_, dragZone_, p.x, p.y, dragOffset_);
    if (dragZone_ == 2) LeftColumnRatio = ratio;
    if (dragZone_ == 3) TreeHeightRatio = ratio;
    if (dragZone_ == 4) ViewHeightRatio = ratio;
    if (dragZone_ == 5) {
      // The layer panel and the control strip: as wide as the user drags them.
      RightColumnWidth = DraggedRightColumnWidth(layout_, p.x, dragOffset_, FromDIP(60));
      LayoutPanes();
      return;
    }
    if (ratio >= 0.0) LayoutPanes();
    return;
  }
  int offset = 0;
  const int zone = HitTestSplitter(layout_, p.x, p.y, offset);
  if (event.LeftDown() && zone > 0) {
    dragZone_ = zone;
    dragOffset_ = offset;
    workspace_->CaptureMouse();
    return;
  }
  const wxStockCursor cursor = (zone == 1 || zone == 3 || zone == 4) ? wxCURSOR_SIZENS
                               : (zone == 2 || zone == 5)            ? wxCURSOR_SIZEWE
                                                                     : wxCURSOR_ARROW;
  workspace_->SetCursor(wxCursor(cursor));
}

void CMainFrame::OnClose(wxCloseEvent& event) {
  // Edits the project file does not hold are saved, or left, as the user says, before
  // anything else of the exit; a close that cannot be turned down asks nothing.
  if (event.CanVeto() && !SaveEditsBeforeClose()) {
    event.Veto();
    return;
  }
  EnvSettings& env = app_.state().EnvSettings;
  bool removeFolder = false;
  const auto ask = [this](bool& dontAskAgain) {
    CDialogEnd dialog(this, doc.WorkFolder, false);
    dialog.ShowModal();
    dontAskAgain = dialog.dontAskAgain;
    return dialog.exitChoice;
  };
  // Only this run's own folder inside the configured parent is asked about and removed.
  if (IsWorkFolderOf(doc.WorkFolder, env.WORKFOLDER) && !DecideExit(env, ask, removeFolder) && event.CanVeto()) {
    // The run log stays open: an exit that does not happen loses no log lines.
    event.Veto();
    return;
  }
  // The window goes when the toolkit next has time, and an edit waiting in result mode
  // would otherwise be calculated in a removed work folder, with a box nobody answers.
  if (btns_) btns_->StopCalculations();
  if (view_) StopCameraFlight(*view_);
  app_.host().CloseRunLog();
  if (removeFolder) RemoveWorkFolder(doc.WorkFolder, env.WORKFOLDER);
  CollectFrameEnv();
  const std::filesystem::path envFile = EnvFilePath(app_.state().HomeFolderPath);
  if (!SaveEnvFile(envFile, env, &frameEnv))
    ShowMessageBox(FillPlaceholders(TranslateText("$CANNOTWRITE"), {envFile.string()}));
  Destroy();
}

bool CMainFrame::SaveEditsBeforeClose() {
  Messages messages;
  const bool closes = SaveBeforeClose(doc,
                                      {[this] { return CloseQuestion(this).Ask(); },
                                       [this] { return ChooseProjectFileToSave(this, doc.Settings.Title); }},
                                      messages);
  ShowMessages(messages);
  return closes;
}

void CMainFrame::ShowAbout() {
  const std::string title =
      FillPlaceholders(GetHost().TranslateText("$ABOUTTITLE", app_.state().UILanguage), {"KALVO"});

  wxMessageBox(wxString::FromUTF8(FillPlaceholders(GetHost().TranslateText("$VERSIONTEXT", app_.state().UILanguage),
                                                   {"7001.21300.20191108"})),
               wxString::FromUTF8(title), wxOK, this);
}
