#pragma once
// SystemFont: the glyphs of all screen text. Seven 512 x 512 pages of 4-bit glyph images share
// one cell grid: six pages pre-rendered by the data build and loaded from "ARC_FONT_DATA"
// (file 82), and a cache page that the system font library renders any other character into
// on demand. A 65,536-entry index, one word per UTF-16 code, says where each glyph is and how
// wide it is. The index and the pages live in the volatile heap: loaded each time it fills,
// freed before it empties; the cache cells keep their characters and are rendered again.
// Module of the system services; it uses the file layer, the texture manager, platform/font
// and platform/sdk.
#include <cstdint>

#include "platform/font/Font.h"
#include "standard/core/MemoryManager.h"

class CHeap;
class FileBase;

struct GlyphInfo {
    int32_t cell;
    int32_t left, top, right, bottom;  // texture rectangle in page pixels
    int8_t width;
    int8_t bearing;
    int8_t remaining;
    int8_t spacing;
    uint32_t entry;
};

struct FontPage {
    int32_t width = 512;
    int32_t height = 512;
    void* image = nullptr;
};

// Kept small: the volatile heap holds six layouts of 650 cells beside the pages.
struct GlyphCell {
    int16_t number;
    int16_t x;  // bytes
    int16_t y;  // pixels
    int16_t row;
    uint16_t character;  // 0 = free
};
static_assert(sizeof(GlyphCell) == 10);

struct GlyphPageLayout {
    static constexpr int32_t kMaxCells = 650;
    uint32_t pixelFormat;
    int32_t penX, penY;
    int32_t bufWidth, bufHeight, bytesPerLine;
    void* buffer;
    int32_t cellCount;
    GlyphCell cells[kMaxCells];
};

class SystemFont {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr int32_t kFontFile = 82;
    static constexpr int32_t kPages = 7;
    static constexpr int32_t kCachePage = 6;
    static constexpr uint32_t kIndexBytes = 65536 * 4;
    static constexpr uint32_t kPageBytes = 512 * 256;

    SystemFont();
    virtual ~SystemFont();
    // Opens the font library and the font, and lays out the cache grid.
    void Init();
    // Fills the glyph data from the loaded font file (nothing when it is not loaded or not whole).
    void Load(CHeap* heap);
    // The same from the font file's bytes.
    void LoadFrom(const void* pack, uint32_t size, CHeap* heap);
    void Unload();
    void Term();
    int32_t GetGlyph(uint16_t code, GlyphInfo* out);
    void GetPage(int32_t page, FontPage* out) const;

    bool IsInitialised() const { return library_ != nullptr; }
    bool IsFontOpen() const { return font_ != nullptr; }
    bool IsReady() const { return ready_ != 0; }
    int32_t MaxGlyphWidth() const { return info_.maxGlyphWidth; }
    int32_t MaxGlyphHeight() const { return info_.maxGlyphHeight; }
    int32_t CellWidth() const { return cellWidth_; }
    int32_t CellHeight() const { return cellHeight_; }
    const GlyphPageLayout& CacheLayout() const { return cache_; }
    uint32_t IndexEntry(uint16_t code) const { return index_ != nullptr ? index_[code] : 0; }
    // Characters rendered through the font library so far (tests).
    int32_t RenderCount() const { return renders_; }
    void SetFontFile(FileBase* file) { file_ = file; }
    // The font library's last error result (0 none).
    uint32_t LastError() const { return lastError_; }

    // The draw state of all text lives with the pages: kDrawStateWords words on a 16-byte
    // boundary, filled once by the first Font (Font.cpp); null until then.
    static constexpr int32_t kDrawStateWords = 48;
    uint32_t* DrawStateMemory();
    const uint32_t* DrawState() const { return drawStateBuilt_ ? AlignedDrawState() : nullptr; }
    void SetDrawStateBuilt() { drawStateBuilt_ = true; }

    // Lays out the cells of a page layout on the grid of the given glyph size.
    static void LayoutCells(GlyphPageLayout* layout, int32_t maxGlyphWidth, int32_t maxGlyphHeight);

  private:
    void ComputeMetrics();
    void RenderCell(const GlyphCell& cell, uint16_t code);
    void FreeData();
    const uint32_t* AlignedDrawState() const;

    SceFontInfo info_{};
    SceFontLibHandle library_ = nullptr;
    SceFontHandle font_ = nullptr;
    FileBase* file_ = nullptr;
    int32_t ready_ = 0;
    uint32_t* index_ = nullptr;
    FontPage pages_[kPages];
    GlyphPageLayout cache_{};
    GlyphPageLayout* second_ = nullptr;
    FontPage secondPage_;
    int32_t cellWidth_ = 0;
    int32_t cellHeight_ = 0;
    int32_t halfCellWidth_ = 0;
    int32_t cellHeight2_ = 0;
    int32_t renders_ = 0;
    uint32_t lastError_ = 0;
    // Room for the draw state and its alignment; the GE reads it from here.
    uint32_t drawStateWords_[kDrawStateWords + 4] = {};
    bool drawStateBuilt_ = false;
};
