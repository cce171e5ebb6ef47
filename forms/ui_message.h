#pragma once
// A message a dialog shows: a language key of the language table ("$ERRALREDYUSE"),
// with arguments.
//
// The arguments are put in literally, in order, for the "%s" and "%d" of the text; no
// other "%" sequence is touched and the text never reaches printf. Language texts come
// from a file the user may replace, so a "%n" or a surplus "%s" in one stays as it is
// instead of reading memory that was never passed.
#include <string>
#include <vector>

#include "model/host.h"

struct UiMessage {
  static UiMessage Key(std::string key, std::vector<std::string> args = {});

  // The text in the current interface language (from the host), arguments put in.
  std::string Text() const;

  std::string key;  // "$..."
  std::vector<std::string> args;
};
