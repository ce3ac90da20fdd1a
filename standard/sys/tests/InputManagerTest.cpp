/*
 * Checks how controller samples turn into held, pressed, released, repeat and analog state. The
 * PadState tests feed hand-made samples straight to Compute, one call per tick, so edges depend on
 * the order of the calls. The fixture tests run an InputManager over a keyboard callback that
 * returns held_, so a change to held_ takes effect at the next Update.
 */
#include "standard/sys/InputManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/base/HostOptions.h"
#include "platform/host/PlatformReset.h"
#include "platform/utility/SystemParam.h"
#include "standard/core/MemoryManager.h"

namespace {

// The default stick position of 128 lies in the dead zone, so a sample made from buttons alone
// sets no stick direction.
SceCtrlData Sample(uint32_t buttons, uint8_t lx = 128, uint8_t ly = 128) {
    SceCtrlData d{};
    d.Buttons = buttons;
    d.Lx = lx;
    d.Ly = ly;
    return d;
}

TEST(PadState, RepeatAtTwoFramesPerTick) {
    PadState s(0);
    s.Compute(Sample(0), 2);  // counters leave the reset value
    std::vector<int> frames;
    for (int frame = 1; frame <= 14; ++frame) {
        s.Compute(Sample(PSP_CTRL_SQUARE), 2);
        if (s.IsRepeat(kPadSquare)) {
            frames.push_back(frame);
        }
        EXPECT_EQ(s.IsPressed(kPadSquare), frame == 1);
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 10, 11, 12, 13, 14}));
    s.Compute(Sample(0), 2);
    EXPECT_TRUE(s.IsReleased(kPadSquare));
    EXPECT_FALSE(s.IsHeld(kPadSquare));
}

TEST(PadState, RepeatAtOneFramePerTickEverySecondFrame) {
    PadState s(0);
    s.Compute(Sample(0), 1);
    std::vector<int> frames;
    for (int frame = 1; frame <= 24; ++frame) {
        s.Compute(Sample(PSP_CTRL_UP), 1);
        if (s.IsRepeat(kPadUp)) {
            frames.push_back(frame);
        }
    }
    // The repeat interval is counted in frames, not calls: at one frame per tick the repeats come
    // two calls apart, at two frames per tick on every call.
    EXPECT_EQ(frames, (std::vector<int>{1, 21, 23}));
}

TEST(PadState, AnalogMappingAndStickRules) {
    struct Case {
        uint8_t raw;
        // The values fit the distance beyond 64 or 192 times 100 / 64, cut toward zero: 63 gives
        // -1.56, so -1, and 255 gives 63 * 100 / 64 = 98.
        int32_t value;
    } cases[] = {{0, -100}, {32, -50}, {63, -1}, {64, 0}, {191, 0}, {192, 0}, {255, 98}};
    for (const Case& c : cases) {
        EXPECT_EQ(PadAnalogValue(c.raw), c.value) << int(c.raw);
    }
    PadState s(0);
    s.Compute(Sample(0), 2);
    // The stick pushed up with the up button held: only the button counts.
    s.Compute(Sample(PSP_CTRL_UP, 128, 0), 2);
    EXPECT_TRUE(s.IsHeld(kPadUp));
    EXPECT_FALSE(s.IsHeld(kPadStickUp));
    // The held button suppresses the stick's direction bit but not its analog value.
    EXPECT_EQ(s.GetAnalog(1), -100);
    s.Compute(Sample(0, 255, 0), 2);
    // Up was masked in the previous sample, so it counts as a new press although the stick stayed
    // up.
    EXPECT_TRUE(s.IsPressed(kPadStickUp));
    EXPECT_TRUE(s.IsPressed(kPadStickRight));
    EXPECT_EQ(s.GetAnalog(0), 98);
    // HOME alone: the stick reads as centred and no direction is down.
    s.Compute(Sample(PSP_CTRL_HOME, 0, 0), 2);
    EXPECT_EQ(s.GetAnalog(0), 0);
    EXPECT_FALSE(s.IsHeld(kPadStickLeft));
}

