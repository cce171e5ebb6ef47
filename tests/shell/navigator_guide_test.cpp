/*
 * Writes the guide into a temporary folder and checks the paths it returns against the files found
 * on disk. References pulls the link and picture targets out of a page's text, and the link test
 * looks for each one beside the page that names it. The last test covers failure, where empty
 * strings stand for files that were not written.
 */
#include "shell/navigator_guide.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The target is the raw text between the quotes, with nothing decoded.
struct Reference {
  std::string attribute, target;
};

// The href="..." and src="..." values of a page, in their order.
std::vector<Reference> References(const std::string& text) {
  std::vector<Reference> found;
  std::size_t at = 0;
  // For href="a.html" the match is at 4: the name is compared at 0 to 3, and the value runs from 6
  // up to the closing quote at 12, so its length is 12 - 4 - 2 = 6.
  while ((at = text.find("=\"", at)) != std::string::npos) {
    const std::size_t end = text.find('"', at + 2);
    if (end == std::string::npos) break;
    for (const std::string attribute : {"href", "src"}) {
      if (at >= attribute.size() && text.compare(at - attribute.size(), attribute.size(), attribute) == 0) {
        found.push_back({attribute, text.substr(at + 2, end - at - 2)});
      }
    }
    // Going on behind the closing quote keeps a value's own text from being searched for
    // attributes.
    at = end + 1;
  }
  return found;
}

}  // namespace

TEST(NavigatorGuide, WrittenBelowTheWorkFolderWithOrWithoutItsSlash) {
  TempDir dir;
  const std::string work = (dir / "work").string();
  EXPECT_EQ(NaviGuideFolder(work), work + "/NAVI/");
  EXPECT_EQ(NaviGuideFolder(work + "/"), work + "/NAVI/");

  for (const std::string& given : {work, work + "/"}) {
    // Without this the second round would count files left by the first.
    fs::remove_all(dir / "work");
    const NaviGuide guide = WriteNaviGuide(given);
    std::set<fs::path> files;
    for (const auto& entry : fs::directory_iterator(work + "/NAVI")) files.insert(entry.path().filename());
    // Ten Japanese pages, ten English pages and ten pictures.
    EXPECT_EQ(files.size(), 30u) << given;
    for (int i = 0; i < 10; ++i) {
      EXPECT_EQ(guide.japanesePages[i], work + "/NAVI/NAVI_HTML" + std::to_string(i) + "_J.html");
      EXPECT_EQ(guide.englishPages[i], work + "/NAVI/NAVI_HTML" + std::to_string(i) + "_E.html");
      EXPECT_EQ(guide.pictures[i], work + "/NAVI/NAVI_PNG" + std::to_string(i) + ".png");
      // A PNG file has its name in bytes 1 to 3, behind one non-text byte.
      EXPECT_EQ(TempDir::Read(guide.pictures[i]).substr(1, 3), "PNG");
    }
    // Comparing addresses shows that Page returns the stored string itself, with 1 choosing
    // English and 0 Japanese.
    EXPECT_EQ(&guide.Page(3, 1), &guide.englishPages[3]);
    EXPECT_EQ(&guide.Page(3, 0), &guide.japanesePages[3]);
  }
}

TEST(NavigatorGuide, EveryLinkAndPictureOfEveryPageIsAWrittenFile) {
  TempDir dir;
  const NaviGuide guide = WriteNaviGuide(dir.path().string());
  for (const auto* pages : {&guide.japanesePages, &guide.englishPages}) {
    // Collected anew for each language, so one language's links cannot make up for the other's.
    std::set<std::string> reached;
    for (const std::string& page : *pages) {
      const std::string text = TempDir::Read(page);
      ASSERT_FALSE(text.empty()) << page;
      int links = 0;
      for (const Reference& reference : References(text)) {
        const std::string& target = reference.target;
        EXPECT_TRUE(fs::is_regular_file(fs::path(page).parent_path() / target)) << page << " -> " << target;
        if (reference.attribute == "href") {
          ++links;
          reached.insert(target);
        }
      }
      EXPECT_GE(links, 1) << page;  // no page is a dead end
    }
    EXPECT_EQ(reached.size(), 10u);  // every page can be reached
  }
}

TEST(NavigatorGuide, AFolderThatCannotBeMadeLeavesThePathsEmpty) {
  TempDir dir;
  // A regular file stands where the work folder should be, so no folder can be created below it.
  const fs::path blocker = dir.Write("file", "not a folder");
  const NaviGuide guide = WriteNaviGuide(blocker.string());
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(guide.englishPages[i], "");
    EXPECT_EQ(guide.pictures[i], "");
  }
  EXPECT_EQ(ExtractNaviResource(dir.path().string() + "/", 0, 1, kNaviPicture), "");  // no such resource
  EXPECT_FALSE(fs::exists(dir / "NAVI_PNG0.png"));
}
