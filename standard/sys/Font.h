#pragma once
// Font: one string of screen text in the system font. It owns one block with a fixed-capacity
// UTF-16 text, its glyph records and its sprite records; lays the text out into glyph sprites
// from the pages of SystemFont, fits it into a box, aligns it and draws it as 4-bit textured
// sprites, one batch per glyph page. TextCursor is the one shared pen that places glyphs one
// at a time for typewriter text.
// Module of the system services; it uses the system font, the message formatter, the heaps and
// platform/ge.
#include <cstdint>

#include "standard/core/MemoryManager.h"

class CHeap;
class MessageTable;
class Font;

// Sees every font drawn, at its aligned top-left corner (tests record the text layer with it);
// null removes it.
void FontSetDrawObserver(void (*observer)(const Font& font, int32_t x, int32_t y));

struct FontVertex {
    uint16_t u, v;
    uint32_t colour;
    int16_t x, y, z;
    uint16_t pad;
};
static_assert(sizeof(FontVertex) == 16);

struct FontSpriteHalf {
    uint32_t page;
    FontVertex vertex;
};

struct FontSprite {
    FontSpriteHalf half[2];
};
static_assert(sizeof(FontSprite) == 40);

struct FontGlyph {
    uint16_t character;
    int32_t number;
    int32_t left, top, right, bottom;
    int8_t width, bearing, remaining, spacing;
    int32_t page;
};
static_assert(sizeof(FontGlyph) == 32);

class Font {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr int32_t kFlagClearVisible = 0x02;
    static constexpr int32_t kFlagImmediate = 0x10;
    static constexpr int32_t kPages = 7;

    Font() = default;
    virtual ~Font();
    int32_t CreateAt(CHeap* heap, int32_t x, int32_t y, int32_t maxChars, int32_t flags);
    int32_t Create(CHeap* heap, int32_t maxChars, int32_t flags) {
        return CreateAt(heap, 0, 0, maxChars, flags);
    }
    void Release();
    void Clear();
    int32_t SetText(const char16_t* text);
    // Message `id` of the table, expanded by the shared formatter with the standard callbacks.
    int32_t SetMessage(const MessageTable& table, int32_t id);
    int32_t SetMessageNoLayout(const MessageTable& table, int32_t id);
    void SetPosition(int32_t x, int32_t y);
    int32_t SetBoxSize(int32_t width, int32_t height);
    void SetColour(uint32_t colour) { colour_ = colour; }
    uint32_t GetColour() const { return colour_; }
    void SetSize(int32_t size);
    void SetAlign(int32_t align) { align_ = align; }
    void SetDepth(float depth) { depth_ = depth; }
    float GetDepth() const { return depth_; }
    int32_t SetVisibleLength(int32_t count);
    int32_t GetVisibleLength() const { return visible_; }
    int32_t GetTextWidth() const;
    int32_t GetNaturalWidth() const;
    int32_t GetAlignOffset(int32_t align) const;
    void GetBounds(int32_t* topLeft, int32_t* bottomRight);
    int32_t GetGlyphVertices(int32_t n, FontVertex* out);
    int32_t OffsetGlyph(int32_t n, int32_t dx, int32_t dy);
    // Moves glyph n to (x, y) at the drawn glyph size in `colour`; returns its advance.
    int32_t PlaceGlyph(int32_t n, float x, int32_t y, uint32_t colour, float* advance);
    int32_t GetCapacity() const { return capacity_; }
    int32_t GetGlyphCount() const { return glyphCount_; }
    int32_t GetPageCount(int32_t page) const { return pageCounts_[page]; }
    const char16_t* GetText() const { return text_; }
    float GetDrawnWidth() const { return drawnWidth_; }
    float GetDrawnHeight() const { return drawnHeight_; }
    float GetCellWidth() const { return cellWidth_; }
    float GetCellHeight() const { return cellHeight_; }
    void Draw();
    void DrawClipped(int32_t x, int32_t y, int32_t width, int32_t height);

  private:
    void Layout();
    void BuildSprites();
    float Advance(const FontGlyph& g) const {
        return static_cast<float>(g.bearing + g.width + g.spacing);
    }

    void* block_ = nullptr;
    float drawnWidth_ = 0, drawnHeight_ = 0, cellWidth_ = 0, cellHeight_ = 0;
    float xScale_ = 0, yScale_ = 0, baseXScale_ = 0, baseYScale_ = 0;
    int32_t maxGlyphWidth_ = 0, maxGlyphHeight_ = 0;
    int32_t boxWidth_ = 0, boxHeight_ = 0;
    uint32_t colour_ = 0;
    int32_t flags_ = 0;
    int32_t align_ = 0;
    float depth_ = 0;
    char16_t* text_ = nullptr;
    FontGlyph* glyphs_ = nullptr;
    int32_t visible_ = 0;
    int32_t glyphCount_ = 0;
    int32_t pageCounts_[kPages] = {};
    FontSprite* sprites_ = nullptr;
    int32_t capacityBytes_ = 0;
    int32_t capacity_ = 0;
    int32_t x_ = 0, y_ = 0;
    bool dirty_ = false;
    CHeap* heap_ = nullptr;
};

// The shared pen of typewriter text.
class TextCursor {
  public:
    static void Begin(Font* font);
    static void Home();
    static void SetColour(Font* font, uint32_t colour);
    static void NewLine();
    static void SetAlign(Font* font, int32_t align);
    // Places glyph n at the pen and makes glyphs 0..n visible.
    static void PutGlyph(Font* font, int32_t n);
    static void Reveal(Font* font, int32_t n);
    static void Start(Font* font, const char16_t* text);
    static void SetLineHeight(Font* font, int32_t height);
    static int32_t LineCount();
    static uint32_t Colour();
};
