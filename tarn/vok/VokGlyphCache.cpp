/*
 * Keeps up to two vertex buffers, single and double, for each of eight slots, with their counts
 * and textures, so that text can be redrawn without rebuilding its glyphs. A null buffer marks an
 * empty half, which drawing skips.
 */
#include "tarn/vok/VokGlyphCache.h"

#include "tarn/vok/VokGraphics.h"
#include "tarn/vok/VokTextBox.h"

bool VokGlyphCache::HasCachedGlyphs() const {
    bool cached = false;
    for (int s = 0; s < 8; ++s)
        cached = cached || cachedSingle[s] || cachedDouble[s];
    return cached;
}

void VokGlyphCache::DrawCachedGlyphs(const SvMatrix* m) const {
    for (int s = 0; s < 8; ++s) {
        if (cachedSingle[s]) {
            VokGfxSelectSurface(cachedSingleTexture[s]);
            VokGfxAddVertexBuffer(cachedSingle[s], 0, cachedSingleCount[s], 2, m);
        }
        if (cachedDouble[s]) {
            VokGfxSelectSurface(cachedDoubleTexture[s]);
            VokGfxAddVertexBuffer(cachedDouble[s], 0, cachedDoubleCount[s], 2, m);
        }
    }
}

// Replaces both halves of slot s, which must be 0 to 7 as it is not checked. The count becomes 0
// when no buffer was made.
void VokGlyphCache::CacheGlyphs(int s, const VokGlyphArrays& a) {
    VokGfxReleaseVertexBuffer(cachedSingle[s]);
    VokGfxReleaseVertexBuffer(cachedDouble[s]);
    cachedSingle[s] = VokGfxMakeVertexBuffer(a.single, a.singleCount);
    cachedDouble[s] = VokGfxMakeVertexBuffer(a.dbl, a.doubleCount);
    cachedSingleCount[s] = cachedSingle[s] ? a.singleCount : 0;
    cachedDoubleCount[s] = cachedDouble[s] ? a.doubleCount : 0;
    cachedSingleTexture[s] = a.singleTexture;
    cachedDoubleTexture[s] = a.doubleTexture;
}

void VokGlyphCache::ReleaseCachedGlyphs() {
    for (int s = 0; s < 8; ++s) {
        VokGfxReleaseVertexBuffer(cachedSingle[s]);
        VokGfxReleaseVertexBuffer(cachedDouble[s]);
        // Without the nulls, a later draw or release would use buffers already given back.
        cachedSingle[s] = cachedDouble[s] = nullptr;
        cachedSingleCount[s] = cachedDoubleCount[s] = 0;
        cachedSingleTexture[s] = cachedDoubleTexture[s] = nullptr;
    }
}
