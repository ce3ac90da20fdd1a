#include "standard/gmsc/gmmsg.h"

#include "standard/gmsc/gmsc_main.h"

#include <cmath>
#include <cstdlib>

#include "standard/gmsc/tests/GmscTestSupport.h"

namespace {

namespace pw = gmsc_play;

constexpr float kRow = 1054.0f / 13.0f;
constexpr float kColumn = 658.0f / 9.0f;

// The scene clock with the commands installed. Actor {0, m} is human m and {1, m} human 18 + m.
class Gmmsg : public GmscClockTest {
  protected:
    void SetUp() override {
        GmscClockTest::SetUp();
        GmmsgInstallCommands(Context());
        for (int32_t m = 0; m < 8; ++m) {
            record_.SetHalf(pw::kActorTable, m, static_cast<int16_t>(m));
            record_.SetHalf(pw::kActorTable, 8 + m, static_cast<int16_t>(18 + m));
        }
        record_.words[pw::kDirection] = 1;
    }

    GmscScriptSlot* Run(const std::string& object) {
        GmscScriptSlot* slot = Play(OneNode("", "", object, ""));
        EXPECT_NE(slot, nullptr) << object;
        return slot;
    }
    static void Steps(int n) {
        for (int i = 0; i < n; ++i) {
            GmscVmFrameStep(gmsc_clock_get()->scene, 1);
        }
    }
    static int32_t Actor(const GmscScriptSlot* slot) { return slot->firstNode->actorId; }
};

TEST_F(Gmmsg, ContextClockAndRecordQueries) {
    EXPECT_EQ(gmmsg_get_human(commands_, 36), humans_[36]);
    EXPECT_EQ(gmmsg_get_human(commands_, 37), humans_[0]);
    EXPECT_EQ(gmmsg_get_human(commands_, -1), humans_[0]);
    EXPECT_EQ(gmmsg_get_ball(nullptr), nullptr);
    gmmsg_set_human(commands_, 37, nullptr);  // ignored
    gmmsg_set_ball(nullptr, ball_);
    EXPECT_EQ(gmsc_play_record_index(clock_, 0), 0);
    EXPECT_EQ(gmsc_play_record_index(clock_, 1), -1);
    EXPECT_EQ(gmsc_play_record_index(nullptr, 0), -1);
    EXPECT_EQ(clock_->framesPerTick, 2);
    EXPECT_FLOAT_EQ(record_.GetFloat(pw::kSlowFactor), 1.0f);
    EXPECT_EQ(record_.words[pw::kLightKind], -1);
    EXPECT_FLOAT_EQ(record_.GetFloat(pw::kKickFrame), -1.0f);
    EXPECT_EQ(record_.words[pw::kEventRing + 2], -1);

    // The event ring keeps the last four: the fifth post lands in entry 1.
    record_.SetFloat(pw::kFrame, 3.0f);
    for (int32_t code = 1; code <= 5; ++code) {
        record_.PostEvent(code);
    }
    EXPECT_EQ(record_.words[pw::kEventCounter], 5);
    EXPECT_EQ(record_.words[pw::kEventRing + 3 + 2], 5);
    EXPECT_EQ(record_.words[pw::kEventRing + 2], 4);
    EXPECT_FLOAT_EQ(record_.GetFloat(pw::kEventRing + 3), 3.0f);

    EXPECT_STREQ(Context()->objectTable[64].name, "BALLINIT");
    EXPECT_STREQ(Context()->objectTable[73].name, "WAITPLAYERMOTION");
    EXPECT_STREQ(Context()->objectTable[80].name, "HUMAN_SETOBJECT");
    gmsc_clock_destroy(clock_);
    clock_ = nullptr;
    EXPECT_EQ(gmsc_clock_get(), nullptr);
}

TEST_F(Gmmsg, FrameAndBallWaitsStayThenAdvance) {
    // FRAMEINIT yields; FRAMEADD to 10 stays 10 steps, then goes on with the frame at 11.
    record_.SetFloat(pw::kEndFrame, 10.0f);
    GmscScriptSlot* slot = Run("FRAMEINIT FRAMEADD ID 5 WAIT 1000 END");
    ASSERT_NE(slot, nullptr);
    Steps(11);
    EXPECT_EQ(Actor(slot), 0);
    EXPECT_FLOAT_EQ(record_.GetFloat(pw::kFrame), 10.0f);
    Steps(1);
    EXPECT_EQ(Actor(slot), 5);
    EXPECT_FLOAT_EQ(record_.GetFloat(pw::kFrame), 11.0f);
    gmsc_scene_release_slot(slot);

    // A wait of 5 at step 2 stays twice, then advances with the overshoot as replay time.
    record_.SetFloat(pw::kStep, 2.0f);
    slot = Run("BALLWAITSET 5.0 BALLWAIT ID 5 WAIT 1000 END");
    ASSERT_NE(slot, nullptr);
    Steps(3);
    EXPECT_EQ(Actor(slot), 0);
    Steps(1);
    EXPECT_EQ(Actor(slot), 5);
    EXPECT_FLOAT_EQ(ball_->state.replayTime, 1.0f);
    EXPECT_FLOAT_EQ(ball_->state.waitLength, 0.0f);
    gmsc_scene_release_slot(slot);
}

TEST_F(Gmmsg, BallP2PPlansBetweenPointsOrActors) {
    humans_[3]->scale = 1.2f;
    humans_[20]->scale = 0.5f;
    struct Case {
        const char* pair;
        int32_t side, direction;
        const char* kick;
        int32_t sourceHuman, targetHuman;  // -1 none
        float startY, endY;
        int32_t ballTarget;
        int32_t event;  // -1 none
        float curve;
    };
    const Case cases[] = {
        // Fixed points: both factors 1, no target.
        {"0xFFFFFFFF", 0, 1, "0x01000302", -1, -1, 2.0f, 6.0f, -1, 5, 0.5f},
        // Source {0, 3}, target {1, 2}; kick code 3 posts 7; both words 1 negate the curve.
        {"0x00030102", 1, 1, "0x03000001", 3, 20, 2.4f, 3.0f, 20, 7, -0.5f},
        // A top byte of 4 posts nothing; both words 0 negate the curve.
        {"0x0003FFFF", 0, 0, "0x04000000", 3, -1, 2.4f, 6.0f, 3, -1, -0.5f},
        // Ids outside the table are no actor: group 2, member 8.
        {"0x02000008", 0, 1, "0", -1, -1, 2.0f, 6.0f, -1, -1, 0.5f},
    };
    for (const Case& c : cases) {
        gmsc_reset_scene_record(&record_);
        record_.words[pw::kSide] = c.side;
        record_.words[pw::kDirection] = c.direction;
        record_.SetFloat(pw::kFrame, 4.0f);
        ball_->state.request.frames = 3.0f;
        ball_->state.replayTime = 5.0f;
        const std::string script = std::string("BALLP2P ") + c.pair +
                                   " 10.0 2.0 -5.0 30.0 6.0 7.0 20.0 9 0.5 1.5 0x00010004 " +
                                   c.kick + " 1 ID 5 WAIT 1000 END";
        GmscScriptSlot* slot = Run(script);
        ASSERT_NE(slot, nullptr);
        Steps(1);
        EXPECT_EQ(Actor(slot), 5) << script;  // continues past its 14 words
        const GmscBallState& b = ball_->state;
        EXPECT_EQ(b.mode, 1) << script;
        EXPECT_EQ(b.history, 1);
        EXPECT_FLOAT_EQ(b.replayTime, 2.0f);
        EXPECT_EQ(b.request.sourceHuman, c.sourceHuman) << script;
        EXPECT_EQ(b.request.targetHuman, c.targetHuman) << script;
        EXPECT_EQ(b.request.sourceGroup, c.sourceHuman < 0 ? 2 : 0) << script;
        EXPECT_EQ(b.request.targetGroup, c.targetHuman < 0 ? 2 : 1) << script;
        EXPECT_FLOAT_EQ(b.request.start[1], c.startY) << script;
        EXPECT_FLOAT_EQ(b.request.end[1], c.endY) << script;
        EXPECT_FLOAT_EQ(b.request.frames, 20.0f);
        EXPECT_EQ(b.request.next, 9);
        EXPECT_FLOAT_EQ(b.request.curve, c.curve) << script;
        EXPECT_FLOAT_EQ(b.request.timeScale, 6.0f);
        EXPECT_EQ(b.request.bounceOffset, 4);
        EXPECT_EQ(b.request.flag, 1);
        const uint32_t kick = static_cast<uint32_t>(std::strtoul(c.kick, nullptr, 0));
        EXPECT_EQ(b.kickCode, static_cast<int32_t>(kick >> 16)) << script;
        EXPECT_EQ(b.request.bounceCount, kick & 0xFF) << script;
        EXPECT_EQ(record_.words[pw::kBallTarget], c.ballTarget) << script;
        EXPECT_FLOAT_EQ(record_.GetFloat(pw::kKickFrame), 4.0f);
        EXPECT_EQ(record_.words[pw::kEventCounter], c.event < 0 ? 0 : 1) << script;
        if (c.event >= 0) {
            EXPECT_EQ(record_.words[pw::kEventRing + 3 + 2], c.event) << script;
        }
        gmsc_scene_release_slot(slot);
    }
}

TEST_F(Gmmsg, ScriptPointsFollowCellsAndMirroring) {
    record_.SetHalf(pw::kCells, 0, 2);      // column
    record_.SetHalf(pw::kCells, 1, 3);      // row
    record_.words[pw::kSituation + 5] = 4;  // W
    record_.words[pw::kSituation + 6] = 5;  // H
    struct Case {
        int32_t side, direction;
        float x, z;
    };
    const float bx = 527.0f - 3.0f * kRow;
    const float bz = 329.0f - 2.0f * kColumn;
    const Case cases[] = {
        {0, 1, bx + 10.0f, bz - 5.0f},
        {1, 1, bx - (10.0f + 5.0f * kRow), bz - 5.0f},
        {0, 0, bx + 10.0f, bz - (-5.0f + 4.0f * kColumn)},
        {1, 0, bx - (10.0f + 5.0f * kRow), bz - (-5.0f + 4.0f * kColumn)},
    };
    record_.words[pw::kDirection] = 0;
    for (const Case& c : cases) {
        record_.words[pw::kSide] = c.side;
        record_.words[pw::kDirection] = c.direction;
        float x = 0.0f;
        float z = 0.0f;
        gmmsg_scene_point(&record_, 10.0f, -5.0f, &x, &z);
        EXPECT_NEAR(x, c.x, 1e-3f) << c.side << c.direction;
        EXPECT_NEAR(z, c.z, 1e-3f) << c.side << c.direction;
    }
}

TEST_F(Gmmsg, PlayerMotionTurnsAndPlaysOut) {
    struct Case {
        int32_t side, direction;
        float facing;
        int32_t mirror;
    };
    const Case cases[] = {
        {1, 1, 210.0f, 0},
        {1, 0, 150.0f, 1},
        {0, 1, -30.0f, 1},
        {0, 0, 30.0f, 0},
    };
    record_.words[pw::kDirection] = 0;
    for (const Case& c : cases) {
        record_.words[pw::kSide] = c.side;
        record_.words[pw::kDirection] = c.direction;
        humans_[20]->mainTiming = {};
        GmscScriptSlot* slot =
            Run("ID 0x00010002 PLAYERMOTION 0.0 0.0 30.0 7 2.0 12.0 5.0 0 WAITPLAYERMOTION ID 5 "
                "WAIT 1000 END");
        ASSERT_NE(slot, nullptr);
        Steps(4);
        const GmscHumanTask* h = humans_[20];
        EXPECT_FLOAT_EQ(h->mainPlace.facing, c.facing) << c.side << c.direction;
        EXPECT_EQ(h->main.mirror, c.mirror) << c.side << c.direction;
        EXPECT_EQ(h->mainPlace.motionId, 7);
        EXPECT_FLOAT_EQ(h->main.frame, 10.0f);  // 2 + 4 x (12 - 2) / 5
        EXPECT_EQ(Actor(slot), 0x00010002);
        Steps(1);
        EXPECT_EQ(Actor(slot), 5);
        EXPECT_FLOAT_EQ(h->main.frame, 12.0f);
        gmsc_scene_release_slot(slot);
    }
    // A length of 0 shows the start frame, and the wait advances at once.
    GmscScriptSlot* slot = Run(
        "ID 0x00000001 PLAYERMOTION 0.0 0.0 0.0 7 3.0 9.0 0.0 0 WAITPLAYERMOTION ID 5 WAIT 1000 "
        "END");
    ASSERT_NE(slot, nullptr);
    Steps(1);
    EXPECT_EQ(Actor(slot), 5);
    EXPECT_FLOAT_EQ(humans_[1]->main.frame, 3.0f);
    gmsc_scene_release_slot(slot);
}

TEST_F(Gmmsg, PlayerBlendsFadeInAndOut) {
    GmscScriptSlot* slot = Run(
        "ID 0x00000002 PLAYERMOTION 0.0 0.0 0.0 7 0.0 10.0 10.0 0 "
        "PLAYERMOTIONBLEND_A 8 0.0 0.0 0.0 20.0 4.0 33.0 0 WAITPLAYERMOTION ID 5 WAIT 1000 END");
    ASSERT_NE(slot, nullptr);
    Steps(2);
    const GmscHumanTask* h = humans_[2];
    EXPECT_EQ(h->blendPlace.motionId, 8);
    EXPECT_FLOAT_EQ(h->mainTiming.length, 14.0f);
    EXPECT_FLOAT_EQ(h->mainTiming.end, 20.0f);
    EXPECT_FLOAT_EQ(h->blendWeight, 0.5f);  // 2 steps at 1/4
    EXPECT_FLOAT_EQ(h->blend.frame, 33.0f);
    EXPECT_EQ(h->blendFlag, 1);
    gmsc_scene_release_slot(slot);

    // BLEND_B moves the playing motion into the blend slot and fades it out.
    humans_[4]->mainTiming = {};
    slot =
        Run("ID 0x00000004 PLAYERMOTION 0.0 0.0 0.0 7 0.0 10.0 10.0 0 WAITPLAYERMOTION "
            "ID 0x00000004 PLAYERMOTIONBLEND_B 0.0 0.0 0.0 9 0.0 8.0 4.0 1 WAITPLAYERMOTION ID 5 "
            "WAIT 1000 END");
    ASSERT_NE(slot, nullptr);
    Steps(10);  // the first motion ends on step 10 and the blend starts in the same step
    h = humans_[4];
    EXPECT_EQ(h->mainPlace.motionId, 9);
    EXPECT_EQ(h->blendPlace.motionId, 7);
    EXPECT_FLOAT_EQ(h->blendRate, -0.25f);
    EXPECT_FLOAT_EQ(h->blendTiming.length, 10.0f);
    EXPECT_FLOAT_EQ(h->blendWeight, 0.75f);  // the wait ran once in that step
    EXPECT_FLOAT_EQ(h->main.frame, 2.0f);
    EXPECT_FLOAT_EQ(h->blend.frame, 11.0f);  // the old motion plays on
    Steps(2);
    EXPECT_FLOAT_EQ(h->blendWeight, 0.25f);
    EXPECT_FLOAT_EQ(h->main.frame, 6.0f);
    gmsc_scene_release_slot(slot);
}

TEST_F(Gmmsg, ActorIdsOutsideTheTableNameNoActor) {
    record_.SetHalf(pw::kActorTable, 5, -1);
    struct Case {
        const char* id;
        int32_t human;  // -1: nobody is reset
    };
    const Case cases[] = {
        {"0x00000003", 3},  {"0x00010008", -1}, {"0x00020000", -1},
        {"0x00000008", -1}, {"0xFFFFFFFF", -1}, {"0x00000005", 0},  // entry -1: human 0
        {"0x00010007", 25},
    };
    for (const Case& c : cases) {
        for (GmscHumanTask* h : humans_) {
            h->poseMode = 0;
        }
        GmscScriptSlot* slot = Run(std::string("ID ") + c.id + " PLAYERINIT BALLFROMMOTION " +
                                   c.id + " 12.5 ID 5 WAIT 1000 END");
        ASSERT_NE(slot, nullptr);
        ball_->state.mode = 0;
        ball_->state.attachTarget = nullptr;
        Steps(1);
        EXPECT_EQ(Actor(slot), 5) << c.id;  // both commands go on either way
        for (int32_t i = 0; i < kGmmsgHumans; ++i) {
            EXPECT_EQ(humans_[i]->poseMode, i == c.human ? 1 : 0) << c.id << " " << i;
        }
        if (c.human < 0) {
            EXPECT_EQ(ball_->state.mode, 0) << c.id;
            EXPECT_EQ(ball_->state.attachTarget, nullptr) << c.id;
        } else {
            EXPECT_EQ(ball_->state.mode, 2) << c.id;
            EXPECT_EQ(ball_->state.attachTarget, &humans_[c.human]->ballPoint) << c.id;
            EXPECT_FLOAT_EQ(ball_->state.request.frames, 12.5f);
        }
        gmsc_scene_release_slot(slot);
    }
}

TEST_F(Gmmsg, BallFollowsAHumanThenLastTouch) {
    record_.SetFloat(pw::kFrame, 6.0f);
    GmscScriptSlot* slot =
        Run("BALLINIT BALLFROMMOTION 0x00000001 3.0 BALLMOVE BALLLASTTOUCH ID 5 WAIT 1000 END");
    ASSERT_NE(slot, nullptr);
    Steps(1);
    EXPECT_EQ(record_.words[pw::kBallTarget], 1);
    EXPECT_EQ(record_.words[pw::kBallSource], 1);
    EXPECT_EQ(record_.words[pw::kEventRing + 3 + 2], 13);
    EXPECT_FLOAT_EQ(record_.GetFloat(pw::kKickFrame), 6.0f);
    EXPECT_EQ(ball_->state.attachCondition[1], &humans_[1]->attach[1]);
    Steps(1);
    EXPECT_EQ(Actor(slot), 0);  // replay time 2 of 3
    Steps(1);
    EXPECT_EQ(Actor(slot), 5);
    EXPECT_EQ(ball_->state.mode, 0);
    EXPECT_EQ(ball_->state.attachCondition[0], nullptr);
    EXPECT_EQ(record_.words[pw::kLastToucher], 1);
    EXPECT_EQ(record_.words[pw::kFocusHuman], 1);
    EXPECT_EQ(record_.words[pw::kFocusFlag], 1);
    gmsc_scene_release_slot(slot);
}

void* gSeenInfo = nullptr;

TEST_F(Gmmsg, CameraActionsGetThePlayRecordsSituation) {
    GmscCamera* camera = gmsc_camera_create();
    ASSERT_NE(camera, nullptr);
    gmsc_camera_set_script_mode(camera, 1);
    for (int32_t scene : {0, 1}) {
        gSeenInfo = &gSeenInfo;
        camera->condition = [](GmscCamera*) -> int32_t { return 1; };
        camera->nextAction = [](GmscCamera*, void* info, void*, int32_t) { gSeenInfo = info; };
        gmsc_camera_update(camera, scene);
        EXPECT_EQ(gSeenInfo, scene == 0 ? static_cast<void*>(&record_.words[2]) : nullptr);
        EXPECT_EQ(camera->nextAction, nullptr);
    }
    gmsc_camera_destroy(camera);
}

}  // namespace

