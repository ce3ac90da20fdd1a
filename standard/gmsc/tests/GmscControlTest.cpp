// The scene controller over real graphic and scene resources: file 84, file 86 and the scene
// archive handed over as the disc would, scene requests loaded into the banks, played to their
// end and chained, their events collected, suspension and player changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "standard/app/DecompressWorker.h"
#include "standard/gmsc/BallModels.h"
#include "standard/gmsc/CutInPicture.h"
#include "standard/gmsc/GmscControl.h"
#include "standard/gmsc/GmscGraphicResource.h"
#include "standard/gmsc/GmscSceneResource.h"
#include "standard/gmsc/SceneDrawables.h"
#include "standard/gmsc/SceneProp.h"
#include "standard/gmsc/ScreenQuad.h"
#include "standard/gmsc/StadiumObject.h"
#include "standard/gmsc/gmmsg.h"
#include "standard/gmsc/gmsc_ai_task.h"
#include "standard/gmsc/gmsc_engine.h"
#include "standard/gmsc/gmsc_main.h"
#include "standard/gmsc/gmsc_placement.h"
#include "standard/gmsc/lib_ball.h"
#include "standard/gmsc/lib_camera.h"
#include "standard/gmsc/tests/SceneMatchRig.h"
#include "standard/gmsc/tests/SceneViewFrame.h"
#include "standard/human3d/GoalNet.h"
#include "standard/human3d/HumanFigure.h"
#include "standard/human3d/MatchEffectResource.h"
#include "standard/human3d/ModelFile.h"
#include "standard/human3d/StadiumModel.h"
#include "standard/human3d/tests/SampleLineups.h"
#include "standard/human3d/tests/StadiumArchives.h"
#include "standard/sys/FileArchive.h"
#include "standard/ui/SceneObject.h"
#include "standard/ui/ScreenFrameworkServices.h"
#include "standard/wq/tests/PixelCheck.h"
#include "tools/stdfixtures/AppearanceFixtures.h"
#include "tools/stdfixtures/ImageArchiveFixtures.h"
#include "tools/stdfixtures/ModelFixtures.h"
#include "tools/stdfixtures/NenpyouFixtures.h"
#include "tools/stdfixtures/SceneFixtures.h"
#include "tools/stdfixtures/SceneResourceFixtures.h"
#include "tools/stdfixtures/StadiumFixtures.h"

namespace {

using stdfix::Bytes;

// A scene whose object channel counts the play record's frame up to its end frame; its cues
// at scene times 6 (kind 4), 10 (kind 6) and 12 (kind 16) report events 24, 6 and 8, the one at
// 8 (kind 2) sets an effect cue of value 3, its next cut comes at 20 (kind 18), and its human
// channel fades out after a wait (event 4).
Bytes CountingScene(const std::string& human = "WAIT 6 FADEOUT END",
                    const std::string& object = "FRAMEINIT FRAMEADD END",
                    const std::vector<std::string>& more = {}) {
    stdfix::SceneDesc scene;
    scene.object = {stdfix::sceneScript(stdfix::ScriptKind::Object, object)};
    // Further object channels, each on a node of its own.
    for (const std::string& text : more) {
        scene.object.push_back(stdfix::sceneScript(stdfix::ScriptKind::Object, text));
    }
    scene.human = {stdfix::sceneScript(stdfix::ScriptKind::Human, human)};
    scene.nodes.resize(scene.object.size());
    // The other seven human channels end at once.
    for (int32_t c = 1; c < 8; ++c) {
        scene.human.push_back(stdfix::sceneScript(stdfix::ScriptKind::Human, "END"));
        scene.nodes[0].human[c] = c;
    }
    stdfix::SceneImageDesc image;
    image.scenes = {scene};
    const Bytes cues = stdfix::sceneCueList(
        {{0, 0, 0}, {4, 6, 0}, {2, 8, 0}, {6, 10, 0}, {16, 12, 0}, {18, 20, 0}});
    return stdfix::sceneMember(cues, stdfix::sceneImage(image));
}

constexpr int32_t kPlacementFrames = 30;
constexpr int32_t kMotionFrames = 6;

class Controller : public ::testing::Test, protected SceneMatchRig {
  protected:
    // Submits a one-scene request of kind 2, the event scene, for side 1.
    int SubmitEventScene() {
        int32_t a[gmsc_main::kBlockAWords];
        int32_t b[gmsc_main::kBlockBWords];
        gmsc_clear_request(a, b);
        a[0] = b[0] = 1;
        a[1] = 2;
        a[2] = 0;
        b[1] = 2;
        b[3] = 1;  // side
        return gmsc_submit_scene_request(&c_, nullptr, a, b);
    }
    void SetUp() override {
        StartFiles();
        GmscSetDecompressHooks(InflateHooks());
        // Scenes 0 and 1 count, scene 2 is no scene data image; member 4 the override pack.
        scenes_ = stdfix::sceneArchive(
            {CountingScene(), CountingScene(),
             stdfix::sceneMember(stdfix::sceneCueList({{0, 0, 0}}), Bytes(64, 0xee))},
            {stdfix::gzip(stdfix::sampleOverridePack())});
        stdfix::ScnbDesc motion;
        motion.word2 = kMotionFrames;
        files_ = stdfix::sceneGraphicFiles(scenes_, {4, 4, 4},
                                           {stdfix::scenePack(stdfix::scnbBinary(motion), {})});
    }
    void TearDown() override {
        Unmake();
        GmscSetDecompressHooks(GmscDecompressHooks{});
        StopFiles();
    }

    // The rig's set-up steps, failing the test with the step that failed.
    void Make(bool table = true) { ASSERT_TRUE(SceneMatchRig::Make(table)) << failure_; }
    void MakeReady() { ASSERT_TRUE(SceneMatchRig::MakeReady()) << failure_; }
    void Request(const std::vector<int32_t>& ids, std::array<int32_t, 2> mirror = {0, 0}) {
        ASSERT_TRUE(SceneMatchRig::Request(ids, mirror)) << failure_;
    }

    // One frame as the match engine runs it (the rig's), with what it reports kept.
    void Frame(int32_t withheld = -1) {
        int32_t codes[4];
        const int32_t n = EngineFrame(codes, withheld);
        for (int32_t i = 0; i < n; ++i) {
            events_.push_back({codes[i], gmsc_scene_time(&c_)});
        }
        if (gmsc_is_playing(&c_) != 0) {
            Seen seen;
            seen.time = gmsc_scene_time(&c_);
            seen.cue = gmsc_scene_cue(&c_, &seen.value);
            seen.cutTime = gmsc_scene_cut_time(&c_, 4);
            seen_.push_back(seen);
        }
    }
    int32_t PlayUntilFinished(int32_t frames = 60) {
        int32_t f = 0;
        while (gmsc_is_finished(&c_) == 0 && f < frames) {
            Frame();
            ++f;
        }
        return f;
    }

    // Scene 0 plays a ball flight from the script point (10, 1.3, 5) to (40, 1.3, 5) in 8 frames.
    void UseBallFlightScene() {
        scenes_ = stdfix::sceneArchive(
            {CountingScene("WAIT 6 FADEOUT END",
                           "BALLP2P 0xFFFFFFFF 10.0 1.3 5.0 40.0 1.3 5.0 8.0 0 0.0 0.25 "
                           "0x00000000 0x00000000 1 BALLMOVE END"),
             CountingScene(),
             stdfix::sceneMember(stdfix::sceneCueList({{0, 0, 0}}), Bytes(64, 0xee))},
            {stdfix::gzip(stdfix::sampleOverridePack())});
        files_ = stdfix::sceneGraphicFiles(scenes_, {4, 4, 4}, {});
    }

    // The sample stadium model, loaded over the stadium services (started here); null if it
    // does not load.
    StadiumModel* LoadSampleStadium() {
        StartStadiumServices();
        return LoadStadium();
    }

    // How far the goal net's farthest vertex lies from rest.
    float NetGive() const {
        float most = 0.0f;
        for (int32_t i = 0; i < GoalNet::kVertices; ++i) {
            const GoalNetVertex& v = s_->Net().Vertex(i);
            const float dx = v.ref[0][0] - v.rest[0];
            const float dy = v.ref[0][1] - v.rest[1];
            const float dz = v.ref[0][2] - v.rest[2];
            most = std::max(most, std::sqrt(dx * dx + dy * dy + dz * dz));
        }
        return most;
    }

    struct Event {
        int32_t code;
        float time;
    };
    // What the engine reads of the playing scene in a frame.
    struct Seen {
        float time = 0.0f;
        int32_t cue = -1;
        float value = 0.0f;
        int32_t cutTime = -1;
    };
    std::vector<Seen> seen_;
    std::vector<Event> events_;
};

}  // namespace

// Created, the controller waits in state 1 for file 84; once it is in, the placement table and
// the game-AI rows come from it and the controller waits for its graphics in state 2. Destroy
// lets the scene system go.
TEST_F(Controller, CreateWaitsForTheSceneTableThenTheGraphics) {
    Make(false);
    EXPECT_EQ(c_.state, 1);
    for (int32_t i = 0; i < 3; ++i) {
        c_.Update();
    }
    EXPECT_EQ(c_.state, 1);
    EXPECT_EQ(gmsc_scene_system_ready(&c_), 0);
    ASSERT_EQ(Deliver(84, stdfix::sceneTableFile()), 1);
    c_.Update();
    EXPECT_EQ(c_.state, 2);
    EXPECT_EQ(gmsc_scene_system_ready(&c_), 1);
    EXPECT_EQ(gmsc_is_ready(&c_), 0);
    EXPECT_EQ(c_.frameCount, 4);
    c_.Destroy();
    made_ = false;
    EXPECT_EQ(gmsc_placement_has_table(), 0);
    EXPECT_EQ(c_.state, 0);
}

