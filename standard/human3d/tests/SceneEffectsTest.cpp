/*
 * Checks the scene's effects at two points: the objects they link into the scene and the GE
 * commands their draws emit. A replacement link source records linked objects in gLinked, while
 * GeWords returns the command words of a draw, which Prims and LastVertices take apart. Objects
 * the GE would read are built by hand in guest memory from kObject upwards. The fixture resets the
 * shared random streams, versus flag and link source, so a test starts from known state.
 */
#include "standard/human3d/SceneEffects.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "platform/mem/GuestMemory.h"
#include "standard/core/RandomStreams.h"
#include "standard/human3d/HumanFigure.h"
#include "standard/human3d/ModelFile.h"
#include "standard/sim/sim_work.h"
#include "standard/ui/ScreenFrameworkServices.h"
#include "standard/wq/tests/GeWords.h"
#include "standard/wq/tests/ModelLoad.h"
#include "standard/wq/wqFrame.h"

namespace {

using wqtest::GeWords;
using wqtest::W;

// The test model loads here. Other guest objects sit at offsets above it: motions at 0x40000, the
// one-shot model at 0x80000 and the figures at 0x100000, so they must stay clear of one another.
constexpr uint32_t kObject = guest::kUserBase + 0x100000;

// Global because the link source captures nothing. Links are appended, so a test clears the list
// before the step it wants to observe.
std::vector<SceneObject*> gLinked;

// Twelve bytes with the pad. The size must match the vertices in list memory, since the tests
// index and step back through them with this type.
struct Vertex {
    uint32_t colour;
    int16_t x, y, z, pad;
};

// The vertices of the last draw of `words`.
const Vertex* LastVertices(const std::vector<uint32_t>& words) {
    // Command 0x10 carries the high address bits and 0x01 the low 24. A base of 0x080000 and an
    // address of 0x912340 give 0x08000000 | 0x912340 = 0x08912340.
    const int64_t base = wqtest::Last(words, 0x10);
    const int64_t addr = wqtest::Last(words, 0x01);
    if (base < 0 || addr < 0) {
        return nullptr;
    }
    return guest::toHost<const Vertex>(static_cast<uint32_t>((base & 0x0F0000) << 8 | addr));
}

std::vector<uint32_t> Prims(const std::vector<uint32_t>& words) {
    std::vector<uint32_t> out;
    for (uint32_t w : words) {
        // The top byte is the command, and 0x04 draws a primitive. The argument kept here has the
        // type from bit 16 up and the vertex count in the low 16 bits, so 4 << 16 | 4 is a
        // triangle strip of four vertices.
        if (w >> 24 == 0x04) {
            out.push_back(w & 0xFFFFFF);
        }
    }
    return out;
}

class SceneEffectsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetPlatform();
        RandomStreams::Reset();
        RandomStreams::SeedAll();
        sim_archive_versus_active() = 0;
        gLinked.clear();
        ScreenSceneLinkSetSource([](const IntrusiveList& objects) {
            for (ListLink* l = objects.first; l != nullptr; l = l->next) {
                gLinked.push_back(l->Get<SceneObject>());
            }
        });
    }
    void TearDown() override {
        ScreenSceneLinkSetSource(nullptr);
        sim_archive_versus_active() = 0;
    }

    static const WqObject* Model() {
        stdfix::ModelObjectDesc d;
        d.materials = {stdfix::ModelMaterialDesc{}};
        stdfix::ModelVertexListDesc v;
        // Position format 3 means three floats, which gives the 12-byte stride; the one strip of
        // four vertices therefore needs 48 bytes.
        v.vertexType = 3u << 7;
        v.stride = 12;
        v.strips = {4};
        v.vertices = stdfix::Bytes(48, 0);
        d.vertexLists = {v};
        stdfix::ModelSubObjectDesc sub;
        sub.flags = 0x102;
        sub.meshes = {stdfix::ModelMeshDesc{}};
        d.subobjects = {sub};
        stdfix::ModelBoneDesc bone;
        bone.paletteSlot = 0;
        d.bones = {bone};
        return wqtest::LoadObject(d, kObject);
    }
    static const WqMotion* Motion(float end, uint32_t at) {
        stdfix::MotionDesc md;
        md.end = end;
        stdfix::ModelImageDesc image;
        image.chunks = {stdfix::motionChunk(md)};
        const stdfix::Bytes bytes = stdfix::modelImage(image);
        void* where = guest::toHost(at);
        std::memcpy(where, bytes.data(), bytes.size());
        const void* motion = nullptr;
        // The search runs over the guest copy, not the local bytes, which are gone once this
        // function returns.
        EXPECT_EQ(ModelFile::FindMotion(&motion, where, static_cast<uint32_t>(bytes.size())), 1);
        return static_cast<const WqMotion*>(motion);
    }
};

