/*
 * Unpacks the built-in guide pages and pictures into the guide folder under fixed names and hands
 * back the paths, with an empty path for each file that failed.
 */
#include "shell/navigator_guide.h"

#include "shell/shell_paths.h"
#include "model/atomic_file.h"
#include "model/number_format.h"
#include "resources/resources.h"

namespace {

// Each series is numbered without gaps, ten to a series: guide file i comes from resource first +
// i.
constexpr int kFirstJapanesePage = 1750;
constexpr int kFirstEnglishPage = 1760;
constexpr int kFirstPicture = 1770;

}  // namespace

std::string NaviGuideFolder(const std::string& workFolder) { return WithTrailingSlash(workFolder) + "NAVI/"; }

std::string ExtractNaviResource(const std::string& guideFolder, int index, int resourceNumber, NaviFileKind kind) {
  const bool picture = kind == kNaviPicture;
  const std::string_view bytes = FindResource(FormatText("navi/%d.%s", resourceNumber, picture ? "png" : "html"));
  // Tested before the folder is made, so a missing resource leaves nothing on the disk.
  if (bytes.empty()) return "";
  EnsureDirectory(guideFolder);
  const std::string path =
      picture ? FormatText("%sNAVI_PNG%d.png", guideFolder.c_str(), index)
              : FormatText("%sNAVI_HTML%d_%s.html", guideFolder.c_str(), index, kind == kNaviJapanesePage ? "J" : "E");
  return WriteOwnFile(path, bytes, nullptr, Durability::Scratch) ? path : "";
}

NaviGuide WriteNaviGuide(const std::string& workFolder) {
  const std::string folder = NaviGuideFolder(workFolder);
  NaviGuide guide;
  for (int i = 0; i < 10; ++i) {
    // Index 3 writes navi/1753.html as NAVI_HTML3_J.html. A failure leaves its own entry empty and
    // the loop goes on.
    guide.japanesePages[i] = ExtractNaviResource(folder, i, kFirstJapanesePage + i, kNaviJapanesePage);
    guide.englishPages[i] = ExtractNaviResource(folder, i, kFirstEnglishPage + i, kNaviEnglishPage);
    guide.pictures[i] = ExtractNaviResource(folder, i, kFirstPicture + i, kNaviPicture);
  }
  return guide;
}
