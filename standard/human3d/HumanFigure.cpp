/*
 * Poses one person made of a skinned body, a head and a ground model, picks its level of detail
 * and draws it. Setup grafts the part chunks onto the skeleton and builds the draw lists in the
 * figure's own buffers. A frame then runs StepMotion, UpdateLod and PrepareDraw in that order: the
 * step advances the motion, UpdateLod decides level and visibility, and PrepareDraw evaluates a
 * pose that is still due and links the models into the scene. Changes of motion, head turn or
 * variant only raise flags (poseDirty_, rebuild_) that the next step or level choice acts on.
 */
#include "standard/human3d/HumanFigure.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "platform/ge/Ge.h"
#include "platform/mem/GuestMemory.h"
#include "standard/wq/wqDrawObject.h"
#include "standard/wq/wqFrame.h"
#include "standard/wq/wqNode.h"
#include "standard/wq/wqTexture.h"
#include "standard/wq/wqVisibility.h"

namespace {

constexpr uint32_t kGraftParts = 8;
// In the 1/16 pixel units of ProjectedRadius: a view sphere that projects to more than 250 pixels
// (4000 / 16) gets level 0, more than 125 pixels level 1, and anything smaller level 2.
constexpr float kLevel0Radius = 4000.0f;
constexpr float kLevel1Radius = 2000.0f;

const float kBodyFactors[6] = {1.0f, 0.975f, 0.95f, 0.9f, 1.05f, 1.025f};
// Entry j names the node scaled by column j of kBodyRows, so the two lists must keep the same
// length and order.
const int32_t kBodyJoints[14] = {3, 4, 5, 7, 8, 10, 11, 13, 14, 15, 16, 18, 19, 20};
// Factor index per joint and axis (x y z) of body types 1-4; type 0 is all 1.0.
const char* const kBodyRows[4][14] = {
    {"202", "202", "303", "202", "303", "201", "202", "020", "022", "022", "022", "022", "022",
     "022"},
    {"101", "101", "202", "101", "202", "100", "101", "010", "011", "011", "011", "011", "011",
     "011"},
    {"404", "404", "404", "404", "404", "404", "404", "200", "055", "000", "000", "055", "000",
     "000"},
    {"505", "505", "000", "505", "000", "505", "505", "100", "055", "000", "000", "055", "000",
     "000"},
};
// Nodes that trade places when a pose is mirrored. Together with nodes 1, 2, 3 and 10 to 13, which
// MirrorPose handles one by one, they cover nodes 1 to 21; node 0 stays as it is.
const int32_t kMirrorPairs[7][2] = {{4, 7}, {5, 8}, {6, 9}, {14, 18}, {15, 19}, {16, 20}, {17, 21}};

HumanFigure::ProjectedRadiusSource gRadiusSource = nullptr;

template <typename T>
const T* FromGuest(uint32_t address) {
    return address != 0 ? guest::toHost<const T>(address) : nullptr;
}

// Measures the sphere by projecting its centre and a second point one radius to the side, and
// returns their distance on the screen. The offset is added after the view transform, so it runs
// along the camera's x axis however the camera is turned.
float DefaultProjectedRadius(const WqVector* centre, float radius) {
    const WqMatrix* view = ModelStackTop();
    WqVector v;
    wqMatTransformPoint(&v, view, centre);
    auto project = [](const WqVector& p, float* x, float* y) {
        const float* m = wqProjectionMatrix.m;
        const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
        if (w <= 0.0f) {
            return false;
        }
        *x = (m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12]) / w * wqScreenSize.halfWidth;
        *y = (m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13]) / w * wqScreenSize.halfHeight;
        return true;
    };
    WqVector e = v;
    e.x += radius;
    float x0, y0, x1, y1;
    if (!project(v, &x0, &y0) || !project(e, &x1, &y1)) {
        return 0.0f;
    }
    // GE screen units: 1/16 pixel.
    return std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0)) * 16.0f;
}

}  // namespace

