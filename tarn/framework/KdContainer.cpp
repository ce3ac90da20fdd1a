#include "tarn/framework/KdContainer.h"

#include <cstring>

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

KdContainer::KdContainer(SvChunkHeader* c) : chunk(c) {
    if (c && !SvChunkHeaderSane(c)) {
        chunk = nullptr;
        state |= kFailed;
    }
}

KdContainer::~KdContainer() {
    std::memcpy(tag, "DEAD", 4);
    if (ownedData)
        YqFree(ownedData, YQ_CALLER());
    ownedData = nullptr;
}

void KdContainer::TrapIfCalled(uint32_t a, uint32_t b) {
    if (a && b)
        YqErrorTrap();
}

void KdContainer::Release() {
    if (--refCount <= 0)
        delete this;
}

uint32_t KdContainer::GetDataType() const {
    return chunk ? (chunk->flags & 0xF) : 0;
}

int KdContainer::CountDown() {
    return --countdown < 0;
}

KdContainer* KdContainer::AddRef() {
    if (kind != 1)
        return nullptr;
    ++refCount;
    return this;
}

void KdContainer::SetTag(const char* text) {
    std::memcpy(tag, text, 4);
}

uint8_t* KdContainer::GetBody() const {
    return chunk ? SvChunkOwnData(chunk) : nullptr;
}

uint32_t KdContainer::GetBodySize() const {
    return chunk ? SvChunkOwnDataSize(chunk) : 0;
}
