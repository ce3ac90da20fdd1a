#include "standard/gmsc/GmscSceneResource.h"

#include "standard/gmsc/tests/SceneFileTest.h"

#include "standard/gmsc/gmmsg.h"
#include "standard/gmsc/lib_camera.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/host/PlatformReset.h"
#include "platform/mem/GuestMemory.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/FileManager.h"
#include "standard/sys/ids/FileIdTable.h"
#include "standard/ui/QlvManager.h"
#include "tools/stdfixtures/SceneFixtures.h"
#include "tools/stdfixtures/SceneResourceFixtures.h"
#include "tools/stdfixtures/StadiumFixtures.h"

namespace {

constexpr uint32_t kGoal = guest::kUserBase + 0x100000;

class SceneResourceTest : public SceneFileTest {
  protected:
    void TearDown() override {
        delete r_;
        SceneFileTest::TearDown();
    }
    // A started resource with its archive and table in.
    GmscSceneResource* Ready() {
        r_ = new GmscSceneResource(heap_, heap_);
        archive_ = QlvManager::LoadFile(nullptr, 448, heap_, 0);
        r_->Start(archive_);
        EXPECT_EQ(Deliver(448, scenes_.file), 1);
        EXPECT_EQ(Deliver(84, stdfix::sceneTableFile()), 1);
        EXPECT_EQ(r_->Step(), 1);
        return r_;
    }
    int32_t Request(int32_t slot, int32_t scene) {
        return r_->RequestScene(slot, scene, 0, scenes_.directory.data(),
                                static_cast<uint32_t>(scenes_.directory.size()),
                                scenes_.numbers.data(),
                                static_cast<uint32_t>(scenes_.numbers.size()));
    }

