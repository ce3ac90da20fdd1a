/*
 * Runs the match scene's small effects, each keeping its own state. The 2D overlays fill vertices
 * in display-list memory, write them back from the cache and draw them in screen pixels; the 3D
 * effects pass matrices to model objects or draw a line list. Levels, frames and ages advance in
 * Step or Fade, and the draw calls only read them, so timing follows the number of step calls and
 * not the number of draws. Setup has to come before stepping or drawing a model effect, and
 * Release returns it to an idle state.
 */
#include "standard/human3d/SceneEffects.h"

#include <cstdio>
#include <cstring>

#include "standard/core/RandomStreams.h"
#include "standard/human3d/HumanFigure.h"
#include "standard/sim/sim_vsmatch.h"
#include "standard/wq/wqDrawObject.h"
#include "standard/wq/wqFrame.h"
#include "standard/wq/wqMaterialMotion.h"
#include "standard/wq/wqNode.h"
#include "standard/wq/wqPrim.h"

namespace {

// 32-bit colour and 16-bit positions, through mode.
constexpr uint32_t kOverlayVertexType = 284;
constexpr uint32_t kFloatPositions = 384;
constexpr int kStrip = 4;
constexpr int kFan = 5;
constexpr int kLines = 1;
constexpr int kCullState = 5;
constexpr int32_t kDimmerMax = 210;
constexpr int16_t kDimmerStep = 20;
constexpr uint32_t kStreakColour = 0x28FFFFFF;

// The GE walks these vertices at a 12-byte stride, so pad has to stay although nothing here reads
// it.
struct OverlayVertex {
    uint32_t colour;
    int16_t x, y, z;
    int16_t pad;
};
static_assert(sizeof(OverlayVertex) == 12);

struct CornerPoint {
    int16_t x, y;
    uint8_t alpha;
};
// Fan for the top-left corner. The first point is the hub with alpha 76; the outline runs from (0,
// 136) to (240, 0), half of 272 and 480, so the mirrored copies meet at the middle of the screen
// edges.
constexpr CornerPoint kCorner[10] = {
    {0, 0, 76},   {0, 136, 38}, {57, 136, 0}, {62, 113, 0}, {78, 84, 0},
    {103, 64, 0}, {142, 49, 0}, {197, 43, 0}, {240, 41, 0}, {240, 0, 19},
};

void BlendOverlay() {
    wqSetPrimBlendMode(1);
    wqSetBlendEnable(1);
    wqSetBlendFunc(0, 2, 3, 0, 0);
}

}  // namespace

void HumanFigureList::Add(HumanFigure* figure) {
    if (figure == nullptr) {
        return;
    }
    // A full list has count 37, which clamps to 36: the new figure replaces slot 36 and the count
    // goes back to 37.
    count_ = count_ < 0 ? 0 : (count_ > kSlots - 1 ? kSlots - 1 : count_);
    slots_[count_++] = figure;
}

void HumanFigureList::PrepareAll() {
    (void)order_;
    for (int32_t i = 0; i < count_; ++i) {
        if (slots_[i]->Visible() != 0) {
            slots_[i]->SetPoseDue();
        }
    }
    // A second loop, so that every visible figure is marked before the first one prepares its
    // draw. Add refuses null, so the slots below the count need no check.
    for (int32_t i = 0; i < count_; ++i) {
        if (slots_[i]->Visible() != 0) {
            slots_[i]->PrepareDraw();
        }
    }
}

void ScreenDimmer::Reset() {
    quad_.level = 0;
    quad_.on = 0;
}

void ScreenDimmer::Step() {
    if (quad_.on != 0) {
        // The sum is clamped before it is narrowed. Rising goes 0, 20 and so on to 200, then 210;
        // falling goes from 210 down to 10, then 0. Either way takes 11 steps.
        quad_.level = static_cast<int16_t>(
            quad_.level + kDimmerStep > kDimmerMax ? kDimmerMax : quad_.level + kDimmerStep);
    } else {
        quad_.level =
            static_cast<int16_t>(quad_.level - kDimmerStep < 0 ? 0 : quad_.level - kDimmerStep);
    }
}

