#include "tarn/script/text/BmCanvas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "tarn/framework/BmSystemProcesses.h"
#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/framework/tests/TestFolder.h"
#include "tarn/script/text/CanvasParamEditor.h"
#include "tarn/vok/tests/VokTestSupport.h"
#include "tarn/yq/YqTag.h"
#include "tools/tarnfixtures/CanvasParamBuilder.h"
#include "tools/tarnfixtures/GimBuilder.h"

using namespace tarnfix;

namespace {

class BmCanvasTest : public VokTestBase {
  protected:
    void SetUp() override {
        VokTestBase::SetUp();
        ErrorDialogClear();
        ASSERT_NO_FATAL_FAILURE(kdtest::openTestFolder(&folder_));
        ASSERT_EQ(YqFsAssign("root+", 9, "host0:/", 1), 1);
        std::filesystem::create_directories(folder_ / "data/resource/system");
        RcsvProcessCreate(root_.get(), "ResourceServer", 0, 0);
    }
    void TearDown() override {
        delete canvas;
        ResourceServer::Destroy();
        YqFsDestroyServer();
        VokTestBase::TearDown();
    }
    void writeFrame() {
        GimImage g;
        g.format = 4;
        g.width = 32;
        g.height = 16;
        g.palette = true;
        g.entries.assign(16, 0xFFFFFFFFu);
        g.texels.assign(32 * 16, 1);
        kdtest::writeTestFile(folder_, "data/resource/system/canvas_f00.htx",
                              build(htex({htsf(gim(g))})));
        kdtest::writeTestFile(folder_, "data/resource/system/canvas_f00_plt.hcl",
                              build(hclt({hcsf(gimPalette(3, std::vector<uint32_t>(16, 1)))})));
    }
    void frame() {
        YqFsUpdate();
        system_->RunPhase1();
        system_->RunPhase2();
        system_->RunDraw();
        system_->Cleanup();
    }
    void start() {
        canvas = static_cast<BmCanvas*>(BmCanvas::Create(root_.get(), "BmCanvas", 0, 0));
        for (int i = 0;
             i < 40 && canvas->LoadState() != 5 && !(canvas->GetStatus() & Task::kStatusError); ++i)
            frame();
    }
    bool ready() const { return canvas->GetStatus() & Task::kStatusReady; }

