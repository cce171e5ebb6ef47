#pragma once
// What a project text lacks of what it declares about itself. Every project this
// program writes opens with a line that promises its last line, the end line; a text
// that makes the promise and lacks the end line was cut short. Files without the
// promise (older ones, hand-made ones) are judged by their sections alone. Readers
// take neither line for a section with keys: the promise ("EndLine = [END]") stands
// before the first section, the end line is a section without keys. Besides, [MAIN]
// stores the layer count, a heat sink the count of its contact entries and a polygon
// the vertex count of each loop: keys that fall short of them were lost.
#include <memory>
#include <string>

#include "model/messages.h"

struct ProjectLine;

inline constexpr char kProjectEndKey[] = "EndLine";
inline constexpr char kProjectEndLine[] = "[END]";

struct ProjectCheck {
  bool promisesEnd = false;      // the text opens with the promise of the end line
  bool hasEndLine = false;       // its last section line is the end line
  int storedLayers = -1;         // [MAIN]'s "Dialog_LayerNum"; -1 when it has none
  std::string storedLayersText;  // that value as the file writes it (2e19 is no 2147483647)
  int layerSections = 0;         // [LAYER] sections
  // One warning for each object whose numbered keys fall short of their counts (or
  // go beyond them), naming the object.
  Messages lost;
};

// Checks a project text (UTF-8, as the reader reads it).
ProjectCheck CheckProjectText(const std::string& text);

// The same check for a reader that splits the lines anyway: it is given every line
// that has a key, in order, and costs next to nothing besides the reading.
class ProjectChecker {
 public:
  ProjectChecker();
  ~ProjectChecker();
  ProjectChecker(const ProjectChecker&) = delete;
  ProjectChecker& operator=(const ProjectChecker&) = delete;

  void Line(const ProjectLine& line);
  // What the lines given lacked; once, after the last line.
  ProjectCheck Finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};
