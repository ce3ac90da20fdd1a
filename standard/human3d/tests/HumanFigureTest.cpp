/*
 * Checks how a figure picks its level of detail, scales and mirrors its pose, samples its motion
 * and binds its bodies, by reading state and matrices rather than pixels. The fixture hand-builds
 * a small skeleton in guest memory and replaces two sources: the projected radius comes from a
 * global, and the scene objects linked for drawing are gathered in a list. Tests change nodes,
 * motion or mirror flag, then call EvaluatePose to refresh the poses; UpdateLod and then
 * PrepareDraw carry them on to the level, the links and the matrices. Both sources and both
 * globals are shared by all the tests, so the fixture installs and clears the sources around each
 * one.
 */
#include "standard/human3d/HumanFigure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "platform/mem/GuestMemory.h"
#include "standard/human3d/LightSet.h"
#include "standard/human3d/ModelFile.h"
#include "standard/ui/ScreenFrameworkServices.h"
#include "standard/wq/tests/ModelLoad.h"
#include "standard/wq/wqDrawObject.h"
#include "standard/wq/wqFrame.h"
#include "standard/wq/wqVisibility.h"
#include "tools/stdfixtures/FigureFixtures.h"

namespace {

// The figure and skeleton have fixed guest addresses; tests that load another body or a motion use
// 0x600000 and 0x700000, clear of both.
constexpr uint32_t kSkeleton = guest::kUserBase + 0x200000;
constexpr uint32_t kFigure = guest::kUserBase + 0x400000;
const WqMatrix kIdentity = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

// What the replaced radius source returns for any position. SetUp does not reset it, so a test
// whose level depends on it must set it or force the level.
float gRadius = 0.0f;

// A motion image placed at a guest address; its motion or null.
const WqMotion* LoadMotion(const stdfix::MotionDesc& d, uint32_t address) {
    stdfix::ModelImageDesc image;
    image.chunks = {stdfix::motionChunk(d)};
    const stdfix::Bytes bytes = stdfix::modelImage(image);
    void* at = guest::toHost(address);
    std::memcpy(at, bytes.data(), bytes.size());
    const void* motion = nullptr;
    return ModelFile::FindMotion(&motion, at, static_cast<uint32_t>(bytes.size())) == 1
               ? static_cast<const WqMotion*>(motion)
               : nullptr;
}
// Scene objects handed over by the link source, in list order. It grows with each hand-over, so
// tests clear it just before the PrepareDraw they want to observe.
std::vector<SceneObject*> gLinked;

class HumanFigureTest : public ::testing::Test {
  protected:
    // Points straight into the skeleton in guest memory: a test edits a node here and the next
    // EvaluatePose sees it.
    WqTreeNode* nodes = nullptr;

    // A 22-node skeleton: node 0 the parent of every other node (node 1 the root at
    // (0, 1, 0)), palette slot = node index below 20.
    void SetUp() override {
        host::resetPlatform();
        const int size[2] = {480, 272};
        wqInitScreen(size);
        WqMatrix proj;
        wqMatPerspective(&proj, 8192, 480.0f / 272.0f, 1.0f, 1000.0f);
        wqSetProjection(&proj, 0);
        wqSetClipRange(1.0f, 1000.0f);
        LightSet::SetWorldStack(nullptr);
        gLinked.clear();
        // Stands in for the scene: it only records the objects, so a test can tell whether
        // PrepareDraw offered anything to draw.
        ScreenSceneLinkSetSource([](const IntrusiveList& objects) {
            for (ListLink* l = objects.first; l != nullptr; l = l->next) {
                gLinked.push_back(l->Get<SceneObject>());
            }
        });
        HumanFigure::SetProjectedRadiusSource([](const WqVector*, float) { return gRadius; });
        auto* object = guest::toHost<WqObject>(kSkeleton);
        std::memset(object, 0, sizeof *object);
        object->nodeCount = HumanFigure::kNodes;
        // The object sits at the base, its table of node addresses at +0x100 and the nodes at
        // +0x1000. The table takes 22 x 4 = 88 bytes, well short of the nodes.
        object->nodes = kSkeleton + 0x100;
        auto* table = guest::toHost<uint32_t>(object->nodes);
        nodes = guest::toHost<WqTreeNode>(kSkeleton + 0x1000);
        for (int i = 0; i < HumanFigure::kNodes; ++i) {
            WqTreeNode& n = nodes[i];
            std::memset(&n, 0, sizeof n);
            n.index = static_cast<int16_t>(i);
            // Nodes 20 and 21 get -1, no slot in the palette.
            n.paletteSlot = static_cast<int16_t>(i < 20 ? i : -1);
            n.scale[0] = n.scale[1] = n.scale[2] = 1.0f;
            n.offset = kIdentity;
            // Node 0 links down to node 1 only; the rest hang on the sibling chain 1, 2, ... 21,
            // which ends in 0.
            if (i == 0) {
                n.child = guest::toGuest(&nodes[1]);
            } else {
                n.parent = guest::toGuest(&nodes[0]);
                n.sibling = i + 1 < HumanFigure::kNodes ? guest::toGuest(&nodes[i + 1]) : 0;
            }
            table[i] = guest::toGuest(&n);
        }
        nodes[1].translation[1] = 1.0f;
        figure = new (guest::toHost(kFigure)) HumanFigure;
        HumanPartSet parts = {};
        // All levels share the one skeleton, so a change of level shows in Lod() and not in the
        // pose.
        for (uint32_t& s : parts.skeleton) {
            s = kSkeleton;
        }
        parts.headWidth = 1.0f;
        parts.height = 180;
        figure->Setup(&parts);
    }
    void TearDown() override {
        // Some tests have already released the figure or set it up again, so Release has to stand
        // being called twice. The sources are cleared last, so no later test reaches this one's
        // callbacks.
        figure->Release();
        figure->~HumanFigure();
        HumanFigure::SetProjectedRadiusSource(nullptr);
        ScreenSceneLinkSetSource(nullptr);
    }

