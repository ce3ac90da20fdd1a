/*
 * Keeps the palettes inside the object itself and hands the 3D library pointers into the two
 * arrays, so the object must outlive its registration, which the destructor withdraws. Each slot
 * has a state byte beside its colours: a setter marks its slot as set, and the resident load locks
 * its slots against later setters. Small slot n has number n in the library and large slot n has
 * number 25 + n, which uploads and binds both use. Partial updates write straight into the arrays
 * after checking the range against the slot and the entry.
 */
#include "standard/ui/PaletteSlots.h"

#include <cstring>

#include "standard/sys/DataPack.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/FileManager.h"
#include "standard/wq/wqPalette.h"
#include "standard/wq/wqTexture.h"

PaletteSlots::PaletteSlots() {
    std::memset(small_, 0, 4);
    std::memset(large_, 0, 4);
    // Zero is kEmpty, which makes GetSmall and GetLarge return null until a slot is set.
    std::memset(smallState_, 0, sizeof smallState_);
    std::memset(largeState_, 0, sizeof largeState_);
}

PaletteSlots::~PaletteSlots() {
    // Another store may have registered its own areas since; the table is cleared only while slot
    // 0 still points here.
    if (wqPaletteSlot(0) == small_) {
        wqPaletteSetTables(nullptr, 0, nullptr, 0);
    }
}

void PaletteSlots::Register() {
    wqPaletteSetTables(small_, kSmallSlots, large_, kLargeSlots);
}

void PaletteSlots::LoadResident() {
    Register();
    FileBase* file = FileGetById(kResidentFile);
    if (file == nullptr || file->GetData() == nullptr || file->GetSize() <= 0) {
        return;
    }
    LoadResidentFrom(file->GetData(), static_cast<uint32_t>(file->GetSize()));
}

// Large slots 0..13 take entries 0..13, small slots 4..11 take entries 15..22 and small slot 12
// takes entry 14. Register runs before the pack is checked, so the areas are in the table even
// when the pack is refused.
void PaletteSlots::LoadResidentFrom(const void* pack, uint32_t size) {
    Register();
    if (pack == nullptr || !DataPack::Check(pack, size)) {
        return;
    }
    // An entry shorter than its own colours is left out.
    const auto entry = [pack](uint32_t n) -> const void* {
        if (n >= DataPack::GetCount(pack)) {
            return nullptr;
        }
        const int32_t bytes = DataPack::GetEntrySize(pack, static_cast<uint16_t>(n));
        const uint8_t* p = DataPack::GetEntry(pack, n);
        return bytes > 0 && IsPaletteEntry(p, static_cast<uint32_t>(bytes)) ? p : nullptr;
    };
    for (int32_t i = 0; i < 14; ++i) {
        SetLargeFromEntry(i, entry(static_cast<uint32_t>(i)));
    }
    for (int32_t i = 4; i < 12; ++i) {
        SetSmallFromEntry(i, entry(static_cast<uint32_t>(i + 11)));
    }
    SetSmallFromEntry(12, entry(14));
    // The lock comes after the uploads because the setters refuse a resident slot. For the same
    // reason a second load leaves these slots as they are.
    for (int32_t i = 0; i < 14; ++i) {
        largeState_[i] = kResident;
    }
    for (int32_t i = 4; i <= 12; ++i) {
        smallState_[i] = kResident;
    }
}

void PaletteSlots::SetSmallFromEntry(int32_t slot, const void* entry) {
    if (slot < 0 || slot >= kSmallSlots || smallState_[slot] == kResident) {
        return;
    }
    if (wqPaletteUpload(slot, entry)) {
        smallState_[slot] = kSet;
    }
}

void PaletteSlots::SetLargeFromEntry(int32_t slot, const void* entry) {
    if (slot < 0 || slot >= kLargeSlots || largeState_[slot] == kResident) {
        return;
    }
    if (wqPaletteUpload(kSmallSlots + slot, entry)) {
        largeState_[slot] = kSet;
    }
}

// `first` indexes the entry and the slot alike: with format 3, first 4 and count 2 copy 8 bytes
// from entry offset 32 to slot offset 16.
void PaletteSlots::SetColours(uint8_t* slot, uint8_t* state, int32_t limit, const void* entry,
                              int32_t first, int32_t count) {
    int32_t format;
    int32_t colours;
    if (*state == kResident || first < 0 || count < 0 || first + count > limit ||
        !wqPaletteChunkInfo(entry, &format, &colours) || first + count > colours) {
        return;
    }
    const int32_t width = format == 3 ? 4 : 2;
    std::memcpy(slot + width * first, static_cast<const uint8_t*>(entry) + 16 + width * first,
                static_cast<size_t>(width * count));
    *state = kSet;
}