// ---- Camera-wait, fade, light, wait and skill commands of the human channels ----

class GmmsgHuman : public Gmmsg {
  protected:
    // The script runs on human channel 0 alone; the object channel idles.
    GmscScriptSlot* RunHuman(const std::string& human) {
        GmscScriptSlot* slot = Play(OneNode("", "", "WAIT 1000 END", human));
        EXPECT_NE(slot, nullptr) << human;
        if (slot != nullptr) {
            for (int32_t c = 1; c < 8; ++c) {
                GmscChannel& ch = slot->firstNode->channels[kGmscChHuman + c];
                ch.start = ch.position = nullptr;
            }
            gmsc_scene_rewind(slot);
        }
        return slot;
    }
    void SetUp() override {
        Gmmsg::SetUp();
        record_.SetFloat(pw::kSpeed, 1.0f);
        record_.SetFloat(pw::kStep, 1.0f);
    }
    int32_t LightKind() const { return record_.words[pw::kLightKind]; }
};

TEST_F(GmmsgHuman, FadeLightAndSkillStampsPostTheirEvents) {
    EXPECT_STREQ(Context()->humanTable[68].name, "CAMERAWAITINIT");
    EXPECT_STREQ(Context()->humanTable[73].name, "CAMERAINITINFO_POINT");
    EXPECT_STREQ(Context()->humanTable[117].name, "SKILL_EFFECT");
    record_.SetFloat(pw::kFrame, 3.0f);
    record_.words[pw::kEffect] = 1;      // side 0 has a skill effect
    record_.words[pw::kEffect + 1] = 0;  // side 1 none
    GmscScriptSlot* slot = RunHuman(
        "FADEOUT HIKARI1_A 7 0 FADEIN HIKARI2_B 9 0 "
        "SKILL_EFFECT 0x00000003 0 SKILL_EFFECT 0x00010002 0 SKILL_EFFECT 0x00020001 0 "
        "SKILL_EFFECT 0x00000008 0 WAIT 1000 END");
    ASSERT_NE(slot, nullptr);
    Steps(1);
    EXPECT_FLOAT_EQ(record_.GetFloat(pw::kFadeOutFrame), 3.0f);
    EXPECT_FLOAT_EQ(record_.GetFloat(pw::kFadeInFrame), 3.0f);
    EXPECT_FLOAT_EQ(record_.GetFloat(pw::kLightFrame), 3.0f);
    EXPECT_EQ(LightKind(), 5);
    EXPECT_EQ(record_.words[pw::kLightValue], 9);
    // Side 0's stamp names actor {0, 3}; side 1 has no effect word, group 2 and member 8 are
    // outside the actor table.
    EXPECT_FLOAT_EQ(record_.GetFloat(pw::kSkillEffect), 3.0f);
    EXPECT_EQ(record_.words[pw::kSkillEffect + 1], 3);
    EXPECT_EQ(record_.words[pw::kSkillEffect + 3], -1);  // as the reset left it
    // Events fade-out 4, light 2 (HIKARI1_A), fade-in 29, skill 14; HIKARI2_B posts none.
    EXPECT_EQ(record_.words[pw::kEventCounter], 4);
    const int32_t codes[4] = {14, 4, 2, 29};
    for (int32_t e = 0; e < 4; ++e) {
        EXPECT_EQ(record_.words[pw::kEventRing + 3 * e + 2], codes[e]) << e;
    }
}

