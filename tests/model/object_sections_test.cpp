// Every kind, freshly made, writes exactly the keys of its section in order with its
// defaults, and reading that section back gives the same bytes.
#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "model/object_factory.h"
#include "model/board_settings.h"
#include "model/obj_cooling.h"
#include "model/obj_via_block.h"
#include "model/window_settings.h"
#include "model/property_io.h"
#include "tests/support/recording_host.h"
#include "tests/support/test_board.h"
#include "tests/support/built_in_texts.h"

namespace {

using Lines = std::vector<std::pair<std::string, std::string>>;

// The base keys in their order with the defaults of a fresh object, written by hand.
const Lines kBaseDefaults = {{"ParentLayer", ""},       {"isSelect", "0"},     {"isDraw", "1"},
                             {"ShortName", ""},         {"LongName", ""},      {"isOpen", "1"},
                             {"FolderName", ""},        {"WidthX", "1"},       {"WidthY", "1"},
                             {"WidthZ", "1"},           {"PositionX", "0"},    {"PositionY", "0"},
                             {"PositionZ", "0"},        {"ParameterRHO", "1"}, {"ParameterCP", "1"},
                             {"ParameterUSEHEAT", "1"}, {"ModeHeat", "0"},     {"ParameterThetaJT", "1"},
                             {"ParameterThetaJB", "1"}, {"LayerPosS", "-1"},   {"LayerPosE", "-1"},
                             {"tmp_MATID", "-1"},       {"tmp_PartID", "-1"},  {"ColorA", "0.6"},
                             {"ColorR", "0"},           {"ColorG", "0"},       {"ColorB", "0"},
                             {"ColorALR", "0"},         {"ColorALG", "0"},     {"ColorALB", "0"},
                             {"ColorNLR", "0.6"},       {"ColorNLG", "0.6"},   {"ColorNLB", "0.6"},
                             {"ColorHLR", "1"},         {"ColorHLG", "1"},     {"ColorHLB", "1"},
                             {"LineWidth", "3"},        {"LineWidthSel", "5"}, {"ZOFS", "0"}};

// Builds the expected section as text: an empty line, the tag, the base keys and then the kind's
// own keys. The order comes from kBaseDefaults, because a map sorts its keys and could not express
// the order of the file.
std::string Golden(const std::string& tag, const std::map<std::string, std::string>& changed, const Lines& own) {
  std::string text = "\n[" + tag + "]\n";
  for (const auto& [key, value] : kBaseDefaults) {
    // An entry in changed replaces a value but adds no line. A key that is not a base key belongs
    // in own, since here it would never be looked up.
    const auto found = changed.find(key);
    text += SectionKeyLine(key, found == changed.end() ? value : found->second);
  }
  for (const auto& [key, value] : own) text += SectionKeyLine(key, value);
  return text;
}

// Base colours shared by the three kinds HAISENMAT0, HAISENPHOTO and MAT0POL. A change here alters
// the expected section of each of them.
const std::map<std::string, std::string> kOutlineColours = {
    {"ColorR", "1"},     {"ColorG", "1"},     {"ColorB", "1"},     {"ColorALR", "0.9"},
    {"ColorALG", "0.9"}, {"ColorALB", "0.9"}, {"ColorNLR", "0.9"}, {"ColorNLG", "0.9"},
    {"ColorNLB", "0.9"}, {"ColorHLR", "0.4"}, {"ColorHLG", "0.4"}, {"ColorHLB", "0.4"}};

// The base is taken by value, so the shared colour table stays as it is. Where both maps hold a
// key, the value from more wins.
std::map<std::string, std::string> With(std::map<std::string, std::string> base,
                                        const std::map<std::string, std::string>& more) {
  for (const auto& [key, value] : more) base[key] = value;
  return base;
}

// Describes one kind by its difference from the base: changed holds base keys with another
// default, and own holds the keys written after them. The order in own is part of the test.
struct KindCase {
  const char* tag;
  std::map<std::string, std::string> changed;
  Lines own;
};

// A key added to a kind's section needs an entry at the same place here, and a changed default
// needs its new value, because the sections are compared byte for byte. HAISENMAT0 and ZETUEN have
// no keys of their own.
std::vector<KindCase> Kinds() {
  return {
      {"PART",
       {{"ColorR", "0.5"}, {"ColorG", "0.5"}, {"ColorB", "0.5"}},
       {{"ParameterCAP", "0"},
        {"ParameterHEAT", "0"},
        {"ParameterRADRAT", "0.9"},
        {"ParameterSTSNTK", "0"},
        {"ParameterLIMITT", "100"},
        {"ParameterHOSEI", "1"}}},
      {"COOL",
       {{"ColorR", "1"}},
       {{"CoolType", "1"},
        {"SpecifyR", "0"},
        {"Direction", "0"},
        {"UseTemperature", "0"},
        {"ForceNatural", "0"},
        {"AutoTIM", "1"},
        {"FinN", "5"},
        {"FinD", "1"},
        {"FinH", "10"},
        {"FinV", "1"},
        {"FinR", "0"},
        {"Temperature", "20"},
        {"Hosei", "1"},
        {"Radiation", "0.9"},
        {"CoolCap", "150"},
        {"num_OBJ", "0"}}},
      {"HAISENBOX", {{"ZOFS", "0.001"}}, {{"valRate", "0"}}},
      {"HAISENMAT0",
       With(kOutlineColours,
            {{"LayerPosS", "0"}, {"LayerPosE", "100"}, {"LineWidth", "1"}, {"LineWidthSel", "3"}, {"ZOFS", "0.1"}}),
       {}},
      {"HAISENPHOTO",
       With(kOutlineColours, {{"LineWidth", "1"}, {"LineWidthSel", "2"}, {"ZOFS", "0.01"}}),
       {{"ImageName", ""}}},
      {"BEER",
       {{"ColorR", "1"}, {"ColorG", "1"}, {"ColorB", "1"}, {"ZOFS", "0.01"}},
       {{"isTHUorIVH", "0"}, {"numBeerX", "1"}, {"numBeerY", "1"}, {"valR1", "1"}, {"valR2", "1"}, {"Filled", "0"}}},
      {"ZETUEN", {{"ColorG", "0.5"}}, {}},
      {"POL", {{"ZOFS", "0.1"}}, {{"num_GRP", "0"}, {"valRate", "0"}}},
      {"MAT0POL",
       With(kOutlineColours,
            {{"LayerPosS", "0"}, {"LayerPosE", "100"}, {"LineWidth", "1"}, {"LineWidthSel", "2"}, {"ZOFS", "0.1"}}),
       {{"num_GRP", "0"}}},
  };
}

}  // namespace

