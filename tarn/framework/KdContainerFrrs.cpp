/*
 * Keeps resource data for the node library, without checking the image here.
 */
#include "tarn/framework/KdContainerFrrs.h"

#include "tarn/ferrolin/FrData.h"
#include "tarn/sv/SvChunk.h"

KdContainerFrrs::KdContainerFrrs(SvChunkHeader* c) : KdContainer(c) {
    SetTag("CFRR");
    if (IsFailed())
        return;
    countdown = 0;
    flags |= kReady;
}

KdContainerFrrs::~KdContainerFrrs() {
    FrForgetData(container);
}

uint32_t KdContainerFrrs::GetImageSize() const {
    const uint64_t extent = container ? SvChunkExtent(container) : 0;
    // An extent beyond 32 bits reports 0 instead of a truncated size.
    return extent <= 0xFFFFFFFFu ? uint32_t(extent) : 0;
}
