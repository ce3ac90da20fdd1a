/*
 * Binds, lights, animates and draws a stadium as 14 numbered parts, each made of one or more model
 * objects. Setup reads a description of guest addresses and option words, binds the parts, then
 * applies fog and layers; Animate advances the crowd according to the cheer flags; Draw submits
 * the enabled parts in a fixed order. ForEachObject is the shared route from a part number to its
 * objects. Matrices and display lists live inside the Stadium, so Release waits for the GE before
 * it unbinds the objects.
 */
#include "standard/human3d/Stadium.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "platform/ge/Ge.h"
#include "platform/mem/GuestMemory.h"
#include "standard/core/RandomStreams.h"
#include "standard/wq/wqDrawObject.h"
#include "standard/wq/wqMaterialMotion.h"
#include "standard/wq/wqMotion.h"
#include "standard/wq/wqNode.h"

namespace {

constexpr float kScale = 0.02f;
constexpr int32_t kHalfTurn = 32767;
constexpr int32_t kCullBounds = 3;
constexpr int32_t kCullSupporter = 4;

// Per layout kind 0-2 and slot: the model (0/1) and the emblem variant (0-2).
constexpr uint8_t kLayoutModel[3][20] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0},
};
constexpr uint8_t kLayoutVariant[3][20] = {
    {0, 1, 2, 1, 2, 0, 0, 1, 2, 1, 2, 0, 0, 1, 2, 1, 2, 0, 0, 1},
    {0, 1, 2, 1, 2, 0, 0, 1, 2, 1, 2, 0, 0, 1, 2, 1, 0, 0, 0, 0},
    {0, 1, 2, 1, 2, 0, 0, 1, 2, 1, 2, 0, 0, 1, 2, 1, 0, 0, 0, 0},
};

// One crowd block: model counts from description word 55, value becomes the third argument of the
// block's Setup, and group picks the cheer_ entry it follows (0 and 1 are the two sides).
struct BlockDesc {
    uint8_t model;
    uint8_t motion;  // 0 M0, 1 M1
    uint8_t value;
    char sign;  // '+', 'x' (mirrored in x), 'z'
    uint8_t group;
};
constexpr BlockDesc kBlockTable[14] = {
    {0, 0, 96, '+', 0}, {0, 0, 64, 'x', 1}, {1, 0, 96, '+', 2}, {2, 0, 96, '+', 2},
    {3, 0, 96, '+', 2}, {4, 0, 96, '+', 2}, {1, 0, 64, 'z', 2}, {2, 0, 64, 'z', 2},
    {3, 0, 64, 'z', 2}, {4, 0, 64, 'z', 2}, {5, 1, 96, '+', 2}, {5, 1, 64, 'x', 2},
    {6, 1, 96, '+', 2}, {6, 1, 64, 'z', 2},
};

constexpr int32_t kLayers[14][2] = {{0, 1}, {0, 3}, {0, 1}, {6, 6},   {4, 5}, {0, 1}, {0, 1},
                                    {4, 5}, {2, 3}, {0, 1}, {10, 11}, {2, 3}, {0, 1}, {7, 5}};
// The fog setters reach only these parts; the others keep their own settings.
constexpr int32_t kFogParts[6] = {0, 1, 5, 8, 9, 12};
// Lists every part once; a part left out here would never be drawn.
constexpr int32_t kDrawOrder[14] = {2, 0, 9, 1, 12, 5, 8, 11, 4, 7, 6, 3, 13, 10};
constexpr int32_t kReleaseOrder[14] = {0, 6, 1, 2, 3, 9, 7, 10, 11, 4, 5, 12, 8, 13};

template <typename T>
const T* At(const StadiumDrawDescription& d, int32_t i) {
    return d.word[i] != 0 ? guest::toHost<const T>(d.word[i]) : nullptr;
}

// Scale 0.02 with the signs, optionally a half turn about y.
void Placement(WqMatrix* m, float sx, float sz, bool halfTurn) {
    wqMatIdentity(m);
    if (halfTurn) {
        wqMatRotationY(m, kHalfTurn);
    }
    WqMatrix s;
    wqMatIdentity(&s);
    // A sign of -1 mirrors the model on that axis: sx = -1 gives m[0] = -0.02.
    s.m[0] = kScale * sx;
    s.m[5] = kScale;
    s.m[10] = kScale * sz;
    WqMatrix out;
    wqMatMultiply(&out, m, &s);
    *m = out;
}

