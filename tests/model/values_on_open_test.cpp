// A project whose file holds values no calculation can take opens with every value as
// the file has it, and says at once which: one warning naming each object, field, value
// and the dialog that corrects it, the first ten of them and then how many more.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "model/document.h"
#include "model/model_state.h"
#include "model/obj_component.h"
#include "model/project_file.h"
#include "tests/support/built_in_texts.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"

namespace {

const std::string kOnePartExample = std::string(KALVO_SOURCE_DIR) + "/examples/one_part.kalvo";

// The example with each key of `values` set to its value, in every section holding it.
std::string Edited(const std::vector<std::pair<std::string, std::string>>& values) {
  std::string text = TempDir::Read(kOnePartExample);
  for (const auto& [key, value] : values)
    text = std::regex_replace(text, std::regex("(\\n\\s+" + key + "\\s+=)[^\\r\\n]*"), "$1  " + value + " ");
  return text;
}

class ValuesOnOpen : public ::testing::Test {
 protected:
  void SetUp() override { GetModelState().Reset(); }
  void TearDown() override { GetModelState().Reset(); }

  // The warnings of opening `text` that tell of values out of kind.
  std::vector<std::string> Open(const std::string& text) {
    Messages said;
    EXPECT_TRUE(LoadProject(doc, dir.Write("values.kalvo", text).string(), said));
    std::vector<std::string> told;
    for (const Message& m : said)
      if (m.kind == MessageKind::Warning && m.text.find("cannot be calculated") != std::string::npos)
        told.push_back(m.text);
    return told;
  }
  const CPartObj_Part& U1() const { return static_cast<const CPartObj_Part&>(doc.Layers[0]->Object(1)); }

  RecordingHost host;
  BuiltInTexts builtIn;
  TempDir dir;
  Document doc;
};

}  // namespace

TEST_F(ValuesOnOpen, AWholeProjectOpensWithoutAWord) { EXPECT_TRUE(Open(TempDir::Read(kOnePartExample)).empty()); }

TEST_F(ValuesOnOpen, EachValueIsNamedWithItsObjectFieldAndDialogAndKept) {
  const std::vector<std::string> told = Open(Edited({{"ParameterCAP", "-1"}, {"HAISEN_R", "0"}}));
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("Board, Thermal conductivity of wiring = 0; correct it in: Material setting"),
            std::string::npos)
      << told[0];
  EXPECT_NE(told[0].find("U1, Thermal conductivity = -1; correct it in: Parts (modify)"), std::string::npos) << told[0];
  // Nothing is lost: the calculation refuses them as the file has them.
  EXPECT_EQ(U1().ParameterCAP, -1);
  EXPECT_EQ(doc.Settings.HAISEN_R, 0);
}

TEST_F(ValuesOnOpen, AValueThatTakesNoPartIsNotTold) {
  // Still air: the wind velocity is not used.
  EXPECT_TRUE(Open(Edited({{"CoolingTemp", "0"}})).empty());
}

TEST_F(ValuesOnOpen, ALongListNamesTheFirstTenAndCountsTheRest) {
  const std::vector<std::string> told = Open(Edited({{"MeshWidth", "-1"},
                                                     {"Syuusoku", "0"},
                                                     {"GridSize3", "-1"},
                                                     {"Dialog_LayerDX", "-1"},
                                                     {"Dialog_LayerDY", "-1"},
                                                     {"AtmsTemp", "-300"},
                                                     {"RadiationRate", "2"},
                                                     {"RadiationDef", "2"},
                                                     {"RadiationTemp", "-1"},
                                                     {"HAISEN_R", "0"},
                                                     {"ZETUEN_R", "0"},
                                                     {"ParameterCAP", "-1"}}));
  ASSERT_EQ(told.size(), 1u);
  const std::string& text = told[0];
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 11) << text;
  EXPECT_NE(text.find("... and 2 more."), std::string::npos) << text;
  EXPECT_EQ(text.find("U1,"), std::string::npos) << "the last of twelve is counted, not named";
}
