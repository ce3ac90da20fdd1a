/*
 * Splits the glow effect into a planning half, which only fills arrays with passes and sprites,
 * and a running half, which turns them into GU commands. The planner marks the pass at which
 * drawing moves from the off-screen surfaces to the frame, and the runner switches targets and
 * dithering there. The two work surfaces borrow the memory of the depth buffer, so depth values
 * stored in it are overwritten. A plan has to be complete before it is run, and running needs an
 * open frame list.
 */
#include "tarn/script/text/BmCanvasFilter.h"

#include <initializer_list>

#include "platform/ge/Gu.h"
#include "platform/mem/GuestMemory.h"
#include "tarn/script/text/BmCanvas.h"
#include "tarn/sv/SvDevice.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/SvPrim.h"
#include "tarn/sv/SvRenderState.h"
#include "tarn/sv/SvStateCache.h"
#include "tarn/sv/SvTexImage.h"
#include "tarn/sv/SvTexImageBind.h"
#include "tarn/sv/system/SvEnvServices.h"

namespace {

constexpr float kWorkWidth = 128.0f, kWorkHeight = 64.0f;
constexpr float kStrip = 120.0f, kFrameHeight = 272.0f;
constexpr uint32_t kWorkBOffset = 32768;

float clamp(float v, float lo, float hi) {
    return v < lo ? lo : v > hi ? hi : v;
}

// Appends passes and their sprites to a plan. The open pass sits at index passCount and counts
// only once end() accepts it, so calls must go begin, sprite, end, one pass at a time.
class PlanWriter {
  public:
    // Only the counters are reset; older array contents remain but lie beyond them.
    explicit PlanWriter(CanvasFilterPlan* plan) : plan_(plan) {
        plan_->passCount = 0;
        plan_->spriteCount = 0;
    }
    // `first` is the current sprite total, so a pass's sprites are contiguous. The planner opens
    // eight passes at most (two clears, shrink, two blurs, glow, filter, overlay), which is the
    // size of the array.
    void begin(CanvasSurface target, CanvasSurface texture, CanvasBlend blend) {
        CanvasPass& p = plan_->passes[plan_->passCount];
        p = {target, texture, blend, plan_->spriteCount, 0};
    }
    void sprite(float u0, float v0, float u1, float v1, float x0, float y0, float x1, float y1,
                uint32_t colour) {
        // Sprites beyond the array's capacity are dropped silently.
        if (plan_->spriteCount >= kCanvasMaxSprites)
            return;
        plan_->sprites[plan_->spriteCount++] = {u0, v0, x0, y0, u1, v1, x1, y1, colour};
        ++plan_->passes[plan_->passCount].count;
    }
    // Keeps the pass when it has sprites.
    void end() {
        // An empty pass is not counted, and the next begin() reuses its slot.
        if (plan_->passes[plan_->passCount].count > 0 && plan_->passCount < kCanvasMaxPasses)
            ++plan_->passCount;
    }

  private:
    CanvasFilterPlan* plan_;
};

// The blur's taps drawn from `texture` into `target`, shifted vertically or horizontally: each
// whole unit of the bloom power one set, a remaining fraction one more at that share.
void blur(PlanWriter& w, CanvasSurface target, CanvasSurface texture, float level, float power,
          bool vertical) {
    w.begin(target, texture, kCanvasBlendAdd);
    // The tap offsets start at minus the whole part of the level: level 4.7 puts tap 0 at -4.
    const int r = int(level);
    // Power 2.5 gives three sets with shares 1, 1 and 0.5; power 0 gives none, and the pass is
    // then dropped.
    for (float left = power; left > 0.0f; left -= 1.0f) {
        const float share = left >= 1.0f ? 1.0f : left;
        uint8_t weights[32];
        const int n = BmCanvasBlurTaps(level, share, weights);
        for (int t = 0; t < n; ++t) {
            const float i = float(t - r);
            // The multiplication repeats the weight in all three colour channels: 0x20 becomes
            // 0x202020. Modulating the texture with this grey scales each tap before it is added.
            const uint32_t c = 0xFF000000u | uint32_t(weights[t]) * 0x010101u;
            // The 128-texel surface is drawn as two halves, at x 0 and 64.
            for (int h = 0; h < 2; ++h) {
                const float x = 64.0f * float(h);
                if (vertical)
                    w.sprite(x, 0, x + 64, kWorkHeight, x, i, x + 64, kWorkHeight + i, c);
                else
                    w.sprite(x, 0, x + 64, kWorkHeight, x + i, 0, x + 64 + i, kWorkHeight, c);
            }
        }
    }
    w.end();
}

}  // namespace

