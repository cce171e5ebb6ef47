// The ".gbf" drawing file: the writer's records, the re-reader, and the conversion of
// a ".gbf" source.
#include <gtest/gtest.h>

#include <cmath>

#include "import/gbf_records.h"
#include "import/gerber_import.h"
#include "tests/import/gbf_test_util.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"
#include "tests/support/built_in_texts.h"

namespace {

// Passed as the origin both when a layer is added and when a file is read, so coordinates in the
// records and in the drawings read back equal the numbers set in the tests.
const double kNoOrigin[3] = {0, 0, 0};

// The caller owns the drawing, adds apertures and entities to it, then gives it up to
// WriteDrawing, which moves it into an importer.
std::unique_ptr<Gm2DDrawing> NewDrawing() {
  auto d = std::make_unique<Gm2DDrawing>();
  d->Init();
  d->ResetAttributes();
  return d;
}

// Stores the attribute at the index of its own D-code, the number entities name in Aperture. A
// circle needs only p1; for a rectangle p2 is the height, which becomes the width of a line drawn
// with it.
void DefineAperture(Gm2DDrawing& d, int dcode, short shape, double p1, double p2 = 0) {
  auto a = std::make_unique<Gm2DAttribute>();
  a->DCode = dcode;
  a->Shape = shape;
  a->Params[0] = p1;
  a->Params[1] = p2;
  d.Attributes->SetAt(dcode, std::move(a));
}

// The drawing owns the segment, while the area gets only the raw pointer to the same object, so
// the segment must go through Add before AddBoundary. Parent links it back to its area, and
// contour tells which outline or cutout it belongs to.
Gm2DSegment* AddSegment(Gm2DDrawing& d, Gm2DArea* area, double x1, double y1, double x2, double y2, int contour) {
  auto s = std::make_unique<Gm2DSegment>();
  s->Start = {x1, y1, 0, 0};
  s->End = {x2, y2, 0, 0};
  s->Contour = contour;
  s->Parent = area;
  auto* raw = d.Add(std::move(s));
  area->AddBoundary(raw);
  return raw;
}

// Writes to the fixed name out.gbf in dir, so a second call with the same dir replaces the first
// file; read what you need before calling again. The layer name in the file comes from source
// without its folder and extension.
std::string WriteDrawing(const TempDir& dir, std::unique_ptr<Gm2DDrawing> d, const std::string& source,
                         bool holes = false) {
  CGerberImport import;
  if (holes) import.AddHoleLayer(std::move(d), 1, source);
  else import.AddDrawingLayer(std::move(d), 1, source, kNoOrigin);
  const std::string out = (dir / "out.gbf").string();
  Messages said;
  // EXPECT and not ASSERT, because ASSERT macros return without a value and cannot be used in a
  // function that returns a string.
  EXPECT_TRUE(WriteGbfFile(import, out, said));
  return out;
}

// Compares whole files byte for byte, so any change in the order or the sizes of the frame records
// shows up here first.
TEST(GbfWriter, EmptyDrawingGivesTheCompleteFrame) {
  TempDir dir;
  const std::string path = WriteDrawing(dir, NewDrawing(), "/boards/e.gbr");
  const std::string expected = std::string("CODEUTF8BORD") + Record("NAME", 1, 10, "PCB_gerber") +
                               Record("UNIT", 1, 4, "M   ") + Record("TYPE", 1, 5, std::string("WIRE\0", 5)) +
                               Record("LAYR", 1, 0) + Record("NAME", 1, 1, "e") + IdentityTran() + "EOF ";
  // 12 opening bytes, then records of 12 bytes of head plus payload: 22 + 16 + 17 + 12 + 13 + 140,
  // then 4 for the closing tag, which has no count or size: 236.
  EXPECT_EQ(expected.size(), 236u);
  EXPECT_EQ(TempDir::Read(path), expected);
}

// Eight entities go in and five records come out, in the order they were added. The macro line,
// the clear circle and the skipped oval leave no record.
TEST(GbfWriter, RecordsOfEachEntityKind) {
  TempDir dir;
  auto d = NewDrawing();
  DefineAperture(*d, 10, kApertureCircle, 0.25);
  DefineAperture(*d, 11, kApertureRectangle, 4, 2);
  DefineAperture(*d, 12, kApertureMacro, 1);
  auto rect = std::make_unique<Gm2DRectangle>();
  rect->Corner = {8, 19, 0, 0};  // flashed at centre (10, 20), 4 x 2
  rect->Width = 4;
  rect->Height = 2;
  rect->Aperture = 11;
  d->Add(std::move(rect));
  auto line = std::make_unique<Gm2DPolyline>();
  line->Aperture = 11;  // the height of a rectangle aperture is the width
  line->AddPoint(0, 0);
  line->AddPoint(1, 0);
  d->Add(std::move(line));
  auto macroLine = std::make_unique<Gm2DPolyline>();
  macroLine->Aperture = 12;  // a macro gives no width: not written
  macroLine->AddPoint(0, 0);
  macroLine->AddPoint(1, 0);
  d->Add(std::move(macroLine));
  auto arc = std::make_unique<Gm2DArc>();
  arc->Aperture = 10;
  arc->Centre = {1, 1, 0, 0};
  arc->StartAngle = 0;
  arc->EndAngle = 1;
  arc->Radius = 0.5;
  d->Add(std::move(arc));
  auto circle = std::make_unique<Gm2DCircle>();
  circle->Aperture = 12;  // a circle is written whatever its aperture
  circle->Centre = {3, 4, 0, 0};
  circle->Radius = 0.1;
  d->Add(std::move(circle));
  auto clearCircle = std::make_unique<Gm2DCircle>();
  clearCircle->Aperture = 10;
  // Negative polarity alone keeps this circle out of the file; its aperture 10 is a valid one.
  clearCircle->Polarity = -1;
  d->Add(std::move(clearCircle));
  auto oval = std::make_unique<Gm2DOval>();
  oval->Aperture = 10;
  oval->Centre = {5, 6, 0, 0};
  oval->Width = 2;
  oval->Height = 1;
  d->Add(std::move(oval));
  auto skipped = std::make_unique<Gm2DOval>();
  skipped->Aperture = 10;
  skipped->Skip = -1;
  d->Add(std::move(skipped));

  const std::string path = WriteDrawing(dir, std::move(d), "x.gbr");
  const auto lines = DumpLines(path);
  // The frame takes nine dump lines: three for the 12 opening bytes, then NAME, UNIT, TYPE, LAYR,
  // NAME and TRAN. Entity records therefore start at index 9, here and in the other tests.
  const std::vector<std::string> body(lines.begin() + 9, lines.end());
  // Count times size is the payload in bytes. The POLY has 3 x 16 = 48, six reals: width 2 and
  // D-code 11, then the two points, so its count is one more than its points.
  EXPECT_EQ(body, (std::vector<std::string>{
                      "RECT 3 16 0 11 8 19 4 2",
                      "POLY 3 16 2 11 0 0 1 0",
                      "ARC2 4 16 0.25 10 1 1 0 1 0.5 0",
                      "CIRW 3 16 0 12 3 4 0.1 0",
                      "OVAL 3 16 0 10 5 6 2 1",
                      "EOF ",
                  }));
}

// The first contour opens with LPD and each later change of contour number with LPC, up to ENDA.
TEST(GbfWriter, AreaContoursAndCutouts) {
  TempDir dir;
  auto d = NewDrawing();
  auto* area = d->Add(std::make_unique<Gm2DArea>());
  AddSegment(*d, area, 0, 0, 1, 0, 0);
  AddSegment(*d, area, 1, 0, 0, 0, 0);
  AddSegment(*d, area, 2, 2, 3, 2, 2);  // contour numbers jump: still one "LPC "
  AddSegment(*d, area, 3, 2, 2, 2, 2);
  auto hole = std::make_unique<Gm2DCircle>();
  hole->Centre = {0.5, 0.5, 0, 0};
  hole->Radius = 0.1;
  hole->Contour = 3;
  // The boundary entities sit in the drawing's own list as well as in the area, yet each is
  // expected once, between AREA and ENDA.
  hole->Parent = area;
  area->AddBoundary(d->Add(std::move(hole)));
  d->Add(std::make_unique<Gm2DArea>());  // an empty area is not written
  const std::string path = WriteDrawing(dir, std::move(d), "a.gbr");
  const auto lines = DumpLines(path);
  const std::vector<std::string> body(lines.begin() + 9, lines.end());
  EXPECT_EQ(body, (std::vector<std::string>{"AREA 0 1", "LPD  0 0", "LINE 1 32 0 0 1 0", "LINE 1 32 1 0 0 0",
                                            "LPC  0 0", "LINE 1 32 2 2 3 2", "LINE 1 32 3 2 2 2", "LPC  0 0",
                                            "CIRC 1 24 0.5 0.5 0.1", "ENDA 0 0", "EOF "}));
}

// 255 characters is the longest name kept; the 300-character one gives a record of size 0, not a
// shortened name.
TEST(GbfWriter, LongNamesAreWrittenEmpty) {
  TempDir dir;
  const std::string longName(300, 'n');
  const std::string path = WriteDrawing(dir, NewDrawing(), "/x/" + longName + ".gbr");
  const auto names = RecordsTagged(path, "NAME");
  // The first NAME is the fixed PCB_gerber of the frame, the second is the layer's.
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[1].size, 0);
  const std::string fits(255, 'f');
  const auto kept = RecordsTagged(WriteDrawing(dir, NewDrawing(), fits + ".gbr"), "NAME");
  EXPECT_EQ(kept[1].text, fits);
}