// A one-scene request: the scene loads into bank 0 (its scene and its override images), plays
// from frame 0 to its end frame at two script steps a frame, reports its timed event and its
// cue events in order as it passes them, and ends finished with the slot kept loaded until the
// request is cleared.
TEST_F(Controller, OneSceneRequestPlaysToItsEndAndKeepsItsSlot) {
    MakeReady();
    Request({0});
    EXPECT_EQ(gmsc_can_accept_scene(&c_), 0);
    const int32_t frames = PlayUntilFinished();
    EXPECT_EQ(gmsc_is_finished(&c_), 1);
    EXPECT_EQ(gmsc_is_playing(&c_), 1);
    EXPECT_LT(frames, 30);
    const int32_t* r = c_.records[0];
    EXPECT_EQ(r[0], 0);  // bank
    EXPECT_EQ(r[1], 1);  // loaded
    EXPECT_EQ(r[2], 1);  // kind
    EXPECT_GE(gmsc_scene_time(&c_), static_cast<float>(kPlacementFrames));
    EXPECT_EQ(s_->IsSceneLoaded(0), 1);
    EXPECT_EQ(g_->IsSlotReady(0), 1);
    // The cue frames read from the cue list.
    EXPECT_EQ(gmsc_scene_cut(&c_, 4), 6);
    EXPECT_EQ(gmsc_scene_cut(&c_, 6), 10);
    EXPECT_EQ(gmsc_scene_cut(&c_, 5), -1);
    ASSERT_EQ(events_.size(), 4u);
    const int32_t codes[4] = {4, 24, 6, 8};
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(events_[i].code, codes[i]) << i;
    }
    // Each cue event comes in the frame whose scene time first passes its cue.
    EXPECT_GE(events_[1].time, 6.0f);
    EXPECT_LT(events_[1].time, 8.0f);
    EXPECT_GE(events_[2].time, 10.0f);
    EXPECT_LT(events_[2].time, 12.0f);
    EXPECT_GE(events_[3].time, 12.0f);
    EXPECT_LT(events_[3].time, 14.0f);
    // The timed event of a frame comes before its cue events.
    EXPECT_LE(events_[0].time, events_[1].time);
    // The effect cues come in the frame that passes them (cue 4: kind 5; cue 2: value 3); the
    // cut time is off until the entry's word 35 enables it.
    int32_t cueFrames = 0;
    for (const Seen& f : seen_) {
        EXPECT_EQ(f.cutTime, -1);
        if (f.cue >= 0) {
            ++cueFrames;
            EXPECT_TRUE(f.cue == 6 || f.cue == 8) << f.cue;
            EXPECT_GE(f.time, static_cast<float>(f.cue));
            EXPECT_LT(f.time, static_cast<float>(f.cue) + 2.0f);
            EXPECT_EQ(f.value, f.cue == 8 ? 3.0f : 0.0f);
        }
    }
    EXPECT_EQ(cueFrames, 2);
    // Further frames leave the finished scene alone.
    const float end = gmsc_scene_time(&c_);
    Frame();
    EXPECT_EQ(gmsc_scene_time(&c_), end);
    gmsc_stop_scenes(&c_);
    gmsc_clear_scenes(&c_);
    EXPECT_EQ(c_.records[0][0], -1);
    EXPECT_EQ(s_->IsSceneRequested(0), 0);
    EXPECT_EQ(g_->IsSlotRequested(0), 0);
    EXPECT_EQ(gmsc_can_accept_scene(&c_), 1);
}

// Two scenes: the second loads into bank 1 while the first plays. Withheld, it keeps the first
// on its last frame (still loaded, time unchanged); once in, the first is let go and the second
// plays from its start to the end of the request.
TEST_F(Controller, FirstSceneHoldsItsLastFrameWhileTheSecondLoads) {
    MakeReady();
    Request({0, 1});
    // Scene 1 is archive member 2.
    int32_t f = 0;
    for (; f < 40 && !(gmsc_is_playing(&c_) != 0 && gmsc_scene_time(&c_) >= kPlacementFrames);
         ++f) {
        Frame(2);
    }
    ASSERT_LT(f, 40);
    for (int32_t i = 0; i < 3; ++i) {
        Frame(2);
    }
    const float held = gmsc_scene_time(&c_);
    EXPECT_EQ(c_.current, 0);
    EXPECT_EQ(gmsc_is_finished(&c_), 0);
    EXPECT_EQ(c_.records[0][1], 1);
    EXPECT_EQ(c_.records[1][1], 0);
    EXPECT_EQ(c_.records[1][0], 1);  // bank 1 taken
    Frame(2);
    EXPECT_EQ(gmsc_scene_time(&c_), held);
    Frame();  // scene 1 arrives
    for (int32_t i = 0; i < 3 && c_.current == 0; ++i) {
        Frame();
    }
    EXPECT_EQ(c_.current, 1);
    EXPECT_EQ(c_.records[0][0], -1);
    EXPECT_EQ(s_->IsSceneRequested(0), 0);
    EXPECT_LT(gmsc_scene_time(&c_), 8.0f);
    PlayUntilFinished();
    EXPECT_EQ(gmsc_is_finished(&c_), 1);
    EXPECT_EQ(c_.records[1][1], 1);
    EXPECT_GE(gmsc_scene_time(&c_), static_cast<float>(kPlacementFrames));
}

// An event scene: its motion pack (file 87) loads into a bank; its time runs at the frames per
// tick until the motion's length, marking the event's side.
TEST_F(Controller, EventScenePlaysItsMotionToItsLength) {
    MakeReady();
    // An earlier scene's grid origin and mirroring: the event scene, with no placement, plays
    // from the unmirrored origin instead.
    for (int32_t w :
         {gmsc_play::kCells, gmsc_play::kCells + 1, gmsc_play::kDirection, gmsc_play::kSide}) {
        c_.playRecords->words[w] = 1;
    }
    ASSERT_EQ(SubmitEventScene(), 1);
    std::vector<float> times;
    for (int32_t f = 0; f < 20 && gmsc_is_finished(&c_) == 0; ++f) {
        Frame();
        if (gmsc_is_playing(&c_) != 0) {
            times.push_back(gmsc_scene_time(&c_));
        }
    }
    EXPECT_EQ(gmsc_is_finished(&c_), 1);
    EXPECT_EQ(times, (std::vector<float>{2.0f, 4.0f, 6.0f}));
    for (int32_t w :
         {gmsc_play::kCells, gmsc_play::kCells + 1, gmsc_play::kDirection, gmsc_play::kSide}) {
        EXPECT_EQ(c_.playRecords->words[w], 0) << w;
    }
    EXPECT_EQ(c_.records[0][172], 0);
    EXPECT_EQ(c_.records[0][173], 1);
    int32_t codes[4];
    EXPECT_EQ(c_.CollectSceneEvents(codes), 0);  // event scenes report none
}

// An event scene with object items binds the prop from the first that names a model as it
// starts, steps it at the scene's looping time while it plays and lets it go with the slot.
TEST_F(Controller, AnEventScenesPropPlaysWithItsSlot) {
    StartStadiumServices();
    MakeReady();
    ASSERT_EQ(Deliver(85, stdfix::sceneBallModelSet()), 1);
    c_.Update();
    ResourceSetModel models[2];
    ASSERT_EQ(g_->GetStadiumRecords(models), 1);
    ASSERT_EQ(SubmitEventScene(), 1);
    for (int32_t f = 0; f < 20 && gmsc_is_scene_loaded(&c_) == 0; ++f) {
        Frame();
    }
    ASSERT_EQ(gmsc_is_scene_loaded(&c_), 1);
    ASSERT_EQ(gmsc_is_playing(&c_), 0);
    // {model, actor}, then the point 0, 10, 300.
    Bytes items(48, 0);
    const int16_t first[2] = {-1, 2};
    const int16_t second[2] = {1, 3};
    const float at[3] = {0.0f, 10.0f, 300.0f};
    std::memcpy(&items[0], first, 4);
    std::memcpy(&items[24], second, 4);
    std::memcpy(&items[28], at, 12);
    c_.slots[0].propItems = items.data();
    c_.slots[0].propItemBytes = 48;
    c_.slots[0].propModels = models;
    c_.slots[0].propModelCount = 2;
    const float length = 100.0f;
    std::memcpy(&c_.records[0][gmsc_main::kTimerLength], &length, 4);
    Frame();
    ASSERT_EQ(gmsc_is_playing(&c_), 1);
    ASSERT_EQ(c_.sceneProp->Bound(), 1);
    EXPECT_FLOAT_EQ(c_.sceneProp->Local().m[14], 6.0f);
    Frame();
    float timer = 0.0f;
    std::memcpy(&timer, &c_.records[0][gmsc_main::kTimer], 4);
    EXPECT_GT(timer, 0.0f);
    EXPECT_EQ(c_.sceneProp->Time(), timer);
    for (int32_t f = 0; f < 20 && gmsc_is_finished(&c_) == 0; ++f) {
        Frame();
    }
    ASSERT_EQ(gmsc_is_finished(&c_), 1);
    EXPECT_EQ(c_.sceneProp->Bound(), 1);  // the slot stays loaded
    gmsc_clear_scenes(&c_);
    EXPECT_EQ(c_.sceneProp->Bound(), 0);
    StopStadiumServices();
}

// A scene that cannot be loaded is refused with its log line; the request ends before it:
// alone it ends the request at once, after a good scene that one still plays.
TEST_F(Controller, BadScenesAreRefusedWithTheirLogLines) {
    struct Case {
        std::vector<int32_t> ids;
        const char* line;
        int32_t playable;
    };
    const Case cases[] = {
        {{7}, "a scene outside the archive was asked for", 0},
        {{0, 2}, "a scene's data image does not parse; not loaded", 1},
    };
    MakeReady();
    std::string all;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.line);
        testing::internal::CaptureStderr();
        Request(k.ids);
        PlayUntilFinished();
        const std::string err = testing::internal::GetCapturedStderr();
        all += err;
        EXPECT_NE(err.find(k.line), std::string::npos) << err;
        EXPECT_EQ(gmsc_is_finished(&c_), 1);
        EXPECT_EQ(gmsc_request_count(&c_), k.playable);
        EXPECT_EQ(gmsc_is_playing(&c_), k.playable);
        gmsc_stop_scenes(&c_);
        gmsc_clear_scenes(&c_);
        EXPECT_EQ(gmsc_free_slot_resource(&c_), 0);
        EXPECT_EQ(s_->IsSceneRequested(1), 0);
        EXPECT_EQ(g_->IsSlotRequested(1), 0);
    }
    // The controller's own line, once.
    const std::string line = "a requested scene cannot be loaded; the request ends before it";
    const size_t at = all.find(line);
    EXPECT_NE(at, std::string::npos) << all;
    EXPECT_EQ(all.find(line, at + 1), std::string::npos);
}

