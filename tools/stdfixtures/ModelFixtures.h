#pragma once
// Builder of the 3D library's "WUIF" model and motion file images from readable chunk lists.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/stdfixtures/StdFixtures.h"

namespace stdfix {

struct ModelChunk {
    std::string magic;  // four characters
    Bytes body;         // the chunk's records, after its root word
    uint32_t root = 0;  // offset of the root record inside `body`
    // Offsets inside `body` of pointer words; each holds an offset inside `body` (0 stays 0)
    // and is written as a region offset and listed in the relocation table.
    std::vector<uint32_t> pointers;
};

struct ModelImageDesc {
    std::vector<ModelChunk> chunks;
    int32_t chunkCount = -1;  // -1: the number of chunks
};

// Header (24 bytes, padded to 32), chunk region, relocation table.
Bytes modelImage(const ModelImageDesc& desc);
// Region offset of the body of chunk `index` of an image built from `desc`.
uint32_t modelChunkBodyOffset(const ModelImageDesc& desc, size_t index);

// A texture file: optional "GBIX" (two words) and skipped chunks, then "UVRT" with `imageBytes`
// of image data, byte i = (i * 7 + seed) & 0xFF unless `pixels` is given.
struct TextureFileDesc {
    uint16_t format = 0x8003;
    uint16_t width = 8, height = 8;
    uint32_t imageBytes = 256;
    bool gbix = true;
    uint32_t globalIndex[2] = {0x11, 0x22};
    std::vector<std::string> before;  // magics of 4-byte chunks placed before "UVRT"
    Bytes pixels;
    uint8_t seed = 0;
};
Bytes textureFile(const TextureFileDesc& desc);
// Pixels in the GE's swizzled order: blocks of 16 bytes by 8 rows, each block's rows
// contiguous, blocks left to right then down. `rowBytes` a multiple of 16, `rows` of 8.
Bytes swizzled(const Bytes& linear, uint32_t rowBytes, uint32_t rows);
// A "UVPL" palette chunk of `count` entries in colour format `format`.
Bytes paletteChunk(uint8_t format, uint16_t count, uint8_t seed = 0);

// A "WUOB" object: materials of one or two layers, vertex lists (plain, indexed or streamed),
// subobjects of meshes, and for tree objects a node tree of mesh groups. Material colour and
// texture-state lists are valid GE sub-lists ending in a return.
struct ModelMaterialDesc {
    bool dual = false;  // two texture layers
    uint32_t secondLayerFlags = 0;
    int32_t secondTextureIndex = 1;
    uint32_t flags = 0x20000;
    uint32_t layerFlags = 0;
    uint32_t ambient = 0x202020, diffuse = 0xC0C0C0, specular = 0, alpha = 0xFF;
    int32_t textureIndex = 0;
    float alphaFactor = 1.0f;
    bool animated = false;
};
struct ModelVertexListDesc {
    uint32_t type = 1;
    uint32_t flags = 0;
    uint32_t vertexType = 0;
    uint16_t stride = 0;
    // Component sizes in bytes: weights, texture, colour, normal, position.
    uint8_t sizes[5] = {0, 0, 0, 0, 0};
    std::vector<uint16_t> strips;
    Bytes vertices;
    float scale[3] = {1, 1, 1};
    std::vector<uint32_t> palette;  // bone node indices of a skinned list
    uint32_t secondOffset = 0;      // vertex offset of the second layer (indexed lists)
    std::vector<uint16_t> indices;  // indexed types: the 16-bit indices of all strips
    // Streamed lists (type 0x10000): four attribute slots and the index groups.
    struct Slot {
        uint32_t type = 0;
        uint32_t count = 0;
        Bytes elements;
    };
    Slot slots[4];
    uint32_t streamMask = 0;
    uint32_t attributeCount = 0;
    uint32_t stripsType = 0x20000;
};
struct ModelMeshDesc {
    uint32_t node = 0, matrix = 0, material = 0, vertexList = 0;
    uint32_t flags = 0;  // the record's first word
};
struct ModelTreeMeshDesc {
    uint32_t flags = 0x100;
    uint32_t matrix = 0, vertexList = 0;
};
struct ModelMeshGroupDesc {
    uint32_t flags = 0x101;
    uint32_t material = 0;
    std::vector<ModelTreeMeshDesc> meshes;
};
struct ModelTreeNodeDesc {
    uint32_t flags = 0x80000002u;
    int16_t index = 0;
    uint32_t passMask = 0x101;
    int32_t child = -1, sibling = -1;  // node list indices
    std::vector<ModelMeshGroupDesc> groups;
    // A node of a posable skeleton also gets its palette slot, parent, rest translation, rest
    // angles (x, y, z; 65536 a turn), scale 1 and an identity offset matrix.
    bool posable = false;
    int16_t paletteSlot = -1;
    int32_t parent = -1;
    float translation[3] = {0, 0, 0};
    int32_t angles[3] = {0, 0, 0};
};
struct ModelSubObjectDesc {
    uint32_t flags = 0x101;  // pass 1, rigid
    std::vector<ModelMeshDesc> meshes;
};
// A node of the index-form skeleton of a plain object (144-byte records): links follow from
// the parents, children in index order; rest angles 0, scale 1.
struct ModelBoneDesc {
    uint32_t flags = 0;
    int16_t paletteSlot = -1;
    int16_t parent = -1;
    float translation[3] = {0, 0, 0};
    float offset[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // column-major
    // The node's bounding box: its centre and half extents (none while a half is 0).
    float boundCentre[3] = {0, 0, 0};
    float boxHalf[3] = {0, 0, 0};
};
struct ModelObjectDesc {
    uint32_t objectFlags = 1;
    uint32_t paletteCount = 1;
    std::vector<ModelMaterialDesc> materials;
    std::vector<ModelVertexListDesc> vertexLists;
    std::vector<ModelSubObjectDesc> subobjects;
    // Node list; node 0 is the root of a tree object. Nodes use the object's tables.
    std::vector<ModelTreeNodeDesc> nodes;
    // Plain objects: the node list holds these records (the object doubles as their node set).
    std::vector<ModelBoneDesc> bones;
    // The node set's bounding sphere, in the space node 0's matrix times its offset maps from
    // (none while the radius is 0).
    float boundCentre[3] = {0, 0, 0};
    float boundRadius = 0;
};
ModelChunk modelObjectChunk(const ModelObjectDesc& desc);
// A plain object of `n` unit-high quads side by side along x (each 2 * `halfWidth` wide, a gap
// between), quad i with material i taking texture i of the bound table: one strip of four
// vertices each, texture coordinates 0-1, normal +z, float positions; unlit, one subobject.
ModelObjectDesc texturedQuadsObject(int n, float halfWidth);

// A "WUMO" motion: the motion record, its tracks (sorted by the caller), then each track's
// keys. Key bytes are written as given; `keyCount` -1 takes the count from the bytes and
// `keyStride`.
struct MotionTrackDesc {
    uint32_t kind = 0;
    uint32_t keyType = 0;  // key type and time mode
    int32_t target = 0;
    float first = -100000.0f, last = 100000.0f;
    float loopStart = 0.0f, loopEnd = 10.0f;
    int32_t keyCount = -1;
    uint32_t keyStride = 8;
    Bytes keys;
};
struct MotionDesc {
    uint32_t flags = 0x1 | 0x20000;
    float start = 0.0f, end = 10.0f;
    int32_t trackCount = -1;  // -1: the number of tracks
    std::vector<MotionTrackDesc> tracks;
    std::string magic = "WUMO";
};
ModelChunk motionChunk(const MotionDesc& desc);
// Key builders (little-endian records).
void appendF32(Bytes& b, float v);
void appendI16(Bytes& b, int16_t v);

}  // namespace stdfix
