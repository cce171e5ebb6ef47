/*
 * Decides which workflow buttons are enabled and where the image buttons lie. The enabled state is
 * worked out from the document and then masked by a table of commands that are built. The geometry
 * starts from one row sized for the screen, which is narrowed or wrapped when the strip is too
 * small for it; the bar's size is read back from the finished rectangles. The top of the first
 * button serves as the margin throughout.
 */
#include "shell/button_bar_logic.h"

#include <algorithm>

#include "model/document.h"

// ImageButtonGeometry makes its rectangles with a count of its own, so an entry added here needs
// that loop changed too.
const ImageButtonSlot kImageButtons[13] = {
    {kCmdSizeAndConstitution, 4001},
    {kCmdEnvironment, 4004},
    {kCmdEnclosure, 4034},
    {kCmdCutPcb, 4007},
    {kCmdParts, 4010},
    {kCmdHeatSink, 4037},
    {kCmdWiring, 4013},
    {kCmdThermalVia, 4016},
    {kCmdPreview, 4019},
    {kCmdResult, 4022},
    {kCmdOutput, 4025},
    {kCmdToCfd, 4028},
    {kCmdManual, 4031},
};

namespace {

struct CommandReadiness {
  int command;
  bool built;
};

// One line per command: set `built` when the command's dialog or action exists.
const CommandReadiness kCommandReadiness[] = {
    {kCmdSizeAndConstitution, true},
    {kCmdEnvironment, true},
    {kCmdEnclosure, true},
    {kCmdCutPcb, true},
    {kCmdParts, true},
    {kCmdHeatSink, true},
    {kCmdWiring, true},
    {kCmdThermalVia, true},
    {kCmdPreview, true},
    {kCmdResult, true},
    {kCmdOutput, true},
    {kCmdToCfd, true},
    {kCmdManual, true},
    {kCmdUndo, true},
    {kCmdRedo, true},
    {kCmdPartsList, true},
    {kCmdLibrary, true},
};

}  // namespace

bool CommandBuilt(int command) {
  for (const CommandReadiness& c : kCommandReadiness) {
    if (c.command == command) return c.built;
  }
  // A command missing from the table counts as not built and stays disabled.
  return false;
}

std::map<int, bool> EnabledWorkflowButtons(const Document& doc) {
  std::map<int, bool> states = ComputeWorkflowButtonStates(doc);
  // The mask can only switch a button off, never on.
  for (auto& [id, enabled] : states) enabled = enabled && CommandBuilt(id);
  return states;
}

std::map<int, bool> ComputeWorkflowButtonStates(const Document& doc) {
  const BoardSettings& s = doc.Settings;
  const bool board = s.Dialog_LayerNum > 0 && s.isDoneInit != 0;
  const bool free = s.PreviewMode == 0;
  const CObjLayer* layer = doc.CurrentLayer();
  // Without a current layer both this and `others` are false, which disables parts, wiring and
  // thermal vias.
  const bool parts = layer && layer->isDrawParts && layer->UsePartsOnly;
  const bool others = layer && layer->isDrawOthers && layer->UseHaisenOnly;
  // On a board of one layer, that layer is both the first and the last.
  const bool edgeLayer = s.CurLayer == 0 || s.CurLayer == s.Dialog_LayerNum - 1;
  std::map<int, bool> states;
  states[kCmdSizeAndConstitution] = free;
  for (int id : {kCmdEnvironment, kCmdCutPcb, kCmdResult, kCmdOutput, kCmdToCfd, kCmdManual, kCmdEnclosure,
                 kCmdPartsList, kCmdLibrary}) {
    states[id] = board && free;
  }
  states[kCmdParts] = board && free && parts;
  states[kCmdWiring] = board && free && others;
  states[kCmdThermalVia] = board && free && others;
  // The one state that ignores `free`: it stays enabled during preview, while the others computed
  // here go off.
  states[kCmdPreview] = board;
  states[kCmdHeatSink] = board && free && edgeLayer;
  return states;
}

std::vector<ButtonRect> ImageButtonGeometry(double f, int screenWidth) {
  const int margin = static_cast<int>(20 * f);
  double side = static_cast<int>(73 * f);
  double pitch = static_cast<int>(73 * f);
  const int height = static_cast<int>(side);
  if (1152 * f > screenWidth) {
    // At f = 1 on a screen 1042 wide, the shortfall of 110 gives d = 10, so side and pitch drop
    // from 73 to 63. The height was taken before and stays 73.
    const double d = (1152 * f - screenWidth) / 11;
    side -= d;
    pitch -= d;
  }
  std::vector<ButtonRect> rects;
  for (int k = 0; k < 13; ++k) {
    // The pitch is truncated before it is multiplied, so the buttons are evenly spaced.
    rects.push_back({margin + static_cast<int>(pitch) * k, margin, static_cast<int>(side), height});
  }
  return rects;
}

ButtonRect ButtonBarSize(double f, int screenWidth) {
  const ButtonRect last = ImageButtonGeometry(f, screenWidth).back();
  const int margin = last.y;
  return {0, 0, last.x + last.width + margin, last.y + last.height + margin};
}

std::vector<ButtonRect> FittedButtonGeometry(double f, int screenWidth, int stripWidth) {
  std::vector<ButtonRect> rects = ImageButtonGeometry(f, screenWidth);
  const int margin = rects.front().y;
  const int count = static_cast<int>(rects.size());
  const ButtonRect bar = BarSizeOf(rects);
  if (bar.width <= stripWidth) return rects;
  // The pitch keeps the gap the buttons had between them.
  const int gap = rects[1].x - rects[0].x - rects[0].width;
  const int least = static_cast<int>(kMinButtonWidth * f);
  const int room = stripWidth - 2 * margin;
  int perRow = count;
  int pitch = room / count;
  // With f = 1, a wide screen and a strip of 400, room is 360 and 360 / 13 gives 27, below the
  // least width of 36. The pitch becomes 36 with ten buttons to a row, and the last three go to a
  // second row at y = 20 + 83 = 103.
  if (pitch - gap < least) {
    pitch = least + gap;
    // At least one per row, even in a strip narrower than a button; zero would divide by zero in
    // the loop below.
    perRow = std::max(1, room / pitch);
  }
  const int rowPitch = rects.front().height + margin / 2;
  for (int k = 0; k < count; ++k) {
    rects[k].x = margin + pitch * (k % perRow);
    rects[k].y = margin + rowPitch * (k / perRow);
    rects[k].width = pitch - gap;
  }
  return rects;
}

ButtonRect BarSizeOf(const std::vector<ButtonRect>& buttons) {
  ButtonRect size;
  if (buttons.empty()) return size;
  const int margin = buttons.front().y;
  // Takes the furthest edges over all buttons, because in a wrapped bar the last button need not
  // be the rightmost.
  for (const ButtonRect& b : buttons) {
    size.width = std::max(size.width, b.x + b.width + margin);
    size.height = std::max(size.height, b.y + b.height + margin);
  }
  return size;
}