TEST_F(SceneEffectsTest, TheFigureListHoldsThirtySevenAndPreparesOnlyVisibleFigures) {
    // Figures live in guest memory (their draw lists are the GE's); none is set up, so none
    // is visible and PrepareAll links nothing.
    const uint32_t stride = (sizeof(HumanFigure) + 15) & ~15u;
    std::vector<HumanFigure*> figures;
    // One figure more than the list holds. The stride is the size rounded up to 16, so the figures
    // keep the alignment of the first.
    for (uint32_t i = 0; i < 38; ++i) {
        figures.push_back(new (guest::toHost(kObject + 0x100000 + i * stride)) HumanFigure);
    }
    HumanFigureList list;
    list.Add(nullptr);
    EXPECT_EQ(list.Count(), 0);
    for (HumanFigure* f : figures) {
        list.Add(f);
    }
    // The 38th overwrites the last slot.
    EXPECT_EQ(list.Count(), 37);
    // figures[36] held this slot and was replaced, while its neighbour below is untouched.
    EXPECT_EQ(list.Get(36), figures[37]);
    EXPECT_EQ(list.Get(35), figures[35]);
    list.PrepareAll();
    EXPECT_TRUE(gLinked.empty());
    // Placement new has no matching delete, so the destructors are called by hand, also for the
    // figure the list dropped.
    for (HumanFigure* f : figures) {
        f->~HumanFigure();
    }
}

TEST_F(SceneEffectsTest, TheDimmerRisesAndFallsByTwentyWithinZeroTo210) {
    ScreenDimmer d;
    struct Case {
        int16_t from;
        int32_t on;
        int16_t expected;
    };
    // 200 + 20 stops at 210 and 10 - 20 stops at 0, while 100 - 20 = 80 stays inside the range.
    for (const Case& k : {Case{200, 1, 210}, Case{210, 1, 210}, Case{0, 1, 20}, Case{10, 0, 0},
                          Case{0, 0, 0}, Case{100, 0, 80}}) {
        // The level is written directly so that one step shows the change from a chosen start.
        d.GetQuad().level = k.from;
        d.SetOn(k.on);
        d.Step();
        EXPECT_EQ(d.Level(), k.expected) << k.from << " " << k.on;
    }
    d.Reset();
    EXPECT_EQ(d.Level(), 0);
    // At level 0 the quad emits no commands at all.
    EXPECT_TRUE(GeWords([&] { d.GetQuad().Draw(); }).empty());

    d.GetQuad().level = 120;
    const std::vector<uint32_t> words = GeWords([&] { d.GetQuad().Draw(); });
    ASSERT_EQ(Prims(words), std::vector<uint32_t>{4u << 16 | 4u});
    const Vertex* v = LastVertices(words);
    ASSERT_NE(v, nullptr);
    const int16_t corners[4][2] = {{0, 0}, {0, 272}, {480, 0}, {480, 272}};
    for (int i = 0; i < 4; ++i) {
        // The level becomes the alpha byte over black: 120 << 24 is 0x78000000.
        EXPECT_EQ(v[i].colour, 120u << 24) << i;
        EXPECT_EQ(v[i].x, corners[i][0]) << i;
        EXPECT_EQ(v[i].y, corners[i][1]) << i;
        EXPECT_EQ(v[i].z, -1) << i;
    }
    // Depth writes off for the draw and back on after it.
    EXPECT_EQ(d.GetQuad().GetLayer(), 9);

    d.AddToScene();
    ASSERT_EQ(gLinked.size(), 1u);
    EXPECT_EQ(gLinked[0], &d.GetQuad());
}