TEST(ObjectSections, FreshKindsWriteTheirKeysInOrderWithDefaults) {
  for (const KindCase& kind : Kinds()) {
    auto object = MakeBoardObject(kind.tag);
    // The object is used on the next line, so a tag the factory does not know must end the test
    // here.
    ASSERT_TRUE(object) << kind.tag;
    EXPECT_EQ(SectionOf(*object), Golden(kind.tag, kind.changed, kind.own)) << kind.tag;
  }
}

TEST(ObjectSections, ReadBackIntoAFreshObjectGivesTheSameBytes) {
  for (const KindCase& kind : Kinds()) {
    auto written = MakeBoardObject(kind.tag);
    // The blanks in the name, the closing backslash of the folder, the negative and the very small
    // number are values that writing or reading could easily spoil.
    written->LongName = "R 1 two";
    written->FolderName = "G1\\";
    written->PositionX = -12.5;
    written->WidthZ = 1e-5;
    written->ColorA = 0.25;
    written->LayerPosE = 3;
    const std::string section = SectionOf(*written);
    // Reading goes into a new object that still has its defaults. A changed key that was skipped
    // in reading would show its default and make the texts differ.
    auto read = MakeBoardObject(kind.tag);
    ReadSectionInto(*read, section);
    EXPECT_EQ(SectionOf(*read), section) << kind.tag;
  }
}

// Tags are matched by case, so "part" is not PART. An unknown tag gives an empty pointer, which a
// caller has to test before use.
TEST(ObjectSections, UnknownTagsMakeNothing) {
  EXPECT_FALSE(MakeBoardObject("part"));
  EXPECT_FALSE(MakeBoardObject("XYZ"));
  EXPECT_FALSE(MakeBoardObject(""));
}

