/*
 * Checks that the phase banner, screen 28, opens on request, closes by itself or on a button, and
 * picks its scene and open motion from the active phase and the network member. Tests ask for the
 * banner through the manager's static call, run a frame so that it is built, then watch the screen
 * and the shared banner flag, which have to clear together. The last test does the same without
 * the battle model.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tarn/if/slg/SlgIfPhaseBanner.h"
#include "tarn/if/slg/tests/SlgIfChipTestSupport.h"
#include "tarn/sv/sprite/SvSpriteObject.h"

using namespace slgiftest;

namespace {

class SlgIfPhaseBannerTest : public ScreenTest {
  protected:
    void TearDown() override {
        delete network_;
        network_ = nullptr;
        // The entry points into this fixture's `mission_`, so it is unhooked before that memory
        // goes.
        if (BmMissionEntry* e = BmGetMissionEntry(-1))
            e->record = nullptr;
        ScreenTest::TearDown();
    }
    SlgIfPhaseBanner* open() {
        SlgInterfaceManager::OpenPhaseBanner();
        frame();
        return screen<SlgIfPhaseBanner>(28);
    }
    // A network battle (mission type 4) in which the local player is member `own`.
    void network(int32_t own) {
        // The mission id goes in before the lookup with -1, which names no mission itself. The
        // type is the first four bytes of the record.
        slg_->GetSlice()->missionId = 1;
        ASSERT_NE(BmGetMissionEntry(-1), nullptr);
        const int32_t kind = 4;
        std::memcpy(mission_, &kind, 4);
        BmGetMissionEntry(-1)->record = mission_;
        network_ = joinMatch(network_, root_, own);
    }
    // Frames until the banner is gone; -1 when it is still up after `limit`.
    int framesUntilClosed(int limit) {
        // A frame runs before each check, so 1 is the smallest count returned.
        for (int i = 1; i <= limit; ++i) {
            frame();
            if (!manager_->FindChildById(28))
                return i;
        }
        return -1;
    }
    NetworkProcess* network_ = nullptr;
    uint8_t mission_[256] = {};
};

TEST_F(SlgIfPhaseBannerTest, ItStaysUpForItsOpenMotionAndClosesItselfAtItsEnd) {
    SlgIfPhaseBanner* b = open();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetStatus() & 1u, 1u);
    EXPECT_EQ(SlgInterfaceManager::IsPhaseBannerUp(), 1);
    ASSERT_NE(b->GetBanner(), nullptr);
    EXPECT_EQ(b->GetBanner()->GetId(), 0);
    EXPECT_EQ(b->GetStep(), 6);
    // The open motion runs 30 frame units; the banner is up all that time.
    frames(20);
    EXPECT_EQ(SlgInterfaceManager::IsPhaseBannerUp(), 1);
    const int closed = framesUntilClosed(30);
    EXPECT_GT(closed, 0);
    EXPECT_EQ(SlgInterfaceManager::IsPhaseBannerUp(), 0);
}

TEST_F(SlgIfPhaseBannerTest, AButtonBeforeTheOpenMotionEndsClosesItAtOnce) {
    SlgIfPhaseBanner* b = open();
    ASSERT_NE(b, nullptr);
    frame();
    EXPECT_EQ(b->HandleInput(0), 0);  // no press: still up
    EXPECT_NE(manager_->FindChildById(28), nullptr);
    EXPECT_EQ(b->HandleInput(kBmIfPadDecide), 1);
    EXPECT_EQ(b->GetBanner()->HasFlag(kIfPlaying), false);
    const int closed = framesUntilClosed(5);
    EXPECT_GT(closed, 0);
    // At most 3 frames, against the 30 units of the motion, shows that the press cut it short.
    EXPECT_LE(closed, 3);
    EXPECT_EQ(SlgInterfaceManager::IsPhaseBannerUp(), 0);
}

TEST_F(SlgIfPhaseBannerTest, TheSceneAndOpenMotionFollowThePhaseAndTheNetworkMember) {
    struct Case {
        bool net;
        int32_t member;
        int32_t activePhase;
        // The scene is 0 when the active phase equals the member number and 1 otherwise; the open
        // motion is the member number. Offline counts as member 0.
        int32_t scene, openMotion;
    } cases[] = {
        {false, 0, 0, 0, 0},                      // own phase offline
        {false, 0, 1, 1, 0},                      // opponent's phase offline
        {true, 0, 0, 0, 0},                       // network, member 0: as offline
        {true, 0, 1, 1, 0},  {true, 1, 0, 1, 1},  // network, member 1: swapped
        {true, 1, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.net << " " << c.member << " " << c.activePhase);
        // Only the network process is dropped between cases. The mission record set by network()
        // stays, so the offline cases have to come first.
        delete network_;
        network_ = nullptr;
        if (c.net) {
            // An ASSERT inside network() leaves only that helper, so its failure is passed on
            // here.
            ASSERT_NO_FATAL_FAILURE(network(c.member));
        }
        slg_->GetSlice()->activePhase = c.activePhase;
        SlgIfPhaseBanner* b = open();
        ASSERT_NE(b, nullptr);
        ASSERT_NE(b->GetBanner(), nullptr);
        EXPECT_EQ(b->GetBanner()->GetAnimation(), c.scene);
        EXPECT_EQ(b->GetBanner()->GetStateMotion(1), c.openMotion);
        manager_->CloseScreen(28);
        frames(3);
        ASSERT_EQ(manager_->FindChildById(28), nullptr);
        EXPECT_EQ(SlgInterfaceManager::IsPhaseBannerUp(), 0);
    }
}

}  // namespace

// Without the battle model the banner has no picture: it closes at once, so nothing waits on it.
TEST_F(SlgIfTest, APhaseBannerWithoutItsPictureClosesAtOnce) {
    auto* manager = makeManager();
    ASSERT_NE(manager, nullptr);
    SlgInterfaceManager::OpenPhaseBanner();
    // The first frame runs unconditionally: the banner does not exist until the manager has
    // handled the request, and the loop would otherwise stop at once.
    int i = 0;
    for (; i < 10 && (i == 0 || manager->FindChildById(28)); ++i)
        frame();
    EXPECT_EQ(manager->FindChildById(28), nullptr);
    EXPECT_LE(i, 4);
    EXPECT_EQ(SlgInterfaceManager::IsPhaseBannerUp(), 0);
}
