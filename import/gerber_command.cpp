// Parsing one RS-274X command block into its G, X, Y, I, J and D fields.
#include <algorithm>
#include <climits>
#include <cstring>
#include <cstdio>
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

// The digits of a field's number (a sign before them, a decimal point ending them).
std::size_t DigitCount(std::string_view text) {
  std::size_t at = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0, digits = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at, ++digits;
  return digits;
}

// The integer a field's text begins with (a decimal point ends it); false when 32 bits
// cannot hold it.
bool FieldValue(std::string_view text, int& value) {
  std::size_t at = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
  while (at + 1 < text.size() && text[at] == '0' && text[at + 1] >= '0' && text[at + 1] <= '9') ++at;
  // Leading zeros aside, eleven characters hold every number of 32 bits and its sign.
  const std::string_view significant = text.substr(at);
  if (DigitCount(significant) > 10) return false;
  const std::string sign = at > 0 && text[0] == '-' ? "-" : "";
  const long long v =
      ParseLeadingInt(sign + std::string(significant.substr(0, std::min<std::size_t>(11, significant.size()))));
  if (v > INT_MAX || v < INT_MIN) return false;
  value = static_cast<int>(v);
  return true;
}

// A number of `digits` digits padded with zeros on the right to `pad` digits; false
// when 32 bits cannot hold it.
bool PaddedOnTheRight(int& value, std::size_t digits, int pad) {
  long long v = value;
  for (std::size_t d = digits; d < static_cast<std::size_t>(pad); ++d) v *= 10;
  if (v > INT_MAX || v < INT_MIN) return false;
  value = static_cast<int>(v);
  return true;
}

// A block of a plot mode alone: "G", digits, and the value 1, 2 or 3.
bool IsPlotModeAlone(std::string_view block) {
  if (block.size() < 2 || block[0] != 'G' || block.find_first_not_of("0123456789", 1) != std::string_view::npos)
    return false;
  const std::size_t last = block.size() - 1;
  return block.find_first_not_of('0', 1) == last && block[last] >= '1' && block[last] <= '3';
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
      const std::string_view text = block.substr(textStart, end - textStart);
      const int pad = current == 1 || current == 3 ? modal.xDigits : current == 2 || current == 4 ? modal.yDigits : 0;
      if ((!FieldValue(text.substr(0, kMaxFieldText), value[current]) ||
           !PaddedOnTheRight(value[current], DigitCount(text), pad)) &&
          !command.unreadableField) {
        command.unreadableField = kFieldLetters[current];
        command.unreadableDigits = DigitCount(text);
      }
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
  if (command.unreadableField) return true;
  const bool hasG = seen[0], hasX = seen[1], hasY = seen[2], hasD = seen[5];

  command.G = hasG ? value[0] : modal.G;
  // The plot mode (G01, G02, G03) holds until another is given; a comment, a region's
  // G36 or G37 and the other codes leave it as it is.
  if (hasG && value[0] >= 1 && value[0] <= 9 && value[0] != 4) modal.G = value[0];

  command.hasCoordinates = hasX || hasY;
  command.hasX = hasX;
  command.hasY = hasY;
  if (hasX) modal.X = value[1];
  if (hasY) modal.Y = value[2];
  if (command.hasCoordinates || command.G < 4) {
    command.X = modal.X;
    command.Y = modal.Y;
  }
  command.I = seen[3] ? value[3] : 0;
  command.J = seen[4] ? value[4] : 0;
  command.hasI = seen[3];
  command.hasJ = seen[4];

  if (hasD && value[5] > 0) modal.D = value[5];
  command.D = hasD ? value[5] : modal.D;
  command.hasD = hasD;
  if (command.G == 36 || command.G == 37) {
    command.D = 0;
    modal.D = 0;
  }
  return !IsPlotModeAlone(block);
}

bool InStandardStyle(std::string_view block) {
  for (std::size_t i = 0; i < block.size(); ++i) {
    switch (block[i]) {
      case 'g':
      case 'x':
      case 'y':
      case 'i':
      case 'j':
      case 'd':
      case 'm': return false;
      case 'G': {
        std::size_t end = i + 1;
        while (end < block.size() && block[end] >= '0' && block[end] <= '9') ++end;
        if (end - i - 1 != 2 && end != i + 1) return false;
        break;
      }
      default: break;
    }
  }
  return true;
}

std::string StandardStyle(std::string_view block) {
  std::string out;
  for (std::size_t i = 0; i < block.size(); ++i) {
    const char c = block[i];
    const bool code = c == 'g' || c == 'x' || c == 'y' || c == 'i' || c == 'j' || c == 'd' || c == 'm';
    out += code ? static_cast<char>(c - 'a' + 'A') : c;
    if (c != 'G' && c != 'g') continue;
    std::size_t end = i + 1;
    while (end < block.size() && block[end] >= '0' && block[end] <= '9') ++end;
    if (end - i - 1 == 2 || end == i + 1) continue;
    const long long value = ParseLeadingInt(block.substr(i + 1, std::min<std::size_t>(end - i - 1, 18)));
    char digits[24];
    std::snprintf(digits, sizeof digits, "%02lld", value);
    out += digits;
    i = end - 1;
  }
  return out;
}
