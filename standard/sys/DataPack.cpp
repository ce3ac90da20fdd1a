/*
 * Reads a pack in place by computing positions from its header words: entry count at byte 0, data
 * size at 4, alignment at 8, flags at 12. An inline pack holds its offsets from byte 16, then the
 * optional names, then the aligned data; the table form reaches offsets and names through guest
 * pointers at bytes 16 and 24. Check walks an inline pack against its byte size, and the readers
 * then use the stored lengths and offsets without testing them again. Lookups by name first find
 * an index and then address the entry by it.
 */
#include "standard/sys/DataPack.h"

#include <cstring>

#include "platform/mem/GuestMemory.h"

#include "standard/core/ByteOrder.h"

namespace {

bool Inline(const void* pack) {
    return (LeU32(pack, 12) & DataPack::kFlagInlineOffsets) != 0;
}

bool HasNames(const void* pack) {
    return (LeU32(pack, 12) & DataPack::kFlagNames) != 0;
}

uint64_t AlignUp(uint64_t value, uint32_t alignment) {
    if (alignment == 0) {
        return value;
    }
    // Integer division rounds up for alignments that are not powers of two as well: 52 with
    // alignment 16 gives 67 / 16 * 16 = 64.
    return (value + alignment - 1) / alignment * alignment;
}

// Stored name of entry i of an inline pack: the length byte's address.
const uint8_t* InlineName(const void* pack, uint32_t i) {
    uint32_t n = LeU32(pack, 0);
    const uint8_t* p = static_cast<const uint8_t*>(pack) + 16 + 4ull * n + 4;
    for (uint32_t k = 0; k < i; ++k) {
        p += 1 + *p;
    }
    return p;
}

}  // namespace

// The table form is refused because its tables lie behind pointers, which the byte size cannot
// bound.
bool DataPack::Check(const void* pack, uint32_t size) {
    if (pack == nullptr || size < 16 || !Inline(pack)) {
        return false;
    }
    uint64_t n = LeU32(pack, 0);
    // Entries are addressed by 16-bit indices.
    if (n > 0x10000) {
        return false;
    }
    uint64_t end = 16 + 4 * n;
    if (end > size) {
        return false;
    }
    if (HasNames(pack)) {
        if (end + 4 > size) {
            return false;
        }
        uint64_t s = LeU32(pack, static_cast<uint32_t>(end));
        uint64_t names = end + 4;
        // Summed in 64 bits, so a huge stored size cannot wrap round and pass.
        if (names + s > size) {
            return false;
        }
        const uint8_t* base = static_cast<const uint8_t*>(pack);
        uint64_t p = 0;
        for (uint64_t i = 0; i < n; ++i) {
            // The length byte must itself lie inside the name table before it is read to find
            // where the name ends.
            if (p >= s || p + 1 + base[names + p] > s) {
                return false;
            }
            p += 1 + base[names + p];
        }
        end = names + s;
    }
    uint64_t start = AlignUp(end, LeU32(pack, 8));
    uint64_t dataSize = LeU32(pack, 4);
    // Testing start first keeps size - start from wrapping.
    if (start > size || dataSize > size - start) {
        return false;
    }
    uint32_t previous = 0;
    for (uint64_t i = 0; i < n; ++i) {
        uint32_t off = LeU32(pack, static_cast<uint32_t>(16 + 4 * i));
        // Equal neighbours are allowed and mean an empty entry; a falling offset would make
        // GetEntrySize negative.
        if (off < previous || off > dataSize) {
            return false;
        }
        previous = off;
    }
    return true;
}

uint32_t DataPack::GetCount(const void* pack) {
    return LeU32(pack, 0);
}

uint32_t DataPack::GetDataSize(const void* pack) {
    return LeU32(pack, 4);
}

int32_t DataPack::GetEntryOffset(const void* pack, uint16_t i) {
    if (Inline(pack)) {
        return static_cast<int32_t>(LeU32(pack, 16 + 4u * i));
    }
    const void* table = guest::toHost(LeU32(pack, 16));
    return static_cast<int32_t>(LeU32(table, 4u * i));
}