// Binds one model with its own matrix and display list. The object is released first so that a
// second Setup can rebind it, and a null model leaves it placed but empty. The object keeps a
// pointer to c.local, so the copy must not move while bound.
template <uint32_t N>
void BindCopy(Stadium::Copy<N>& c, const WqObject* model, const void* table, int32_t flags,
              int32_t value, bool halfTurn, float sx, int32_t cull) {
    c.object.Release();
    Placement(&c.local, sx, 1.0f, halfTurn);
    if (model == nullptr) {
        return;
    }
    ModelDescription desc;
    desc.model = model;
    desc.dl = BuildDlObjectInto(model, table, c.list, N);
    desc.textures = table;
    c.object.SetModel(&desc, flags, static_cast<uint32_t>(value));
    c.object.localMatrix = &c.local;
    c.object.visibilityTest = cull;
}

// Shows one quarter model four times, mirrored by the signs of x and z: a point at (10, 5) also
// appears at (10, -5), (-10, -5) and (-10, 5). All four share the local matrix, which holds the
// 0.02 scale.
template <uint32_t N>
void BindQuarters(Stadium::Quarters<N>& q, const WqObject* model, const void* table, int32_t flags,
                  int32_t value) {
    q.object.Release();
    Placement(&q.local, 1.0f, 1.0f, false);
    const float signs[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
    for (int k = 0; k < 4; ++k) {
        wqMatIdentity(&q.quarter[k]);
        q.quarter[k].m[0] = signs[k][0];
        q.quarter[k].m[10] = signs[k][1];
    }
    if (model == nullptr) {
        return;
    }
    InstancedModelDescription desc;
    desc.model = model;
    desc.dl = BuildDlObjectInto(model, table, q.list, N);
    desc.textures = table;
    for (int k = 0; k < 4; ++k) {
        desc.locals[k] = &q.quarter[k];
    }
    desc.count = 4;
    q.object.Setup(&desc, flags, static_cast<uint32_t>(value));
    q.object.localMatrix = &q.local;
    q.object.visibilityTest = kCullBounds;
}

}  // namespace

// Calls f on each object of a part, with the object's own type. Callers that use Release or Draw
// therefore take auto&, so that the type's own method is called; callers that need only base
// settings take ModelObjectBase&. Numbers outside 0-12 all go to part 13.
template <typename F>
void Stadium::ForEachObject(int32_t part, F f) {
    switch (part) {
        case 0:
            f(part0_.object);
            break;
        case 1:
            f(part1_.object);
            break;
        case 2:
            f(part2_.object);
            break;
        case 3:
            f(part3_.object);
            break;
        case 4:
            f(part4a_.object);
            f(part4b_[0].object);
            f(part4b_[1].object);
            break;
        case 5:
            f(part5_[0].object);
            f(part5_[1].object);
            break;
        case 6:
            f(part6_[0].object);
            f(part6_[1].object);
            break;
        case 7:
            f(part7_.object);
            break;
        case 8:
            for (auto& side : supporters_) {
                for (Supporter& s : side) {
                    f(s.object);
                }
            }
            break;
        case 9:
            for (Block& b : blocks_) {
                f(b.object);
            }
            break;
        case 10:
            for (auto& c : part10_) {
                f(c.object);
            }
            break;
        case 11:
            f(part11_[0].object);
            f(part11_[1].object);
            break;
        case 12:
            f(part12_[0].object);
            f(part12_[1].object);
            break;
        default:
            f(part13_.object);
            break;
    }
}

Stadium::Stadium() = default;

Stadium::~Stadium() {
    Release();
}

void Stadium::Refuse(const char* what) {
    if (!refused_) {
        refused_ = true;
        std::fprintf(stderr, "stadium: %s\n", what);
    }
}