TEST(ObjectSections, CoolingEntriesAreThoseTheKeysName) {
  RecordingHost host;
  CPartObj_Cool cool;
  // Entry numbers in the keys start at 1 and must be written plainly. If objName_02 were read as
  // entry 2 it would replace "U 1", and if objName_10001 were accepted the number of contacts
  // would rise above three.
  const std::string section =
      "        num_OBJ              =  2 \n"
      "        objName_1            =  PCB \n"
      "        objState_1           =  2 \n"
      "        objName_2            =  \"U 1\" \n"
      "        objR_2               =  0.5 \n"
      "        objName_3            =  beyond \n"
      "        objName_02           =  ignored \n"
      "        objName_10001        =  ignored \n";
  ReadSectionInto(cool, section);
  // An entry beyond the count is kept: the count may be the damaged part.
  ASSERT_EQ(cool.ContactCount(), 3);
  // Entry 3 of the file is element 2 of the vector.
  EXPECT_EQ(cool.objName[2], "beyond");
  EXPECT_EQ(cool.objName[0], "PCB");
  EXPECT_EQ(cool.objState[0], 2);
  // The quotes belong to the file's notation and are not kept in the name.
  EXPECT_EQ(cool.objName[1], "U 1");
  EXPECT_DOUBLE_EQ(cool.objR[1], 0.5);

  // Entry keys are written after the count, in entry order, and read back alike.
  CPartObj_Cool copy;
  // The section written here holds three entries, including the one beyond the original count, and
  // the copy must reproduce them all.
  ReadSectionInto(copy, SectionOf(cool));
  EXPECT_EQ(SectionOf(copy), SectionOf(cool));

  // The count sizes nothing: a huge one allocates nothing.
  ReadSectionInto(cool, "        num_OBJ              =  0 \n");
  // Reading into an object that already has entries does not remove them, not even with a count of
  // 0.
  EXPECT_EQ(cool.ContactCount(), 3);
  ReadSectionInto(cool, "        num_OBJ              =  2000000000 \n");
  EXPECT_EQ(cool.ContactCount(), 3);
}

// Counts that size loops or drawing stay within what the program can draw and
// compute; a value outside is replaced by the nearer bound and named in the log.
TEST(ObjectSections, CountsThatSizeLoopsAreBounded) {
  const BuiltInTexts builtInTexts;
  RecordingHost host;
  CPartObj_Beer via;
  // The names are set before reading because the log messages identify an object by its tag and
  // long name.
  via.LongName = "vias";
  // Both numbers fit a 32-bit int, so they are read as they stand and then bounded: 2000000000
  // becomes 10000 and -3 becomes 0.
  ReadSectionInto(via, "        numBeerX             =  2000000000 \n        numBeerY             =  -3 \n");
  EXPECT_EQ(via.numBeerX, kMaxViasPerSide);
  EXPECT_EQ(via.numBeerY, 0);
  CPartObj_Cool sink;
  sink.LongName = "sink";
  // When a key appears twice the later value holds. The first one is bounded to 1000 and logged,
  // then 12 replaces it, but its message stays.
  ReadSectionInto(sink, "        FinN                 =  99999999 \n        FinN                 =  12 \n");
  EXPECT_EQ(sink.FinN, 12);
  BoardSettings settings;
  // This is the largest 32-bit signed int, so the value itself can still be read and it is the
  // bound that replaces it.
  PropertyIo main = PropertyIo::Reader("AnimeMax", "2147483647");
  settings.ReadWriteProperty(main);
  EXPECT_EQ(settings.AnimeMax, kMaxAnimationTicks);
  WindowSettings window;
  PropertyIo size = PropertyIo::Reader("numCX", "1000000");
  window.ReadWriteProperty(size);
  EXPECT_EQ(window.numCX, kMaxViewPixels);
  // The whole log is compared, so the order of the messages counts and an extra one would fail the
  // test. The accepted FinN of 12 logs nothing. Settings are named by their section in brackets,
  // as they have no object name.
  EXPECT_EQ(host.logLines,
            (std::vector<std::string>{"BEER \"vias\": numBeerX 2000000000 lies outside 0 to 10000; 10000 is used",
                                      "BEER \"vias\": numBeerY -3 lies outside 0 to 10000; 0 is used",
                                      "COOL \"sink\": FinN 99999999 lies outside 0 to 1000; 1000 is used",
                                      "[MAIN]: AnimeMax 2147483647 lies outside 0 to 1000; 1000 is used",
                                      "[WINDOW]: numCX 1000000 lies outside 0 to 32768; 32768 is used"}));
}
