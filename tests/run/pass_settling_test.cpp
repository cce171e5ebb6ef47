// The surface coefficients of a pass follow the temperatures of the one before: the
// passes go on until the temperatures settle, so that the first guess (the expected
// temperature rise) does not count; a fixed count of passes that has not settled is
// told.
#include "run/pass_settling.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/document.h"
#include "model/project_file.h"
#include "run/run_driver.h"
#include "tests/support/odd_boards.h"
#include "tests/support/process_state.h"
#include "tests/support/project_files.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"

namespace {

class PassSettlingRun : public ProcessStateTest {
 protected:
  // U1's highest temperature on the one-part board with `rise` expected and `passes`.
  double Calculate(double rise, int passes) {
    Document doc;
    EXPECT_TRUE(LoadProjectFile(doc, std::string(KALVO_SOURCE_DIR) + "/examples/one_part.kalvo"));
    doc.WorkFolder = dir.path().string() + "/";
    doc.Settings.RadiationTemp = rise;
    RunOptions options;
    options.Passes = passes;
    const RunOutcome outcome = CalculateProject(doc, options);
    EXPECT_TRUE(outcome.Solved()) << ConsoleText(outcome.Said);
    said = ConsoleText(outcome.Said);
    return ObjectNamed(doc, "U1").ResultTmax;
  }

  RecordingHost host;
  TempDir dir;
  std::string said;
};

}  // namespace

TEST(PassSettling, TheLargestChangeOfAComponentOrALayerDecides) {
  RecordingHost host;
  Document doc;
  EXPECT_TRUE(LoadProjectFile(doc, std::string(KALVO_SOURCE_DIR) + "/examples/one_part.kalvo"));
  CPartObj& u1 = ObjectNamed(doc, "U1");
  PassSettling settling;
  EXPECT_FALSE(settling.Settled(1e9));  // nothing compared yet
  u1.ResultTave = u1.ResultTmax = 60;
  doc.Layers[0]->MeanTemperature = 40;
  settling.Before(doc);
  u1.ResultTmax = 60.3;
  doc.Layers[0]->MeanTemperature = 40.1;
  settling.After(doc);
  EXPECT_TRUE(settling.Settled(0.5));
  EXPECT_FALSE(settling.Settled(0.2));
  EXPECT_NE(settling.Told("$PASSESCAPPED", 30).find("0.3 K (U1)"), std::string::npos)
      << settling.Told("$PASSESCAPPED", 30);
  // A temperature that appears has not settled.
  settling.Before(doc);
  u1.ResultTave = kNoResult;
  settling.After(doc);
  EXPECT_FALSE(settling.Settled(1e9));
}

TEST_F(PassSettlingRun, TheResultDoesNotDependOnTheFirstGuess) {
  const double settled = Calculate(50, kPassesUntilSettled);
  EXPECT_EQ(said.find("settl"), std::string::npos) << said;
  for (const double rise : {0.0, 500.0, 10000.0}) EXPECT_NEAR(Calculate(rise, kPassesUntilSettled), settled, 0.02);
  // Ten passes settle as well as the passes that go on by themselves.
  EXPECT_NEAR(Calculate(10000, 10), settled, 0.02);
  EXPECT_EQ(said.find("settl"), std::string::npos) << said;
}

TEST_F(PassSettlingRun, AFixedCountThatHasNotSettledIsTold) {
  const double two = Calculate(10000, 2);
  EXPECT_GT(std::fabs(two - Calculate(50, kPassesUntilSettled)), 0.5);
  Calculate(10000, 2);
  EXPECT_NE(said.find("The 2 calculation passes have not settled: the last two differ by up to "), std::string::npos)
      << said;
  EXPECT_NE(said.find("K (U1)"), std::string::npos) << said;
  // One pass compares nothing.
  Calculate(10000, 1);
  EXPECT_EQ(said.find("settl"), std::string::npos) << said;
}