void Stadium::Setup(const StadiumDrawDescription* d) {
    if (d == nullptr) {
        Layers();
        return;
    }
    for (int32_t& e : enabled_) {
        e = 1;
    }
    const bool roof = d->word[StadiumDrawDescription::kRoof2] != 0;
    // Parts 3 and 7 exclude each other: a non-zero second roof word draws 7, a zero word draws 3.
    // Both are still bound below.
    enabled_[3] = roof ? 0 : 1;
    enabled_[7] = roof ? 1 : 0;
    groundFlag_ = static_cast<int32_t>(d->word[StadiumDrawDescription::kGroundFlag]);
    bigCrowd_[0] = static_cast<int32_t>(d->word[StadiumDrawDescription::kBigCrowdHome]);
    bigCrowd_[1] = static_cast<int32_t>(d->word[StadiumDrawDescription::kBigCrowdAway]);
    for (int32_t part : {0, 6, 2, 3, 10, 11, 1, 4, 5, 9, 12, 8, 7, 13}) {
        SetupPart(part, *d);
    }
    // Fog and layers come after the binding, because binding releases each object first, and a
    // supporter's Release resets the draw settings of its passes.
    SetFogEnable(1);
    Lighting(*d);
    Layers();
    setUp_ = true;
}

// Each case names the description words of its models and texture tables. Copies can share a
// model: part 4 shows the one at word 16 twice, the second time turned half round about y.
void Stadium::SetupPart(int32_t part, const StadiumDrawDescription& d) {
    switch (part) {
        case 0:
            BindQuarters(part0_, At<WqObject>(d, 3), At<void>(d, 4), 263, 32);
            break;
        case 1:
            BindCopy(part1_, At<WqObject>(d, 18), At<void>(d, 19), 263, 32, false, 1.0f,
                     kCullBounds);
            break;
        case 2:
            BindCopy(part2_, At<WqObject>(d, 9), nullptr, 261, 0, false, 1.0f, 0);
            break;
        case 3:
            BindCopy(part3_, At<WqObject>(d, 20), nullptr, 258, 0, false, 1.0f, 0);
            break;
        case 4:
            BindCopy(part4a_, At<WqObject>(d, 14), At<void>(d, 15), 259, 32, false, 1.0f, 0);
            BindCopy(part4b_[0], At<WqObject>(d, 16), At<void>(d, 17), 259, 32, false, 1.0f, 0);
            BindCopy(part4b_[1], At<WqObject>(d, 16), At<void>(d, 17), 259, 32, true, 1.0f, 0);
            break;
        case 5:
            BindCopy(part5_[0], At<WqObject>(d, 10), At<void>(d, 11), 259, 32, false, 1.0f,
                     kCullBounds);
            BindCopy(part5_[1], At<WqObject>(d, 12), At<void>(d, 13), 259, 32, true, 1.0f,
                     kCullBounds);
            break;
        case 6:
            BindCopy(part6_[0], At<WqObject>(d, 5), At<void>(d, 6), 263, 0, false, 1.0f, 0);
            BindCopy(part6_[1], At<WqObject>(d, 7), At<void>(d, 8), 258, 0, false, 1.0f, 0);
            break;
        case 7:
            BindQuarters(part7_, At<WqObject>(d, 21), At<void>(d, 22), 259, 32);
            break;
        case 8:
            SetupSupporters(d);
            break;
        case 9:
            SetupBlocks(d);
            break;
        case 10:
            // The low bit of k chooses the model and the high bit the half turn: k = 3 uses words
            // 64 and 65, turned.
            for (int k = 0; k < 4; ++k) {
                const bool b = (k & 1) != 0;
                BindCopy(part10_[k], At<WqObject>(d, b ? 64 : 62), At<void>(d, b ? 65 : 63),
                         b ? 263 : 262, b ? 0 : 32, k >= 2, 1.0f, kCullBounds);
            }
            break;
        case 11:
            BindCopy(part11_[0], At<WqObject>(d, 66), At<void>(d, 67), 258, 32, false, 1.0f,
                     kCullBounds);
            BindCopy(part11_[1], At<WqObject>(d, 66), At<void>(d, 67), 258, 32, false, -1.0f,
                     kCullBounds);
            break;
        case 12:
            BindCopy(part12_[0], At<WqObject>(d, 68), At<void>(d, 69), 258, 32, false, 1.0f,
                     kCullBounds);
            BindCopy(part12_[1], At<WqObject>(d, 68), At<void>(d, 70), 258, 32, true, 1.0f,
                     kCullBounds);
            break;
        default:
            BindQuarters(part13_, At<WqObject>(d, 73), At<void>(d, 74), 257, 32);
            break;
    }
}