// The clamp keeps the product within a byte; 0.5 gives 127.5, cut to 127, so 0xFF7F7F7F.
uint32_t BmCanvasGrey(float v) {
    const uint32_t b = uint32_t(int(clamp(v, 0.0f, 1.0f) * 255.0f));
    return 0xFF000000u | b << 16 | b << 8 | b;
}

void BmCanvasPlanFilter(const FilterRecord& f, const CanvasData& c, CanvasFilterPlan* plan) {
    PlanWriter w(plan);
    // The limits hold the blurs to eight sets per direction, on which the sprite capacity is
    // based.
    const float level = clamp(f.level, 0.0f, 16.0f);
    const float power = clamp(f.bloomPower, 0.0f, 8.0f);
    // Work surface B must start black because the vertical blur adds into it.
    for (CanvasSurface s : {kCanvasSurfaceWorkA, kCanvasSurfaceWorkB}) {
        w.begin(s, kCanvasSurfaceNone, kCanvasBlendNone);
        w.sprite(0, 0, 0, 0, 0, 0, kWorkWidth, kWorkHeight, 0xFF000000u);
        w.end();
    }
    // The frame in four strips, each shrunk to a quarter of the work surface's width.
    w.begin(kCanvasSurfaceWorkA, kCanvasSurfaceFrame, kCanvasBlendNone);
    // Strip 1, for example, takes frame columns 120..240 to columns 32..64. The grey colour scales
    // the brightness by bloomRate.
    for (int k = 0; k < 4; ++k)
        w.sprite(kStrip * float(k), 0, kStrip * float(k + 1), kFrameHeight, 32.0f * float(k), 0,
                 32.0f * float(k + 1), kWorkHeight, BmCanvasGrey(f.bloomRate));
    w.end();
    blur(w, kCanvasSurfaceWorkB, kCanvasSurfaceWorkA, level, power, true);
    // Surface A is not cleared again, so this blur is added on top of the shrunken frame. With
    // power 0 both blurs vanish and A passes on that frame unblurred.
    blur(w, kCanvasSurfaceWorkA, kCanvasSurfaceWorkB, level, power, false);
    // The glow buffer keeps the blur share of what it held.
    w.begin(kCanvasSurfaceGlow, kCanvasSurfaceWorkA, kCanvasBlendAlpha);
    // This is the alpha of the new image. Blur 0.175 gives 210, so about 82% new and 18% old; blur
    // 0 replaces the glow, and blur 1 leaves it as it was.
    const uint32_t keep = uint32_t(int(clamp(1.0f - f.blur, 0.0f, 1.0f) * 255.0f));
    w.sprite(0, 0, kWorkWidth, kWorkHeight, 0, 0, kWorkWidth, kWorkHeight,
             0x00FFFFFFu | keep << 24);
    w.end();
    // Taken after the last off-screen pass, so dropped blurs are accounted for: normally 6, but 4
    // at bloom power 0. It equals passCount when no frame pass follows.
    plan->firstFramePass = plan->passCount;
    plan->ditherOff = c.ditherOff != 0;
    // Only the drawing onto the frame depends on this switch; the glow buffer is updated either
    // way.
    if (c.filterOn) {
        w.begin(kCanvasSurfaceFrame, kCanvasSurfaceGlow, kCanvasBlendAddAlpha);
        for (int k = 0; k < 4; ++k)
            w.sprite(32.0f * float(k), 0, 32.0f * float(k + 1), kWorkHeight, kStrip * float(k), 0,
                     kStrip * float(k + 1), kFrameHeight, BmCanvasGrey(f.power * f.bloomBright));
        w.end();
    }
    if (c.frameMode != 0) {
        w.begin(kCanvasSurfaceFrame, kCanvasSurfaceOverlay,
                c.frameMode == 1 ? kCanvasBlendAddAlpha : kCanvasBlendAlpha);
        // The power becomes the vertex alpha, which modulates the overlay texture's own alpha; 0.8
        // gives 204.
        const uint32_t a = uint32_t(int(clamp(c.framePower, 0.0f, 1.0f) * 255.0f));
        for (int k = 0; k < 4; ++k)
            w.sprite(64.0f * float(k), 0, 64.0f * float(k + 1), 128.0f, kStrip * float(k), 0,
                     kStrip * float(k + 1), kFrameHeight, 0x00FFFFFFu | a << 24);
        w.end();
    }
}

