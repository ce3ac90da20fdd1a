#pragma once
// DataPack: the container of the packed data files (archives, menu resource packs, season
// data): a header with the entry count, the data size, the alignment and flags, an entry
// offset table (inline, or through a pointer in the table form built in memory), an optional
// name table and the entry data. Readers of packs that come from files check the pack against
// its byte size first (`DataPack::Check`); the other readers trust the pack as the game does
// for its compiled-in directories.
// Module of the system services; it may use platform/mem.
#include <cstdint>

class DataPack {
  public:
    static constexpr uint32_t kFlagInlineOffsets = 0x1;
    static constexpr uint32_t kFlagNames = 0x2;

    // True when the inline pack of `size` bytes has a whole header, offset table and name
    // table, its data start and data size lie inside it, and its offsets rise and stay within
    // the data size. Only such packs may be read with the readers below.
    static bool Check(const void* pack, uint32_t size);

    static uint32_t GetCount(const void* pack);
    static uint32_t GetDataSize(const void* pack);
    // Offset of entry i from the data start.
    static int32_t GetEntryOffset(const void* pack, uint16_t i);
    // Next entry's offset minus this one's; the last entry runs to the data size.
    static int32_t GetEntrySize(const void* pack, uint16_t i);
    // Byte offset of the data start from the pack start.
    static uint32_t GetDataStartOffset(const void* pack);
    static const uint8_t* GetDataStart(const void* pack);
    static const uint8_t* GetEntryAt(const void* pack, const void* dataStart, uint16_t i);
    static const uint8_t* GetEntry(const void* pack, uint32_t i);
    // Index of the first entry whose name the given name starts with (inline names) or equals;
    // -1 without a name table or when nothing matches.
    static int32_t FindNamedIndex(const void* pack, const char* name);
    // 0 without a name table or when nothing matches.
    static uint32_t FindIndexByName(const void* pack, const char* name);
    static const uint8_t* GetEntryByName(const void* pack, const char* name);
    static const uint8_t* FindByName(const void* pack, const char* name) {
        return GetEntryByName(pack, name);
    }
    // Index of the named entry, or -1 when the pack has no name table or no such entry.
    static int32_t FindExactIndex(const void* pack, const char* name);
};
