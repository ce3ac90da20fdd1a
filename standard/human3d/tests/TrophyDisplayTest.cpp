/*
 * Checks the table from competition type to trophy index, then runs a TrophyDisplay inside the
 * application, once for its state and once for its picture. The trophy file is written to the disc
 * before the application starts, and the display then loads it over several frames. Both
 * application tests follow the same order: construct on the instance heap, Load, SetTrophy, run
 * frames until ready, Update, Release, and delete under the instance heap again.
 */
#include "standard/human3d/TrophyDisplay.h"

#include <gtest/gtest.h>

#include <cmath>

#include "standard/app/tests/AppRun.h"
#include "standard/app/tests/GeFrameHarness.h"
#include "standard/core/AppGlobals.h"
#include "standard/human3d/LightSet.h"
#include "standard/ui/Camera3D.h"
#include "standard/ui/CameraSet.h"
#include "tools/stdfixtures/InstallSetFixtures.h"

namespace {

// Types 1 to 21 have a trophy and anything outside gives -1. The mapping is neither in order nor
// one to one: types 3 and 4 share trophy 2, 10 and 11 share 5, and 13 and 14 share 7. Together the
// rows reach all 18 indices, 0 to 17.
TEST(TrophyDisplay, TrophyOfEachCompetitionType) {
    const int32_t expected[][2] = {
        {1, 0},   {2, 1},   {3, 2},   {4, 2},   {5, 3},   {6, 4},  {7, 15},  {8, 16},
        {9, 17},  {10, 5},  {11, 5},  {12, 6},  {13, 7},  {14, 7}, {15, 8},  {16, 9},
        {17, 10}, {18, 11}, {19, 12}, {20, 13}, {21, 14}, {0, -1}, {22, -1}, {-3, -1},
    };
    for (const auto& e : expected) {
        EXPECT_EQ(TrophyIndexOfCompetition(e[0]), e[1]) << e[0];
    }
}

// The running application with the sample disc's trophy file (file 30) on the disc.
void WithTrophyFile(const std::function<void(AppSystem&)>& body) {
    FreshPlatform("4");
    for (const auto& [id, data] : stdfix::installSetFiles()) {
        if (id == 30) {
            // A failed write returns from this function, so the body never runs without its file.
            ASSERT_TRUE(stdfix::writeDiscFileById((AppRoot() / "disc").string(), id, data));
        }
    }
    RunInApp(body);
}

// Nothing happens before the file loads; once built, each update turns the current trophy one
// degree about the vertical axis at its own height, under the scene's camera and lights.
TEST(TrophyDisplay, TurnsTheCurrentTrophyOnceTheFileIsLoaded) {
    WithTrophyFile([](AppSystem& app) {
        TrophyDisplay* t = nullptr;
        {
            // The inner block ends the heap scope right after the allocation. The object lives on
            // the instance heap, while Load is given the mode heap for its data.
            HeapScope scope(MemRootHeap(kHeapInstance));
            t = new TrophyDisplay;
        }
        ASSERT_NE(t, nullptr);
        t->Load(MemRootHeap(kHeapMode));
        t->SetTrophy(7);
        EXPECT_FALSE(t->IsReady());
        t->Update();
        t->Draw();
        EXPECT_FALSE(t->SetModelState(1, 2));
        EXPECT_EQ(t->Rotation(), 0.0f);
        // The load advances with application frames; the limit of 60 turns a file that never
        // arrives into a failed assertion instead of an endless loop.
        for (int n = 0; n < 60 && !t->IsReady(); ++n) {
            app.Frame();
        }
        ASSERT_TRUE(t->IsReady());
        ASSERT_TRUE(t->IsBuilt());
        for (int32_t i = 0; i < 18; ++i) {
            EXPECT_EQ(t->Model(i).IsShown(), 1) << i;
        }
        // The state goes to the whole set of models: model 17 takes it although trophy 7 is the
        // current one.
        EXPECT_TRUE(t->SetModelState(3, 4));
        EXPECT_EQ(t->Model(17).State(0), 3);
        EXPECT_EQ(t->Model(17).State(1), 4);
        for (int n = 0; n < 90; ++n) {
            t->Update();
        }
        // Whole degrees add up exactly in a float, so 90 updates can be compared without a
        // tolerance. The matrix entries below come from sine and cosine and need one.
        EXPECT_EQ(t->Rotation(), 90.0f);
        // 90 degrees: the trophy's x axis now points along -z (16384 units, a quarter turn).
        const WqMatrix& m = t->Transform(7);
        EXPECT_NEAR(m.m[0], 0.0f, 1e-3f);
        EXPECT_NEAR(std::fabs(m.m[2]), 1.0f, 1e-3f);
        EXPECT_NEAR(m.m[5], 1.0f, 1e-5f);
        EXPECT_FLOAT_EQ(m.m[12], 0.0f);
        // The height belongs to the trophy, not to the scene: 1.9 for trophy 7, but -1.3 for
        // trophy 12.
        EXPECT_FLOAT_EQ(m.m[13], 1.9f);
        EXPECT_FLOAT_EQ(m.m[14], 0.0f);
        ASSERT_NE(gCameraSet->GetSlot(4), nullptr);
        WqVector eye;
        gCameraSet->GetSlot(4)->GetEye(&eye);
        EXPECT_FLOAT_EQ(eye.z, 22.2f);
        EXPECT_EQ(gCameraSet->GetSlot(4)->GetFov(), 5461);
        const LightSet& lights = gLightSetTable->Slot(4);
        EXPECT_EQ(lights.records[1].enabled, 1);
        EXPECT_FLOAT_EQ(lights.records[1].direction[2], -0.6f);
        EXPECT_FLOAT_EQ(lights.records[2].specular[2], 1.0f);
        EXPECT_FLOAT_EQ(TrophyDisplay::HeightOf(12), -1.3f);
        t->Release();
        EXPECT_FALSE(t->IsReady());
        EXPECT_FALSE(t->IsBuilt());
        HeapScope scope(MemRootHeap(kHeapInstance));
        delete t;
    });
}

// The built scene drawn through the GE: trophy 7 stands in the middle of the picture, the
// corners keep the clear colour.
TEST(TrophyDisplay, DrawsTheCurrentTrophyThroughTheGe) {
    WithTrophyFile([](AppSystem& app) {
        TrophyDisplay* t = nullptr;
        {
            HeapScope scope(MemRootHeap(kHeapInstance));
            t = new TrophyDisplay;
        }
        ASSERT_NE(t, nullptr);
        t->Load(MemRootHeap(kHeapMode));
        t->SetTrophy(7);
        for (int n = 0; n < 60 && !t->IsReady(); ++n) {
            app.Frame();
        }
        ASSERT_TRUE(t->IsBuilt());
        // At one degree per update the trophy is drawn turned by 30 degrees.
        for (int n = 0; n < 30; ++n) {
            t->Update();
        }
        GeFrameHarness ge;
        {
            HeapScope scope(MemRootHeap(kHeapInstance));
            ge.StartGe();
        }
        ge.BeginFrame(0x102030);
        // The slot is activated before View() is read, so the matrix loaded below is that of
        // camera 4. The push and pop around the draw give the stack its previous top back.
        gCameraSet->ActivateSlot(4);
        wqMatrixStack* stack = LightSet::WorldStack();
        ASSERT_NE(stack, nullptr);
        wqMatStackPush(stack, nullptr);
        wqMatStackLoad(stack, &gCameraSet->View());
        gLightSetTable->Apply(4);
        t->Draw();
        wqMatStackPop(stack);
        const std::vector<uint8_t> rgba = ge.EndFrame();
        GeFrameHarness::Write(rgba, "trophy.png");
        // The clear colour 0x102030 (blue, green, red) reads back as red 0x30, blue 0x10.
        constexpr uint32_t kClear = 0x302010;
        EXPECT_EQ(GeFrameHarness::Pixel(rgba, 2, 2), kClear);
        EXPECT_EQ(GeFrameHarness::Pixel(rgba, 477, 269), kClear);
        // The box of 80 by 72 pixels is centred on (240, 136), the middle of the 480 by 272
        // picture. More than 200 of its 5760 pixels must differ from the clear colour.
        int lit = 0;
        for (int y = 100; y < 172; ++y) {
            for (int x = 200; x < 280; ++x) {
                lit += GeFrameHarness::Pixel(rgba, x, y) != kClear ? 1 : 0;
            }
        }
        EXPECT_GT(lit, 200);
        {
            // The GE is stopped under the same heap it was started on.
            HeapScope scope(MemRootHeap(kHeapInstance));
            ge.StopGe();
        }
        t->Release();
        HeapScope scope(MemRootHeap(kHeapInstance));
        delete t;
    });
}

}  // namespace