void ScreenDimmer::Quad::Draw() {
    if (level == 0) {
        return;
    }
    // Each way out from here on has to set the mask back to 0, including the return when the
    // display list has no room.
    wqSetDepthMask(1);
    BlendOverlay();
    auto* v = static_cast<OverlayVertex*>(wqAllocDisplayListMemory(4 * sizeof(OverlayVertex)));
    if (v == nullptr) {
        wqSetDepthMask(0);
        return;
    }
    const int16_t corners[4][2] = {{0, 0}, {0, 272}, {480, 0}, {480, 272}};
    for (int i = 0; i < 4; ++i) {
        // Only the top byte, the alpha, is set, which leaves the colour black. The corners run
        // left pair, then right pair, as a strip needs to cover the screen.
        v[i] = {static_cast<uint32_t>(level) << 24, corners[i][0], corners[i][1], -1, 0};
    }
    wqWritebackRange(v, 4 * sizeof(OverlayVertex));
    wqBegin2D(kOverlayVertexType);
    wqDraw2D(kStrip, v, 4);
    wqEnd2D();
    wqSetDepthMask(0);
}

void CornerShade::Quads::Draw() {
    wqSetDepthMask(1);
    if (WqGeSink* sink = wqGetGeSink()) {
        // Mirroring in one axis reverses the winding, so with culling on the top-right and
        // bottom-left fans would face the other way from the other two.
        sink->SetState(kCullState, false);
    }
    BlendOverlay();
    auto* v = static_cast<OverlayVertex*>(wqAllocDisplayListMemory(40 * sizeof(OverlayVertex)));
    if (v == nullptr) {
        wqSetDepthMask(0);
        return;
    }
    for (int corner = 0; corner < 4; ++corner) {
        const bool right = (corner & 1) != 0;
        const bool bottom = (corner & 2) != 0;
        for (int i = 0; i < 10; ++i) {
            const CornerPoint& p = kCorner[i];
            // Bit 0 of the corner mirrors x and bit 1 mirrors y: point (57, 136) becomes (423,
            // 136) in corner 3.
            v[10 * corner + i] = {static_cast<uint32_t>(p.alpha) << 24,
                                  static_cast<int16_t>(right ? 480 - p.x : p.x),
                                  static_cast<int16_t>(bottom ? 272 - p.y : p.y), -1, 0};
        }
    }
    wqWritebackRange(v, 40 * sizeof(OverlayVertex));
    wqBegin2D(kOverlayVertexType);
    for (int corner = 0; corner < 4; ++corner) {
        wqDraw2D(kFan, v + 10 * corner, 10);
    }
    wqEnd2D();
    wqSetDepthMask(0);
}

void OneShotModel::Setup(const OneShotResources& r) {
    res_ = r;
    for (int32_t k = 0; k < 3; ++k) {
        usable_[k] = false;
        const WqObject* model = r.models[k];
        if (model == nullptr) {
            continue;
        }
        const auto* set = reinterpret_cast<const WqNodeSet*>(model);
        // work_ and poses_ have fixed sizes, so a variant needing more than 1168 work bytes or 8
        // poses is left unusable instead of overrunning them. The message is printed once per
        // object, however many variants fail.
        if (wqMaterialMotionWorkSize(model, r.materialMotions[k]) > kWorkBytes ||
            set->nodeCount > kPoses) {
            if (!refused_) {
                refused_ = true;
                std::fprintf(stderr, "one-shot model: variant %d does not fit its buffers\n",
                             static_cast<int>(k));
            }
            continue;
        }
        wqMaterialMotionWorkInit(work_[k], model, r.materialMotions[k]);
        usable_[k] = true;
    }
    Bind(0);
    variant_ = 0;
    value_ = 0;
    stopped_ = 1;
}