TEST_F(SceneEffectsTest, TheCornerShadeDrawsOneFanPerCorner) {
    CornerShade c;
    EXPECT_EQ(c.GetQuads().GetLayer(), 11);
    const std::vector<uint32_t> words = GeWords([&] { c.GetQuads().Draw(); });
    EXPECT_EQ(Prims(words), std::vector<uint32_t>(4, 5u << 16 | 10u));
    // The fans follow one another in list memory: the last one is the bottom right.
    const Vertex* last = LastVertices(words);
    ASSERT_NE(last, nullptr);
    // Four fans of ten vertices lie in a row, so the first starts 30 before the last: top left at
    // v, top right at v + 10, bottom left at v + 20.
    const Vertex* v = last - 30;
    const int16_t topLeft[10][2] = {{0, 0},    {0, 136},  {57, 136}, {62, 113}, {78, 84},
                                    {103, 64}, {142, 49}, {197, 43}, {240, 41}, {240, 0}};
    // The shade is darkest at the screen corner, weaker at the two edge midpoints (38 at the side,
    // 19 at the top) and fades to nothing along the curve.
    const uint32_t alpha[10] = {76, 38, 0, 0, 0, 0, 0, 0, 0, 19};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(v[i].x, topLeft[i][0]) << i;
        EXPECT_EQ(v[i].y, topLeft[i][1]) << i;
        EXPECT_EQ(v[i].colour, alpha[i] << 24) << i;
        // The other corners mirror the first: point 3, (62, 113), has x 418 on the right and y 159
        // at the bottom.
        EXPECT_EQ(v[10 + i].x, 480 - topLeft[i][0]) << i;  // top right
        EXPECT_EQ(v[20 + i].y, 272 - topLeft[i][1]) << i;  // bottom left
        EXPECT_EQ(last[i].x, 480 - topLeft[i][0]) << i;
        EXPECT_EQ(last[i].y, 272 - topLeft[i][1]) << i;
    }
    // Culling is turned off for the fans.
    bool cullOff = false;
    // Mirroring on one axis reverses a fan's winding, so with culling on two of the four corners
    // would vanish. Command 0x1D with argument 0 switches it off.
    for (uint32_t w : words) {
        cullOff = cullOff || w == W(0x1D, 0);
    }
    EXPECT_TRUE(cullOff);
}

TEST_F(SceneEffectsTest, AfterimagesWrapFadeAndDrawThroughTheStackTop) {
    const WqObject* model = Model();
    AfterimageSet set;
    set.Setup(model, nullptr);
    set.Capture();  // no source: nothing
    EXPECT_FALSE(set.IsActive(0));
    WqMatrix source[20];
    for (int i = 0; i < 20; ++i) {
        wqMatIdentity(&source[i]);
        // The x translation carries the matrix's index, so a captured matrix can be told from its
        // neighbours.
        source[i].m[12] = static_cast<float>(i);
    }
    set.SetSource(source);
    // Ten captures bring the write index back to its start, which shows a ring of ten slots; the
    // versus flag below shortens it to five.
    for (int n = 0; n < 10; ++n) {
        set.Capture();
    }
    EXPECT_EQ(set.WriteIndex(), 0);  // the 11th capture overwrites slot 0
    set.Clear();
    sim_archive_versus_active() = 1;
    for (int n = 0; n < 5; ++n) {
        set.Capture();
    }
    EXPECT_EQ(set.WriteIndex(), 0);  // in a versus match the 6th does
    EXPECT_FALSE(set.IsActive(5));

    set.Clear();
    set.Capture();
    struct Age {
        int age;
        float alpha;
    };
    // Alpha follows 0.8 * (10 - age) / 10, so age 1 gives 0.72 and age 9 gives 0.08. Fade applies
    // the alpha for the current age and then ages the slot, hence the loop stops at the wanted age
    // and one more call is made.
    for (const Age& k : {Age{0, 0.8f}, Age{1, 0.72f}, Age{9, 0.08f}}) {
        while (set.Age(0) < k.age) {
            set.Fade();
        }
        set.Fade();
        EXPECT_NEAR(set.Object(0).TranslucentPass().alpha, k.alpha, 1e-6f) << k.age;
        EXPECT_EQ(set.Object(0).TranslucentPass().alphaOn, 1);
    }
    EXPECT_TRUE(set.IsActive(0));
    set.Fade();  // age 10: gone
    EXPECT_FALSE(set.IsActive(0));

    // The write index has moved on, so this capture fills slot 1; slot 0 has expired and adds
    // nothing to the draw.
    set.Capture();
    gLinked.clear();
    set.Draw();
    ASSERT_EQ(gLinked.size(), 1u);  // the translucent pass of the one active slot
    EXPECT_FLOAT_EQ(set.World(1, 7).m[12], 7.0f);
    set.Release();
}

