/*
 * Takes two 16-byte-aligned arrays from the heap; the destructor frees whichever of them it got,
 * so a half-failed construction still cleans up.
 */
#include "tarn/vok/VokGlyphScratch.h"

#include "tarn/yq/YqHeap.h"

VokGlyphScratch::VokGlyphScratch(int capacity) : capacity_(capacity) {
    const uint32_t bytes = uint32_t(capacity > 0 ? capacity : 1) * sizeof(SvTexturedVertex);
    single_ = static_cast<SvTexturedVertex*>(YqAllocAlign(bytes, 16));
    dbl_ = static_cast<SvTexturedVertex*>(YqAllocAlign(bytes, 16));
}

VokGlyphScratch::~VokGlyphScratch() {
    if (single_)
        YqFree(single_);
    if (dbl_)
        YqFree(dbl_);
}
