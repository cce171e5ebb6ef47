/*
 * Breaks text greedily: characters gather into a word up to each space, the word joins the current
 * line while the joined line still measures within the width, and a last call places the word no
 * space follows.
 */
#include "gui/widgets/wrapping_label.h"

wxString WrapText(const wxWindow& window, const wxString& text, int width) {
  if (width <= 0 || window.GetTextExtent(text).x <= width) return text;
  wxString wrapped, line;
  const auto fits = [&](const wxString& candidate) { return window.GetTextExtent(candidate).x <= width; };
  const auto breakLine = [&] {
    wrapped += line + "\n";
    line.clear();
  };
  wxString word;
  const auto addWord = [&] {
    // Neighbouring spaces give empty words, so in wrapped text a run of them shrinks to one.
    if (word.empty()) return;
    const wxString joined = line.empty() ? word : line + " " + word;
    if (fits(joined)) {
      line = joined;
    } else {
      if (!line.empty()) breakLine();
      // A word wider than the line is broken between its characters.
      for (const auto c : word) {
        if (!line.empty() && !fits(line + c)) breakLine();
        line += c;
      }
    }
    word.clear();
  };
  for (const auto c : text) {
    if (c == ' ') {
      addWord();
    } else {
      word += c;
    }
  }
  addWord();
  return wrapped + line;
}
