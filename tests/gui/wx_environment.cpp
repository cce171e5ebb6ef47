// Starts wxWidgets once for all window tests of this executable (on the virtual
// display the tests run on) and shuts it down at the end. With KALVO_TEST_OWN_DISPLAY
// set, the process starts a virtual display of its own first: the tests that move the
// pointer run so, beside the others.
#include <cstdlib>

#include "tests/gui/virtual_display.h"
#include "tests/gui/wx_start.h"

namespace {

class WxEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    const char* own = std::getenv("KALVO_TEST_OWN_DISPLAY");
    if (own && own[0]) {
      if (!ProgramExists("Xvfb")) GTEST_SKIP() << kWindowTestsSkipped << "Xvfb is not installed";
      ASSERT_TRUE(display_.Start("1600x1200")) << "the virtual display server did not start";
    }
    StartWxForTests("test_gui");
  }
  void TearDown() override {
    StopWxForTests();
    display_.Stop();
  }

 private:
  VirtualDisplay display_;
};

[[maybe_unused]] ::testing::Environment* const g_wxEnvironment = ::testing::AddGlobalTestEnvironment(new WxEnvironment);

}  // namespace
