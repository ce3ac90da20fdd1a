// The stadium of the sample stadium files drawn through the software GE under a fixed camera
// (scene units: the ground is drawn at 0.02 of its model size): its stands and pitch, from
// the wide view behind the near touch line and from the goal mouth.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "platform/mem/GuestMemory.h"
#include "standard/app/tests/GeFrameHarness.h"
#include "standard/core/MemoryManager.h"
#include "standard/human3d/LightSet.h"
#include "standard/human3d/Stadium.h"
#include "standard/human3d/StadiumModel.h"
#include "standard/human3d/tests/StadiumArchives.h"
#include "standard/ui/Camera3D.h"
#include "standard/ui/CameraSet.h"
#include "standard/wq/tests/PixelCheck.h"
#include "standard/wq/wqFrame.h"
#include "standard/wq/wqLight.h"

namespace {

class StadiumScenePixelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetPlatform();
        GetMemoryManager().Init();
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
    // One frame of the stadium on black from `eye` towards `target`.
    std::vector<uint8_t> Shoot(Stadium& stadium, const WqVector& eye, const WqVector& target) {
        GeFrameHarness ge;
        ge.StartGe();
        ge.CollectSceneLinks();
        wqMatrixStack stack{};
        WqMatrix matrices[8];
        WqMatrix palette[32];
        WqMatrix second[32];
        wqMatStackInit(&stack, matrices, 8);
        LightSet::SetWorldStack(&stack);
        wqInitLights();
        wqSetMatrixPaletteBuffer(palette, 32);
        wqRegisterMatrixBuffer(second, 32);
        Camera3D camera;
        camera.SetEye(eye);
        camera.SetTarget(target);
        camera.SetFov(8192);
        camera.SetNear(1.0f);
        gCameraSet->SetCamera(1, camera);

        ge.BeginFrame(0x000000);
        gCameraSet->ActivateSlot(1);
        wqMatStackPush(&stack, nullptr);
        wqMatStackLoad(&stack, &gCameraSet->View());
        WqMatrix identity;
        wqMatIdentity(&identity);
        wqGetGeSink()->LoadMatrix(1, identity);
        stadium.Draw();
        GeFrameHarness::DrawLinked();
        wqMatStackPop(&stack);
        std::vector<uint8_t> rgba = ge.EndFrame();

        LightSet::SetWorldStack(nullptr);
        wqSetMatrixPaletteBuffer(nullptr, 0);
        wqRegisterMatrixBuffer(nullptr, 0);
        ge.StopGe();
        return rgba;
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
};

TEST_F(StadiumScenePixelTest, TheWideViewAndTheGoalMouth) {
    record_->facility = 5;
    StadiumDescription d;
    d.record = record_;
    model_->Setup(&d);
    ASSERT_TRUE(LoadStadiumModel(model_, StadiumArchives(), &blocks_));
    StadiumDrawDescription w;
    model_->FillDrawDescription(&w);
    auto* stadium = new Stadium;
    stadium->Setup(&w);
    stadium->SetNeutralCheer(1);
    EXPECT_EQ(stadium->SupporterCount(0), 20);
    EXPECT_EQ(stadium->SupporterCount(1), 20);
    for (int i = 0; i < 6; ++i) {
        stadium->Animate();
    }
    const struct {
        const char* name;
        WqVector eye, target;
    } kShots[] = {
        {"stadium_wide", {0.0f, 5.2f, 18.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f}},
        {"stadium_goal_mouth", {7.6f, 0.8f, 0.0f, 1.0f}, {14.0f, 0.6f, 0.0f, 1.0f}},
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
