#pragma once
// Test and bench support: a built layout image made ready the way a loaded pack makes it,
// in guest memory on the current heap, checked and relocated there.
#include <cstdint>
#include <cstring>

#include "platform/mem/GuestMemory.h"
#include "standard/core/MemoryManager.h"
#include "standard/sys/QlvLayoutImage.h"
#include "tools/stdfixtures/StdFixtures.h"

// The image's first item, or null when the check refuses the image. `block`, when given,
// gets the copy for the caller to free.
inline const uint8_t* LoadQlvImage(const stdfix::Bytes& image, uint8_t** block = nullptr) {
    auto* data = static_cast<uint8_t*>(MemAllocAligned(image.size(), 16));
    std::memcpy(data, image.data(), image.size());
    if (block != nullptr) {
        *block = data;
    }
    const uint32_t base = guest::toGuest(data);
    if (!QlvLayoutCheck(data, static_cast<uint32_t>(image.size()), base)) {
        return nullptr;
    }
    QlvLayoutRelocate(data, static_cast<uint32_t>(image.size()), base);
    uint32_t table;
    std::memcpy(&table, data + stdfix::kQlvItemTableField, 4);
    return static_cast<const uint8_t*>(guest::toHost(table));
}