void HumanFigure::SetProjectedRadiusSource(ProjectedRadiusSource source) {
    gRadiusSource = source;
}

float HumanFigure::ProjectedRadius(const WqVector* centre, float radius) {
    return gRadiusSource != nullptr ? gRadiusSource(centre, radius)
                                    : DefaultProjectedRadius(centre, radius);
}

HumanFigure::HumanFigure() {
    std::memset(local_, 0, sizeof local_);
    std::memset(world_, 0, sizeof world_);
    std::memset(pose_, 0, sizeof pose_);
    std::memset(second_, 0, sizeof second_);
    std::memset(hidden_, 255, sizeof hidden_);
    std::memset(hairBuffer_, 0, sizeof hairBuffer_);
    std::memset(headBuffers_, 0, sizeof headBuffers_);
    std::memset(groundBuffer_, 0, sizeof groundBuffer_);
    std::memset(bodyBuffers_, 0, sizeof bodyBuffers_);
    wqMatIdentity(&groundMatrix_);
}

// The variants choose between chunks only in slots 9 and 10. The level must stay at 0 to 2,
// because word 3 of the per-slot arrays is the texture table that SlotTable returns, not a fourth
// chunk.
const WqObject* HumanFigure::SlotChunk(int32_t slot, int32_t level) const {
    uint32_t w = 0;
    if (slot <= 8) {
        w = parts_.slots[slot][level];
    } else if (slot == 9) {
        w = parts_.slot9[level][variantA];
    } else if (slot == 10) {
        w = parts_.slot10[level][variantB];
    } else if (slot <= 13) {
        w = parts_.slots11[slot - 11][level];
    } else {
        w = parts_.slot14[level];
    }
    return FromGuest<WqObject>(w);
}

uint32_t HumanFigure::SlotTable(int32_t slot) const {
    if (slot <= 8) {
        return parts_.slots[slot][3];
    }
    if (slot == 9) {
        return parts_.slot9Table;
    }
    if (slot == 10) {
        return parts_.slot10Table;
    }
    if (slot <= 13) {
        return parts_.slots11[slot - 11][3];
    }
    return parts_.slot14[3];
}

// Returns null for a missing model and for a list that exceeds the buffer. Building again into the
// same buffer overwrites the former list in place.
WqDlObject* HumanFigure::BuildList(const WqObject* o, const void* textures, uint8_t* buffer,
                                   uint32_t size) {
    if (o == nullptr) {
        return nullptr;
    }
    WqDlObject* dl = BuildDlObjectInto(o, textures, buffer, size);
    if (dl == nullptr) {
        static bool logged = false;
        if (!logged) {
            logged = true;
            std::fprintf(stderr, "human figure: a draw list of %u bytes does not fit %u\n",
                         wqDlObjectSize(o), size);
        }
    }
    return dl;
}

// Points the figure at the chunks, tables and lists of one level. The current level is skipped, so
// a caller whose data changed sets lod_ to -1 first to force the switch. Levels outside 0 to 2,
// such as kOutsideView, leave the last level in place.
void HumanFigure::ApplyLod(int32_t level) {
    if (level == lod_ || level < 0 || level >= kLevels) {
        return;
    }
    lod_ = static_cast<int8_t>(level);
    for (int32_t s = 0; s < kSlots; ++s) {
        active_[s] = SlotChunk(s, level);
        activeTables_[s] = FromGuest<void>(SlotTable(s));
    }
    headChunk_ = FromGuest<WqObject>(parts_.headChunk[level]);
    headTable_ = FromGuest<void>(parts_.headTable[level]);
    headList_ = headLists_[level];
    skeleton_ = FromGuest<WqObject>(parts_.skeleton[level]);
    bodyList_ = bodyLists_[level];
    body_.ReplaceModel(skeleton_, bodyList_);
    head_.SetHeadDrawables(headList_, headChunk_, headTable_);
}