// Suspension: the scene table goes (refused while a scene holds a bank), the controller waits
// in state 5 with the state to resume; reopened, it resumes through state 6 once file 84 is in
// again and plays the next request on the same clock.
TEST_F(Controller, SuspendAndResumeKeepTheClock) {
    MakeReady();
    GmscClock* clock = c_.sceneTable;
    Request({0});
    Frame();
    EXPECT_EQ(gmsc_suspend_scene_table(&c_), 0);
    PlayUntilFinished();
    gmsc_stop_scenes(&c_);
    gmsc_clear_scenes(&c_);
    ASSERT_EQ(gmsc_suspend_scene_table(&c_), 1);
    EXPECT_EQ(c_.state, 5);
    EXPECT_EQ(c_.resumeState, 3);
    EXPECT_EQ(gmsc_scene_system_ready(&c_), 0);
    const int32_t frames = c_.frameCount;
    Frame();
    EXPECT_EQ(c_.state, 5);
    EXPECT_EQ(c_.resumeState, 3);
    EXPECT_EQ(c_.frameCount, frames + 1);
    EXPECT_EQ(gmsc_resume_scene_table(&c_), 1);
    EXPECT_EQ(c_.state, 6);
    Frame();
    EXPECT_EQ(c_.state, 6);
    ASSERT_EQ(Deliver(84, stdfix::sceneTableFile()), 1);
    Frame();
    EXPECT_EQ(c_.state, 3);
    EXPECT_EQ(gmsc_scene_system_ready(&c_), 1);
    EXPECT_EQ(c_.sceneTable, clock);
    EXPECT_EQ(clock->framesPerTick, 2);
    events_.clear();
    Request({1});
    PlayUntilFinished();
    EXPECT_EQ(gmsc_is_finished(&c_), 1);
    EXPECT_EQ(events_.size(), 4u);
}

// The image buffers given back in a suspension (refused while a scene's images are requested,
// nothing to do when none are held): the poll takes them again and moves to the resume state,
// which comes back to ready; with them in place it answers 1 at once.
TEST_F(Controller, PollResumeTakesTheImageBuffersBack) {
    MakeReady();
    c_.Update();  // the buffers are taken in the ready frames
    EXPECT_EQ(c_.PollResume(), 1);
    EXPECT_EQ(c_.state, 3);
    Request({0});
    Frame();
    EXPECT_EQ(gmsc_suspend_graphics(&c_), 0);
    EXPECT_EQ(c_.state, 3);
    EXPECT_EQ(g_->ImageBuffersAllocated(), 1);
    PlayUntilFinished();
    gmsc_stop_scenes(&c_);
    gmsc_clear_scenes(&c_);
    ASSERT_EQ(gmsc_suspend_graphics(&c_), 1);
    EXPECT_EQ(c_.state, 5);
    EXPECT_EQ(c_.resumeState, 3);
    EXPECT_EQ(g_->ImageBuffersAllocated(), 0);
    // The capture textures went, and the quads and the cut-in picture let go of them.
    EXPECT_EQ(g_->CaptureTexturesCreated(), 0);
    for (int32_t n = 0; n < 8; ++n) {
        EXPECT_EQ(gmsc_screen_quad(&c_, n)->Bound(), 0) << n;
    }
    EXPECT_EQ(c_.cutInPicture->Bound(), 0);
    EXPECT_EQ(gmsc_suspend_graphics(&c_), 1);
    EXPECT_EQ(c_.resumeState, 3);
    EXPECT_EQ(c_.PollResume(), 1);
    EXPECT_EQ(g_->ImageBuffersAllocated(), 1);
    ASSERT_EQ(g_->CaptureTexturesCreated(), 1);
    for (int32_t n = 0; n < 8; ++n) {
        EXPECT_EQ(gmsc_screen_quad(&c_, n)->Bound(), 1) << n;
        EXPECT_EQ(gmsc_screen_quad(&c_, n)->Binding().texture, g_->GetCaptureTable(0)) << n;
    }
    EXPECT_EQ(c_.cutInPicture->Drawable().Texture(), g_->GetCaptureTable(1));
    EXPECT_EQ(c_.state, 6);
    Frame();
    EXPECT_EQ(c_.state, 3);
    ASSERT_EQ(g_->ReleaseImageBuffers(0), 1);
    c_.state = 5;
    c_.resumeState = 4;
    EXPECT_EQ(c_.PollResume(), 1);
    EXPECT_EQ(c_.state, 8);
}

// Player changes wait for the scene request to end; then invalid entries are dropped, bench
// swaps queue no rebind, on-pitch swaps queue one rebind per human and move to state 4, which
// the next frame ends; a substitution the human set refuses stays queued.
TEST_F(Controller, PlayerChangesWaitForTheRequestAndQueueRebinds) {
    MakeReady();
    Request({0});
    c_.swaps[0][0] = 0;
    c_.swaps[0][1] = 2;
    c_.swaps[0][2] = 5;
    c_.swapCount = 1;
    PlayUntilFinished();
    EXPECT_EQ(c_.swapCount, 1);
    EXPECT_EQ(c_.state, 3);
    gmsc_stop_scenes(&c_);
    gmsc_clear_scenes(&c_);
    // {0, 2, 5}: members 2 and 5 of side 0 stand on the pitch (humans 2 and 5). The frame
    // queues their rebinds and, with no model still loading, rebinds them at once.
    c_.ApplyPlayerChanges();
    EXPECT_EQ(c_.swapCount, 0);
    EXPECT_EQ(c_.state, 4);
    ASSERT_EQ(c_.rebindCount, 2);
    EXPECT_EQ(c_.rebinds[0][0], 2);
    EXPECT_EQ(c_.rebinds[1][0], 5);
    EXPECT_EQ(c_.rebinds[1][2], 5);
    c_.Update();
    EXPECT_EQ(c_.state, 3);
    EXPECT_EQ(c_.rebindCount, 0);

    struct Case {
        int32_t side, a, b;
        int32_t rebinds;
    };
    const Case swaps[] = {
        {2, 1, 3, 0},    // no such side
        {0, 1, 23, 0},   // member outside 0..22
        {1, 1, 3, 0},    // side 1's ids are 5 and up
        {0, 12, 14, 0},  // two bench members
        {1, 6, 17, 1},   // one on the pitch (human 12), one on the bench
    };
    for (const Case& k : swaps) {
        SCOPED_TRACE(k.b);
        c_.state = 3;
        c_.swaps[0][0] = k.side;
        c_.swaps[0][1] = k.a;
        c_.swaps[0][2] = k.b;
        c_.swapCount = 1;
        c_.ApplyPlayerChanges();
        EXPECT_EQ(c_.swapCount, 0);
        EXPECT_EQ(c_.rebindCount, k.rebinds);
        EXPECT_EQ(c_.state, k.rebinds > 0 ? 4 : 3);
        if (k.rebinds > 0) {
            EXPECT_EQ(c_.rebinds[0][0], 12);
            EXPECT_EQ(c_.rebinds[0][2], 1);
        }
        c_.rebindCount = 0;
    }
    // The human set has no models to exchange: the substitution stays for a later frame.
    c_.state = 3;
    ASSERT_EQ(gmsc_queue_substitution(&c_, 0, 3, 12), 1);
    c_.Update();
    EXPECT_EQ(c_.substitutionCount, 1);
    EXPECT_EQ(teams_[0].lineup[3], 3);
    EXPECT_EQ(c_.state, 3);
}

// The cut-in window places the scene view: a window that counts spans the screen's width at
// its own height; one outside the screen is clamped; an empty one is used only the first time
// after the resources came, as the cut-in picture's 210 x 100 at (0, 0), and shows nothing
// without the cut-in picture.
TEST_F(Controller, CutInWindowPlacesTheSceneView) {
    MakeReady();
    Request({0});
    for (int32_t f = 0; f < 10 && gmsc_is_scene_loaded(&c_) == 0; ++f) {
        Frame();
    }
    ASSERT_EQ(gmsc_is_scene_loaded(&c_), 1);
    const int32_t none[4] = {0, 0, 0, 0};
    const int32_t window[4] = {100, 200, 60, 100};
    c_.SetCutInWindow(window);
    EXPECT_EQ(c_.view.refreshed, 0);  // no window human bound
    c_.windowHuman.bound = 1;
    CutInPicture* picture = c_.cutInPicture;
    c_.cutInPicture = nullptr;
    c_.SetCutInWindow(none);
    EXPECT_EQ(c_.firstWindow, 0);
    EXPECT_EQ(c_.view.refreshed, 0);
    c_.cutInPicture = picture;
    c_.firstWindow = 1;
    c_.SetCutInWindow(none);
    EXPECT_EQ(c_.firstWindow, 0);
    EXPECT_EQ(c_.view.refreshed, 1);
    const int32_t first[2][4] = {{105, 50, 210, 100}, {0, 0, 210, 100}};
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(c_.view.viewport[i], first[0][i]) << i;
        EXPECT_EQ(c_.view.scissor[i], first[1][i]) << i;
    }
    c_.view.refreshed = 0;
    c_.SetCutInWindow(none);  // only the first time
    EXPECT_EQ(c_.view.refreshed, 0);
    c_.SetCutInWindow(window);
    EXPECT_EQ(c_.view.refreshed, 1);
    const int32_t viewport[4] = {240, 236, 480, 72};
    const int32_t scissor[4] = {100, 200, 160, 272};
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(c_.view.viewport[i], viewport[i]) << i;
        EXPECT_EQ(c_.view.scissor[i], scissor[i]) << i;
    }
    const int32_t off[4] = {500, 10, 30, 30};
    c_.view.refreshed = 0;
    c_.SetCutInWindow(off);
    EXPECT_EQ(c_.view.refreshed, 0);
}

// A slot's cast: a scene cast's role slots name line-up positions (255 nobody), an event cast's
// actors are the line-up positions themselves (an empty one nobody), 36 is the referee; the
// other indexes name nobody.
TEST_F(Controller, ActorsOfSceneAndEventCasts) {
    MakeReady();
    int32_t* scene = c_.requestB + 1;
    scene[0] = 1;
    auto* roles = reinterpret_cast<uint8_t*>(scene + 4);
    roles[0] = 3;
    roles[8] = 10;
    roles[9] = 11;
    c_.requestB[1 + 36] = 2;
    teams_[1].lineup[4] = -1;
    struct Case {
        int32_t slot, k, human;  // human -1: nobody
    };
    const Case cases[] = {
        {0, 0, 3},   {0, 1, -1},  {0, 18, 21}, {0, 19, -1}, {0, 8, -1},
        {0, 26, -1}, {0, 36, 22}, {1, 10, 10}, {1, 11, -1}, {1, 22, -1},
        {1, 23, 16}, {1, 29, -1}, {1, 36, 22}, {4, 0, -1},  {-1, 36, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.slot << " " << k.k);
        EXPECT_EQ(gmsc_scene_human_of_slot(&c_, k.slot, k.k), k.human);
    }
}

