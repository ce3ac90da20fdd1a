#include "tarn/sv/object/SvTextureLookup.h"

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