// Grafts the slots' parts onto the level's skeleton, builds one draw list from the result and
// takes the parts off again. It leaves lod_ at the level built, so the caller must apply the level
// it wants shown afterwards.
void HumanFigure::BuildLodDrawList(int32_t level) {
    lod_ = -1;
    ApplyLod(level);
    if (skeleton_ == nullptr) {
        bodyLists_[level] = nullptr;
        return;
    }
    for (const WqObject* chunk : active_) {
        if (chunk != nullptr) {
            wqDrawObjectClearNodeParts(skeleton_, chunk, kGraftParts);
        }
    }
    for (int32_t s = 0; s < kSlots; ++s) {
        if (active_[s] != nullptr && activeTables_[s] != nullptr) {
            // The table goes onto the chunk before its parts are copied, which is why BuildList
            // below gets no texture table of its own. A slot without a chunk or without a table is
            // left out of the body.
            wqDrawObjectSetNodeTextureTable(active_[s], SlotTable(s));
            wqDrawNodeCopyParts(skeleton_, active_[s], kGraftParts);
        }
    }
    bodyLists_[level] = BuildList(skeleton_, nullptr, bodyBuffers_[level], kBodyListBytes);
    bodyList_ = bodyLists_[level];
    for (const WqObject* chunk : active_) {
        if (chunk != nullptr) {
            wqDrawObjectClearNodeParts(skeleton_, chunk, kGraftParts);
        }
    }
}

void HumanFigure::Setup(const HumanPartSet* parts) {
    if (parts == nullptr) {
        return;
    }
    parts_ = *parts;
    variantA = variantA < 0 ? 0 : (variantA > 3 ? 3 : variantA);
    variantB = variantB < 0 ? 0 : (variantB > 5 ? 5 : variantB);
    std::memset(hidden_, 0, sizeof hidden_);
    for (int32_t level = 0; level < kLevels; ++level) {
        BuildLodDrawList(level);
    }
    lod_ = -1;
    ApplyLod(0);
    const PartsModelDescription body = {skeleton_, bodyList_, local_, world_, pose_};
    body_.Setup(&body, 773, 0);
    body_.SetParts(active_, activeTables_, hidden_, kSlots);
    body_.parentMatrix = placement_;

    const auto* hair = FromGuest<WqObject>(parts_.hairChunk);
    const void* hairTable = FromGuest<void>(parts_.hairTable);
    hairList_ = BuildList(hair, hairTable, hairBuffer_, kHairListBytes);
    for (int32_t level = 0; level < kLevels; ++level) {
        headLists_[level] = BuildList(FromGuest<WqObject>(parts_.headChunk[level]),
                                      FromGuest<void>(parts_.headTable[level]), headBuffers_[level],
                                      kHeadListBytes);
    }
    headList_ = headLists_[0];
    CharacterDescription d;
    d.head = headChunk_;
    d.headTextures = headTable_;
    d.hair = hair;
    d.hairTextures = hairTable;
    d.accessory = FromGuest<WqObject>(parts_.accessoryChunk);
    d.accessoryTextures = FromGuest<void>(parts_.accessoryTable);
    d.accessoryOn = parts_.accessoryOn != 0 && d.accessory != nullptr ? 1 : 0;
    d.headDl = headList_;
    d.hairDl = hairList_;
    head_.Setup(&d);
    head_.SetExternalPose(1);
    head_.headWidth = parts_.headWidth;
    // The head hangs on matrix 9 of world_ by pointer, so PrepareDraw must refill world_ before it
    // draws the head.
    head_.SetParentMatrix(&world_[9]);

    const auto* ground = FromGuest<WqObject>(parts_.groundChunk);
    const void* groundTable = FromGuest<void>(parts_.groundTable);
    groundList_ = BuildList(ground, groundTable, groundBuffer_, kGroundListBytes);
    const ModelDescription g = {ground, groundList_, groundTable};
    ground_.SetModel(&g, 258, 0);
    ground_.localMatrix = &groundMatrix_;
    ground_.SetPassLayers(6, 6);

    const MotionPlayerSetup m = {skeleton_, pose_, motion_, 1, second_};
    player_.Setup(&m);
    SetHeight(parts_.height);
    // The body-type table has rows 0-4.
    bodyType = parts_.bodyType < 0 ? 0 : (parts_.bodyType > 4 ? 4 : parts_.bodyType);
    setUp_ = 1;
}

