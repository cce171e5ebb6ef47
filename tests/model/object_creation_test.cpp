/*
 * Exercises the functions that make new objects: polygons, parts, cooling parts, wiring areas,
 * cutouts and photos. They take most values from the board settings, including the current layer,
 * so a test fills those in before the call. Each returns the object together with a status and
 * messages, and a refusal must leave the layer's object count as it was. Making a part or a
 * cooling part also moves its name in the settings on to the next number. Cuts through the board
 * go on the first layer, whichever layer is current.
 */
#include "model/object_creation.h"

#include <gtest/gtest.h>

#include "model/document.h"
#include "model/obj_component.h"
#include "model/obj_cooling.h"
#include "model/obj_cutout.h"
#include "model/obj_picture.h"
#include "model/obj_polygon.h"
#include "model/obj_wiring_area.h"
#include "tests/support/built_in_texts.h"
#include "tests/support/recording_host.h"
#include "tests/support/test_board.h"

namespace {

// The document starts without layers; each test adds as many as it needs, and one relies on there
// being none.
class ObjectCreation : public ::testing::Test {
 protected:
  RecordingHost host;
  Document doc;
};

}  // namespace

TEST_F(ObjectCreation, CoveragePolygonTakesRatioNamesAndCopper) {
  const BuiltInTexts builtIn;
  AddLayerStack(doc, 3);
  AddObject(doc, 1, "PART", "U1", 0, 0, 1, 1);
  AddObject(doc, 1, "PART", "U2", 0, 0, 1, 1);  // layer index 1 now holds 4 objects
  doc.Settings.CurLayer = 1;
  doc.Settings.NewHaisenRate = 30;
  // The 4 in "(P4)" is the number of objects on the layer before this one, and "Layer2" is index 1
  // counted from one.
  const Created<CPartObj_Pol> made = CreatePolygonObject(doc, kPolygonCoverage, {0, 10, 10}, {0, 0, 10});
  ASSERT_TRUE(made.ok());
  // The result is typed as a plain polygon, and the tag says POL too, but a coverage polygon is
  // made as the derived class that holds the ratio.
  auto& pol = static_cast<CPartObj_HaisenPol&>(*made.object);
  EXPECT_EQ(pol.TypeTag, "POL");
  EXPECT_EQ(pol.LongName, "WiringPatternCoverageRatio30%(P4)Layer2");
  EXPECT_EQ(pol.ShortName, "WiringPatternCoverageRatio30%");
  EXPECT_DOUBLE_EQ(pol.valRate, 30);
  EXPECT_DOUBLE_EQ(pol.ColorR, 0.3);
  // Green grows with the ratio: 0.65 at 30 and, for a wiring area further down, 0.75 at 50, both
  // fitting 0.5 + ratio / 200.
  EXPECT_DOUBLE_EQ(pol.ColorG, 0.65);
  EXPECT_DOUBLE_EQ(pol.ColorB, 0);
  EXPECT_DOUBLE_EQ(pol.ParameterRHO, 8880);
  ASSERT_EQ(pol.Loops.LoopCount(), 1u);
  EXPECT_EQ(pol.Loops.x[0].size(), 3u);

  // Language 0 selects the Japanese wording, which has a full-width percent sign.
  host.language = 0;
  // The layer number is printed as given, so a caller that has an index must add one first.
  EXPECT_EQ(WiringLongName(30, "(R2)", 1), "エリア指定残銅率30％(R2)Layer1");
  EXPECT_EQ(WiringShortName(12.5), "残銅率12.5％");
}

