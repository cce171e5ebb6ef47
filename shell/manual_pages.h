#pragma once
// The user manual: HTML pages in Japanese and English, built into the program as
// cabinets and unpacked into the home folder at every start, so that the manual
// button can open them in the browser.
#include <array>
#include <string>

struct ManualLanguage {
  const char* folder;    // below the home folder: "HTML_Kalvo_Jpn"
  const char* pages;     // the folder inside the cabinet: "KALVO_manual_jpn"
  const char* resource;  // the built-in cabinet: "manual/22000.cab"
};
// Japanese, then English.
const std::array<ManualLanguage, 2>& ManualLanguages();

// Unpacks the manual of each language into its folder below the home folder (which
// ends with "/"). A manual that cannot be unpacked is left out without a message; the
// other one and the rest of the start do not depend on it. Returns how many were
// unpacked.
int ExtractManualPages(const std::string& homeFolder);

// The start page of the manual in the language of the interface (1 English, else
// Japanese).
std::string ManualPagePath(const std::string& homeFolder, int uiLanguage);
