/*
 * Clears a block and cuts it into equal shares, so slot 2 starts at byte 1248; a null block sets
 * every slot's buffer to null.
 */
#include "tarn/framework/DataSlot.h"

#include <cstring>

static_assert(kDataSlotShareSize * kDataSlotCount == kDataSlotBlockSize);

void DataSlotAssignBlock(DataSlot (&slots)[kDataSlotCount], void* block) {
    auto* bytes = static_cast<uint8_t*>(block);
    if (bytes)
        std::memset(bytes, 0, kDataSlotBlockSize);
    for (int32_t i = 0; i < kDataSlotCount; ++i)
        slots[i].buffer = bytes ? bytes + uint32_t(i) * kDataSlotShareSize : nullptr;
}
