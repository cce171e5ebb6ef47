#pragma once
// Whether a project text ends inside a section. Every section this program writes
// holds at least the keys a fresh object of its kind writes; a text whose last line
// has no line end, or whose last section lacks some of those keys while every section
// before it was whole, was cut short (a save or a copy that did not finish).
#include <string>
#include <unordered_set>

class SectionWholeness {
 public:
  // A section of this name begins (the previous one, if any, ends first).
  void Begin(const std::string& name, const std::string& description);
  // A key line of the current section.
  void Key(const std::string& key);
  // The description of the current section, once its keys are read.
  void Describe(const std::string& description) { description_ = description; }
  // The end of the text; `endsWithLineEnd` says whether its last line was whole.
  void EndOfText(bool endsWithLineEnd);

  bool CutShort() const { return cutShort_; }
  // The last section read whole, as described; empty when none was.
  const std::string& LastWhole() const { return lastWhole_; }

 private:
  bool EndSection();  // true when the current section held every key of its kind

  const std::unordered_set<std::string>* current_ = nullptr;
  std::size_t matched_ = 0;
  std::string description_;
  int ended_ = 0;
  bool allWhole_ = true;
  bool cutShort_ = false;
  std::string lastWhole_;
};
