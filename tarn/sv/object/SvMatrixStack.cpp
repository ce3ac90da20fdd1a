#include "tarn/sv/object/SvMatrixStack.h"

#include <cstring>
#include <new>

#include "tarn/sv/SvError.h"

SvMatrixStack::SvMatrixStack(int capacity, void* heap) {
    std::memcpy(tag, "BASE", 4);
    if (capacity <= 0)
        return;
    buffer_ = new (std::nothrow) SvMatrix[size_t(capacity)];
    if (!buffer_)
        return;
    heap_ = heap;
    capacity_ = capacity;
    depth_ = 0;
    top_ = buffer_;
    SvMtxIdentity(top_);
}

SvMatrixStack::~SvMatrixStack() {
    delete[] buffer_;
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