// Sets up the supporter figures of both sides. Each side has a node set whose first node is
// skipped and whose remaining nodes place one figure each, and a layout kind that decides each
// figure's model and texture table.
void Stadium::SetupSupporters(const StadiumDrawDescription& d) {
    const WqObject* models[2] = {At<WqObject>(d, 23), At<WqObject>(d, 24)};
    for (int k = 0; k < 4; ++k) {
        motions_[k] = At<WqMotion>(d, 31 + k);
    }
    const bool lists =
        models[0] != nullptr && wqDlObjectSize(models[0]) <= sizeof supporterLists_[0][0][0];
    for (int32_t side = 0; side < 2; ++side) {
        supporterCount_[side] = 0;
        const auto* placement = At<WqNodeSet>(d, 35 + side);
        if (placement == nullptr) {
            continue;  // no supporters on this side
        }
        // The clamp to 21 leaves the skipped node and 20 figures, the width of the layout tables:
        // 30 nodes count as 21 and give 20 supporters, while 1 node gives none.
        const int32_t nodes =
            placement->nodeCount < 0 ? 0 : (placement->nodeCount > 21 ? 21 : placement->nodeCount);
        const auto* nodeRecords =
            placement->nodes != 0 ? guest::toHost<const WqNode>(placement->nodes) : nullptr;
        supporterCount_[side] = nodes > 0 && nodeRecords != nullptr ? nodes - 1 : 0;
        const void* tables[3] = {At<void>(d, 25 + 3 * side), At<void>(d, 26 + 3 * side),
                                 At<void>(d, 27 + 3 * side)};
        const WqDlObject* dls[2][3] = {};
        if (lists) {
            for (int32_t m = 0; m < 2; ++m) {
                for (int32_t v = 0; v < 3; ++v) {
                    dls[m][v] = BuildDlObjectInto(models[m], tables[v], supporterLists_[side][m][v],
                                                  sizeof supporterLists_[side][m][v]);
                }
            }
        }
        const uint32_t kind = d.word[StadiumDrawDescription::kLayoutHome + side];
        for (int32_t slot = 0; slot < kSupporters; ++slot) {
            Supporter& s = supporters_[side][slot];
            s.object.Release();
            // Kinds above 2 get model 2, which stands for no model, so the slot is left released.
            s.model = kind <= 2 ? kLayoutModel[kind][slot] : 2;
            s.variant = kind <= 2 ? kLayoutVariant[kind][slot] : 0;
            const WqObject* model = s.model < 2 ? models[s.model] : nullptr;
            if (model == nullptr) {
                continue;
            }
            // Poses and palette are fixed arrays in the supporter, so a larger model would write
            // past them.
            if (reinterpret_cast<const WqNodeSet*>(model)->nodeCount > kSupporterNodes) {
                Refuse("a supporter model has more nodes than its pose buffers");
                continue;
            }
            SkeletalModelDescription desc;
            desc.model = model;
            desc.dl = dls[s.model][s.variant];
            desc.textures = tables[s.variant];
            desc.palette = s.palette;
            desc.motion = motions_[s.model];
            desc.poses = s.poses;
            s.object.Setup(&desc, 769, 32);
            if (slot < supporterCount_[side]) {
                const WqNode& n = nodeRecords[slot + 1];
                // Side 1 mirrors side 0 in x, in both position and scale: a node at x = 100 is
                // placed at 2.0 on side 0 and at -2.0 on side 1.
                const float flip = side == 1 ? -1.0f : 1.0f;
                WqMatrix t;
                wqMatIdentity(&t);
                t.m[12] = flip * n.translation[0] * kScale;
                t.m[13] = n.translation[1] * kScale;
                t.m[14] = n.translation[2] * kScale;
                WqMatrix sc;
                wqMatIdentity(&sc);
                sc.m[0] = flip * n.scale[0] * kScale;
                sc.m[5] = n.scale[1] * kScale;
                sc.m[10] = n.scale[2] * kScale;
                WqMatrix r;
                wqMatRotationXYZ(&r, n.angles[0], n.angles[1], n.angles[2]);
                WqMatrix ts;
                wqMatMultiply(&ts, &t, &sc);
                wqMatMultiply(&s.local, &ts, &r);
                s.object.localMatrix = &s.local;
                s.object.visibilityTest = kCullSupporter;
                s.object.radius = 2.0f * reinterpret_cast<const WqNodeSet*>(model)->radius;
            }
            s.object.SetSpeed(0.7f + 0.6f * RandomStreams::NextFloat(4));
        }
        SetSideCheer(side, 0);
    }
}

