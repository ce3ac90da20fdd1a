#pragma once
// Builders of tarn_psp model-layer chunks for tests: models ("HMDL" of "SVMD" levels with their
// "SVMS" mesh structure and "SVMG" geometry), node motions ("HMOT"/"SVMO" with 64-bit channel
// masks, key curves and weight tracks), lights ("HLIT"/"SVLI"), shape targets ("HSHP") and morph
// motions ("HMRP"); every pointer word is listed in a "POF0" table. Own data is padded to 16
// bytes so that the records keep their alignment in a 16-aligned buffer.
// Tool module; it may use tarn/sv and tools/tarnfixtures.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "tools/tarnfixtures/MotionBuilder.h"

namespace tarnfix {

using Id16 = std::array<uint8_t, 16>;
// An identifier whose first 16-bit word is `count` and whose next word is `tag`.
Id16 id16(uint16_t count, uint32_t tag);

struct NodeSpec {
    int parent = -1;  // tree parent; -1 for a root
    uint32_t id = 0;
    float t[3] = {0, 0, 0};
    float r[4] = {0, 0, 0, 1};
    float s[3] = {1, 1, 1};
    uint16_t flags = 0xE000;         // the mesh's node flags
    uint32_t recordFlags = 0;        // word 0 of the node record
    uint16_t counts[3] = {1, 0, 0};  // opaque, alpha-tested, blended primitives
    uint32_t hookValue = 0;
    uint32_t attachKey = 0;
    std::vector<std::array<float, 4>> vectors;
    // Linked palette entries {matrix, source, target} (record bit 31) and the node list
    // (record bit 30); the bits are set with them.
    struct Link {
        std::array<float, 16> matrix;
        int16_t source, target;
    };
    std::vector<Link> links;
    std::vector<int16_t> nodeList;
};

// Material records of the mesh form: a mesh per node drawing its three material lists.
struct LayerSpec {
    uint32_t flags = 0;  // bit 0 texture matrix, 3 environment map, 5 power-of-two scale, 6 dither
    int16_t texture = 0;
    uint16_t scrollSlot = 0;
    uint8_t filter = 0, wrapU = 0, wrapV = 0, scaleExponent = 0;
    int32_t stage = 0;
    std::vector<float> matrix;  // 16 floats with bit 0, else none
};
struct MaterialSpec {
    uint32_t flags = 1;  // bit 0 lit, bit 1 no fog
    uint8_t blendSrc = 0, blendDst = 0, cull = 0, blendOp = 0;
    float a[4] = {1, 1, 1, 1}, b[4] = {0, 0, 0, 1}, c[4] = {0, 0, 0, 1}, d[4] = {0, 0, 0, 1};
    uint32_t id = 0;
    std::vector<LayerSpec> layers;
};
struct PrimSpec {
    uint32_t firstVertex = 0;
    uint16_t vertexCount = 0;
    uint16_t flip = 0;
    uint16_t pairsPerList = 1;
    uint16_t indexCount = 0;  // the reduced path's indexed strip
    uint32_t firstIndex = 0;
    std::vector<std::pair<int16_t, int16_t>> pairs;  // {palette index, bone slot}
};
struct EntrySpec {
    int material = 0;  // index into the level's materials
    std::vector<PrimSpec> prims;
};
struct MeshSpec {
    std::vector<EntrySpec> lists[3];  // draw passes 0-2
};

struct LodSpec {
    std::vector<NodeSpec> nodes;
    std::vector<MaterialSpec> materials;
    std::vector<MeshSpec> meshes;  // mesh i draws with node i
    uint32_t header = 1;           // data type 1, kind code 0
    int16_t level = 0;
    float radius = 10.0f;
    uint32_t declaration = 0x81000100;  // uv, colour, normal, position as floats
    uint32_t stride = 36;
    uint32_t descriptorType = 1;
    Bytes vertices;
    std::vector<uint16_t> indices;
    std::vector<Id16> ids;
};

// One "SVMD" with its "SVMS" and (unless `geometry` is false) its "SVMG".
Chunk svmd(const LodSpec& lod, bool structure = true, bool geometry = true);
// "HMDL" of the levels; `nibble` goes into the flags' low four bits.
Chunk hmdl(const std::vector<LodSpec>& lods, uint32_t nibble = 7, bool structure = true,
           bool geometry = true);

// A lit vertex (u, v, colour, normal, position) as the 36-byte format 0x81000100 lays it out.
void appendLitVertex(Bytes& out, float x, float y, float z, float nx, float ny, float nz,
                     uint32_t colour = 0xFFFFFFFF);

// Gives node `node` of the level a cube of half size h about its origin: the cube as one strip
// of 34 lit vertices (six faces joined by degenerate triangles, listed in the level's indices as
// well for the reduced path), drawn in pass 0 by the node's mesh through a lit, opaque material
// of the colour (0xAABBGGRR as diffuse and ambient colour), untextured or with one layer naming
// `texture`. Meshes before the node's that the level lacks are added empty.
void addCubeMesh(LodSpec& lod, size_t node, float h, uint32_t colour = 0xFFFFFFFF,
                 int16_t texture = -1);
// A model of a root node `rootId` and child nodes of `ids` under it, in order, with no meshes.
LodSpec rootedNodes(uint32_t rootId, const std::vector<uint32_t>& ids);
// A two-bone box: node 0 a cube of half size 1, node 1 its child 1.5 above with a cube of half
// size 0.5; each node's mesh draws its own cube in its colour (with `texture`, see addCubeMesh).
LodSpec twoBoneBox(uint32_t colour0 = 0xFF0000FF, uint32_t colour1 = 0xFF00FF00,
                   int16_t texture = -1);

// One node drawing an unlit square of half size 1 in its XY plane (four lit vertices, a strip)
// through one material whose single layer names texture `texture`; radius 3.
LodSpec meshSquare(int16_t texture = 0);

// A skinned vertex of two weights (w0, w1, u, v, colour, normal, position) as the 44-byte
// format 0x81000002 lays it out.
void appendSkinVertex(Bytes& out, float w0, float w1, float u, float v, float x, float y, float z,
                      float nx, float ny, float nz, uint32_t colour = 0xFFFFFFFF);

struct CurveSpec {
    std::vector<std::pair<float, float>> keys;  // (whole frame, value): written by keyedCurve
};
struct ChannelSpec {
    uint64_t mask = 0;
    std::vector<float> bases;       // one per set bit, from bit 63 down
    std::vector<CurveSpec> curves;  // empty: no curves; else one per set bit (no keys: none)
    uint16_t flags = 0xE000;
};
struct MotionSpec {
    uint32_t flags = 1;
    float value = 0.0f;
    float length = 30.0f;
    float rateA = 1.0f, rateB = 1.0f;
    std::vector<ChannelSpec> channels;
    std::vector<Id16> ids;
    std::vector<uint32_t> weightMasks;       // with flag bit 30
    std::vector<ChannelSpec> weightRecords;  // one per 64 channels
};
Chunk hmot(const MotionSpec& motion);
// A channel animating translation xyz and the rotation quaternion with keys at the frames.
ChannelSpec poseChannel(const std::vector<std::pair<float, std::array<float, 7>>>& keys,
                        uint16_t flags = 0xC000);

// "HLIT" > "SVLI" of an 80-byte light record.
Chunk hlit(uint32_t kind, const std::array<float, 4>& vector, const std::array<float, 4>& ranges,
           const std::array<float, 4>& colourA, const std::array<float, 4>& colourB);

// "HLMT" > "SVLM": the motion header (end frame, channel set) of one channel set over the light
// record's words (bit 63 is word 0).
Chunk hlmt(const ChannelSpec& channel, float end = 30.0f);
// "HMAM" > "SVMA": one channel over an instance's 12 material floats.
Chunk hmam(const ChannelSpec& channel, uint32_t kind = 1, float end = 30.0f);

// "HSHP" > "SVSH" ("SVSS" with the vertex declaration first, "SVSG"); with an identifier the
// "SVSH" carries it as its extra header bytes (flag bit 16).
// `geometry`: the target's vertices (offsets), else 16 zero bytes.
Chunk hshp(uint32_t declaration, const Id16* id = nullptr, const Bytes* geometry = nullptr);
struct MorphChannelSpec {
    std::vector<int32_t> frames;
    std::vector<float> values;
};
// "HMRP" of "SVML" (the shapes and an "SVMH" of the slot identifiers) and "SVMM" > "SVMI"
// (the length, and the base and rate the time runs at, at bytes 12, 16 and 20).
Chunk hmrp(const std::vector<Chunk>& shapes, const std::vector<Id16>& slots, float length,
           const std::vector<MorphChannelSpec>& channels, float base = 0.0f, float rate = 0.0f);

}  // namespace tarnfix