    GmscSceneResource* r_ = nullptr;
    FileBase* archive_ = nullptr;
    stdfix::SceneArchive scenes_ = stdfix::sampleSceneArchive();
};

// Ready only once both the archive and the table are in, whichever comes first; the table's
// two entries are then readable with their sizes.
TEST_F(SceneResourceTest, ReadyOnceArchiveAndTableAreIn) {
    r_ = new GmscSceneResource(heap_, heap_);
    EXPECT_EQ(r_->State(), GmscSceneResource::kIdle);
    archive_ = QlvManager::LoadFile(nullptr, 448, heap_, 0);
    r_->Start(archive_);
    EXPECT_EQ(r_->State(), GmscSceneResource::kWaitArchive);
    EXPECT_EQ(Deliver(84, stdfix::sceneTableFile()), 1);
    EXPECT_EQ(r_->Step(), 0);  // the table alone
    EXPECT_EQ(r_->GetTableEntry0(), nullptr);
    EXPECT_EQ(Deliver(448, scenes_.file), 1);
    EXPECT_EQ(r_->Step(), 1);
    EXPECT_EQ(r_->State(), GmscSceneResource::kReady);
    uint32_t size0 = 0;
    uint32_t size1 = 0;
    const uint8_t* e0 = r_->GetTableEntry0(&size0);
    const uint8_t* e1 = r_->GetTableEntry1(&size1);
    ASSERT_NE(e0, nullptr);
    ASSERT_NE(e1, nullptr);
    EXPECT_EQ(std::memcmp(e0, stdfix::sceneRowTable({{1, 0, 0}}).data(), 8), 0);
    EXPECT_EQ(size0, 16u);  // two words and one 8-byte row
    EXPECT_GE(size1, 48u);
    r_->Release();
    EXPECT_EQ(r_->State(), GmscSceneResource::kIdle);
    EXPECT_EQ(r_->IsReady(), 0);
    EXPECT_EQ(r_->GetTableEntry1(), nullptr);
}

// A requested scene is read into its slot's half of the buffer and loaded once in: its cue
// list and its scene data image are entries 0 and 1; the slot is then busy until released.
TEST_F(SceneResourceTest, ReadsAScene) {
    Ready();
    EXPECT_EQ(Request(0, 0), 1);
    EXPECT_EQ(r_->IsSceneRequested(0), 1);
    EXPECT_EQ(r_->IsSceneLoaded(0), 0);
    EXPECT_EQ(r_->GetSceneData(0), nullptr);
    EXPECT_EQ(Request(0, 0), 0);  // busy
    EXPECT_EQ(Deliver(448, scenes_.file, &scenes_.directory, 1), 1);
    r_->Step();
    ASSERT_EQ(r_->IsSceneLoaded(0), 1);
    uint32_t size = 0;
    const uint8_t* cues = r_->GetSceneData(0, &size);
    ASSERT_NE(cues, nullptr);
    EXPECT_EQ(GetCueValue(cues, size, 1), 80);
    uint32_t imageSize = 0;
    const uint8_t* image = r_->GetSceneScripts(0, &imageSize);
    ASSERT_NE(image, nullptr);
    EXPECT_GT(imageSize, 0u);
    // Unforced releases wait for the slot.
    EXPECT_EQ(r_->ReleaseTable(0), 0);
    EXPECT_EQ(r_->ReleaseBuffer(0), 0);
    EXPECT_EQ(r_->IsReady(), 1);
    EXPECT_EQ(r_->ReleaseScene(0), 1);
    EXPECT_EQ(r_->IsSceneRequested(0), 0);
    EXPECT_EQ(r_->ReleaseScene(2), 0);
    EXPECT_EQ(r_->ReleaseTable(0), 1);
    EXPECT_EQ(r_->State(), GmscSceneResource::kReleased);
}

// Requests that cannot be served change nothing: before the archive is in, a slot outside
// 0..1, a scene outside the number table, a member outside the directory, a member larger than
// the 36784-byte slot.
TEST_F(SceneResourceTest, RefusesRequestsItCannotServe) {
    r_ = new GmscSceneResource(heap_, heap_);
    EXPECT_EQ(Request(0, 0), 0);  // not started
    delete r_;
    r_ = nullptr;
    Ready();
    // Directories of two members: 16 bytes, then 36785 or 36784.
    const auto directory = [](uint32_t second) {
        stdfix::Bytes d;
        for (uint32_t w : {2u, 16u + second, 16u, 1u, 0u, 16u}) {
            stdfix::appendU32(d, w);
        }
        return d;
    };
    const stdfix::Bytes big = directory(36785);
    const stdfix::Bytes exact = directory(36784);
    const int32_t numbers[] = {0, 5, -3};
    struct Case {
        const char* what;
        int32_t slot;
        int32_t scene;
        const stdfix::Bytes* dir;
        uint32_t dirSize;
    };
    const auto sample = static_cast<uint32_t>(scenes_.directory.size());
    for (const Case& c : {Case{"slot -1", -1, 0, &scenes_.directory, sample},
                          Case{"slot 2", 2, 0, &scenes_.directory, sample},
                          Case{"scene -1", 0, -1, &scenes_.directory, sample},
                          Case{"scene 3 of 3", 0, 3, &scenes_.directory, sample},
                          Case{"member 6 of 2", 0, 1, &scenes_.directory, sample},
                          Case{"member -2", 0, 2, &scenes_.directory, sample},
                          Case{"member of 36785 bytes", 0, 0, &big, 24},
                          Case{"directory cut short", 0, 0, &exact, 20}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(r_->RequestScene(c.slot, c.scene, 0, c.dir->data(), c.dirSize, numbers, 3), 0);
        EXPECT_EQ(r_->IsSceneRequested(0), 0);
        EXPECT_EQ(r_->IsSceneRequested(1), 0);
    }
    // A member of exactly the slot's size is read.
    EXPECT_EQ(r_->RequestScene(1, 0, 0, exact.data(), 24, numbers, 3), 1);
    EXPECT_EQ(r_->IsSceneRequested(1), 1);
}

// Bytes read into a slot that are no pack leave the slot free, never loaded.
TEST_F(SceneResourceTest, ASceneThatIsNoPackIsNotLoaded) {
    Ready();
    ASSERT_EQ(Request(1, 0), 1);
    EXPECT_EQ(Deliver(448, stdfix::Bytes(64, 0xEE)), 1);
    r_->Step();
    EXPECT_EQ(r_->IsSceneLoaded(1), 0);
    EXPECT_EQ(r_->IsSceneRequested(1), 0);
    EXPECT_EQ(r_->GetSceneScripts(1), nullptr);
    EXPECT_EQ(Request(1, 0), 1);  // free again
}

// Cue lists: the first entry of a kind from a start index, at most 32 entries (a count above
// 32 or negative reads as 32), never past the list's bytes.
TEST(SceneCues, FindCue) {
    std::vector<stdfix::SceneCue> forty;
    for (int32_t i = 0; i < 40; ++i) {
        forty.push_back({static_cast<uint8_t>(i < 31 ? 5 : 7), 100 + i, 0});
    }
    const stdfix::Bytes list40 = stdfix::sceneCueList(forty);
    const stdfix::Bytes negative = stdfix::sceneCueList(forty, -4);
    const stdfix::Bytes small = stdfix::sceneCueList({{2, 9, 0}, {3, 11, 0}, {2, 13, 0}});
    const stdfix::Bytes claims = stdfix::sceneCueList({{2, 9, 0}}, 20);
    struct Case {
        const char* what;
        const stdfix::Bytes* list;
        uint32_t size;
        int32_t kind;
        int32_t start;
        int32_t value;
    };
    const auto all = [](const stdfix::Bytes& b) { return static_cast<uint32_t>(b.size()); };
    for (const Case& c : {Case{"entry 31 of 40", &list40, all(list40), 7, 0, 131},
                          Case{"entry 32 of 40 is past the 32", &list40, all(list40), 7, 32, -1},
                          Case{"negative count reads 32", &negative, all(negative), 7, 0, 131},
                          Case{"from a start", &small, all(small), 2, 1, 13},
                          Case{"negative start", &small, all(small), 2, -5, 9},
                          Case{"no such kind", &small, all(small), 4, 0, -1},
                          Case{"cut short", &small, 4 + 12 * 2, 2, 1, -1},
                          Case{"count past the bytes", &claims, all(claims), 2, 0, 9},
                          Case{"no list", nullptr, 0, 2, 0, -1}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FindCue(c.list != nullptr ? c.list->data() : nullptr, c.size, c.kind, c.start),
                  c.value);
    }
    int32_t first = 5;
    int32_t last = 5;
    const stdfix::Bytes noEnd = stdfix::sceneCueList({{0, -3, 0}});
    GetCueRange(noEnd.data(), all(noEnd), &first, &last);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, -1);
    const stdfix::Bytes both = stdfix::sceneCueList({{1, 80, 0}, {0, 12, 0}});
    GetCueRange(both.data(), all(both), &first, &last);
    EXPECT_EQ(first, 12);
    EXPECT_EQ(last, 80);
}

// Camera cues: from the index StartSceneCamera leaves (2, past the range's two entries), each
// cue whose frame the scene's whole frame has reached is applied once, in list order; an
// entry past the list's bytes is never read.
TEST(SceneCues, CameraCuesApplyOnceTheirFrameIsReached) {
    host::resetPlatform();
    GetMemoryManager().Init();
    MemPushHeap(MemRootHeap(kHeapInstance));
    GmscCamera* camera = gmsc_camera_create();
    ASSERT_NE(camera, nullptr);
    const float point[3] = {0.0f, 0.0f, 0.0f};
    const float distance = 90.0f;
    GmscCameraArg args[7] = {};
    args[0].point = point;
    args[1].point = &distance;
    ASSERT_EQ(gmsc_camera_set_mode(camera, GMSC_CAMERA_CHASE, -1, args, 0), 1);
    const stdfix::Bytes list =
        stdfix::sceneCueList({{0, 0, 0}, {1, 60, 0}, {4, 10, 0}, {10, 20, 0}, {4, 25, 0}});
    GmscPlayRecord record{};
    int32_t index = 0;
    StartSceneCamera(nullptr, &record, &index);  // no camera: nothing reported
    EXPECT_EQ(index, 0);
    camera->locked = 0;
    ASSERT_EQ(StartSceneCamera(camera, &record, &index), 1);
    ASSERT_EQ(index, 2);
    ASSERT_EQ(gmsc_camera_set_mode(camera, GMSC_CAMERA_CHASE, -1, args, 0), 1);
    struct Step {
        float frame;
        int32_t index;
        int32_t mode;
    };
    const uint32_t cut = 4 + 12 * 4;  // the last entry lies past these bytes
    for (const Step& s :
         {Step{9.5f, 2, GMSC_CAMERA_CHASE}, Step{10.0f, 3, GMSC_CAMERA_FLOATING},
          Step{19.9f, 3, GMSC_CAMERA_FLOATING}, Step{40.0f, 4, GMSC_CAMERA_FLOATING},
          Step{41.0f, 4, GMSC_CAMERA_FLOATING}}) {
        record.SetFloat(gmsc_play::kFrame, s.frame);
        StepSceneCameraCues(camera, &record, list.data(), cut, &index);
        EXPECT_EQ(camera->time, s.frame);
        EXPECT_EQ(index, s.index) << s.frame;
        EXPECT_EQ(camera->mode, s.mode) << s.frame;
    }
    EXPECT_FLOAT_EQ(camera->deadline, 40.0f);  // cue 4 at frame 10 armed 30 frames on
    gmsc_camera_destroy(camera);
    MemPopHeap();
    GetMemoryManager().Term();
}

// The net is built once from the goal model given, whatever the steps after; a scene start
// puts it back at rest; a frame moves a pushed net; a net without a model never builds.
TEST(GmscSceneResource, BuildsTheNetOnceAndStepsIt) {
    host::resetPlatform();
    const stdfix::Bytes bytes = stdfix::modelImage(stdfix::goalModel());
    void* image = guest::toHost(kGoal);
    std::memcpy(image, bytes.data(), bytes.size());
    GmscSceneResource r(nullptr, nullptr);
    EXPECT_EQ(r.Step(), 0);
    EXPECT_FALSE(r.Net().IsBuilt());
    r.StepNet();  // nothing to step
    r.SetGoalModel(image, static_cast<uint32_t>(bytes.size()));
    EXPECT_EQ(r.Step(), 0);  // not started
    ASSERT_TRUE(r.Net().IsBuilt());
    const GoalNetVertex* v = &r.Net().Vertex(0);
    float rest[3];
    std::memcpy(rest, v->ref[0], sizeof rest);

    const float ball[3] = {-540.0f, 10.0f, 4.0f};
    const float velocity[3] = {-1.5f, 0.0f, 0.2f};
    float before[3];
    float after[3];
    for (int n = 0; n < 10; ++n) {
        r.Net().Push(before, after, ball, velocity, 0);
        r.StepNet();
    }
    auto displaced = [&r] {
        int32_t count = 0;
        for (int32_t i = 0; i < 128; ++i) {
            const GoalNetVertex& w = r.Net().Vertex(i);
            count += std::memcmp(w.ref[0], w.rest, sizeof w.rest) != 0 ? 1 : 0;
        }
        return count;
    };
    const int32_t pushed = displaced();
    EXPECT_GT(pushed, 0);
    // Another step does not build again: the pushed net keeps its shape.
    r.Step();
    EXPECT_EQ(displaced(), pushed);
    r.StartScene();
    EXPECT_EQ(displaced(), 0);
    EXPECT_EQ(std::memcmp(v->ref[0], rest, sizeof rest), 0);
}

}  // namespace