// A started scene's cast: the play record's actor table gives group 0 the acting side's role
// slots and group 1 the other side's, as many as the placement's counts; a named actor gets the
// role slot holding its position. A scene kind that leaves a side's last role to the script
// (kind 30 the acting side's, kind 21 the other side's) gives that role actor 36.
TEST_F(Controller, StartedSceneFillsTheScriptsActorTable) {
    struct Case {
        int32_t kind;
        int32_t group0[2], group1[1];
    };
    const Case cases[] = {{1, {18, 19}, {0}}, {30, {18, 36}, {0}}, {21, {18, 19}, {36}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.kind);
        stdfix::PlacementDesc p;
        p.frames = kPlacementFrames;
        p.kind = k.kind;
        p.side0 = {{0, 0, 1, 1}, {2, 2, 3, 3}};
        p.side1 = {{0, 0, 1, 1}};
        table_ =
            stdfix::alignedPack({stdfix::sceneRowTable({{1, 0, 0}}), stdfix::placementTable({p})});
        MakeReady();
        Request({0});
        int32_t* b = c_.requestB + 1;
        b[2] = 1;  // team 1 acts
        b[3] = 0;
        auto* bytes = reinterpret_cast<uint8_t*>(b);
        bytes[24] = 4;  // team 1's role slots 0 and 1 hold positions 4 and 7
        bytes[25] = 7;
        bytes[32] = 7;  // acting actor 0 stands at position 7
        for (int32_t f = 0; f < 10 && gmsc_is_playing(&c_) == 0; ++f) {
            Frame();
        }
        ASSERT_EQ(gmsc_is_playing(&c_), 1);
        const GmscPlayRecord* r = c_.playRecords;
        for (int32_t m = 0; m < 8; ++m) {
            EXPECT_EQ(gmmsg_actor_index(r, 0, m), m < 2 ? k.group0[m] : -1) << m;
            EXPECT_EQ(gmmsg_actor_index(r, 1, m), m < 1 ? k.group1[m] : -1) << m;
        }
        EXPECT_EQ(c_.slots[0].actors[0], 19);
        EXPECT_EQ(c_.slots[0].actors[1], -1);
        // No scene human is bound without the human models: no task shows one.
        for (int32_t h = 0; h < 37; ++h) {
            EXPECT_EQ(c_.actorHumans[h], -1) << h;
        }
        c_.Destroy();
        made_ = false;
        delete s_;
        s_ = nullptr;
        delete g_;
        g_ = nullptr;
    }
}

// A started scene's request copy: the anchor cell the game-AI task takes for the mirrored
// placement (kind 1 from column 2, row 5 of the 9 x 13 grid; a mirrored 3 x 4 box from column
// 9 - 2 - 3 = 4 or row 13 - 5 - 4 = 4) and the two mirror flags as the direction and side
// words; a script point then lands on the pitch by them, and the situation camera attacks the
// goal the side word gives.
TEST_F(Controller, TheRequestCopyTakesTheAnchorAndTheMirrorsOfItsPlacement) {
    stdfix::PlacementDesc p;
    p.frames = kPlacementFrames;
    p.kind = 1;
    p.width = 3;
    p.height = 4;
    p.side0 = {{1, 1, 1, 1}, {2, 2, 2, 2}};
    p.side1 = {{4, 3, 4, 3}};
    table_ = stdfix::alignedPack({stdfix::sceneRowTable({{1, 0, 0}}), stdfix::placementTable({p})});
    UseBallFlightScene();
    MakeReady();
    const float row = 1054.0f / 13.0f, column = 658.0f / 9.0f;
    const struct {
        std::array<int32_t, 2> mirror;
        int32_t cellColumn, cellRow;
        float x, z;  // the script point (10, 5) on the pitch
        int32_t attackSide;
    } cases[] = {
        {{0, 0}, 2, 5, 527.0f - 5 * row + 10.0f, 329.0f - 2 * column - (5.0f + 3 * column), 1},
        {{1, 0}, 4, 5, 527.0f - 5 * row + 10.0f, 329.0f - 4 * column + 5.0f, 1},
        {{0, 1},
         2,
         4,
         527.0f - 4 * row - (10.0f + 4 * row),
         329.0f - 2 * column - (5.0f + 3 * column),
         0},
        {{1, 1}, 4, 4, 527.0f - 4 * row - (10.0f + 4 * row), 329.0f - 4 * column + 5.0f, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.mirror[0] << " " << k.mirror[1]);
        Request({0}, k.mirror);
        for (int32_t f = 0; f < 60 && gmsc_is_playing(&c_) == 0; ++f) {
            Frame();
        }
        ASSERT_EQ(gmsc_is_playing(&c_), 1);
        const GmscPlayRecord* r = c_.playRecords;
        EXPECT_EQ(r->GetHalf(gmsc_play::kCells, 0), k.cellColumn);
        EXPECT_EQ(r->GetHalf(gmsc_play::kCells, 1), k.cellRow);
        EXPECT_EQ(r->GetHalf(gmsc_play::kCells + 1, 0), k.mirror[0]);
        EXPECT_EQ(r->GetHalf(gmsc_play::kCells + 1, 1), k.mirror[1]);
        EXPECT_EQ(r->words[gmsc_play::kDirection], k.mirror[0]);
        EXPECT_EQ(r->words[gmsc_play::kSide], k.mirror[1]);
        EXPECT_NEAR(c_.ball->state.request.start[0], k.x, 1e-3f);
        EXPECT_NEAR(c_.ball->state.request.start[2], k.z, 1e-3f);
        EXPECT_EQ(c_.camera->cellColumn, k.cellColumn);
        EXPECT_EQ(c_.camera->cellRow, k.cellRow);
        EXPECT_EQ(c_.camera->attackSide, k.attackSide);
        gmsc_stop_scenes(&c_);
        gmsc_clear_scenes(&c_);
    }
}

// The scene view each frame: the default view without a running scene camera, else the scene
// camera's; the eye never leaves x -577..577, z -379..379, and the view is in 3D units (x 0.02).
TEST_F(Controller, SceneViewKeepsTheEyeOverThePitch) {
    MakeReady();
    Request({0});
    for (int32_t f = 0; f < 10 && gmsc_is_playing(&c_) == 0; ++f) {
        Frame();
    }
    ASSERT_EQ(gmsc_is_playing(&c_), 1);
    struct Case {
        int32_t active;
        float eye[3];
        float fov;
        float view[3];
        int32_t viewFov;
    };
    const Case cases[] = {
        {0, {0, 0, 0}, 0.0f, {0.2f, 1.0f, 7.58f}, 3345},
        {1, {900.0f, 10.0f, -500.0f}, 0.5f, {11.54f, 0.2f, -7.58f}, 5215},
        {1, {-600.0f, 30.0f, 100.0f}, 0.5f, {-11.54f, 0.6f, 2.0f}, 5215},
    };
    for (const Case& k : cases) {
        c_.camera->active = k.active;
        c_.camera->running = 0;  // the modes leave the eye where it is
        std::memcpy(c_.camera->eye, k.eye, sizeof k.eye);
        c_.camera->fov = k.fov;
        c_.UpdateCamera();
        EXPECT_NEAR(c_.sceneView.eye.x, k.view[0], 1e-4f);
        EXPECT_NEAR(c_.sceneView.eye.y, k.view[1], 1e-4f);
        EXPECT_NEAR(c_.sceneView.eye.z, k.view[2], 1e-4f);
        EXPECT_EQ(c_.sceneView.GetFov(), k.viewFov);
        EXPECT_FLOAT_EQ(c_.sceneView.GetNear(), 0.25f);
    }
}

// The cut-time query, enabled by the entry's word 35: the next cut (cue 18 at 20) once the
// scene time is within the lead of it.
TEST_F(Controller, CutTimeComesWithinItsLead) {
    MakeReady();
    Request({0});
    c_.requestB[1 + 35] = 1;
    PlayUntilFinished();
    ASSERT_FALSE(seen_.empty());
    for (const Seen& f : seen_) {
        EXPECT_EQ(f.cutTime, f.time >= 16.0f ? 20 : -1) << f.time;
    }
}

namespace {

int32_t gLinkedObjects = 0;

// Counts what the controller's draw pass links into the scene being drawn.
void CountSceneLinks() {
    ScreenSceneLinkSetSource([](const IntrusiveList& objects) {
        gLinkedObjects += static_cast<int32_t>(objects.Count());
    });
}
int32_t LinkedBy(GmscControl& c) {
    gLinkedObjects = 0;
    c.DrawSceneObjects();
    return gLinkedObjects;
}

// A ball path of 8 frames from the pitch into the goal at +x.
GmscBallFlight IntoTheGoalAtPlusX() {
    GmscBallFlight flight{};
    flight.start[0] = 497.0f;
    flight.start[1] = 1.3f;
    flight.end[0] = 542.0f;
    flight.end[1] = 12.0f;
    flight.frames = 8.0f;
    flight.timeScale = 1.0f;
    flight.sourceGroup = 2;
    flight.targetGroup = 2;
    flight.sourceHuman = -1;
    flight.targetHuman = -1;
    return flight;
}

}  // namespace

// The stadium is linked into the scene being drawn only while a scene is loaded: not before the
// request's scene is in, through its playing and after its end (the slot stays loaded), and no
// more once the scenes are cleared. Destroy lets the bound stadium go.
TEST_F(Controller, TheStadiumIsDrawnWhileASceneIsLoaded) {
    StadiumModel* model = LoadSampleStadium();
    ASSERT_NE(model, nullptr);
    MakeReady();
    ASSERT_EQ(c_.stadium->Bind(model), 1);
    CountSceneLinks();
    auto linked = [this] { return LinkedBy(c_); };
    EXPECT_EQ(linked(), 0);
    Request({0});
    EXPECT_EQ(linked(), 0);  // requested, not loaded yet
    Frame();
    bool loadedLinks = false;
    for (int32_t f = 0; f < 60 && gmsc_is_finished(&c_) == 0; ++f) {
        loadedLinks = loadedLinks || (gmsc_is_scene_loaded(&c_) != 0 && linked() > 10);
        Frame();
    }
    EXPECT_TRUE(loadedLinks);
    ASSERT_EQ(gmsc_is_finished(&c_), 1);
    const int32_t afterEnd = linked();
    EXPECT_GT(afterEnd, 10);
    gmsc_clear_scenes(&c_);
    EXPECT_EQ(linked(), 0);
    ScreenSceneLinkSetSource(nullptr);
    c_.Destroy();
    made_ = false;
    EXPECT_EQ(c_.stadium, nullptr);
    model->Release();
    delete model;
    StopStadiumServices();
}