TEST_F(GmmsgHuman, WaitsStayUntilTheirLength) {
    struct Case {
        const char* init;
        const char* wait;
        float speed;
        float step;
        int32_t actorId;
        int32_t stays;
    };
    // The light wait counts the play speed, the actor's waits the step; a node without an
    // actor steps over its waits.
    const Case cases[] = {
        {"HIKARI_WAITINIT", "HIKARI_WAIT", 1.5f, 1.0f, 0, 2},
        {"HAND_WAITINIT", "HAND_WAIT", 1.5f, 1.0f, 0, 3},
        {"FACE_WAITINIT", "FACE_WAIT", 1.0f, 0.5f, 0, 6},
        {"GAZE_WAITINIT", "GAZE_WAIT", 1.0f, 1.0f, 1, 3},
        {"HAND_WAITINIT", "HAND_WAIT", 1.0f, 1.0f, 0x00020000, 0},
    };
    for (const Case& c : cases) {
        record_.SetFloat(pw::kSpeed, c.speed);
        record_.SetFloat(pw::kStep, c.step);
        record_.words[pw::kLightKind] = -1;
        GmscScriptSlot* slot =
            RunHuman(std::string(c.init) + " 3.0 " + c.wait + " HIKARI0_B 1 0 WAIT 1000 END");
        ASSERT_NE(slot, nullptr);
        slot->firstNode->actorId = c.actorId;
        Steps(c.stays);
        EXPECT_EQ(LightKind(), -1) << c.wait << " " << c.actorId;
        Steps(1);
        EXPECT_EQ(LightKind(), 1) << c.wait << " " << c.actorId;
        gmsc_scene_release_slot(slot);
    }
    EXPECT_FLOAT_EQ(record_.GetFloat(pw::kLightWait), 0.0f);
    EXPECT_FLOAT_EQ(record_.GetFloat(pw::kLightWait + 1), 3.0f);
    EXPECT_FLOAT_EQ(humans_[0]->handWait.length, 3.0f);
    EXPECT_FLOAT_EQ(humans_[0]->handWait.elapsed, 0.0f);
    EXPECT_FLOAT_EQ(humans_[0]->faceWait.length, 3.0f);
    EXPECT_FLOAT_EQ(humans_[1]->gazeWait.length, 3.0f);
    EXPECT_FLOAT_EQ(humans_[0]->gazeWait.length, 0.0f);
}

