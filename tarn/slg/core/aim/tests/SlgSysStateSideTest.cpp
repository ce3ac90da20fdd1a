// The unit-action side states stored over MOVE and INTERCEPT_CAMERA, in a battle system with
// real units.
#include <gtest/gtest.h>

#include "tarn/framework/BmSimpleFade.h"
#include "tarn/slg/ai/SlgScoutServer.h"
#include "tarn/slg/core/aim/tests/SlgStateTestSupport.h"

namespace {

using namespace statetest;

// Helpers shared by the side state tests. A request is sent and one frame is run, so that the new
// state can then be read back through current().
class SlgSysStateSideTest : public StateTestBase {
  protected:
    SlgSysState* current() const { return battle_->GetCurrentState(); }
    void climb(float x, float y, float z) {
        SlgSysStoreStateClimbLadder request;
        request.SetInt(0, 0);
        request.SetInt(1, 0);
        request.SetFloat(0, x);
        request.SetFloat(1, y);
        request.SetFloat(2, z);
        request.Send();
        frame();
    }
    // Frames until state `number` is no longer current (at most `limit`); the frames run.
    int runWhile(int32_t number, int limit = 200) {
        // A return value equal to the limit means the state never ended by itself. That is why
        // callers compare the count with a much smaller bound, such as 20 against the default 200.
        int i = 0;
        for (; i < limit && battle_->GetCurrentNumber() == number; ++i)
            frame();
        return i;
    }
};

// The balance is nonzero only at multiples of 16, and its sign follows the parity of the quotient:
// 16 / 16 = 1 gives 0.5, 32 / 16 = 2 gives -0.5. 77 lies between 64 and 80, so it gives 0.
TEST_F(SlgSysStateSideTest, LadderSoundAlternatesEverySixteenUnits) {
    const struct {
        int32_t t;
        float balance;
    } cases[] = {{0, -0.5f}, {16, 0.5f}, {32, -0.5f}, {48, 0.5f}, {8, 0.0f}, {77, 0.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(SlgSysStateClimbLadder::SoundBalance(c.t), c.balance) << c.t;
}

TEST_F(SlgSysStateSideTest, LadderUnderTheAiShowsNoFadeAndWaits78) {
    auto* fade = new BmSimpleFade(root_, 0, 0);
    // This is the setup that differs from the player's ladder test below, where the fade must
    // show.
    AISystem::Create()->SetActiveForce(0);
    climb(40.0f, 12.0f, -8.0f);
    auto* s = dynamic_cast<SlgSysStateClimbLadder*>(current());
    ASSERT_NE(s, nullptr);
    int frames = 0;
    // Until step 6 the unit must stay where it was, so the jump to the ladder's end is checked as
    // a single move. The limit of 200 turns a stuck state into a failure instead of a hang.
    while (s->GetStep() < 6 && frames < 200) {
        EXPECT_EQ(fade->GetColour(), 0u) << "no fade while the AI acts";
        EXPECT_FLOAT_EQ(shooter_->GetPositionRef()->x, 0.0f);
        frame();
        ++frames;
    }
    // The wait ends in the first frame whose timer reaches 78, so the value may overshoot by a
    // fraction but not by a whole unit.
    EXPECT_GE(s->GetTimer(), 78.0f);
    EXPECT_LT(s->GetTimer(), 79.0f);
    EXPECT_FLOAT_EQ(shooter_->GetPositionRef()->x, 40.0f);
    EXPECT_FLOAT_EQ(shooter_->GetPositionRef()->z, -8.0f);
    runWhile(11);
    EXPECT_EQ(battle_->GetCurrentNumber(), 8);
}

TEST_F(SlgSysStateSideTest, LadderForThePlayerFadesOutAndIn) {
    auto* fade = new BmSimpleFade(root_, 0, 0);
    climb(5.0f, 0.0f, 5.0f);
    auto* s = dynamic_cast<SlgSysStateClimbLadder*>(current());
    ASSERT_NE(s, nullptr);
    bool faded = false;
    for (int i = 0; i < 200 && battle_->GetCurrentNumber() == 11; ++i) {
        // The colour is sampled before every frame and collected, because by the time the state
        // has ended the fade may already be back at 0.
        faded |= fade->GetColour() != 0u;
        frame();
    }
    EXPECT_TRUE(faded);
    EXPECT_EQ(battle_->GetCurrentNumber(), 8);
    EXPECT_FLOAT_EQ(shooter_->GetPositionRef()->x, 5.0f);
}

// Only kind 3 has a leaving sound here, and the second argument picks between its two numbers. The
// other kinds tried give -1, meaning no sound.
TEST_F(SlgSysStateSideTest, DropOutSoundsByKindAndUnit) {
    EXPECT_EQ(SlgSysStateDropOut::LeaveSound(3, 1), 301056);
    EXPECT_EQ(SlgSysStateDropOut::LeaveSound(3, 0), 301055);
    EXPECT_EQ(SlgSysStateDropOut::LeaveSound(2, 1), -1);
    EXPECT_EQ(SlgSysStateDropOut::LeaveSound(0, 0), -1);
    // A drop-out of another unit ends and gives MOVE back; one of a missing unit too.
    for (int32_t id : {target_->GetUnitId(), 12345}) {
        // Each id needs its own battle, or the second request would start from whatever state the
        // first one left.
        freshBattle();
        SlgSysStoreStateDropOut request;
        request.SetInt(0, 3);
        request.SetInt(1, 5);
        request.SetInt(2, id);
        request.Send();
        frame();
        EXPECT_EQ(battle_->GetCurrentNumber(), 13) << id;
        EXPECT_LT(runWhile(13), 20) << id;
        EXPECT_NE(battle_->GetCurrentNumber(), 13) << id;
    }
}

TEST_F(SlgSysStateSideTest, DestroyWaitsForTheWorkAndRestores) {
    SlgSysStoreStateDestroyMapObject request;
    request.SetInt(0, 77);
    request.Send();
    frame();
    EXPECT_EQ(battle_->GetCurrentNumber(), 16);
    // The state is already current after the first frame, but the unit's own state id is checked
    // only after this second one.
    frame();
    EXPECT_EQ(shooter_->GetStateId(), 10013);
    EXPECT_LT(runWhile(16), 20);
    EXPECT_EQ(battle_->GetCurrentNumber(), 8);
}

class SlgInterceptCameraTest : public SlgSysStateSideTest {
  protected:
    // The scout server has to exist before any test body runs, since discovered() uses its
    // instance without a null check.
    void SetUp() override {
        SlgSysStateSideTest::SetUp();
        SlgScoutServer::Create();
    }
    // Gives null when the request did not lead to the intercept camera state, so each test asserts
    // the result before using it.
    SlgSysStateInterceptCamera* start(int32_t watch) {
        SlgSysChangeStateInterceptCamera request;
        request.SetInt(0, watch);
        request.SetInt(1, 4);
        request.Send();
        frame();
        return dynamic_cast<SlgSysStateInterceptCamera*>(current());
    }
    void discovered(int on) {
        SlgScoutServer::GetInstance()->SetDiscovered(shooter_->GetUnitId(), 1, on);
    }
    // Searches the commands the state reports as run. Tests poll it between frames to find when a
    // command first appears.
    bool ran(SlgSysStateInterceptCamera* s, int32_t command) {
        int32_t n = 0;
        const int32_t* run = s->GetRunCommands(&n);
        for (int32_t i = 0; i < n; ++i)
            if (run[i] == command)
                return true;
        return false;
    }
    void command(SlgSysStateInterceptCamera* s, int32_t c) {
        KdMessage m(s, 100000);
        m.SetInt(0, c);
        m.SetInt(3, 1);
        m.Send();
    }
};

TEST_F(SlgInterceptCameraTest, ADiscoveryInTheFirstFrameStartsTheCameraWorkAtOnce) {
    // Marked before the state starts, so that the very first frame of the watch already sees the
    // unit. The keep word is then 1, whereas the later discovery in the next test leaves it 0.
    discovered(1);
    SlgSysStateInterceptCamera* s = start(1);
    ASSERT_NE(s, nullptr);
    // The watch's first frame sees the unit: the camera work is the next command run.
    for (int i = 0; i < 4 && !ran(s, 1); ++i)
        frame();
    EXPECT_TRUE(ran(s, 1));
    EXPECT_EQ(s->GetKeepWord(), 1);
    EXPECT_EQ(s->IsAlerted(), 1);
}

TEST_F(SlgInterceptCameraTest, AfterMoreThan180UnitsUnseenTheWatchAsksForTheOverview) {
    SlgSysStateInterceptCamera* s = start(1);
    ASSERT_NE(s, nullptr);
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_FALSE(ran(s, 1));
    // Seen later while the scouting server follows a target: the alert waits 20 units.
    SlgScoutServer::GetInstance()->targetUnit = target_->GetUnitId();
    discovered(1);
    for (int i = 0; i < 40 && !s->IsAlerted(); ++i)
        frame();
    ASSERT_EQ(s->IsAlerted(), 1);
    EXPECT_EQ(s->GetKeepWord(), 0) << "not the first frame";
    discovered(0);
    for (int i = 0; i < 175; ++i)
        frame();
    EXPECT_FALSE(ran(s, 3));
    // 175 unseen frames must not be enough, while up to 15 more, 190 in all, must carry the lost
    // time past 180.
    for (int i = 0; i < 15 && !ran(s, 3); ++i)
        frame();
    EXPECT_TRUE(ran(s, 3));
    EXPECT_GT(s->GetLostTime(), 180.0f);
}

TEST_F(SlgInterceptCameraTest, CommandSixEndsInSelectUnit) {
    int frames[2] = {};
    const int32_t settings[2] = {0, 2};
    for (int k = 0; k < 2; ++k) {
        battle_->SetSettingWord(0, settings[k]);
        SlgSysStateInterceptCamera* s = start(0);
        ASSERT_NE(s, nullptr);
        command(s, 6);
        // Counts how long state 27 lasts after the command, so that the two settings can be
        // compared. The limit of 20 keeps a state that never ends from blocking the test.
        while (battle_->GetCurrentNumber() == 27 && frames[k] < 20) {
            frame();
            ++frames[k];
        }
        EXPECT_EQ(battle_->GetCurrentNumber(), 2) << settings[k];
    }
    // Setting word 0 skips the overview camera work.
    EXPECT_LT(frames[0], frames[1]);
}

}  // namespace
