#pragma once
// Builders of tarn_psp bound resources: the binding chunk (a chunk whose body is a second chunk
// holding the table; word 3 counts the bound objects) and the model file it names ("QZMF" with
// a "QZMB" listing one "QZMI" per item: five words, the item's name, then its data on a 16-byte
// boundary).
#include <cstdint>
#include <string>
#include <vector>

#include "tools/tarnfixtures/ChunkBuilder.h"

namespace tarnfix {

Chunk bindingChunk(uint32_t boundCount);

struct MmfItem {
    std::string name;  // the entry's file name ("WALL.CCL")
    uint32_t kind;     // resource type
    uint32_t flags = 0;
    Bytes data;
};
Bytes mmfFile(const std::vector<MmfItem>& items);

// Effect data ("FRDA" chunk): one record per effect {parameter, length, kind (1 runs until
// stopped)}.
struct EffectRecord {
    uint32_t parameter;
    float length;
    uint32_t kind = 0;
};
Chunk effectDataChunk(const std::vector<EffectRecord>& effects);

}  // namespace tarnfix
