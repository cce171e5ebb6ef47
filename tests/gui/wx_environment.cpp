// Starts wxWidgets once for all window tests of this executable (on the virtual
// display the tests run on) and shuts it down at the end.
#include "tests/gui/wx_start.h"

namespace {

class WxEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { StartWxForTests("test_gui"); }
  void TearDown() override { StopWxForTests(); }
};

[[maybe_unused]] ::testing::Environment* const g_wxEnvironment = ::testing::AddGlobalTestEnvironment(new WxEnvironment);

}  // namespace
