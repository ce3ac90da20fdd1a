/*
 * Runs the loading display as a process in a ProcessRig, with every outside service replaced by a
 * table of small functions. The tests set the globals those functions return, advance frames and
 * read the process's status, display state and opacity.
 */
#include <gtest/gtest.h>

#include "tarn/framework/BmBootTable.h"
#include "tarn/framework/BmLoading.h"
#include "tarn/framework/tests/ProcessRig.h"

namespace {

// The table holds plain function pointers, so its lambdas cannot capture and share their state
// through these globals.
int g_busy = 0;
// As the tests use it, 2 means still loading, 3 loaded and 1 failed.
int32_t g_status = 0;
int g_sprite = 0;
int g_draws = 0;

const BmLoadingServices kServices = {
    [](int32_t kind, const char*, const char*) { return uint64_t(kind == 8 ? 42 : 0); },
    [](uint64_t) { return 1; },
    [](uint64_t) { return g_status; },
    [](uint64_t) {},
    [] { return g_busy; },
    [] { return 1; },
    [](uint64_t, float* start, float* end) -> void* {
        *start = 0.0f;
        *end = 30.0f;
        // Only the address is used, as a sprite that is not null.
        return &g_sprite;
    },
    [](void*, float, float) { ++g_draws; },
    [](void*) {},
};

TEST(BmLoading, ShowsAfterThreeBusySecondsAndOnRequest) {
    BmLoadingSetServices(&kServices);
    runOnGuest([] {
        (void)kBmBootProcessTable;
        ProcessRig rig;
        rig.start();
        g_busy = 0;
        g_status = 2;
        auto* l = static_cast<BmLoading*>(rig.manager->Launch(10, "BmLoading", 0, 0));
        ASSERT_NE(l, nullptr);
        rig.frames(3);
        EXPECT_EQ(l->GetStatus() & Task::kStatusReady, 0u);  // the resource still loads
        g_status = 3;
        rig.frame();
        ASSERT_NE(l->GetStatus() & Task::kStatusReady, 0u);
        EXPECT_EQ(l->GetDisplay(), BmLoading::kFadingOut);

        g_busy = 1;
        // Each frame counts one unit, so 179 must not be enough and the next one reaches 180.
        rig.frames(179);
        EXPECT_NE(l->GetDisplay(), BmLoading::kFadingIn);
        rig.frame();  // busy for 180 units
        EXPECT_EQ(l->GetDisplay(), BmLoading::kFadingIn);
        rig.frames(15);
        EXPECT_EQ(l->GetDisplay(), BmLoading::kShown);
        EXPECT_FLOAT_EQ(l->GetOpacity(), 1.0f);
        EXPECT_GT(g_draws, 0);

        g_busy = 0;
        // The fade in had 15 frames after the one that began it; here the frame that notices the
        // idle state is counted too.
        rig.frames(16);
        EXPECT_EQ(l->GetDisplay(), BmLoading::kHidden);
        BmLoadingStart();  // shown while idle until the end is asked
        rig.frames(40);
        EXPECT_EQ(l->GetDisplay(), BmLoading::kShown);
        BmLoadingEnd();
        rig.frames(16);
        EXPECT_EQ(l->GetDisplay(), BmLoading::kHidden);
        rig.stop();
        EXPECT_EQ(g_pBmLoading, nullptr);
    });
    BmLoadingSetServices(nullptr);
}

TEST(BmLoading, FailsWithoutItsResource) {
    BmLoadingServices services = kServices;
    services.declare = [](int32_t, const char*, const char*) { return uint64_t(0); };
    BmLoadingSetServices(&services);
    runOnGuest([] {
        (void)kBmBootProcessTable;
        ProcessRig rig;
        rig.start();
        Task* l = rig.manager->Launch(10, "BmLoading", 0, 0);
        ASSERT_NE(l, nullptr);
        // The declared id is 0, so the launch itself ends in error, before a frame has run.
        EXPECT_NE(l->GetStatus() & Task::kStatusError, 0u);
        rig.stop();
    });
    BmLoadingSetServices(&kServices);  // a resource that fails to load fails the process too
    runOnGuest([] {
        ProcessRig rig;
        rig.start();
        // Here the declaration succeeds and the failure only shows once the process asks for the
        // status, hence the frames.
        g_status = 1;
        Task* l = rig.manager->Launch(10, "BmLoading", 0, 0);
        rig.frames(2);
        EXPECT_NE(l->GetStatus() & Task::kStatusError, 0u);
        rig.stop();
    });
    BmLoadingSetServices(nullptr);
}

}  // namespace
