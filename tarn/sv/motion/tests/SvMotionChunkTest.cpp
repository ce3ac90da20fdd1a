/*
 * Builds small motion and camera chunks, loads them and checks the values they evaluate to, as
 * well as how broken chunks are turned down. A chunk passes through its kind's load function,
 * which hands out a header or fills camera data, and an Eval or BuildView call then turns that
 * into floats, a light or a matrix. Channel sets write numbered slots, one mask bit for each, and
 * curves supply values that change with time. The refusal tests start from non-empty outputs, so
 * that clearing them on failure is visible.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "tarn/sv/SvChunk.h"
#include "tarn/sv/model/SvModelData.h"
#include "tarn/sv/motion/SvCameraData.h"
#include "tarn/sv/motion/SvMotionChunk.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/GimBuilder.h"
#include "tools/tarnfixtures/ModelBuilder.h"
#include "tools/tarnfixtures/MotionBuilder.h"
#include "tools/tarnfixtures/SvReports.h"

namespace {

using tarnfix::constant;
using tarnfix::curved;
using tarnfix::GuestBuffer;

// Callers keep the returned buffer in a local for as long as they use a header loaded from it.
GuestBuffer load(const tarnfix::Chunk& c) {
    return GuestBuffer(tarnfix::build(c, false));
}

TEST(SvMotionChunk, ChannelSetWritesOnlyItsSlots) {
    GuestBuffer buf =
        load(tarnfix::motionChunk("HSCM", "SVSM", 10, {constant(0, 7), constant(3, -9)}));
    const SvMotionHeader* m = nullptr;
    ASSERT_EQ(SvScreenMotionLoad(&m, buf.as<SvChunkHeader>()), 1);
    // Slot n is bit 63 - n of the mask, so slots 0 and 3 give 0x80000000 + 0x10000000 in the high
    // word.
    EXPECT_EQ(m->channels->maskHigh, 0x90000000u);  // bits 63 and 60
    float r[24];
    // The -1 fill tells a slot that was skipped from one that was written as 0.
    std::fill(r, r + 24, -1.0f);
    SvScreenMotionEval(r, m, 0);
    EXPECT_EQ(r[0], 7.0f);
    EXPECT_EQ(r[1], -1.0f);
    EXPECT_EQ(r[2], -1.0f);
    EXPECT_EQ(r[3], -9.0f);
    EXPECT_EQ(r[4], -1.0f);
    // A slot past the target record is not written.
    GuestBuffer wide =
        load(tarnfix::motionChunk("HSCM", "SVSM", 10, {constant(1, 2), constant(30, 5)}));
    ASSERT_EQ(SvScreenMotionLoad(&m, wide.as<SvChunkHeader>()), 1);
    float small[4] = {0, 0, 0, 0};
    // The last argument is the number of floats in the target. With 4, slot 1 is written and slot
    // 30 is dropped; writing it would run past the array.
    SvEvalChannelSet(small, m->channels.get(), 0, 10, 4);
    EXPECT_EQ(small[1], 2.0f);
}

TEST(SvMotionChunk, CurvesAtTheirTimes) {
    // a = 1, b = 3, c = 7 at times 0, 10, 20.
    const tarnfix::CurveDesc timed{1, 0, {10, 20}, {1, 3, 7}, {}};
    const tarnfix::CurveDesc perFrame{1, 0, {}, {0, 10, 20, 30}, {}};
    // Integer keys are divided by 2 to the number of fraction bits: 4096 / 2^12 = 1 and -128 / 2^7
    // = -1. In the last row -15 equals 30 + (0 - 30) x 1.5, so the value runs on beyond key 0;
    // holding the fraction at 1 would fail that row.
    const struct {
        const char* what;
        tarnfix::CurveDesc curve;
        float end, t, want;
    } cases[] = {
        {"kind 2, 12 fraction bits, 4096", {2, 12, {}, {}, {4096}}, 10, 0, 1.0f},
        {"kind 3, 7 fraction bits, -128", {3, 7, {}, {}, {-128}}, 10, 0, -1.0f},
        {"t 5: a + (b - a) / 2", timed, 30, 5, 2.0f},
        {"t 15: b + (c - b) / 2", timed, 30, 15, 5.0f},
        {"t 20: c", timed, 30, 20, 7.0f},
        {"past the last key the value holds", timed, 30, 27.5f, 7.0f},
        {"far past the last key", timed, 30, 60000.0f, 7.0f},
        {"one key a frame, 2.5", perFrame, 10, 2.5f, 25.0f},
        {"one key a frame, t = end reads the last key", perFrame, 3, 3, 30.0f},
        {"one key a frame, past the end closes onto key 0", perFrame, 3, 3.5f, -15.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GuestBuffer buf =
            load(tarnfix::motionChunk("HSCM", "SVSM", c.end, {curved(0, 0, c.curve)}));
        const SvMotionHeader* m = nullptr;
        ASSERT_EQ(SvScreenMotionLoad(&m, buf.as<SvChunkHeader>()), 1);
        float r[24] = {};
        SvScreenMotionEval(r, m, c.t);
        EXPECT_NEAR(r[0], c.want, 1e-5f);
    }
}

TEST(SvMotionChunk, FindKeyIsTheFirstLaterTime) {
    // The later time must be strictly later: frame 20 passes both equal entries and gives 3, and a
    // frame at or past 40 gives the count, 4. Since key 0 has no stored time, the result is also
    // the number of the value key to start from: for times 10 and 20, frame 15 gives 1.
    const uint16_t times[] = {10, 20, 20, 40};
    const struct {
        int frame, want;
    } cases[] = {{0, 0}, {9, 0}, {10, 1}, {20, 3}, {39, 3}, {40, 4}, {65535, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(SvFindKey(times, 0, 4, c.frame), c.want) << c.frame;
}

TEST(SvMotionChunk, WrongInnerTagsFailWithTheKindsCode) {
    tarnfix::SvReports reports;
    const tarnfix::ChannelSpec none;
    const struct {
        const char* outer;
        int code;
    } kinds[] = {{"HCAM", 15}, {"HCMT", 16}, {"HLMT", 18},
                 {"HSCM", 20}, {"HMOT", 12}, {"HMMT", 22}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.outer);
        reports.clear();
        tarnfix::Chunk c = tarnfix::motionChunk(k.outer, "SVXX", 10, {constant(0, 1)});
        // Gives the camera chunk the 80 bytes of its twenty floats, so that the inner tag is what
        // is wrong with it and not the size.
        if (std::strcmp(k.outer, "HCAM") == 0)
            c.children[0].own.resize(80);
        GuestBuffer buf = load(c);
        auto* chunk = buf.as<SvChunkHeader>();
        // A non-null value that is never dereferenced; if a failing load left the pointer alone,
        // the null check below would catch it. The 7 in ref and the 0x55 fill of cam serve the
        // same end.
        const SvMotionHeader* header = reinterpret_cast<const SvMotionHeader*>(8);
        SvMotionRef ref{7, {}};
        SvCameraData cam;
        std::memset(&cam, 0x55, sizeof cam);
        int ok = 1;
        if (k.code == 15)
            ok = SvCameraDataLoad(&cam, chunk);
        else if (k.code == 16)
            ok = SvCameraMotionLoad(&header, chunk);
        else if (k.code == 18)
            ok = SvLightMotionLoad(&header, chunk);
        else if (k.code == 20)
            ok = SvScreenMotionLoad(&header, chunk);
        else if (k.code == 12)
            ok = SvMotionLoad(&ref, chunk);
        else
            ok = SvMaterialMotionLoad(&ref, chunk);
        EXPECT_EQ(ok, 0);
        EXPECT_TRUE(reports.has(3, k.code));
        // Nothing kept: the pointer null, the camera data zero, the kind word set.
        if (k.code == 15) {
            const SvCameraData zero{};
            EXPECT_EQ(std::memcmp(&cam, &zero, sizeof cam), 0);
        } else if (k.code == 12 || k.code == 22) {
            // The kind is written even though the load fails, so a caller has to test the result
            // or the data pointer, not the kind.
            EXPECT_EQ(ref.kind, k.code == 12 ? 3u : 1u);
            EXPECT_FALSE(ref.data);
        } else {
            EXPECT_EQ(header, nullptr);
        }
    }
}

TEST(SvMotionChunk, SetsThatLeaveTheirChunkAreRefused) {
    tarnfix::SvReports reports;
    const tarnfix::CurveDesc timed{1, 0, {10, 20}, {1, 3, 7}, {}};
    const tarnfix::Bytes good =
        tarnfix::build(tarnfix::motionChunk("HLMT", "SVLM", 10, {curved(4, 0, timed)}), false);
    {
        // The unedited bytes must load, otherwise the refusals below would prove nothing about the
        // edits.
        GuestBuffer buf(good);
        const SvMotionHeader* m = nullptr;
        EXPECT_EQ(SvLightMotionLoad(&m, buf.as<SvChunkHeader>()), 1);
    }
    // Own data at 64: +20 the set pointer; set at +32 (mask, curves, bases).
    const struct {
        const char* what;
        size_t at;
        uint32_t value;
    } cases[] = {
        {"set pointer past the chunk", 64 + 20, 0x00100000},
        {"bases not word aligned", 64 + 32 + 12, 0},
        {"curve key count beyond its values", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh copy, since resolving and editing change the chunk in
        // place.
        GuestBuffer buf(good);
        // Pointers are guest addresses once fixed up: edit them after that.
        auto* chunk = buf.as<SvChunkHeader>();
        SvChunkHeader* sub = SvChunkFirstChild(chunk);
        ASSERT_EQ(SvResolveChunk(sub), 1);
        uint8_t* own = SvChunkOwnData(sub);
        auto* set = reinterpret_cast<SvChannelSet*>(own + 32);
        // The offset mostly serves to choose the edit; the value is used by the first case alone.
        if (c.at == 64 + 20)
            std::memcpy(own + 20, &c.value, 4);
        else if (c.at != 0)
            set->bases =
                guest::GuestPtr<const float>(guest::toHost<const float>(set->bases.address() + 1));
        else
            const_cast<SvCurve*>(guest::toHost<const SvCurve>(set->curves.get()[0]))->keyCount =
                9000;
        const SvMotionHeader* m = reinterpret_cast<const SvMotionHeader*>(8);
        reports.clear();
        EXPECT_EQ(SvLightMotionLoad(&m, chunk), 0);
        EXPECT_EQ(m, nullptr);
        EXPECT_TRUE(reports.has(3, 18));
    }
}

TEST(SvMotionChunk, DirectionalLightMotionIsNormalisedAndNegated) {
    GuestBuffer buf = load(tarnfix::motionChunk(
        "HLMT", "SVLM", 10, {constant(4, 0), constant(5, -2), constant(6, 0), constant(8, 9)}));
    const SvMotionHeader* m = nullptr;
    ASSERT_EQ(SvLightMotionLoad(&m, buf.as<SvChunkHeader>()), 1);
    SvLightData light{};
    // For kind 1 the sampled (0, -2, 0) becomes (0, -1, 0) and then (0, 1, 0). The ranges are set
    // to 0, 0, 0 and 1 afterwards, which replaces the 9 that slot 8 wrote into nearSq.
    light.kind = 1;
    SvLightMotionEval(&light, m, 0);
    EXPECT_EQ(light.vector.x, 0.0f);
    EXPECT_EQ(light.vector.y, 1.0f);
    EXPECT_EQ(light.vector.z, 0.0f);
    EXPECT_EQ(light.nearSq, 0.0f);
    EXPECT_EQ(light.farSq, 0.0f);
    EXPECT_EQ(light.nearRange, 0.0f);
    EXPECT_EQ(light.farRange, 1.0f);
    // Another type keeps what the motion wrote.
    SvLightData point{};
    point.kind = 4;
    SvLightMotionEval(&point, m, 0);
    EXPECT_EQ(point.vector.y, -2.0f);
    EXPECT_EQ(point.nearSq, 9.0f);
}

TEST(SvMotionChunk, CameraDataAndItsView) {
    GuestBuffer buf =
        load(tarnfix::hcam({0, 0, 10, 1, 0, 0, 0, 1, 0, 1, 0, 1, 0, 0, 0, 1, 5, 6, 7, 8}));
    SvCameraData d;
    ASSERT_EQ(SvCameraDataLoad(&d, buf.as<SvChunkHeader>()), 1);
    EXPECT_EQ(d.extra[3], 8.0f);
    SvMatrix v;
    SvCameraDataBuildView(&v, &d);
    const float want[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, -10, 1}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(v.m[r][c], want[r][c], 1e-6f) << r << c;
    // An up vector leaning towards the view direction is straightened.
    SvVector leaning = {0, 1, 3, 1};
    SvCameraDataSetUp(&d, &leaning);
    SvMatrix v2;
    SvCameraDataBuildView(&v2, &d);
    EXPECT_EQ(std::memcmp(&v, &v2, sizeof v), 0);
    // A roll of a quarter turn (z = -pi/2) turns x onto -y in view space.
    SvVector roll = {0, 0, -kSvPi / 2, 1};
    SvCameraDataSetRotation(&d, &roll);
    SvCameraDataBuildView(&v2, &d);
    EXPECT_NEAR(v2.m[0][0], 0.0f, 1e-6f);
    EXPECT_NEAR(v2.m[0][1], -1.0f, 1e-6f);
    // The roll turns the axes only; the distance to the eye stays.
    EXPECT_NEAR(v2.m[3][2], -10.0f, 1e-6f);
    // Copying from null clears the target.
    SvCameraDataCopy(&d, nullptr);
    const SvCameraData zero{};
    EXPECT_EQ(std::memcmp(&d, &zero, sizeof d), 0);
}

}  // namespace
