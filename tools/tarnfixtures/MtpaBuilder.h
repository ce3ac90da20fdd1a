#pragma once
// Builder of "MTPA" text tables: records of an id and one text a column, with the column
// kinds, the record offsets and the string area, optionally masked as the game's data is.
// Tool module; it may use tarn/sv and tarn/sv/layers (the masking amount).
#include <cstdint>
#include <string>
#include <vector>

#include "tools/tarnfixtures/ChunkBuilder.h"

namespace tarnfix {

struct MtpaRecord {
    int32_t id = 0;
    std::vector<std::string> texts;  // one a text column
};

struct MtpaDesc {
    uint32_t version = 15;
    bool masked = false;
    uint32_t extraWord0 = 0;         // ORed into word 0 (the diagnostic bit 28, ...)
    std::vector<uint32_t> kinds{1};  // kinds of the text columns (column 0 is the id)
    std::vector<MtpaRecord> records;
    std::vector<uint32_t> recordOrder;  // record offsets: record j at recordOrder[j] (default j)
};

// Own data of an "MTPA" chunk (masked when asked: the string area to the end of the own data).
Bytes mtpaData(const MtpaDesc& desc);
Chunk mtpaChunk(const MtpaDesc& desc);
// Byte offset of the string area in the own data.
uint32_t mtpaStringAreaOffset(const MtpaDesc& desc);

}  // namespace tarnfix
