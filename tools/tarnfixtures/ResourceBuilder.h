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

// A texture binding: the inner chunk's own data is the table {spare, entry count, entries},
// then the 16-byte entries {texture count, ids, 0, 0}, then the id lists; its pointer words are
// offsets listed in a "POF0" child.
Chunk textureBindingChunk(const std::vector<std::vector<uint32_t>>& entries);

// A texture file: "HTFF" with one "HTFI" item {id, 0} per texture, holding its "HTEX" chunk.
struct HtfItem {
    uint32_t id;
    Chunk texture;
};
Bytes htfFile(const std::vector<HtfItem>& items);

struct MmfItem {
    std::string name;  // the entry's file name ("WALL.CCL")
    uint32_t kind;     // resource type
    uint32_t flags = 0;
    Bytes data;
};
Bytes mmfFile(const std::vector<MmfItem>& items);

}  // namespace tarnfix
