/*
 * Has the node library check the container's image and keeps the result with its size.
 */
#include "tarn/framework/KdContainerFrda.h"

#include "tarn/ferrolin/FrData.h"
#include "tarn/sv/SvChunk.h"

KdContainerFrda::KdContainerFrda(SvChunkHeader* c) : KdContainer(c) {
    SetTag("CFRD");
    if (IsFailed())
        return;
    const uint64_t extent = container ? SvChunkExtent(container) : 0;
    // The extent is 64-bit; the bound keeps the cast below from cutting it short.
    if (extent > 0 && extent <= 0xFFFFFFFFu) {
        image_ = FrCheckNativeData(container, uint32_t(extent));
        size_ = image_ ? uint32_t(extent) : 0;
    }
    if (!image_) {
        flags |= kFailed;
        return;
    }
    countdown = 0;
    flags |= kReady;
}

KdContainerFrda::~KdContainerFrda() {
    // Runs before the base destructor.
    FrForgetData(image_);
    image_ = nullptr;
}