    std::filesystem::path folder_;
    BmCanvas* canvas = nullptr;
};

TEST_F(BmCanvasTest, LoadsItsFrameAndMakesTheEditor) {
    writeFrame();
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ(*canvas->TagWord(), YqMakeTag("CANV"));
    EXPECT_TRUE(ready());
    EXPECT_EQ(canvas->LoadState(), 5);
    ASSERT_NE(canvas->Editor(), nullptr);
    EXPECT_EQ(*canvas->Editor()->TagWord(), YqMakeTag("CVED"));
    EXPECT_EQ(BmCanvas::IsActive(), 0);
    BmCanvas::Activate();
    EXPECT_EQ(BmCanvas::IsActive(), 1);
    BmCanvas::ResetState();
    EXPECT_EQ(BmCanvas::IsActive(), 0);
}

TEST_F(BmCanvasTest, AMissingFrameFailsTheProcess) {
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_TRUE(canvas->GetStatus() & Task::kStatusError);
    EXPECT_FALSE(ready());
    EXPECT_TRUE(canvas->GetFlags() & Task::kSkipPhase1);
}

TEST_F(BmCanvasTest, AreasBlendOverOneSecond) {
    writeFrame();
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ(BmCanvas::SetArea(8), 0);
    EXPECT_EQ(ErrorDialogLastCode(), 805);
    EXPECT_EQ(canvas->CurrentArea(), 0);
    CanvasData& d = canvas->EditCanvas();
    d.areaFilter[2] = d.filter;
    d.areaFilter[2].use = kBmCanvasRecordInUse;
    d.areaFilter[2].level = 10.0f;
    d.areaFilter[5] = d.filter;
    d.areaFilter[5].use = kBmCanvasRecordInUse;
    d.areaFilter[5].level = 0.0f;
    ASSERT_EQ(BmCanvas::SetArea(2), 1);
    for (int i = 0; i < 30; ++i)  // 30 steps of 1/60
        frame();
    EXPECT_NEAR(canvas->BlendFactor(), 0.5f, 1e-4f);
    const float half = canvas->CurrentFilter().level;
    EXPECT_GT(half, 2.0f);
    EXPECT_LT(half, 10.0f);
    ASSERT_EQ(BmCanvas::SetArea(5), 1);
    frame();  // the new blend starts from the half-blended record
    EXPECT_NEAR(canvas->CurrentFilter().level, half, 1e-4f);
    for (int i = 0; i < 70; ++i)
        frame();
    EXPECT_FLOAT_EQ(canvas->CurrentFilter().level, 0.0f);
    EXPECT_GE(canvas->BlendFactor(), 1.0f);

    // No area record in use: the blend restarts between equal records.
    d.areaFilter[3].level = 7.0f;
    ASSERT_EQ(BmCanvas::SetArea(3), 1);
    frame();
    EXPECT_LT(canvas->BlendFactor(), 1.0f);
    EXPECT_FLOAT_EQ(canvas->CurrentFilter().level, 0.0f);
}

TEST_F(BmCanvasTest, BlocksAreTakenWholeOrRefused) {
    writeFrame();
    ASSERT_NO_FATAL_FAILURE(start());
    CanvasV1Desc v1;
    v1.level = 3;
    GuestBuffer good(canvasParamFile("TCCP", canvasV1Payload(v1)));
    EXPECT_EQ(BmCanvas::SetCanvasData(good.as<SvChunkHeader>(), good.size()), 1);
    EXPECT_FLOAT_EQ(canvas->Canvas().filter.level, 3.0f);
    EXPECT_FLOAT_EQ(canvas->CurrentFilter().level, 3.0f);
    EXPECT_EQ(canvas->BlendFactor(), 1.0f);

    Bytes three = canvasV1Payload(v1);
    putU32(three, 0, 3);
    Bytes cut = canvasV1Payload(v1);
    cut.resize(40);
    for (const Bytes& payload : {three, cut}) {
        GuestBuffer bad(canvasParamFile("TCCP", payload));
        ErrorDialogClear();
        EXPECT_EQ(BmCanvas::SetCanvasData(bad.as<SvChunkHeader>(), bad.size()), 0);
        EXPECT_EQ(ErrorDialogLastCode(), 804);
        EXPECT_STREQ(ErrorDialogLastText(), "BAD CANVAS DATA");
        EXPECT_FLOAT_EQ(canvas->Canvas().filter.level, 3.0f);
    }
    RenderV1Desc r;
    GuestBuffer render(canvasParamFile("TCRP", renderV1Payload(r)));
    frame();
    EXPECT_FALSE(BmCanvas::IsRenderUpdatePending());
    EXPECT_EQ(BmCanvas::SetRenderData(render.as<SvChunkHeader>(), render.size()), 1);
    EXPECT_TRUE(BmCanvas::IsRenderUpdatePending());
    EXPECT_FLOAT_EQ(canvas->CurrentFog().farDistance, 900.0f);
    EXPECT_EQ(BmCanvas::GetLightRecord(-1), &canvas->Render().light);
    EXPECT_EQ(BmCanvas::GetLightRecord(4), &canvas->Render().light);  // not in use
    GuestBuffer wrong(canvasParamFile("TCCP", renderV1Payload(r)));
    EXPECT_EQ(BmCanvas::SetRenderData(wrong.as<SvChunkHeader>(), wrong.size()), 0);
    EXPECT_STREQ(ErrorDialogLastText(), "BAD RENDER DATA");
}

TEST_F(BmCanvasTest, TheDefaultLightGoesToTheLightSet) {
    writeFrame();
    auto* lights = new BmLightServer(root_.get(), 0, 0);
    ASSERT_NO_FATAL_FAILURE(start());
    // Ambient 0xffa5b7be, key white, back 0xff4c4a49; red first, each byte / 255.
    EXPECT_FLOAT_EQ(lights->ambient.colour[0], 0xbe / 255.0f);
    EXPECT_FLOAT_EQ(lights->ambient.colour[2], 0xa5 / 255.0f);
    EXPECT_FLOAT_EQ(lights->directional[0].colour[1], 1.0f);
    EXPECT_FLOAT_EQ(lights->directional[1].colour[0], 0x49 / 255.0f);
    const float* d = canvas->Render().light.direction;
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(lights->directional[0].direction[i], d[i]);
        EXPECT_FLOAT_EQ(lights->directional[1].direction[i], -d[i]);
    }
    EXPECT_FALSE(BmCanvas::IsRenderUpdatePending());
    BmCanvas::RequestApplyAll();
    EXPECT_TRUE(BmCanvas::IsRenderUpdatePending());
    lights->ambient.colour[0] = 0.0f;
    frame();
    EXPECT_FLOAT_EQ(lights->ambient.colour[0], 0xbe / 255.0f);
    delete canvas;
    canvas = nullptr;
    delete lights;
}

TEST_F(BmCanvasTest, TheOverlayPaletteStepsOnlyWithAFrameMode) {
    writeFrame();
    ASSERT_NO_FATAL_FAILURE(start());
    BmCanvas::Activate();
    for (int i = 0; i < 20; ++i)  // frame mode 0: no animation
        frame();
    EXPECT_EQ(canvas->PaletteIndex(), 0);
    canvas->EditCanvas().frameMode = 1;  // frame step 4: a palette every four blanks
    for (int i = 0; i < 9; ++i)
        frame();
    EXPECT_EQ(canvas->PaletteIndex(), 2);
    for (int i = 0; i < 64; ++i)  // wraps after 16 palettes
        frame();
    EXPECT_EQ(canvas->PaletteIndex(), 2);
    BmCanvas::ResetState();  // inactive: the animation holds
    for (int i = 0; i < 8; ++i)
        frame();
    EXPECT_EQ(canvas->PaletteIndex(), 2);
}

TEST(BmCanvasFilter, BlurTapWeights) {
    uint8_t w[32];
    ASSERT_EQ(BmCanvasBlurTaps(2.0f, 1.0f, w), 4);  // taps -2..1
    EXPECT_EQ(w[0], 0);
    EXPECT_EQ(w[1], 191);
    EXPECT_EQ(w[2], 255);
    EXPECT_EQ(w[3], 191);
    ASSERT_EQ(BmCanvasBlurTaps(2.5f, 1.0f, w), 4);
    EXPECT_EQ(w[0], uint8_t(0.36f * 255.0f));
    ASSERT_EQ(BmCanvasBlurTaps(2.0f, 0.2f, w), 4);  // a partial pass
    EXPECT_EQ(w[2], 51);
    EXPECT_EQ(BmCanvasBlurTaps(0.0f, 1.0f, w), 0);
    EXPECT_EQ(BmCanvasBlurTaps(40.0f, 1.0f, w), 32);
}

}  // namespace