TEST_F(ObjectCreation, FirstBoardCutIsTheOutlineAndLaterOnesItsHoles) {
  AddLayerStack(doc, 3);
  doc.Settings.CurLayer = 1;
  const int before = doc.Layers[0]->GetObjectCount();
  const Created<CPartObj_Pol> outline = CreatePolygonObject(doc, kPolygonBoardCut, {0, 100, 100, 0}, {0, 0, 80, 80});
  ASSERT_TRUE(outline.ok());
  EXPECT_EQ(outline.object->TypeTag, "MAT0POL");
  EXPECT_EQ(outline.object->OwnerLayer, doc.Layers[0].get());
  EXPECT_EQ(outline.object->LongName, "$MAT0POL(R2)");                         // counted on the current layer
  const double t = doc.Layers[2]->PositionZmax - doc.Layers[2]->WidthHaisenZ;  // the underside
  EXPECT_DOUBLE_EQ(outline.object->PositionZ, t);
  // The cut starts at the underside, below zero, and its height of -t brings it up to exactly 0.
  EXPECT_DOUBLE_EQ(outline.object->WidthZ, -t);

  // The second cut returns the same object with one more loop, so the object count grows by one
  // for both calls together.
  const Created<CPartObj_Pol> hole = CreatePolygonObject(doc, kPolygonBoardCut, {10, 20, 20}, {10, 10, 20});
  ASSERT_TRUE(hole.ok());
  EXPECT_EQ(hole.object, outline.object);
  EXPECT_EQ(doc.Layers[0]->GetObjectCount(), before + 1);
  EXPECT_EQ(outline.object->Loops.LoopCount(), 2u);
}

TEST_F(ObjectCreation, PolygonsOfOneOrTwoVerticesAreRefused) {
  AddLayerStack(doc, 1);
  for (int kind : {kPolygonCoverage, kPolygonBoardCut}) {
    for (const auto& xs : {CoordinateArray{5}, CoordinateArray{5, 6}}) {
      const CoordinateArray ys(xs.size(), 1.0);
      EXPECT_EQ(CreatePolygonObject(doc, kind, xs, ys).status, EditStatus::TooFewVertices);
    }
  }
  EXPECT_EQ(doc.Layers[0]->GetObjectCount(), 1);  // the base wiring area alone
  // This kind reads its vertices from the settings, and the bound of three applies to them as
  // well.
  doc.Settings.IdfOutline.AddLoop({0, 1}, {0, 1});
  EXPECT_EQ(CreatePolygonObject(doc, kPolygonImportedOutline, {}, {}).status, EditStatus::TooFewVertices);
}

TEST_F(ObjectCreation, ImportedOutlineTakesEveryLoop) {
  AddLayerStack(doc, 2);
  doc.Settings.IdfOutline.AddLoop({0, 50, 50, 0}, {0, 0, 40, 40});
  doc.Settings.IdfOutline.AddLoop({10, 10, 20, 20}, {10, 20, 20, 10});
  // The coordinate arguments stay empty because the loops come from the imported outline in the
  // settings.
  const Created<CPartObj_Pol> made = CreatePolygonObject(doc, kPolygonImportedOutline, {}, {});
  ASSERT_TRUE(made.ok());
  EXPECT_EQ(made.object->TypeTag, "MAT0POL");
  EXPECT_EQ(made.object->Loops.LoopCount(), 2u);
  // The triangle is valid, so the unknown kind alone is the reason for the refusal.
  EXPECT_EQ(CreatePolygonObject(doc, 5, {0, 1, 1}, {0, 0, 1}).status, EditStatus::NotCreated);
}

