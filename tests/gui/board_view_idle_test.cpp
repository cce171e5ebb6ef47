// The board view in the real main frame while a result is shown and nothing changes:
// its redraw timer runs only while smoke over a part hotter than its limit is on the
// screen, and stops as soon as there is none to show.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "gui/app/button_bar.h"
#include "gui/app/main_frame.h"
#include "gui/view/gl_view.h"
#include "gui/widgets/image_button.h"
#include "model/document.h"
#include "model/obj_component.h"
#include "tests/gui/main_frame_fixture.h"

namespace {

class ResultViewIdle : public MainFrameTest {
 protected:
  CWndGL& view() { return *frame_->boardView(); }
  void PressResult() {
    CWndButtonPush* button = frame_->buttonBar()->imageButton(kCmdResult);
    ASSERT_TRUE(button->buttonEnabled());
    button->OnPress();
    button->OnRelease();
    Settle(200);
  }
  CPartObj_Part& Hottest() {
    CPartObj* hottest = nullptr;
    for (const auto& layer : frame_->doc.Layers)
      for (const auto& object : layer->Objects)
        if (object->HasTag(tags::kPart) && (!hottest || object->ResultTmax > hottest->ResultTmax))
          hottest = object.get();
    EXPECT_NE(hottest, nullptr);
    return static_cast<CPartObj_Part&>(*hottest);
  }
};

}  // namespace

using namespace std::chrono_literals;

TEST_F(ResultViewIdle, RedrawTimerRunsOnlyWhileSmokeIsShown) {
  LoadExample("four_layer");
  frame_->doc.Settings.DrawAlert = 1;
  PressResult();
  ASSERT_EQ(frame_->doc.Settings.DrawResult & 1, 1);
  // Every part below its limit: nothing moves, so nothing is drawn again.
  EXPECT_TRUE(view().smoke().emitters().empty());
  EXPECT_FALSE(view().SmokeFramePending());

  // A part over its limit smokes, frame after frame, for as long as nobody looks away;
  // the frames come as often as the smoke's share of a processor allows.
  CPartObj_Part& hot = Hottest();
  hot.ParameterLIMITT = hot.ResultTmax - 10;
  view().Redraw();
  Settle(200);
  EXPECT_EQ(view().smoke().emitters().size(), 1u);
  EXPECT_TRUE(view().SmokeFramePending());
  const auto within = [](std::chrono::milliseconds wait, const std::function<bool()>& done) {
    for (auto waited = 0ms; waited < wait && !done(); waited += 50ms) Settle(50);
    return done();
  };
  EXPECT_TRUE(within(3 * SmokeFrameBudget::kLongest, [&] { return !view().smoke().particles().empty(); }));

  // Smoke switched off: the timer's next tick is its last.
  frame_->doc.Settings.DrawAlert = 0;
  EXPECT_TRUE(within(2 * SmokeFrameBudget::kLongest, [&] { return !view().SmokeFramePending(); }));

  // Back in setting mode, with the smoke switched on again, nothing moves either.
  frame_->doc.Settings.DrawAlert = 1;
  PressResult();
  ASSERT_EQ(frame_->doc.Settings.DrawResult, 0);
  Settle(200);
  EXPECT_FALSE(view().SmokeFramePending());
}