TEST(GbfWriter, HoleLayer) {
  TempDir dir;
  auto d = NewDrawing();
  auto hole = std::make_unique<Gm2DCircle>();
  hole->Centre = {0.1, 0.2, 0, 0};
  hole->Radius = 0.0004;
  hole->Tool = 3;
  d->Add(std::move(hole));
  const auto lines = DumpLines(WriteDrawing(dir, std::move(d), "d.drl", true));
  EXPECT_EQ(lines[5], "TYPE 1 5 \"HOLE\\x00\"");
  // On a hole layer a circle carries four reals, the last being the tool number, hence 32 bytes; a
  // circle in an area's boundary has no tool and takes 24.
  EXPECT_EQ(lines[9], "CIRC 1 32 0.1 0.2 0.0004 3");
}

// A drawing written, read back and written again gives the same records.
TEST(GbfReader, RoundTripKeepsTheEntities) {
  TempDir dir;
  auto d = NewDrawing();
  DefineAperture(*d, 10, kApertureCircle, 0.25);
  DefineAperture(*d, 11, kApertureOval, 3, 0.5);
  auto line = std::make_unique<Gm2DPolyline>();
  line->Aperture = 11;
  line->AddPoint(0, 0);
  line->AddPoint(1, 2);
  line->AddPoint(3, 2);
  d->Add(std::move(line));
  auto rect = std::make_unique<Gm2DRectangle>();
  rect->Corner = {8, 19, 0, 0};
  rect->Width = 4;
  rect->Height = 2;
  rect->Aperture = 10;
  d->Add(std::move(rect));
  auto arc = std::make_unique<Gm2DArc>();
  arc->Aperture = 10;
  arc->Direction = 2;
  arc->Centre = {1, 1, 0, 0};
  arc->Radius = 0.5;
  arc->Start = {1.5, 1, 0, 0};
  arc->End = {1, 0.5, 0, 0};
  // The arc record holds the centre, angles and radius but no end points, so the angles must be
  // worked out from Start and End before writing.
  arc->SetAngles();
  d->Add(std::move(arc));
  auto* area = d->Add(std::make_unique<Gm2DArea>());
  AddSegment(*d, area, 0, 0, 10, 0, 0);
  AddSegment(*d, area, 10, 0, 10, 10, 0);
  AddSegment(*d, area, 10, 10, 0, 10, 0);
  AddSegment(*d, area, 0, 10, 0, 0, 0);
  auto cut = std::make_unique<Gm2DOval>();
  cut->Centre = {5, 5, 0, 0};
  cut->Width = 2;
  cut->Height = 1;
  cut->Contour = 1;
  cut->Parent = area;
  area->AddBoundary(d->Add(std::move(cut)));
  const std::string first = WriteDrawing(dir, std::move(d), "r.gbr");

  CGerberImport import;
  ASSERT_TRUE(import.ReadGbf(first, kNoOrigin));
  const Gm2DDrawing* back = import.WiringDrawing();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Name, first);
  // Polyline, rectangle, arc and area make four, the area's four sides and its oval cutout five
  // more. EntityAt counts from 1, so the arc is 3 and the area 4.
  EXPECT_EQ(back->GetEntityCount(), 9);
  const auto* readArea = static_cast<const Gm2DArea*>(back->EntityAt(4));
  ASSERT_TRUE(readArea->IsType(kGm2DArea));
  EXPECT_EQ(readArea->Aperture, 36);
  ASSERT_EQ(readArea->Boundary.size(), 5u);
  EXPECT_EQ(readArea->Boundary[4]->Contour, 1);
  EXPECT_EQ(readArea->Boundary[4]->Polarity, 0);
  EXPECT_FALSE(readArea->Strips.empty());  // areas are filled when read
  const auto* readArc = static_cast<const Gm2DArc*>(back->EntityAt(3));
  EXPECT_EQ(readArc->Direction, 2);
  // The end point is rebuilt from the angle and radius, so it is compared with a tolerance and not
  // exactly.
  EXPECT_NEAR(readArc->End.x, 1, 1e-15);
  EXPECT_NEAR(readArc->End.y, 0.5, 1e-15);

  const std::string second = (dir / "again.gbf").string();
  Messages said;
  ASSERT_TRUE(WriteGbfFile(import, second, said));
  auto a = DumpLines(first), b = DumpLines(second);
  // The first file names its layer "r" after r.gbr; the second takes "out" from the file that was
  // read. Everything else must match.
  a[7] = b[7] = "NAME";  // the layer name follows the file name
  EXPECT_EQ(a, b);
}