TEST_F(ObjectCreation, PartsGoOnTheFirstOrLastLayerOnly) {
  AddLayerStack(doc, 4);
  BoardSettings& s = doc.Settings;
  s.NewPartName = "Part1";
  s.NewPartPRDCT = "SOT23";
  s.NewPartX = 10, s.NewPartY = 4, s.NewPartZ = 2, s.NewPartW = 0.5, s.NewPartR = 20;
  s.NewPartRADRAT = 0.8, s.NewPartLIMITT = 85, s.NewPartModeHeat = 1, s.NewPartThetaJT = 3;

  // Index 1 of four layers is an inner one, where no part can sit.
  s.CurLayer = 1;
  const int middle = doc.Layers[1]->GetObjectCount();
  const Created<CPartObj_Part> refused = CreatePart(doc);
  EXPECT_EQ(refused.status, EditStatus::LayerRefused);
  EXPECT_EQ(doc.Layers[1]->GetObjectCount(), middle);
  EXPECT_EQ(refused.messages.Texts(), std::vector<std::string>{"$CANOTCREATEPARTS"});

  s.CurLayer = 0;
  const Created<CPartObj_Part> top = CreatePart(doc);
  ASSERT_TRUE(top.ok());
  EXPECT_TRUE(top.messages.empty());
  // Still Part1: the refused attempt before must not use up a number.
  EXPECT_EQ(top.object->LongName, "Part1");
  EXPECT_EQ(top.object->ShortName, "Part1");
  EXPECT_EQ(top.object->ProductId, "SOT23");
  EXPECT_DOUBLE_EQ(top.object->WidthX, 10);
  EXPECT_DOUBLE_EQ(top.object->PositionZ, 0);
  EXPECT_DOUBLE_EQ(top.object->WidthZ, 2);
  // The value of `NewPartR` ends up in `ParameterCAP`, despite the differing names.
  EXPECT_DOUBLE_EQ(top.object->ParameterCAP, 20);
  EXPECT_DOUBLE_EQ(top.object->ParameterHEAT, 0.5);
  EXPECT_DOUBLE_EQ(top.object->ParameterRADRAT, 0.8);
  EXPECT_DOUBLE_EQ(top.object->ParameterLIMITT, 85);
  EXPECT_DOUBLE_EQ(top.object->ParameterThetaJT, 3);
  EXPECT_EQ(top.object->ModeHeat, 1);
  EXPECT_DOUBLE_EQ(top.object->ParameterRHO, 1850);
  // The name moves on only after a part was made, and the next part takes it.
  EXPECT_EQ(s.NewPartName, "Part2");

  s.CurLayer = 3;
  const CObjLayer& last = *doc.Layers[3];
  const Created<CPartObj_Part> bottom = CreatePart(doc);
  ASSERT_TRUE(bottom.ok());
  // A part on the last layer hangs under the board: from the underside, the bottom of that layer's
  // copper, down by its own height of 2.
  EXPECT_DOUBLE_EQ(bottom.object->PositionZ, last.PositionZmax - last.WidthHaisenZ - 2);
  EXPECT_EQ(bottom.object->LongName, "Part2");
}

TEST_F(ObjectCreation, ANameWithABlankLeavesNoObject) {
  const BuiltInTexts builtIn;
  AddLayerStack(doc, 2);
  // Both names hold a blank, one before a letter and one before a number, and both kinds of object
  // must refuse it.
  doc.Settings.NewPartName = "A B";
  doc.Settings.NewCoolName = "Sink 1";
  const int before = doc.Layers[0]->GetObjectCount();
  const Created<CPartObj_Part> part = CreatePart(doc);
  const Created<CPartObj_Cool> sink = CreateCoolPart(doc);
  EXPECT_EQ(part.status, EditStatus::BlankInName);
  EXPECT_EQ(sink.status, EditStatus::BlankInName);
  EXPECT_EQ(doc.Layers[0]->GetObjectCount(), before);
  // The message offers the same name with an underscore in place of the blank.
  EXPECT_EQ(part.messages.Texts(), std::vector<std::string>{"A name may hold no space: A B could be A_B."});
  EXPECT_EQ(sink.messages.size(), 1u);
  host.language = 0;
  // Called directly, the check adds its message to the list it is given and returns whether the
  // name may be used.
  Messages said;
  EXPECT_FALSE(AcceptObjectName("a b", said));
  EXPECT_EQ(said.Texts(),
            std::vector<std::string>{"名称にスペースは使えません。a b は a_b のように入力してください。"});
  EXPECT_TRUE(AcceptObjectName("a\tb", said));  // only the blank is refused
}

TEST_F(ObjectCreation, AZeroConductivityIsReportedAndTheDefaultKept) {
  const BuiltInTexts builtIn;
  AddLayerStack(doc, 2);
  doc.Settings.NewPartR = 0;
  const Created<CPartObj_Part> made = CreatePart(doc);
  ASSERT_TRUE(made.ok());
  // Compared with a freshly made part, so the test holds even when the default value changes.
  EXPECT_DOUBLE_EQ(made.object->ParameterCAP, CPartObj_Part().ParameterCAP);
  ASSERT_EQ(made.messages.size(), 1u);
  EXPECT_EQ(made.messages[0].text, "zero is invalid");
  // Only a warning: the part is made all the same.
  EXPECT_EQ(made.messages[0].kind, MessageKind::Warning);
}