int32_t DataPack::GetEntrySize(const void* pack, uint16_t i) {
    uint32_t n = GetCount(pack);
    int32_t off = GetEntryOffset(pack, i);
    // The last entry has no successor, so the data size closes it: offsets 0 and 40 with data size
    // 100 give sizes 40 and 60.
    if (static_cast<uint32_t>(i) + 1 >= n) {
        return static_cast<int32_t>(GetDataSize(pack)) - off;
    }
    return GetEntryOffset(pack, static_cast<uint16_t>(i + 1)) - off;
}

uint32_t DataPack::GetDataStartOffset(const void* pack) {
    if (!Inline(pack)) {
        return 28;
    }
    uint32_t n = GetCount(pack);
    uint64_t end = 16 + 4ull * n;
    // Three entries end the offsets at byte 28; with 10 bytes of names the end is 28 + 4 + 10 =
    // 42, and alignment 32 puts the data at 64.
    if (HasNames(pack)) {
        end += 4 + LeU32(pack, static_cast<uint32_t>(end));
    }
    return static_cast<uint32_t>(AlignUp(end, LeU32(pack, 8)));
}

const uint8_t* DataPack::GetDataStart(const void* pack) {
    return static_cast<const uint8_t*>(pack) + GetDataStartOffset(pack);
}

const uint8_t* DataPack::GetEntryAt(const void* pack, const void* dataStart, uint16_t i) {
    return static_cast<const uint8_t*>(dataStart) + GetEntryOffset(pack, i);
}

const uint8_t* DataPack::GetEntry(const void* pack, uint32_t i) {
    return GetEntryAt(pack, GetDataStart(pack), static_cast<uint16_t>(i));
}

int32_t DataPack::FindNamedIndex(const void* pack, const char* name) {
    if (!HasNames(pack) || name == nullptr) {
        return -1;
    }
    uint32_t n = GetCount(pack);
    if (Inline(pack)) {
        const uint8_t* p = InlineName(pack, 0);
        for (uint32_t i = 0; i < n; ++i) {
            uint32_t len = *p;
            uint32_t k = 0;
            // The comparison ends at the stored length, so a stored "menu" matches the asked name
            // "menu_01"; where several stored names fit, the earliest entry wins.
            while (k < len && name[k] != 0 && static_cast<uint8_t>(name[k]) == p[1 + k]) {
                ++k;
            }
            if (k == len) {
                return static_cast<int32_t>(i);
            }
            p += 1 + len;
        }
        return -1;
    }
    const void* names = guest::toHost(LeU32(pack, 24));
    for (uint32_t i = 0; i < n; ++i) {
        const char* s = static_cast<const char*>(guest::toHost(LeU32(names, 4 * i)));
        if (s != nullptr && std::strcmp(s, name) == 0) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

uint32_t DataPack::FindIndexByName(const void* pack, const char* name) {
    int32_t i = FindNamedIndex(pack, name);
    // A miss turns into entry 0, so GetEntryByName answers an unknown name with the first entry.
    // Callers that must notice a miss need FindExactIndex.
    return i < 0 ? 0 : static_cast<uint32_t>(i);
}

int32_t DataPack::FindExactIndex(const void* pack, const char* name) {
    if (!HasNames(pack) || name == nullptr) {
        return -1;
    }
    uint32_t n = GetCount(pack);
    size_t want = std::strlen(name);
    if (Inline(pack)) {
        const uint8_t* p = InlineName(pack, 0);
        for (uint32_t i = 0; i < n; ++i) {
            // Equal lengths are required first, which also keeps memcmp inside the stored name.
            if (*p == want && std::memcmp(p + 1, name, want) == 0) {
                return static_cast<int32_t>(i);
            }
            p += 1 + *p;
        }
        return -1;
    }
    const void* names = guest::toHost(LeU32(pack, 24));
    for (uint32_t i = 0; i < n; ++i) {
        const char* s = static_cast<const char*>(guest::toHost(LeU32(names, 4 * i)));
        if (s != nullptr && std::strcmp(s, name) == 0) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

const uint8_t* DataPack::GetEntryByName(const void* pack, const char* name) {
    return GetEntryAt(pack, GetDataStart(pack), static_cast<uint16_t>(FindIndexByName(pack, name)));
}