// Prepares the crowd blocks in two passes: first a work area for each of the seven models, then
// the blocks, which take their display list from the work area of their model. Blocks 2 and 6, for
// example, both use work area 1, the second mirrored in z.
void Stadium::SetupBlocks(const StadiumDrawDescription& d) {
    const WqMotion* motions[2] = {At<WqMotion>(d, 53), At<WqMotion>(d, 54)};
    bool usable[7] = {};
    for (int32_t k = 0; k < 7; ++k) {
        const WqObject* model = At<WqObject>(d, 55 + k);
        if (model == nullptr) {
            continue;
        }
        if (wqMaterialMotionWorkSize(model, motions[0]) > kWorkBytes) {
            Refuse("a crowd model's material work does not fit its buffer");
            continue;
        }
        wqMaterialMotionWorkInit(work_[k], model, motions[0]);
        usable[k] = true;
    }
    for (int32_t i = 0; i < kBlocks; ++i) {
        const BlockDesc& b = kBlockTable[i];
        Block& block = blocks_[i];
        block.object.Release();
        block.group = b.group;
        Placement(&block.local, b.sign == 'x' ? -1.0f : 1.0f, 1.0f, false);
        // Placement is given only the x sign here, and without a rotation the matrix is diagonal,
        // so replacing m[10] is enough to mirror z.
        if (b.sign == 'z') {
            block.local.m[10] = -kScale;
        }
        if (!usable[b.model]) {
            continue;
        }
        const void* table = At<void>(d, 39 + i);
        const auto* work = reinterpret_cast<const WqObject*>(work_[b.model]);
        MaterialMotionModelDescription desc;
        desc.work = work_[b.model];
        desc.dl = BuildDlObjectInto(work, table, block.list, sizeof block.list);
        desc.model = At<WqObject>(d, 55 + b.model);
        desc.textures = table;
        desc.motion = motions[b.motion];
        block.object.Setup(&desc, 260, b.value);
        block.object.localMatrix = &block.local;
        block.object.visibilityTest = kCullBounds;
    }
}

// The roof words choose the fog colour, and facilities 4 to 10 take the first range of each pair:
// with a second roof word of 1, facility 5 gets 10 to 45 and facility 2 gets 23 to 64. A second
// roof word of 2 matches no case and leaves the fog as it was.
void Stadium::Lighting(const StadiumDrawDescription& d) {
    const uint32_t facility = d.word[StadiumDrawDescription::kFacility];
    const uint32_t roof1 = d.word[StadiumDrawDescription::kRoof1];
    const uint32_t roof2 = d.word[StadiumDrawDescription::kRoof2];
    const bool compact = facility >= 4 && facility <= 10;
    if (roof2 == 1) {
        SetFogColour(0.0f, 0.0f, 0.0f);
        compact ? SetFogRange(10.0f, 45.0f) : SetFogRange(23.0f, 64.0f);
    } else if (roof2 == 0 && (roof1 == 1 || roof1 == 2)) {
        SetFogColour(0.8f, 0.8f, 0.8f);
        compact ? SetFogRange(1.0f, 70.0f) : SetFogRange(8.0f, 96.0f);
    } else if (roof2 == 0 && roof1 == 0) {
        SetFogColour(0.690999f, 0.88f, 0.9f);
        compact ? SetFogRange(17.0f, 83.0f) : SetFogRange(35.0f, 65.0f);
    }
}

void Stadium::Layers() {
    for (int32_t part = 0; part < kParts; ++part) {
        ForEachObject(part, [part](ModelObjectBase& o) {
            o.SetPassLayers(kLayers[part][0], kLayers[part][1]);
        });
    }
}

void Stadium::Release() {
    // The GE may still be reading the lists and matrices held in this object, so it must finish
    // before they are unbound or, from the destructor, freed.
    sceGeDrawSync(0);
    for (int32_t part : kReleaseOrder) {
        ForEachObject(part, [](auto& o) { o.Release(); });
    }
    setUp_ = false;
}