void HumanFigure::Release() {
    body_.Release();
    head_.Release();
    ground_.Release();
    player_.Reset();
    lod_ = -1;
    setUp_ = 0;
}

void HumanFigure::SetMotion(const WqMotion* motion) {
    if (motion != motion_) {
        motion_ = motion;
        player_.SetMotion(motion, player_.time);
        poseDirty_ = 1;
    }
}

void HumanFigure::SetBlendMotion(const WqMotion* motion) {
    if (motion != blendMotion_) {
        blendMotion_ = motion;
        player_.SetSecondMotion(motion);
        poseDirty_ = 1;
    }
}

// Only the pointer is kept, here and in body_, so the matrix must outlive its use, and later
// changes to it take effect without another call.
void HumanFigure::SetPlacementMatrix(const WqMatrix* m) {
    placement_ = m;
    body_.parentMatrix = m;
}

void HumanFigure::MirrorPose(WqPose* p) {
    p[1].translation.z = -p[1].translation.z;
    p[2].translation.z = -p[2].translation.z;
    PoseMirror::MirrorPair(p, 2, 2);
    PoseMirror::SwapMirrored(p, 1, 1);
    PoseMirror::MirrorPair(p, 3, 3);
    PoseMirror::MirrorPair(p, 10, 10);
    for (int32_t n : {11, 12, 13}) {
        PoseMirror::SwapMirrored(p, n, n);
    }
    for (const auto& pair : kMirrorPairs) {
        PoseMirror::SwapMirrored(p, pair[0], pair[1]);
    }
}

// Despite its name this scales nothing; EvaluatePose applies the height afterwards. It turns the
// second motion's root by the blend yaw, blends, and puts the kept x and z back, so the first
// motion alone carries the figure over the ground.
void HumanFigure::BlendAndScaleRoot(float keptX, float keptZ) {
    if (player_.blending == 1) {
        WqQuat yaw;
        wqQuatFromAxisAngle(&yaw, blendYaw_, 0.0f, 1.0f, 0.0f);
        const WqQuat r = second_[1].rotation;
        wqQuatMultiply(&second_[1].rotation, &yaw, &r);
    }
    player_.Blend();
    pose_[1].translation.x = keptX;
    pose_[1].translation.z = keptZ;
}

// Evaluates node 1 alone, so that the root position is current after a step even when the rest of
// the pose waits for PrepareDraw. As in the whole pose, x and z come from the first motion, while
// y is blended and scaled by the height.
void HumanFigure::EvaluateRoot() {
    player_.ApplyNode(1);
    if (player_.blending == 1 && player_.secondMotion != nullptr) {
        const MotionPlayer& p = player_;
        // A copy of the player with the second motion in place of the first samples that motion's
        // root and leaves the playing state untouched.
        MotionPlayer second = p;
        second.motion = p.secondMotion;
        second.ApplyNodeAt(second_, 1, p.secondBlendTime);
    }
    WqPose* poses[2] = {pose_, second_};
    for (int32_t k = 0; k < 2; ++k) {
        if (mirror[k] != 0) {
            poses[k][1].translation.z = -poses[k][1].translation.z;
            PoseMirror::SwapMirrored(poses[k], 1, 1);
        }
    }
    const float x = pose_[1].translation.x;
    const float z = pose_[1].translation.z;
    if (player_.blending == 1) {
        WqQuat yaw;
        wqQuatFromAxisAngle(&yaw, blendYaw_, 0.0f, 1.0f, 0.0f);
        const WqQuat r = second_[1].rotation;
        wqQuatMultiply(&second_[1].rotation, &yaw, &r);
        if (player_.secondMotion != nullptr) {
            wqPoseBlend(&pose_[1], &pose_[1], &second_[1], 1, player_.blendFactor);
        }
    }
    pose_[1].translation.x = x;
    pose_[1].translation.z = z;
    pose_[1].translation.y *= HeightToScale(height);
}

