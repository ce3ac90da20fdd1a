// The match core's presentation requests, player cut-ins, scene filters, wipes and the skip of
// a playing scene.
#include <gtest/gtest.h>

#include <vector>

#include "standard/pkb/PkbMatchHud.h"
#include "standard/pkb/core/PkbDrawCallbacks.h"
#include "standard/pkb/tests/StartedMatch.h"
#include "standard/pkb/tests/SteppingController.h"

namespace {

class ScenePlayback : public StartedMatch {
  protected:
    void SetUp() override {
        StartedMatch::SetUp();
        core = StartMatch();
        ASSERT_NE(core, nullptr);
    }
    void TearDown() override {
        PkbSetGmscHooks({});
        StartedMatch::TearDown();
    }
    std::vector<int32_t> QueuedIds() const {
        std::vector<int32_t> ids;
        for (int32_t i = 0; i < core->requestCount; ++i)
            ids.push_back(core->requests[i].words[0]);
        return ids;
    }
    void SetLevel(int32_t level) { core->GetSituation()->GetRecord()->level = level; }
    PkbMatchCore* core = nullptr;
};

// A recording stand-in of the scene controller's player cut-ins: it takes every cut-in and
// finishes showing it after a given number of steps.
struct CutInController {
    static inline int32_t requested = 0;
    static inline int32_t cancelled = 0;
    static inline int32_t stepsLeft = 0;
    static PkbGmscHooks Hooks() {
        requested = cancelled = 0;
        stepsLeft = 2;
        PkbGmscHooks h;
        h.isReady = [](PkbSceneContext&) { return 1; };
        h.canAcceptPlayerMotion = [](PkbSceneContext&) { return 1; };
        h.requestPlayerMotion = [](PkbSceneContext&, const PkbCutInRecord&) {
            ++requested;
            return 0;
        };
        h.playerMotionReady = [](PkbSceneContext&) { return 1; };
        h.stepPlayerMotion = [](PkbSceneContext&) { --stepsLeft; };
        h.isPlayerMotionDone = [](PkbSceneContext&) { return stepsLeft <= 0 ? 1 : 0; };
        h.clearPlayerMotion = [](PkbSceneContext&) { ++cancelled; };
        return h;
    }
};

}  // namespace

// Higher priorities run first and equal ones in arrival order: request 4 (priority 3) before an
// earlier 7 (priority 0), 8 and 8 (priority 1) as they came. A full queue of 14 takes no more.
TEST_F(ScenePlayback, RequestsQueueByPriorityThenArrival) {
    core->PostRequest(7, -1);
    core->PostRequest(8, 1);
    core->PostRequest(4, -1);
    core->PostRequest(8, 2);
    EXPECT_EQ(QueuedIds(), (std::vector<int32_t>{4, 8, 8, 7}));
    EXPECT_EQ(core->requests[1].words[2], 1);
    EXPECT_EQ(core->requests[2].words[2], 2);
    // {id, phase, value, start action, wait kind, wait frames, priority}
    const int32_t expected[7] = {4, 1, -1, 0, 0, 60, 3};
    for (int32_t w = 0; w < 7; ++w)
        EXPECT_EQ(core->requests[0].words[w], expected[w]) << w;
    for (int32_t i = 0; i < 20; ++i)
        core->PostRequest(0, -1);
    EXPECT_EQ(core->requestCount, 14);
    core->PostRequest(24, -1);  // no such request
    EXPECT_EQ(core->requestCount, 14);
}

// A 45-frame wait loses (level + 1) a frame and ends once below 0: on its 46th frame at level
// 0 and its 16th at level 2 (0 left after 15 is not yet below). Request 1 then starts the scene.
TEST_F(ScenePlayback, FrameWaitsFollowTheMatchSpeed) {
    const struct { int32_t level, frames; } cases[] = {{0, 46}, {1, 23}, {2, 16}};
    for (const auto& c : cases) {
        SetLevel(c.level);
        core->PostRequest(2, -1);
        core->PostRequest(1, -1);
        int32_t out = 0;
        int32_t frame = 1;
        for (; frame < 100 && core->ProcessRequests(&out) == 0; ++frame) {
        }
        EXPECT_EQ(frame, c.frames) << c.level;
        EXPECT_EQ(out, 1) << c.level;
        EXPECT_EQ(core->requestCount, 0);
        // An empty queue hands back to normal play.
        EXPECT_EQ(core->ProcessRequests(&out), 1);
        EXPECT_EQ(out, 0);
    }
}