TEST_F(GmmsgHuman, CameraEndYieldsAndSkipOnlyCommandsStepOver) {
    GmscScriptSlot* slot = RunHuman(
        "SE 5 STADIUM_FIREFLOWER_ONOFF 1 2 3 4 CAMERAINITINFO_ROTPOINT 1 2 3 4 5 6 7 8 9 10 "
        "11 12 13 CAMERAWAITINIT 30 CAMERAEND HIKARI0_B 1 0 WAIT 1000 END");
    ASSERT_NE(slot, nullptr);
    record_.words[pw::kKeyElapsed] = 12;
    record_.words[pw::kLightKind] = -1;
    Steps(1);
    EXPECT_EQ(record_.words[pw::kKeyDuration], 30);
    EXPECT_EQ(record_.words[pw::kKeyElapsed], 0);
    EXPECT_EQ(LightKind(), -1);
    Steps(1);
    EXPECT_EQ(LightKind(), 1);
}

TEST_F(GmmsgHuman, StopAndSlowFollowTheSituationsFlag) {
    struct Case {
        int32_t kind;
        int32_t effect0;
        int32_t effect1;
        const char* script;
        bool acts;
        float factor;
    };
    // Kinds 30 and 31 carry flag word 3; kind 0 does not.
    const Case cases[] = {
        {0, 0, 0, "STOP 20.0", true, 0.0f},   {0, 0, 0, "SLOW 20.0", true, 0.25f},
        {30, 0, 0, "STOP 20.0", false, 1.0f}, {30, 0, 5, "SLOW 20.0", true, 0.25f},
        {31, 2, 0, "STOP 20.0", true, 0.0f},
    };
    for (const Case& c : cases) {
        gmsc_reset_play_timing(&record_);
        record_.words[pw::kSituation] = c.kind;
        record_.words[pw::kEffect] = c.effect0;
        record_.words[pw::kEffect + 1] = c.effect1;
        GmscScriptSlot* slot = RunHuman(std::string(c.script) + " HIKARI0_B 1 0 WAIT 1000 END");
        ASSERT_NE(slot, nullptr);
        Steps(1);
        EXPECT_EQ(record_.words[pw::kSlowFlag], c.acts ? 1 : 0) << c.kind << " " << c.script;
        EXPECT_FLOAT_EQ(record_.GetFloat(pw::kSlowTimer), c.acts ? 20.0f : 0.0f) << c.kind;
        EXPECT_FLOAT_EQ(record_.GetFloat(pw::kSlowFactor), c.factor) << c.kind;
        EXPECT_EQ(LightKind(), 1);
        gmsc_scene_release_slot(slot);
    }
}