void OneShotModel::Bind(int32_t v) {
    NodeMotionModelDescription d;
    // An unusable variant is bound with null work and model, because its work block was not
    // initialised for these resources.
    d.work = usable_[v] ? work_[v] : nullptr;
    d.model = usable_[v] ? res_.models[v] : nullptr;
    d.textures = res_.textures;
    d.palette = palette_;
    d.materialMotion = res_.materialMotions[v];
    d.nodeMotion = res_.nodeMotions[v];
    d.poses = poses_;
    object_.Setup(&d, 770, 0);
    object_.localMatrix = &placement_;
}

void OneShotModel::Play(int32_t variant, int32_t value) {
    const int32_t v = variant >= 0 && variant <= 2 ? variant : 0;
    // The object still holds the previous variant's binding, so it is released before the new one
    // is set up.
    object_.Release();
    Bind(v);
    variant_ = v;
    value_ = value;
    frame_ = 1.0f;
    stopped_ = 0;
}

void OneShotModel::SetPosition(const WqVector& p) {
    position_ = {p.x, p.y, p.z, 1.0f};
    wqMatIdentity(&placement_);
    // Scale on the diagonal and translation in 12 to 14: 50 model units become 1 scene unit.
    placement_.m[0] = placement_.m[5] = placement_.m[10] = 0.02f;
    placement_.m[12] = p.x;
    placement_.m[13] = p.y;
    placement_.m[14] = p.z;
    object_.localMatrix = &placement_;
}

void OneShotModel::Step() {
    if (stopped_ != 0) {
        return;
    }
    const WqMotion* motion = res_.nodeMotions[variant_];
    // Tested before posing, so the end frame itself is not shown: with an end of 5, frames 1 to 4
    // are posed and the fifth call stops the model. A variant without a node motion stops on its
    // first step.
    if (motion == nullptr || frame_ >= motion->end) {
        stopped_ = 1;
        return;
    }
    object_.motionFrame = frame_;
    object_.Step();
    frame_ += 1.0f;
}

void OneShotModel::Draw() {
    if (stopped_ == 0 && object_.radius > 0.0f) {
        object_.Draw();
    }
}

void OneShotModel::Release() {
    object_.Release();
    res_ = {};
    for (bool& u : usable_) {
        u = false;
    }
    stopped_ = 1;
}

void AfterimageSet::Setup(const WqObject* model, const void* textures) {
    model_ = model;
    textures_ = textures;
    for (int32_t k = 0; k < kSlots; ++k) {
        PaletteModelDescription d;
        d.model = model;
        d.textures = textures;
        // Each object reads its own world_ row through this pointer, so Draw can refresh the row
        // in place without another setup.
        d.palette = world_[k];
        objects_[k].Setup(&d, 2, 0);
        objects_[k].SetAlphaOverride(1);
    }
}

void AfterimageSet::Capture() {
    if (source_ == nullptr) {
        return;
    }
    // Copies 20 matrices, so the source must hold that many; later changes to the figure's pose do
    // not reach the copy. Alpha is not touched here, so Fade has to run before Draw for a new copy
    // to start at 0.8.
    std::memcpy(stored_[write_], source_, sizeof stored_[write_]);
    active_[write_] = 1;
    age_[write_] = 0;
    // The ring has 5 slots in a versus match and 10 otherwise. The comparison with >= also brings
    // an index of 7 back to 0 if the shorter ring comes into use.
    const int32_t last = sim_vsmatch_active() ? kVersusSlots - 1 : kSlots - 1;
    write_ = write_ >= last ? 0 : write_ + 1;
}

void AfterimageSet::Fade() {
    for (int32_t k = 0; k < kSlots; ++k) {
        if (active_[k] == 0) {
            continue;
        }
        if (age_[k] >= kLife) {
            active_[k] = 0;
            continue;
        }
        // Ages 0 to 9 give alpha 0.8 down to 0.08; the next call finds age 10 and frees the slot.
        objects_[k].SetAlpha(0.8f - 0.08f * static_cast<float>(age_[k]));
        ++age_[k];
    }
}

