#pragma once
// Font glyph textures: every ASCII glyph rendered once into one texture (optionally packed by
// proportional widths), and Shift-JIS glyphs rendered on demand into a cache texture of 16 x 16
// cells that reuses cells not used during the last frames.
#include <cstdint>

struct SvChunkHeader;
class SvTextureSurface;

class SvGlyphCache {
  public:
    struct Cell {
        uint16_t index;
        uint16_t code;
        uint16_t variant;
        uint16_t marker;  // 0xDEAD
        Cell* next;
    };
    struct Bucket {
        Cell* head;
        Cell* oneAgo;
        Cell* twoAgo;
    };

    char tag[4];
    uint32_t flags = 0;
    uint32_t reserved = 0;
    uint32_t creator = 0;
    Cell cells[256];
    Bucket buckets[32];
    int32_t textureDirty = 0;

    SvGlyphCache();
    virtual ~SvGlyphCache() = default;
    SvGlyphCache(const SvGlyphCache&) = delete;
    SvGlyphCache& operator=(const SvGlyphCache&) = delete;

    virtual int Render(int cell, uint32_t code, uint32_t variant) = 0;
    // The cell of the glyph, rendered into a reused cell when missing; -1 when no cell is old
    // enough or rendering fails.
    int Acquire(uint32_t code, uint32_t variant);
    int Find(uint32_t code, uint32_t variant) const;
    int Age();

    // Cell i at column bits 1, 3, 5, 7 and row bits 0, 2, 4, 6 of i.
    static void CellPlace(int cell, int* x, int* y);
};

struct SvGlyphRect {
    float left, top, right, bottom;
};

class SvFont : public SvGlyphCache {
  public:
    const uint8_t* asciiData = nullptr;
    const uint8_t* sjisData = nullptr;
    const uint8_t* extraData = nullptr;
    const uint8_t* hashedData = nullptr;
    uint32_t* extraTable = nullptr;  // code and offset pairs
    const uint32_t* hashedTable = nullptr;
    const uint32_t* hashedBuckets = nullptr;
    uint8_t* widths = nullptr;
    SvGlyphRect* rects = nullptr;
    SvTextureSurface* asciiTexture = nullptr;
    SvTextureSurface* cacheTexture = nullptr;
    uint32_t* cachePixels = nullptr;
    uint32_t block1 = 0, block2 = 0, block3 = 0;
    int32_t extraCount = 0;
    uint32_t asciiType = 0, sjisType = 0;
    uint16_t asciiWidth = 0, asciiHeight = 0, sjisWidth = 0, sjisHeight = 0;
    uint16_t asciiTextureWidth = 0, cacheCell = 0, cacheSize = 0;
    uint32_t hashedBucketCount = 0;
    uint16_t asciiTextureHeight = 0, asciiFlags = 0;
    float invWidth = 1.0f, invHeight = 1.0f;
    int32_t colourIndex = 0;

    // Glyph bytes the chunks hold (bounds of every glyph read).
    uint32_t asciiBytes = 0, sjisBytes = 0, extraBytes = 0;

    SvFont(SvChunkHeader* ascii, SvChunkHeader* sjis, SvChunkHeader* extraGlyphs,
           SvChunkHeader* extraTableChunk, SvChunkHeader* widthChunk);
    ~SvFont() override;

    bool IsCreated() const { return (flags & 0x20000000u) != 0; }
    bool IsFailed() const { return (flags & 0x40000000u) != 0; }
    int GlyphCount() const { return (asciiFlags & 2) ? 224 : 96; }

    void SetColorIndex(int i) { colourIndex = i >= 0 && i <= 15 ? i : 0; }
    int GetCharWidth(int c) const;
    SvTextureSurface* GetAsciiGlyph(SvGlyphRect* rect, int c) const;
    int PrepareSjis(uint32_t code);
    SvTextureSurface* GetSjisGlyph(SvGlyphRect* rect, uint32_t code) const;
    int Upload();
    int Render(int cell, uint32_t code, uint32_t variant) override;

  private:
    bool takeAscii(SvChunkHeader* chunk);
    bool takeWidths(SvChunkHeader* chunk);
    bool buildAsciiTexture();
    bool takeSjis(SvChunkHeader* chunk);
    bool takeExtra(SvChunkHeader* data, SvChunkHeader* table);
    bool makeCacheTexture();
    const uint8_t* findSjisBitmap(uint32_t code, uint32_t variant) const;
    void drawAsciiGlyph(uint32_t* pixels, int glyph, int x, int y, int columns) const;
};

uint32_t SvNextPow2(uint32_t n);