    HumanFigure* figure = nullptr;
};

TEST_F(HumanFigureTest, LevelOfDetailByProjectedRadius) {
    // 50 units ahead of the camera, inside the clip range of 1 to 1000. Elements 12 to 14 of a
    // matrix hold the translation.
    const WqMatrix place = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -50, 1}};
    figure->SetPlacementMatrix(&place);
    figure->StepMotionAndPose();
    EXPECT_EQ(figure->Lod(), 0);  // set-up applies level 0
    // The limits are exclusive: a radius must be above 4000 for level 0 and above 2000 for level
    // 1, so exactly 4000 gives 1 and exactly 2000 gives 2.
    const struct {
        float radius;
        int lod;
    } cases[] = {{4001, 0}, {4000, 1}, {2001, 1}, {2000, 2}, {0, 2}};
    for (const auto& c : cases) {
        gRadius = c.radius;
        figure->UpdateLod();
        EXPECT_EQ(figure->ViewLod(), c.lod) << c.radius;
        EXPECT_EQ(figure->Lod(), c.lod);
        EXPECT_EQ(figure->Visible(), 1);
        gLinked.clear();
        figure->PrepareDraw();
        EXPECT_FALSE(gLinked.empty());
        // PrepareDraw uses up the visible flag, so each draw needs an UpdateLod before it.
        EXPECT_EQ(figure->Visible(), 0);
    }
    // Outside the view: level 4, the tables stay and nothing is drawn.
    const WqMatrix behind = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 100, 1}};
    figure->SetPlacementMatrix(&behind);
    // A radius that would earn level 0 in view, so the 4 can only come from the view test. Lod()
    // still holds 2 from the last case above.
    gRadius = 5000;
    figure->UpdateLod();
    EXPECT_EQ(figure->ViewLod(), 4);
    EXPECT_EQ(figure->Lod(), 2);
    EXPECT_EQ(figure->Visible(), 0);
    gLinked.clear();
    figure->PrepareDraw();
    EXPECT_TRUE(gLinked.empty());
}

