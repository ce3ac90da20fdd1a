/*
 * Drives the scene model classes through setup, drawing and visibility tests and checks what they
 * link and which graphics command words they write. An object's Draw works out its matrices and
 * links its passes, which a capture function collects in a shared list; a pass's own Draw then
 * writes the commands. Expected commands mostly come from calling the drawing library directly and
 * recording its words the same way. The fixture resets the platform, then sets up the screen,
 * projection and world matrix stack that the objects rely on.
 */
#include "standard/human3d/ModelObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "standard/human3d/InstancedModelObject.h"
#include "standard/human3d/LightSet.h"
#include "standard/human3d/NodeMotionModelObject.h"
#include "standard/human3d/PartsModelObject.h"
#include "standard/human3d/PoseModelObject.h"
#include "standard/human3d/SkeletalModelObject.h"
#include "standard/ui/ScreenFrameworkServices.h"
#include "standard/wq/tests/GeWords.h"
#include "standard/wq/tests/ModelLoad.h"
#include "standard/wq/wqDirectDraw.h"
#include "standard/wq/wqFrame.h"
#include "standard/wq/wqLight.h"
#include "standard/wq/wqMaterial.h"
#include "standard/wq/wqVisibility.h"

namespace {

using wqtest::GeWords;
using wqtest::W;

// Models sit at spaced guest addresses: the rigid one here, the boned one 0x40000 higher and the
// motion image 0x80000 higher, so that loading one does not overwrite another.
constexpr uint32_t kObject = guest::kUserBase + 0x100000;

// Holds plain pointers to passes owned by objects local to a test. It is cleared before each test,
// and again inside a test wherever earlier links would disturb a count.
std::vector<SceneObject*> gLinked;

stdfix::ModelObjectDesc RigidObject() {
    stdfix::ModelObjectDesc d;
    d.materials = {stdfix::ModelMaterialDesc{}};
    stdfix::ModelVertexListDesc v;
    v.vertexType = 3u << 7;
    v.stride = 12;
    v.strips = {4};
    // One strip of 4 vertices at a stride of 12 bytes needs 4 * 12 = 48 bytes.
    v.vertices = stdfix::Bytes(48, 0);
    d.vertexLists = {v};
    stdfix::ModelSubObjectDesc opaque;
    opaque.flags = 0x101;
    opaque.meshes = {stdfix::ModelMeshDesc{}};
    stdfix::ModelSubObjectDesc translucent = opaque;
    // The two subobjects differ in this word alone, 0x101 against 0x102, so one model has
    // something for both passes.
    translucent.flags = 0x102;
    d.subobjects = {opaque, translucent};
    return d;
}

WqMatrix Translation(float x, float y, float z) {
    WqMatrix m;
    wqMatIdentity(&m);
    // Elements 12 to 14 hold the translation, which is why the tests read positions from there.
    m.m[12] = x;
    m.m[13] = y;
    m.m[14] = z;
    return m;
}

int Commands(const std::vector<uint32_t>& words, uint32_t command) {
    // The command number is the top byte of a word and the rest is its argument, so 0x04000003
    // counts as command 0x04. The tests use 0x04 as the sign that something was drawn.
    return static_cast<int>(std::count_if(words.begin(), words.end(),
                                          [command](uint32_t w) { return w >> 24 == command; }));
}

class ModelObjectTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetPlatform();
        gLinked.clear();
        // Takes the place of the scene's link source, so a linked pass lands in gLinked in list
        // order. The lambda captures nothing, which is why the list is a global.
        ScreenSceneLinkSetSource([](const IntrusiveList& objects) {
            for (ListLink* l = objects.first; l != nullptr; l = l->next) {
                gLinked.push_back(l->Get<SceneObject>());
            }
        });
        const int size[2] = {480, 272};
        wqInitScreen(size);
        WqMatrix proj;
        // The visibility tests depend on this view: it looks down negative z with the near plane
        // at 1 and the far plane at 1000, so a positive z is behind the viewer.
        wqMatPerspective(&proj, 8192, 480.0f / 272.0f, 1.0f, 1000.0f);
        wqSetProjection(&proj, 0);
        wqSetClipRange(1.0f, 1000.0f);
        wqMatStackInit(&stack_, stackMemory_, 16);
        // Objects without a parent matrix take the top of this stack as their base.
        LightSet::SetWorldStack(&stack_);
        model_ = wqtest::LoadObject(RigidObject(), kObject);
    }
    void TearDown() override {
        ScreenSceneLinkSetSource(nullptr);
        // The stack is a member of the fixture, so the global pointer to it must be cleared before
        // the fixture is destroyed.
        LightSet::SetWorldStack(nullptr);
    }

    // Walks the list itself, so a pass linked twice would show up as an extra count.
    static int GroupSize(const DrawObjectGroup& g) {
        int n = 0;
        for (ListLink* l = g.Objects().first; l != nullptr; l = l->next) {
            ++n;
        }
        return n;
    }

    // A one-node index-form model: node 0 at rest at the origin, palette slot 0.
    static const WqObject* BonedObject() {
        stdfix::ModelObjectDesc desc = RigidObject();
        stdfix::ModelBoneDesc bone;
        bone.paletteSlot = 0;
        desc.bones = {bone};
        return wqtest::LoadObject(desc, kObject + 0x40000);
    }

    WqMatrix stackMemory_[16];
    wqMatrixStack stack_;
    const WqObject* model_ = nullptr;
};

