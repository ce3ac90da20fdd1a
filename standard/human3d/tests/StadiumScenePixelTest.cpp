// The stadium of the sample stadium files drawn through the software GE under a fixed camera
// (scene units: the ground is drawn at 0.02 of its model size): its stands, pitch and
// supporters, the 22 players and the referee of the match human set over the sample appearance
// files, and both goals, the net at +x bulged by a ball pushed into it, from the wide view behind
// the near touch line, from the goal mouth and from near the players of side B.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <new>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "platform/mem/GuestMemory.h"
#include "standard/app/tests/GeFrameHarness.h"
#include "standard/core/MemoryManager.h"
#include "standard/core/RandomStreams.h"
#include "standard/human3d/GoalNet.h"
#include "standard/human3d/HumanFigure.h"
#include "standard/human3d/LightSet.h"
#include "standard/human3d/MatchHumanSet.h"
#include "standard/human3d/Stadium.h"
#include "standard/human3d/StadiumModel.h"
#include "standard/human3d/bench/BenchModels.h"
#include "standard/human3d/tests/QueuedLoads.h"
#include "standard/human3d/tests/SampleLineups.h"
#include "standard/human3d/tests/SlotOneShot.h"
#include "standard/human3d/tests/StadiumArchives.h"
#include "standard/sim/sim_types.h"
#include "standard/ui/Camera3D.h"
#include "standard/ui/CameraSet.h"
#include "standard/wq/tests/PixelCheck.h"
#include "standard/wq/wqFrame.h"
#include "standard/wq/wqLight.h"
#include "tools/stdfixtures/AppearanceFixtures.h"
#include "tools/stdfixtures/NenpyouFixtures.h"
#include "tools/stdfixtures/StadiumFixtures.h"

namespace {

class StadiumScenePixelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetPlatform();
        GetMemoryManager().Init();
        RandomStreams::Reset();
        RandomStreams::SeedAll();
        heap_ = MemRootHeap(kHeapMode);
        MemPushHeap(heap_);
        gFileManager = new FileManager;
        gTextureManager = new TextureManager;
        gCameraSet = new CameraSet;
        StartStadiumServices();
        record_ = static_cast<StadiumRecord*>(MemAllocAligned(sizeof(StadiumRecord), 16));
        std::memset(record_, 0, sizeof(StadiumRecord));
        model_ = new StadiumModel(heap_);
    }
    void TearDown() override {
        ReleasePeople();
        delete people_;
        MemFree(work_);
        sample_.Free();
        model_->Release();
        delete model_;
        for (void* b : blocks_) {
            MemFree(b);
        }
        MemFree(record_);
        StopStadiumServices();
        delete gCameraSet;
        gCameraSet = nullptr;
        gFileManager->ReleaseAll();
        delete gFileManager;
        delete gTextureManager;
        gFileManager = nullptr;
        gTextureManager = nullptr;
        MemPopHeap();
        GetMemoryManager().Term();
    }
    // The match human set over the sample player files and line-ups, stepped until every head
    // is in; null if it never is.
    MatchHumanSet* LoadPeople() {
        QueuedLoads loads;
        loads.Add(58, stdfix::playerModelData());
        const stdfix::ImageArchive numbers = stdfix::numberArchive();
        loads.Add(59, numbers.file, numbers.offsets);
        const stdfix::ImageArchive emblems = stdfix::imageArchive(64, 64, 238);
        loads.Add(18, emblems.file, emblems.offsets);
        for (int32_t id : {39, 44, 45, 52, 53, 54, 56}) {
            stdfix::AppearanceArchive a = stdfix::appearanceArchive(id);
            loads.Add(id, a.file, a.offsets);
        }
        sample_.Make();
        work_ = MemAllocAligned(MatchHumanSet::kWorkBytes, 64);
        auto* set = new MatchHumanSet(heap_);
        MatchHumanSetDescription d;
        d.lineup[0] = &sample_.lineups[0];
        d.lineup[1] = &sample_.lineups[1];
        d.appearance[0] = &sample_.kits[0];
        d.appearance[1] = &sample_.kits[1];
        d.refereeKind = &refereeKind_;
        set->Setup(&d);
        for (int n = 0; n < 400; ++n) {
            if (set->QueueCount() == 0 && set->State() == 6) {
                return set;
            }
            set->Step();
            if (set->State() == 2) {
                set->GiveWorkBuffer(static_cast<uint8_t*>(work_));
            }
            loads.Deliver();
        }
        delete set;
        return nullptr;
    }
    // The 23 figures of the set, posed, side A in the right half, side B in the left, the
    // referee at the centre spot.
    void PlacePeople(MatchHumanSet* set) {
        for (int32_t k = 0; k < MatchHumanSet::kPeople; ++k) {
            const int32_t side = k < 22 ? k / 11 : MatchHumanSet::kReferee;
            HumanPartSet ps;
            ASSERT_EQ(set->FillPartSet(side, k % 11, &ps), 1) << k;
            auto* figure = static_cast<HumanFigure*>(MemAllocAligned(sizeof(HumanFigure), 16));
            new (figure) HumanFigure;
            figure->Setup(&ps);
            figure->SetMotion(benchmodels::Motion(benchmodels::kMotions, 0.1f * float(k)));
            const float sx = side == 1 ? -1.0f : 1.0f;
            const float x = side == 2 ? 0.0f : sx * (1.5f + 0.8f * float(k % 11));
            const float z = side == 2 ? 0.0f : -3.0f + 0.6f * float((k * 7) % 11);
            // At the ground's scale, 0.02 of the figure's size.
            WqMatrix turn;
            wqMatRotationY(&turn, side == 1 ? 0x4000 : -0x4000);
            WqMatrix scale;
            wqMatScaling(&scale, 0.02f, 0.02f, 0.02f);
            WqMatrix& place = places_[k];
            wqMatMultiply(&place, &turn, &scale);
            place.m[12] = x;
            place.m[14] = z;
            figure->SetPlacementMatrix(&place);
            figure->forceLod = 1;
            figure->forcedLod = 0;
            figures_.push_back(figure);
        }
    }
    void DrawPeople() {
        for (HumanFigure* f : figures_) {
            f->StepMotionAndPose();
            f->UpdateLod();
            f->PrepareDraw();
        }
    }
    void ReleasePeople() {
        for (HumanFigure* f : figures_) {
            f->Release();
            f->~HumanFigure();
            MemFree(f);
        }
        figures_.clear();
    }
    // One frame of the stadium and the people on black from `eye` towards `target`.
    std::vector<uint8_t> Shoot(Stadium& stadium, const WqVector& eye, const WqVector& target) {
        Camera3D camera;
        camera.SetEye(eye);
        camera.SetTarget(target);
        camera.SetFov(8192);
        camera.SetNear(1.0f);
        gCameraSet->SetCamera(1, camera);
        return ShootSlotOne(0x000000,
                            [&] {
                                stadium.Draw();
                                DrawPeople();
                            })
            .rgba;
    }
    static int32_t Unlike(const std::vector<uint8_t>& rgba, uint32_t colour) {
        int32_t n = 0;
        for (int y = 0; y < GeFrameHarness::kHeight; ++y) {
            for (int x = 0; x < GeFrameHarness::kWidth; ++x) {
                n += GeFrameHarness::Pixel(rgba, x, y) != colour ? 1 : 0;
            }
        }
        return n;
    }

    CHeap* heap_ = nullptr;
    StadiumRecord* record_ = nullptr;
    StadiumModel* model_ = nullptr;
    std::vector<void*> blocks_;
    MatchHumanSet* people_ = nullptr;
    void* work_ = nullptr;
    SampleLineups sample_;
    int32_t refereeKind_ = 9;
    WqMatrix places_[MatchHumanSet::kPeople];
    std::vector<HumanFigure*> figures_;
};