// A cut-in of equal priority is refused for the opponent and accepted for the user's side (a
// versus match accepts it too); a lower one is refused. The accepted one counts up and drops
// the older cut-in's queued requests.
TEST_F(ScenePlayback, ASecondCutInOfEqualPriorityNeedsTheUsersSide) {
    const int32_t user = core->GetUserSide();
    ASSERT_EQ(user, 0);
    EXPECT_EQ(core->RequestCutIn(12, 3, 2, {1, 5, 3, 2}), 1);
    EXPECT_EQ(core->cutInState, 1);
    EXPECT_EQ(core->cutInCounter, 0);
    core->PostRequest(12, 0);  // the first cut-in's request
    core->PostRequest(7, -1);
    EXPECT_EQ(core->RequestCutIn(14, 4, 1, {0, 6, 4, 1}), 0);  // lower
    EXPECT_EQ(core->RequestCutIn(14, 4, 2, {1, 6, 4, 1}), 0);  // the opponent's
    EXPECT_EQ(core->RequestCutIn(14, 4, 2, {0, 6, 4, 1}), 1);  // the user's
    EXPECT_EQ(core->cutInCounter, 1);
    EXPECT_EQ(core->cutInRequest, 14);
    EXPECT_EQ(QueuedIds(), (std::vector<int32_t>{7}));
    core->versus = 1;
    EXPECT_EQ(core->RequestCutIn(15, 4, 2, {1, 6, 4, 3}), 1);
    // Kinds outside 0-4, or switch 5 off, are not cut in.
    EXPECT_EQ(core->RequestCutIn(15, 4, 3, {1, 6, 4, 5}), 0);
    core->switches[5] = 0;
    EXPECT_EQ(core->RequestCutIn(15, 4, 3, {1, 6, 4, 0}), 0);
}

// Without a scene controller, or with one that is not running, a cut-in is declined and its
// wait ends; with one it is handed over, shown for its steps and ended, and the wait holds
// while its player is on the pitch.
TEST_F(ScenePlayback, ACutInRunsThroughTheController) {
    const int32_t member = core->GetTeam(0)->GetMemberOfSlot(3);
    ASSERT_GE(member, 0);
    ASSERT_EQ(core->RequestCutIn(12, 3, 2, {0, member, 3, 2}), 1);
    core->UpdateCutIn();
    EXPECT_EQ(core->cutInState, 0);
    EXPECT_EQ(Control()->GetCutInDrops(), 1);
    EXPECT_EQ(core->WaitCutIn(), 1);

    PkbGmscHooks waiting = CutInController::Hooks();
    waiting.isReady = [](PkbSceneContext&) { return 0; };
    PkbSetGmscHooks(waiting);
    ASSERT_EQ(core->RequestCutIn(12, 3, 2, {0, member, 3, 2}), 1);
    core->UpdateCutIn();
    EXPECT_EQ(CutInController::requested, 0);
    EXPECT_EQ(core->cutInState, 0);
    EXPECT_EQ(core->WaitCutIn(), 1);

    PkbSetGmscHooks(CutInController::Hooks());
    ASSERT_EQ(core->RequestCutIn(12, 3, 2, {0, member, 3, 2}), 1);
    core->UpdateCutIn();
    EXPECT_EQ(CutInController::requested, 1);
    EXPECT_EQ(core->cutInState, 2);
    EXPECT_EQ(core->WaitCutIn(), 0);  // he is on the pitch
    core->ShowCutIn(11);              // another request's display: nothing
    EXPECT_EQ(core->cutInState, 2);
    core->ShowCutIn(12);
    EXPECT_EQ(core->cutInState, 3);
    core->ShowCutIn(12);  // the second step ends it
    EXPECT_EQ(core->cutInState, 4);
    core->UpdateCutIn();
    EXPECT_EQ(core->cutInState, 0);
    EXPECT_EQ(core->WaitCutIn(), 1);
}