TEST_F(GmmsgHuman, MotionBlurSlotsTurnOnAndOff) {
    auto slot = [this](int32_t s, int32_t w) { return record_.words[pw::kBlur + 3 * s + w]; };
    auto frame = [this](int32_t s, int32_t w) { return record_.GetFloat(pw::kBlur + 3 * s + w); };
    // Actor {0, 2} on at frame 5; off at 9 for actor {0, 4}, which has no slot, turns off the
    // first slot in use; actor {0, 6} on at 12 takes the slot whose off frame passed.
    record_.SetFloat(pw::kFrame, 5.0f);
    GmscScriptSlot* s = RunHuman(
        "PBLUR 0x00000002 1 WAIT 1 PBLUR 0x00000004 0 WAIT 1 "
        "PBLUR 0x00000006 1 PBLUR 0x00020000 1 WAIT 1000 END");
    ASSERT_NE(s, nullptr);
    Steps(1);
    EXPECT_FLOAT_EQ(frame(0, 0), 5.0f);
    EXPECT_FLOAT_EQ(frame(0, 1), -1.0f);
    EXPECT_EQ(slot(0, 2), 2);
    EXPECT_EQ(slot(1, 2), -1);
    record_.SetFloat(pw::kFrame, 9.0f);
    Steps(1);
    EXPECT_FLOAT_EQ(frame(0, 1), 9.0f);
    EXPECT_EQ(slot(0, 2), -1);
    record_.SetFloat(pw::kFrame, 12.0f);
    Steps(1);
    // Slot 1 (off frame -1) is older than slot 0 (off at 9): it takes the blur.
    EXPECT_EQ(slot(1, 2), 6);
    EXPECT_FLOAT_EQ(frame(1, 0), 12.0f);
    // An actor outside the table (group 2) takes no slot.
    EXPECT_EQ(slot(0, 2), -1);
}