void PaletteSlots::SetSmallColours(int32_t slot, const void* entry, int32_t first, int32_t count) {
    if (slot >= 0 && slot < kSmallSlots) {
        SetColours(small_ + 256 * slot, &smallState_[slot], 16, entry, first, count);
    }
}

void PaletteSlots::SetLargeColours(int32_t slot, const void* entry, int32_t first, int32_t count) {
    if (slot >= 0 && slot < kLargeSlots) {
        SetColours(large_ + 1024 * slot, &largeState_[slot], 256, entry, first, count);
    }
}

void PaletteSlots::SetLargeColours15(int32_t slot, const void* entry, int32_t first,
                                     int32_t count) {
    int32_t format;
    int32_t colours;
    if (slot < 0 || slot >= kLargeSlots || largeState_[slot] == kResident || first < 0 ||
        count < 0 || first + count > 256 || !wqPaletteChunkInfo(entry, &format, &colours) ||
        format != 0 || first + count > colours) {
        return;
    }
    uint8_t* out = large_ + 1024 * slot;
    const uint8_t* in = static_cast<const uint8_t*>(entry) + 16;
    for (int32_t i = first; i < first + count; ++i) {
        uint16_t oldColour;
        uint16_t newColour;
        std::memcpy(&oldColour, out + 2 * i, 2);
        std::memcpy(&newColour, in + 2 * i, 2);
        // An old 0x8421 and a new 0x1234 give 0x9234.
        const uint16_t c = static_cast<uint16_t>((newColour & 0x7FFF) | (oldColour & 0x8000));
        std::memcpy(out + 2 * i, &c, 2);
    }
    largeState_[slot] = kSet;
}

void PaletteSlots::SetLargeRange(int32_t slot, const void* entry, int32_t at, int32_t count) {
    int32_t format;
    int32_t colours;
    if (slot < 0 || slot >= kLargeSlots || largeState_[slot] == kResident || at < 0 || count < 0 ||
        at + count > 256 || !wqPaletteChunkInfo(entry, &format, &colours) || count > colours) {
        return;
    }
    const int32_t width = format == 3 ? 4 : 2;
    const uint32_t top = format == 3 ? 0x80000000u : 0x8000u;
    // Only the destination is shifted by `at`: 4-byte colours with at 16 land from byte 64 of the
    // slot, read from the entry's first colour.
    uint8_t* out = large_ + 1024 * slot + width * at;
    const uint8_t* in = static_cast<const uint8_t*>(entry) + 16;
    for (int32_t i = 0; i < count; ++i) {
        // Both start at zero because a 2-byte colour fills just the low half on a little-endian
        // machine, where the 0x8000 mask then finds its top bit.
        uint32_t oldColour = 0;
        uint32_t newColour = 0;
        std::memcpy(&oldColour, out + width * i, static_cast<size_t>(width));
        std::memcpy(&newColour, in + width * i, static_cast<size_t>(width));
        const uint32_t c = (newColour & ~top) | (oldColour & top);
        std::memcpy(out + width * i, &c, static_cast<size_t>(width));
    }
    largeState_[slot] = kSet;
}

const uint8_t* PaletteSlots::GetSmall(int32_t slot) const {
    return slot >= 0 && slot < kSmallSlots && smallState_[slot] != kEmpty ? small_ + 256 * slot
                                                                          : nullptr;
}

const uint8_t* PaletteSlots::GetLarge(int32_t slot) const {
    return slot >= 0 && slot < kLargeSlots && largeState_[slot] != kEmpty ? large_ + 1024 * slot
                                                                          : nullptr;
}

bool PaletteSlots::IsPaletteEntry(const void* entry, uint32_t size) {
    int32_t format;
    int32_t count;
    // The size test stands first so that the 16 bytes ahead of the colours lie inside the buffer.
    // 256 colours of format 3 need 16 + 1024 = 1040 bytes.
    return entry != nullptr && size >= 16 && wqPaletteChunkInfo(entry, &format, &count) &&
           16u + uint32_t(count) * (format == 3 ? 4u : 2u) <= size;
}

void PaletteSlots::BindSmall(WqTexture* texture, int32_t slot) {
    if (slot >= 0 && slot < kSmallSlots) {
        wqTextureSetPalette(texture, nullptr, small_ + 256 * slot, slot);
    }
}

void PaletteSlots::BindLarge(WqTexture* texture, int32_t slot) {
    if (slot >= 0 && slot < kLargeSlots) {
        wqTextureSetPalette(texture, nullptr, large_ + 1024 * slot, kSmallSlots + slot);
    }
}
