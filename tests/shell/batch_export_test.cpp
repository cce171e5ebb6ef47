/*
 * Checks the steps that turn a command line into exported pictures: parsing the options, finding
 * the second file of an IDF pair, joining four equal pictures into one 24-bit BMP, and setting up
 * the document for each picture. BuildMosaicBmp answers bad input with an empty byte vector, and
 * WriteMosaicBmp refuses an empty vector, so a failed mosaic does not become a file. The last test
 * takes one Document through pictures 1 to 4, so each block of checks starts from the state the
 * call before it left.
 */
#include "shell/batch_export.h"

#include <gtest/gtest.h>

#include <set>

#include "model/document.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_board.h"

namespace {

// Reads four bytes as a little-endian number. The top byte is cast before its shift because a
// value of 128 or more, shifted by 24, does not fit a signed int. There is no bounds check: at + 3
// must lie inside b.
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

}  // namespace

TEST(BatchExport, OptionsTakeTheLastValueAndIgnoreADanglingOne) {
  // Option names match in either letter case. The bare b.KALVO comes after the /file value and
  // replaces it, while the closing /height has no value, so height stays 0.
  const BatchOptions o = ParseBatchOptions({"kalvo", "/WIDTH", "800", "/file", "a.kalvo", "b.KALVO", "/nosplash",
                                            "/bmp", "o.bmp", "/HTML", "r.html", "/Close", "/height"});
  EXPECT_EQ(o.width, 800);
  EXPECT_EQ(o.height, 0);
  EXPECT_EQ(o.projectPath, "b.KALVO");
  EXPECT_EQ(o.bmpPath, "o.bmp");
  EXPECT_EQ(o.reportPath, "r.html");
  EXPECT_TRUE(o.close);
  EXPECT_TRUE(ParseBatchOptions({"kalvo", "/html", "r.html"}).Unattended());

  const BatchOptions idf =
      ParseBatchOptions({"kalvo", "x.brd", "/idf", "BOARD.EMN", "/width", "wide", "/bmp", "/close"});
  EXPECT_EQ(idf.idfPath, "BOARD.EMN");
  EXPECT_EQ(idf.width, 0);           // not a number
  EXPECT_EQ(idf.bmpPath, "/close");  // a value option takes whatever follows
  EXPECT_FALSE(idf.close);
  EXPECT_EQ(ParseBatchOptions({"x.brd"}).idfPath, "");  // the program's own path is skipped
  EXPECT_FALSE(ParseBatchOptions({"kalvo", "/EULA", "/nosplash", "notes.txt"}).Any());

  std::vector<std::string> notes;
  const BatchOptions huge = ParseBatchOptions({"kalvo", "/width", "100000", "/height", "-5"}, &notes);
  EXPECT_EQ(huge.width, kBatchMaxSide);
  EXPECT_EQ(huge.height, -5);  // not positive: the height is left alone
  EXPECT_EQ(notes.size(), 1u);
}

TEST(BatchExport, IdfPartnerFollowsTheLetterCaseFirst) {
  std::set<std::string> files;
  // The set is captured by reference, so each new assignment to files changes what the next lookup
  // finds.
  const auto exists = [&files](const std::string& p) { return files.count(p) > 0; };
  files = {"d/BOARD.EMP", "d/BOARD.emp"};
  EXPECT_EQ(FindIdfPartner("d/BOARD.EMN", exists), "d/BOARD.EMP");
  files = {"d/BOARD.emp"};
  EXPECT_EQ(FindIdfPartner("d/BOARD.EMN", exists), "d/BOARD.emp");
  files = {"b.pro"};
  EXPECT_EQ(FindIdfPartner("b.brd", exists), "b.pro");
  // A library file is not a starting point: only the board endings lead to a partner.
  EXPECT_EQ(FindIdfPartner("b.emp", exists), "");
  // The format's other library ending, after the usual partner.
  files = {"b.lib", "c.LIB", "d.lib"};
  EXPECT_EQ(FindIdfPartner("b.brd", exists), "b.lib");
  EXPECT_EQ(FindIdfPartner("c.BRD", exists), "c.LIB");
  EXPECT_EQ(FindIdfPartner("d.emn", exists), "d.lib");
  files = {"b.lib", "b.pro"};
  EXPECT_EQ(FindIdfPartner("b.brd", exists), "b.pro");
  files.clear();
  EXPECT_EQ(FindIdfPartner("b.brd", exists), "");
  EXPECT_EQ(FindIdfPartner("x", exists), "");
}