TEST_F(SceneEffectsTest, AOneShotModelPlaysItsVariantToTheMotionsEnd) {
    const WqObject* model = Model();
    OneShotResources r = {};
    const float ends[3] = {4.0f, 6.0f, 3.0f};
    for (int k = 0; k < 3; ++k) {
        // The variants share one model and differ in motion length, so the number of steps tells
        // which motion is playing.
        r.models[k] = model;
        r.nodeMotions[k] = Motion(ends[k], kObject + 0x40000 + 0x1000 * static_cast<uint32_t>(k));
    }
    // The work blocks are read by the GE: the object lives in guest memory.
    auto* one = new (guest::toHost(kObject + 0x80000)) OneShotModel;
    OneShotModel& m = *one;
    m.Setup(r);
    EXPECT_FALSE(m.IsPlaying());
    // Variant 5 is outside the three available and falls back to 0; the second argument is only
    // kept as the value.
    m.Play(5, 9);
    EXPECT_TRUE(m.IsPlaying());
    EXPECT_EQ(m.Variant(), 0);
    EXPECT_EQ(m.Value(), 9);
    EXPECT_FLOAT_EQ(m.Frame(), 1.0f);
    int steps = 0;
    // The limit of 20 ends the loop if the model never stops.
    while (m.IsPlaying() && steps < 20) {
        m.Step();
        ++steps;
    }
    EXPECT_EQ(steps, 4);  // frames 1, 2, 3 drawn, stopped at 4
    // The step that reaches the end does not pose the object, which keeps the last frame drawn.
    EXPECT_FLOAT_EQ(m.Object().motionFrame, 3.0f);
    m.Play(1, 0);
    EXPECT_EQ(m.Variant(), 1);
    steps = 0;
    while (m.IsPlaying() && steps < 20) {
        m.Step();
        ++steps;
    }
    EXPECT_EQ(steps, 6);

    const WqVector at = {10.0f, 0.5f, -3.0f, 0.0f};
    m.SetPosition(at);
    // The placement scales by 0.02, but the translation is stored unscaled.
    EXPECT_FLOAT_EQ(m.Placement().m[0], 0.02f);
    EXPECT_FLOAT_EQ(m.Placement().m[12], 10.0f);
    EXPECT_FLOAT_EQ(m.Placement().m[14], -3.0f);
    EXPECT_EQ(m.Object().localMatrix, &m.Placement());
    gLinked.clear();
    m.Draw();  // stopped: nothing
    EXPECT_TRUE(gLinked.empty());
    m.Play(2, 0);
    m.Draw();  // the model's bounding radius is 0: nothing
    EXPECT_TRUE(gLinked.empty());
    const float radius = 2.0f;
    // The radius is a float held in an integer word, so its bits are copied. Setup has already
    // run, so this also shows that the radius is not fixed at that point.
    std::memcpy(const_cast<uint32_t*>(&model->head0[3]), &radius, 4);
    m.Play(2, 0);
    m.Draw();
    EXPECT_FALSE(gLinked.empty());
    m.Release();
    EXPECT_FALSE(m.IsPlaying());
    one->~OneShotModel();
}

TEST_F(SceneEffectsTest, WeatherStreaksStepAndDrawOnlyInModeTwo) {
    // Mode 0 is also the state Release leaves behind, as checked at the end.
    for (int32_t mode : {0, 1, 3}) {
        WeatherStreaks w;
        w.Setup(mode);
        for (int n = 0; n < 5; ++n) {
            w.Step();
        }
        int live = 0;
        for (int i = 0; i < PkbParticleEmitter::kParticles; ++i) {
            live += w.Emitter().GetParticle(i).state == PkbParticle::kLive ? 1 : 0;
        }
        EXPECT_EQ(live, 0) << mode;
        gLinked.clear();
        w.AddToScene();
        EXPECT_TRUE(gLinked.empty()) << mode;
    }
    WeatherStreaks w;
    w.Setup(2);
    w.Setup(2);  // linked once
    for (int n = 0; n < 5; ++n) {
        w.Step();
    }
    gLinked.clear();
    w.AddToScene();
    ASSERT_EQ(gLinked.size(), 1u);
    EXPECT_EQ(gLinked[0]->GetLayer(), 11);
    const std::vector<uint32_t> words = GeWords([&] { w.GetLines().Draw(); });
    const std::vector<uint32_t> prims = Prims(words);
    ASSERT_EQ(prims.size(), 1u);
    EXPECT_EQ(prims[0] >> 16, 1u);  // lines
    const uint32_t vertices = prims[0] & 0xFFFF;
    EXPECT_GT(vertices, 0u);
    EXPECT_LE(vertices, 256u);
    // A line takes two vertices, so the count is even, and 256 vertices are at most 128 lines.
    EXPECT_EQ(vertices % 2, 0u);
    w.Release();
    EXPECT_EQ(w.Mode(), 0);
    gLinked.clear();
    w.AddToScene();
    EXPECT_TRUE(gLinked.empty());
}

}  // namespace