void HumanFigure::EvaluatePose() {
    player_.Apply();
    // Mirroring comes before blending because each motion has its own flag; once blended, the two
    // could no longer be treated apart.
    if (mirror[0] != 0) {
        MirrorPose(pose_);
    }
    if (mirror[1] != 0 && player_.blending == 1) {
        MirrorPose(second_);
    }
    BlendAndScaleRoot(pose_[1].translation.x, pose_[1].translation.z);
    const float f = HeightToScale(height);
    pose_[1].scale.x *= f;
    pose_[1].scale.y *= f;
    pose_[1].scale.z *= f;
    pose_[1].translation.y *= f;
    if (bodyType >= 1 && bodyType <= 4) {
        for (int32_t j = 0; j < 14; ++j) {
            // The digits stand for x, y and z. Type 3 uses row 2, whose entry for node 14 is 055:
            // x keeps its scale, while y and z are multiplied by 1.025.
            const char* row = kBodyRows[bodyType - 1][j];
            WqVector& s = pose_[kBodyJoints[j]].scale;
            s.x *= kBodyFactors[row[0] - '0'];
            s.y *= kBodyFactors[row[1] - '0'];
            s.z *= kBodyFactors[row[2] - '0'];
        }
    }
    // A scene's head turn goes on top of the motion's head.
    headRest_ = pose_[kHeadNode].rotation;
    if (headTurnOn_ != 0) {
        wqQuatMultiply(&pose_[kHeadNode].rotation, &headRest_, &headTurn_);
    }
}

// A dirty pose (new motion or head turn) is evaluated in full at once. Otherwise only the root is
// brought up to date and the rest is marked due, so a figure that is not visible costs no full
// evaluation here.
float HumanFigure::StepMotion() {
    player_.Advance();
    head_.Step();
    const int32_t dirty = poseDirty_;
    if (dirty != 0) {
        EvaluatePose();
    } else {
        // EvaluateRoot writes node 1 without the height factor on its scale, so rotation and scale
        // of the last full pose are put back and only the translation moves on.
        const WqQuat rotation = pose_[1].rotation;
        const WqVector scale = pose_[1].scale;
        EvaluateRoot();
        pose_[1].rotation = rotation;
        pose_[1].scale = scale;
        poseDue_ = 1;
    }
    posedThisStep_ = 0;
    forced_ = 0;
    ++framesSincePose_;
    if (dirty != 0) {
        posedThisStep_ = 1;
    }
    poseDirty_ = 0;
    return HeightToScale(height);
}

// Makes the full pose available right after the step, for readers of the nodes that cannot wait
// for PrepareDraw. forced_ is set last because StepMotion clears it.
float HumanFigure::StepMotionAndPose() {
    const float f = StepMotion();
    EvaluatePose();
    forced_ = 1;
    return f;
}