void AfterimageSet::Draw() {
    const WqMatrix* top = ModelStackTop();
    for (int32_t k = 0; k < kSlots; ++k) {
        if (active_[k] == 0) {
            continue;
        }
        for (int32_t i = 0; i < kMatrices; ++i) {
            // The stored matrices are local, so the model stack's top must hold the wanted
            // placement when Draw is called; older copies move with it too.
            wqMatMultiply(&world_[k][i], top, &stored_[k][i]);
        }
        objects_[k].LinkToScene();
    }
}

void AfterimageSet::Clear() {
    for (int32_t k = 0; k < kSlots; ++k) {
        active_[k] = 0;
        age_[k] = 0;
    }
    write_ = 0;
}

void AfterimageSet::Release() {
    for (PaletteModelObject& o : objects_) {
        o.Release();
    }
    Clear();
    model_ = nullptr;
    textures_ = nullptr;
    source_ = nullptr;
}

const PkbEmitterConfig WeatherStreaks::kConfig = {1,    48,   64,   24,   32,  0.0f,
                                                  3.0f, 0.5f, 0.4f, 3.0f, 0.2f};

void WeatherStreaks::Setup(int32_t mode) {
    mode_ = mode;
    emitter_.Configure(&kConfig);
    const WqVector origin = {0.0f, 0.0f, 0.0f, 1.0f};
    emitter_.Start(&origin, 0.0f, 270.0f);
    lines_.emitter = &emitter_;
    // Release leaves the lines in the group and the flag set, so a later Setup(2) does not append
    // them twice. Mode 0 keeps them out of the scene by way of AddToScene.
    if (mode == 2 && !lines_.linked) {
        Append(&lines_);
        lines_.linked = true;
    }
}

void WeatherStreaks::Step() {
    if (mode_ == 2) {
        const WqVector anchor = {0.0f, 6.8f, 3.0f, 1.0f};
        emitter_.Update(&anchor);
    }
}

void WeatherStreaks::AddToScene() {
    if (mode_ == 2) {
        DrawObjectGroup::AddToScene();
    }
}

void WeatherStreaks::Release() {
    mode_ = 0;
    emitter_.Reset();
}

void WeatherStreaks::Lines::Draw() {
    wqSetPrimBlendMode(1);
    WqMatrix world;
    wqMatIdentity(&world);
    world.m[13] = -0.8f;
    world.m[14] = -10.0f;
    wqSet3DWorldMatrix(&world);
    if (emitter != nullptr) {
        wqBegin3D(kFloatPositions, 0);
        wqSet3DLighting(0, kStreakColour, kStreakColour, kStreakColour);
        auto* v = static_cast<float*>(wqAllocDisplayListMemory(kMaxLines * 2 * 3 * sizeof(float)));
        int32_t n = 0;
        if (v != nullptr) {
            emitter->BeginIteration();
            int32_t age = 0;
            const WqVector* p = nullptr;
            // The limit is tested first, so no particle is fetched once the 128 lines are full.
            while (n < kMaxLines && emitter->NextLiveParticle(&age, &p)) {
                // Two numbers from stream 4 go to each line on each draw, so the streaks jitter,
                // and the live particle count decides how far the stream advances.
                const float r1 = RandomStreams::NextFloat(4);
                const float r2 = RandomStreams::NextFloat(4);
                float* line = v + 6 * n;
                line[0] = p->x * 0.5f;
                line[1] = p->y;
                line[2] = p->z + 6.9f;
                line[3] = line[0] + 0.08f * (2.0f * r1 - 1.0f);
                // For r2 from 0 to 1 the second end lies 0.5 to 2.5 above the particle.
                line[4] = p->y + 1.5f + (2.0f * r2 - 1.0f);
                line[5] = line[2];
                ++n;
            }
            emitter->EndIteration();
        }
        if (n > 0) {
            wqWritebackRange(v, static_cast<uint32_t>(n) * 6 * sizeof(float));
            wqDraw3D(kLines, v, 2 * n);
        }
    }
    wqReset3D();
}
