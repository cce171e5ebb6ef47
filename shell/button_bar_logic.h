#pragma once
// What the button bar decides without a window: which workflow buttons are enabled and
// where the image buttons go.
#include <map>
#include <vector>

class Document;

// Command ids of the workflow buttons.
enum WorkflowCommand {
  kCmdSizeAndConstitution = 2033,
  kCmdEnvironment = 1034,
  kCmdEnclosure = 1234,
  kCmdCutPcb = 1036,
  kCmdParts = 1038,
  kCmdHeatSink = 1235,
  kCmdWiring = 1040,
  kCmdThermalVia = 1042,
  kCmdPreview = 1044,
  kCmdResult = 1046,
  kCmdOutput = 1047,
  kCmdToCfd = 1095,
  kCmdManual = 1233,
  kCmdUndo = 1656,
  kCmdRedo = 1657,
  kCmdPartsList = 1658,
  kCmdLibrary = 1659,
};

// The image buttons from left to right: command and the id of the Japanese hover
// picture (normal +1, disabled +2; the English set is +100).
struct ImageButtonSlot {
  int command;
  int pictureId;
};
extern const ImageButtonSlot kImageButtons[13];

// Enabled state of every workflow button (image and text buttons) by the model's state.
std::map<int, bool> ComputeWorkflowButtonStates(const Document& doc);

// Whether the command has its dialog or action in this version of the program. A
// command without one stays disabled whatever the model's state, so that no button is
// a click that does nothing; the work that builds a command's dialog turns it on in
// the table behind this.
bool CommandBuilt(int command);
// What the bar shows: the states by the model, each off while its command is not built.
std::map<int, bool> EnabledWorkflowButtons(const Document& doc);

struct ButtonRect {
  int x = 0, y = 0, width = 0, height = 0;
};
// The image buttons' rectangles for DPI factor f on a screen `screenWidth` pixels wide:
// narrower buttons at a smaller pitch when 1152 x f pixels do not fit.
std::vector<ButtonRect> ImageButtonGeometry(double f, int screenWidth);
// The size the bar keeps inside its strip, which clips it: the row of image buttons with
// its margin on every side (the text buttons lie in the top margin).
ButtonRect ButtonBarSize(double f, int screenWidth);
// The same fitted to a strip `stripWidth` pixels wide (a window smaller than its
// screen): the row narrows as on a narrow screen until a button is kMinButtonWidth x f
// wide, then wraps onto further rows of that width, so that every button stays in the
// strip. The bar's size follows.
inline constexpr int kMinButtonWidth = 36;
std::vector<ButtonRect> FittedButtonGeometry(double f, int screenWidth, int stripWidth);
ButtonRect BarSizeOf(const std::vector<ButtonRect>& buttons);