void Stadium::SetFogEnable(int32_t on) {
    for (int32_t part : kFogParts) {
        ForEachObject(part, [on](ModelObjectBase& o) { o.SetFog(on); });
    }
}

void Stadium::SetFogColour(float r, float g, float b) {
    for (int32_t part : kFogParts) {
        ForEachObject(part, [r, g, b](ModelObjectBase& o) { o.SetFogColour(r, g, b); });
    }
}

void Stadium::SetFogRange(float nearZ, float farZ) {
    for (int32_t part : kFogParts) {
        ForEachObject(part, [nearZ, farZ](ModelObjectBase& o) { o.SetFogRange(nearZ, farZ); });
    }
}

void Stadium::SetHomeCheer(int32_t on) {
    SetSideCheer(0, on);
}

void Stadium::SetAwayCheer(int32_t on) {
    SetSideCheer(1, on);
}

void Stadium::SetAllCheer(int32_t on) {
    SetSideCheer(0, on);
    SetSideCheer(1, on);
    SetNeutralCheer(on);
}

// Turning a cheer on only sets the flag; Animate makes the switch later, figure by figure. Turning
// it off acts at once: figures with a model go back to their resting motion at frame 2, and
// switched is cleared so that they can cheer again.
void Stadium::SetSideCheer(int32_t side, int32_t on) {
    if (side < 0 || side > 1) {
        return;
    }
    cheer_[side] = on != 0 ? 1 : 0;
    if (cheer_[side] != 0) {
        return;
    }
    for (Supporter& s : supporters_[side]) {
        if (s.model < 2) {
            s.object.SetMotion(motions_[s.model], 2.0f);
        }
        s.switched = 0;
    }
}

// Advances the supporters of cheering sides and picks the frame for the crowd blocks. Supporters
// of a quiet side are not stepped, so they hold the pose SetSideCheer gave them.
void Stadium::Animate() {
    for (int32_t side = 0; side < 2; ++side) {
        if (cheer_[side] == 0) {
            continue;
        }
        const float margin = side == 0 ? 1.0f : 2.0f;
        for (int32_t slot = 0; slot < supporterCount_[side]; ++slot) {
            Supporter& s = supporters_[side][slot];
            // A figure finishes its resting motion before it cheers, so the change falls at the
            // end of a cycle. With an end frame of 30, side 0 switches from frame 29 and side 1
            // from frame 28; switched keeps this to one change per cheer.
            if (s.switched == 0 && s.object.GetFrame() >= s.object.player.EndFrame() - margin) {
                s.object.SetMotion(motions_[s.model == 1 ? 3 : 2], 0.0f);
                s.switched = 1;
            }
            s.object.Step();
        }
    }
    ++crowdFrame_;
    for (Block& b : blocks_) {
        // Each of four frames is held for four calls: counts 4 to 7 give frame 1, and 16 gives 0
        // again. The counter runs on without cheering, so blocks that start later join in phase.
        b.object.motionFrame =
            cheer_[b.group] != 0 ? static_cast<float>((crowdFrame_ / 4) % 4) : 0.0f;
    }
}

// Goes by kDrawOrder rather than part number. Parts 6, 12 and 8 have their own cases because flags
// or counts hide some of their objects; the other parts are drawn whole.
void Stadium::Draw() {
    for (int32_t part = 0; part < kParts; ++part) {
        ForEachObject(part, [](ModelObjectBase& o) { o.SetPaletteDraw(1); });
    }
    for (int32_t part : kDrawOrder) {
        if (enabled_[part] == 0) {
            continue;
        }
        switch (part) {
            case 6:
                part6_[0].object.Draw();
                if (groundFlag_ != 0) {
                    part6_[1].object.Draw();
                }
                break;
            case 12:
                for (int32_t k = 0; k < 2; ++k) {
                    if (bigCrowd_[k] != 0) {
                        part12_[k].object.Draw();
                    }
                }
                break;
            case 8:
                for (int32_t side = 0; side < 2; ++side) {
                    // Slots past the count may be bound but have no placement from a node, so they
                    // are not drawn.
                    for (int32_t slot = 0; slot < supporterCount_[side]; ++slot) {
                        supporters_[side][slot].object.Draw();
                    }
                }
                break;
            default:
                ForEachObject(part, [](auto& o) { o.Draw(); });
                break;
        }
    }
}
