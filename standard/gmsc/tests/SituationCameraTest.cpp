#include <cmath>
#include <set>

#include "standard/core/RandomStreams.h"
#include "standard/gmsc/gmmsg.h"
#include "standard/gmsc/lib_ball.h"
#include "standard/gmsc/lib_camera.h"
#include "standard/gmsc/tests/GmscTestSupport.h"

namespace {

namespace pw = gmsc_play;

// The current clock over a command context with 37 humans, a ball, one play record and the
// camera; the scene's situation is its placement record {kind, box column x0, box row y0}.
class SituationCamera : public GmscClockTest {
  protected:
    void SetUp() override {
        GmscClockTest::SetUp();
        RandomStreams::SeedAll();
        camera_ = gmsc_camera_create();
        gmmsg_set_camera(commands_, camera_);
    }
    void TearDown() override {
        gmsc_camera_destroy(camera_);
        GmscClockTest::TearDown();
    }
    // Side 1 of the request mirrors the play: the attack is then toward -x.
    void Situation(int32_t kind, int32_t column, int32_t row, int32_t requestSide = 0) {
        record_.words[pw::kSituation] = kind;
        record_.words[pw::kSituation + 7] = column;
        record_.words[pw::kSituation + 8] = row;
        record_.words[pw::kSide] = requestSide;
    }
    void Start() {
        camera_->time = 0.0f;
        ASSERT_EQ(gmsc_camera_start_scene(camera_, &record_), 1);
    }
    static int16_t Yaw(const GmscCamera* c) { return static_cast<int16_t>(c->modeArgs[2].i); }
    static int16_t Pitch(const GmscCamera* c) {
        return static_cast<int16_t>(static_cast<uint32_t>(c->modeArgs[2].i) >> 16);
    }