// The file's own TYPE decides the layer: the hole comes out as a hole record even through the
// Gerber conversion, and the drill conversion accepts the same source.
TEST(GbfReader, ConversionOfAGbfSourceWhateverTheCaseOfItsExtension) {
  RecordingHost host;
  TempDir dir;
  auto d = NewDrawing();
  auto hole = std::make_unique<Gm2DCircle>();
  hole->Centre = {0.01, 0.02, 0, 0};
  hole->Radius = 0.0003;
  d->Add(std::move(hole));
  const std::string source = WriteDrawing(dir, std::move(d), "h.drl", true);
  const std::string upper = (dir / "COPY.GBF").string();
  std::filesystem::copy_file(source, upper);
  const std::string out = (dir / "conv.gbf").string();
  Messages said;
  ASSERT_TRUE(ConvertGerberToGbf(upper, out, said));
  EXPECT_EQ(DumpLines(out).back(), "EOF ");
  EXPECT_EQ(DumpLines(out)[9], "CIRC 1 32 0.01 0.02 0.0003 0");
  ASSERT_TRUE(ConvertDrillToGbf(upper, out, 3, said));
  EXPECT_TRUE(said.empty());
}

TEST(GbfReader, MissingFileAndUnwritableDestinationAreReported) {
  const BuiltInTexts builtInTexts;
  RecordingHost host;
  TempDir dir;
  Messages said;
  EXPECT_FALSE(ConvertGerberToGbf((dir / "none.gbf").string(), (dir / "o.gbf").string(), said));
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].text, "Cannot open file " + (dir / "none.gbf").string());
  const std::string source = WriteDrawing(dir, NewDrawing(), "s.gbr");
  // The parent folder does not exist, so the source reads well and only the opening of the output
  // fails.
  const std::string blocked = (dir / "no-such-folder" / "o.gbf").string();
  EXPECT_FALSE(ConvertGerberToGbf(source, blocked, said));
  // the same message about another file joins the line
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].text, "Cannot open file " + (dir / "none.gbf").string() + ", " + blocked);
  EXPECT_FALSE(std::filesystem::exists(blocked));
}