TEST_F(HumanFigureTest, HeightAndBodyTypeScales) {
    // Heights are clamped to 150..202: 140 is stored as 150 and 210 as 202, while both limits pass
    // unchanged.
    const struct {
        int32_t given, stored;
    } heights[] = {{140, 150}, {210, 202}, {180, 180}, {150, 150}, {202, 202}};
    for (const auto& h : heights) {
        figure->SetHeight(h.given);
        EXPECT_EQ(figure->height, h.stored);
    }
    // The scale runs linearly from 0.85 at 150 to 1.1 at 202: for 180 it is 0.85 + 30 x 0.25 / 52
    // = 0.99423.
    EXPECT_FLOAT_EQ(HumanFigure::HeightToScale(180), 0.99423077f);
    EXPECT_FLOAT_EQ(HumanFigure::HeightToScale(150), 0.85f);
    EXPECT_FLOAT_EQ(HumanFigure::HeightToScale(202), 1.1f);
    EXPECT_EQ(HumanFigure::ScaleToHeight(1.1f), 202);

    figure->SetHeight(180);
    figure->bodyType = 0;
    figure->EvaluatePose();
    EXPECT_FLOAT_EQ(figure->Pose(3).scale.x, 1.0f);
    // The node's rest height of 1.0 is multiplied by the height scale, which node 1 also carries
    // as its own scale.
    EXPECT_FLOAT_EQ(figure->Pose(1).translation.y, 0.99423077f);
    EXPECT_FLOAT_EQ(figure->Pose(1).scale.y, 0.99423077f);
    figure->bodyType = 3;
    figure->EvaluatePose();
    // Body type 3 widens node 3 across x and z and leaves its y alone; node 14 grows by half as
    // much, and node 15 not at all.
    EXPECT_FLOAT_EQ(figure->Pose(3).scale.x, 1.05f);
    EXPECT_FLOAT_EQ(figure->Pose(3).scale.y, 1.0f);
    EXPECT_FLOAT_EQ(figure->Pose(3).scale.z, 1.05f);
    EXPECT_FLOAT_EQ(figure->Pose(14).scale.y, 1.025f);
    EXPECT_FLOAT_EQ(figure->Pose(15).scale.x, 1.0f);
}

TEST_F(HumanFigureTest, MirroredPoseSwapsTheLimbPairsAndNegatesTheRootZ) {
    nodes[1].translation[2] = 5.0f;
    // Entry k of one list is the twin of entry k of the other, so the order of both must match.
    const int32_t left[7] = {4, 5, 6, 14, 15, 16, 17};
    const int32_t right[7] = {7, 8, 9, 18, 19, 20, 21};
    for (int k = 0; k < 7; ++k) {
        // The turns differ from pair to pair and between the sides, so a swap with the wrong node,
        // or none, gives a different rotation.
        nodes[left[k]].angles[0] = 1000 * (k + 1);
        nodes[left[k]].angles[1] = 500;
        nodes[right[k]].angles[2] = 300 * (k + 1);
    }
    figure->EvaluatePose();
    // Copied out, since Pose() gives the figure's current poses and the mirrored evaluation
    // replaces them.
    std::vector<WqPose> plain(22);
    for (int i = 0; i < 22; ++i) {
        plain[i] = figure->Pose(i);
    }
    figure->mirror[0] = 1;
    figure->EvaluatePose();
    EXPECT_FLOAT_EQ(figure->Pose(1).translation.z, -5.0f);
    for (int k = 0; k < 7; ++k) {
        // Each limb takes its twin's rotation with y and z negated, which is a reflection across
        // the limb's local x. Node 4 thus gets node 7's turn about z, reversed.
        const WqQuat& l = figure->Pose(left[k]).rotation;
        const WqQuat& r = plain[right[k]].rotation;
        EXPECT_FLOAT_EQ(l.x, r.x) << left[k];
        EXPECT_FLOAT_EQ(l.y, -r.y);
        EXPECT_FLOAT_EQ(l.z, -r.z);
        EXPECT_FLOAT_EQ(l.w, r.w);
        const WqQuat& r2 = figure->Pose(right[k]).rotation;
        const WqQuat& l2 = plain[left[k]].rotation;
        EXPECT_FLOAT_EQ(r2.x, l2.x) << right[k];
        EXPECT_FLOAT_EQ(r2.y, -l2.y);
        EXPECT_FLOAT_EQ(r2.z, -l2.z);
    }
}

TEST_F(HumanFigureTest, SetupIgnoresANullPartSetAndReleaseUnbinds) {
    // SetUp has already bound a body, so the checks show that a null set leaves that binding and
    // its lists as they were.
    figure->Setup(nullptr);
    EXPECT_EQ(figure->Lod(), 0);
    EXPECT_NE(figure->Body().model, nullptr);
    EXPECT_NE(figure->BodyList(0), nullptr);
    figure->Release();
    EXPECT_EQ(figure->Body().model, nullptr);
    EXPECT_EQ(figure->Lod(), -1);
}