TEST_F(StadiumScenePixelTest, TheWideViewAndTheGoalMouth) {
    record_->facility = 5;
    StadiumDescription d;
    d.record = record_;
    model_->Setup(&d);
    ASSERT_TRUE(LoadStadiumModel(model_, StadiumArchives(), &blocks_));
    StadiumDrawDescription w;
    model_->FillDrawDescription(&w);
    people_ = LoadPeople();
    ASSERT_NE(people_, nullptr);
    PlacePeople(people_);
    auto* stadium = new Stadium;
    stadium->Setup(&w);
    stadium->SetNeutralCheer(1);
    EXPECT_EQ(stadium->SupporterCount(0), 20);
    EXPECT_EQ(stadium->SupporterCount(1), 20);
    for (int i = 0; i < 6; ++i) {
        stadium->Animate();
    }
    // The goals: the stadium draws its goal model at both ends, and the net moves the goal
    // model's own mesh. It is pushed for eight frames by a ball that went in at +x left of
    // centre.
    uint32_t goalSize = 0;
    void* goalImage = model_->GoalModel(&goalSize);
    ASSERT_NE(goalImage, nullptr);
    GoalNet net;
    net.Build(goalImage, goalSize);
    ASSERT_TRUE(net.IsBuilt());
    const float ball[3] = {532.0f, 9.0f, -8.0f};
    const float velocity[3] = {3.0f, 0.4f, -0.6f};
    float before[3];
    float after[3];
    for (int frame = 0; frame < 8; ++frame) {
        net.Push(before, after, ball, velocity, 0);
        net.Step();
    }
    EXPECT_GT(after[0], 545.0f);  // the back gave way behind the goal at +x
    const struct {
        const char* name;
        WqVector eye, target;
    } kShots[] = {
        {"stadium_wide", {0.0f, 5.2f, 18.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f}},
        {"stadium_goal_mouth", {8.4f, 1.1f, 1.6f, 1.0f}, {10.8f, 0.2f, -0.2f, 1.0f}},
        {"stadium_players", {0.6f, 0.9f, 3.4f, 1.0f}, {-1.6f, 0.1f, 0.0f, 1.0f}},
    };
    for (const auto& shot : kShots) {
        wqtest::Picture p;
        p.width = GeFrameHarness::kWidth;
        p.height = GeFrameHarness::kHeight;
        p.rgba = Shoot(*stadium, shot.eye, shot.target);
        EXPECT_GT(Unlike(p.rgba, 0x000000), 480 * 272 / 4) << shot.name;
        wqtest::ExpectGolden(shot.name, p);
    }
    stadium->Release();
    delete stadium;
}

}  // namespace
