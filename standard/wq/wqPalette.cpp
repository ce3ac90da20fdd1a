/*
 * Keeps a table of two adjoining slot ranges and copies palette chunk colours into them. Slot
 * numbers run through the 256-byte range first and carry on into the 1024-byte one, so lookups and
 * uploads find nothing until wqPaletteSetTables has registered memory. The table holds bare
 * pointers, so the areas have to outlive their use here. wqTextureSetPalette works on a texture
 * record and does not touch the table.
 */
#include "standard/wq/wqPalette.h"

#include <cstring>

#include "platform/mem/GuestMemory.h"
#include "standard/wq/wqTexture.h"

namespace {

constexpr int32_t kMaxPalettes = 128;

struct Table {
    uint8_t* small = nullptr;
    int32_t smallCount = 0;
    uint8_t* large = nullptr;
    int32_t largeCount = 0;
};
Table gTable;

}  // namespace

bool wqPaletteChunkInfo(const void* chunk, int32_t* format, int32_t* count) {
    const uint8_t* p = static_cast<const uint8_t*>(chunk);
    if (p == nullptr || std::memcmp(p, "UVPL", 4) != 0) {
        return false;
    }
    uint16_t n;
    std::memcpy(&n, p + 12, 2);
    *format = p[4];
    *count = n;
    return true;
}

bool wqPaletteSetTables(uint8_t* small, int32_t smallCount, uint8_t* large, int32_t largeCount) {
    if (smallCount < 0 || largeCount < 0 || smallCount + largeCount > kMaxPalettes) {
        return false;
    }
    gTable = {small, smallCount, large, largeCount};
    return true;
}

uint8_t* wqPaletteSlot(int32_t n) {
    if (n >= 0 && n < gTable.smallCount && gTable.small != nullptr) {
        return gTable.small + 256 * n;
    }
    // Rebase into the second range: with smallCount 16, slot 18 becomes large slot 2, at byte
    // 2048.
    n -= gTable.smallCount;
    if (n >= 0 && n < gTable.largeCount && gTable.large != nullptr) {
        return gTable.large + 1024 * n;
    }
    return nullptr;
}

bool wqPaletteUpload(int32_t n, const void* chunk) {
    uint8_t* slot = wqPaletteSlot(n);
    int32_t format;
    int32_t count;
    if (slot == nullptr || !wqPaletteChunkInfo(chunk, &format, &count)) {
        return false;
    }
    const int32_t capacity = n < gTable.smallCount ? 256 : 1024;
    // A 256-colour chunk of format 3 needs 1024 bytes, which just fills a large slot; a small slot
    // keeps its first 64 colours.
    int32_t bytes = count * (format == 3 ? 4 : 2);
    if (bytes > capacity) {
        bytes = capacity;
    }
    std::memcpy(slot, static_cast<const uint8_t*>(chunk) + 16, static_cast<size_t>(bytes));
    return true;
}

void wqTextureSetPalette(WqTexture* texture, const void* pixels, const void* palette,
                         int32_t slot) {
    if (texture == nullptr || palette == nullptr) {
        return;
    }
    if (pixels != nullptr) {
        wqSetTextureImage(texture, pixels, palette, slot);
    }
    texture->palette = guest::toGuest(palette);
    texture->clutSlot = slot;
    wqBuildTextureList(texture, slot);
}
