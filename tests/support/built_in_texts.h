#pragma once
// For the life of the object, the headless language table is the built-in one, so that a
// test reads the texts the program shows; afterwards keys stay keys again. Only test
// folders that link the shell library include it.
#include "model/host.h"
#include "shell/language_table.h"

class BuiltInTexts {
 public:
  BuiltInTexts() { UseBuiltInLanguageTable(); }
  ~BuiltInTexts() { SetHeadlessTexts(nullptr); }
  BuiltInTexts(const BuiltInTexts&) = delete;
  BuiltInTexts& operator=(const BuiltInTexts&) = delete;
};
