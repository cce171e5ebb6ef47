#pragma once
// Switches the whole C locale to German (decimal comma) for a scope: the system's own
// de_DE.UTF-8 when it has one, else the one the build compiles for these tests.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

class GermanLocale {
 public:
  GermanLocale() {
    const char* before = std::setlocale(LC_ALL, nullptr);
    saved_ = before ? before : "C";
    active_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
#ifdef KALVO_LOCALE_DIR
    if (!active_) {
      setenv("LOCPATH", KALVO_LOCALE_DIR, 1);
      active_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
      unsetenv("LOCPATH");
    }
#endif
  }
  ~GermanLocale() { std::setlocale(LC_ALL, saved_.c_str()); }

  // False when no German locale could be had: the test must not pass silently then.
  bool Active() const {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 0.5);
    return active_ && std::string(text) == "0,5";
  }

 private:
  std::string saved_;
  bool active_ = false;
};