// The root sampled past the motion's end takes the last frame; a mirrored figure's root
// sample has its z negated.
TEST_F(HumanFigureTest, RootSamplesAreClampedToTheMotion) {
    stdfix::MotionTrackDesc x;
    x.kind = 0x100;
    x.keyType = 2 | 0x20000;
    x.target = 1;
    x.loopEnd = 10.0f;
    // Two keys, each a frame and a value: 0 at frame 0 and 10 at frame 10, so a sample inside the
    // motion equals its frame number.
    for (float f : {0.0f, 0.0f, 10.0f, 10.0f}) {
        stdfix::appendF32(x.keys, f);
    }
    // Copied after the keys are in place, so both tracks have the same curve and differ only in
    // the component they drive.
    stdfix::MotionTrackDesc z = x;
    z.kind = 0x400;
    stdfix::MotionDesc d;
    d.end = 10.0f;
    d.tracks = {x, z};
    const WqMotion* motion = LoadMotion(d, guest::kUserBase + 0x700000);
    ASSERT_NE(motion, nullptr);
    figure->SetMotion(motion);
    EXPECT_FLOAT_EQ(figure->GetMotionLastFrame(), 10.0f);
    WqPose out = {};
    figure->SampleNode1(&out, 4.0f);
    EXPECT_FLOAT_EQ(out.translation.x, 4.0f);
    figure->SampleNode1(&out, 50.0f);
    EXPECT_FLOAT_EQ(out.translation.x, 10.0f);
    EXPECT_FLOAT_EQ(out.translation.z, 10.0f);
    figure->mirror[0] = 1;
    figure->SampleNode1(&out, 50.0f);
    EXPECT_FLOAT_EQ(out.translation.z, -10.0f);
    EXPECT_FLOAT_EQ(out.translation.x, 10.0f);
}

// With limb frames of the game's kind (chest, pelvis and waist a quarter turn about y from the
// root, left and right along their local x), a mirrored motion gives the posed figure
// reflected in the plane z = 0, each left node in its right twin's place: node n's mirrored
// matrix is S x M(n) x B(n), S the reflection z -> -z and B(n) the node's own reflection
// (x -> -x below the quarter turns, z -> -z for the root, which turns about y only).
TEST_F(HumanFigureTest, AMirroredMotionOfLimbFramesIsTheFigureReflected) {
    const WqObject* body =
        wqtest::LoadObject(stdfix::limbFrameFigure(), guest::kUserBase + 0x600000);
    ASSERT_NE(body, nullptr);
    const auto* table = guest::toHost<uint32_t>(body->nodes);
    // Entry 1 of the table is node 1. Its x and z offsets put the figure off the plane z = 0, so
    // the reflection has to move it as well as turn it.
    WqTreeNode* root = guest::toHost<WqTreeNode>(table[1]);
    root->translation[0] = 0.4f;
    root->translation[2] = 0.3f;
    // Every node but 0 turns between two keys: the root about y, the others about axes of
    // their own.
    stdfix::MotionDesc d;
    d.flags = 0x1 | 0x40000;
    for (int i = 1; i < HumanFigure::kNodes; ++i) {
        stdfix::MotionTrackDesc t;
        t.kind = 0x4000;
        t.keyType = 1024 | 0x40000;
        t.target = i;
        // Five floats to a key: the frame, then the quaternion as x, y, z, w.
        t.keyStride = 20;
        for (int k = 0; k < 2; ++k) {
            // Node 7, for example, turns by 0.3 + 0.2 x 2 = 0.7 radians at the first key and 1.2
            // at the second.
            const float angle =
                0.3f + 0.2f * static_cast<float>(i % 5) + 0.5f * static_cast<float>(k);
            float axis[3] = {0.0f, 1.0f, 0.0f};
            if (i != 1) {
                axis[0] = std::sin(1.3f * static_cast<float>(i + k));
                axis[1] = std::cos(0.7f * static_cast<float>(i));
                axis[2] = std::sin(0.9f * static_cast<float>(i) + 0.4f);
            }
            const float len = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
            // Dividing by the axis length here gives a unit quaternion without normalising the
            // axis first.
            const float s = std::sin(angle / 2.0f) / len;
            for (float f : {10.0f * static_cast<float>(k), axis[0] * s, axis[1] * s, axis[2] * s,
                            std::cos(angle / 2.0f)}) {
                stdfix::appendF32(t.keys, f);
            }
        }
        d.tracks.push_back(t);
    }
    const WqMotion* motion = LoadMotion(d, guest::kUserBase + 0x700000);
    ASSERT_NE(motion, nullptr);
    // Lets go of the fixture's skeleton before the second Setup binds the limb-frame body at every
    // level.
    figure->Release();
    HumanPartSet parts = {};
    for (uint32_t& s : parts.skeleton) {
        s = guest::toGuest(body);
    }
    parts.height = 180;
    figure->Setup(&parts);
    figure->SetMotion(motion);
    // Between the keys at frames 0 and 10, so the pose compared is an interpolated one.
    figure->SetFrame(3.5f);
    // Forces level 0, so the matrices don't depend on the radius left in the global.
    figure->forceLod = 1;
    figure->forcedLod = 0;
    std::vector<WqMatrix> plain(HumanFigure::kMatrices), mirrored(HumanFigure::kMatrices);
    // The same frame is drawn plain and then mirrored. Its matrices are copied out after each
    // PrepareDraw, because the second pass writes over the first.
    for (int32_t m : {0, 1}) {
        figure->mirror[0] = m;
        figure->EvaluatePose();
        figure->UpdateLod();
        figure->PrepareDraw();
        EXPECT_LT(figure->Pose(5).rotation.w, 0.99f);  // the motion poses the figure
        std::memcpy((m == 0 ? plain : mirrored).data(), figure->LocalMatrices(),
                    sizeof(WqMatrix) * HumanFigure::kMatrices);
    }
    // The height scale applied to the root's y does not touch z, so the rest offset of 0.3 is only
    // negated.
    EXPECT_FLOAT_EQ(figure->Pose(1).translation.z, -0.3f);
    // Nodes outside the seven pairs are their own partners: they are reflected where they stand.
    int partner[HumanFigure::kNodes];
    for (int i = 0; i < HumanFigure::kNodes; ++i) {
        partner[i] = i;
    }
    const int pairs[7][2] = {{4, 7}, {5, 8}, {6, 9}, {14, 18}, {15, 19}, {16, 20}, {17, 21}};
    for (const auto& p : pairs) {
        partner[p[0]] = p[1];
        partner[p[1]] = p[0];
    }
    int compared = 0;
    for (int n = 1; n < HumanFigure::kNodes; ++n) {
        // The plain matrix of node n is compared with the mirrored matrix of its twin, so the two
        // slots differ for a limb.
        const int from = stdfix::limbFramePaletteSlot(n);
        const int to = stdfix::limbFramePaletteSlot(partner[n]);
        if (from < 0 || to < 0) {
            continue;
        }
        WqMatrix want = plain[static_cast<size_t>(from)];
        for (int c = 0; c < 4; ++c) {
            want.m[c * 4 + 2] = -want.m[c * 4 + 2];  // S: world z negated
        }
        const int ownAxis = n == 1 ? 2 : 0;  // B: the node's own lateral axis
        // Rows 0 to 2 of a matrix are the node's axes and row 3 its position, so this flips one
        // axis and leaves the position alone. For the root, element 10 is negated by both loops
        // and keeps its sign.
        for (int r = 0; r < 4; ++r) {
            want.m[ownAxis * 4 + r] = -want.m[ownAxis * 4 + r];
        }
        const WqMatrix& got = mirrored[static_cast<size_t>(to)];
        for (int k = 0; k < 16; ++k) {
            EXPECT_NEAR(got.m[k], want.m[k], 1e-4f) << "node " << n << " element " << k;
        }
        ++compared;
    }
    // One of the 21 nodes has no slot to compare; the count also keeps the loop from passing by
    // skipping nodes.
    EXPECT_EQ(compared, 20);
}