TEST(PadState, EnterFollowsTheConfirmSetting) {
    PadState circle(0), cross(1);
    EXPECT_EQ(circle.enter, kPadCircle);
    EXPECT_EQ(circle.cancel, kPadCross);
    EXPECT_EQ(cross.enter, kPadCross);
    circle.Compute(Sample(0), 2);
    circle.Compute(Sample(PSP_CTRL_CIRCLE), 2);
    EXPECT_TRUE(circle.IsEnterPressed());
    EXPECT_TRUE(circle.IsPressed(kPadEnter));
    EXPECT_FALSE(circle.IsCancelPressed());
    PadInput input;
    input.Attach(&circle);
    EXPECT_TRUE(input.IsEnterPressed());
    // The second argument gates the enter mapping alone; circle itself still reads as pressed.
    input.SetEnabled(1, 0);
    EXPECT_FALSE(input.IsEnterPressed());
    EXPECT_TRUE(input.IsPressed(kPadCircle));
    input.SetEnabled(1, 1);
    input.Consume();
    EXPECT_FALSE(input.IsPressed(kPadCircle));
    EXPECT_EQ(circle.GetAnalog(0), 0);
    // No Compute has run since Consume, so the press coming back shows that Consume hid it from
    // this reader without clearing it.
    input.Unlock();
    EXPECT_TRUE(input.IsPressed(kPadCircle));
}

class InputManagerTest : public ::testing::Test {
  protected:
    // Each test calls this first, because the confirm setting must be in place before the manager
    // is created.
    void Start(const char* confirm) {
        host::HostOptions o;
        o.settings = {std::string("confirm_button=") + confirm};
        host::setOptions(o);
        host::resetPlatform();
        GetMemoryManager().Init();
        held_ = 0;
        host::setKeyboardButtons([this] { return held_; });
        HeapScope scope(MemRootHeap(kHeapInstance));
        manager_ = new InputManager;
        manager_->Init();
    }
    void TearDown() override {
        {
            HeapScope scope(MemRootHeap(kHeapInstance));
            delete manager_;
        }
        // The callback captures the fixture, so it must be gone before the fixture is; the manager
        // is deleted above, while its heap still exists.
        host::setKeyboardButtons(nullptr);
        GetMemoryManager().Term();
        host::setOptions(host::HostOptions{});
    }
    uint32_t held_ = 0;
    InputManager* manager_ = nullptr;
};

TEST_F(InputManagerTest, ParameterNineZeroMakesCircleEnter) {
    Start("0");
    EXPECT_EQ(manager_->GetEnterButton(), 0);
    PadState* s = manager_->CreatePadState(MemRootHeap(kHeapInstance));
    EXPECT_EQ(s->enter, kPadCircle);
    manager_->DestroyPadState(s);
}

TEST_F(InputManagerTest, ParameterNineOneMakesCrossEnter) {
    Start("1");
    EXPECT_EQ(manager_->GetEnterButton(), 1);
    PadState* s = manager_->CreatePadState(MemRootHeap(kHeapInstance));
    EXPECT_EQ(s->enter, kPadCross);
    manager_->DestroyPadState(s);
}

TEST_F(InputManagerTest, OnlyTheHeadReceivesInputAndHeldButtonsAreNotPressedAgain) {
    Start("0");
    PadState* a = manager_->CreatePadState(MemRootHeap(kHeapInstance));
    PadState* b = manager_->CreatePadState(MemRootHeap(kHeapInstance));
    held_ = PSP_CTRL_CROSS;
    manager_->Update();
    EXPECT_EQ(manager_->Active(), a);
    EXPECT_TRUE(a->IsHeld(kPadCross));
    EXPECT_FALSE(b->IsHeld(kPadCross));
    manager_->MakeActive(b);
    manager_->Update();
    // b continues from the system state: cross is held but was not pressed for b.
    EXPECT_TRUE(b->IsHeld(kPadCross));
    EXPECT_FALSE(b->IsPressed(kPadCross));
    EXPECT_EQ(a->held, 0u);  // reset when it left the head
    // Without an update with the button up, cross would stay held and b would get no press edge.
    held_ = 0;
    manager_->Update();
    held_ = PSP_CTRL_CROSS;
    manager_->Update();
    EXPECT_TRUE(b->IsPressed(kPadCross));
    manager_->DestroyPadState(a);
    manager_->DestroyPadState(b);
}

}  // namespace
