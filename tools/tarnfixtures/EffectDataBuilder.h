#pragma once
// Writes the node library's data file pairs from readable effect trees: native data ("FRDA":
// effects, entities, elements, layers, nodes and their parameter cells) and resource data
// ("FRRS": graphics chunks by index), each with its "POF0" pointer list, in either byte order
// (a big-endian file swaps its value words; pointer words, chunk headers and the list stay
// little-endian). Tool module; it may use the C++ standard library.
#include <cstdint>
#include <vector>

#include "tools/tarnfixtures/ChunkBuilder.h"

namespace tarnfix {

struct FxCell {
    uint32_t kind = 0;
    uint32_t value = 0;
    std::vector<FxCell> nested;  // kind 4: the nested list
};
FxCell fxFloat(float f);
FxCell fxInt(int32_t v);
FxCell fxList(std::vector<FxCell> cells);

struct FxNode {
    int32_t type = 0;
    uint32_t flags = 0;
    float start = 0.0f;
    float end = -1.0f;
    std::vector<FxCell> cells;
};

struct FxLayer {
    int32_t id = 0;
    uint8_t mode = 0;
    std::vector<FxNode> nodes;
    int32_t nodeIndex = 0;     // mode 2: the kind object's node (or its id, by name)
    uint8_t keepRotation = 0;  // mode 2: keep the node matrix's rotation
    uint8_t byName = 0;        // mode 2: nodeIndex is a node id
};

struct FxElement {
    uint32_t flags = 0;
    int32_t id = 0;
    float lifetimeMin = -1.0f;
    float lifetimeMax = -1.0f;
    float start = 0.0f;
    float interval = 0.0f;
    float duration = -1.0f;
    float chance = 100.0f;
    int32_t count = 1;
    int32_t countRange = -1;
    float nearDistance = -1.0f;
    float farDistance = -1.0f;
    int32_t kind = 5;
    int32_t drawVariant = 0;  // kind 0: the holder's draw (0 plain, 1-3 variants)
    int32_t textureWord = 0;  // the draw's blend byte with flag bit 8
    int32_t attrWord2 = 0;    // the second attribute word with flag bit 12
    uint32_t attrWord = 0;    // ORed into the attribute word
    // A hierarchy child placed at a model node of its parent: the node (or its id, by name),
    // combined with the parent's world matrix unless taken alone.
    uint8_t parentNode = 0;
    uint8_t parentNodeByName = 0;
    uint8_t parentNodeAlone = 0;
    int32_t nodeIndex = 0;
    // With flag 0x200: the element it attaches to (a spawn number in hierarchy mode, else the
    // definition index of a root).
    int32_t attachSpawn = 0;
    // Kind 8: the quad's width, height and angle (16-bit angle units).
    float width = 0.0f;
    float height = 0.0f;
    int32_t angle = 0;
    std::vector<std::vector<int32_t>> lists;  // up to 7 lists of resource indices
    std::vector<FxLayer> layers;
};

struct FxLink {
    uint32_t flags = 0;
    int32_t keepRotation = 0;
    int32_t target = 0;
};

struct FxEntity {
    uint32_t flags = 1;  // bit 0: created at start
    int32_t group = 0;
    float viewRadius = 0.0f;
    float distanceLimit = 0.0f;
    float startDelay = 0.0f;
    float lifetime = -1.0f;
    std::vector<FxLink> links;
    std::vector<FxElement> elements;
    uint8_t attachMode = 0;  // 1 the instance's start object, 2 the entity in attachSlot
    int32_t attachSlot = 0;
    int32_t attachNode = 0;
    uint8_t keepRotation = 0;
    // The blend of its kind-8 quads: with spriteBlend set, blend mode spriteWord.
    uint8_t spriteBlend = 0;
    int32_t spriteWord = 0;
};

struct FxEvent {
    float time = 0.0f;
    int32_t a = 0;
    int32_t b = 0;
};

struct FxEffect {
    uint32_t number = 0;
    uint32_t flags = 0;
    float timeUnit = 1.0f;
    float viewRadius = 0.0f;
    float distanceLimit = 0.0f;
    float startDelay = 0.0f;
    float endTime = -1.0f;
    std::vector<FxEvent> events;
    std::vector<FxEntity> entities;
};

struct FxResource {
    uint32_t id = 0;
    Bytes chunk;  // empty: no chunk
};

constexpr uint32_t kFxVersion = 2007061801u;

Bytes buildNativeData(const std::vector<FxEffect>& effects, bool bigEndian = false,
                      uint32_t version = kFxVersion);
Bytes buildResourceData(const std::vector<FxResource>& resources, bool bigEndian = false);

}  // namespace tarnfix