// A skeleton whose draw list would not fit the 3,664-byte level buffer gets no list (the
// refusal is logged once); the levels that fit keep theirs.
TEST_F(HumanFigureTest, ADrawListLargerThanItsBufferIsRefused) {
    stdfix::ModelObjectDesc big;
    big.materials = {stdfix::ModelMaterialDesc{}};
    stdfix::ModelVertexListDesc v;
    v.vertexType = 3u << 7;
    v.stride = 12;
    v.strips = {4};
    v.vertices = stdfix::Bytes(48, 0);
    big.vertexLists = {v};
    stdfix::ModelSubObjectDesc sub;
    // Thirty meshes make the list too long, not the geometry, which is a single strip of four
    // 12-byte vertices.
    sub.meshes.resize(30);
    big.subobjects = {sub};
    const WqObject* large = wqtest::LoadObject(big, guest::kUserBase + 0x600000);
    ASSERT_NE(large, nullptr);
    // Guards the premise: if the body ever fitted the buffer, the null list expected below would
    // prove nothing.
    ASSERT_GT(wqDlObjectSize(large), HumanFigure::kBodyListBytes);
    figure->Release();
    HumanPartSet parts = {};
    // Only level 0 gets the large body, so the other two levels show that one refusal doesn't stop
    // Setup.
    parts.skeleton[0] = guest::toGuest(large);
    parts.skeleton[1] = parts.skeleton[2] = kSkeleton;
    parts.height = 180;
    figure->Setup(&parts);
    EXPECT_EQ(figure->BodyList(0), nullptr);
    EXPECT_NE(figure->BodyList(1), nullptr);
    EXPECT_NE(figure->BodyList(2), nullptr);
}

}  // namespace
