#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/ctrl/Ctrl.h"
#include "platform/display/Display.h"
#include "platform/kernel/Kernel.h"
#include "tarn/framework/BmPad.h"
#include "tarn/if/tests/IfTestSupport.h"
#include "tarn/yq/YqPad.h"

using namespace iftest;

namespace {

// The manager's debug cursor driven by a scripted pad: the frames run on a guest thread that
// waits for each vertical blank, samples the pad and runs the task walks.
class IfDebugCursorTest : public IfTest {
  protected:
    void SetUp() override {
        IfTest::SetUp();
        host::startDisplay();
        ASSERT_EQ(YqPadCreateServer(), 1);
        pads_ = new BmPadManager();
        ASSERT_EQ(pads_->Init(1), 1);
        pads_->SetActiveSlot(0);
        pads_->SetGameSlot(0);
        manager_ = new TestManager(top_, 0);
        IfParts* root = manager_->GetRoot();
        root->ClearFlag(kIfHidden);
        for (int16_t id : {1, 2, 3}) {
            parts_[id] = new IfParts(id, nullptr, 13);
            parts_[id]->Attach(root, 0, 0);  // appended: 1, 2, 3 in order
        }
        parts_[11] = new IfParts(11, nullptr, 13);
        parts_[11]->Attach(parts_[1], 0, 0);
        manager_->SetDebugCursorMode(1);
    }
    void TearDown() override {
        delete pads_;
        YqPadDestroyServer();
        IfTest::TearDown();
    }
    void script(const std::string& text) {
        host::PadScript s;
        std::string error;
        ASSERT_TRUE(s.parse(text, error)) << error;
        host::setPadScript(s);
    }
    // Runs frames up to the vertical blank `last`; the cursor's id after each frame by blank.
    std::map<uint64_t, int> run(uint64_t last) {
        std::map<uint64_t, int> seen;
        host::startGuestThread("cursor", [&] {
            while (host::vblankCount() < last) {
                sceDisplayWaitVblankStart();
                YqPadUpdate();
                frame();
                IfParts* c = manager_->GetCursor();
                seen[host::vblankCount()] = c == manager_->GetRoot() ? 0 : c ? c->GetId() : -1;
                hideLevels_[host::vblankCount()] = c ? c->GetHideLevel() : -1;
            }
            return 0;
        });
        EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
        return seen;
    }
    BmPadManager* pads_ = nullptr;
    TestManager* manager_ = nullptr;
    std::map<int16_t, IfParts*> parts_;
    std::map<uint64_t, int32_t> hideLevels_;
};

TEST_F(IfDebugCursorTest, PadDirectionsWalkTheTree) {
    // Down: first child; right and left: siblings; up: the parent. Moves that have nowhere to
    // go leave the cursor where it is.
    script(
        "10-11 DOWN\n20-21 RIGHT\n30-31 RIGHT\n40-41 RIGHT\n50-51 LEFT\n60-61 UP\n"
        "70-71 DOWN\n80-81 DOWN\n90-91 DOWN\n");
    const std::map<uint64_t, int> seen = run(96);
    struct Step {
        uint64_t blank;
        int cursor;  // 0 the manager's root
    };
    const Step steps[] = {{5, 0},  {15, 1}, {25, 2}, {35, 3},  {45, 3},
                          {55, 2}, {65, 0}, {75, 1}, {85, 11}, {95, 11}};
    for (const Step& s : steps) {
        ASSERT_TRUE(seen.count(s.blank)) << s.blank;
        EXPECT_EQ(seen.at(s.blank), s.cursor) << s.blank;
    }
    // The focus flag went with the cursor.
    EXPECT_TRUE(parts_[11]->HasFlag(kIfFocus));
    EXPECT_FALSE(parts_[1]->HasFlag(kIfFocus));
    EXPECT_FALSE(manager_->GetRoot()->HasFlag(kIfFocus));
}

TEST_F(IfDebugCursorTest, TriangleHidesAndTheStickDragsTheCursorsPart) {
    script("10 DOWN\n12 -\n20 TRIANGLE\n21 -\n30 TRIANGLE\n31 -\n40 LX=255\n44 LX=128\n");
    const float x0 = parts_[1]->GetPosition().x;
    run(50);
    // Each frame the triangle is held moves the hide level by 100, there and back.
    const std::pair<uint64_t, int32_t> levels[] = {{19, 0}, {20, 100}, {29, 100}, {30, 0}, {35, 0}};
    for (const auto& [blank, level] : levels)
        EXPECT_EQ(hideLevels_.at(blank), level) << blank;
    // The stick fully right drags the part 5 units a frame while it is held.
    EXPECT_FLOAT_EQ(parts_[1]->GetPosition().x - x0, 5.0f * 4);
}

}  // namespace
