#include "standard/ui/QlvPart.h"

#include <cstring>

namespace {

template <class T>
T Read(const uint8_t* p, uint32_t offset) {
    T v;
    std::memcpy(&v, p + offset, sizeof v);
    return v;
}

}  // namespace

void QlvPart::Setup(const uint8_t* record, const uint8_t* picture) {
    id_ = Read<int32_t>(record, 4);
    number_ = Read<int16_t>(record, 8);
    baseX_ = Read<float>(record, 16);
    baseY_ = Read<float>(record, 20);
    hidden_ = record[37] != 0;
    colour_ = Read<uint32_t>(record, 40);
    if (picture != nullptr) {
        width_ = Read<int16_t>(picture, 0);
        height_ = Read<int16_t>(picture, 2);
    }
}

void QlvPart::Place(float parentX, float parentY) {
    if (!placed_) {
        x_ = parentX + baseX_;
        y_ = parentY + baseY_;
    }
}

void QlvPart::SetPosition(float x, float y) {
    x_ = x;
    y_ = y;
    placed_ = true;
}

void QlvPart::GetPosition(float* x, float* y) const {
    *x = x_;
    *y = y_;
}

WqMatrix QlvPart::GetTransform() const {
    WqMatrix m;
    wqMatIdentity(&m);
    m.m[12] = x_;
    m.m[13] = y_;
    return m;
}

uint32_t QlvPart::GetTextColor() const {
    // 0xAARRGGBB in the record.
    const uint32_t a = colour_ >> 24 & 0xff;
    const uint32_t r = colour_ >> 16 & 0xff;
    const uint32_t g = colour_ >> 8 & 0xff;
    const uint32_t b = colour_ & 0xff;
    return a << 24 | b << 16 | g << 8 | r;
}
