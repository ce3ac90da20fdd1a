/*
 * Compares each index or count with what the pack data declares or holds, and answers a request
 * that fails with null, -1 or a cut count.
 */
#include "standard/gmsc/gmsc_pack.h"

#include <cstdio>

#include "standard/core/ByteOrder.h"
#include "standard/sys/DataPack.h"

const uint8_t* GmscPackEntry(const uint8_t* pack, uint32_t i, uint32_t* size) {
    *size = 0;
    if (pack == nullptr || i >= DataPack::GetCount(pack)) {
        return nullptr;
    }
    // A negative entry size is reported as 0 while the pointer from GetEntry is still handed back.
    const int32_t n = DataPack::GetEntrySize(pack, static_cast<uint16_t>(i));
    *size = n > 0 ? static_cast<uint32_t>(n) : 0;
    return DataPack::GetEntry(pack, i);
}

int64_t GmscArchiveMemberSize(const void* directory, uint32_t size, int64_t member) {
    if (directory == nullptr || size < 16 ||
        (LeU32(directory, 12) & DataPack::kFlagInlineOffsets) == 0) {
        return -1;
    }
    const uint32_t count = LeU32(directory, 0);
    if (member < 0 || member >= count || 16 + 4 * static_cast<uint64_t>(count) > size) {
        return -1;
    }
    const auto i = static_cast<uint32_t>(member);
    const uint32_t from = LeU32(directory, 16 + 4 * i);
    // A member ends where the next one begins, and the last ends at the value in bytes 4-7:
    // offsets 64 and 100 with end 160 give sizes 36 and 60.
    const uint32_t to = i + 1 < count ? LeU32(directory, 16 + 4 * (i + 1)) : LeU32(directory, 4);
    return to >= from ? static_cast<int64_t>(to - from) : -1;
}

int32_t GmscOverrideCount(const uint8_t* list, uint32_t size) {
    static bool said = false;
    if (list == nullptr || size < 4) {
        return 0;
    }
    const int32_t count = LeI32(list);
    // Ten bytes leave room for (10 - 4) / 2 = 3 entries, so a count of 5 is cut to 3.
    const auto fit = static_cast<int32_t>((size - 4) / 2);
    if (count < 0 || count > fit) {
        GmscSayOnce(&said, "match scenes: an override list runs past its pack; cut");
        return count < 0 ? 0 : fit;
    }
    return count;
}

void GmscSayOnce(bool* said, const char* text) {
    if (!*said) {
        *said = true;
        std::fprintf(stderr, "%s\n", text);
    }
}
