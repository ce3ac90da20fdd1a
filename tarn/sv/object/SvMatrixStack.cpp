/*
 * Allocates one block of matrices up front and moves a top pointer through it, so a push copies
 * the current matrix and a pop just steps back. The bottom matrix counts towards the capacity:
 * with capacity 4, three pushes succeed and the fourth reports error 110.
 */
#include "tarn/sv/object/SvMatrixStack.h"

#include <cstring>
#include <new>

#include "tarn/sv/SvError.h"
#include "tarn/yq/YqHeap.h"

SvMatrixStack::SvMatrixStack(int capacity, YqHeap* heap) {
    std::memcpy(tag, "BASE", 4);
    // The limit keeps the byte count within 32 bits: 0x3FFFFFF matrices of 64 bytes make
    // 0xFFFFFFC0, and one more would wrap to 0.
    if (capacity <= 0 || capacity > 0x3FFFFFF)
        return;
    const uint32_t bytes = uint32_t(capacity) * uint32_t(sizeof(SvMatrix));
    void* block = heap ? heap->AllocAlign(bytes, 16) : YqAllocAlign(bytes, 16);
    if (!block)
        return;
    buffer_ = static_cast<SvMatrix*>(block);
    heap_ = heap;
    capacity_ = capacity;
    depth_ = 0;
    top_ = buffer_;
    SvMtxIdentity(top_);
}

SvMatrixStack::~SvMatrixStack() {
    if (buffer_ && heap_)
        heap_->Free(buffer_);
    else if (buffer_)
        YqFree(buffer_);
    buffer_ = nullptr;
    top_ = nullptr;
    std::memcpy(tag, "DEAD", 4);
}

SvMatrix* SvMatrixStack::Push() {
    if (!buffer_ || depth_ + 1 >= capacity_) {
        SvReportObjectError(3, 110);
        return nullptr;
    }
    top_[1] = top_[0];
    ++top_;
    ++depth_;
    return top_;
}

SvMatrix* SvMatrixStack::Pop() {
    if (depth_ <= 0) {
        SvReportObjectError(3, 111);
        return nullptr;
    }
    --top_;
    --depth_;
    return top_;
}
