#include "tarn/slg/unit/SlgSoundListener.h"

#include <gtest/gtest.h>

#include "tarn/slg/core/SlgSysRequest.h"
#include "tarn/slg/core/SlgSysState.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/unit/tests/SlgUnitTestSupport.h"
#include "tarn/sv/layers/WjSound.h"
#include "tarn/yq/sound/BmSound.h"

using namespace unittest;

namespace {

SvVector g_eye{70.0f, 80.0f, 20.0f, 1.0f};
void eye(SvVector* out) {
    *out = g_eye;
}
int onScreen(const SvVector*, float) {
    return 1;
}

class SlgSoundListenerTest : public UnitTestBase {
  protected:
    void SetUp() override {
        UnitTestBase::SetUp();
        g_eye = {70.0f, 80.0f, 20.0f, 1.0f};
        SlgSetUnitEyeQuery(eye);
        SlgSetUnitViewTest(onScreen);
        ASSERT_TRUE(WjSoundListener::Create());
        SlgUnitLink();
    }
    void TearDown() override {
        BmSoundSetListenerPlacement(nullptr);
        WjSoundListener::Destroy();
        SlgSetLocalPlayer(nullptr, nullptr);
        SlgSetUnitEyeQuery(nullptr);
        SlgSetUnitViewTest(nullptr);
        UnitTestBase::TearDown();
    }
    // The placement as the sound server runs it each frame.
    static const WjSoundListener& place() {
        BmSound::UpdateListener();
        return *WjSoundListener::GetInstance();
    }
};

TEST_F(SlgSoundListenerTest, HeldHalfwayToTheCameraWhileAnotherSideMoves) {
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    BmSlgSave* slice = slg->GetSlice();
    ASSERT_NE(slice, nullptr);
    slg->battleInfo.influences[0].bound = 1;
    slg->players[0].Setup(0, 0);
    slg->SetPlayer(0, &slg->players[0]);
    // Another side's unit, 100 from the eye (60 across, 80 up).
    Soldier* mover = unit(1);
    *mover->GetPositionRef() = {10.0f, 0.0f, 20.0f, 1.0f};
    slice->actingUnitId = mover->GetUnitId();
    slice->activePhase = 1;

    // No battle yet: the listener stays with the camera.
    SlgUnitLodManager::GetInstance()->Update();
    EXPECT_FALSE(place().manual);

    new SlgSystem(root_, 0);
    SlgSetLocalPlayer(&slg->players[0], &slg->battleInfo.influences[0].group);
    ASSERT_EQ(SlgGetMyInfluence(), 0);
    EXPECT_FALSE(place().manual);  // not moving yet (no state)
    SlgSysChangeStateMove change;
    change.SetForced();
    ASSERT_EQ(change.Send(), 1);
    frame();
    frame();
    ASSERT_EQ(g_pSlgSystem->GetCurrentNumber(), kSlgStateMove);
    SlgUnitLodManager::GetInstance()->Update();

    const WjSoundListener& held = place();
    EXPECT_TRUE(held.manual);
    EXPECT_NEAR(held.position[0], 40.0f, 1e-4f);
    EXPECT_NEAR(held.position[1], 40.0f, 1e-4f);
    EXPECT_NEAR(held.position[2], 20.0f, 1e-4f);

    // The distance is the view service's, measured at its update: a camera moved since then
    // gives the direction only (now straight up, still 100 * 0.5 along it).
    g_eye = {10.0f, 300.0f, 20.0f, 1.0f};
    EXPECT_NEAR(place().position[1], 50.0f, 1e-4f);
    EXPECT_NEAR(place().position[0], 10.0f, 1e-4f);

    // Each case from a held listener: it goes back to the camera.
    Soldier* late = nullptr;
    const struct {
        const char* what;
        int8_t turn;
        int32_t acting;  // 0 the mover, -1 none, 1 a unit deployed after the view's update
    } followCases[] = {
        {"the local player's own turn", 0, 0},
        {"no acting unit", 1, -1},
        {"an acting unit the view service has not measured", 1, 1},
    };
    for (const auto& c : followCases) {
        SCOPED_TRACE(c.what);
        slice->activePhase = 1;
        slice->actingUnitId = mover->GetUnitId();
        SlgUnitLodManager::GetInstance()->Update();
        ASSERT_TRUE(place().manual);
        slice->activePhase = c.turn;
        if (c.acting == 1)
            late = unit(1);
        slice->actingUnitId = c.acting == 0   ? mover->GetUnitId()
                              : c.acting == 1 ? late->GetUnitId()
                                              : -1;
        EXPECT_FALSE(place().manual);
    }
    g_pSlgSystem->Kill();
    frame();
}

}  // namespace
