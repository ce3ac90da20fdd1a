/*
 * Checks once, in the constructor, that the counted records fit the body, so the getters only have
 * to test the index. The body is not copied and must outlive the object.
 */
#include "tarn/ferrolin/FrEffectData.h"

#include <cmath>
#include <cstring>

#include "tarn/ferrolin/FrAlloc.h"
#include "tarn/sv/SvBytes.h"

namespace {}  // namespace

void* FrEffectData::operator new(size_t size) noexcept {
    return FrAlloc(static_cast<uint32_t>(size));
}

void FrEffectData::operator delete(void* p) noexcept {
    FrFree(p);
}

FrEffectData::FrEffectData(const uint8_t* body, uint32_t size) {
    if (!body || size < 4)
        return;
    const uint32_t count = SvLoadU32(body);
    // Dividing the space left avoids overflow: a 36-byte body leaves 32, room for 2 records, so a
    // count of 3 is refused.
    if (count > (size - 4) / 16)
        return;
    records_ = body + 4;
    count_ = static_cast<int32_t>(count);
}

uint32_t FrEffectData::GetParameter(int32_t i) const {
    return (i >= 0 && i < count_) ? SvLoadU32(record(i)) : 0;
}

float FrEffectData::GetLength(int32_t i) const {
    if (i < 0 || i >= count_)
        return 0.0f;
    float v;
    std::memcpy(&v, record(i) + 4, 4);
    // NaN and infinity read as 0, like an index out of range.
    return std::isfinite(v) ? v : 0.0f;
}

int32_t FrEffectData::GetKind(int32_t i) const {
    return (i >= 0 && i < count_) ? static_cast<int32_t>(SvLoadU32(record(i) + 8)) : 0;
}

int32_t FrEffectData::FindParameter(uint32_t parameter) const {
    for (int32_t i = 0; i < count_; ++i)
        if (GetParameter(i) == parameter)
            return i;
    return -1;
}
