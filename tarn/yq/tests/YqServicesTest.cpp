/*
 * Checks memory, string, curve, geometry, lock, start-up and timer calls against values worked out
 * by hand. The curve tests share a fixture that makes a heap over a partition block the default
 * heap before each test body. The lock and timer tests first reset the kernel, then start guest
 * threads and drive them with the host scheduler; their results are read after it reports that all
 * threads have ended.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/kernel/Kernel.h"
#include "tarn/yq/YqCurve.h"
#include "tarn/yq/YqGeometry.h"
#include "tarn/yq/YqMemory.h"
#include "tarn/yq/YqString.h"
#include "tarn/yq/YqSynchCriticalSection.h"
#include "tarn/yq/YqSystem.h"
#include "tarn/yq/YqTimer.h"
#include "tarn/yq/tests/YqTestSupport.h"

namespace {

TEST(YqMemory, MoveIsSafeForOverlaps) {
    uint8_t b[16];
    for (int i = 0; i < 16; ++i)
        b[i] = uint8_t(i);
    // The target lies above the source, so bytes must be moved from the end. A plain ascending
    // copy would read b[4] after overwriting it and repeat 0, 1, 2, 3. Bytes 14 and 15 keep their
    // values, which checks the length.
    YqMemMove(b + 4, b, 10);  // backwards
    const uint8_t up[] = {0, 1, 2, 3, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 14, 15};
    EXPECT_EQ(std::memcmp(b, up, 16), 0);
    // Now the target lies below the source, and a descending copy would be the one that destroys
    // unread bytes.
    YqMemMove(b, b + 4, 10);  // forwards
    EXPECT_EQ(std::memcmp(b, up + 4, 10), 0);
    uint32_t w[3] = {};
    // The count is in words: two are filled, and the zero in w[2] shows that the fill stops there.
    YqMemSet32(w, 0xDEADBEEF, 2);
    EXPECT_EQ(w[1], 0xDEADBEEFu);
    EXPECT_EQ(w[2], 0u);
}

TEST(YqString, WideCopyPadsWithZeros) {
    const uint16_t src[] = {'h', 'i', 0, 'x', 'y'};
    uint16_t dst[6] = {9, 9, 9, 9, 9, 9};
    // Copying ends at the terminator, so 'x' and 'y' are not taken; the rest of the five units
    // becomes zero. The sixth keeps its 9, which proves the bound.
    YqStrncpy16(dst, src, 5);
    const uint16_t expect[] = {'h', 'i', 0, 0, 0, 9};
    EXPECT_EQ(std::memcmp(dst, expect, sizeof dst), 0);
    char s[] = "MixEd 42z";
    EXPECT_STREQ(YqStrupr(s), "MIXED 42Z");
    char buf[8];
    EXPECT_EQ(YqSnprintf(nullptr, 8, "x"), 0);
    EXPECT_EQ(YqSnprintf(buf, 0, "x"), 0);
    // The result is the length of the whole text, 2 + 1 + 8 = 11, although the buffer holds just
    // seven characters and the terminator. A result of at least the buffer size therefore means
    // truncation.
    EXPECT_EQ(YqSnprintf(buf, sizeof buf, "%d-%s", 12, "abcdefgh"), 11);
    EXPECT_STREQ(buf, "12-abcd");
    EXPECT_EQ(YqStrcmp("a", "a"), 0);
}

// The base class's TearDown sets the default heap back to null, and gtest runs it before the
// fixture's members are destroyed, so the default never points at a dead heap_.
class YqCurveTest : public YqTestBase {
  protected:
    void SetUp() override {
        YqTestBase::SetUp();
        YqSetDefaultHeap(&heap_);
    }
    // Must stay declared before heap_: members are built in this order and destroyed in reverse,
    // and heap_ is built over this block's memory.
    PartitionBlock block_{0x8000};
    YqHeap heap_{block_.data(), 0x8000, 16};
};

TEST_F(YqCurveTest, ClampComesBeforeTheLoop) {
    YqCurveKey keys[3];
    YqCurveKeySet(&keys[0], 0, 0, 0, 0, 0, 0, 0, 0, 0);
    YqCurveKeySet(&keys[1], 1, 10, 20, 30, 0, 0, 0, 0, 0);
    YqCurveKeySet(&keys[2], 2, 0, 5, 0, 0, 0, 0, 0, 0);
    YqCurve curve(keys, 3);
    ASSERT_TRUE(curve.IsValid());
    float x, y, z;
    curve.Evaluate(&x, &y, &z, 1.0f);
    EXPECT_FLOAT_EQ(x, 10.0f);
    EXPECT_FLOAT_EQ(z, 30.0f);
    float ex, ey, ez;
    // A time past the last key must give exactly the result of 1.9999, a little before the key at
    // time 2, and not the value of that key.
    curve.Evaluate(&ex, &ey, &ez, 1.9999f);
    curve.Evaluate(&x, &y, &z, 5.0f);
    EXPECT_EQ(x, ex);
    EXPECT_EQ(y, ey);
    // Wrapping 5 into the range 0 to 2 would give time 1 and x = 10. Getting the same result as
    // without the loop shows that the clamp acts first.
    curve.SetLoop(1);
    curve.Evaluate(&x, &y, &z, 5.0f);
    EXPECT_EQ(x, ex);
    EXPECT_EQ(y, ey);
}

TEST_F(YqCurveTest, LoopingCurveWrapsIntoItsRange) {
    YqCurveKey keys[2];
    YqCurveKeySet(&keys[0], 1, 0, 0, 0, 1, 0, 0, 0, 0);  // tension 1: no tangents
    YqCurveKeySet(&keys[1], 3, 8, 0, 0, 1, 0, 0, 0, 0);
    YqCurve curve(keys, 2);
    curve.SetLoop(1);
    SvVector at05;
    // The wrapped time counts from the first key: 1 + 0.5 = 1.5, so u = (1.5 - 1) / 2. Adding the
    // period instead would give 2.5 and u = 0.75. The expected x is 8 * 0.15625 = 1.25.
    curve.EvaluateVector(&at05, 0.5f);  // time 1.5: u = 0.25
    EXPECT_FLOAT_EQ(at05.x, 8.0f * (-2.0f * 0.015625f + 3.0f * 0.0625f));
    curve.SetLoop(0);
    SvVector plain;
    curve.EvaluateVector(&plain, 0.5f);  // before the first key: its value
    EXPECT_EQ(plain.x, 0.0f);
}

TEST_F(YqCurveTest, EaseReshapesTheParameter) {
    // Ease out 0.5 on key 0 and ease in 0.5 on key 1: u = 0.25 gives s = 0.125.
    YqCurveKey keys[2];
    YqCurveKeySet(&keys[0], 0, 0, 0, 0, 1, 0, 0, 0, 0.5f);
    YqCurveKeySet(&keys[1], 1, 1, 0, 0, 1, 0, 0, 0.5f, 0);
    YqCurve curve(keys, 2);
    float x;
    // Null outputs are allowed for the axes the caller doesn't want. Without ease, u = 0.25 would
    // give 0.15625 instead of about 0.043, so the two cases can't be confused.
    curve.Evaluate(&x, nullptr, nullptr, 0.25f);
    const float s = 0.125f;
    EXPECT_FLOAT_EQ(x, -2.0f * s * s * s + 3.0f * s * s);
    // Tangents of two keys: (P1 - P0)(1 - t).
    YqCurveKeySet(&keys[0], 0, 0, 0, 0, 0.5f, 0, 0, 0, 0);
    YqCurveKeySet(&keys[1], 1, 4, 0, 0, 0.25f, 0, 0, 0, 0);
    // The changed keys go through SetKeys again before the tangents are read. With P1 - P0 = 4
    // they are 4 * (1 - 0.5) = 2 and 4 * (1 - 0.25) = 3.
    ASSERT_EQ(curve.SetKeys(keys, 2), 1);
    EXPECT_FLOAT_EQ(curve.GetKeys()[0].out[0], 2.0f);
    EXPECT_FLOAT_EQ(curve.GetKeys()[1].in[0], 3.0f);
}

TEST(YqGeometry, LinesAndPoints) {
    const YqLine a{{0, 0, 0}, {1, 0, 0}};
    // The offset (0, 3, 4) is at right angles to the x axis, so the distance is 5. Parallel lines
    // have no single closest pair, and the 7s show that the outputs are then left alone.
    const YqLine parallel{{0, 3, 4}, {2, 0, 0}};
    YqVec3 pa{7, 7, 7}, pb{7, 7, 7};
    EXPECT_FLOAT_EQ(YqLineLineClosest(&a, &parallel, &pa, &pb), 5.0f);
    EXPECT_EQ(pa.x, 7.0f);  // untouched
    EXPECT_EQ(pb.x, 7.0f);
    // This line runs along z through x = 2, y = 1. The closest points are (2, 0, 0) and (2, 1, 0),
    // five units back from the line's own start point.
    const YqLine crossing{{2, 1, 5}, {0, 0, 1}};
    EXPECT_FLOAT_EQ(YqLineLineClosest(&a, &crossing, &pa, &pb), 1.0f);
    EXPECT_FLOAT_EQ(pa.x, 2.0f);
    EXPECT_FLOAT_EQ(pb.z, 0.0f);
    const YqVec3 p{3, 4, 0};
    YqVec3 closest;
    EXPECT_FLOAT_EQ(YqPointLineDistance(&p, &a, &closest), 4.0f);
    EXPECT_FLOAT_EQ(closest.x, 3.0f);
    YqVec3 n;
    const YqVec3 p0{0, 0, 0}, p1{2, 0, 0}, p2{0, 3, 0};
    // The result is the plain cross product (2, 0, 0) x (0, 3, 0) = (0, 0, 6). It isn't scaled to
    // unit length.
    YqTriangleNormal(&n, &p0, &p1, &p2);
    EXPECT_FLOAT_EQ(n.z, 6.0f);
}

TEST(YqCurve, QuadStepperFollowsTheBezier) {
    const SvVector p0{0, 0, 0, 1}, p1{4, 8, 0, 1}, p2{8, 0, 4, 1};
    YqQuadStepper st;
    YqQuadStepperSetup(&st, &p0, &p1, &p2, 0.25f, 0.125f);
    for (int k = 0; k < 7; ++k) {
        const float t = 0.25f + 0.125f * float(k);
        // The first step returns the point at the start parameter itself, so k = 0 is t = 0.25 and
        // k = 6 is t = 1. p0 is the origin, so its term is missing from the expected sums.
        const SvVector* out = YqQuadStepperStep(&st);
        const float u = 1 - t;
        EXPECT_NEAR(out->x, 2 * t * u * 4 + t * t * 8, 1e-5f) << k;
        EXPECT_NEAR(out->y, 2 * t * u * 8, 1e-5f) << k;
        EXPECT_NEAR(out->z, t * t * 4, 1e-5f) << k;
        EXPECT_EQ(out->w, 1.0f);
    }
}

// The section is recursive: a holder that locked twice keeps it after one unlock.
TEST(YqSynchCriticalSection, HolderLocksAgainAndOthersWait) {
    host::resetKernel();
    auto* cs = new YqSynchCriticalSection();
    ASSERT_TRUE(cs->GetFlags() & YqSynchCriticalSection::kCreated);
    std::vector<std::string> events;
    host::startGuestThread(
        "holder",
        [&] {
            cs->Lock();
            cs->Lock();
            events.push_back("holder locked twice");
            sceKernelDelayThread(1000);  // the waiter blocks on the section
            cs->Unlock();
            events.push_back("holder unlocked once");
            sceKernelDelayThread(1000);  // still held: the waiter keeps waiting
            events.push_back("holder unlocks");
            cs->Unlock();
            return 0;
        },
        32);
    host::startGuestThread(
        "waiter",
        [&] {
            cs->Lock();
            events.push_back("waiter locked");
            cs->Unlock();
            return 0;
        },
        40);
    // Both thread bodies hold cs and events by reference, so these must live until the scheduler
    // returns; the section is deleted after that.
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    EXPECT_EQ(events, (std::vector<std::string>{"holder locked twice", "holder unlocked once",
                                                "holder unlocks", "waiter locked"}));
    delete cs;
}

TEST(YqSystem, StartUpAndStopwatches) {
    host::resetKernel();
    uint32_t config = 7;
    EXPECT_EQ(YqSystemInit(&config, 0), 1);
    EXPECT_EQ(YqLogGetOutputLevel(), 2);
    EXPECT_EQ(YqGetDefaultHeap(), nullptr);
    // Starts below the 2500 checked later, so a thread that never ran can't pass.
    uint64_t elapsed = 99;
    host::startGuestThread("timer", [&] {
        YqTimerStart(0);
        sceKernelDelayThread(2500);
        elapsed = YqTimerToMicroseconds(YqTimerGetElapsed(0));
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    EXPECT_GE(elapsed, 2500u);
    EXPECT_LT(elapsed, 20000u);
    YqSystemTerm();
}

}  // namespace