TEST_F(ModelObjectTest, FlagsChooseThePassesThatDrawLinks) {
    // Flag values 1 and 4 each select the opaque pass, 2 the translucent one and 3 both. The value
    // with just the top bit set, which a fresh object also carries, selects neither.
    const struct {
        int32_t flags;
        bool opaque, translucent;
    } cases[] = {
        {4, true, false},
        {1, true, false},
        {2, false, true},
        {3, true, true},
        {static_cast<int32_t>(0x80000000u), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        ModelObject o;
        const ModelDescription d = {model_, nullptr, nullptr};
        o.SetModel(&d, c.flags, 0);
        gLinked.clear();
        o.Draw();
        const bool opaque = std::count(gLinked.begin(), gLinked.end(), &o.OpaquePass()) == 1;
        const bool translucent =
            std::count(gLinked.begin(), gLinked.end(), &o.TranslucentPass()) == 1;
        EXPECT_EQ(opaque, c.opaque);
        EXPECT_EQ(translucent, c.translucent);
        // The total catches anything linked beyond the two passes looked for above.
        EXPECT_EQ(static_cast<int>(gLinked.size()), (c.opaque ? 1 : 0) + (c.translucent ? 1 : 0));
        EXPECT_EQ(o.OpaquePass().GetLayer(), 10);
        EXPECT_EQ(o.TranslucentPass().GetLayer(), 11);
    }
}

TEST_F(ModelObjectTest, AFreshObjectLinksNothingAndASecondSetModelLinksEachPassOnce) {
    ModelObject o;
    EXPECT_EQ(o.flags, static_cast<int32_t>(0x80000000u));
    o.Draw();
    EXPECT_TRUE(gLinked.empty());
    const ModelDescription d = {model_, nullptr, nullptr};
    o.SetModel(&d, 3, 0);
    // Repeating the call must replace the earlier links: the group holds 2 passes, not 4. Going
    // from flags 3 to 2 afterwards has to drop the opaque pass and leave 1.
    o.SetModel(&d, 3, 0);
    EXPECT_EQ(GroupSize(o.Group()), 2);
    o.SetModel(&d, 2, 0);
    EXPECT_EQ(GroupSize(o.Group()), 1);
    o.Release();
    EXPECT_EQ(GroupSize(o.Group()), 0);
    EXPECT_EQ(o.model, nullptr);
    // Flags ask for both passes, yet without a model nothing is linked.
    o.SetModel(nullptr, 3, 0);
    o.Draw();
    EXPECT_TRUE(gLinked.empty());
}

TEST_F(ModelObjectTest, WorldMatrixRules) {
    const WqMatrix top = Translation(0, 0, -50);
    const WqMatrix local = Translation(1, 2, 3);
    const WqMatrix parent = Translation(10, 0, 0);
    wqMatStackLoad(&stack_, &top);
    ModelObject o;
    const ModelDescription d = {model_, nullptr, nullptr};
    o.SetModel(&d, 1, 0);
    // A parent replaces the stack top: x is 1 + 10 = 11 and z stays 3. Without a parent the stack
    // top takes its place, so z is 3 - 50 = -47. A missing local matrix leaves the base unchanged.
    const struct {
        const WqMatrix* parent;
        const WqMatrix* local;
        float x, y, z;
    } cases[] = {
        {&parent, &local, 11, 2, 3},
        {&parent, nullptr, 10, 0, 0},
        {nullptr, &local, 1, 2, -47},
        {nullptr, nullptr, 0, 0, -50},
    };
    for (const auto& c : cases) {
        // The matrices are read when Draw runs, so changing these pointers needs no new SetModel.
        o.parentMatrix = c.parent;
        o.localMatrix = c.local;
        o.Draw();
        EXPECT_FLOAT_EQ(o.World().m[12], c.x);
        EXPECT_FLOAT_EQ(o.World().m[13], c.y);
        EXPECT_FLOAT_EQ(o.World().m[14], c.z);
    }
    // An owner that pushes a placement moves a model that has only a local matrix.
    const WqMatrix placed = Translation(5, 0, -50);
    wqMatStackPush(&stack_, &placed);
    o.parentMatrix = nullptr;
    o.localMatrix = &local;
    o.Draw();
    // The local x of 1 plus the pushed x of 5.
    EXPECT_FLOAT_EQ(o.World().m[12], 6.0f);
    wqMatStackPop(&stack_);
}

TEST_F(ModelObjectTest, APassWithoutModeTakesThePlainDraw) {
    ModelObject o;
    const ModelDescription d = {model_, nullptr, nullptr};
    o.SetModel(&d, 1, 0);
    o.Draw();
    const auto drawn = GeWords([&] { o.OpaquePass().Draw(); });
    const WqMatrix world = o.World();
    // The reference sequence: fog off, the draw, then both overrides back to zero. Comparing whole
    // word lists also checks the state changes around the draw and their order.
    const auto plain = GeWords([&] {
        wqSetFogMode(0);
        wqDrawObjectSinglePlain(model_, &world, nullptr, 0x305, 0);
        wqSetAmbientOverride(0, 0, 0, 0);
        wqSetAlphaOverride(0, 0);
    });
    EXPECT_EQ(drawn, plain);
    // Guards against two empty lists passing as equal.
    EXPECT_GT(Commands(drawn, 0x04), 0);
    // Extra mode flags take the full draw with them.
    o.SetModel(&d, 1, 0x20);
    const auto full = GeWords([&] { o.OpaquePass().Draw(); });
    const auto expected = GeWords([&] {
        wqSetFogMode(0);
        wqDrawObjectSingle(model_, &world, nullptr, 0x305, 0x20);
        wqSetAmbientOverride(0, 0, 0, 0);
        wqSetAlphaOverride(0, 0);
    });
    EXPECT_EQ(full, expected);
    // A null matrix or model draws and applies nothing.
    o.OpaquePass().matrix = nullptr;
    EXPECT_TRUE(GeWords([&] { o.OpaquePass().Draw(); }).empty());
}

TEST_F(ModelObjectTest, ScreenOffsetAndScissorOfTheSettings) {
    // The expected words hold 2048 minus the centre, shifted up by 4 fraction bits. For the middle
    // of a 480 by 272 screen that gives 1808 * 16 = 28928 and 1912 * 16 = 30592.
    const uint32_t normalX = (2048 - 240) << 4, normalY = (2048 - 136) << 4;
    DrawSettings s;
    s.screenOffsetOn = 1;
    s.SetScreenOffsetPos(240, 136);
    EXPECT_EQ(s.screenOffset[2], 480);
    EXPECT_EQ(s.screenOffset[3], 272);
    auto words = GeWords([&] { s.Apply(); });
    EXPECT_EQ(wqtest::Last(words, 0x4C), normalX);
    EXPECT_EQ(wqtest::Last(words, 0x4D), normalY);
    s.SetScreenOffsetPos(100, 50);
    words = GeWords([&] { s.Apply(); });
    EXPECT_EQ(wqtest::Last(words, 0x4C), (2048 - 100) << 4);
    EXPECT_EQ(wqtest::Last(words, 0x4D), (2048 - 50) << 4);
    // Restore goes back to the middle of the screen, not to the position last set.
    words = GeWords([&] { s.Restore(); });
    EXPECT_EQ(wqtest::Last(words, 0x4C), normalX);
    EXPECT_EQ(wqtest::Last(words, 0x4D), normalY);

    // A corner that would be negative starts at 0 with the width and height given.
    DrawSettings c;
    c.scissorOn = 1;
    // The first two values are the centre. The corner would be 10 - 50 = -40 and 20 - 30 = -10, so
    // it becomes 0, 0. The rectangle keeps its full 100 by 60 size, ending at 99, 59 instead of
    // being cut.
    c.SetScissorRect(10, 20, 100, 60);
    words = GeWords([&] { c.Apply(); });
    EXPECT_EQ(wqtest::Last(words, 0xD4), 0);
    EXPECT_EQ(wqtest::Last(words, 0xD5), 99 | 59 << 10);
    c.SetScissorRect(240, 136, 100, 60);
    words = GeWords([&] { c.Apply(); });
    // Here the corner fits: 240 - 50 = 190 and 136 - 30 = 106, packed with y above the low 10
    // bits.
    EXPECT_EQ(wqtest::Last(words, 0xD4), 190 | 106 << 10);
}

TEST_F(ModelObjectTest, FogOffStillSwitchesTheLibraryFogOff) {
    DrawSettings s;
    // Fog starts on so that Apply with fog disabled has something to switch off. Restore leaves it
    // off too, rather than bringing back the mode found here.
    wqSetFogMode(1);
    const auto words = GeWords([&] {
        s.Apply();
        s.Restore();
    });
    EXPECT_EQ(wqGetFogMode(), 0);
    EXPECT_EQ(wqtest::Last(words, 0x1F), 0);
    s.fogOn = 1;
    GeWords([&] { s.Apply(); });
    EXPECT_EQ(wqGetFogMode(), 1);
    GeWords([&] { s.Restore(); });
    EXPECT_EQ(wqGetFogMode(), 0);
}

TEST_F(ModelObjectTest, InstancesPackTheVisibleCopiesToTheFront) {
    // Copies 0 and 2 lie far behind the viewer and copies 1 and 3 in front of it. The visible ones
    // must therefore move down to world slots 0 and 1, with a draw count of 2.
    const WqMatrix locals[4] = {Translation(0, 0, 5000), Translation(1, 0, -20),
                                Translation(0, 0, 5000), Translation(2, 0, -30)};
    InstancedModelObject o;
    InstancedModelDescription d;
    d.model = model_;
    for (int i = 0; i < 4; ++i) {
        d.locals[i] = &locals[i];
    }
    d.count = 4;
    o.Setup(&d, 1, 0);
    o.visibilityTest = 4;
    o.radius = 1.0f;
    o.Draw();
    EXPECT_EQ(o.OpaquePass().drawCount, 2);
    EXPECT_FLOAT_EQ(o.World(0).m[12], 1.0f);
    EXPECT_FLOAT_EQ(o.World(0).m[14], -20.0f);
    EXPECT_FLOAT_EQ(o.World(1).m[12], 2.0f);
    EXPECT_FLOAT_EQ(o.World(1).m[14], -30.0f);
    // The copies share one pass, so they are linked once however many are visible.
    EXPECT_EQ(gLinked.size(), 1u);
    const auto words = GeWords([&] { o.OpaquePass().Draw(); });
    const auto two = GeWords([&] {
        const WqMatrix a = o.World(0), b = o.World(1);
        const WqMatrix* m[2] = {&a, &b};
        wqDrawObjectInstancesPlain(model_, m, nullptr, 0x105, 0, 2, 0);
    });
    EXPECT_EQ(Commands(words, 0x04), Commands(two, 0x04));
    EXPECT_GT(Commands(words, 0x04), 0);

    // No visible copy: nothing linked that frame.
    gLinked.clear();
    InstancedModelObject none;
    // Pointing both visible entries at a hidden placement leaves the count at 4 but no copy in
    // view.
    d.locals[1] = &locals[0];
    d.locals[3] = &locals[0];
    none.Setup(&d, 1, 0);
    none.visibilityTest = 4;
    none.radius = 1.0f;
    none.Draw();
    EXPECT_TRUE(gLinked.empty());
    // Counts are clamped to 0..4.
    none.SetInstanceCount(9);
    EXPECT_EQ(none.InstanceCount(), 4);
    none.SetInstanceCount(-1);
    EXPECT_EQ(none.InstanceCount(), 0);
}

TEST_F(ModelObjectTest, PartsAllHiddenDrawNothing) {
    PartsModelObject o;
    WqMatrix palette[4];
    for (WqMatrix& m : palette) {
        wqMatIdentity(&m);
    }
    PartsModelDescription d;
    d.model = model_;
    d.palette = palette;
    o.Setup(&d, 4, 0);
    const WqObject* parts[2] = {model_, model_};
    uint32_t tables[2] = {1, 1};
    const void* textures[2] = {&tables[0], &tables[1]};
    const uint8_t hidden[2] = {1, 1};
    o.SetParts(parts, textures, hidden, 2);
    // The pass is linked although every part is hidden; the parts are skipped later, when the pass
    // draws. Other commands may still be written, so the check counts draws alone.
    o.LinkToScene();
    ASSERT_EQ(gLinked.size(), 1u);
    const auto words = GeWords([&] { o.OpaquePass().Draw(); });
    EXPECT_EQ(Commands(words, 0x04), 0);
    // Without a hidden-byte table every part is hidden too.
    o.SetParts(parts, textures, nullptr, 2);
    EXPECT_EQ(Commands(GeWords([&] { o.OpaquePass().Draw(); }), 0x04), 0);
}

TEST_F(ModelObjectTest, APoseModelPassWithoutPaletteDrawsNothing) {
    PoseModelObject o;
    PoseModelDescription d;
    d.model = model_;
    // The description gives no palette. The pass is still linked, but unlike the hidden parts
    // above it writes no words at all.
    o.Setup(&d, 1, 0);
    o.externalPose = 1;
    o.Draw();
    ASSERT_EQ(gLinked.size(), 1u);
    EXPECT_TRUE(GeWords([&] { o.OpaquePass().Draw(); }).empty());
}

TEST_F(ModelObjectTest, VisibilityTestKinds) {
    ModelObject o;
    const ModelDescription d = {model_, nullptr, nullptr};
    o.SetModel(&d, 1, 0);
    o.radius = 2.0f;
    const WqMatrix inside = Translation(0, 0, -20);
    const WqMatrix behind = Translation(0, 0, 50);
    // With radius 2 this sphere spans z from -3.5 to 0.5 and crosses the near plane at -1. Kind 4
    // accepts a sphere that is partly in view, while kind 5 wants it wholly inside.
    const WqMatrix nearPlane = Translation(0, 0, -1.5f);
    const struct {
        int32_t kind;
        const WqMatrix* world;
        int32_t visible;
    } cases[] =
        {
            {0, &behind, 1},    {6, &behind, 1}, {4, &inside, 1},
            {4, &behind, 0},    {5, &inside, 1}, {5, &nearPlane, 0},
            {4, &nearPlane, 1}, {3, &behind, 1},  // a model without nodes counts as visible
        };
    for (const auto& c : cases) {
        o.visibilityTest = c.kind;
        EXPECT_EQ(o.IsVisible(c.world), c.visible) << c.kind;
    }
    o.visibilityTest = 1;
    // A missing world matrix counts as not visible for this kind.
    EXPECT_EQ(o.IsVisible(nullptr), 0);
    o.visibilityTest = 2;  // no motion
    EXPECT_EQ(o.IsVisible(&inside), 0);
    o.visibilityTest = 4;
    // A zero radius switches the sphere test off, so even a model behind the viewer passes.
    o.radius = 0.0f;
    EXPECT_EQ(o.IsVisible(&behind), 1);
}

TEST_F(ModelObjectTest, NodeMotionScaleDownKeepsThePositionWithoutRotation) {
    const WqObject* boned = BonedObject();
    stdfix::MotionDesc md;
    stdfix::ModelImageDesc image;
    image.chunks = {stdfix::motionChunk(md)};
    const stdfix::Bytes bytes = stdfix::modelImage(image);
    void* at = guest::toHost(kObject + 0x80000);
    // The image is copied into guest memory first, because the search writes guest addresses into
    // it.
    std::memcpy(at, bytes.data(), bytes.size());
    const void* motion = nullptr;
    ASSERT_EQ(ModelFile::FindMotion(&motion, at, static_cast<uint32_t>(bytes.size())), 1);
    WqPose poses[1];
    WqMatrix palette[1];
    NodeMotionModelObject o;
    NodeMotionModelDescription d;
    d.model = boned;
    d.palette = palette;
    d.poses = poses;
    d.nodeMotion = static_cast<const WqMotion*>(motion);
    o.Setup(&d, 1, 0);
    WqMatrix local;
    // The rotation is there to be discarded. The expected palette has a plain 0.02 diagonal and
    // keeps the local position 3, 0, -10, since the only node rests at the origin.
    wqMatRotationY(&local, 8192);
    local.m[12] = 3.0f;
    local.m[14] = -10.0f;
    o.localMatrix = &local;
    o.scaleDown = 1;
    o.Draw();
    ASSERT_EQ(gLinked.size(), 1u);
    const float expected[16] = {0.02f, 0, 0, 0, 0, 0.02f, 0, 0, 0, 0, 0.02f, 0, 3, 0, -10, 1};
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(palette[0].m[i], expected[i], 1e-6f) << i;
    }
    // The pass has no work block bound: it draws nothing rather than a null model.
    EXPECT_TRUE(GeWords([&] { o.OpaquePass().Draw(); }).empty());
}

