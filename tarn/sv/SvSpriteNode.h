#pragma once
// 2D sprite node hierarchies: binding of "HSPR" sprite data, node lookup, and the evaluation of
// per-node states (2D affine matrices, colour, flag) that sprite objects draw from.
#include <cstddef>
#include <cstdint>

#include "platform/mem/GuestMemory.h"
#include "tarn/sv/SvMath.h"

struct SvChunkHeader;

// Rows X (a, b, 0, -), Y (c, d, 0, -), T (tx, ty, 1, -).
struct SvAffine2D {
    float m[3][4];
};

struct SvSpriteAnim {
    float tx, ty;
    float rotation;  // degrees
    float sx, sy;
    uint32_t colour;  // ABGR
    uint32_t reserved[9];
    uint32_t flag;  // word 15
    uint32_t reserved2[4];
};
static_assert(sizeof(SvSpriteAnim) == 80 && offsetof(SvSpriteAnim, flag) == 60);

// 80-byte node data entry: word 2 parent index, word 14 bit 0 marks the node.
constexpr uint32_t kSvSpriteNodeDataWords = 20;

struct SvSpriteNodeState {
    SvAffine2D combined, rotation, scale;
    uint32_t colour;
    uint32_t flag;
    guest::GuestPtr<const SvSpriteAnim> anim;
    guest::GuestPtr<const uint32_t> node;
};
static_assert(sizeof(SvSpriteNodeState) == 160);

struct SvSpriteLiteNodeState {
    SvAffine2D combined;
    uint32_t colour;
    uint32_t flag;
    guest::GuestPtr<const SvSpriteAnim> anim;
    guest::GuestPtr<const uint32_t> node;
};
static_assert(sizeof(SvSpriteLiteNodeState) == 64);

constexpr uint32_t kSvSpriteKeepFlag = 1u << 31;
constexpr uint32_t kSvSpriteKeepColour = 1u << 30;
constexpr uint32_t kSvSpriteKeepScale = 1u << 29;
constexpr uint32_t kSvSpriteKeepRotation = 1u << 28;
constexpr uint32_t kSvSpriteKeepTranslation = 1u << 27;
constexpr uint32_t kSvSpriteTranslate = 1u << 7;
constexpr uint32_t kSvSpriteRotate = 1u << 6;
constexpr uint32_t kSvSpriteScale = 1u << 5;
constexpr uint32_t kSvSpriteMarked = 0x400;

// Seven words: data, chunk, then the defaults 0, 3, 3, 0 and a reserved word.
struct SvSpriteData {
    guest::GuestPtr<uint8_t> data;
    guest::GuestPtr<SvChunkHeader> chunk;
    uint32_t words[5];

    // "HSPR" with a first child "SSPR" whose tables lie inside the chunk; else code 87 and 0.
    static int Bind(SvSpriteData* record, SvChunkHeader* chunk);
    static int FindNode(const uint8_t* data, int scene, uint32_t id);
    static int GetMaxNodeCount(const uint8_t* data);
};
static_assert(sizeof(SvSpriteData) == 28);

// Per-instance work of a sprite: an eight-word header, then (at the next 16-byte boundary) the
// state array, the animation values and the node flags of `capacity` nodes.
struct SvSpriteNodeWork {
    uint32_t capacity;
    uint32_t reserved;
    guest::GuestPtr<void> states;
    guest::GuestPtr<SvSpriteAnim> anims;
    guest::GuestPtr<uint32_t> flags;
    int32_t index[2];
    uint32_t reserved2;
};
static_assert(sizeof(SvSpriteNodeWork) == 32);
uint32_t SvSpriteNodeWorkSize(uint32_t capacity, bool lite);
// Lays the work out in a block of SvSpriteNodeWorkSize bytes (guest memory); null without one.
SvSpriteNodeWork* SvSpriteNodeWorkInit(void* block, uint32_t capacity, bool lite);

void SvSpriteEvalNodeStates(SvSpriteNodeState* states, const SvSpriteAnim* anims,
                            const uint32_t* nodeData, const uint32_t* flags, int count,
                            const float* baseColour);
void SvSpriteEvalLiteNodeStates(SvSpriteLiteNodeState* states, const SvSpriteAnim* anims,
                                const uint32_t* nodeData, const uint32_t* flags, int count,
                                const float* baseColour);
void SvSpriteEvalNodeStatesNoRot(SvSpriteNodeState* states, const SvSpriteAnim* anims,
                                 const uint32_t* nodeData, const uint32_t* flags, int count,
                                 const float* baseColour);
void SvSpriteEvalLiteNodeStatesNoRot(SvSpriteLiteNodeState* states, const SvSpriteAnim* anims,
                                     const uint32_t* nodeData, const uint32_t* flags, int count,
                                     const float* baseColour);
void SvSpriteNodeToMtx(SvMatrix* out, const SvSpriteNodeState* state);
void SvSpriteLiteNodeToMtx(SvMatrix* out, const SvSpriteLiteNodeState* state);
