// The close-up and the return to the overview over the battle camera of CameraTestSupport.h.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tarn/slg/battle/CamSysEvent.h"
#include "tarn/slg/battle/tests/CameraTestSupport.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/vok/CameraRig.h"

namespace {

struct Battle {
    static inline int viewFlag = 0;
    static inline int returnMark = -1;
    static inline int closeUpBit = -1;
    static inline int ai = 0;
    static inline std::vector<std::pair<int32_t, int32_t>> fades;
    static inline std::vector<float> music;
    static inline std::vector<int32_t> messages;
    static inline std::vector<std::vector<uint8_t>> packets;
    static void reset() {
        viewFlag = 0;
        returnMark = -1;
        closeUpBit = -1;
        ai = 0;
        fades.clear();
        music.clear();
        messages.clear();
        packets.clear();
    }
};

}  // namespace

class CamSysEventTest : public CameraTest {
  protected:
    void SetUp() override {
        CameraTest::SetUp();
        Battle::reset();
        hooks_ = CameraWorld::hooks();
        hooks_.viewFlag = [] { return Battle::viewFlag; };
        hooks_.setViewFlag = [](int on) { Battle::viewFlag = on; };
        hooks_.setReturnMark = [](int on) { Battle::returnMark = on; };
        hooks_.areaIdle = [] { return 1; };
        hooks_.fade = [](int32_t mode, int32_t time) { Battle::fades.emplace_back(mode, time); };
        hooks_.aiActing = [] { return Battle::ai; };
        hooks_.musicOffset = [](float v) { Battle::music.push_back(v); };
        hooks_.interfaceMessage = [](int32_t m, const SvVector*) { Battle::messages.push_back(m); };
        hooks_.closeUpBit = [](int on) { Battle::closeUpBit = on; };
        hooks_.overviewYaw = [] { return int32_t(0x1234); };
        CamSysSetHooks(&hooks_);
        NetworkSetSendHooks(
            nullptr,
            [](SlgNetCmdHeader* h) {
                const auto* b = reinterpret_cast<const uint8_t*>(h);
                Battle::packets.emplace_back(b, b + h->size);
            },
            nullptr);
        soldier(5, 100.0f, 0.0f, 100.0f);
        CameraWorld::units[5].heading = 0x2000;
    }
    void TearDown() override {
        CamSysClearEvent();
        NetworkSetSendHooks(nullptr, nullptr, nullptr);
        CameraTest::TearDown();
    }
    // Frames of the battle's camera step until the event is gone (at most `max`).
    int run(int max = 400) {
        int n = 0;
        while (CamSysGetEvent() && n < max) {
            CamSysFrameStep();
            ++n;
        }
        return n;
    }
    CamSysHooks hooks_;
};

TEST_F(CamSysEventTest, ACloseUpCutsOrMovesByTheProductOfTheDifferences) {
    struct Case {
        float x, z;
        int animated;
        bool moves;
    };
    // The product of the x and z differences against 100, as the game tests it: a long move
    // along one axis, or into another quadrant, cuts.
    const Case cases[] = {{10.0f, 10.0f, 1, true},   {9.9f, 10.0f, 1, false},
                          {-20.0f, 10.0f, 1, false}, {300.0f, 0.0f, 1, false},
                          {-10.0f, -10.0f, 1, true}, {10.0f, 10.0f, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.z << " animated " << c.animated);
        Battle::viewFlag = 0;
        cams_->mode = 2;
        cams_->rig->SetNow(&cams_->rig->target, vec(0, 0, 0));
        CamSysEventParam p(true);
        p.target = vec(c.x, 0, c.z);
        p.mode = 3;
        auto* e = new CamSysCloseUpEvent(p);
        CamSysRunEvent(e, c.animated);
        if (c.moves) {
            EXPECT_EQ(cams_->mode, 4);
            EXPECT_FLOAT_EQ(cams_->rig->target.current.x, 0.0f);
            EXPECT_FLOAT_EQ(cams_->rig->target.goal.x, c.x);
        } else {
            EXPECT_FLOAT_EQ(cams_->rig->target.current.x, c.x);
        }
        CamSysClearEvent();
    }
}