TEST_F(ObjectCreation, CoolingPartHeightFollowsItsKind) {
  AddLayerStack(doc, 2);
  BoardSettings& s = doc.Settings;
  s.NewCoolName = "Sink1";
  // Three different heights, so the result shows which one was used.
  s.NewCoolPlateZ = 2, s.NewCoolFinZ = 15, s.NewCoolBaseZ = 3;
  s.NewCoolX = 20, s.NewCoolY = 30, s.NewCoolFinN = 7, s.NewCoolCap = 200;
  const struct {
    int type;
    double height;
  } cases[] = {{1, 2}, {2, 3}, {3, 1}, {9, 2}};
  for (const auto& c : cases) {
    s.NewCoolType = c.type;
    const Created<CPartObj_Cool> made = CreateCoolPart(doc);
    ASSERT_TRUE(made.ok());
    EXPECT_DOUBLE_EQ(made.object->WidthZ, c.height) << c.type;
    EXPECT_DOUBLE_EQ(made.object->PositionZ, 0);
    // The fin height in the settings includes the base: 15 - 3 = 12, whatever the type.
    EXPECT_DOUBLE_EQ(made.object->FinH, 12);
    EXPECT_EQ(made.object->FinN, 7);
    EXPECT_DOUBLE_EQ(made.object->CoolCap, 200);
    EXPECT_DOUBLE_EQ(made.object->WidthY, 30);
  }
  // Four parts were made from Sink1 to Sink4, so the settings now offer the next name.
  EXPECT_EQ(s.NewCoolName, "Sink5");
  s.CurLayer = 1;
  const CObjLayer& last = *doc.Layers[1];
  s.NewCoolType = 1;
  EXPECT_DOUBLE_EQ(CreateCoolPart(doc).object->PositionZ, last.PositionZmax - last.WidthHaisenZ - 2);
}

TEST_F(ObjectCreation, WiringAreasAreNumberedPerLayer) {
  const BuiltInTexts builtIn;
  AddLayerStack(doc, 2);
  doc.Settings.CurLayer = 1;
  doc.Settings.NewHaisenRate = 50;
  // The number is the count of objects on the layer: 1 for its base alone, then 2 with the first
  // area added.
  const Created<CPartObj_HaisenBox> first = CreateWiringArea(doc);
  const Created<CPartObj_HaisenBox> second = CreateWiringArea(doc);
  ASSERT_TRUE(first.ok() && second.ok());
  EXPECT_EQ(first.object->LongName, "WiringPatternCoverageRatio50%(R1)Layer2");
  EXPECT_EQ(second.object->LongName, "WiringPatternCoverageRatio50%(R2)Layer2");
  EXPECT_DOUBLE_EQ(second.object->ColorG, 0.75);
  const CObjLayer& layer = *doc.Layers[1];
  EXPECT_DOUBLE_EQ(first.object->PositionZ, layer.PositionZmax - layer.WidthHaisenZ);
  EXPECT_DOUBLE_EQ(first.object->WidthZ, layer.WidthHaisenZ);
  // The area has no size setting of its own and takes that of a new part.
  EXPECT_DOUBLE_EQ(first.object->WidthX, doc.Settings.NewPartX);
}

TEST_F(ObjectCreation, NothingIsMadeWithoutACurrentLayer) {
  // A generic lambda, because each function returns a Created of another type.
  const auto said = [](const auto& created) {
    EXPECT_EQ(created.status, EditStatus::NoLayer);
    return created.messages.Texts();
  };
  const std::vector<std::string> refusal{"$NOLAYERERR"};
  EXPECT_EQ(said(CreatePart(doc)), refusal);
  EXPECT_EQ(said(CreateCoolPart(doc)), refusal);
  EXPECT_EQ(said(CreateWiringArea(doc)), refusal);
  // Polygons and cutouts are refused with the status alone, while the three functions above also
  // give a message.
  EXPECT_TRUE(said(CreatePolygonObject(doc, kPolygonCoverage, {0, 1, 1}, {0, 0, 1})).empty());
  EXPECT_TRUE(said(CreateCutoutBox(doc, 0, 0, 5, 5)).empty());
}

