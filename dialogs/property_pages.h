#pragma once
// The analysis, display and other-settings pages of the property window. They are
// panels without default buttons, so Enter and Esc do nothing in them; every change of
// a control goes at once into the settings (dialogs/core/property_pages.h holds what
// it does), and the main frame calls FillFromFrame after a load, after results and
// after the grid is rebuilt. A page taller than the property window scrolls.
#include <wx/scrolwin.h>

struct AppState;
class DialogServices;
class Document;
struct EnvSettings;
class wxSpinEvent;

class CDialogPropAnalysis1 : public wxScrolledWindow {
 public:
  CDialogPropAnalysis1(wxWindow* parent, Document& doc, DialogServices& services, int uiLanguage);
  void FillFromFrame();
  void UpdateEnableState();

 private:
  void OnControlChanged();
  // The number fields whose text does not stand for the value in force show it.
  void ShowValuesInForce();

  Document& doc_;
  DialogServices& services_;
  int filling_ = 0;
};

class CDialogPropAnalysis2 : public wxScrolledWindow {
 public:
  CDialogPropAnalysis2(wxWindow* parent, Document& doc, EnvSettings& env, DialogServices& services);
  void FillFromFrame();
  void UpdateEnableState();

 private:
  void OnControlChanged();
  void ShowValuesInForce();

  Document& doc_;
  EnvSettings& env_;
  DialogServices& services_;
  int filling_ = 0;
};

class CDialogPropDisplay : public wxScrolledWindow {
 public:
  CDialogPropDisplay(wxWindow* parent, Document& doc, DialogServices& services);
  void FillFromFrame();
  void UpdateEnableState();

 private:
  void OnControlChanged();
  void OnVScroll(wxSpinEvent& event);
  void ShowValuesInForce();

  Document& doc_;
  DialogServices& services_;
  int filling_ = 0;
};

class CDialogPropOther : public wxScrolledWindow {
 public:
  CDialogPropOther(wxWindow* parent, AppState& app, DialogServices& services);
  void UpdateControls();

 private:
  void OnChange();
  void OnBrowseFolder();
  void OnUseOfficeUserName();

  AppState& app_;
  DialogServices& services_;
  int updating_ = 0;
};