// Lengths and counts from the file are never trusted.
TEST(GbfReader, HostileFilesEndCleanly) {
  RecordingHost host;
  TempDir dir;
  const std::string head = std::string("CODEUTF8BORD") + Record("TYPE", 1, 5, std::string("WIRE\0", 5)) +
                           Record("LAYR", 1, 0) + Record("NAME", 1, 1, "n");
  // The position in this list gives the file its name, and h5.gbf is read again below: insert new
  // cases after the sixth, or change that name too.
  const std::string cases[] = {
      head + Record("POLY", -5, 16),                  // negative count
      head + Record("POLY", 1000000, 1000000),        // beyond the file
      head + Record("POLY", 0x7fffffff, 0x7fffffff),  // overflowing product
      head + Record("LINE", 1, 32, Reals({1, 2})),    // cut short
      head + Record("ZZZZ", 1, -8),                   // unknown, negative size
      head + Record("ZZZZ", 2, 8, Reals({1, 2})) + Record("CIRW", 3, 16, Reals({0, 5, 1, 2, 3, 0})),
      std::string("CODEUTF8BORD") + Record("NAME", 1, -1),  // negative text length
      std::string("CODEUTF8BORD") + Record("TYPE", 1, 5, std::string("HOLE\0", 5)) +
          Record("CIRC", 1, 32, Reals({1, 2})),  // hole cut short
      std::string("CODEUTF8BORDNAM"),            // cut inside a tag
      std::string("garbage"),
  };
  int index = 0;
  for (const std::string& bytes : cases) {
    const auto path = dir.Write("h" + std::to_string(index++) + ".gbf", bytes);
    CGerberImport import;
    // Even damaged input makes the read return true, and nothing may reach the host's messages.
    EXPECT_TRUE(import.ReadGbf(path.string(), kNoOrigin)) << index;
  }
  // A known record after an unknown one of sound length is still read.
  CGerberImport import;
  ASSERT_TRUE(import.ReadGbf((dir / "h5.gbf").string(), kNoOrigin));
  ASSERT_NE(import.WiringDrawing(), nullptr);
  // The unknown record is passed over by its 2 x 8 = 16 bytes and adds no entity, leaving only the
  // CIRW.
  EXPECT_EQ(import.WiringDrawing()->GetEntityCount(), 1);
  EXPECT_TRUE(host.messages.empty());
}

