/*
 * Fills, reads, picks and blends the plain settings blocks of the canvas. A block starts from its
 * defaults or from a chunk, whose data is located by one bounds-checked lookup before a field is
 * read. The select functions then hand out the record that applies to an area, and the lerp
 * functions mix two records into a new one. Nothing is kept between calls: everything works on the
 * caller's blocks, and no memory is allocated.
 */
#include "tarn/script/text/BmCanvasData.h"

#include <cmath>
#include <cstring>

#include "tarn/sv/SvBytes.h"
#include "tarn/sv/SvChunk.h"

namespace {

constexpr float kDefaultPosition[4] = {28.5f, -25.0f, 5.0f, 1.0f};

// The payload of a chunk with the tag, inside `size` bytes; null otherwise.
const uint8_t* payload(const SvChunkHeader* chunk, size_t size, const char* tag, uint32_t* length) {
    if (!chunk || size < kSvChunkHeaderSizeV0 || !SvChunkIsTag(chunk, tag) ||
        !SvChunkHeaderSane(chunk))
        return nullptr;
    const uint32_t own = SvChunkOwnDataSize(chunk);
    // The sum is taken in 64 bits because a 32-bit one could wrap: offset 16 with length
    // 0xFFFFFFF8 would come to 8 and pass.
    if (own == 0 || uint64_t(chunk->dataOffset) + own > size)
        return nullptr;
    *length = own;
    return reinterpret_cast<const uint8_t*>(chunk) + chunk->dataOffset;
}

// Copying the bytes allows a float at an address that is not a multiple of four. The caller has to
// check the range first.
float f32(const uint8_t* p, uint32_t at) {
    float v;
    std::memcpy(&v, p + at, 4);
    return v;
}

void copyFloats(float* out, const uint8_t* p, uint32_t at, int n) {
    std::memcpy(out, p + at, size_t(n) * 4);
}

// The fraction is dropped: bytes 16 and 32 at t 0.3 make 20.8, so 20. With t in 0..1 the result
// stays between the two bytes and fits.
uint8_t lerpByte(uint32_t a, uint32_t b, int shift, float t) {
    const float x = float((a >> shift) & 0xFF), y = float((b >> shift) & 0xFF);
    return uint8_t(int(x + (y - x) * t));
}

}  // namespace

void BmCanvasDefaultCanvas(CanvasData* d) {
    // Zeroing clears the use words of the area records, so an area resolves to the default record,
    // and it leaves the overlay frame off.
    std::memset(d, 0, sizeof *d);
    d->version = kBmCanvasDataVersion;
    d->framePower = 0.8f;
    d->frameStep = 4.0f;
    d->filterOn = 1;
    d->filter.power = 0.8f;
    d->filter.level = 2.0f;
    d->filter.blur = 0.175f;
    d->filter.bloomPower = 0.2f;
    d->filter.bloomRate = 0.2f;
    d->filter.bloomBright = 0.55f;
}

void BmCanvasDefaultRender(RenderData* d, const float* lod) {
    std::memset(d, 0, sizeof *d);
    d->version = kBmCanvasDataVersion;
    d->fogOn = 1;
    d->fog.nearDistance = 70.0f;
    d->fog.farDistance = 1120.0f;
    d->fog.colour = 0xffab8d53u;
    LightRecord& l = d->light;
    std::memcpy(l.position, kDefaultPosition, sizeof l.position);
    // The direction is the position scaled to length 1: the length is about 38.24, which gives
    // about (0.745, -0.654, 0.131).
    const float len = std::sqrt(kDefaultPosition[0] * kDefaultPosition[0] +
                                kDefaultPosition[1] * kDefaultPosition[1] +
                                kDefaultPosition[2] * kDefaultPosition[2]);
    for (int i = 0; i < 3; ++i)
        l.direction[i] = kDefaultPosition[i] / len;
    l.direction[3] = 0.0f;
    l.ambient = 0xffa5b7beu;
    l.key = 0xffffffffu;
    l.back = 0xff4c4a49u;
    // Area lights take only the geometry; their three colours and use words stay 0.
    for (LightRecord& a : d->areaLight) {
        std::memcpy(a.position, l.position, sizeof a.position);
        std::memcpy(a.direction, l.direction, sizeof a.direction);
    }
    // A given pointer must lead to nine floats.
    if (lod)
        std::memcpy(d->lod, lod, sizeof d->lod);
}