// Both images are copies of the glow's description with another pixel address. On false neither
// output is written.
bool BmCanvasWorkSurfaces(const SvTexImage& glow, SvTexImage* a, SvTexImage* b) {
    const SvDevice* d = SvGetDevice();
    if (!d || !d->depthBuffer)
        return false;
    *a = *b = glow;
    for (SvTexImage* s : {a, b}) {
        // The copies give up ownership, so the block stays the glow image's alone.
        s->flags &= ~kSvTexOwnsBlock;
        s->ownedBlock = 0;
    }
    a->desc.levels[0].pixels = guest::GuestPtr<uint8_t>::fromAddress(d->depthBuffer);
    // The offset leaves A room for 128 x 64 pixels of four bytes.
    b->desc.levels[0].pixels = guest::GuestPtr<uint8_t>::fromAddress(d->depthBuffer + kWorkBOffset);
    return true;
}

namespace {

const SvTexImage* surfaceImage(const CanvasFilterSurfaces& s, CanvasSurface which) {
    switch (which) {
        case kCanvasSurfaceFrame:
            return s.frame;
        case kCanvasSurfaceWorkA:
            return s.workA;
        case kCanvasSurfaceWorkB:
            return s.workB;
        case kCanvasSurfaceGlow:
            return s.glow;
        case kCanvasSurfaceOverlay:
            return s.overlay;
        default:
            return nullptr;
    }
}

void setBlend(CanvasBlend blend) {
    switch (blend) {
        case kCanvasBlendNone:
            sceGuDisable(GU_BLEND);
            return;
        case kCanvasBlendAdd:
            // Both factors are fixed at full white, so source and destination are summed unscaled.
            sceGuBlendFunc(GU_ADD, GU_FIX, GU_FIX, 0xFFFFFFu, 0xFFFFFFu);
            break;
        case kCanvasBlendAlpha:
            sceGuBlendFunc(GU_ADD, GU_SRC_ALPHA, GU_ONE_MINUS_SRC_ALPHA, 0, 0);
            break;
        case kCanvasBlendAddAlpha:
            sceGuBlendFunc(GU_ADD, GU_SRC_ALPHA, GU_FIX, 0, 0xFFFFFFu);
            break;
    }
    // Reached by the blending modes only; kCanvasBlendNone has returned above.
    sceGuEnable(GU_BLEND);
}

}  // namespace

