#include "tarn/slg/map/SlgMapParamBlock.h"

#include <cstring>

#include "tarn/sv/layers/QzSceneLink.h"

namespace {

template <class F>
void eachNamed(const QzSceneLink* link, const char* name, F f) {
    const QzPlacementRecord* r = link ? link->GetRecord() : nullptr;
    if (!r || !r->params || !name)
        return;
    for (uint32_t i = 0; i < r->paramCount; ++i)
        if (r->params[i].name && std::strcmp(r->params[i].name, name) == 0)
            if (!f(r->params[i]))
                return;
}

}  // namespace

uint32_t SlgMapParamBlock::Count(const QzSceneLink* link, const char* name) {
    uint32_t n = 0;
    eachNamed(link, name, [&](const QzPlacementParam&) {
        ++n;
        return true;
    });
    return n;
}

bool SlgMapParamBlock::Read(const QzSceneLink* link, const char* name, uint32_t index) {
    *this = SlgMapParamBlock();
    uint32_t n = 0;
    eachNamed(link, name, [&](const QzPlacementParam& p) {
        if (n++ != index)
            return true;
        words_ = p.values ? (p.count < kMaxWords ? p.count : kMaxWords) : 0;
        if (words_)
            std::memcpy(data_, p.values, words_ * 4);
        present_ = true;
        return false;
    });
    return present_;
}

int32_t SlgMapParamBlock::GetInt(uint32_t offset) const {
    return static_cast<int32_t>(word(offset));
}

float SlgMapParamBlock::GetFloat(uint32_t offset) const {
    const uint32_t w = word(offset);
    float f;
    std::memcpy(&f, &w, 4);
    return f;
}

uint64_t SlgMapParamBlock::GetId(uint32_t offset) const {
    return uint64_t(word(offset)) | uint64_t(word(offset + 4)) << 32;
}

void SlgMapParamBlock::SetId(uint32_t offset, uint64_t id) {
    SetInt(offset, static_cast<int32_t>(uint32_t(id)));
    SetInt(offset + 4, static_cast<int32_t>(uint32_t(id >> 32)));
}

void SlgMapParamBlock::SetInt(uint32_t offset, int32_t value) {
    if (offset % 4 == 0 && offset / 4 < words_)
        data_[offset / 4] = static_cast<uint32_t>(value);
}
