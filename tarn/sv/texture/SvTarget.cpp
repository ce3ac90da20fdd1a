/*
 * Remembers a colour and a depth image for off-screen drawing and passes them to the render state
 * on SvTargetFlush. The setters and enabling only record; disabling sends null targets straight
 * away. SvTargetReset clears the record without sending anything.
 */
#include "tarn/sv/texture/SvTarget.h"

#include "tarn/sv/SvError.h"
#include "tarn/sv/SvRenderState.h"
#include "tarn/sv/SvStateCache.h"
#include "tarn/sv/SvTexImage.h"
#include "tarn/sv/object/SvTextureLookup.h"
#include "tarn/sv/system/SvEnvServices.h"

namespace {

// The images are borrowed, with no reference taken, so they must stay alive while they are
// recorded here.
struct Targets {
    bool enabled = false;
    const SvTexImage* colour = nullptr;
    const SvTexImage* depth = nullptr;
};
Targets g_targets;

const SvTexImage* firstImage(const SvObject* texture) {
    const SvTexImage* image = nullptr;
    const SvClutImage* clut = nullptr;
    SvTextureLookup(texture, 0, &image, &clut);
    return image;
}

void send(const SvTexImage* colour, const SvTexImage* depth) {
    SvSetRenderTarget(colour);
    SvSetDepthTarget(depth);
    // The scissor follows at once: nothing may be drawn past a smaller target's rows.
    if (SvIsFrameListOpen()) {
        SvApplyRenderTarget(0);
        SvApplyViewport();
    }
}

}  // namespace

void SvTargetEnable(int on) {
    const bool was = g_targets.enabled;
    g_targets.enabled = on != 0;
    // Sent only on the change from on to off; disabling twice does not touch the render state
    // again.
    if (was && !g_targets.enabled)
        send(nullptr, nullptr);
}

void SvTargetReset() {
    g_targets = Targets{};
}

int SvTargetIsEnabled() {
    return g_targets.enabled ? 1 : 0;
}

int SvTargetSetSource(int slot, const SvObject* texture) {
    if (slot != 0) {
        SvReportObjectError(4, 153);
        return 0;
    }
    g_targets.colour = texture ? firstImage(texture) : nullptr;
    // A texture without an image returns 0 and also clears the earlier source.
    return texture && !g_targets.colour ? 0 : 1;
}

int SvTargetSetDestination(const SvObject* depthTexture) {
    const SvTexImage* image = depthTexture ? firstImage(depthTexture) : nullptr;
    // Only a depth render target can take the depth values.
    if (image && !(image->flags & kSvTexDepthTarget))
        image = nullptr;
    g_targets.depth = image;
    return depthTexture && !image ? 0 : 1;
}

int SvTargetFlush() {
    // Without a colour target the recorded depth is ignored too.
    if (!g_targets.enabled || !g_targets.colour) {
        send(nullptr, nullptr);
        return 0;
    }
    // A colour target lives in frame memory; any other image cannot be drawn into.
    if (!(g_targets.colour->flags & kSvTexAllocated) || !g_targets.colour->desc.levels[0].pixels) {
        send(nullptr, nullptr);
        return 0;
    }
    send(g_targets.colour, g_targets.depth);
    // With no open frame list the targets are set but not applied, and the result is 0.
    return SvIsFrameListOpen();
}
