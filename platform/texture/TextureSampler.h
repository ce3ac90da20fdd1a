#pragma once
// Texel decoding and sampling for the GE's software rasteriser: every texture format
// (5650, 5551, 4444, 8888, CLUT4/8/16/32, DXT1/3/5), swizzled or linear storage, mip levels,
// nearest and linear filtering, wrap and clamp, and the texture functions; a cache of levels
// decoded to RGBA for the rasteriser's inner loops.
// Module of the host layer; it may use platform/base and platform/mem.
#include <cstdint>
#include <memory>

namespace host {

struct Rgba {
    uint8_t r, g, b, a;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

// Frame buffer and CLUT entry formats (the GE's numbering).
enum class PixelFormat : uint8_t { P5650 = 0, P5551 = 1, P4444 = 2, P8888 = 3 };

// Texture formats (the GE's numbering of the texture format register).
enum class TextureFormat : uint8_t {
    T5650 = 0,
    T5551 = 1,
    T4444 = 2,
    T8888 = 3,
    Clut4 = 4,
    Clut8 = 5,
    Clut16 = 6,
    Clut32 = 7,
    Dxt1 = 8,
    Dxt3 = 9,
    Dxt5 = 10,
};

Rgba decodePixel(PixelFormat format, uint32_t raw);
uint32_t encodePixel(PixelFormat format, Rgba colour);
int bytesPerPixel(PixelFormat format);

struct TextureLevel {
    uint32_t address = 0;      // guest address of the level's texels
    uint32_t bufferWidth = 0;  // in texels
    uint32_t width = 1;        // 1 << log2 width from the size register
    uint32_t height = 1;
};

enum class TextureFilter : uint8_t {
    Nearest = 0,
    Linear = 1,
    NearestMipNearest = 4,
    LinearMipNearest = 5,
    NearestMipLinear = 6,
    LinearMipLinear = 7,
};
enum class TextureWrap : uint8_t { Repeat = 0, Clamp = 1 };
enum class TextureLevelMode : uint8_t { Auto = 0, Constant = 1, Slope = 2 };

struct TextureState {
    TextureFormat format = TextureFormat::T5650;
    bool swizzled = false;
    int maxLevel = 0;  // highest level in use (0..7)
    TextureLevel levels[8];

    // The CLUT as loaded into the GE's CLUT cache (raw entries). When set it must point at the
    // whole 1024-byte cache: indices wrap at 512 16-bit or 256 32-bit entries. Null reads as
    // transparent black.
    const uint8_t* clutCache = nullptr;
    PixelFormat clutFormat = PixelFormat::P8888;
    int clutShift = 0;
    int clutMask = 0xff;
    int clutStart = 0;  // index offset in units of 16 entries

    TextureFilter minFilter = TextureFilter::Nearest;
    TextureFilter magFilter = TextureFilter::Nearest;
    TextureWrap wrapU = TextureWrap::Repeat;
    TextureWrap wrapV = TextureWrap::Repeat;
    TextureLevelMode levelMode = TextureLevelMode::Auto;
    float levelBias = 0.0f;
};

// One texel at integer coordinates inside a level (coordinates already wrapped or clamped).
Rgba fetchTexel(const TextureState& state, int level, int x, int y);

// Samples at normalised coordinates (u, v of 0..1 span the level-0 width and height), with the
// state's filtering, wrapping and level selection; `lod` is the level of detail the rasteriser
// computed (log2 of texels per pixel), used for the Auto and Slope modes.
Rgba sampleTexture(const TextureState& state, float u, float v, float lod);

// ---- Sampling many fragments of one primitive.
//
// `TextureCache` keeps each level decoded to RGBA, keyed by its address, format, swizzling,
// size and buffer width (and, for indexed formats, the CLUT format, shift, mask, start and the
// CLUT's contents). `flush` is the GE's texture flush: every entry is compared with guest
// memory again (by a hash of its texels) before its next use, and re-decoded if it changed.
// The GE calls it on the texture-flush and texture-sync commands and after writing memory
// that may hold texels (block transfers, drawing into a buffer later used as a texture).
class TextureCache {
  public:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    void flush();
    // Drops every entry (frees the memory).
    void clear();

    // The decoded texels of one level of `state`, `width` x `height` of that level row by row;
    // null when the level's texels are not valid guest memory. Valid until the next flush()
    // or clear().
    const Rgba* level(const TextureState& state, int level);

    // Bytes of decoded texels held.
    size_t bytesHeld() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// A texture state resolved through a cache for the fragments of one primitive. `sample` gives
// exactly what sampleTexture gives for the state `prepare` saw, without per-call set-up.
// Valid until the cache's next flush() or clear(); prepare again after any texture register
// changes.
class PreparedTexture {
  public:
    void prepare(const TextureState& state, TextureCache& cache);
    Rgba sample(float u, float v, float lod) const;

  private:
    TextureState state_;
    const Rgba* texels_[8] = {};
    uint32_t width_[8] = {}, height_[8] = {};
    bool valid_ = false;
    bool fixedLevel_ = false;  // level 0 with one filter, whatever the level of detail
    bool fixedLinear_ = false;
};

// Texture functions of the texture-function register.
enum class TextureFunction : uint8_t { Modulate = 0, Decal = 1, Blend = 2, Replace = 3, Add = 4 };

// Combines the interpolated fragment colour with a texel. `useTextureAlpha` is the register's
// RGBA bit (else the fragment's alpha is kept); `doubleColour` is the colour-doubling bit.
Rgba applyTextureFunction(TextureFunction function, Rgba fragment, Rgba texel, Rgba envColour,
                          bool useTextureAlpha, bool doubleColour);

}  // namespace host
