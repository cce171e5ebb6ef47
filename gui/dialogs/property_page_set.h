#pragma once
// The settings pages the main frame places in its property window: display, detail 1,
// detail 2 and the other settings (environment tab). They refill together after a
// load, after results and after the grid is rebuilt, and follow the board's state.
class CDialogPropAnalysis1;
class CDialogPropAnalysis2;
class CDialogPropDisplay;
class CDialogPropOther;
class DialogServices;
class WindowServices;

class PropertyPageSet {
 public:
  explicit PropertyPageSet(WindowServices& frame);
  ~PropertyPageSet();

  void FillFromFrame();
  void UpdateEnableStates();

  CDialogPropAnalysis1* analysis1 = nullptr;
  CDialogPropAnalysis2* analysis2 = nullptr;
  CDialogPropDisplay* display = nullptr;
  CDialogPropOther* other = nullptr;

 private:
  DialogServices& services_;
  int drawFill_ = 1;  // the model is drawn filled until the page says otherwise
};
