/*
 * Wraps a loaded image as a reference-counted object that owns it.
 */
#include "tarn/framework/KdDataResource.h"

#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqTag.h"

void* KdDataResource::operator new(size_t size) noexcept {
    return YqAllocAlign(static_cast<uint32_t>(size), 16, YQ_CALLER());
}

void KdDataResource::operator delete(void* p) noexcept {
    if (p)
        YqFree(p, YQ_CALLER());
}

KdDataResource::KdDataResource(void* data, uint32_t size)
    : SvObject(Unmanaged{}), data_(data), size_(size) {
    SetTag("SCBN");
    // Null data still gives a valid object, marked failed and not created.
    if (!data_) {
        flags &= ~kSvObjectCreated;
        flags |= kSvObjectFailed;
    }
}

KdDataResource::~KdDataResource() {
    if (data_)
        YqFree(data_, YQ_CALLER());
    data_ = nullptr;
}

void KdDataResource::Release() {
    // The object may be gone after this call; its destructor frees the image.
    if (--refCount <= 0)
        delete this;
}
