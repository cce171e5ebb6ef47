// Parsing one RS-274X command block into its G, X, Y, I, J and D fields.
#include <strings.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "import/rs274x.h"
#include "model/number_format.h"

namespace {

constexpr char kFieldLetters[] = "GXYIJD";
// Text of one field beyond this is dropped.
constexpr std::size_t kMaxFieldText = 255;

int FieldOrder(char letter) {
  for (int i = 0; kFieldLetters[i]; ++i)
    if (kFieldLetters[i] == letter) return i;
  return -1;
}

// The integer a field's text begins with (a decimal point ends it), held in 32 bits.
int FieldValue(std::string_view text) {
  const long long v = ParseLeadingInt(text.substr(0, text.find('.')));
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

bool IsWholeBlock(std::string_view block, const char* text) {
  return block.size() == std::strlen(text) && strncasecmp(block.data(), text, block.size()) == 0;
}

}  // namespace

bool ParseCommand(std::string_view block, GerberModalState& modal, GerberCommand& command) {
  command = GerberCommand{};
  if (block.substr(0, 3) == "G04") return false;

  // Fields in the order they stand; a field's value counts only when the field
  // after it comes later in the order G, X, Y, I, J, D (and the last always counts).
  bool seen[6] = {};
  int value[6] = {};
  int current = -1;
  std::size_t textStart = 0;  // the current field's text runs from here to the next letter
  auto finish = [&](int next, std::size_t end) {
    if (current >= 0 && (next < 0 || next > current)) {
      seen[current] = true;
      value[current] = FieldValue(block.substr(textStart, std::min(end - textStart, kMaxFieldText)));
    }
  };
  for (std::size_t i = 0; i < block.size(); ++i) {
    const int order = FieldOrder(block[i]);
    if (order < 0) continue;
    finish(order, i);
    current = order;
    textStart = i + 1;
  }
  finish(-1, block.size());
  const bool hasG = seen[0], hasX = seen[1], hasY = seen[2], hasD = seen[5];

  command.G = hasG ? value[0] : modal.G;
  if (hasG && value[0] >= 1 && value[0] <= 9) modal.G = value[0] == 4 ? 0 : value[0];

  command.hasCoordinates = hasX || hasY;
  if (hasX) modal.X = value[1];
  if (hasY) modal.Y = value[2];
  if (command.hasCoordinates || command.G < 4) {
    command.X = modal.X;
    command.Y = modal.Y;
  }
  command.I = seen[3] ? value[3] : 0;
  command.J = seen[4] ? value[4] : 0;

  if (hasD && value[5] > 0) modal.D = value[5];
  command.D = hasD ? value[5] : modal.D;
  command.hasD = hasD;
  if (command.G == 36 || command.G == 37) {
    command.D = 0;
    modal.G = 0;
    modal.D = 0;
  }
  return !(IsWholeBlock(block, "G01") || IsWholeBlock(block, "G02") || IsWholeBlock(block, "G03"));
}
