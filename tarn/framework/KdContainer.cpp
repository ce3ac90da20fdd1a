/*
 * Provides the allocation, chunk check and body access that resource containers build on.
 */
#include "tarn/framework/KdContainer.h"

#include "tarn/sv/SvChunk.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

void* KdContainer::operator new(size_t size) noexcept {
    return size > 0xFFFF ? nullptr : YqAllocAlign(static_cast<uint32_t>(size), 16, YQ_CALLER());
}

void KdContainer::operator delete(void* p) noexcept {
    if (p)
        YqFree(p, YQ_CALLER());
}

KdContainer::KdContainer(SvChunkHeader* c) : SvObject(SvChunkHeaderSane(c) ? c : nullptr) {
    // Derived constructors set this to 0 once they are ready.
    countdown = 1;
    // Fails a given chunk that was rejected or left no container; a null chunk does not set the
    // flag here.
    if (c && !container)
        flags |= kFailed;
}

void KdContainer::TrapIfCalled(uint32_t a, uint32_t b) {
    if (a && b)
        YqErrorTrap();
}

uint8_t* KdContainer::GetBody() const {
    return container ? SvChunkOwnData(container) : nullptr;
}

uint32_t KdContainer::GetBodySize() const {
    return container ? SvChunkOwnDataSize(container) : 0;
}
