#pragma once
// The canvas's two settings blocks and their records: the canvas data (glow filter and overlay
// frame) and the render data (fog, light, level of detail), each a default record and eight area
// records. Blocks come as "TCCP" and "TCRP" chunks (parameter files, map packages) of version 2,
// copied whole, or version 1, converted; a chunk whose data does not hold its version's block is
// refused. Colours are packed 0xAABBGGRR.
#include <cstddef>
#include <cstdint>

struct SvChunkHeader;

constexpr int32_t kBmCanvasAreaCount = 8;
constexpr int32_t kBmCanvasDataVersion = 2;
constexpr uint32_t kBmCanvasRecordInUse = 0x80000000u;

struct FilterRecord {
    uint32_t use;
    uint32_t unused4;
    float power;        // glow strength 0..1
    float level;        // blur radius in pixels 0..16
    float blur;         // persistence of the previous glow 0..1
    float bloomPower;   // blur passes 0..8
    float bloomRate;    // brightness of the downsampled source 0..1
    float bloomBright;  // glow gain 0..1
};
static_assert(sizeof(FilterRecord) == 32);

struct FogRecord {
    uint32_t use;
    uint32_t unused4[3];
    float nearDistance;
    float farDistance;
    uint32_t colour;
    uint32_t unused28;
};
static_assert(sizeof(FogRecord) == 32);

struct LightRecord {
    uint32_t use;
    uint32_t unused4[3];
    float direction[4];
    float position[4];
    uint32_t ambient;
    uint32_t key;
    uint32_t back;
    uint32_t unused60;
};
static_assert(sizeof(LightRecord) == 64);

struct CanvasData {
    int32_t version;
    uint32_t unused4[3];
    int32_t frameMode;  // 0 off, 1 add, otherwise ratio
    float framePower;
    float frameStep;
    uint32_t unused28;
    int32_t filterOn;
    int32_t ditherOff;
    uint32_t unused40[2];
    FilterRecord filter;
    FilterRecord areaFilter[kBmCanvasAreaCount];
    uint8_t unused336[128];
};
static_assert(sizeof(CanvasData) == 464);
static_assert(offsetof(CanvasData, frameMode) == 16 && offsetof(CanvasData, filterOn) == 32 &&
              offsetof(CanvasData, filter) == 48 && offsetof(CanvasData, areaFilter) == 80);

struct RenderData {
    int32_t version;
    uint32_t unused4[3];
    int32_t fogOn;
    uint32_t unused20[3];
    FogRecord fog;
    FogRecord areaFog[kBmCanvasAreaCount];
    LightRecord light;
    LightRecord areaLight[kBmCanvasAreaCount];
    float lod[9];  // map, character, vehicle x three levels
    uint8_t unused932[156];
};
static_assert(sizeof(RenderData) == 1088);
static_assert(offsetof(RenderData, fog) == 32 && offsetof(RenderData, areaFog) == 64 &&
              offsetof(RenderData, light) == 320 && offsetof(RenderData, areaLight) == 384 &&
              offsetof(RenderData, lod) == 896);

// Bytes of the version-1 payloads that the conversion reads.
constexpr uint32_t kBmCanvasV1CanvasSize = 88;
constexpr uint32_t kBmCanvasV1RenderSize = 116;

// The blocks with their defaults (the level-of-detail distances given, or 0).
void BmCanvasDefaultCanvas(CanvasData* data);
void BmCanvasDefaultRender(RenderData* data, const float* lod = nullptr);

// Takes the block of a "TCCP" / "TCRP" chunk of `size` bytes into `out`: true when the tag,
// the version (2 copied, 1 converted) and the data's length fit; otherwise `out` is unchanged.
bool BmCanvasReadCanvas(const SvChunkHeader* chunk, size_t size, CanvasData* out);
bool BmCanvasReadRender(const SvChunkHeader* chunk, size_t size, RenderData* out);

// The record for an area (-1 the default): the area's when it is in use, else the default.
// Areas outside -1..7 give the default (the caller reports them).
const FilterRecord& BmCanvasSelectFilter(const CanvasData& data, int32_t area);
const FogRecord& BmCanvasSelectFog(const RenderData& data, int32_t area);
const LightRecord& BmCanvasSelectLight(const RenderData& data, int32_t area);

// Blends: the use word from `to`, the values linear (fog colours byte by byte, truncated).
FilterRecord BmCanvasLerpFilter(const FilterRecord& from, const FilterRecord& to, float t);
FogRecord BmCanvasLerpFog(const FogRecord& from, const FogRecord& to, float t);
