#pragma once
// The command-line tools end with a message and status 1 on a fault nobody foresaw
// (memory that ran out, a library's exception), never with an abort.
#include <cstdio>
#include <exception>
#include <new>
#include <string>

#include "model/host.h"
#include "model/terminal_text.h"

template <typename Run>
int GuardedMain(const char* tool, Run run) {
  std::string why;
  try {
    return run();
  } catch (const std::bad_alloc&) {
    why = TranslateText("$NOMEMCOMMAND");
  } catch (const std::exception& e) {
    why = FillPlaceholders(TranslateText("$UNFORESEENFAULT"), {e.what()});
  } catch (...) {
    why = FillPlaceholders(TranslateText("$UNFORESEENFAULT"), {"?"});
  }
  std::fprintf(stderr, "%s: %s\n", tool, ShownOnTerminal(why).c_str());
  return 1;
}