void BmCanvasRunFilter(const CanvasFilterPlan& plan, const CanvasFilterSurfaces& s) {
    if (!SvIsFrameListOpen())
        return;
    const SvTexImage* savedTarget = SvGetRenderTarget();
    const SvTexImage* savedDepth = SvGetDepthTarget();
    sceGuDisable(GU_DEPTH_TEST);
    // A value of 1 blocks depth writes, which would otherwise land in the memory that the work
    // surfaces share.
    sceGuDepthMask(1);
    for (int state : {GU_FOG, GU_ALPHA_TEST, GU_LIGHTING, GU_CULL_FACE, GU_STENCIL_TEST,
                      GU_COLOR_TEST, GU_DITHER})
        sceGuDisable(state);
    const SvTexImage* target = nullptr;
    bool targetSet = false;
    for (int32_t i = 0; i < plan.passCount; ++i) {
        const CanvasPass& p = plan.passes[i];
        // Tested before anything can skip the pass, so the switch to the frame happens even if
        // this pass's texture is absent.
        if (i == plan.firstFramePass) {
            // The library's own target and state are back.
            SvSetRenderTarget(savedTarget);
            SvSetDepthTarget(savedDepth);
            SvApplyRenderTarget(1);
            targetSet = false;
            if (plan.ditherOff) {
                SvSetDitherDisable();
                sceGuDisable(GU_DITHER);
            } else {
                SvSetDitherEnable();
                sceGuEnable(GU_DITHER);
            }
        }
        if (p.target != kCanvasSurfaceFrame) {
            const SvTexImage* t = surfaceImage(s, p.target);
            if (!t)
                continue;
            // The target is applied only when it changes.
            if (!targetSet || t != target) {
                SvSetRenderTarget(t);
                SvApplyRenderTarget(1);
                target = t;
                targetSet = true;
            }
        }
        if (p.texture == kCanvasSurfaceNone) {
            sceGuDisable(GU_TEXTURE_2D);
        } else {
            const SvTexImage* image = surfaceImage(s, p.texture);
            if (!image || !SvTexImageBind(nullptr, image,
                                          p.texture == kCanvasSurfaceOverlay ? s.palette : nullptr))
                continue;
            // Clamping keeps bilinear samples at an edge from mixing in texels of the opposite
            // edge.
            sceGuTexWrap(GU_CLAMP, GU_CLAMP);
            sceGuTexFilter(GU_LINEAR, GU_LINEAR);
            // The work surfaces' alpha is not kept: their colour is taken with the vertex's alpha.
            sceGuTexFunc(GU_TFX_MODULATE,
                         p.texture == kCanvasSurfaceOverlay ? GU_TCC_RGBA : GU_TCC_RGB);
            sceGuEnable(GU_TEXTURE_2D);
        }
        setBlend(p.blend);
        // The vertices live in the display list's memory, so nothing is freed here. A sprite takes
        // two, its opposite corners: four sprites need eight.
        auto* v = static_cast<SvTexturedVertex*>(
            sceGuGetMemory(int(sizeof(SvTexturedVertex)) * 2 * p.count));
        if (!v)
            break;
        for (int32_t k = 0; k < p.count; ++k) {
            const CanvasSprite& q = plan.sprites[p.first + k];
            v[2 * k] = {q.u0, q.v0, q.colour, q.x0, q.y0, 0.0f};
            v[2 * k + 1] = {q.u1, q.v1, q.colour, q.x1, q.y1, 0.0f};
        }
        sceGuDrawArray(GU_SPRITES,
                       GU_TEXTURE_32BITF | GU_COLOR_8888 | GU_VERTEX_32BITF | GU_TRANSFORM_2D,
                       2 * p.count, nullptr, v);
    }
    // Without a frame pass the switch inside the loop is not reached, so the saved targets return
    // here.
    if (plan.firstFramePass >= plan.passCount) {
        SvSetRenderTarget(savedTarget);
        SvSetDepthTarget(savedDepth);
        SvApplyRenderTarget(1);
    }
    sceGuColor(0xFFFFFFFFu);
    sceGuEnable(GU_DEPTH_TEST);
    sceGuDepthMask(0);
    // The GU calls above bypassed the library's record of the current state, so it is discarded.
    SvInvalidateStateCache();
    SvRenderStateInvalidate();
}
