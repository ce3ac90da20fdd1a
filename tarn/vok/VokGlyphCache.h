#pragma once
// The glyph sprites of a text drawing kept in vertex buffers while the text stays settled: per
// font slot one buffer of single-byte and one of double-byte glyphs, with their counts and
// glyph textures. Text boxes and text parts hold one each.
#include <cstdint>

class SvTextureSurface;
class SvVertexBuffer;
struct SvMatrix;
struct VokGlyphArrays;

class VokGlyphCache {
  public:
    VokGlyphCache() = default;
    VokGlyphCache(const VokGlyphCache&) = delete;
    VokGlyphCache& operator=(const VokGlyphCache&) = delete;

    // True when a slot holds a buffer.
    bool HasCachedGlyphs() const;
    // Adds every kept buffer to the batch, each with its texture.
    void DrawCachedGlyphs(const SvMatrix* m) const;
    // Keeps slot s's sprites as built into `a` (buffers the slot held before go).
    void CacheGlyphs(int s, const VokGlyphArrays& a);
    void ReleaseCachedGlyphs();

    SvVertexBuffer* cachedSingle[8] = {};
    SvVertexBuffer* cachedDouble[8] = {};
    int32_t cachedSingleCount[8] = {};
    int32_t cachedDoubleCount[8] = {};
    SvTextureSurface* cachedSingleTexture[8] = {};
    SvTextureSurface* cachedDoubleTexture[8] = {};
};