TEST_F(GmmsgHuman, SetHandMapsShapesAndSwapsSides) {
    struct Case {
        uint32_t word;
        int32_t side;  // of the record (direction 0): 1 swaps the hands
        int32_t hand;  // which shape changes, -1 none
        uint8_t shape;
    };
    const Case cases[] = {
        {0x00000600u, 0, 0, 2},  {0x00010900u, 0, 1, 4}, {0x00010900u, 1, 0, 4},
        {0x00000F01u, 0, 0, 5},  {0x00000002u, 0, 0, 6}, {0x00001100u, 0, 0, 0},
        {0x00020C00u, 0, -1, 0}, {0x00000C00u, 0, 0, 3},
    };
    record_.words[pw::kDirection] = 0;
    for (const Case& c : cases) {
        record_.words[pw::kSide] = c.side;
        humans_[0]->poseBytes[4] = 9;
        humans_[0]->poseBytes[5] = 9;
        GmscScriptSlot* s =
            RunHuman("95 " + std::to_string(c.word) + " HIKARI0_B 1 0 WAIT 1000 END");
        ASSERT_NE(s, nullptr);
        Steps(1);
        for (int32_t hand = 0; hand < 2; ++hand) {
            EXPECT_EQ(humans_[0]->poseBytes[4 + hand], hand == c.hand ? c.shape : 9)
                << std::hex << c.word << " hand " << hand;
        }
        gmsc_scene_release_slot(s);
    }
}

TEST_F(GmmsgHuman, KeyCameraWaitsCountThePlaySpeed) {
    // {command, camera mode, play speed, key duration, steps it stays}
    struct Case {
        const char* wait;
        int32_t mode;
        float speed;
        int32_t duration;
        int32_t stays;
    };
    const Case cases[] = {
        {"SETCAMERA_FREE", 9, 1.0f, 30, 30},     {"SETCAMERA_GAZE", 10, 1.0f, 3, 3},
        {"SETCAMERA_CHASEGAZE", 12, 2.5f, 5, 3}, {"SETCAMERA_ROT", 11, 1.0f, 0, 0},
        {"CAMERAWAIT", 13, 1.0f, 4, 4},
    };
    GmscCamera* camera = gmsc_camera_create();
    gmmsg_set_camera(commands_, camera);
    for (const Case& c : cases) {
        record_.SetFloat(pw::kSpeed, c.speed);
        record_.words[pw::kLightKind] = -1;
        GmscScriptSlot* slot = RunHuman("CAMERAWAITINIT " + std::to_string(c.duration) + " " +
                                        c.wait + " HIKARI0_B 1 0 WAIT 1000 END");
        ASSERT_NE(slot, nullptr);
        Steps(c.stays);
        EXPECT_EQ(LightKind(), -1) << c.wait;
        Steps(1);
        EXPECT_EQ(camera->mode, c.mode) << c.wait;
        // A SETCAMERA_ wait yields when it finds the duration reached; CAMERAWAIT goes on.
        if (std::string(c.wait) != "CAMERAWAIT") {
            EXPECT_EQ(LightKind(), -1) << c.wait;
            Steps(1);
        }
        EXPECT_EQ(LightKind(), 1) << c.wait;
        gmsc_scene_release_slot(slot);
    }
    gmmsg_set_camera(commands_, nullptr);
    gmsc_camera_destroy(camera);
}

TEST_F(GmmsgHuman, GazeFadesInHoldsAndFadesOut) {
    record_.words[pw::kLightKind] = -1;
    GmscScriptSlot* slot =
        RunHuman("GAZEINIT_BALL 10.0 4.0 GAZEMOTION HIKARI0_B 1 0 WAIT 1000 END");
    ASSERT_NE(slot, nullptr);
    slot->firstNode->actorId = 0;
    GmscHumanTask* h = humans_[0];
    h->gazeHuman = 5;  // a gaze held before: released at the start
    reinterpret_cast<uint8_t*>(&record_.words[pw::kGazeCounts])[5] = 1;
    const float blends[] = {0.25f, 0.5f, 0.75f, 1.0f, 1.0f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f};
    for (int32_t i = 0; i < 10; ++i) {
        Steps(1);
        EXPECT_FLOAT_EQ(h->gazeBlend, blends[i]) << i;
        EXPECT_EQ(h->gazeOn, 1) << i;
        EXPECT_EQ(LightKind(), -1) << i;
    }
    EXPECT_EQ(h->gazePoint, &ball_->state.draw);
    EXPECT_EQ(record_.GetGazeCount(5), 0);
    EXPECT_EQ(h->gazeHuman, -1);
    Steps(1);  // the 11th step ends it
    EXPECT_EQ(h->gazeOn, 0);
    EXPECT_EQ(LightKind(), 1);
    gmsc_scene_release_slot(slot);

    // A gaze on a point takes script coordinates; a zero count stays at 0 when released.
    slot = RunHuman("GAZEINIT_POS 2.0 0.5 1.0 3.0 2.0 GAZEMOTION WAIT 1000 END");
    ASSERT_NE(slot, nullptr);
    slot->firstNode->actorId = 0;
    h->gazeHuman = 6;
    Steps(1);
    EXPECT_EQ(h->gazePoint, &h->gazePosition);
    float x = 0.0f, z = 0.0f;
    gmmsg_scene_point(&record_, 1.0f, 2.0f, &x, &z);
    EXPECT_FLOAT_EQ(h->gazePosition.x, x);
    EXPECT_FLOAT_EQ(h->gazePosition.y, 3.0f);
    EXPECT_FLOAT_EQ(h->gazePosition.z, z);
    EXPECT_EQ(record_.GetGazeCount(6), 0);
    // Fade below 1: the blend moves by the whole step.
    EXPECT_FLOAT_EQ(h->gazeBlend, 1.0f);
    gmsc_scene_release_slot(slot);
}

