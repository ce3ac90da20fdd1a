/*
 * Copies one record of a link's package into a small word array and serves typed reads and writes
 * from that copy, where a misaligned or out-of-range offset reads 0 or writes nothing.
 */
#include "tarn/slg/map/SlgMapParamBlock.h"

#include <cstring>

#include "platform/mem/GuestMemory.h"
#include "tarn/sv/layers/QzLink.h"

uint32_t SlgMapParamBlock::Count(const QzLink* link, const char* name) {
    return link && name ? link->GetEntryCount(name) : 0;
}

bool SlgMapParamBlock::Read(const QzLink* link, const char* name, uint32_t index) {
    *this = SlgMapParamBlock();
    const QzPackage* package = link ? link->GetPackage() : nullptr;
    const void* block = package && name ? link->GetLinkedObject(name, index) : nullptr;
    if (!block)
        return false;
    // The block runs at most to the end of the package image.
    const uint32_t at = guest::toGuest(block);
    const uint32_t end = guest::toGuest(package->GetImage()) + package->GetImageSize();
    // Counted in whole words: 10 bytes left before the image's end give 2. When GetData finds
    // nothing the copy is empty, yet still counts as present.
    const uint32_t left = package->GetData(at, 1) ? (end - at) / 4 : 0;
    words_ = left < kMaxWords ? left : kMaxWords;
    if (words_)
        std::memcpy(data_, block, words_ * 4);
    present_ = true;
    return true;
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
    // Low word first. Each half is tested on its own, so at the copy's last word only the high
    // half reads 0.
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