TEST_F(ModelObjectTest, ExternalPosesAreDrawnAsTheOwnerLeftThem) {
    const WqObject* boned = BonedObject();
    WqPose poses[1];
    std::memset(poses, 0, sizeof poses);
    // A pose unlike the rest pose, so the checks can tell the owner's values from sampled ones.
    // The rotation 0, 0, 0, 1 is the identity quaternion.
    poses[0].translation = {4, 5, 6, 1};
    poses[0].rotation = {0, 0, 0, 1};
    poses[0].scale = {1, 1, 1, 1};
    WqMatrix palette[1];
    SkeletalModelObject o;
    SkeletalModelDescription d;
    d.model = boned;
    d.palette = palette;
    d.poses = poses;
    o.Setup(&d, 1, 0);
    o.externalPose = 1;
    o.Draw();
    EXPECT_FLOAT_EQ(poses[0].translation.x, 4.0f);  // untouched by the (absent) motion
    EXPECT_FLOAT_EQ(palette[0].m[12], 4.0f);
    EXPECT_FLOAT_EQ(palette[0].m[14], 6.0f);
    // With the switch off, Draw writes into the owner's pose array: the x of 4 is replaced by the
    // rest position 0, and the palette follows.
    o.externalPose = 0;
    o.Draw();  // the player samples the rest pose
    EXPECT_FLOAT_EQ(poses[0].translation.x, 0.0f);
    EXPECT_FLOAT_EQ(palette[0].m[12], 0.0f);
}

}  // namespace
