/*
 * Tests the streaming handles: creation, level, pan, fades, status and the ATRAC variant. The
 * fixture makes four ports and three handles without starting the whole layer, which is enough for
 * ADX handles. Calls address a handle by index and the results are read back from the kit itself,
 * so the tests see what really reached it. Fades and status move on in UxUpdate, while levels and
 * pans reach the kit at once.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tarn/yq/sound/UxAdxHandle.h"
#include "tarn/yq/sound/UxLayer.h"
#include "tarn/yq/sound/tests/UxTestSupport.h"
#include "tools/kitbuilders/KitBuilders.h"

namespace {

class UxHandles : public uxtest::UxTest {
  protected:
    void SetUp() override {
        UxTest::SetUp();
        const int32_t config[2] = {4, 3};
        ASSERT_EQ(UxCreatePorts(config), 0);
    }
    void TearDown() override {
        UxDestroyPorts();
        UxTest::TearDown();
    }
};

// The values follow -960 * (1 - level)^2, cut toward zero: 0.5 gives -240, and 0.01 gives -940.9,
// hence -940. Levels outside 0 to 1 clamp first. The way back is 1 - sqrt(raw / -960), so -240
// returns 0.5.
TEST(UxLevel, LinearLevelMapsOntoTenthsOfADecibel) {
    const struct {
        float level;
        int32_t raw;
    } cases[] = {{0.0f, -960}, {1.0f, 0},     {0.5f, -240}, {0.01f, -940},
                 {1.5f, 0},    {-0.5f, -960}, {0.75f, -60}};
    for (const auto& c : cases) {
        EXPECT_EQ(UxAdxHandle::LevelToKit(c.level, 0, -960), c.raw) << c.level;
    }
    EXPECT_FLOAT_EQ(UxAdxHandle::KitToLevel(-960, 0, -960), 0.0f);
    EXPECT_FLOAT_EQ(UxAdxHandle::KitToLevel(-240, 0, -960), 0.5f);
    EXPECT_FLOAT_EQ(UxAdxHandle::KitToLevel(0, 0, -960), 1.0f);
}

TEST(UxLevel, WorkSizeOfAdxHandles) {
    EXPECT_EQ(UxAdxHandle::WorkSize(2, 44100, 2), 184804);
    EXPECT_EQ(UxAdxHandle::WorkSize(1, 22050, 2), 55588);
}

TEST_F(UxHandles, CreatedHandleStartsAtFullLevelAndReadsLevelsBack) {
    ASSERT_EQ(UxAdxCreate(0, 2, 44100, 2, nullptr, 8), 0);
    const UxAdxHandle* h = UxGetAdxHandle(0);
    EXPECT_EQ(h->GetWorkSize(), 184804);
    // No work buffer was passed, so the handle allocated its own and must free it; the flag
    // records that.
    EXPECT_EQ(h->GetFlags(), UxAdxHandle::kOwnsWork | UxAdxHandle::kCreated);
    EXPECT_EQ(adxt_GetOutVol(h->GetAdx()), 0);
    EXPECT_FLOAT_EQ(UxAdxGetLevel(0), 1.0f);
    const struct {
        float level;
        int32_t raw;
    } cases[] = {{0.5f, -240}, {0.0f, -960}, {0.01f, -940}, {3.0f, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(UxAdxSetLevel(0, c.level), 0);
        EXPECT_EQ(adxt_GetOutVol(h->GetAdx()), c.raw) << c.level;
    }
    EXPECT_EQ(UxAdxSetLevel(0, 0.5f), 0);
    EXPECT_FLOAT_EQ(UxAdxGetLevel(0), 0.5f);

    // Re-creating destroys the old kit handle; the given work buffer is not owned.
    std::vector<uint8_t> work(55588);
    ASSERT_EQ(UxAdxCreate(0, 1, 22050, 2, work.data(), 0), 0);
    EXPECT_EQ(h->GetFlags(), UxAdxHandle::kCreated);
    EXPECT_EQ(UxAdxDestroy(0), 0);
    EXPECT_FALSE(h->HasKitHandle());
    // Three handles exist, so index 5 is out of range.
    EXPECT_EQ(UxAdxDestroy(5), kUxErrorBadIndex);
}

TEST_F(UxHandles, PanIsScaledForMonoAndAutomaticForStereo) {
    ASSERT_EQ(UxAdxCreate(0, 1, 22050, 2, nullptr, 0), 0);
    ASSERT_EQ(UxAdxCreate(1, 2, 44100, 2, nullptr, 0), 0);
    const ADXT mono = UxGetAdxHandle(0)->GetAdx();
    const ADXT stereo = UxGetAdxHandle(1)->GetAdx();
    // The pan is clamped to -1 to 1, multiplied by 15 and cut toward zero: 0.5 gives 7.5 and so 7,
    // -0.99 gives -14.85 and so -14.
    const struct {
        float pan;
        int32_t value;
    } cases[] = {{0.5f, 7}, {-0.99f, -14}, {-1.0f, -15}, {2.0f, 15}, {-3.0f, -15}, {0.0f, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(UxAdxSetPan(0, c.pan), 0);
        EXPECT_EQ(adxt_GetOutPan(mono, 0), c.value) << c.pan;
    }
    // For stereo the call reports success yet leaves both channels on automatic, so a caller can't
    // tell from the result that the pan was ignored.
    EXPECT_EQ(UxAdxSetPan(1, 0.5f), 0);
    EXPECT_EQ(adxt_GetOutPan(stereo, 0), ADXT_PAN_AUTO);
    EXPECT_EQ(adxt_GetOutPan(stereo, 1), ADXT_PAN_AUTO);

    // A slot without a kit handle logs the fault and refuses.
    testing::internal::CaptureStdout();
    // Slot 2 exists but was never created. Pan reports this as an error code, while the start
    // calls return 0 for failure and 1 for success.
    EXPECT_EQ(UxAdxSetPan(2, 0.5f), kUxErrorNoKitHandle);
    EXPECT_EQ(UxAdxStartAfs(2, 0, 0), 0);
    EXPECT_EQ(UxAdxStartMem(2, mono), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "[Ux] ADX handle is not create.\n[Ux] ADX handle is not create.\n"
              "[Ux] ADX handle is not create.\n");
    EXPECT_EQ(UxAdxStartAfs(7, 0, 0), 0);
}

TEST_F(UxHandles, FadesBelowTwoTicksSetTheTargetAtOnce) {
    ASSERT_EQ(UxAdxCreate(0, 2, 44100, 2, nullptr, 0), 0);
    const ADXT h = UxGetAdxHandle(0)->GetAdx();
    // The arguments after the handle are the stop-at-end flag, the length in ticks and the target
    // level. 1.9 ticks is below two, so no fade begins.
    EXPECT_EQ(UxAdxFade(0, 0, 1.9f, 0.5f), 0);
    EXPECT_EQ(adxt_GetOutVol(h), -240);
    EXPECT_EQ(UxGetAdxHandle(0)->GetFlags() & UxAdxHandle::kFading, 0u);

    // Over two ticks at a time step of 1, then stopped as asked.
    EXPECT_EQ(UxAdxFade(0, 1, 2.0f, 0.0f), 0);
    EXPECT_EQ(UxGetAdxHandle(0)->GetFlags() &
                  (UxAdxHandle::kFading | UxAdxHandle::kFadeRises | UxAdxHandle::kStopAtFadeEnd),
              UxAdxHandle::kFading | UxAdxHandle::kStopAtFadeEnd);
    UxUpdate();
    // One of two ticks from 0.5 to 0 is done, so the level is 0.25, which is -540 in kit units.
    // The fade is linear in level, not in decibels.
    EXPECT_EQ(adxt_GetOutVol(h), UxAdxHandle::LevelToKit(0.25f, 0, -960));
    EXPECT_NE(UxGetAdxHandle(0)->GetFlags() & UxAdxHandle::kFading, 0u);
    UxUpdate();
    EXPECT_EQ(adxt_GetOutVol(h), -960);
    EXPECT_EQ(UxGetAdxHandle(0)->GetFlags() & UxAdxHandle::kFading, 0u);
    EXPECT_EQ(UxAdxGetStatus(0), ADXT_STAT_STOP);

    // A rising fade, cancelled by setting a level.
    EXPECT_EQ(UxAdxFade(0, 0, 10.0f, 1.0f), 0);
    EXPECT_NE(UxGetAdxHandle(0)->GetFlags() & UxAdxHandle::kFadeRises, 0u);
    EXPECT_EQ(UxAdxSetLevel(0, 0.5f), 0);
    // Had the fade survived the new level, this update would have moved the volume away from -240.
    UxUpdate();
    EXPECT_EQ(adxt_GetOutVol(h), -240);
}

TEST_F(UxHandles, StatusAndErrorWordFollowTheKit) {
    // Static, so that the callback needs no capture and can be stored as a plain function pointer.
    static int32_t reserved = -1;
    const UxFileLayer files = {nullptr, [](int32_t n) { reserved = n; }};
    UxSetFileLayer(&files);
    ASSERT_EQ(UxAdxCreate(0, 2, 44100, 2, nullptr, 0), 0);
    ASSERT_EQ(UxAdxCreate(1, 1, 22050, 2, nullptr, 0), 0);

    // A partition that is not loaded: the kit latches a file error.
    EXPECT_EQ(UxAdxStartAfs(0, 3, 0), 1);
    // A stream in memory: preparing, then playing.
    std::vector<int16_t> pcm(22050);
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = int16_t(6000 * std::sin(0.05 * double(i)));
    const auto adx = kitbuild::encodeAdx(pcm, 1, 22050);
    void* data = uxtest::onHeap(adx.file);
    EXPECT_EQ(UxAdxStartMem(1, data), 1);
    // The kit's server is run by hand to move the decoder on; the update then copies the resulting
    // status into the handles.
    for (int i = 0; i < 3; ++i)
        adxt_ExecServer();
    UxUpdate();
    EXPECT_EQ(UxAdxGetStatus(0), ADXT_STAT_ERROR);
    EXPECT_EQ(UxAdxGetError(0), -2);
    EXPECT_NE(UxGetAdxHandle(0)->GetFlags() & UxAdxHandle::kError, 0u);
    // How far decoding has come after three server runs isn't fixed, so a range of states is
    // accepted.
    EXPECT_GE(UxAdxGetStatus(1), ADXT_STAT_DECINFO);
    EXPECT_LE(UxAdxGetStatus(1), ADXT_STAT_DECEND);
    EXPECT_EQ(UxAdxGetError(1), 0);
    EXPECT_EQ(reserved, 2);  // an error counts as busy, as the kit keeps the handle

    EXPECT_EQ(UxAdxStop(1), 0);
    EXPECT_EQ(UxAdxStop(0), 0);
    UxUpdate();
    EXPECT_EQ(UxAdxGetStatus(1), ADXT_STAT_STOP);
    EXPECT_EQ(reserved, 0);
    YqFree(data);
}

TEST_F(UxHandles, AtracHandleOnMemory) {
    run([&] {
        // ATRAC handles need the started layer, which the fixture doesn't provide; ADX handles do
        // without it.
        ASSERT_EQ(UxInit(areas_), 0);
        ASSERT_EQ(UxAtracCreate(2, 2, 0, 1, 1, nullptr), 0);
        const UxAdxHandle* h = UxGetAdxHandle(2);
        EXPECT_EQ(h->GetWorkSize(), UxAdxHandle::kWorkSizeOnMemory);
        EXPECT_EQ(h->GetKind(), 1);
        EXPECT_NE(h->GetAtrac(), nullptr);
        EXPECT_EQ(ADXATR_GetOutVol(h->GetAtrac()), 0);
        EXPECT_EQ(UxAdxSetLevel(2, 0.5f), 0);
        EXPECT_EQ(ADXATR_GetOutVol(h->GetAtrac()), -240);
        EXPECT_EQ(UxAdxSetPan(2, 0.0f), kUxErrorNoKitHandle);  // ADX handles only
        // Ports go before the layer ends. TearDown calls UxDestroyPorts again, so a repeated call
        // has to be harmless.
        UxDestroyPorts();
        UxExit();
    });
}

}  // namespace