    GmscCamera* camera_ = nullptr;
};

TEST_F(SituationCamera, WeightedDrawTakesTheFirstRunningTotalAboveTheNumber) {
    struct Case {
        uint8_t weights[3];
        std::set<int32_t> results;
    };
    const Case cases[] = {
        {{0, 50, 50}, {1, 2}},
        {{100, 0, 0}, {0}},
        {{70, 30, 0}, {0, 1}},
        {{0, 0, 0}, {3}},  // nothing to draw: the count
    };
    for (const Case& c : cases) {
        std::set<int32_t> seen;
        for (int32_t i = 0; i < 200; ++i) {
            seen.insert(gmsc_camera_draw(c.weights, 3));
        }
        EXPECT_EQ(seen, c.results) << int(c.weights[0]) << " " << int(c.weights[1]);
    }
}

// The zone grid picks the camera kinds: rows 0-3 in the middle columns (zone 2) never chase;
// rows 4-12 at the touch line (zone 3) do; a box off the grid always chases.
TEST_F(SituationCamera, PlayCameraKindsFollowTheZoneOfTheBox) {
    struct Case {
        int32_t row, column;
        std::set<int32_t> modes;
    };
    const Case cases[] = {
        {1, 4, {GMSC_CAMERA_SWING, GMSC_CAMERA_FIXED, GMSC_CAMERA_LANE}},
        {12, 0, {GMSC_CAMERA_CHASE, GMSC_CAMERA_SWING, GMSC_CAMERA_FIXED, GMSC_CAMERA_LANE}},
        {13, 4, {GMSC_CAMERA_CHASE}},
    };
    for (const Case& c : cases) {
        Situation(0, c.column, c.row);
        std::set<int32_t> seen;
        for (int32_t i = 0; i < 80; ++i) {
            Start();
            seen.insert(camera_->mode);
            EXPECT_EQ(camera_->active, 1);
            EXPECT_NE(camera_->distancePreset, GMSC_CAMERA_NEAR);
            // Armed: the after-play follow-up once the centre leaves the pitch.
            EXPECT_NE(camera_->nextAction, nullptr);
        }
        EXPECT_EQ(seen, c.modes) << c.row << "," << c.column;
    }
}

// Side 0 in column 6: the CHASE yaw 170 degrees gains a half turn and wraps past 32767.
TEST_F(SituationCamera, ChaseEntryYawWrapsIntoANegativeAngle) {
    Situation(0, 6, 13, 1);  // off the grid: CHASE; request side 1: attacking side 0
    bool sawFirst = false;
    for (int32_t i = 0; i < 40 && !sawFirst; ++i) {
        Start();
        ASSERT_EQ(camera_->mode, GMSC_CAMERA_CHASE);
        if (camera_->modeParam == 0) {
            sawFirst = true;
            EXPECT_EQ(Yaw(camera_), -1822);  // 30947 + 32767 - 65536
            EXPECT_EQ(Pitch(camera_), 2184);
        } else {
            EXPECT_EQ(Yaw(camera_), -10922 + 32767);  // -60 degrees, then a half turn
        }
    }
    EXPECT_TRUE(sawFirst);
    gmsc_camera_update(camera_, 0);
    EXPECT_NEAR(camera_->yaw, -1822, 2);
}

TEST_F(SituationCamera, AKindTwentySceneLocksTheModeUntilTheNextStart) {
    Situation(20, 4, 4);
    Start();
    EXPECT_EQ(camera_->locked, 1);
    EXPECT_EQ(camera_->active, 0);
    EXPECT_EQ(gmsc_camera_set_mode(camera_, GMSC_CAMERA_FREE, -1, nullptr, 0), 0);
    Situation(0, 4, 13);
    Start();
    EXPECT_EQ(camera_->locked, 0);
    EXPECT_EQ(camera_->mode, GMSC_CAMERA_CHASE);
}

// A penalty kick: the kick camera always NEAR on the ball player, its follow-up 100 frames on,
// or the fixed view; never the view behind the ball.
TEST_F(SituationCamera, PenaltyKickCameraAndItsFollowUp) {
    Situation(6, 2, 4);
    record_.SetHalf(pw::kCameraHumans, 0, 3);
    humans_[3]->mainPlace.position[0] = 400.0f;
    std::set<int32_t> setUps;
    for (int32_t i = 0; i < 40; ++i) {
        camera_->lastRequest = GmscCameraRequest{};
        Start();
        if (camera_->mode == GMSC_CAMERA_FIXED) {
            setUps.insert(1);
            EXPECT_EQ(camera_->modeArgs[1].f, -250.0f);
            EXPECT_EQ(camera_->modeArgs[2].f, 150.0f);
            EXPECT_EQ(camera_->modeArgs[3].f, -50.0f);
            EXPECT_EQ(camera_->goalEntry, 0);
            continue;
        }
        ASSERT_EQ(camera_->mode, GMSC_CAMERA_CHASE);
        setUps.insert(0);
        EXPECT_EQ(camera_->distancePreset, GMSC_CAMERA_NEAR);
        EXPECT_EQ(camera_->targets[0].id, 3);
        EXPECT_EQ(camera_->targets[0].point, &humans_[3]->points[4].x);  // the head eye
        EXPECT_FLOAT_EQ(camera_->projectionOffset, 0.3f);
        EXPECT_TRUE(Yaw(camera_) == 3640 || Yaw(camera_) == -8191) << Yaw(camera_);
        EXPECT_EQ(camera_->lastRequest.mode, 0);  // the kick camera is not kept
        camera_->time = 99.0f;
        gmsc_camera_update(camera_, 0);
        EXPECT_NE(camera_->nextAction, nullptr);
        camera_->time = 100.0f;
        gmsc_camera_update(camera_, 0);
        EXPECT_EQ(camera_->nextAction, nullptr);
        EXPECT_EQ(camera_->lastRequest.mode, GMSC_CAMERA_CHASE);
        EXPECT_EQ(Yaw(camera_), -16383);       // every penalty follow-up looks from -90 degrees
        EXPECT_EQ(camera_->targets[1].id, 3);  // the kicker targets
        EXPECT_FLOAT_EQ(camera_->projectionOffset,
                        camera_->distancePreset == GMSC_CAMERA_FAR ? 0.25f : 0.1f);
    }
    EXPECT_EQ(setUps, (std::set<int32_t>{0, 1}));
}

// Pass targets: the kicker's weight falls from 0.65 to 0 over the flight while the receiver's
// rises to 0.65; the ball takes the rest.
TEST_F(SituationCamera, PassWeightsHandTheFrameFromKickerToReceiver) {
    Situation(0, 4, 13);
    record_.words[pw::kBallSource] = 1;
    record_.words[pw::kBallTarget] = 2;
    record_.words[pw::kLastToucher] = 5;
    ball_->state.request.frames = 10.0f;
    ball_->state.mode = GmscBall::kReplay;
    Start();
    ASSERT_EQ(camera_->targets[0].id, 1);
    ASSERT_EQ(camera_->targets[1].id, 2);
    EXPECT_EQ(camera_->targets[2].point, &ball_->state.camera.x);
    const float expected[][3] = {{0.0f, 0.65f, 0.0f}, {5.0f, 0.325f, 0.325f}, {10.0f, 0.0f, 0.65f}};
    for (const auto& e : expected) {
        ball_->state.replayTime = e[0];
        gmsc_camera_update_aim(camera_);
        EXPECT_NEAR(camera_->targets[0].currentH, e[1], 1e-5) << e[0];
        EXPECT_NEAR(camera_->targets[1].currentH, e[2], 1e-5) << e[0];
        EXPECT_NEAR(camera_->targets[2].currentH, 0.35f, 1e-5) << e[0];
        EXPECT_NEAR(camera_->targets[0].currentV, 0.4f, 1e-6);
        EXPECT_NEAR(camera_->targets[2].currentV, 0.2f, 1e-5);
    }
    // The kicker touched it last, after the kick, with the ball ahead on the pitch.
    record_.words[pw::kLastToucher] = 1;
    record_.SetFloat(pw::kKickFrame, 2.0f);
    record_.SetFloat(pw::kLastTouchFrame, 3.0f);
    gmsc_camera_update_aim(camera_);
    EXPECT_EQ(camera_->targets[0].currentH, 1.0f);
    EXPECT_EQ(camera_->targets[1].currentH, 0.0f);
    EXPECT_EQ(camera_->targets[2].currentH, 0.0f);
    // A new receiver retargets on the next update.
    record_.words[pw::kBallTarget] = 7;
    gmsc_camera_update(camera_, 0);
    EXPECT_EQ(camera_->targets[1].id, 7);
}

// A re-aim of kind 31 aims slot 3 at the attacked goal with a weight that fades between 120 and
// 180 units; a CHASE or SWING takes its yaw from the ball's bearing to the goal on the first
// update.
TEST_F(SituationCamera, ReaimAimsAtTheGoalFromTheBall) {
    Situation(31, 4, 4);
    ball_->state.camera = WqVector{427.0f, 0.0f, -100.0f, 1.0f};
    bool sawAngles = false;
    for (int32_t i = 0; i < 40; ++i) {
        Start();
        ASSERT_NE(camera_->targets[3].point, nullptr);
        EXPECT_EQ(camera_->targets[3].point[0], 527.0f);
        const bool angles =
            camera_->mode == GMSC_CAMERA_CHASE || camera_->mode == GMSC_CAMERA_SWING;
        EXPECT_EQ(camera_->goalEntry, angles ? 1 : 0);
        if (!angles) {
            continue;
        }
        sawAngles = true;
        gmsc_camera_update(camera_, 0);
        EXPECT_EQ(camera_->goalEntry, 0);
        // Bearing 45 degrees (8192), a half turn, then the entry's 10 or -5 degrees.
        const int32_t expected = camera_->modeParam == 0 ? 42779 - 65536 : 40048 - 65536;
        EXPECT_NEAR(Yaw(camera_), expected, 2) << camera_->modeParam;
    }
    EXPECT_TRUE(sawAngles);
    struct Case {
        float ballX;
        float weight;
    };
    for (const Case c : {Case{427.0f, 0.12f}, Case{377.0f, 0.06f}, Case{327.0f, 0.0f}}) {
        ball_->state.camera = WqVector{c.ballX, 0.0f, 0.0f, 1.0f};
        gmsc_camera_update_aim(camera_);
        EXPECT_NEAR(camera_->targets[3].currentH, c.weight, 1e-5) << c.ballX;
        EXPECT_EQ(camera_->targets[3].currentV, 0.0f);
    }
}

TEST_F(SituationCamera, CuesNeedAnActiveCameraAndAKnownKind) {
    EXPECT_EQ(gmsc_camera_cue(camera_, 4), 0);  // not active
    Situation(0, 4, 13);
    Start();
    for (int32_t kind : {0, 1, 5, 9, 11}) {
        EXPECT_EQ(gmsc_camera_cue(camera_, kind), 0) << kind;
    }
    EXPECT_EQ(gmsc_camera_cue(camera_, 10), 1);
    camera_->enabled = 0;
    EXPECT_EQ(gmsc_camera_cue(camera_, 10), 0);
}

// Cue 4 floats a camera on its own aim, or, for a CHASE that places outright, keeps it; both
// arm the after-play follow-up 30 frames on.
TEST_F(SituationCamera, CueFourFloatsOrKeepsAnOutrightChase) {
    const float point[3] = {1.0f, 2.0f, 3.0f};
    const float distance = 80.0f;
    for (int32_t outright : {0, 1}) {
        GmscCameraArg args[7] = {};
        args[0].point = point;
        args[1].point = &distance;
        args[3].i = outright;
        ASSERT_EQ(gmsc_camera_set_mode(camera_, GMSC_CAMERA_CHASE, -1, args, 0), 1);
        camera_->afterPlayDone = 0;
        camera_->time = 10.0f;
        EXPECT_EQ(gmsc_camera_cue(camera_, 4), 1);
        EXPECT_FLOAT_EQ(camera_->deadline, 40.0f);
        EXPECT_NE(camera_->nextAction, nullptr);
        if (outright == 1) {
            EXPECT_EQ(camera_->mode, GMSC_CAMERA_CHASE);
        } else {
            EXPECT_EQ(camera_->mode, GMSC_CAMERA_FLOATING);
            EXPECT_EQ(camera_->modeArgs[0].point, point);
            EXPECT_EQ(camera_->modeArgs[4].point, &distance);
        }
        camera_->time = 40.0f;
        gmsc_camera_update(camera_, 0);
        EXPECT_EQ(camera_->afterPlayDone, 1);
        EXPECT_EQ(camera_->mode, GMSC_CAMERA_CHASE);
    }
}

}  // namespace