// The ball models bind once file 85 is in and follow the scene ball while a scene script plays;
// their two passes (ball, shadow) are linked while its scene is loaded.
TEST_F(Controller, TheBallFollowsTheSceneBallWhileAScriptPlays) {
    StartStadiumServices();
    MakeReady();
    ASSERT_EQ(Deliver(85, stdfix::sceneBallModelSet()), 1);
    CountSceneLinks();
    auto linked = [this] { return LinkedBy(c_); };
    Request({0});
    int32_t playingLinks = 0;
    for (int32_t f = 0; f < 60 && gmsc_is_finished(&c_) == 0; ++f) {
        Frame();
        if (gmsc_is_playing(&c_) != 0) {
            playingLinks = std::max(playingLinks, linked());
            ASSERT_EQ(c_.ballModels->Bound(), 1);
            // The scene ball rests at the origin: the ball lies there, its shadow under it.
            const WqMatrix& m = c_.ballModels->BallMatrix();
            EXPECT_EQ(m.m[12], 0.0f);
            EXPECT_EQ(m.m[13], 0.0f);
            EXPECT_NEAR(c_.ballModels->ShadowMatrix().m[13], 0.0024f, 1e-6f);
        }
    }
    EXPECT_EQ(playingLinks, 2);
    ASSERT_EQ(gmsc_is_finished(&c_), 1);
    EXPECT_EQ(linked(), 2);  // the scene holds its last frame
    gmsc_clear_scenes(&c_);
    EXPECT_EQ(linked(), 0);
    ScreenSceneLinkSetSource(nullptr);
    c_.Destroy();
    made_ = false;
    EXPECT_EQ(c_.ballModels, nullptr);
    StopStadiumServices();
}

// A scene script's ball flight moves the ball, and its models with it, along the planned path:
// 30 units along x in 8 frames.
TEST_F(Controller, TheBallModelsFollowAScriptedFlight) {
    UseBallFlightScene();
    StartStadiumServices();
    MakeReady();
    ASSERT_EQ(Deliver(85, stdfix::sceneBallModelSet()), 1);
    Frame();  // file 85 parsed
    Request({0});
    std::vector<float> xs;
    for (int32_t f = 0; f < 60 && gmsc_is_finished(&c_) == 0; ++f) {
        Frame();
        if (gmsc_is_playing(&c_) != 0 && c_.ballModels->Bound() != 0) {
            const WqMatrix& m = c_.ballModels->BallMatrix();
            xs.push_back(m.m[12] * 50.0f);
            EXPECT_NEAR(m.m[12], c_.ball->state.position.x * 0.02f, 1e-4f);
            EXPECT_NEAR(m.m[13], c_.ball->state.position.y * 0.02f, 1e-4f);
        }
    }
    // Two frames a step: the 8 frames in 4 steps, each further along, ending on the end point.
    ASSERT_EQ(xs.size(), 4u);
    const GmscBallFlight& flight = c_.ball->state.request;
    EXPECT_FLOAT_EQ(flight.end[0] - flight.start[0], 30.0f);
    EXPECT_GT(xs.front(), flight.start[0]);
    EXPECT_NEAR(xs.back(), flight.end[0], 1e-3f);
    for (size_t k = 1; k < xs.size(); ++k) {
        EXPECT_GT(xs[k], xs[k - 1]) << k;
    }
    c_.Destroy();
    made_ = false;
    StopStadiumServices();
}

// A path into the goal: once the ball has crossed the line the ball goes on by itself in the
// net: it drops, bounces with half its speed each time until it rests at 0.825 on the ground,
// comes off the back of the net and stays inside the goal.
TEST_F(Controller, TheBallSettlesInTheNet) {
    MakeReady();
    GmscBallFlight flight = IntoTheGoalAtPlusX();
    ASSERT_EQ(c_.ball->PlanFlight(&flight, 0), 1);
    GmscBall& ball = *c_.ball;
    // Free, the ball follows its path; past the goal line it is in the net.
    struct Sample {
        float y, vy;
    };
    std::vector<Sample> samples;
    float x = 0.0f;
    for (int32_t f = 0; f < 400; ++f) {
        ball.state.replayTime = static_cast<float>(f);
        ball.Step();
        c_.BallFlight(1.0f);
        if (f < 4) {
            EXPECT_EQ(c_.ballNet.active, 0) << f;
        }
        if (c_.ballNet.active != 0) {
            samples.push_back({c_.ballNet.position[1], c_.ballNet.velocity[1]});
            x = c_.ballNet.position[0];
            EXPECT_GE(x, 527.0f) << f;
            EXPECT_LE(x, 546.0f) << f;
            EXPECT_LE(std::fabs(c_.ballNet.position[2]), 35.0f);
            EXPECT_GE(c_.ballNet.position[1], 0.825f);
        }
    }
    ASSERT_GT(samples.size(), 300u);
    EXPECT_EQ(c_.ballNet.inNet, 1);
    EXPECT_FLOAT_EQ(samples.back().y, 0.825f);
    EXPECT_NEAR(samples.back().vy, 0.0f, 0.1f);
    // Each bounce leaves the ground at half the speed it came down with.
    int32_t bounces = 0;
    for (size_t k = 1; k < samples.size() && bounces < 3; ++k) {
        if (samples[k].y == 0.825f && samples[k].vy > 0.05f) {
            const float down = samples[k - 1].vy - 0.08f;
            EXPECT_NEAR(samples[k].vy, -0.5f * down, 1e-4f) << k;
            ++bounces;
        }
    }
    EXPECT_EQ(bounces, 3);
    // The ball object is kept on the net's height.
    EXPECT_FLOAT_EQ(ball.state.position.y, 0.825f);
    // A path that stays on the pitch leaves the ball free again.
    flight.end[0] = 300.0f;
    ASSERT_EQ(ball.PlanFlight(&flight, 0), 1);
    ball.state.replayTime = 2.0f;
    ball.Step();
    c_.BallFlight(1.0f);
    EXPECT_EQ(c_.ballNet.active, 0);
}

// The stadium's goal model handed to the scene resources builds the goal net; a ball that
// flies into the goal at +x pushes the net, which gives behind the goal and springs back once
// the ball has come off it, and the ball stays inside the goal.
TEST_F(Controller, TheNetGivesWhereTheBallGoesIn) {
    StadiumModel* model = LoadSampleStadium();
    ASSERT_NE(model, nullptr);
    MakeReady();
    uint32_t size = 0;
    void* goal = model->GoalModel(&size);
    ASSERT_NE(goal, nullptr);
    s_->SetGoalModel(goal, size);
    s_->Step();
    ASSERT_TRUE(s_->Net().IsBuilt());
    GmscBallFlight flight = IntoTheGoalAtPlusX();
    ASSERT_EQ(c_.ball->PlanFlight(&flight, 0), 1);
    auto give = [this] { return NetGive(); };
    float most = 0.0f;
    for (int32_t f = 0; f < 400; ++f) {
        c_.ball->state.replayTime = static_cast<float>(f);
        c_.ball->Step();
        c_.BallFlight(1.0f);
        s_->StepNet();
        most = std::max(most, give());
        if (c_.ballNet.active != 0) {
            EXPECT_LE(c_.ballNet.position[0], 546.0f) << f;
            EXPECT_LE(std::fabs(c_.ballNet.position[2]), 35.0f) << f;
        }
    }
    EXPECT_EQ(c_.ballNet.inNet, 1);
    EXPECT_GT(most, 1.0f);
    EXPECT_LT(give(), 0.1f);  // back near rest
    // A new scene puts the net back at rest.
    s_->StartScene();
    EXPECT_EQ(give(), 0.0f);
    c_.Destroy();
    made_ = false;
    model->Release();
    delete model;
    StopStadiumServices();
}

// Destroy gives back everything Create and the played scenes took: a second match of the same
// controller ends with the heap as the first left it.
TEST_F(Controller, DestroyReturnsWhatCreateTook) {
    Make();
    c_.Destroy();
    made_ = false;
    auto match = [this] {
        const GmscCreateParams p = PrepareController();
        const uint32_t free = heap_->FreeTotal();
        ASSERT_EQ(c_.Create(p), 1);
        EXPECT_LT(heap_->FreeTotal(), free);
        c_.Update();
        c_.state = 3;
        Request({0, 1});
        PlayUntilFinished(80);
        ASSERT_EQ(gmsc_is_finished(&c_), 1);
        c_.Destroy();
        EXPECT_EQ(s_->IsSceneRequested(0) + s_->IsSceneRequested(1), 0);
        EXPECT_EQ(g_->IsSlotRequested(0) + g_->IsSlotRequested(1), 0);
    };
    match();
    const uint32_t after = heap_->FreeTotal();
    match();
    EXPECT_EQ(heap_->FreeTotal(), after);
}

