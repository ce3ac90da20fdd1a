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

// 2D transforms; a point (x, y) maps to (a x + c y + tx, b x + d y + ty). Translation is local
// (moves by the current axes); rotation takes degrees (182.04445 angle units a degree).
void SvAffine2DIdentity(SvAffine2D* m);
void SvAffine2DTranslate(SvAffine2D* m, float x, float y);
void SvAffine2DRotate(SvAffine2D* m, float degrees);
void SvAffine2DScale(SvAffine2D* m, float sx, float sy);
void SvAffine2DDropTranslation(SvAffine2D* m);
void SvAffine2DResetAxes(SvAffine2D* m);  // the 2x2 part to the identity
void SvAffine2DTransformPoint(SvVector2* point, const SvAffine2D* m);

// A node's values (80 bytes): the defaults of the sprite data, then what a motion animates.
struct SvSpriteAnim {
    float tx, ty;
    float rotation;  // degrees
    float sx, sy;
    uint32_t colour;  // ABGR
    float blend;      // cell blend factor, 0 = the first cell only
    int16_t cell, nextCell;
    uint32_t corners[4];  // top-left, bottom-left, top-right, bottom-right
    int32_t values[3];
    int16_t hidden;
    uint16_t spare;
    uint32_t rest[4];
};
static_assert(sizeof(SvSpriteAnim) == 80 && offsetof(SvSpriteAnim, cell) == 28 &&
              offsetof(SvSpriteAnim, corners) == 32 && offsetof(SvSpriteAnim, values) == 48 &&
              offsetof(SvSpriteAnim, hidden) == 60);

// 32-byte node record (the node's part): word 1 its id (stored byte-reversed), word 2 the
// parent index, then its cell table, size and origin.
constexpr uint32_t kSvSpriteNodeDataWords = 8;

struct SvSpriteNodeState {
    SvAffine2D combined, rotation, scale;
    uint32_t colour;
    uint32_t flag;
    guest::GuestPtr<const SvSpriteAnim> anim;
    guest::GuestPtr<const uint32_t> node;
};
static_assert(sizeof(SvSpriteNodeState) == 160);

// Full states keep the combined matrix with its rotation-only and scale-only parts: rotation
// turns combined and rotation, scale scales combined and scale, and dropping one of them gives
// combined the 2x2 part of the other and resets its own.
void SvSpriteStateIdentity(SvSpriteNodeState* state);
void SvSpriteStateRotate(SvSpriteNodeState* state, float degrees);
void SvSpriteStateScale(SvSpriteNodeState* state, float sx, float sy);
void SvSpriteStateDropRotation(SvSpriteNodeState* state);
void SvSpriteStateDropScale(SvSpriteNodeState* state);
void SvSpriteStateDropTranslation(SvSpriteNodeState* state);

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

// A cell: texture entry and its UV rectangle (left u, top v, right u, bottom v).
struct SvSpriteCell {
    uint32_t texture;
    guest::GuestPtr<const float> uv;
};
static_assert(sizeof(SvSpriteCell) == 8);

struct SvSpritePart {
    uint32_t reserved;
    uint32_t id;  // byte-reversed
    uint32_t parent;
    guest::GuestPtr<const SvSpriteCell> cells;
    uint32_t cellCount;
    int16_t width, height;
    int16_t originX, originY;
    uint32_t reserved2;
};
static_assert(sizeof(SvSpritePart) == 32 && offsetof(SvSpritePart, width) == 20);

// A track of one channel: flags (bit 31 loops), key count (0: the constant at +12), the 16-bit
// end frame of every key, and the 16-byte keys.
struct SvSpriteTrack {
    uint32_t flags;
    int32_t keyCount;
    guest::GuestPtr<const uint16_t> ends;
    uint32_t keys;  // address of the keys, or the constant
};
static_assert(sizeof(SvSpriteTrack) == 16);

struct SvSpriteKey {
    uint16_t kind;
    uint16_t start;
    uint32_t a, b, c;  // value, slope or end value, in tangent (by the channel's key form)
};
static_assert(sizeof(SvSpriteKey) == 16);

struct SvSpriteMotion {
    float start, end;
    uint32_t nodeCount;
    uint32_t reserved[3];
    guest::GuestPtr<const uint32_t> masks;        // one word a node
    guest::GuestPtr<const SvSpriteTrack> tracks;  // one run for all nodes, in node order
};
static_assert(sizeof(SvSpriteMotion) == 32 && offsetof(SvSpriteMotion, masks) == 24);

struct SvSpriteScene {
    uint32_t reserved[2];
    uint32_t nodeCount;
    uint32_t reserved2[5];
    guest::GuestPtr<const SvSpritePart> parts;
    guest::GuestPtr<const SvSpriteAnim> values;
    guest::GuestPtr<const int16_t> order;  // draw order, node-count entries
    guest::GuestPtr<uint32_t> flags;
    uint32_t reserved3[2];
    uint32_t motionCount;
    guest::GuestPtr<const SvSpriteMotion> motions;
};
static_assert(sizeof(SvSpriteScene) == 64 && offsetof(SvSpriteScene, parts) == 32 &&
              offsetof(SvSpriteScene, flags) == 44 && offsetof(SvSpriteScene, motions) == 60);

// Own data of "SSPR": the scene table, then the draw settings (flags: bit 0 fixed wrap, bit 1
// fixed blend, bit 3 fixed filter, bit 4 fixed dither; the four fixed values in that order).
// Data of 16 bytes has no draw settings.
struct SvSpriteHeader {
    uint32_t reserved[2];
    uint32_t sceneCount;
    guest::GuestPtr<const SvSpriteScene> scenes;
    uint32_t drawFlags;
    uint32_t wrap, blend, filter, dither;
};
static_assert(sizeof(SvSpriteHeader) == 36);

// Channels of a track mask: bit 31 is channel 0, down to bit 13 for channel 18.
constexpr int kSvSpriteChannels = 19;
int SvSpriteTrackCount(uint32_t mask);

// Seven words: data, chunk, then the batch's starting wrap, blend, filter and dither (the fixed
// values of the data's draw settings, else the defaults 0, 3, 3, 0) and the draw flags.
struct SvSpriteData {
    guest::GuestPtr<uint8_t> data;
    guest::GuestPtr<SvChunkHeader> chunk;
    uint32_t words[5];

    // "HSPR" with a first child "SSPR" whose tables (scenes, nodes, values, draw order, flags,
    // cells, motions, masks, tracks and keys) lie inside the chunk; else code 87 and 0.
    static int Bind(SvSpriteData* record, SvChunkHeader* chunk);
    // The scene record, null outside the data.
    static const SvSpriteScene* GetScene(const uint8_t* data, int scene);
    static const SvSpriteMotion* GetMotion(const uint8_t* data, int scene, int motion);
    static int FindNode(const uint8_t* data, int scene, uint32_t id);
    static int GetMaxNodeCount(const uint8_t* data);
};
static_assert(sizeof(SvSpriteData) == 28);

// Per-instance work (cache) of a sprite: an eight-word header, then (at the next 16-byte
// boundary) the state array, the animation values and the node flags of `capacity` nodes. The
// header records the node count, scene, motion and time last evaluated into it (none: count 0,
// scene and motion -1).
struct SvSpriteNodeWork {
    uint32_t capacity;
    uint32_t count;
    guest::GuestPtr<void> states;
    guest::GuestPtr<SvSpriteAnim> anims;
    guest::GuestPtr<uint32_t> flags;
    int32_t scene;
    int32_t motion;
    float time;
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