// The same four hole values fit in 16 bytes as floats, against 32 as doubles; the record's size
// tells them apart. Lower-case tags and type must still lead to the hole drawing.
TEST(GbfReader, FloatRecordsAndCaseOfTags) {
  TempDir dir;
  std::string floats;
  for (float f : {1.5f, 2.5f, 0.25f, 7.0f}) floats += std::string(reinterpret_cast<char*>(&f), 4);
  const std::string bytes = std::string("codeutf8bord") + Record("type", 1, 5, std::string("hole\0", 5)) +
                            Record("LAYR", 1, 0) + Record("NAME", 1, 1, "n") + Record("circ", 1, 16, floats) + "EOF ";
  const auto path = dir.Write("f.gbf", bytes);
  CGerberImport import;
  ASSERT_TRUE(import.ReadGbf(path.string(), kNoOrigin));
  const Gm2DDrawing* holes = import.HoleDrawing();
  ASSERT_NE(holes, nullptr);
  ASSERT_EQ(holes->GetEntityCount(), 1);
  const auto* c = static_cast<const Gm2DCircle*>(holes->EntityAt(1));
  // 1.5 and 0.25 are exact in both float and double, so plain equality holds after widening.
  EXPECT_EQ(c->Centre.x, 1.5);
  EXPECT_EQ(c->Radius, 0.25);
  EXPECT_EQ(c->Solid, 1);
}

// The flag chooses between UTF-8 (true) and Shift-JIS (false): six bytes and four bytes give the
// same two characters.
TEST(GbfText, DecodedInTheEncodingTheFileDeclares) {
  EXPECT_EQ(DecodeGbfText("\xe5\x9f\xba\xe6\x9d\xbf", true), "基板");
  EXPECT_EQ(DecodeGbfText("\x8a\xee\x94\xc2", false), "基板");
  // The explicit length keeps the NUL and the x in the input; decoding must stop at the NUL, as
  // type payloads carry one.
  EXPECT_EQ(DecodeGbfText(std::string("WIRE\0x", 6), true), "WIRE");
}

}  // namespace