// Three scenes over two banks: the third waits for the bank the first lets go, and all three
// play in order with their own events.
TEST_F(Controller, ThirdSceneTakesTheBankTheFirstFreed) {
    MakeReady();
    Request({0, 1, 0});
    std::vector<int32_t> order;
    for (int32_t f = 0; f < 120 && gmsc_is_finished(&c_) == 0; ++f) {
        Frame();
        if (gmsc_is_playing(&c_) != 0 && (order.empty() || order.back() != c_.current)) {
            order.push_back(c_.current);
        }
    }
    EXPECT_EQ(gmsc_is_finished(&c_), 1);
    EXPECT_EQ(order, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(c_.records[2][0], 0);
    EXPECT_EQ(c_.records[1][0], -1);
    EXPECT_EQ(events_.size(), 12u);
}

// A scene of a situation kind whose scripts drive the camera (kind 20) locks the scene camera
// against mode changes; the next scene of another kind (0, a play scene) starts it unlocked on
// its situation camera, which the scene view then follows, on the scene's time.
TEST_F(Controller, KindTwentySceneLocksTheCamera) {
    stdfix::PlacementDesc locked;
    locked.frames = kPlacementFrames;
    locked.kind = 20;
    stdfix::PlacementDesc play;
    play.frames = kPlacementFrames;
    table_ = stdfix::alignedPack(
        {stdfix::sceneRowTable({{2, 0, 0}}), stdfix::placementTable({locked, play})});
    MakeReady();
    Request({0, 1});
    for (int32_t f = 0; f < 10 && gmsc_is_playing(&c_) == 0; ++f) {
        Frame();
    }
    ASSERT_EQ(c_.current, 0);
    EXPECT_EQ(c_.camera->locked, 1);
    EXPECT_EQ(gmsc_camera_set_mode(c_.camera, 2, 0, nullptr, 0), 0);
    EXPECT_EQ(c_.slots[0].cameraCue, 2);
    for (int32_t f = 0; f < 60 && c_.current == 0; ++f) {
        Frame();
    }
    ASSERT_EQ(c_.current, 1);
    EXPECT_EQ(c_.camera->locked, 0);
    EXPECT_EQ(c_.camera->active, 1);
    EXPECT_GE(c_.camera->mode, GMSC_CAMERA_CHASE);
    EXPECT_LE(c_.camera->mode, GMSC_CAMERA_LANE);
    Frame();
    EXPECT_EQ(c_.camera->time, c_.playRecords->GetFloat(gmsc_play::kFrame));
    EXPECT_NEAR(c_.sceneView.eye.x, c_.camera->eye[0] * 0.02f, 1e-4f);
    EXPECT_NEAR(c_.sceneView.eye.z, c_.camera->eye[2] * 0.02f, 1e-4f);
    EXPECT_NE(c_.sceneView.eye.z, 8.0f);  // not the default view
    EXPECT_EQ(gmsc_camera_set_mode(c_.camera, 2, 0, nullptr, 0), 1);
}

namespace {

// The controller over a match human set loaded from the sample model data: two line-ups of 18
// (the first eleven in play) in the sample's two edited kits, and a scene that places four
// actors, two of each side, in front of the default scene view.
class ControllerWithPeople : public Controller {
  protected:
    void SetUp() override {
        Controller::SetUp();
        StartStadiumServices();
        UsePeople();
        // Team 1 acts: group 0 is its role slots (positions 4 and 7), group 1 team 0's
        // (positions 3 and 9).
        stdfix::PlacementDesc p;
        p.frames = kPlacementFrames;
        p.side0 = {{0, 0, 1, 1}, {2, 2, 3, 3}};
        p.side1 = {{0, 0, 1, 1}, {2, 2, 3, 3}};
        table_ =
            stdfix::alignedPack({stdfix::sceneRowTable({{1, 0, 0}}), stdfix::placementTable({p})});
    }
    void TearDown() override {
        ScreenSceneLinkSetSource(nullptr);
        if (made_) {
            c_.Destroy();
            made_ = false;
        }
        delete g_;
        g_ = nullptr;
        FreePeople();
        Controller::TearDown();
        StopStadiumServices();
    }
    // A scene whose object channel places the actors with `PLAYERMOTION`, each at its own
    // scene point and facing, then counts the frames to the scene's end.
    void PlacingScene(const std::string& placed) {
        scenes_ = stdfix::sceneArchive(
            {CountingScene("WAIT 6 FADEOUT END", "FRAMEINIT " + placed + " FRAMEADD END"),
             CountingScene(),
             stdfix::sceneMember(stdfix::sceneCueList({{0, 0, 0}}), Bytes(64, 0xee))},
            {stdfix::gzip(stdfix::sampleOverridePack())});
        files_ = stdfix::sceneGraphicFiles(scenes_, {4, 4, 4}, {});
    }
    void MakeReadyWithPeople() { ASSERT_TRUE(SceneMatchRig::MakeReadyWithPeople()) << failure_; }
    // Requests scene 0 with the cast above and plays until it is playing and its actors stand.
    void PlayCast() {
        Request({0});
        int32_t* b = c_.requestB + 1;
        b[2] = 1;  // team 1 acts
        b[3] = 0;
        auto* bytes = reinterpret_cast<uint8_t*>(b);
        bytes[16] = 3;  // team 0's role slots
        bytes[17] = 9;
        bytes[24] = 4;  // team 1's role slots
        bytes[25] = 7;
        for (int32_t f = 0; f < 10 && gmsc_is_playing(&c_) == 0; ++f) {
            Frame();
        }
        ASSERT_EQ(gmsc_is_playing(&c_), 1);
        Frame();
        Frame();
        // The default scene view: the scene camera stopped.
        c_.camera->active = 0;
        c_.UpdateCamera();
    }
    // Scene human of (side, place).
    static int32_t Human(int32_t side, int32_t place) { return 11 * side + place; }
};

}  // namespace

namespace {

// Scene points of this placement are x' = 527 + x, z' = 329 - z, facings as given; group 0 is
// team 1's role slots, group 1 team 0's. Four actors in front of the default scene view, two of
// each side.
const char* const kFourActors =
    "ID 0x00010000 PLAYERINIT PLAYERMOTION -551.0 29.0 0.0 0 0.0 0.0 0.0 0 "
    "ID 0x00010001 PLAYERINIT PLAYERMOTION -535.0 39.0 270.0 0 0.0 0.0 0.0 0 "
    "ID 0x00000000 PLAYERINIT PLAYERMOTION -519.0 29.0 180.0 0 0.0 0.0 0.0 0 "
    "ID 0x00000001 PLAYERINIT PLAYERMOTION -503.0 39.0 90.0 0 0.0 0.0 0.0 0";

}  // namespace

// Each cast actor's figure stands where the script placed its actor, in 3D units (x 0.02),
// turned by its facing, and is drawn there: lit pixels in its own part of the screen, none
// once the scenes are cleared.
TEST_F(ControllerWithPeople, CastActorsAreDrawnAtTheirPlacesAndFacings) {
    PlacingScene(kFourActors);
    MakeReadyWithPeople();
    SceneViewFrame view;
    PlayCast();
    struct Case {
        int32_t human;
        float x, z, facing;
    };
    const Case cases[] = {{Human(0, 3), -24.0f, 300.0f, 0.0f},
                          {Human(0, 9), -8.0f, 290.0f, 270.0f},
                          {Human(1, 4), 8.0f, 300.0f, 180.0f},
                          {Human(1, 7), 24.0f, 290.0f, 90.0f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.human);
        ASSERT_NE(c_.figures[k.human], nullptr);
        ASSERT_EQ(c_.people[k.human].Shown(), 1);
        const WqMatrix& m = c_.people[k.human].Placement();
        EXPECT_NEAR(m.m[12], k.x * 0.02f, 1e-4f);
        EXPECT_NEAR(m.m[13], 0.0f, 1e-6f);
        EXPECT_NEAR(m.m[14], k.z * 0.02f, 1e-4f);
        // The figure's forward axis (z) turned by the facing about y, at 0.02 scale.
        const float turn = k.facing * 3.14159265f / 180.0f;
        EXPECT_NEAR(m.m[8], 0.02f * std::sin(turn), 1e-4f);
        EXPECT_NEAR(m.m[9], 0.0f, 1e-6f);
        EXPECT_NEAR(m.m[10], 0.02f * std::cos(turn), 1e-4f);
        EXPECT_NEAR(m.m[5], 0.02f, 1e-6f);
    }
    // Nobody else stands in the scene: the referee, cast in every scene, is not placed by
    // this one.
    int32_t shown = 0;
    for (int32_t h = 0; h < 23; ++h) {
        shown += c_.people[h].Shown();
    }
    EXPECT_EQ(shown, 4);
    const std::vector<uint8_t> drawn = view.Frame([this] { c_.DrawSceneObjects(); });
    // Lit pixels in each quarter of the screen, one figure to each, left to right.
    for (int32_t q = 0; q < 4; ++q) {
        int32_t lit = 0;
        for (int32_t y = 0; y < 272; ++y) {
            for (int32_t x = 120 * q; x < 120 * q + 120; ++x) {
                lit += GeFrameHarness::Pixel(drawn, x, y) != 0 ? 1 : 0;
            }
        }
        EXPECT_GT(lit, 300) << q;
    }
    gmsc_clear_scenes(&c_);
    const std::vector<uint8_t> none = view.Frame([this] { c_.DrawSceneObjects(); });
    EXPECT_EQ(std::count(none.begin(), none.end(), 0) + 272 * 480,
              static_cast<std::ptrdiff_t>(none.size()));
}

// The cast play their scripted motions from file 85's common motions: a motion's script frames
// are twice its own, a blend brings in the second motion, and an actor the script names but
// never inits stays off, as do the referee and a motion id the file lacks (rest pose).
TEST_F(ControllerWithPeople, CastActorsPlayTheirMotionsAndOnlyPosedActorsShow) {
    PlacingScene(
        "ID 0x00010000 PLAYERINIT PLAYERMOTION -551.0 29.0 0.0 0 0.0 60.0 30.0 0 "
        "ID 0x00010001 PLAYERINIT PLAYERMOTION -535.0 39.0 270.0 1 20.0 120.0 90.0 1 "
        "PLAYERMOTIONBLEND_A 0 -535.0 39.0 270.0 120.0 10.0 24.0 0 "
        "ID 0x00000000 PLAYERINIT PLAYERMOTION -519.0 29.0 180.0 7 0.0 60.0 30.0 0 "
        "ID 0x00000001 PLAYERMOTION -503.0 39.0 90.0 0 0.0 60.0 30.0 0");
    MakeReadyWithPeople();
    ASSERT_EQ(Deliver(85, stdfix::sceneBallModelSet()), 1);
    c_.Update();
    PlayCast();
    const HumanFigure* stride = c_.figures[Human(0, 3)];
    ASSERT_NE(stride, nullptr);
    // Script frame 0 of a 0..60 motion: its motion frame 0; the motion is the 30-frame stride.
    EXPECT_EQ(c_.people[Human(0, 3)].Shown(), 1);
    EXPECT_FLOAT_EQ(stride->GetFrame(), 0.0f);
    EXPECT_FLOAT_EQ(stride->GetMotionLastFrame(), 30.0f);
    // The idle motion from script frame 20: motion frame 10, mirrored, with the stride held at
    // its frame 12 blending in (weight 0 at the blend's start).
    const HumanFigure* idle = c_.figures[Human(0, 9)];
    ASSERT_NE(idle, nullptr);
    EXPECT_FLOAT_EQ(idle->GetFrame(), 10.0f);
    EXPECT_FLOAT_EQ(idle->GetMotionLastFrame(), 60.0f);
    EXPECT_EQ(idle->mirror[0], 1);
    // Motion 7 is not in file 85: the figure stands at rest, still shown.
    ASSERT_NE(c_.figures[Human(1, 4)], nullptr);
    EXPECT_EQ(c_.people[Human(1, 4)].Shown(), 1);
    EXPECT_FLOAT_EQ(c_.figures[Human(1, 4)]->GetMotionLastFrame(), 0.0f);
    // Placed without an init: not posed, not shown; nor the referee.
    EXPECT_EQ(c_.people[Human(1, 7)].Shown(), 0);
    EXPECT_EQ(c_.people[22].Shown(), 0);
}

// A cast member the script does not pose stands idle at its cell from its position record,
// spread by its actor index: team 1's role slot 2 (actor 20) at width cell 10, length cell 4,
// as the other side's goalkeeper (idle motion 25, facing 180); one without a record stays off.
TEST_F(ControllerWithPeople, UnposedCastMembersStandIdleAtTheirCells) {
    PlacingScene(kFourActors);
    MakeReadyWithPeople();
    ASSERT_EQ(Deliver(85, stdfix::sceneBallModelSet()), 1);
    c_.Update();
    Request({0});
    auto* bytes = reinterpret_cast<uint8_t*>(c_.requestB + 1);
    c_.requestB[1 + 2] = 1;
    c_.requestB[1 + 3] = 0;
    bytes[16] = 3;
    bytes[17] = 9;
    bytes[24] = 4;
    bytes[25] = 7;
    bytes[26] = 5;  // actor 20
    bytes[27] = 6;  // actor 21, without a record
    const uint8_t record[4] = {1, 10, 4, 25};
    std::memcpy(bytes + 52 + 44 + 4 * 5, record, 4);
    for (int32_t f = 0; f < 10 && gmsc_is_playing(&c_) == 0; ++f) {
        Frame();
    }
    ASSERT_EQ(gmsc_is_playing(&c_), 1);
    Frame();
    const GmscHumanTask* task = c_.humanTasks[20];
    EXPECT_EQ(task->poseMode, 2);
    const float f = 20.0f / 37.0f;
    EXPECT_FLOAT_EQ(task->mainPlace.position[0], 527.0f - (4.0f + f) * 527.0f / 13.0f);
    EXPECT_FLOAT_EQ(task->mainPlace.position[2], (10.0f + f) * 329.0f / 9.0f - 329.0f);
    EXPECT_FLOAT_EQ(task->mainPlace.facing, 180.0f);
    // The idle motion (0..60) in script frames 0..120, started 40 frames in.
    EXPECT_FLOAT_EQ(task->mainTiming.length, 120.0f);
    EXPECT_GE(task->mainTiming.elapsed, 40.0f);
    const int32_t h = Human(1, 5);
    ASSERT_EQ(c_.people[h].Shown(), 1);
    EXPECT_NEAR(c_.people[h].Placement().m[12], task->mainPlace.position[0] * 0.02f, 1e-4f);
    EXPECT_NEAR(c_.people[h].Placement().m[14], task->mainPlace.position[2] * 0.02f, 1e-4f);
    EXPECT_NEAR(c_.people[h].Placement().m[10], -0.02f, 1e-4f);  // turned half about
    EXPECT_FLOAT_EQ(c_.figures[h]->GetMotionLastFrame(), 60.0f);
    EXPECT_EQ(c_.humanTasks[21]->poseMode, 0);
    EXPECT_EQ(c_.people[Human(1, 6)].Shown(), 0);
}

// A gazing head turns toward its target: on the first frame by its weight at once, later its
// yaw eases a quarter of the way (integer steps); the yaw stops at 10922 (60 degrees) and the
// nod at 2730; the head node carries the turn until the look is cleared.
TEST_F(ControllerWithPeople, HeadsTurnTowardTheirGazeTargets) {
    PlacingScene(kFourActors);
    MakeReadyWithPeople();
    PlayCast();
    SceneHuman& person = c_.people[Human(0, 3)];
    ASSERT_EQ(person.Shown(), 1);
    HumanFigure* figure = c_.figures[Human(0, 3)];
    figure->StepMotionAndPose();
    const WqVector at = {-24.0f, 15.0f, 300.0f, 1.0f};  // the figure's place, at head height
    auto around = [&](float degrees, float distance) {
        const float r = degrees * 3.14159265f / 180.0f;
        return WqVector{at.x + distance * std::sin(r), at.y, at.z + distance * std::cos(r), 1.0f};
    };
    // Round the head: the yaw is held at its bound behind it; `ahead` is where the head looks
    // by its motion (the sample skeleton's head frame need not face the figure's front).
    int32_t widest = 0;
    int32_t ahead = 0;
    int32_t least = 1 << 20;
    for (int32_t d = 0; d < 360; d += 5) {
        person.LookAt(around(static_cast<float>(d), 40.0f), 1, 1.0f);
        widest = std::max(widest, std::abs(person.HeadYaw()));
        if (std::abs(person.HeadYaw()) < least) {
            least = std::abs(person.HeadYaw());
            ahead = d;
        }
    }
    EXPECT_EQ(widest, 10922);
    // A target a little to one side: its full yaw, then half of it at weight 0.5.
    const WqVector side = around(static_cast<float>(ahead + 20), 40.0f);
    person.LookAt(side, 1, 1.0f);
    const int32_t full = person.HeadYaw();
    EXPECT_NE(full, 0);
    EXPECT_LT(std::abs(full), 10922);
    person.LookAt(side, 1, 0.5f);
    EXPECT_NEAR(person.HeadYaw(), full / 2, 1);
    // Eased: from the other side's yaw a quarter of the way toward this one.
    const WqVector other = around(static_cast<float>(ahead - 20), 40.0f);
    person.LookAt(other, 1, 1.0f);
    const int32_t from = person.HeadYaw();
    person.LookAt(side, 0, 1.0f);
    EXPECT_EQ(person.HeadYaw(), from + (full - from) / 4);
    // Straight above: the nod is held at its bound.
    person.LookAt(WqVector{at.x, at.y + 500.0f, at.z + 1.0f, 1.0f}, 1, 1.0f);
    EXPECT_EQ(std::abs(person.HeadPitch()), 2730);
    figure->StepMotionAndPose();
    const WqQuat turned = figure->Pose(HumanFigure::kHeadNode).rotation;
    person.ClearLook();
    figure->StepMotionAndPose();
    const WqQuat rest = figure->Pose(HumanFigure::kHeadNode).rotation;
    EXPECT_GT(std::fabs(turned.x - rest.x) + std::fabs(turned.y - rest.y) +
                  std::fabs(turned.z - rest.z) + std::fabs(turned.w - rest.w),
              0.01f);
}

// The close-up of a player motion: the local frame moved down 6.8 and back 3, grown 1.6 times
// and turned a quarter about y over the 0.02 scale, at the motion's start, hidden unless shown;
// code 3 sets both expressions to 1, codes 5 and up keep them. The fade over the motion time.
TEST_F(ControllerWithPeople, CloseUpFrameExpressionsAndFade) {
    PlacingScene(kFourActors);
    MakeReadyWithPeople();
    ASSERT_EQ(Deliver(85, stdfix::sceneBallModelSet()), 1);
    c_.Update();
    PlayCast();
    SceneHuman& person = c_.people[Human(0, 3)];
    HumanFigure* figure = c_.figures[Human(0, 3)];
    const WqMotion* idle = c_.graphicResource->CommonMotion(1);
    ASSERT_NE(idle, nullptr);
    person.SetupCloseUp(idle, 0, 3);
    EXPECT_EQ(person.CloseUp(), 1);
    EXPECT_EQ(person.Shown(), 0);
    EXPECT_EQ(person.Face(), 1);
    EXPECT_EQ(person.Hand(), 1);
    EXPECT_FLOAT_EQ(figure->GetFrame(), 0.0f);
    const WqMatrix& m = person.Local();
    EXPECT_NEAR(m.m[12], 0.0f, 1e-5f);
    EXPECT_NEAR(m.m[13], -6.8f, 1e-5f);
    EXPECT_NEAR(m.m[14], -3.0f, 1e-5f);
    EXPECT_NEAR(m.m[5], 0.032f, 1e-6f);
    EXPECT_NEAR(m.m[0], 0.0f, 1e-4f);  // x turned onto z
    EXPECT_NEAR(std::fabs(m.m[2]), 0.032f, 1e-4f);
    person.SetupCloseUp(idle, 1, 5);
    EXPECT_EQ(person.Shown(), 1);
    EXPECT_EQ(person.Face(), 1);  // code 5 keeps them
    const struct {
        float t, alpha;
    } fades[] = {{0.0f, 0.0f}, {5.0f, 0.5f}, {10.0f, 1.0f}, {54.0f, 1.0f}, {57.0f, 0.6f}};
    for (const auto& f : fades) {
        figure->SetFrame(f.t);
        EXPECT_FLOAT_EQ(person.FadeStep(), f.t);
        EXPECT_NEAR(person.Alpha(), f.alpha, 1e-5f) << f.t;
    }
    person.SetExpression(0, 7);
    person.SetExpression(1, 6);
    EXPECT_EQ(person.Face(), 0);
    EXPECT_EQ(person.Hand(), 5);
    EXPECT_EQ(figure->variantB, 5);
}

// Visibility modes 1 and 2 stand the motion's root over the pose's point: the root at motion
// time 0 (mode 1) or now (mode 2) is taken off in x and z at 0.02 scale, never in height;
// other modes shift nothing.
TEST_F(ControllerWithPeople, VisibilityModesStandTheRootOverThePosesPoint) {
    PlacingScene(kFourActors);
    MakeReadyWithPeople();
    PlayCast();
    // A motion whose root walks from (4, 0, -2) to (44, 0, -22) over frames 0..10.
    stdfix::MotionTrackDesc x;
    x.kind = 0x100;
    x.keyType = 2 | 0x20000;
    x.target = 1;
    for (float v : {0.0f, 4.0f, 10.0f, 44.0f}) {
        stdfix::appendF32(x.keys, v);
    }
    stdfix::MotionTrackDesc z = x;
    z.kind = 0x400;
    z.keys.clear();
    for (float v : {0.0f, -2.0f, 10.0f, -22.0f}) {
        stdfix::appendF32(z.keys, v);
    }
    stdfix::MotionDesc d;
    d.tracks = {x, z};
    stdfix::ModelImageDesc image;
    image.chunks = {stdfix::motionChunk(d)};
    const Bytes bytes = stdfix::modelImage(image);
    void* at = MemAllocAligned(static_cast<uint32_t>(bytes.size()), 16);
    blocks_.push_back(at);
    std::memcpy(at, bytes.data(), bytes.size());
    const void* found = nullptr;
    ASSERT_EQ(ModelFile::FindMotion(&found, at, static_cast<uint32_t>(bytes.size())), 1);
    SceneHuman& person = c_.people[Human(0, 3)];
    SceneHumanPose pose;
    pose.motion = static_cast<const WqMotion*>(found);
    pose.time = 10.0f;  // motion frame 5: the root at (24, 0, -12)
    person.Pose(pose, nullptr, 0.0f);
    const struct {
        int32_t mode;
        float x, z;
    } cases[] = {
        {2, -24.0f * 0.02f, 12.0f * 0.02f}, {1, -4.0f * 0.02f, 2.0f * 0.02f}, {0, 0, 0}, {3, 0, 0}};
    for (const auto& c : cases) {
        person.SetVisibility(0, c.mode);
        EXPECT_EQ(person.Shown(), 1);
        EXPECT_NEAR(person.Local().m[12], c.x, 1e-5f) << c.mode;
        EXPECT_NEAR(person.Local().m[13], 0.0f, 1e-6f) << c.mode;
        EXPECT_NEAR(person.Local().m[14], c.z, 1e-5f) << c.mode;
        EXPECT_NEAR(person.Local().m[0], 0.02f, 1e-6f) << c.mode;
    }
}

// A frame of the scene with players: the four actors in both sides' kits (stripes of their
// first and second colours) on the sample stadium under the default scene view.
TEST_F(ControllerWithPeople, SceneFrameWithPlayersInBothKits) {
    auto* model = new StadiumModel(heap_);
    StadiumDescription d;
    d.record = &stadiumRecord_;
    model->Setup(&d);
    ASSERT_TRUE(LoadStadiumModel(model, StadiumArchives(), &blocks_));
    PlacingScene(kFourActors);
    MakeReadyWithPeople();
    ASSERT_EQ(c_.stadium->Bind(model), 1);
    SceneViewFrame view;
    PlayCast();
    wqtest::Picture p;
    p.width = 480;
    p.height = 272;
    p.rgba = view.Frame([this] { c_.DrawSceneObjects(); });
    wqtest::ExpectGolden("scene_players_both_kits", p);
    c_.Destroy();
    made_ = false;
    model->Release();
    delete model;
}

// Once the graphic parts are in, the eight screen quads are bound from capture texture A
// (240 x 136, mode 0x490000, depth -1.0), the cut-in picture from texture B, the burst from the
// scene objects' descriptor, and the motion-camera blend is on; the prop waits for an event
// scene. Destroy lets them all go.
TEST_F(ControllerWithPeople, ScreenObjectsAreBoundWithTheGraphics) {
    Make();
    c_.Update();
    EXPECT_EQ(c_.state, 2);
    ASSERT_NE(gmsc_screen_quad(&c_, 7), nullptr);
    EXPECT_EQ(gmsc_screen_quad(&c_, 8), nullptr);
    EXPECT_EQ(gmsc_screen_quad(&c_, -1), nullptr);
    EXPECT_EQ(gmsc_screen_quad(&c_, 0)->Bound(), 0);
    EXPECT_EQ(c_.screenBurst->Bound(), 0);
    EXPECT_EQ(c_.motionCameraBlend->Enabled(), 0);
    for (const auto& [id, a] : StadiumArchives()) {
        humanFiles_[id] = a;
    }
    humanFiles_[MatchEffectResource::kFileId].file = stdfix::matchEffectFile();
    for (int32_t f = 0; f < 400 && c_.state == 2; ++f) {
        DeliverHumanFiles();
        g_->RequestHeads(heap_);
        c_.Update();
    }
    ASSERT_EQ(c_.state, 3);
    for (int32_t n = 0; n < 8; ++n) {
        const ScreenQuad* q = gmsc_screen_quad(&c_, n);
        ASSERT_EQ(q->Bound(), 1) << n;
        EXPECT_EQ(q->Layer(), 13);
        EXPECT_EQ(q->Binding().texture, g_->GetCaptureTable(0));
        EXPECT_EQ(q->Binding().width, 240);
        EXPECT_EQ(q->Binding().height, 136);
        EXPECT_EQ(q->Binding().count, 1);
        EXPECT_EQ(q->Binding().mode, 0x490000u);
        EXPECT_EQ(q->Binding().depth, -1.0f);
    }
    ASSERT_EQ(c_.cutInPicture->Bound(), 1);
    EXPECT_EQ(c_.cutInPicture->Drawable().Texture(), g_->GetCaptureTable(1));
    EXPECT_EQ(c_.cutInPicture->Drawable().Count(), 1);
    EXPECT_EQ(c_.cutInPicture->Drawable().GetLayer(), 13);
    ASSERT_EQ(c_.screenBurst->Bound(), 1);
    EXPECT_EQ(c_.screenBurst->TextureWord(), 0x4c0000u);
    EXPECT_EQ(c_.screenBurst->TextureValue(), -1);
    EXPECT_EQ(c_.screenBurst->Colour(9, 1), 0xFFFFFFFFu);
    EXPECT_EQ(c_.motionCameraBlend->Enabled(), 1);
    EXPECT_EQ(c_.sceneProp->Bound(), 0);
    c_.Destroy();
    made_ = false;
    EXPECT_EQ(gmsc_screen_quad(&c_, 0), nullptr);
    EXPECT_EQ(c_.cutInPicture, nullptr);
    EXPECT_EQ(c_.screenBurst, nullptr);
    EXPECT_EQ(c_.motionCameraBlend, nullptr);
    EXPECT_EQ(c_.sceneProp, nullptr);
}

namespace {

// The capture area and its depth in VRAM, past the frame and its depth buffer.
constexpr uint32_t kCaptureColour = 0x154000;
constexpr uint32_t kCaptureDepth = 0x1dc000;

// The application's side of a capture over the test frames: the area lent once at a time, the
// scene slot's request kept for the frame that draws it.
struct GoalSceneCapture {
    bool lent = false;
    int32_t slot = -1;
    RenderTarget target = {};
    ImageCopy copy = {};
};
GoalSceneCapture gGoalCapture;

GmscCaptureHooks GoalSceneCaptureHooks() {
    GmscCaptureHooks h;
    h.alloc = [](int32_t, int32_t, int32_t, uint32_t* colour, uint32_t* depth, int32_t* stride) {
        if (gGoalCapture.lent) {
            return false;
        }
        gGoalCapture.lent = true;
        *colour = kCaptureColour;
        *depth = kCaptureDepth;
        *stride = 256;
        return true;
    };
    h.release = [](uint32_t, uint32_t) { gGoalCapture.lent = false; };
    h.request = [](int32_t slot, const RenderTarget* target, const ImageCopy* copy) {
        gGoalCapture.slot = target != nullptr ? slot : -1;
        if (target != nullptr) {
            gGoalCapture.target = *target;
            gGoalCapture.copy = *copy;
        }
        return true;
    };
    h.waitDrawIdle = [] {};
    return h;
}

}  // namespace

// The sample disc's goal scene played through the software GE with its cast on the sample
// stadium, the scene camera following the ball: the kick, the cut-in (the kick captured into
// capture texture B and shown by the cut-in picture over the scene from the frame after the
// capture until the ball reaches the net), and the ball in the bulging net, drawn after the
// cut-in's frames.
TEST_F(ControllerWithPeople, GoalSceneFrames) {
    gGoalCapture = GoalSceneCapture{};
    GmscSetCaptureHooks(GoalSceneCaptureHooks());
    StadiumModel* model = LoadStadium();
    ASSERT_TRUE(StageGoalScene(model)) << failure_;
    ASSERT_EQ(g_->CreateCaptureTextures(), 1);
    c_.BindCaptureObjects();
    ASSERT_EQ(c_.cutInPicture->Bound(), 1);
    SceneViewFrame view;
    ASSERT_TRUE(RequestGoalScene()) << failure_;
    auto give = [this] { return NetGive(); };
    // The cut-in picture shows the capture in the corner over the scene.
    bool cutIn = false;
    auto draw = [this, &cutIn] {
        c_.DrawSceneObjects();
        if (cutIn) {
            c_.cutInPicture->SetPosition(16.0f, 16.0f);
            c_.cutInPicture->Draw();
        }
    };
    auto picture = [&view, &draw] {
        wqtest::Picture p;
        p.width = 480;
        p.height = 272;
        p.rgba = view.Frame(draw);
        return p;
    };
    const GmscCaptureTexture& captured = g_->CaptureTexture(1);
    auto capturedPixel = [&captured](int32_t x, int32_t y) {
        return reinterpret_cast<const uint16_t*>(captured.pixels)[y * captured.lineWidth + x];
    };
    int32_t shots = 0;
    for (int32_t f = 0; f < 120 && gmsc_is_finished(&c_) == 0; ++f) {
        Frame();
        const float t = gmsc_scene_time(&c_);
        if (t == 37.0f) {
            // The kick (script frame 36): the ball has left the striker's foot for the goal; the
            // frame is also captured into texture B through scene slot 3.
            EXPECT_GT(c_.ball->state.position.x, 400.0f);
            EXPECT_EQ(c_.ballNet.inNet, 0);
            wqtest::ExpectGolden("goal_scene_kick", picture());
            ASSERT_EQ(gmsc_capture_scene_b(&c_), 1);
            ASSERT_EQ(gGoalCapture.slot, 3);
            EXPECT_EQ(gGoalCapture.target.width, 210);
            EXPECT_EQ(gGoalCapture.target.height, 100);
            view.Capture(gGoalCapture.target, gGoalCapture.copy, 1, draw);
            ++shots;
            continue;
        }
        if (t == 39.0f) {
            // The capture ended with this frame's step: its area given back, every pixel of the
            // picture opaque, the pitch's green in its lower half.
            EXPECT_EQ(gmsc_capture_pending(&c_), 0);
            EXPECT_FALSE(gGoalCapture.lent);
            EXPECT_EQ(capturedPixel(0, 0) & 0x8000, 0x8000);
            EXPECT_EQ(capturedPixel(209, 99) & 0x8000, 0x8000);
            const uint16_t green = capturedPixel(105, 80);
            EXPECT_GT((green >> 5) & 31, green & 31);
        }
        cutIn = t >= 41.0f && t < 57.0f;
        if (t == 41.0f) {
            wqtest::ExpectGolden("goal_scene_cut_in", picture());
            ++shots;
            continue;
        }
        if (t == 57.0f) {
            // The ball in the net, which gives most about now, more than a unit behind the line.
            EXPECT_EQ(c_.ballNet.inNet, 1);
            EXPECT_GT(give(), 3.0f);
            wqtest::ExpectGolden("goal_scene_net", picture());
            ++shots;
            continue;
        }
        view.Frame(draw);
    }
    EXPECT_EQ(shots, 3);
    EXPECT_EQ(gmsc_is_finished(&c_), 1);
    c_.Destroy();
    made_ = false;
    ReleaseStadium(model);
    GmscSetCaptureHooks(GmscCaptureHooks{});
}