// The presentation switches: nothing in the shoot-out (kind 3); set pieces only with switch 4;
// open play by the goal (switch 0) or other (switch 1) switch, or switch 2 with details.
TEST_F(ScenePlayback, TheSwitchesFilterTheSceneKinds) {
    PkbSceneChoice r;
    r.valid = 1;
    const struct {
        int32_t kind;
        uint8_t goal, details;
        uint8_t switches[5];
        bool allowed;
    } cases[] = {
        {3, 0, 0, {1, 1, 1, 1, 1}, false},  {5, 0, 0, {1, 1, 1, 1, 0}, false},
        {9, 1, 1, {1, 1, 1, 1, 0}, false},  {14, 0, 0, {0, 0, 0, 0, 1}, true},
        {0, 1, 0, {1, 0, 0, 0, 0}, true},   {0, 0, 0, {1, 0, 1, 0, 0}, false},
        {0, 0, 1, {1, 0, 1, 0, 0}, true},   {2, 0, 0, {0, 1, 0, 0, 0}, true},
        {15, 0, 0, {0, 0, 0, 1, 0}, true},  {15, 1, 0, {0, 1, 0, 0, 0}, false},
        {16, 0, 0, {1, 1, 1, 1, 1}, false},
    };
    for (const auto& c : cases) {
        r.kind = static_cast<int8_t>(c.kind);
        r.goal = c.goal;
        r.details = c.details;
        for (int32_t i = 0; i < 5; ++i)
            core->switches[i] = c.switches[i];
        EXPECT_EQ(core->IsSceneAllowed(r), c.allowed) << c.kind << " " << int(c.goal);
    }
    core->scenesEnabled = 0;
    r.kind = 14;
    EXPECT_FALSE(core->IsSceneAllowed(r));
}

// In the shoot-out every scene becomes kind 3; in minutes 10-80 a team's new open-play scene
// passes only when its start serial is a multiple of 5, and a re-check of the same end serial
// keeps the verdict; minute 9 is not filtered.
TEST_F(ScenePlayback, TheChoiceFiltersKindShootOutAndRepeats) {
    auto choice = [](int32_t start, int32_t end) {
        PkbSceneChoice r;
        r.valid = 1;
        r.kind = 0;
        r.attackingTeam = 1;
        r.startSerial = start;
        r.endSerial = end;
        return r;
    };
    const struct {
        int32_t start, end, minute;
        bool passes;
    } cases[] = {{12, 14, 9, true},  {12, 14, 10, false}, {13, 14, 40, false}, {15, 17, 40, true},
                 {16, 17, 41, true}, {21, 23, 80, false}, {25, 26, 81, true},  {30, 31, 80, true}};
    for (const auto& c : cases) {
        PkbSceneChoice r = choice(c.start, c.end);
        EXPECT_EQ(core->FilterSceneChoice(&r, c.minute, 255, nullptr), c.passes)
            << c.start << " " << c.minute;
    }
    // A goal is never filtered; nor is the other team's new scene kept from passing by team 1.
    PkbSceneChoice goal = choice(21, 40);
    goal.goal = 1;
    EXPECT_TRUE(core->FilterSceneChoice(&goal, 50, 255, nullptr));
    // A big chance once per team: the second stays kind 0.
    PkbSceneChoice first = choice(40, 41), second = choice(45, 46);
    EXPECT_TRUE(core->FilterSceneChoice(&first, 50, 3, nullptr));
    EXPECT_EQ(first.kind, 15);
    EXPECT_EQ(first.bigChance, 1);
    EXPECT_TRUE(core->FilterSceneChoice(&second, 50, 3, nullptr));
    EXPECT_EQ(second.kind, 0);
    // The shoot-out.
    core->GetSituation()->GetRecord()->periodTime.kind = 4;
    PkbSceneChoice kick = choice(50, 51);
    kick.kind = 7;
    core->FilterSceneChoice(&kick, 120, 255, nullptr);
    EXPECT_EQ(kick.kind, 3);
    EXPECT_FALSE(core->IsSceneAllowed(kick));
    // The scene table refuses a kind for a scene id.
    core->GetSituation()->GetRecord()->periodTime.kind = 1;
    PkbSceneChoice opening = choice(50, 51);
    opening.kind = 1;
    opening.sceneId = 4;
    EXPECT_FALSE(core->FilterSceneChoice(
        &opening, 50, 255, [](int32_t id, int32_t kind) { return id != 4 || kind != 1; }));
}

