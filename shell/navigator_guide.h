#pragma once
// The navigator's guide: ten pages in each language and ten pictures, built into the
// program and written at every start into one folder below the configured work folder,
// where the pages find one another and their pictures by file name.
#include <array>
#include <string>

// What a guide file holds, and so its name and the built-in resource it comes from.
enum NaviFileKind { kNaviJapanesePage = 0, kNaviEnglishPage = 1, kNaviPicture = 2 };

// The folder of the guide: the work folder (with or without its trailing "/") and "NAVI/".
std::string NaviGuideFolder(const std::string& workFolder);

// Writes the built-in resource `resourceNumber` of `kind` as guide file `index` into
// `guideFolder` (which ends with "/"; it is made when missing), replacing a file of
// that name. The path of the written file, or "" when the resource is missing or the
// file cannot be written.
std::string ExtractNaviResource(const std::string& guideFolder, int index, int resourceNumber, NaviFileKind kind);

// The paths of the written guide files ("" where one could not be written).
struct NaviGuide {
  std::array<std::string, 10> japanesePages;
  std::array<std::string, 10> englishPages;
  std::array<std::string, 10> pictures;
  // The page of `index` in the interface language (1 English, else Japanese).
  const std::string& Page(int index, int language) const {
    return language == 1 ? englishPages[index] : japanesePages[index];
  }
};

// Writes all thirty guide files below `workFolder`.
NaviGuide WriteNaviGuide(const std::string& workFolder);