void HumanFigure::UpdateLod() {
    if (forceLod == 1) {
        viewLod_ = forcedLod;
    } else {
        WqMatrix m;
        if (placement_ != nullptr) {
            wqMatMultiply(&m, ModelStackTop(), placement_);
        } else {
            wqMatCopy(&m, ModelStackTop());
        }
        const WqVector& root = pose_[1].translation;
        const WqVector c{root.x, root.y, root.z, 1.0f};
        if (wqSphereInFrustumScaled(&c, &m, kViewRadius) == kWqOutside) {
            viewLod_ = kOutsideView;
        } else {
            WqVector world = c;
            if (placement_ != nullptr) {
                wqMatTransformPoint(&world, placement_, &c);
            }
            const float r = ProjectedRadius(&world, kViewRadius);
            // A radius of 3200, which is 200 pixels, gives level 1. The comparisons are strict, so
            // exactly 2000 falls to level 2.
            viewLod_ = r > kLevel0Radius ? 0 : (r > kLevel1Radius ? 1 : 2);
        }
    }
    if (rebuild_ != 0) {
        // The GE may still be reading the lists in the buffers about to be rewritten, so drawing
        // already queued is waited for first.
        sceGeDrawSync(0);
        const int8_t shown = lod_;
        BuildLodDrawList(0);
        BuildLodDrawList(1);
        rebuild_ = 0;
        // The rebuilding left lod_ on level 1; the reset forces ApplyLod to bring back the level
        // shown before, even if that was 1.
        lod_ = -1;
        ApplyLod(shown >= 0 ? shown : 0);
    }
    ApplyLod(viewLod_);
    // A figure outside the view keeps its tables but is not drawn.
    if (lod_ >= 0 && lod_ < kLevels && viewLod_ >= 0 && viewLod_ < kLevels) {
        // Set here and cleared by PrepareDraw, so a figure is drawn once for an UpdateLod that
        // found it in view.
        visible_ = 1;
    }
}

void HumanFigure::PrepareDraw() {
    if (visible_ == 0) {
        return;
    }
    if (posedThisStep_ == 0 && poseDue_ != 0) {
        EvaluatePose();
        poseDue_ = 0;
        framesSincePose_ = 0;
    } else if (forced_ != 0) {
        poseDue_ = 0;
        framesSincePose_ = 0;
        forced_ = 0;
    }
    body_.Update();
    const WqMatrix* top = ModelStackTop();
    // The view on the stack at this moment goes into world_, so the camera must be set before
    // PrepareDraw. The head's parent matrix is one of these.
    for (int32_t i = 0; i < kMatrices; ++i) {
        wqMatMultiply(&world_[i], top, &local_[i]);
    }
    body_.SetPaletteDraw(skinnedDraw);
    body_.LinkToScene();
    head_.EvaluatePose();
    // Nodes 11 to 13 of the body pose go to entries 4 to 6 of the head; node 12, which carries the
    // head turn, lands on 5.
    for (int32_t k = 0; k < 3; ++k) {
        head_.AddHeadPose(&pose_[11 + k], 4 + k);
    }
    WqMatrix t;
    wqMatIdentity(&t);
    t.m[12] = pose_[1].translation.x;
    t.m[14] = pose_[1].translation.z;
    if (placement_ != nullptr) {
        wqMatMultiply(&groundMatrix_, placement_, &t);
    } else {
        groundMatrix_ = t;
    }
    if (shadowOn != 0) {
        ground_.SetPaletteDraw(skinnedDraw);
        ground_.Draw();
    }
    head_.SetPaletteDraw(skinnedDraw);
    head_.Draw();
    visible_ = 0;
}

void HumanFigure::SampleRootNode(WqPose* out, int32_t node, float frame) {
    if (out == nullptr || motion_ == nullptr) {
        return;
    }
    const float first = player_.StartFrame();
    const float last = player_.EndFrame();
    const float at = frame < first ? first : (frame > last ? last : frame);
    WqPose tmp[3];
    std::memset(tmp, 0, sizeof tmp);
    player_.ApplyNodeAt(tmp, node, at);
    *out = tmp[node];
    if (mirror[0] != 0) {
        if (node == 1) {
            out->translation.z = -out->translation.z;
        } else {
            out->translation.x = -out->translation.x;
        }
        out->rotation.y = -out->rotation.y;
        out->rotation.z = -out->rotation.z;
    }
}