// The wipe-in kind by the class's weights and the start serial, its length, and the wipe-out
// kind by the serial mod 3.
TEST_F(ScenePlayback, PlaybackPicksItsWipesFromTheStartSerial) {
    PkbSceneChoice r;
    r.valid = 1;
    r.kind = 5;
    // Class 5 (set piece, no details): weights 4, 3, 2, 1.
    const struct {
        int32_t start, wipeIn, length, wipeOut;
    } cases[] = {{0, 0, 6, 0},  {3, 0, 6, 0},  {4, 1, 6, 1}, {7, 2, 4, 1},
                 {9, 3, 28, 0}, {10, 0, 6, 1}, {-3, 0, 6, 0}};
    for (const auto& c : cases) {
        r.startSerial = c.start;
        core->PrepareScenePlayback(r);
        EXPECT_EQ(core->wipeInKind, c.wipeIn) << c.start;
        EXPECT_EQ(core->wipeInLength, c.length) << c.start;
        EXPECT_EQ(core->wipeCounter, c.length) << c.start;
        EXPECT_EQ(core->wipeOutKind, c.wipeOut) << c.start;
        EXPECT_EQ(core->wipeOutLength, 6);
    }
    // A big chance (class 0: always kind 5, length 1) posts 20 then 1 while the serial's last
    // digit is below 9.
    r.kind = 15;
    r.bigChance = 1;
    r.startSerial = 8;
    core->PrepareScenePlayback(r);
    EXPECT_EQ(core->wipeInKind, 5);
    EXPECT_EQ(QueuedIds(), (std::vector<int32_t>{20, 1}));
}

// The bands of wipe-in kind 2 (L = 4) open to a half height of 16 pixels around y = 34 i + 17;
// the staggered bands open 3 frames apart; the grow and shrink rectangles; the fade's corners.
TEST_F(ScenePlayback, WipeQuadsFollowTheirTables) {
    PkbMatchCore::WipeQuad q[8];
    ASSERT_EQ(PkbMatchCore::WipeInQuads(2, 4, 0, q), 8);
    for (int32_t i = 0; i < 8; ++i) {
        EXPECT_EQ(q[i].y0, 34.0f * i + 1.0f) << i;
        EXPECT_EQ(q[i].y1, 34.0f * i + 33.0f) << i;
        EXPECT_EQ(q[i].v0, 17.0f * i);
        EXPECT_EQ(q[i].v1, 17.0f * (i + 1));
        EXPECT_EQ(q[i].x1, 480.0f);
    }
    ASSERT_EQ(PkbMatchCore::WipeInQuads(2, 4, 3, q), 8);
    EXPECT_EQ(q[0].y1 - q[0].y0, 8.0f);  // 4 x 1 either way
    // Staggered: at c = 22 (6 frames in) band 0 is open (e = 6), band 1 half (e = 3), band 2
    // shut.
    ASSERT_EQ(PkbMatchCore::WipeInQuads(3, 28, 22, q), 8);
    EXPECT_FLOAT_EQ(q[0].y1 - q[0].y0, 2 * 2.8333333f * 6);
    EXPECT_FLOAT_EQ(q[1].y1 - q[1].y0, 2 * 2.8333333f * 3);
    EXPECT_EQ(q[2].y1 - q[2].y0, 0.0f);
    // Grow at c = 3 of 6: half the screen's half size around the centre.
    ASSERT_EQ(PkbMatchCore::WipeInQuads(1, 6, 3, q), 1);
    EXPECT_EQ(q[0].x0, 120.0f);
    EXPECT_EQ(q[0].y1, 204.0f);
    // Fade at c = 2 of 6 (k = 85): alphas 255 - 170 plus 64, 128, 0, 64.
    ASSERT_EQ(PkbMatchCore::WipeInQuads(0, 6, 2, q), 1);
    const uint32_t alphas[4] = {149, 213, 85, 149};
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(q[0].colours[i] >> 24, alphas[i]) << i;
    EXPECT_EQ(PkbMatchCore::WipeInQuads(4, 1, 0, q), 0);
    EXPECT_EQ(PkbMatchCore::WipeInQuads(2, 4, 5, q), 0);  // past its length
    // Wipe-outs at c = 2 of 6: the shrink rectangle, its zoomed texture, the left wipe.
    ASSERT_EQ(PkbMatchCore::WipeOutQuads(0, 6, 2, q), 1);
    EXPECT_EQ(q[0].x0, 160.0f);
    EXPECT_EQ(q[0].x1, 320.0f);
    ASSERT_EQ(PkbMatchCore::WipeOutQuads(1, 6, 2, q), 1);
    EXPECT_EQ(q[0].u0, 80.5f);
    EXPECT_EQ(q[0].u1, 160.5f);
    ASSERT_EQ(PkbMatchCore::WipeOutQuads(2, 6, 3, q), 1);
    EXPECT_EQ(q[0].x1, 240.0f);
    EXPECT_EQ(q[0].u1, 120.0f);
}

