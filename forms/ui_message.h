#pragma once
// A message a dialog shows: a language key of the language table ("$ERRALREDYUSE"), or
// a fixed text given in English and Japanese (the English one shown when the interface
// is English, the Japanese one otherwise), with arguments.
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
  static UiMessage Fixed(std::string english, std::string japanese, std::vector<std::string> args = {});

  // The text in the current interface language (from the host), arguments put in.
  std::string Text() const;

  std::string key;  // "$..." or empty for a fixed text
  std::string english, japanese;
  std::vector<std::string> args;
};
