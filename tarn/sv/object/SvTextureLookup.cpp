/*
 * Asks an installed callback for the images and colour tables of texture entries and makes the
 * answers the current texture list.
 */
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

int SvBindItemTexture(const SvObject* texture, int entry, const SvClutImage* const* slotCluts,
                      int slotCount) {
    if (!texture)
        return 0;
    SvTexturePair pairs[kSvTextureListMax];
    auto slotted = [&](int i, SvTexturePair* pair) {
        if (slotCluts && i >= 0 && i < slotCount && slotCluts[i])
            pair->clut = slotCluts[i];
    };
    int n = 0;
    if (entry >= 0) {
        if (SvTextureLookup(texture, entry, &pairs[0].image, &pairs[0].clut)) {
            slotted(entry, &pairs[0]);
            n = 1;
        }
    } else {
        // Stops at the first entry the lookup refuses, so entries after a gap are not bound.
        while (n < kSvTextureListMax &&
               SvTextureLookup(texture, n, &pairs[n].image, &pairs[n].clut)) {
            slotted(n, &pairs[n]);
            ++n;
        }
    }
    // Runs even with n at 0, while a null texture returns earlier and leaves the current list as
    // it was.
    SvTextureListSet(pairs, n);
    return n;
}
