#pragma once
// For the life of the object, the headless language table is the built-in one, so that a
// test reads the texts the program shows; afterwards keys stay keys again. Only test
// folders that link the shell library include it.
#include "model/host.h"
#include "shell/language_table.h"

// Whether the test binary reads the built-in table throughout (tests/<folder>/
// headless_texts.cpp sets it): then a BuiltInTexts object leaves it in place.
inline bool& BuiltInTextsThroughout() {
  static bool throughout = false;
  return throughout;
}

class BuiltInTexts {
 public:
  BuiltInTexts() { UseBuiltInLanguageTable(); }
  ~BuiltInTexts() {
    if (!BuiltInTextsThroughout()) SetHeadlessTexts(nullptr);
  }
  BuiltInTexts(const BuiltInTexts&) = delete;
  BuiltInTexts& operator=(const BuiltInTexts&) = delete;
};