TEST_F(ObjectCreation, CutoutSpansItsCornersThroughTheBoard) {
  AddLayerStack(doc, 3);
  doc.Settings.CurLayer = 2;
  // Equal x coordinates would make a box of no width.
  EXPECT_EQ(CreateCutoutBox(doc, 10.5, 4, 10.5, 9).status, EditStatus::EmptyShape);
  // The corners come in reverse order and are sorted: x starts at 10.5 with a width of 20 - 10.5 =
  // 9.5, y at 4 with a height of 5.
  const Created<CPartObj_HaisenMat0> made = CreateCutoutBox(doc, 20, 9, 10.5, 4);
  ASSERT_TRUE(made.ok());
  EXPECT_EQ(made.object->OwnerLayer, doc.Layers[0].get());
  EXPECT_EQ(made.object->LongName, "$MAT0(R1)");  // the last layer holds its base object only
  EXPECT_DOUBLE_EQ(made.object->PositionX, 10.5);
  EXPECT_DOUBLE_EQ(made.object->PositionY, 4);
  EXPECT_DOUBLE_EQ(made.object->WidthX, 9.5);
  EXPECT_DOUBLE_EQ(made.object->WidthY, 5);
  const double t = doc.Layers[2]->PositionZmax - doc.Layers[2]->WidthHaisenZ;  // the underside
  EXPECT_DOUBLE_EQ(made.object->WidthZ, -t);
}

class PhotoObject : public ::testing::Test {
 protected:
  void SetUp() override {
    host.texts["$PHOTO"] = "Photo";
    host.texts["$NOLAYERERR"] = "Layer not found";
    doc.Settings.Dialog_LayerDX = 100;
    doc.Settings.Dialog_LayerDY = 100;
    SetPictureImageLoader([this](const std::string&, std::vector<unsigned char>& rgba, int& w, int& h, std::string&) {
      w = imageW, h = imageH;
      // Four bytes per pixel; the cast comes first so that the product is not computed in int.
      rgba.assign(static_cast<std::size_t>(w) * h * 4, 128);
      return w > 0 && h > 0;
    });
  }
  // The loader is set globally and its callback holds this fixture, so it must be taken out before
  // the fixture is destroyed.
  void TearDown() override { SetPictureImageLoader(nullptr); }

  RecordingHost host;
  Document doc;
  int imageW = 2000, imageH = 1000;
};

TEST_F(PhotoObject, IsFittedIntoTheBoardKeepingItsAspect) {
  AddLayers(doc, 2);
  AddObject(doc, 0, "PART", "U1", 0, 0, 1, 1);
  CPartObj_HaisenPhoto* photo = CreatePhotoObject(doc, "/pics/board.png").object;
  ASSERT_NE(photo, nullptr);
  // These layers start out empty, so the number 1 counts the part added above.
  EXPECT_EQ(photo->LongName, "Photo(R1)");
  EXPECT_EQ(photo->ShortName, "Photo");
  EXPECT_DOUBLE_EQ(photo->WidthX, 100);
  EXPECT_DOUBLE_EQ(photo->WidthY, 50);
  EXPECT_DOUBLE_EQ(photo->PositionX, 0);
  // 2000 by 1000 pixels fill the width of 100, which leaves a height of 50, centred at (100 - 50)
  // / 2 = 25.
  EXPECT_DOUBLE_EQ(photo->PositionY, 25);

  // Now the height is the limit: 500 by 1000 pixels on a board of 150 by 100 become 50 by 100,
  // centred at x = (150 - 50) / 2 = 50.
  doc.Settings.Dialog_LayerDX = 150;
  imageW = 500;
  photo = CreatePhotoObject(doc, "/pics/tall.png").object;
  ASSERT_NE(photo, nullptr);
  EXPECT_DOUBLE_EQ(photo->WidthX, 50);
  EXPECT_DOUBLE_EQ(photo->WidthY, 100);
  EXPECT_DOUBLE_EQ(photo->PositionX, 50);
}

TEST_F(PhotoObject, IsRefusedWithoutALayerOrAReadableImage) {
  const BuiltInTexts builtInTexts;
  // The missing layer is reported although the loader would deliver an image.
  const Created<CPartObj_HaisenPhoto> none = CreatePhotoObject(doc, "a.png");
  EXPECT_EQ(none.status, EditStatus::NoLayer);
  EXPECT_EQ(none.messages.Texts(), std::vector<std::string>{"Layer not found"});

  AddLayers(doc, 1);
  // A width of 0 makes the loader return false, as for a file it can't read.
  imageW = 0;
  const Created<CPartObj_HaisenPhoto> broken = CreatePhotoObject(doc, "broken.png");
  EXPECT_EQ(broken.status, EditStatus::Unreadable);
  EXPECT_EQ(doc.Layers[0]->GetObjectCount(), 0);  // no stray object of no size
  EXPECT_EQ(broken.messages.Texts(), std::vector<std::string>{"Cannot read broken.png"});
}