bool BmCanvasReadCanvas(const SvChunkHeader* chunk, size_t size, CanvasData* out) {
    uint32_t n = 0;
    const uint8_t* p = payload(chunk, size, "TCCP", &n);
    if (!p || n < 4)
        return false;
    const int32_t version = SvLoadI32(p, 0);
    if (version == 2) {
        // Longer data is accepted and its tail ignored. The area use words arrive as stored.
        if (n < sizeof(CanvasData))
            return false;
        std::memcpy(out, p, sizeof(CanvasData));
        return true;
    }
    // The last field read below starts at byte 84, hence the 88 bytes demanded.
    if (version != 1 || n < kBmCanvasV1CanvasSize)
        return false;
    CanvasData d;
    std::memset(&d, 0, sizeof d);
    d.version = kBmCanvasDataVersion;
    d.filterOn = SvLoadI32(p, 16);
    d.frameMode = SvLoadI32(p, 40);
    d.framePower = f32(p, 44);
    d.frameStep = f32(p, 48);
    d.ditherOff = SvLoadI32(p, 60);
    FilterRecord r{};
    r.power = f32(p, 20);
    r.blur = f32(p, 36);
    // Version 1 holds the level as an integer, so it is converted, unlike the neighbouring floats,
    // whose bits are taken directly.
    r.level = float(SvLoadU32(p, 52));
    r.bloomPower = f32(p, 76);
    r.bloomRate = f32(p, 80);
    r.bloomBright = f32(p, 84);
    d.filter = r;
    for (FilterRecord& a : d.areaFilter)
        a = r;  // use words stay 0
    *out = d;
    return true;
}

bool BmCanvasReadRender(const SvChunkHeader* chunk, size_t size, RenderData* out) {
    uint32_t n = 0;
    const uint8_t* p = payload(chunk, size, "TCRP", &n);
    if (!p || n < 4)
        return false;
    const int32_t version = SvLoadI32(p, 0);
    if (version == 2) {
        if (n < sizeof(RenderData))
            return false;
        std::memcpy(out, p, sizeof(RenderData));
        return true;
    }
    if (version != 1 || n < kBmCanvasV1RenderSize)
        return false;
    RenderData d;
    std::memset(&d, 0, sizeof d);
    d.version = kBmCanvasDataVersion;
    LightRecord l{};
    copyFloats(l.direction, p, 16, 4);
    copyFloats(l.position, p, 32, 4);
    // Copied before the colours are read, so area lights get direction and position but keep
    // colours of 0, as in the defaults.
    for (LightRecord& a : d.areaLight)
        a = l;
    l.ambient = SvLoadU32(p, 48);
    l.key = SvLoadU32(p, 52);
    l.back = SvLoadU32(p, 56);
    d.light = l;
    d.fogOn = SvLoadI32(p, 64);
    FogRecord f{};
    f.nearDistance = f32(p, 68);
    f.farDistance = f32(p, 72);
    f.colour = SvLoadU32(p, 76);
    d.fog = f;
    for (FogRecord& a : d.areaFog)
        a = f;
    // Nine floats from byte 80 end at 116, exactly the size checked above.
    copyFloats(d.lod, p, 80, 9);
    *out = d;
    return true;
}

const FilterRecord& BmCanvasSelectFilter(const CanvasData& d, int32_t area) {
    // The range test must come first, as it guards the index. The returned reference points into
    // `d`, so the block has to outlive it.
    if (area >= 0 && area < kBmCanvasAreaCount && (d.areaFilter[area].use & kBmCanvasRecordInUse))
        return d.areaFilter[area];
    return d.filter;
}

const FogRecord& BmCanvasSelectFog(const RenderData& d, int32_t area) {
    if (area >= 0 && area < kBmCanvasAreaCount && (d.areaFog[area].use & kBmCanvasRecordInUse))
        return d.areaFog[area];
    return d.fog;
}

const LightRecord& BmCanvasSelectLight(const RenderData& d, int32_t area) {
    if (area >= 0 && area < kBmCanvasAreaCount && (d.areaLight[area].use & kBmCanvasRecordInUse))
        return d.areaLight[area];
    return d.light;
}

FilterRecord BmCanvasLerpFilter(const FilterRecord& a, const FilterRecord& b, float t) {
    FilterRecord r = b;
    const auto mix = [t](float x, float y) { return x + (y - x) * t; };
    r.power = mix(a.power, b.power);
    r.level = mix(a.level, b.level);
    r.blur = mix(a.blur, b.blur);
    r.bloomPower = mix(a.bloomPower, b.bloomPower);
    r.bloomRate = mix(a.bloomRate, b.bloomRate);
    r.bloomBright = mix(a.bloomBright, b.bloomBright);
    return r;
}

FogRecord BmCanvasLerpFog(const FogRecord& a, const FogRecord& b, float t) {
    FogRecord r = b;
    r.nearDistance = a.nearDistance + (b.nearDistance - a.nearDistance) * t;
    r.farDistance = a.farDistance + (b.farDistance - a.farDistance) * t;
    // Cleared because the loop ORs the four bytes in; alpha, at shift 24, is blended like the
    // others.
    r.colour = 0;
    for (int shift = 0; shift < 32; shift += 8)
        r.colour |= uint32_t(lerpByte(a.colour, b.colour, shift, t)) << shift;
    return r;
}