TEST_F(CamSysEventTest, ACloseUpRunsToItsEndAndHandsTheCameraBack) {
    CamSysEventParam p(true);
    p.SetFromUnit(5, 0, 3);
    EXPECT_EQ(p.unitId, 5);
    EXPECT_EQ(p.yaw, 0x2000);
    EXPECT_EQ(cams_->followedUnit, 5);
    EXPECT_FLOAT_EQ(cams_->rig->target.current.x, 100.0f);
    CamSysRunEvent(new CamSysCloseUpEvent(p), 1);
    ASSERT_NE(CamSysGetEvent(), nullptr);
    // The camera's own goals and the player's input are off while it runs.
    EXPECT_EQ(cams_->flags & (CamSys::kNoGoals | CamSys::kInputOff),
              CamSys::kNoGoals | CamSys::kInputOff);
    CamSysFrameStep();
    EXPECT_EQ(Battle::viewFlag, 1);
    EXPECT_EQ(Battle::returnMark, 0);
    EXPECT_EQ(Battle::closeUpBit, 1);
    EXPECT_EQ(cams_->row, 1);
    EXPECT_EQ(cams_->collisionLevel, 1);
    EXPECT_EQ(cams_->rig->mode, 1);
    EXPECT_EQ(Battle::music, std::vector<float>{-0.1f});
    // A second close-up is refused while the view holds.
    CamSysCloseUpEvent second(p);
    second.animated = 1;
    EXPECT_EQ(second.Start(), 0);
    EXPECT_GT(run(), 20);
    EXPECT_EQ(CamSysGetEvent(), nullptr);
    EXPECT_EQ(cams_->flags & (CamSys::kNoGoals | CamSys::kInputOff), 0u);
    EXPECT_EQ(cams_->yaw, 0x2000);
    EXPECT_EQ(cams_->collisionLevel, 2);
    const std::vector<std::pair<int32_t, int32_t>> fades = {{0, 0}, {1, 20}};
    EXPECT_EQ(Battle::fades, fades);
}

TEST_F(CamSysEventTest, TheReturnBringsBackTheOverview) {
    CamSysReturnEvent refused(0xf);
    refused.animated = 1;
    EXPECT_EQ(refused.Start(), 0);
    Battle::viewFlag = 1;
    Battle::ai = 1;
    CamSysRunEvent(new CamSysReturnEvent(0xf), 1);
    EXPECT_EQ(Battle::viewFlag, 0);
    EXPECT_EQ(Battle::returnMark, 1);
    EXPECT_EQ(cams_->row, 3);
    EXPECT_EQ(cams_->collisionLevel, 0);
    // The AI acts on the leader's machine: the others are told.
    ASSERT_EQ(Battle::packets.size(), 1u);
    ASSERT_EQ(Battle::packets[0].size(), 32u);
    CamSysEventPacket packet;
    std::memcpy(&packet, Battle::packets[0].data(), 32);
    EXPECT_EQ(packet.header.category, 2);
    EXPECT_EQ(packet.header.id, 51);
    EXPECT_EQ(packet.kind, 3);
    EXPECT_EQ(packet.minusOne, -1);
    EXPECT_EQ(packet.animated, 1);
    run();
    EXPECT_EQ(cams_->yaw, 0x1234);
    EXPECT_EQ(Battle::closeUpBit, 0);
    EXPECT_EQ(Battle::messages, std::vector<int32_t>{67});
    // Into black once near its end, then cleared at once.
    const std::vector<std::pair<int32_t, int32_t>> fades = {{2, 10}, {3, 0}};
    EXPECT_EQ(Battle::fades, fades);
    EXPECT_EQ(Battle::music, std::vector<float>{0.0f});
}

TEST_F(CamSysEventTest, AnEventThatIsNotAnimatedEndsAtOnce) {
    CamSysEventParam p(true);
    p.SetFromUnit(5, 0x8000, 2);
    EXPECT_EQ(p.yaw, 0xa000);
    CamSysRunEvent(new CamSysCloseUpEvent(p), 0);
    EXPECT_EQ(CamSysGetEvent(), nullptr);
    // Applied and ended: the close-up holds with the camera handed back.
    EXPECT_EQ(Battle::viewFlag, 1);
    EXPECT_EQ(cams_->collisionLevel, 2);
    EXPECT_EQ(cams_->flags & CamSys::kNoGoals, 0u);
    EXPECT_TRUE(Battle::fades.empty());
    EXPECT_TRUE(Battle::packets.empty());
}
