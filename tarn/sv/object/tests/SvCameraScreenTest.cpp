/*
 * Checks how cameras and screens turn their settings into views and projections, and how chunk
 * files and motions feed them. Each test runs with a fresh object manager, and `reports_` collects
 * the errors that bad data must raise. Motions also need a default heap in guest memory, so the
 * tests that load them set one up first and run an object update before taking it down. Damaged
 * files must leave an object that is marked failed, can still be released, and is refused when
 * applied as a motion.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "tarn/sv/SvChunk.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tarn/sv/object/SvScreen.h"
#include "tarn/sv/object/SvScreenMotion.h"
#include "tarn/yq/YqHeap.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/GimBuilder.h"
#include "tools/tarnfixtures/ScreenMotionBuilder.h"
#include "tools/tarnfixtures/SvReports.h"

namespace {

class SvCameraScreenTest : public ::testing::Test {
  protected:
    // Any instance still registered is dropped before the create. A fatal failure here makes the
    // test body be skipped, so no test runs without an object manager.
    void SetUp() override {
        SvObjectManager::ClearInstance();
        ASSERT_EQ(SvObjectManager::Create(nullptr), 1);
    }
    void TearDown() override { SvObjectManager::Destroy(); }
    tarnfix::SvReports reports_;
};

// Packs each float as its 32-bit pattern; memcpy reads the bits without an aliasing violation.
// Twenty values give the 80 bytes of a camera record.
tarnfix::Bytes floats(std::initializer_list<float> values) {
    tarnfix::Bytes b;
    for (float f : values) {
        uint32_t w;
        std::memcpy(&w, &f, 4);
        tarnfix::appendU32(b, w);
    }
    return b;
}

// "HCAM" with a first child "SVCA" holding the 80-byte record.
tarnfix::Bytes cameraChunk(const tarnfix::Bytes& record) {
    // The record is taken at any length, which lets a test build one that is too short.
    tarnfix::Chunk child;
    child.tag = "SVCA";
    child.own = record;
    tarnfix::Chunk root;
    root.tag = "HCAM";
    root.children = {child};
    return tarnfix::build(root, false);
}

// The wanted values are listed row by row: element 14 is m[3][2], the z translation.
void expectMatrix(const SvMatrix& m, const float (&want)[16]) {
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m.m[i / 4][i % 4], want[i], 1e-5f) << "element " << i;
}

TEST_F(SvCameraScreenTest, DefaultCameraLooksDownMinusZ) {
    auto* cam = new SvCamera;
    ASSERT_TRUE(cam->IsCreated());
    EXPECT_EQ(std::memcmp(cam->tag, "HCAM", 4), 0);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    expectMatrix(*cam->GetViewMatrix(), identity);
    cam->GetViewMatrix();
    EXPECT_EQ(cam->rebuilds, 1);  // the second call rebuilds nothing
    // Angles are in 1/65536 of a turn, so 16384 is a quarter turn. Changing the roll makes the
    // cached view stale, and the next GetViewMatrix rebuilds it and refreshes the core record. The
    // record holds the roll with its sign reversed, hence -pi/2.
    cam->SetRoll(16384);
    cam->GetViewMatrix();
    EXPECT_EQ(cam->rebuilds, 2);
    EXPECT_NEAR(cam->core.rotation.z, -1.5707964f, 1e-6f);
    cam->SetPosition(0, 0, 10);
    SvMatrix v;
    cam->GetViewMatrixCopy(&v);
    // The camera stands at z = 10, so the origin lies 10 units in front of it, at view depth -10.
    // The roll set above turns about z and does not alter this.
    SvVector p{0, 0, 0, 1}, out;
    SvMtxTransformPoint(&out, &v, &p);
    EXPECT_NEAR(out.z, -10.0f, 1e-5f);
    cam->Release();
}

TEST_F(SvCameraScreenTest, TurnsAndOrbitsAboutTheirCentres) {
    auto* cam = new SvCamera;
    cam->TurnY(16384);  // a quarter turn about +y: looking along -x
    SvVector t;
    cam->GetTarget(&t);
    EXPECT_NEAR(t.x, -1.0f, 1e-4f);
    EXPECT_NEAR(t.z, 0.0f, 1e-4f);
    // Up parallel to the view direction: nothing changes.
    SvVector up{-1, 0, 0, 1};
    cam->SetUp(&up);
    // With up along the view direction there is no usable sideways axis, and the turn must be
    // dropped.
    cam->TurnY(4096);
    SvVector t2;
    cam->GetTarget(&t2);
    // Compared byte by byte: the target must be left exactly as it was, not merely close to it.
    EXPECT_EQ(std::memcmp(&t, &t2, sizeof t), 0);
    auto* orbit = new SvCamera;
    orbit->SetPosition(0, 0, 5);
    orbit->SetTarget(0, 0, 0);
    // Half a turn about the target carries the eye from z = 5 to z = -5, whereas TurnY moves the
    // target and keeps the eye.
    orbit->OrbitY(32768);
    SvVector e;
    orbit->GetPosition(&e);
    EXPECT_NEAR(e.z, -5.0f, 1e-3f);
    cam->Release();
    orbit->Release();
}

TEST_F(SvCameraScreenTest, CameraChunksAndBadData) {
    // Rotation z = pi/2 reads back as roll -16384.
    tarnfix::GuestBuffer good(
        cameraChunk(floats({1, 2, 3, 1, 0, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1.5707964f, 1, 0, 0, 0, 0})));
    auto* cam = new SvCamera(reinterpret_cast<SvChunkHeader*>(good.data()));
    ASSERT_TRUE(cam->IsCreated());
    EXPECT_EQ(cam->GetRoll(), -16384);
    SvVector e;
    cam->GetPosition(&e);
    EXPECT_EQ(e.y, 2.0f);
    // Three floats are 12 bytes of the 80 a record needs. The load raises two reports, a general
    // one with code 15 and an object one with code 103.
    tarnfix::GuestBuffer shortRecord(cameraChunk(floats({1, 2, 3})));
    auto* bad = new SvCamera(reinterpret_cast<SvChunkHeader*>(shortRecord.data()));
    EXPECT_TRUE(bad->IsFailed());
    EXPECT_TRUE(reports_.has(3, 15));
    EXPECT_TRUE(reports_.hasObject(3, 103));
    cam->Release();
    bad->Release();
}

TEST_F(SvCameraScreenTest, CameraMotionsSampleIntoTheRecord) {
    // Containers in guest memory, where the motion's pointers are fixed up.
    tarnfix::GuestBuffer area(size_t(64 * 1024));
    // Raw storage with placement new lets the test choose when the heap is destroyed, which must
    // be after the objects using it are gone.
    alignas(YqHeap) unsigned char storage[sizeof(YqHeap)];
    auto* heap = new (storage) YqHeap(area.data(), uint32_t(area.size()), 16);
    YqSetDefaultHeap(heap);
    // Bits 63-61: the eye; bits 59-57: the target; bit 54: the up vector's y.
    const uint64_t mask = 0xE000000000000000ull | 0x0E00000000000000ull | (1ull << 54);
    // Bit 63 - n stands for word n of the camera record, so up.y, word 9, is bit 54. The mask has
    // seven bits set, and the seven values go to them from the highest bit down: eye 1, 2, 3,
    // target 4, 5, 6, up.y 1.
    tarnfix::GuestBuffer motionFile(
        tarnfix::build(tarnfix::hcmt(mask, {1, 2, 3, 4, 5, 6, 1}), false));
    auto* motion = new SvCameraMotion(reinterpret_cast<SvChunkHeader*>(motionFile.data()));
    ASSERT_TRUE(motion->IsCreated());
    auto* cam = new SvCamera;
    cam->SetRoll(100);
    cam->GetViewMatrix();  // the core record holds the camera's values
    ASSERT_EQ(cam->ApplyMotion(motion), 1);
    SvVector e, t;
    cam->GetPosition(&e);
    cam->GetTarget(&t);
    EXPECT_EQ(e.x, 1.0f);
    EXPECT_EQ(e.z, 3.0f);
    EXPECT_EQ(t.x, 4.0f);
    EXPECT_EQ(t.z, 6.0f);
    EXPECT_EQ(cam->up.y, 1.0f);
    EXPECT_EQ(cam->GetRoll(), 100);  // bits clear: untouched
    // Relative: the effective eye moves, the eye does not.
    auto* rel = new SvCamera;
    // The relative form leaves the stored eye at 0 and shows its effect only through GetPosition,
    // which returns the effective eye.
    ASSERT_EQ(rel->ApplyMotionRelative(motion), 1);
    rel->GetPosition(&e);
    EXPECT_EQ(rel->eye.x, 0.0f);
    EXPECT_NEAR(e.x, 1.0f, 1e-4f);
    EXPECT_NEAR(e.z, 3.0f, 1e-4f);
    tarnfix::GuestBuffer camFile(
        tarnfix::build(tarnfix::hcam({0, 0, 5, 1, 0, 0, 0, 1, 0, 1, 0, 1}), false));
    // A camera file has the wrong tag for a motion, so the load fails. Applying the failed object
    // must return 0.
    auto* bad = new SvCameraMotion(reinterpret_cast<SvChunkHeader*>(camFile.data()));
    EXPECT_TRUE(bad->IsFailed());
    EXPECT_TRUE(reports_.has(3, 16));
    EXPECT_TRUE(reports_.hasObject(3, 104));
    EXPECT_EQ(cam->ApplyMotion(bad), 0);
    // The casts give the list a single element type, which a range loop over a braced list needs.
    for (SvObject* o : {static_cast<SvObject*>(motion), static_cast<SvObject*>(cam),
                        static_cast<SvObject*>(rel), static_cast<SvObject*>(bad)})
        o->Release();
    // The order matters: the update deletes the released objects while their heap still exists,
    // then the default heap is unset, and only then is the heap destroyed.
    SvObjectManager::Update();
    YqSetDefaultHeap(nullptr);
    heap->~YqHeap();
}

TEST_F(SvCameraScreenTest, ScreenProjectsBetweenItsClipPlanes) {
    auto* s = new SvScreen;
    ASSERT_TRUE(s->IsCreated());
    // Clip distances are negative because the camera looks down -z; the far plane is the smaller
    // number.
    EXPECT_EQ(s->projection.nearClip, -1.0f);
    EXPECT_EQ(s->projection.farClip, -65536.0f);
    EXPECT_EQ(s->projection.fov, 1.0471337f);
    EXPECT_EQ(s->projection.centerX, 240.0f);
    EXPECT_EQ(s->viewport.endY, 272.0f);
    SvMatrix id;
    SvMtxIdentity(&id);
    // Start values that no check expects, so that a projection which writes nothing is noticed.
    float x = -1, y = -1;
    const SvVector onNear{0, 0, -1, 1}, tooNear{0, 0, -0.5f, 1};
    // A point exactly on the near plane still counts as inside, and on the view axis it lands on
    // the screen centre. Half a unit nearer is refused, and the result is cleared to 0 instead of
    // keeping the last one.
    EXPECT_EQ(s->Project(&x, &y, &id, &onNear), 1);
    EXPECT_EQ(x, 240.0f);
    EXPECT_EQ(y, 136.0f);
    EXPECT_EQ(s->Project(&x, &y, &id, &tooNear), 0);
    EXPECT_EQ(x, 0.0f);
    SvVector out{9, 9, 9, 1};
    // The depth -0.5 lies in front of the near plane at -1. The 9s put in `out` show that a
    // refusal clears x, y and z.
    EXPECT_EQ(s->Unproject(&out, 100, 100, -0.5f), 0);
    EXPECT_EQ(out.x, 0.0f);
    EXPECT_EQ(out.y, 0.0f);
    EXPECT_EQ(out.z, 0.0f);
    // Round trip through the focal length.
    const SvVector p{3, -2, -10, 1};
    ASSERT_EQ(s->Project(&x, &y, &id, &p), 1);
    ASSERT_EQ(s->Unproject(&out, x, y, -10.0f), 1);
    EXPECT_NEAR(out.x, 3.0f, 1e-3f);
    EXPECT_NEAR(out.y, -2.0f, 1e-3f);
    const SvVector behind{0, 0, 5, 1};
    // With radius 1 around z = 5 the whole sphere is behind the viewer, from z = 4 to z = 6.
    EXPECT_EQ(s->IsSphereVisible(&id, &behind, 1.0f), 0);
    EXPECT_EQ(s->IsSphereVisible(&id, &p, 1.0f), 1);
    s->Release();
}

// Containers in guest memory, where a motion's pointers are fixed up.
struct GuestHeap {
    // The heap is built in `storage` over `area`, so both have to be declared before it.
    tarnfix::GuestBuffer area{size_t(64 * 1024)};
    alignas(YqHeap) unsigned char storage[sizeof(YqHeap)];
    YqHeap* heap = new (storage) YqHeap(area.data(), uint32_t(area.size()), 16);
    GuestHeap() { YqSetDefaultHeap(heap); }
    // As a local of the test body this is destroyed before TearDown, so the object manager still
    // exists for the update.
    ~GuestHeap() {
        SvObjectManager::Update();  // released objects leave before their heap
        YqSetDefaultHeap(nullptr);
        heap->~YqHeap();
    }
};

// A screen motion from a chunk of the given channels, with its data evaluated at t into a
// screen record whose words start at -1.
std::vector<float> evalScreenMotion(const std::vector<tarnfix::ChannelDesc>& channels, float end,
                                    float t) {
    tarnfix::GuestBuffer buf(tarnfix::build(tarnfix::hscm(end, channels), false));
    auto* m = new SvScreenMotion(buf.as<SvChunkHeader>());
    std::vector<float> record(24, -1.0f);
    EXPECT_TRUE(m->IsCreated());
    // EXPECT_TRUE does not stop the function, and ASSERT_TRUE cannot be used where a value is
    // returned. The check keeps the evaluation away from a motion that failed to load; the record
    // then stays at -1.
    if (m->IsCreated())
        SvScreenMotionEval(record.data(), m->data, t);
    m->Release();
    return record;
}

TEST_F(SvCameraScreenTest, ScreenMotionCurvesAndChannels) {
    GuestHeap heap;
    using tarnfix::constant;
    using tarnfix::curved;
    using tarnfix::CurveDesc;
    // Bits 63 and 60: slots 0 and 3 only; the others keep their values.
    std::vector<float> r = evalScreenMotion({constant(0, 7.0f), constant(3, -9.0f)}, 10, 0);
    EXPECT_EQ(r[0], 7.0f);
    EXPECT_EQ(r[1], -1.0f);
    EXPECT_EQ(r[2], -1.0f);
    EXPECT_EQ(r[3], -9.0f);
    EXPECT_EQ(r[4], -1.0f);
    const CurveDesc perFrame{1, 0, {}, {0, 10, 20, 30}, {}};
    const CurveDesc timed{1, 0, {10, 20}, {1, 3, 7}, {}};
    // Kinds 2 and 3 divide an integer by 2 to the number of fraction bits: 4096 / 2^12 = 1 and
    // -128 / 2^7 = -1. In the timed curve the first value belongs to time 0, so t = 15 lies
    // halfway from 3 to 7 and gives 5. Past the end of the per-frame curve the step from 30
    // towards 0 is weighted 1.5, giving -15.
    const struct {
        const char* what;
        CurveDesc curve;
        float end, t, want;
    } cases[] = {
        {"16-bit fixed point, 12 fraction bits", {2, 12, {}, {}, {4096}}, 10, 0, 1.0f},
        {"8-bit fixed point, 7 fraction bits", {3, 7, {}, {}, {-128}}, 10, 0, -1.0f},
        {"one key a frame, between keys 2 and 3", perFrame, 10, 2.5f, 25.0f},
        {"past the end, from key 3 back towards key 0", perFrame, 3, 3.5f, 30.0f - 30.0f * 1.5f},
        {"times 10, 20: t = 5", timed, 30, 5, 2.0f},
        {"times 10, 20: t = 15", timed, 30, 15, 5.0f},
        {"past the last time: the last value holds", timed, 30, 25, 7.0f},
        {"one key a frame at t = end: the last key", perFrame, 3, 3, 30.0f},
        {"another kind reads 0", {9, 0, {}, {}, {5, 6}}, 10, 0, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<float> out = evalScreenMotion({curved(1, 0.5f, c.curve)}, c.end, c.t);
        // The channel's base of 0.5 is added to the curve value. The row with kind 9 already lists
        // the total, 0 + 0.5, so nothing is added for it.
        const float want = c.curve.kind == 9 ? c.want : c.want + 0.5f;
        EXPECT_NEAR(out[1], want, 1e-5f);
    }
}

TEST_F(SvCameraScreenTest, ScreenPlaysItsMotionByFlags) {
    GuestHeap heap;
    using tarnfix::constant;
    using tarnfix::curved;
    // Field of view rising 0 -> 1 over frames 0-10, centre (10, -20) relative to the middle,
    // aspect (2, 3), near -5 and far -500.
    const tarnfix::CurveDesc fov{1, 0, {10}, {0.0f, 1.0f}, {}};
    tarnfix::GuestBuffer buf(tarnfix::build(
        tarnfix::hscm(
            10, {curved(1, 0.0f, fov), constant(2, -5.0f), constant(3, -500.0f), constant(4, 10.0f),
                 constant(5, -20.0f), constant(6, 2.0f), constant(7, 3.0f)}),
        false));
    auto* motion = new SvScreenMotion(buf.as<SvChunkHeader>());
    ASSERT_TRUE(motion->IsCreated());
    EXPECT_EQ(motion->GetFrame(), 0.0f);
    auto* s = new SvScreen;
    const SvProjection before = s->projection;
    // With no flags the call still succeeds but must leave every byte of the projection alone.
    EXPECT_EQ(s->ApplyMotion(motion, 0), 1);
    EXPECT_EQ(std::memcmp(&before, &s->projection, sizeof before), 0);
    // Frame 0: a field of view of 0 makes the screen orthographic.
    EXPECT_EQ(s->ApplyMotion(motion, 0x1), 1);
    EXPECT_EQ(s->projection.type, 1u);
    EXPECT_EQ(s->projection.fov, 0.0f);
    // Half way through the curve the field of view is 0.5, and the screen must return from
    // orthographic to perspective.
    motion->SetFrame(5);
    EXPECT_EQ(s->ApplyMotion(motion, 0x1F), 1);
    EXPECT_EQ(s->projection.type, 0u);
    // The angle passes through whole 1/65536 turns: 0.5 * 10430.378 = 5215.19 is cut to 5215,
    // which is about 0.49998. The expected value repeats this arithmetic because the comparison is
    // exact.
    EXPECT_EQ(s->projection.fov, float(int32_t(0.5f * 10430.378f)) * 6.2831855f / 65536.0f);
    // Centres are offsets from the middle of the 480 x 272 screen: 240 + 10 = 250 and 136 - 20 =
    // 116.
    EXPECT_EQ(s->projection.centerX, 250.0f);
    EXPECT_EQ(s->projection.centerY, 116.0f);
    EXPECT_EQ(s->projection.aspectX, 2.0f);
    EXPECT_EQ(s->projection.aspectY, 3.0f);
    EXPECT_EQ(s->projection.nearClip, -5.0f);
    EXPECT_EQ(s->projection.farClip, -500.0f);
    EXPECT_EQ(s->ApplyMotion(nullptr, 0x1F), 0);
    // Bad data: another inner tag, and a channel set that points past the chunk.
    tarnfix::Chunk wrong = tarnfix::hscm(10, {constant(1, 1.0f)});
    wrong.children[0].tag = "SVXX";
    tarnfix::Bytes past = tarnfix::build(tarnfix::hscm(10, {constant(1, 1.0f)}), false);
    // Overwrites the word at byte 84 of the built file with an offset of 524272, far beyond the
    // chunk.
    tarnfix::putU32(past, 64 + 20, 0x7FFF0);
    for (const tarnfix::Bytes& bytes : {tarnfix::build(wrong, false), past}) {
        tarnfix::GuestBuffer bad(bytes);
        auto* m = new SvScreenMotion(bad.as<SvChunkHeader>());
        EXPECT_TRUE(m->IsFailed());
        // A failed motion is refused in the same way as a null one.
        EXPECT_EQ(s->ApplyMotion(m, 0x1F), 0);
        m->Release();
    }
    EXPECT_TRUE(reports_.has(3, 20));
    EXPECT_TRUE(reports_.hasObject(3, 109));
    motion->Release();
    s->Release();
}

}  // namespace
