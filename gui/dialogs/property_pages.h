#pragma once
// The analysis, display and other-settings pages of the property window. They are
// panels without default buttons, so Enter and Esc do nothing in them; every change of
// a control goes at once into the settings (forms/property_pages.h holds what
// it does), and the main frame calls FillFromFrame after a load, after results and
// after the grid is rebuilt. A page taller than the property window scrolls. Each page
// keeps its controls' values in its form and copies them with a FormBinder.
#include <wx/scrolwin.h>

#include "forms/property_pages.h"
#include "gui/dialogs/form_binder.h"

struct AppState;
class DialogServices;
class Document;
struct EnvSettings;
class wxSpinEvent;

// What the pages of the board's settings share: the board they show, the frame's
// services, and the flag that keeps their own writing from counting as the user's.
class BoardSettingsPage : public wxScrolledWindow {
 public:
  // Shows the values in force and offers what the board's state allows.
  void FillFromFrame();
  virtual void UpdateEnableState() = 0;

 protected:
  BoardSettingsPage(wxWindow* parent, Document& doc, DialogServices& services);
  // Writes the values in force into the controls.
  virtual void FillControls() = 0;

  Document& doc_;
  DialogServices& services_;
  FormBinder binder_;
};

class CDialogPropAnalysis1 : public BoardSettingsPage {
 public:
  // The page shows and sets the passes of the application's calculations.
  CDialogPropAnalysis1(wxWindow* parent, Document& doc, DialogServices& services, AppState& app);
  void UpdateEnableState() override;

 private:
  void FillControls() override;
  void OnControlChanged();
  // The number fields whose text does not stand for the value in force show it.
  void ShowValuesInForce();

  AppState& app_;
  AnalysisPage1Form logic_;
};

class CDialogPropAnalysis2 : public BoardSettingsPage {
 public:
  CDialogPropAnalysis2(wxWindow* parent, Document& doc, EnvSettings& env, DialogServices& services);
  void UpdateEnableState() override;

 private:
  void FillControls() override;
  void OnControlChanged();
  void ShowValuesInForce();

  EnvSettings& env_;
  AnalysisPage2Form logic_;
};

class CDialogPropDisplay : public BoardSettingsPage {
 public:
  CDialogPropDisplay(wxWindow* parent, Document& doc, DialogServices& services);
  void UpdateEnableState() override;

 private:
  void FillControls() override;
  void OnControlChanged();
  void OnVScroll(wxSpinEvent& event);
  void ShowValuesInForce();
  // The spin buttons at the positions of the temperatures in force.
  void SetSpinPositions(int spinMin, int spinMax);

  DisplayPageForm logic_;
};

class CDialogPropOther : public wxScrolledWindow {
 public:
  CDialogPropOther(wxWindow* parent, AppState& app, DialogServices& services);
  void UpdateControls();

 private:
  void OnChange();
  void OnBrowseFolder();
  void OnUseOfficeUserName();
  // The form into the controls; the fast calculation's details greyed out while it is off.
  void WriteControls();

  AppState& app_;
  DialogServices& services_;
  OtherPageForm logic_;
  FormBinder binder_;
};
