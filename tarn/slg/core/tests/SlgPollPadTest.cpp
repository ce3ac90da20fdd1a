#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ctrl/Ctrl.h"
#include "platform/display/Display.h"
#include "platform/kernel/Kernel.h"
#include "tarn/framework/BmPad.h"
#include "tarn/framework/tests/KdTestSupport.h"
#include "tarn/slg/core/SlgStates.h"
#include "tarn/yq/YqPad.h"
#include "tarn/yq/YqSystem.h"

namespace {

class SlgPollPadTest : public KdTestBase {
  protected:
    void SetUp() override {
        KdTestBase::SetUp();
        host::startDisplay();
        ASSERT_EQ(YqPadCreateServer(), 1);
    }
    void TearDown() override {
        if (g_pYqPadServer)
            YqPadDestroyServer();
        KdTestBase::TearDown();
    }
    // The battle states' pressed bits over `frames` pad frames of the script `text`.
    std::vector<uint32_t> poll(const std::string& text, int frames) {
        host::PadScript s;
        std::string error;
        EXPECT_TRUE(s.parse(text, error)) << error;
        host::setPadScript(s);
        std::vector<uint32_t> seen;
        host::startGuestThread("pad", [&] {
            YqPadClient* own = nullptr;
            for (int i = 0; i < frames; ++i) {
                sceDisplayWaitVblankStart();
                YqPadUpdate();
                seen.push_back(SlgPollPad(own));
            }
            delete own;
            return 0;
        });
        EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
        return seen;
    }
    static int pressedFrames(const std::vector<uint32_t>& seen, uint32_t bit) {
        int n = 0;
        for (uint32_t bits : seen)
            n += (bits & bit) != 0;
        return n;
    }
};

// A press held over several frames is reported once, on the game pad and on the fallback
// client alike: the pad server has already updated its clients for the frame.
TEST_F(SlgPollPadTest, APressIsSeenOnceWithOrWithoutThePadManager) {
    for (bool manager : {false, true}) {
        SCOPED_TRACE(manager);
        BmPadManager* m = nullptr;
        if (manager) {
            m = new BmPadManager();
            ASSERT_EQ(m->Init(1), 1);
            m->SetActiveSlot(0);
        }
        // Script frames count vertical blanks from the start of the machine.
        const unsigned base = sceDisplayGetVcount();
        const std::vector<uint32_t> seen =
            poll(std::to_string(base + 3) + "-" + std::to_string(base + 8) + " START\n", 12);
        EXPECT_EQ(pressedFrames(seen, kYqPadStart), 1);
        delete m;
    }
}

}  // namespace
