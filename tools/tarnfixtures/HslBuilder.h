#pragma once
// Builder of "GHSL" documents: a tree of named containers with key/value members and ordered
// children, plain values and a shared string table, each number in the fewest bytes that hold
// it (or a width asked for).
// Tool module; it may use tarn/sv.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/tarnfixtures/ChunkBuilder.h"

namespace tarnfix {

// A value: type 0/1 a number, 2 a string (from `text`, or the raw index `number` when
// `rawIndex`), 3 none.
struct HslValueDesc {
    int type = 0;
    int32_t number = 0;
    std::string text;
    bool rawIndex = false;
    int width = 0;  // bytes of the number (0: fewest)
};

struct HslMemberDesc {
    std::string key;
    HslValueDesc value;
};

struct HslNodeDesc {
    enum Kind { kContainer, kValue, kRaw } kind = kContainer;
    std::string name;                    // container
    std::vector<HslMemberDesc> members;  // container
    std::vector<HslNodeDesc> children;   // container
    HslValueDesc value;                  // value
    Bytes raw;                           // raw: these bytes as they are
    bool endBackReference = true;        // the list's end element points back at the container
};

HslNodeDesc hslContainer(std::string name, std::vector<HslMemberDesc> members = {},
                         std::vector<HslNodeDesc> children = {});
HslNodeDesc hslValue(HslValueDesc value);
HslValueDesc hslInt(int32_t v, int width = 0);
HslValueDesc hslText(std::string text);

// Own data of a "GHSL" chunk: string-table offset, the root, then the string table.
Bytes hslData(const HslNodeDesc& root);
Chunk hslChunk(const HslNodeDesc& root);

}  // namespace tarnfix
