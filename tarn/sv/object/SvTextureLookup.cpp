#include "tarn/sv/object/SvTextureLookup.h"

#include "tarn/sv/SvRenderState.h"

namespace {
SvTextureLookupFn g_lookup = nullptr;
}

void SvSetTextureLookup(SvTextureLookupFn lookup) {
    g_lookup = lookup;
}

int SvTextureLookup(const SvObject* texture, int entry, const SvTexImage** image,
                    const SvClutImage** clut) {
    *image = nullptr;
    *clut = nullptr;
    return texture && g_lookup ? g_lookup(texture, entry, image, clut) : 0;
}

int SvBindItemTexture(const SvObject* texture, int entry) {
    if (!texture)
        return 0;
    SvTexturePair pairs[kSvTextureListMax];
    int n = 0;
    if (entry >= 0) {
        if (SvTextureLookup(texture, entry, &pairs[0].image, &pairs[0].clut))
            n = 1;
    } else {
        while (n < kSvTextureListMax &&
               SvTextureLookup(texture, n, &pairs[n].image, &pairs[n].clut))
            ++n;
    }
    SvTextureListSet(pairs, n);
    return n;
}