// Command 21 (the user skips the scene) starts the wipe-out at once; the scene ends on the next
// call and the wipe-out counts down to the scene's close.
TEST_F(ScenePlayback, SkippingAPlayingSceneStartsTheWipeOut) {
    core->StartPresentation();
    PkbGmscHooks playing;
    playing.isFinished = [](PkbSceneContext&) { return 0; };
    PkbSetGmscHooks(playing);
    core->wipeOutLength = 6;
    EXPECT_EQ(core->PlayScene(), 0);
    EXPECT_EQ(core->wipeOutRunning, 0);
    core->command21 = 1;
    EXPECT_EQ(core->PlayScene(), 0);
    EXPECT_EQ(core->wipeCounter, 6);
    EXPECT_EQ(core->wipeOutRunning, 1);
    EXPECT_EQ(core->command21, 0);
    EXPECT_EQ(core->PlayScene(), 1);
    EXPECT_EQ(core->wipeOutRunning, 0);
    int32_t frames = 0;
    while (core->EndScene() == 0 && frames < 20)
        ++frames;
    EXPECT_EQ(frames, 6);
    EXPECT_EQ(core->wipeCounter, -1);
}

// The phases' scene states over the controller: the start asks it once to start the loaded
// scene and takes its first step, then counts the wipe-in (grow, L = 6) down with the scene
// held and reports it running on the 7th frame. The playing state steps the script 1, 3 or 5
// times a frame by the match speed, each step with a frame step; once the script has finished
// the wipe-out starts (stopping the scene), and the closing wipe of 6 frames closes it.
TEST_F(ScenePlayback, AChosenScenePlaysThroughTheSceneStatesAtTheMatchSpeed) {
    const struct { int32_t level, playFrames; } cases[] = {{0, 10}, {1, 4}, {2, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        SetLevel(c.level);
        core->StartPresentation();
        PkbSetGmscHooks(SteppingController::Hooks(SteppingController::Plain(10)));
        core->wipeInKind = 1;
        core->wipeInLength = core->wipeCounter = 6;
        core->wipeOutLength = 6;
        ASSERT_FALSE(core->BeginStoppageScene());
        EXPECT_EQ(SteppingController::starts, 1);
        EXPECT_EQ(SteppingController::taken, 1u);
        EXPECT_EQ(SteppingController::frameSteps, 1);
        EXPECT_EQ(core->wipeStarted, 1);
        EXPECT_EQ(core->scriptMarks[0], -1);
        int32_t frames = 1;
        for (; frames < 20 && !core->BeginStoppageScene(); ++frames) {
        }
        EXPECT_EQ(frames, 7);
        EXPECT_EQ(SteppingController::starts, 1);
        EXPECT_EQ(SteppingController::taken, 1u);  // held under the wipe-in
        EXPECT_EQ(core->wipeCounter, -1);
        EXPECT_EQ(core->sceneFlags[3], 1);
        frames = 0;
        for (; frames < 40 && !core->StepStoppageScene(); ++frames) {
        }
        EXPECT_EQ(frames, c.playFrames);
        EXPECT_EQ(SteppingController::taken, 10u);
        EXPECT_EQ(SteppingController::frameSteps, 10);
        EXPECT_EQ(SteppingController::stops, 1);
        EXPECT_EQ(core->wipeOutRunning, 0);
        EXPECT_EQ(core->wipeCounter, 6);
        frames = 0;
        while (!core->EndStoppageScene() && frames < 20)
            ++frames;
        EXPECT_EQ(frames, 6);
        EXPECT_EQ(core->wipeCounter, -1);
    }
}

// A new element clears the script marks and sets the element-start flag on its first step.
// While the scene control holds (mode 2) the script takes no step but the frame steps go on.
// A held play steps the scene once a frame.
TEST_F(ScenePlayback, ElementsHoldsAndAHeldPlayStepTheScript) {
    core->StartPresentation();
    std::vector<PkbSceneStep> steps = SteppingController::Plain(8);
    for (size_t i = 4; i < 8; ++i) {
        steps[i].element = 1;
        steps[i].elementStep = static_cast<int32_t>(i) - 4;
    }
    PkbSetGmscHooks(SteppingController::Hooks(steps));
    core->wipeCounter = 0;
    ASSERT_FALSE(core->StartScene());
    ASSERT_TRUE(core->StartScene());
    SetLevel(1);  // 3 steps a frame
    core->scriptMarks[3] = 5;
    ASSERT_FALSE(core->PlayScene());
    EXPECT_EQ(SteppingController::taken, 4u);
    EXPECT_EQ(core->scriptMarks[3], 5);  // still element 0
    EXPECT_EQ(core->sceneFlags[3], 0);
    Control()->SetMode(2);
    ASSERT_FALSE(core->PlayScene());
    EXPECT_EQ(SteppingController::taken, 4u);
    EXPECT_EQ(SteppingController::frameSteps, 1 + 3 + 3);
    Control()->LeaveMode(2);
    EXPECT_EQ(Control()->GetMode(), 0);
    core->StepPausedScene();
    EXPECT_EQ(SteppingController::taken, 5u);
    EXPECT_EQ(core->scriptMarks[3], -1);  // element 1 began
    EXPECT_EQ(core->sceneFlags[3], 1);
    ASSERT_FALSE(core->PlayScene());
    EXPECT_EQ(SteppingController::taken, 8u);
    EXPECT_EQ(core->sceneFlags[3], 0);
}

// The controller's frame step: while a scene plays the scene control leaves its hold mode;
// otherwise it enters it while the scene hold is set.
TEST_F(ScenePlayback, TheSceneControlHoldsWhileTheSceneHoldIsSet) {
    core->StartPresentation();
    PkbSetGmscHooks(SteppingController::Hooks(SteppingController::Plain(3)));
    core->UpdateSceneController();
    EXPECT_EQ(SteppingController::updates, 1);
    EXPECT_EQ(Control()->GetMode(), 0);
    core->sceneHold = 1;
    core->UpdateSceneController();
    EXPECT_EQ(Control()->GetMode(), 2);
    EXPECT_TRUE(Control()->IsRedrawRequested());
    SteppingController::playing = 1;
    core->UpdateSceneController();
    EXPECT_EQ(Control()->GetMode(), 0);
    EXPECT_EQ(SteppingController::taken, 0u);  // the frame step plays no script
}

// A scene the controller no longer holds when its start comes is not played: the start and the
// playing state are over at once. Without the controller's calls every state is over at once.
TEST_F(ScenePlayback, ASceneThatIsGoneEndsItsStatesAtOnce) {
    core->StartPresentation();
    PkbSetGmscHooks(SteppingController::Hooks(SteppingController::Plain(10)));
    SteppingController::loaded = 0;
    core->wipeCounter = 6;
    EXPECT_TRUE(core->BeginStoppageScene());
    EXPECT_EQ(SteppingController::starts, 0);
    EXPECT_EQ(core->wipeCounter, -1);
    EXPECT_FALSE(core->StepStoppageScene());  // the wipe-out starts
    EXPECT_TRUE(core->StepStoppageScene());
    PkbSetGmscHooks({});
    EXPECT_TRUE(core->BeginStoppageScene());
    EXPECT_TRUE(core->StepStoppageScene());
    EXPECT_TRUE(core->EndStoppageScene());
}

// The scene control's pass of the 3D scene has the controller link its scene, only with the
// presentation on and a controller there.
TEST_F(ScenePlayback, TheSceneControlPassHasTheControllerDrawItsScene) {
    static int32_t draws = 0;
    draws = 0;
    PkbGmscHooks h;
    h.draw = [](PkbSceneContext&) { ++draws; };
    PkbSetGmscHooks(h);
    core->StepSceneControl();
    EXPECT_EQ(draws, 0);
    core->StartPresentation();
    core->StepSceneControl();
    core->StepSceneControl();
    EXPECT_EQ(draws, 2);
    PkbSetGmscHooks({});
    core->StepSceneControl();
    EXPECT_EQ(draws, 2);
}

namespace {

// The playing scene's time and marks 5, 7 and 11 for the captions.
struct CaptionScene {
    static inline float time = 0.0f;
    static inline int32_t marks[3] = {-1, -1, -1};
    static PkbGmscHooks Hooks(int32_t m5, int32_t m7, int32_t m11) {
        PkbGmscHooks h = SteppingController::Hooks(SteppingController::Plain(1000));
        SteppingController::playing = 1;
        time = 0.0f;
        marks[0] = m5;
        marks[1] = m7;
        marks[2] = m11;
        h.sceneTime = [](PkbSceneContext&) { return time; };
        h.sceneCut = [](PkbSceneContext&, int32_t n) {
            return n == 5 ? marks[0] : n == 7 ? marks[1] : n == 11 ? marks[2] : -1;
        };
        return h;
    }
};

}  // namespace

// The captions of a playing scene come at its marks, once each: a goal scene shows 14 at mark
// 5 (15 for a big chance), every scene 17 at mark 7 (16 for scene id 25) and 22 at mark 11; a
// scene that does not end in a goal shows nothing at mark 5; unset marks show nothing.
TEST_F(ScenePlayback, CaptionsComeAtTheScriptsMarks) {
    struct Case {
        int32_t goal, bigChance, sceneId;
        int32_t marks[3];
        std::vector<int32_t> captions;  // in the order shown, one per frame of their marks
    };
    const Case cases[] = {
        {1, 0, 3, {10, 20, 30}, {14, 17, 22}},
        {1, 1, 25, {10, 20, -1}, {15, 16}},
        {0, 0, 3, {10, 20, 30}, {17, 22}},
        {1, 0, 3, {-1, -1, -1}, {}},
    };
    auto* hud = dynamic_cast<PkbMatchHud*>(system.GetComponent(PkbMatchHud::kId));
    ASSERT_NE(hud, nullptr);
    core->StartPresentation();
    for (const Case& k : cases) {
        PkbSetGmscHooks(CaptionScene::Hooks(k.marks[0], k.marks[1], k.marks[2]));
        PkbSceneChoice& r = *core->GetSceneChoice();
        r.valid = 1;
        r.goal = k.goal;
        r.bigChance = k.bigChance;
        r.sceneId = k.sceneId;
        core->scriptMarks[3] = -1;
        const int32_t before = hud->GetCaptionCount();
        std::vector<int32_t> shown;
        for (int32_t t = 0; t < 40; ++t) {
            CaptionScene::time = static_cast<float>(t);
            const int32_t count = hud->GetCaptionCount();
            ASSERT_EQ(core->PlayScene(), 0);
            if (hud->GetCaptionCount() != count)
                shown.push_back(hud->GetCaption());
        }
        EXPECT_EQ(shown, k.captions) << k.goal << " " << k.sceneId;
        EXPECT_EQ(hud->GetCaptionCount() - before, static_cast<int32_t>(k.captions.size()));
    }
}

namespace {

// The draw services' quads with their corner colours, and the texture selected for them.
struct DrawnQuads {
    static inline std::vector<std::vector<float>> quads;  // x0, y0, x1, y1, u0, v0, u1, v1
    static inline std::vector<std::vector<uint32_t>> colours;
    static inline const WqTextureTable* selected = nullptr;
    static inline int32_t selectedIndex = -1;
    static PkbDrawServices Services() {
        quads.clear();
        colours.clear();
        selected = nullptr;
        selectedIndex = -1;
        PkbDrawServices s;
        s.selectTexture = [](const WqTextureTable* set, int32_t index) {
            selected = set;
            selectedIndex = index;
        };
        s.drawTexturedQuadCorners = [](const uint32_t c[4], float x0, float y0, float x1, float y1,
                                       float u0, float v0, float u1, float v1, float) {
            // Back in texels of the 256 x 256 scene image.
            quads.push_back({x0, y0, x1, y1, u0 * 256, v0 * 256, u1 * 256, v1 * 256});
            colours.push_back({c[0], c[1], c[2], c[3]});
        };
        s.textureSize = [](const WqTextureTable* set, int32_t, int32_t* width, int32_t* height) {
            *width = 256;
            *height = 256;
            return set != nullptr ? 1 : 0;
        };
        return s;
    }
};

const auto* const kSceneImage = reinterpret_cast<const WqTextureTable*>(0x4000);

}  // namespace

// The draw pass's wipes draw the controller's scene image: the wipe-in only once its scene has
// started, the bands (kind 2, L = 4) at their rows, the fade (kind 0, L = 6, c = 2) white with
// alpha 255 - 2 x 85 plus 64, 128, 0 and 64 at its corners; the wipe-out (shrink, c = 3) while
// it counts. Without an image nothing is drawn; while a wipe-in waits for its start the scene
// is not drawn either.
TEST_F(ScenePlayback, TheDrawPassesWipesDrawTheScenesImage) {
    core->StartPresentation();
    PkbGmscHooks h = SteppingController::Hooks(SteppingController::Plain(3));
    static int32_t sceneDraws = 0;
    sceneDraws = 0;
    h.draw = [](PkbSceneContext&) { ++sceneDraws; };
    PkbSetGmscHooks(h);
    const PkbDrawServices services = DrawnQuads::Services();
    PkbSetDrawServices(&services);
    core->wipeInKind = 2;
    core->wipeInLength = 4;
    core->wipeCounter = 4;
    core->wipeStarted = 0;
    core->DrawWipeIn();
    core->StepSceneControl();
    EXPECT_TRUE(DrawnQuads::quads.empty());
    EXPECT_EQ(sceneDraws, 0);
    core->wipeStarted = 1;
    core->wipeCounter = 0;
    core->DrawWipeIn();  // no image: said once, nothing drawn
    EXPECT_TRUE(DrawnQuads::quads.empty());
    core->StepSceneControl();
    EXPECT_EQ(sceneDraws, 1);

    h.sceneImage = [](PkbSceneContext&, const WqTextureTable** set, int32_t* index) {
        *set = kSceneImage;
        *index = 0;
        return 1;
    };
    PkbSetGmscHooks(h);
    core->DrawWipeIn();
    EXPECT_EQ(DrawnQuads::selected, kSceneImage);
    EXPECT_EQ(DrawnQuads::selectedIndex, 0);
    ASSERT_EQ(DrawnQuads::quads.size(), 8u);
    EXPECT_EQ(DrawnQuads::quads[3], (std::vector<float>{0, 103, 480, 135, 0, 51, 240, 68}));

    DrawnQuads::quads.clear();
    DrawnQuads::colours.clear();
    core->wipeInKind = 0;
    core->wipeInLength = 6;
    core->wipeCounter = 2;
    core->DrawWipeIn();
    ASSERT_EQ(DrawnQuads::colours.size(), 1u);
    EXPECT_EQ(DrawnQuads::colours[0],
              (std::vector<uint32_t>{0x95ffffffu, 0xd5ffffffu, 0x55ffffffu, 0x95ffffffu}));

    DrawnQuads::quads.clear();
    core->wipeOutKind = 0;
    core->wipeOutLength = 6;
    core->wipeCounter = -1;
    core->DrawWipeOut();
    EXPECT_TRUE(DrawnQuads::quads.empty());
    core->wipeCounter = 3;
    core->DrawWipeOut();
    ASSERT_EQ(DrawnQuads::quads.size(), 1u);
    EXPECT_EQ(DrawnQuads::quads[0], (std::vector<float>{120, 68, 360, 204, 0, 0, 240, 136}));
    PkbSetDrawServices(nullptr);
}