TEST(BatchExport, MosaicFileHasTheHeaderAndQuadrantsOfTheFormat) {
  MosaicBmpLayout layout;
  ASSERT_TRUE(ComputeMosaicLayout(501, 300, layout));
  EXPECT_EQ(layout.width, 1002);
  EXPECT_EQ(layout.height, 600);
  // 1002 pixels take 3006 bytes, rounded up to a multiple of 4: 3008. Times 600 rows that is
  // 1804800, and the 54 header bytes give 1804854.
  EXPECT_EQ(layout.stride, 3008u);
  EXPECT_EQ(layout.pixelBytes, 1804800u);
  EXPECT_EQ(layout.fileBytes, 1804854u);
  EXPECT_FALSE(ComputeMosaicLayout(0, 300, layout));
  // 80000 x 80000 pixels at 3 bytes need 19.2 billion bytes, more than the 32-bit size field of a
  // BMP can hold.
  EXPECT_FALSE(ComputeMosaicLayout(40000, 40000, layout));

  // Four pictures of 3 x 2 pixels, each one flat colour: (10 i, 20 i, 30 i).
  std::vector<std::uint8_t> pictures[4];
  const std::vector<std::uint8_t>* pointers[4];
  for (int i = 0; i < 4; ++i) {
    for (int p = 0; p < 6; ++p) {
      pictures[i].insert(pictures[i].end(),
                         {std::uint8_t(10 * (i + 1)), std::uint8_t(20 * (i + 1)), std::uint8_t(30 * (i + 1)), 255});
    }
    // The pointer is to the vector itself, so the pop_back further down is seen through it.
    pointers[i] = &pictures[i];
  }
  const std::vector<std::uint8_t> bmp = BuildMosaicBmp(3, 2, pointers);
  ASSERT_EQ(bmp.size(), 54u + 20 * 4);  // stride 18 -> 20
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[1], 'M');
  EXPECT_EQ(U32(bmp, 2), bmp.size());
  EXPECT_EQ(U32(bmp, 10), 54u);
  EXPECT_EQ(U32(bmp, 14), 40u);
  EXPECT_EQ(U32(bmp, 18), 6u);
  EXPECT_EQ(U32(bmp, 22), 4u);
  EXPECT_EQ(bmp[28], 24);
  EXPECT_EQ(U32(bmp, 34), 80u);
  EXPECT_EQ(U32(bmp, 38), 3779u);
  EXPECT_EQ(U32(bmp, 42), 3779u);
  // (file row, column) -> picture: rows 0-1 hold 3 | 4, rows 2-3 hold 1 | 2; pixels are B, G, R.
  const auto picture = [&bmp](int row, int column) { return bmp[54 + row * 20 + column * 3 + 2] / 10; };
  EXPECT_EQ(picture(0, 0), 3);
  EXPECT_EQ(picture(1, 5), 4);
  EXPECT_EQ(picture(2, 2), 1);
  EXPECT_EQ(picture(3, 3), 2);
  EXPECT_EQ(bmp[54 + 3 * 20 + 3 * 3], 60);  // blue of picture 2
  EXPECT_EQ(bmp[54 + 18], 0);               // row padding

  pictures[1].pop_back();
  EXPECT_TRUE(BuildMosaicBmp(3, 2, pointers).empty());  // a short picture is refused
}

TEST(BatchExport, WritingToAnUnusablePathFailsAndLeavesNothing) {
  TempDir dir;
  const std::vector<std::uint8_t> bytes = {'B', 'M'};
  EXPECT_TRUE(WriteMosaicBmp((dir / "a.bmp").string(), bytes));
  EXPECT_EQ(TempDir::Read(dir / "a.bmp"), "BM");
  EXPECT_FALSE(WriteMosaicBmp((dir / "missing" / "a.bmp").string(), bytes));
  EXPECT_FALSE(WriteMosaicBmp(dir.path().string(), bytes));  // a folder
  EXPECT_FALSE(WriteMosaicBmp((dir / "b.bmp").string(), {}));
}

TEST(BatchExport, PicturesSetTheLayersCurrentLayerAndResultDisplay) {
  Document doc;
  AddLayers(doc, 3);
  // These flags start opposite to what picture 1 needs, so the checks below fail if the call
  // leaves them alone.
  AddObject(doc, 1, "PART", "U1", 10, 10, 5, 5).isDraw = 0;
  doc.Layers[2]->isDrawParts = 0;
  doc.Settings.DrawResult = 1;  // saved in result display
  doc.Settings.DrawGrid = 1;
  doc.Settings.Dialog_LayerDX = 100;
  doc.Settings.Dialog_LayerDY = 80;
  doc.AutoRecalc = 1;
  int grid = 0;

  BatchPicture p = PrepareBatchPicture(doc, 1, grid);
  EXPECT_EQ(p.pose, StandardTopPose(100, 80));
  EXPECT_FALSE(p.needsResults);
  EXPECT_EQ(doc.Settings.DrawResult, 0);
  EXPECT_EQ(doc.Settings.DrawGrid, 0);
  EXPECT_EQ(doc.Settings.CurLayer, 0);
  EXPECT_EQ(doc.AutoRecalc, 0);
  EXPECT_EQ(doc.Layers[2]->isDrawParts, 1);
  EXPECT_EQ(doc.Layers[1]->Objects.back()->isDraw, 1);

  PrepareBatchPicture(doc, 2, grid);
  EXPECT_EQ(doc.Settings.CurLayer, 2);

  p = PrepareBatchPicture(doc, 3, grid);
  EXPECT_TRUE(p.needsResults);
  EXPECT_FALSE(p.mirrorX);
  // Picture 1 switched the grid off; here it is back at its saved value of 1. The same grid
  // variable goes into each call, so keep the calls in order.
  EXPECT_EQ(doc.Settings.DrawGrid, 1);
  EXPECT_EQ(doc.Settings.DrawResult, 1);
  EXPECT_EQ(doc.Settings.CurLayer, 0);
  EXPECT_EQ(doc.Layers[0]->isDrawOthers, 1);
  EXPECT_EQ(doc.Layers[1]->isDrawParts, 0);

  p = PrepareBatchPicture(doc, 4, grid);
  EXPECT_EQ(p.pose, StandardBottomPose(100, 80));
  EXPECT_DOUBLE_EQ(p.pose.eye[2], -60);
  EXPECT_TRUE(p.mirrorX);
  // Index 2 is the last of the three layers, the one seen from below.
  EXPECT_EQ(doc.Settings.CurLayer, 2);
  EXPECT_EQ(doc.Layers[0]->isDrawParts, 0);
  EXPECT_EQ(doc.Layers[2]->isDrawOthers, 1);
}