// ---- Key cameras and the gaze on a player ----

class GmmsgKeyCamera : public GmmsgHuman {
  protected:
    void SetUp() override {
        GmmsgHuman::SetUp();
        camera_ = gmsc_camera_create();
        gmmsg_set_camera(commands_, camera_);
        gmmsg_register_camera_modes(camera_);
    }
    void TearDown() override {
        gmmsg_set_camera(commands_, nullptr);
        gmsc_camera_destroy(camera_);
        GmmsgHuman::TearDown();
    }
    // Runs one command on human channel 0.
    void Command(const std::string& text) {
        GmscScriptSlot* slot = RunHuman(text + " WAIT 1000 END");
        ASSERT_NE(slot, nullptr);
        Steps(1);
        gmsc_scene_release_slot(slot);
    }
    // One update of key-camera mode `mode` at elapsed count e, placed outright.
    void Show(int32_t mode, int32_t elapsed) {
        record_.words[pw::kKeyElapsed] = elapsed;
        gmsc_camera_set_script_mode(camera_, mode);
        gmsc_camera_snap(camera_);
        gmsc_camera_update(camera_, 0);
    }
    float Key(int32_t key, int32_t word) const {
        return record_.GetFloat((key == 0 ? pw::kKey0 : pw::kKey1) + word);
    }
    GmscCamera* camera_ = nullptr;
};

TEST_F(GmmsgKeyCamera, ModesAreRegisteredInTheUserSlots) {
    const char* names[5] = {"GMSC:FREE", "GMSC:GAZE", "GMSC:ROT", "GMSC:CHASEGAZE",
                            "GMSC:CAMERAWAIT"};
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_STREQ(camera_->modeNames[9 + i], names[i]);
        EXPECT_NE(camera_->modeHandlers[9 + i], nullptr);
    }
    EXPECT_EQ(camera_->modeHandlers[14], nullptr);
    EXPECT_STREQ(Context()->humanTable[70].name, "CAMERAINITINFO_FREE");
    EXPECT_STREQ(Context()->humanTable[103].name, "CAMERAINITINFO_ROTPLAYER");
}

// CAMERAINITINFO_FREE converts the key positions and turns the yaws (here S holds: direction
// 1, side 0); GMSC:FREE takes the position at the elapsed count and the angles one frame's
// advance (speed 1 x 2 frames a tick) earlier: key yaws 350 and 10 degrees meet at 0, not 180.
TEST_F(GmmsgKeyCamera, FreeKeysInterpolateTheShortWayRound) {
    Command(
        "CAMERAINITINFO_FREE 0x8000000A 10.0 20.0 30.0 6.1086524 0.0 1.0 "
        "50.0 60.0 70.0 0.17453293 0.0 2.0");
    EXPECT_EQ(camera_->locked, 1);
    EXPECT_EQ(record_.words[pw::kKeyDuration], 10);
    EXPECT_EQ(record_.words[pw::kKeyElapsed], 0);
    EXPECT_EQ(record_.words[pw::kKeyBlend], 1);
    EXPECT_FLOAT_EQ(Key(0, 0), 517.0f);  // 527 - x
    EXPECT_FLOAT_EQ(Key(1, 2), 259.0f);  // 329 - z
    EXPECT_NEAR(Key(0, 3), -6.1086524f, 1e-6f);
    Show(9, 7);
    EXPECT_NEAR(camera_->eye[0], 489.0f, 1e-3f);
    EXPECT_NEAR(camera_->eye[1], 48.0f, 1e-3f);
    EXPECT_NEAR(camera_->eye[2], 271.0f, 1e-3f);
    EXPECT_NEAR(camera_->target[0] - camera_->eye[0], 100.0f, 0.05f);
    EXPECT_NEAR(camera_->target[2] - camera_->eye[2], 0.0f, 0.5f);
    EXPECT_NEAR(camera_->fov, 1.5f * 0.525f, 1e-5f);
    EXPECT_EQ(camera_->projectionOffset, 0.0f);
}

// The player forms gaze at the target's head eye with a height by the target word's code and
// the target's scale; the target becomes the focus.
TEST_F(GmmsgKeyCamera, PlayerKeysGazeByTheHeightCode) {
    struct Case {
        uint32_t code;
        float height;
        int32_t absolute;
    };
    humans_[3]->scale = 1.2f;
    humans_[3]->points[4] = WqVector{5.0f, 10.0f, 6.0f, 1.0f};
    for (const Case c :
         {Case{2, 14.4f, 1}, Case{1, 1.8f, 0}, Case{0, -2.4f, 0}, Case{7, -2.4f, 0}}) {
        record_.words[pw::kFocusFlag] = 0;
        Command("CAMERAINITINFO_PLAYER 10 " + std::to_string((c.code << 24) | 3u) +
                " 0.0 0.0 0.0 0.5 0.0 0.0 0.0 0.5 40");
        EXPECT_EQ(record_.gazeSource, &humans_[3]->points[4]) << c.code;
        EXPECT_FLOAT_EQ(record_.GetFloat(pw::kHeightOffset), c.height) << c.code;
        EXPECT_EQ(record_.words[pw::kAbsoluteHeight], c.absolute) << c.code;
        EXPECT_EQ(record_.words[pw::kFocusHuman], 3);
        EXPECT_EQ(record_.words[pw::kFocusFlag], 1);
        EXPECT_EQ(record_.words[pw::kApproach], 40);
        Show(10, 2);  // t = 0: the eye at the first key, the target on the gaze point
        EXPECT_FLOAT_EQ(camera_->target[0], 5.0f);
        EXPECT_FLOAT_EQ(camera_->target[1], c.absolute == 1 ? 14.4f : 10.0f + c.height);
        EXPECT_FLOAT_EQ(camera_->eye[0], 527.0f);
        EXPECT_FLOAT_EQ(camera_->fov, 0.32070425f);  // 0.5 x 0.525 is below the floor
    }
    // A target outside the actor table starts no key camera.
    record_.words[pw::kKeyDuration] = 99;
    Command("CAMERAINITINFO_PLAYER 10 0x00020001 0.0 0.0 0.0 0.5 0.0 0.0 0.0 0.5 40");
    EXPECT_EQ(record_.words[pw::kKeyDuration], 99);
}

