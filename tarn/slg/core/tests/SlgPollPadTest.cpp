#include <gtest/gtest.h>

#include <vector>

#include "tarn/framework/tests/KdPadGuest.h"
#include "tarn/framework/tests/KdTestSupport.h"
#include "tarn/slg/core/SlgStates.h"
#include "tarn/yq/YqPad.h"

namespace {

class SlgPollPadTest : public KdTestBase {};

// A press held over several frames reaches the battle states once: the pad server has already
// updated its clients for the frame when a state polls.
TEST_F(SlgPollPadTest, APressHeldOverFramesIsSeenOnce) {
    std::vector<uint32_t> seen;
    kdtest::runWithPad("3-8 START\n", [&](const std::function<void()>& padFrame) {
        YqPadClient* own = nullptr;
        for (int i = 0; i < 12; ++i) {
            padFrame();
            seen.push_back(SlgPollPad(own));
        }
        delete own;
    });
    int pressed = 0;
    for (uint32_t bits : seen)
        pressed += (bits & kYqPadStart) != 0;
    EXPECT_EQ(pressed, 1);
}

}  // namespace