// Nodes other than 2, 3 and 12 leave out untouched. The level 0 skeleton is used whatever level is
// shown, with pose_ as last evaluated.
void HumanFigure::GetNodeWorldMatrix(int32_t node, const WqMatrix* parent, WqMatrix* out) const {
    const auto* skeleton = FromGuest<WqObject>(parts_.skeleton[0]);
    if (out == nullptr || parent == nullptr || skeleton == nullptr ||
        (node != 2 && node != 3 && node != 12)) {
        return;
    }
    wqDrawNodeMatrixFromPoses(out, skeleton, node, pose_, parent);
}

void HumanFigure::SetHeadTurn(const WqQuat* turn) {
    const int32_t on = turn != nullptr ? 1 : 0;
    if (on == 0 && headTurnOn_ == 0) {
        return;
    }
    headTurnOn_ = on;
    if (turn != nullptr) {
        headTurn_ = *turn;
    }
    poseDirty_ = 1;
}

void HumanFigure::GetHeadMatrixUnturned(const WqMatrix* parent, WqMatrix* out) const {
    const auto* skeleton = FromGuest<WqObject>(parts_.skeleton[0]);
    if (out == nullptr || parent == nullptr || skeleton == nullptr) {
        return;
    }
    WqPose poses[kNodes];
    std::memcpy(poses, pose_, sizeof poses);
    poses[kHeadNode].rotation = headRest_;
    wqDrawNodeMatrixFromPoses(out, skeleton, kHeadNode, poses, parent);
}

// The chunk pointer of the current level changes at once, but the draw list follows only when
// UpdateLod sees rebuild_.
void HumanFigure::SetVariantA(int32_t i) {
    i = i < 0 ? 0 : (i > 3 ? 3 : i);
    if (i != variantA) {
        variantA = i;
        rebuild_ = 1;
        if (lod_ >= 0 && lod_ < kLevels) {
            active_[9] = SlotChunk(9, lod_);
        }
    }
}

void HumanFigure::SetVariantB(int32_t i) {
    i = i < 0 ? 0 : (i > 5 ? 5 : i);
    if (i != variantB) {
        variantB = i;
        rebuild_ = 1;
        if (lod_ >= 0 && lod_ < kLevels) {
            active_[10] = SlotChunk(10, lod_);
        }
    }
}

void HumanFigure::SetAlphaEnable(int32_t on) {
    body_.SetAlphaOverride(on);
    head_.SetAlphaOverride(on);
}

void HumanFigure::SetAlpha(float a) {
    body_.SetAlpha(a);
    head_.SetAlpha(a);
}

void HumanFigure::SetScissor(int16_t x, int16_t y, int16_t w, int16_t h) {
    body_.SetScissorRect(x, y, w, h);
    head_.SetScissorRect(x, y, w, h);
    ground_.SetScissorRect(x, y, w, h);
}

void HumanFigure::EnableScissor(int32_t on) {
    body_.SetScissor(on);
    head_.SetScissor(on);
    ground_.SetScissor(on);
}

void HumanFigure::SetScreenCentre(int16_t x, int16_t y) {
    body_.SetScreenOffsetPos(x, y);
    head_.SetScreenOffsetPos(x, y);
    ground_.SetScreenOffsetPos(x, y);
}

void HumanFigure::EnableScreenCentre(int32_t on) {
    body_.SetScreenOffset(on);
    head_.SetScreenOffset(on);
    ground_.SetScreenOffset(on);
}

void HumanFigure::SetViewport(int16_t x, int16_t y, int16_t w, int16_t h) {
    body_.SetViewportRect(x, y, w, h);
    head_.SetViewportRect(x, y, w, h);
    ground_.SetViewportRect(x, y, w, h);
}

void HumanFigure::EnableViewport(int32_t on) {
    body_.SetViewport(on);
    head_.SetViewport(on);
    ground_.SetViewport(on);
}