// The chase keys: the yaw turned by the side and direction words; GMSC:CHASEGAZE places the
// eye at K0's distance, yaw and pitch from the ball, moved toward it by the approach.
TEST_F(GmmsgKeyCamera, ChaseGazeFollowsTheBallAtTheKeysDistance) {
    ball_->state.camera = WqVector{100.0f, 2.0f, -50.0f, 1.0f};
    Command("CAMERAINITINFO_CHASEBALL 10 200.0 0.5 0.0 1.0 0");
    EXPECT_EQ(record_.gazeSource, &ball_->state.camera);
    EXPECT_NEAR(Key(0, 3), 3.14159265f - 0.5f, 1e-6f);  // direction 1: pi - yaw
    EXPECT_FLOAT_EQ(Key(0, 6), 200.0f);
    Show(12, 2);
    const float yaw = 3.14159265f - 0.5f;
    EXPECT_NEAR(camera_->eye[0], 100.0f + 200.0f * std::sin(yaw), 0.1f);
    EXPECT_NEAR(camera_->eye[2], -50.0f - 200.0f * std::cos(yaw), 0.1f);
    EXPECT_FLOAT_EQ(camera_->target[1], 2.0f);
    // Half the approach at the key's end: the eye halfway to the ball.
    record_.words[pw::kApproach] = 50;
    Show(12, 12);
    EXPECT_NEAR(camera_->eye[0], 100.0f + 100.0f * std::sin(yaw), 0.1f);
}

// A gaze on a player: the gazed human's eye point, counted once for him.
TEST_F(GmmsgKeyCamera, GazeOnAPlayerCountsTheGazedHuman) {
    Command("GAZEINIT_PLAYER 0x00000005 10.0 2.0");
    EXPECT_EQ(humans_[0]->gazeOn, 1);
    EXPECT_EQ(humans_[0]->gazePoint, &humans_[5]->points[0]);
    EXPECT_EQ(humans_[0]->gazeHuman, 5);
    EXPECT_EQ(record_.GetGazeCount(5), 1);
    EXPECT_FLOAT_EQ(humans_[0]->gazeTime, 10.0f);
    // A new gaze releases the old one.
    Command("GAZEINIT_PLAYER 0x00000006 10.0 2.0");
    EXPECT_EQ(record_.GetGazeCount(5), 0);
    EXPECT_EQ(record_.GetGazeCount(6), 1);
}

// The frame of a command: the record is made ready for the request entry's situation (its
// frame count 10 ends FRAMEADD) and the scene runs from its start at speed 1 to the command.
TEST_F(Gmmsg, CommandFrameRunsTheSceneToTheCommand) {
    GmscScriptSlot* slot = Run("FRAMEINIT FRAMEADD ID 5 WAIT 2 ID 6 WAIT 1000 END");
    ASSERT_NE(slot, nullptr);
    int32_t entry[86] = {};
    entry[8 + 11] = 10;
    record_.SetFloat(pw::kFrame, 99.0f);
    struct Case {
        int32_t opcode, occurrence, frame;
    };
    // FRAMEADD (77) runs at once; ID 5 once FRAMEADD has counted past the end frame, and ID 6
    // two passes later with the counter left at 11; there is no third ID.
    for (const Case c : {Case{77, 1, 0}, Case{10, 1, 11}, Case{10, 2, 11}, Case{10, 3, -1}}) {
        record_.SetFloat(pw::kSpeed, 0.5f);
        EXPECT_EQ(gmsc_command_frame(clock_, 0, entry, slot, 3, c.opcode, c.occurrence), c.frame)
            << c.opcode << " " << c.occurrence;
        EXPECT_FLOAT_EQ(record_.GetFloat(pw::kSpeed), 1.0f);  // as the reset set it
        EXPECT_FLOAT_EQ(record_.GetFloat(pw::kEndFrame), 10.0f);
    }
    EXPECT_EQ(gmsc_command_frame(clock_, 1, entry, slot, 3, 10, 1), -1);  // no such record
    EXPECT_EQ(gmsc_command_frame(clock_, 0, entry, nullptr, 3, 10, 1), -1);
    gmsc_scene_release_slot(slot);
}

// CAMERAINITINFO_FREE with duration 30 then SETCAMERA_FREE at play speed 1: the wait stays 30
// steps and yields at the 31st, when it finds the elapsed count at 30, in mode 9 all along.
TEST_F(GmmsgKeyCamera, AFreeKeyCameraWaitsOutItsDuration) {
    record_.words[pw::kLightKind] = -1;
    GmscScriptSlot* slot = RunHuman(
        "CAMERAINITINFO_FREE 30 0.0 10.0 0.0 0.0 0.0 1.0 0.0 10.0 0.0 0.0 0.0 1.0 "
        "SETCAMERA_FREE HIKARI0_B 1 0 WAIT 1000 END");
    ASSERT_NE(slot, nullptr);
    Steps(30);
    EXPECT_EQ(camera_->mode, 9);
    EXPECT_EQ(record_.words[pw::kKeyElapsed], 30);
    Steps(1);
    EXPECT_EQ(record_.words[pw::kLightKind], -1);  // yielded at step 31
    Steps(1);
    EXPECT_EQ(record_.words[pw::kLightKind], 1);
    gmsc_scene_release_slot(slot);
}