namespace {

// Cue 2 re-aims with a camera kind other than the current one, drawing up to four times: from
// SWING in a zone that draws it one time in ten, never SWING again; from a box off the grid
// (always CHASE) a CHASE stays CHASE after its four draws. The re-aim keeps the aim history.
TEST_F(SituationCamera, CueTwoReaimsAwayFromTheCurrentMode) {
    struct Case {
        int32_t row;
        int32_t current;
        bool keeps;
    };
    for (const Case c : {Case{1, GMSC_CAMERA_SWING, false}, Case{13, GMSC_CAMERA_CHASE, true}}) {
        Situation(0, 4, c.row);
        for (int32_t i = 0; i < 40; ++i) {
            Start();
            GmscCameraArg args[7] = {};
            args[0].point = camera_->aimPoint;
            args[1].point = &camera_->aimDistance;
            ASSERT_EQ(gmsc_camera_set_mode(camera_, c.current, -1, args, 0), 1);
            camera_->resetAimHistory = 0;
            ASSERT_EQ(gmsc_camera_cue(camera_, 2), 1);
            EXPECT_EQ(camera_->resetAimHistory, 0);
            EXPECT_EQ(camera_->resetDistanceHistory, 1);
            EXPECT_NE(camera_->targets[3].point, nullptr);  // the attacked goal
            EXPECT_EQ(camera_->mode == c.current, c.keeps) << c.row;
        }
    }
}

}  // namespace
