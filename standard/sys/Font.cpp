/*
 * Turns a string into glyphs of the system font and draws them as textured GE sprites. SetText
 * copies the string and Layout makes one record per glyph; BuildSprites makes vertex pairs
 * relative to the text's origin, at once in immediate mode or later when dirty_ is found set. Draw
 * copies the sprites to a scratch buffer, adds position and depth, and sends one batch per font
 * page in use. TextCursor places glyphs singly through one shared cursor, so texts must be
 * composed one after another, each starting with Begin.
 */
#include "standard/sys/Font.h"

#include <cmath>
#include <cstring>

#include "platform/ge/Ge.h"
#include "platform/ge/Gu.h"
#include "platform/kernel/Kernel.h"
#include "standard/core/AppGlobals.h"
#include "standard/sys/MessageTexts.h"
#include "standard/sys/SystemFont.h"
#include "standard/sys/TextureManager.h"

namespace {

// With the 2D transform, x and y are screen pixels and u and v are texels; no matrix applies.
constexpr int kVertexType = GU_TEXTURE_16BIT | GU_COLOR_8888 | GU_VERTEX_16BIT | GU_TRANSFORM_2D;
static_assert(kVertexType == 0x80011E);
// The draw state: the colour table, then its call list.
constexpr int32_t kClutWords = 16;

// Shared by all fonts: the formatted text must be copied out before the next message is formatted.
MessageFormatter gFontFormatter = [] {
    MessageFormatter f;
    f.Reset();
    return f;
}();

// The single pen state behind the TextCursor functions; colour holds the tint already multiplied
// by the font's colour.
struct Cursor {
    uint32_t colour[2];
    float penX;
    int32_t penY;
    int32_t lineCount;
    int32_t lineHeight;
    const char16_t* text;
} gCursor{};

// Room for n characters and a terminator, in a multiple of four so that the glyph records after it
// stay aligned. For n = 10, 27 is cut to 24 and 4 added: 28 bytes, where 22 are needed.
int32_t TextBytes(int32_t n) {
    return ((2 * n + 7) & ~3) + 4;
}

// Clamps to 0..32767; the default depth of -1 therefore becomes 0.
int16_t Depth16(float depth) {
    return depth < 0.0f ? 0 : static_cast<int16_t>(depth > 32767.0f ? 32767 : depth);
}

// Multiplies each 8-bit channel as a fraction of 255: 0xff leaves the other value as it is, and
// 0x80 by 0x80 gives 0x40.
uint32_t Multiply(uint32_t a, uint32_t b) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t x = (a >> shift) & 0xff;
        const uint32_t y = (b >> shift) & 0xff;
        out |= (x * y / 255) << shift;
    }
    return out;
}

// The draw state of all text, built once into the system font's draw-state memory: the
// 16-entry colour table (white, entry k of alpha 17 k) on the 16-byte boundary the GE loads it
// from, and the call list that loads it and sets the 4-bit texture, its filter, wrap and
// function, and blending, then returns.
void BuildDrawState() {
    if (gSystemFont == nullptr || gSystemFont->DrawState() != nullptr) {
        return;
    }
    uint32_t* block = gSystemFont->DrawStateMemory();
    uint32_t* clut = block;
    for (uint32_t k = 0; k < 16; ++k) {
        // Texel 8 becomes 0x88FFFFFF and texel 15 opaque white, so the modulate function lets the
        // vertex colour through and the texel supplies coverage.
        clut[k] = (17u * k) << 24 | 0x00FFFFFFu;
    }
    uint32_t* list = block + kClutWords;
    const int listBytes = (SystemFont::kDrawStateWords - kClutWords) * 4;
    sceGuStart(GU_CALL, list, listBytes);
    sceGuClutMode(GU_PSM_8888, 0, 0xff, 0);
    // Two blocks of eight 32-bit entries make the 16 colours.
    sceGuClutLoad(2, clut);
    sceGuTexMode(GU_PSM_T4, 0, 0, 0);
    sceGuTexFilter(GU_LINEAR, GU_LINEAR);
    sceGuTexWrap(GU_CLAMP, GU_CLAMP);
    sceGuTexFunc(GU_TFX_MODULATE, GU_TCC_RGBA);
    sceGuEnable(GU_TEXTURE_2D);
    sceGuBlendFunc(GU_ADD, GU_SRC_ALPHA, GU_ONE_MINUS_SRC_ALPHA, 0, 0);
    sceGuEnable(GU_BLEND);
    sceGuDisable(GU_DEPTH_TEST);
    sceGuFinish();
    // The GE reads memory, not the CPU cache, so the table and list must be written back before
    // the state counts as built.
    sceKernelDcacheWritebackRange(block, SystemFont::kDrawStateWords * 4);
    gSystemFont->SetDrawStateBuilt();
}

void (*gDrawObserver)(const Font& font, int32_t x, int32_t y) = nullptr;

}  // namespace

void FontSetDrawObserver(void (*observer)(const Font& font, int32_t x, int32_t y)) {
    gDrawObserver = observer;
}

Font::~Font() {
    Release();
}

// Any earlier block is released first, so after a failure (-1) the font has no block and its
// drawing and text calls do nothing.
int32_t Font::CreateAt(CHeap* heap, int32_t x, int32_t y, int32_t maxChars, int32_t flags) {
    Release();
    if (maxChars <= 0) {
        return -1;
    }
    // One block holds text, glyphs and sprites in that order. For 10 characters: 28 + 12 * 32 + 11
    // * 40 = 852 bytes.
    const int32_t textBytes = TextBytes(maxChars);
    const int32_t glyphBytes = (maxChars + 2) * 32;
    const int32_t spriteBytes = (maxChars + 1) * 40;
    {
        HeapScope scope(heap != nullptr ? heap : MemCurrentHeap());
        block_ = MemAllocAligned(static_cast<size_t>(textBytes + glyphBytes + spriteBytes), 16,
                                 __FILE__, __LINE__);
    }
    if (block_ == nullptr) {
        return -1;
    }
    heap_ = heap;
    auto* base = static_cast<uint8_t*>(block_);
    text_ = reinterpret_cast<char16_t*>(base);
    glyphs_ = reinterpret_cast<FontGlyph*>(base + textBytes);
    sprites_ = reinterpret_cast<FontSprite*>(base + textBytes + glyphBytes);
    capacity_ = maxChars;
    capacityBytes_ = 2 * maxChars;
    std::memset(block_, 0, static_cast<size_t>(textBytes + glyphBytes + spriteBytes));
    maxGlyphWidth_ = gSystemFont != nullptr ? gSystemFont->MaxGlyphWidth() : 0;
    maxGlyphHeight_ = gSystemFont != nullptr ? gSystemFont->MaxGlyphHeight() : 0;
    // The clear-visible flag is added whatever the caller passes, so Clear also resets the visible
    // length.
    flags_ = flags | kFlagClearVisible;
    x_ = x;
    y_ = y;
    colour_ = 0xFFFFFFFFu;
    // Must follow the reading of the largest glyph size, by which it divides.
    SetSize(1);
    align_ = 0;
    depth_ = -1.0f;
    boxWidth_ = 0;
    boxHeight_ = 0;
    // Does nothing once the state is built; Draw calls it again in case the system font was not
    // there yet.
    BuildDrawState();
    Clear();
    return 0;
}

void Font::Release() {
    if (block_ == nullptr) {
        return;
    }
    // No display list may still read the sprites.
    TextureWaitGe();
    // Clear writes through the text and glyph pointers, so it must run before the block is freed.
    Clear();
    MemFree(block_);
    block_ = nullptr;
    text_ = nullptr;
    glyphs_ = nullptr;
    sprites_ = nullptr;
    capacity_ = 0;
    capacityBytes_ = 0;
}

// Leaves the sprites as they are; with a glyph count of 0, Draw returns before reading them.
void Font::Clear() {
    glyphCount_ = 0;
    if (glyphs_ != nullptr) {
        std::memset(glyphs_, 0, static_cast<size_t>(capacity_ + 2) * 32);
    }
    if ((flags_ & kFlagClearVisible) != 0) {
        visible_ = 0;
    }
    if (text_ != nullptr) {
        text_[0] = 0;
    }
    std::memset(pageCounts_, 0, sizeof pageCounts_);
}

// Returns -1 without a block, 0 when the text is unchanged and 1 after a new layout. On 0 the
// visible length and any moved glyphs stay as they were.
int32_t Font::SetText(const char16_t* text) {
    if (text_ == nullptr) {
        return -1;
    }
    if (text == nullptr) {
        text = kMessageEmptyText;
    }
    int32_t same = 1;
    // Compares only what fits: with capacity 4, "ABCDE" equals a stored "ABCD".
    for (int32_t i = 0; i < capacity_; ++i) {
        if (text_[i] != text[i]) {
            same = 0;
            break;
        }
        if (text[i] == 0) {
            break;
        }
    }
    if (same != 0) {
        return 0;
    }
    int32_t n = 0;
    while (n < capacity_ && text[n] != 0) {
        text_[n] = text[n];
        ++n;
    }
    text_[n] = 0;
    Layout();
    return 1;
}

int32_t Font::SetMessage(const MessageTable& table, int32_t id) {
    gFontFormatter.Init(table, MessageStandardCallbacks());
    gFontFormatter.Format(id);
    return SetText(gFontFormatter.Text());
}

// Replaces only the stored characters; glyphs, sprites and visible length still belong to the
// former text.
int32_t Font::SetMessageNoLayout(const MessageTable& table, int32_t id) {
    if (text_ == nullptr) {
        return -1;
    }
    gFontFormatter.Init(table, MessageStandardCallbacks());
    gFontFormatter.Format(id);
    const char16_t* text = gFontFormatter.Text();
    int32_t n = 0;
    while (n < capacity_ && text[n] != 0) {
        text_[n] = text[n];
        ++n;
    }
    text_[n] = 0;
    return 0;
}

// Makes the glyph records and page counts from the stored text, then shows the whole text, so a
// partial reveal must be set afterwards.
void Font::Layout() {
    glyphCount_ = 0;
    std::memset(pageCounts_, 0, sizeof pageCounts_);
    for (int32_t i = 0; i < capacity_ && text_[i] != 0; ++i) {
        const char16_t c = text_[i];
        // An opening brace gets no glyph, so glyph numbers can fall behind text positions: in
        // "A{B", B is glyph 1.
        if (c == u'{') {
            continue;
        }
        GlyphInfo info{};
        if (gSystemFont != nullptr) {
            gSystemFont->GetGlyph(static_cast<uint16_t>(c), &info);
        }
        FontGlyph& g = glyphs_[glyphCount_];
        g.character = static_cast<uint16_t>(c);
        g.number = glyphCount_;
        // The bits above bit 27 hold the page; one out of range falls back to 0 to keep the index
        // into pageCounts_ valid.
        int32_t page = static_cast<int32_t>(info.entry >> 28);
        g.page = page < kPages ? page : 0;
        g.left = info.left;
        g.top = info.top;
        g.right = info.right;
        g.bottom = info.bottom;
        g.width = info.width;
        g.bearing = info.bearing;
        g.remaining = info.remaining;
        g.spacing = info.spacing;
        // Draw sizes each page's batch by this count.
        ++pageCounts_[g.page];
        ++glyphCount_;
    }
    visible_ = glyphCount_;
    if ((flags_ & kFlagImmediate) != 0) {
        BuildSprites();
    } else {
        dirty_ = true;
    }
}

// Rebuilds all sprites from pen 0, which discards what OffsetGlyph and PlaceGlyph changed.
void Font::BuildSprites() {
    dirty_ = false;
    const float natural = static_cast<float>(GetNaturalWidth());
    // The box only narrows text, never widens it. A natural width of 200 in a box of 150 turns a
    // cell width of 13 into 9.75. The natural width uses the base scale, so an earlier squeeze
    // does not count twice.
    if ((boxWidth_ > 0 || boxHeight_ > 0) && static_cast<float>(boxWidth_) < natural) {
        drawnWidth_ = cellWidth_ * (static_cast<float>(boxWidth_ < 0 ? 0 : boxWidth_) / natural);
    } else {
        drawnWidth_ = cellWidth_;
    }
    drawnHeight_ = cellHeight_;
    xScale_ = maxGlyphWidth_ > 0 ? drawnWidth_ / static_cast<float>(maxGlyphWidth_) : 0.0f;
    yScale_ = maxGlyphHeight_ > 0 ? drawnHeight_ / static_cast<float>(maxGlyphHeight_) : 0.0f;
    float pen = 0.0f;
    std::memset(sprites_, 0, static_cast<size_t>(capacity_ + 1) * sizeof(FontSprite));
    for (int32_t i = 0; i < glyphCount_; ++i) {
        const FontGlyph& g = glyphs_[i];
        FontSprite& s = sprites_[i];
        s.half[0].page = static_cast<uint32_t>(g.page);
        s.half[1].page = static_cast<uint32_t>(g.page);
        FontVertex& a = s.half[0].vertex;
        FontVertex& b = s.half[1].vertex;
        a.u = static_cast<uint16_t>(g.left);
        a.v = static_cast<uint16_t>(g.top);
        b.u = static_cast<uint16_t>(g.left + g.width);
        b.v = static_cast<uint16_t>(g.bottom);
        a.colour = b.colour = colour_;
        // The pen stays fractional and only the vertex is rounded, so errors do not add up: pens
        // 0, 7.4 and 14.8 land on 0, 7 and 15.
        a.x = static_cast<int16_t>(std::floor(pen + g.bearing * xScale_ + 0.5f));
        b.x = static_cast<int16_t>(std::floor(pen + (g.bearing + g.width) * xScale_ + 0.5f));
        a.y = 0;
        b.y = static_cast<int16_t>(drawnHeight_);
        pen += Advance(g) * xScale_;
    }
}

void Font::SetPosition(int32_t x, int32_t y) {
    x_ = x;
    y_ = y;
}

// Returns 1 when the size changed. The width serves both alignment and the squeeze in
// BuildSprites.
int32_t Font::SetBoxSize(int32_t width, int32_t height) {
    if (width == boxWidth_ && height == boxHeight_) {
        return 0;
    }
    boxWidth_ = width;
    boxHeight_ = height;
    if (block_ != nullptr) {
        if ((flags_ & kFlagImmediate) != 0) {
            BuildSprites();
        } else {
            dirty_ = true;
        }
    }
    return 1;
}

// Sizes 0 to 3 give cells of 11x12, 13x14, 15x16 and 17x18; other values act as 1. Any squeeze is
// dropped here and applied again by BuildSprites.
void Font::SetSize(int32_t size) {
    static const int32_t kDelta[4] = {-2, 0, 2, 4};
    const int32_t d = kDelta[size < 0 || size > 3 ? 1 : size];
    cellWidth_ = static_cast<float>(13 + d);
    cellHeight_ = static_cast<float>(14 + d);
    drawnWidth_ = cellWidth_;
    drawnHeight_ = cellHeight_;
    baseXScale_ = xScale_ =
        maxGlyphWidth_ > 0 ? drawnWidth_ / static_cast<float>(maxGlyphWidth_) : 0.0f;
    baseYScale_ = yScale_ =
        maxGlyphHeight_ > 0 ? drawnHeight_ / static_cast<float>(maxGlyphHeight_) : 0.0f;
    if (block_ != nullptr && glyphCount_ > 0) {
        dirty_ = true;
    }
}

// With capacity 10 and 6 glyphs, 8 shows 6 and returns 0, 11 shows 6 but returns -1, and a
// negative count shows none.
int32_t Font::SetVisibleLength(int32_t count) {
    if (count > capacity_) {
        visible_ = capacity_ < glyphCount_ ? capacity_ : glyphCount_;
        return -1;
    }
    visible_ = count > glyphCount_ ? glyphCount_ : (count < 0 ? 0 : count);
    return 0;
}

// Width at the current scale, so it includes a squeeze only after BuildSprites has run.
int32_t Font::GetTextWidth() const {
    float w = 0.0f;
    for (int32_t i = 0; i < glyphCount_; ++i) {
        w += Advance(glyphs_[i]);
    }
    return static_cast<int32_t>(std::lround(w * xScale_));
}

// Width at the unsqueezed scale, against which the box is compared.
int32_t Font::GetNaturalWidth() const {
    float w = 0.0f;
    for (int32_t i = 0; i < glyphCount_; ++i) {
        w += Advance(glyphs_[i]);
    }
    return static_cast<int32_t>(std::lround(w * baseXScale_));
}

// For a box of 100 and text of 60, align 1 gives 20 and align 2 gives 40; text wider than the box
// gives a negative offset.
int32_t Font::GetAlignOffset(int32_t align) const {
    if (align == 1) {
        return (boxWidth_ - GetTextWidth()) / 2;
    }
    if (align == 2) {
        return boxWidth_ - GetTextWidth();
    }
    return 0;
}

// The corners include the alignment offset but not the font's position. They come from the first
// and last glyph alone, with the last one's spacing added on the right.
void Font::GetBounds(int32_t* topLeft, int32_t* bottomRight) {
    if (block_ == nullptr || glyphCount_ == 0) {
        topLeft[0] = topLeft[1] = bottomRight[0] = bottomRight[1] = 0;
        return;
    }
    if (dirty_) {
        BuildSprites();
    }
    const int32_t offset = GetAlignOffset(align_);
    const FontSprite& first = sprites_[0];
    const FontSprite& last = sprites_[glyphCount_ - 1];
    topLeft[0] = offset + first.half[0].vertex.x;
    topLeft[1] = first.half[0].vertex.y;
    bottomRight[0] = offset + last.half[1].vertex.x +
                     static_cast<int32_t>(glyphs_[glyphCount_ - 1].spacing * xScale_);
    bottomRight[1] = last.half[1].vertex.y;
}

// Checks n against the capacity, not the glyph count, and reads the sprites as they stand, without
// a rebuild.
int32_t Font::GetGlyphVertices(int32_t n, FontVertex* out) {
    if (block_ == nullptr || n < 0 || n >= capacity_) {
        return -1;
    }
    out[0] = sprites_[n].half[0].vertex;
    out[1] = sprites_[n].half[1].vertex;
    return 0;
}

// Offsets add up over calls and last until the next BuildSprites; an n past the end moves the last
// slot within capacity.
int32_t Font::OffsetGlyph(int32_t n, int32_t dx, int32_t dy) {
    if (block_ == nullptr || n < 0) {
        return -1;
    }
    if (n > capacity_ - 1) {
        n = capacity_ - 1;
    }
    for (FontSpriteHalf& h : sprites_[n].half) {
        h.vertex.x = static_cast<int16_t>(h.vertex.x + dx);
        h.vertex.y = static_cast<int16_t>(h.vertex.y + dy);
    }
    return 0;
}

int32_t Font::PlaceGlyph(int32_t n, float x, int32_t y, uint32_t colour, float* advance) {
    if (block_ == nullptr || n < 0 || n >= glyphCount_) {
        return -1;
    }
    // A pending rebuild must come first: it sets the scale used below and would otherwise
    // overwrite this placement later.
    if (dirty_) {
        BuildSprites();
    }
    const FontGlyph& g = glyphs_[n];
    FontVertex& a = sprites_[n].half[0].vertex;
    FontVertex& b = sprites_[n].half[1].vertex;
    // With x 10.2, bearing 1, width 8 and scale 0.5 the glyph spans 11 to 15.
    a.x = static_cast<int16_t>(std::floor(x + g.bearing * xScale_ + 0.5f));
    b.x = static_cast<int16_t>(std::floor(x + (g.bearing + g.width) * xScale_ + 0.5f));
    a.y = static_cast<int16_t>(y);
    b.y = static_cast<int16_t>(y + static_cast<int32_t>(drawnHeight_));
    a.colour = b.colour = colour;
    if (advance != nullptr) {
        *advance = Advance(g) * xScale_;
    }
    return 0;
}

void Font::Draw() {
    if (block_ == nullptr || visible_ <= 0 || glyphCount_ == 0) {
        return;
    }
    if (gDrawObserver != nullptr) {
        gDrawObserver(*this, (flags_ & kFlagImmediate) != 0 ? x_ : x_ + GetAlignOffset(align_), y_);
    }
    if (dirty_) {
        BuildSprites();
    }
    // The scratch buffer lives in the volatile heap: while a system utility holds that memory
    // there is nothing to draw with.
    auto* scratch = static_cast<FontSprite*>(GetMemoryManager().TakeScratchBuffer());
    // The buffer is handed back even when none was given, so each take is paired with a return.
    if (scratch == nullptr) {
        GetMemoryManager().ReturnScratchBuffer();
        return;
    }
    BuildDrawState();
    const uint32_t* state = gSystemFont != nullptr ? gSystemFont->DrawState() : nullptr;
    if (state == nullptr) {
        // No system font: no pages to draw from.
        GetMemoryManager().ReturnScratchBuffer();
        return;
    }
    sceGuCallList(state + kClutWords);
    // One sprite more than is visible, capped at the size of the array: 5 visible of capacity 10
    // copies 6.
    const int32_t count = visible_ + 1 <= capacity_ + 1 ? visible_ + 1 : capacity_ + 1;
    // Works on a copy so that the sprites stay relative to the origin and the position is not
    // added again each frame.
    std::memcpy(scratch, sprites_, static_cast<size_t>(count) * sizeof(FontSprite));
    // Taken after any rebuild, because the alignment offset depends on the scale set there.
    const int32_t dx = (flags_ & kFlagImmediate) != 0 ? x_ : x_ + GetAlignOffset(align_);
    const int16_t z = Depth16(depth_);
    for (int32_t i = 0; i < count; ++i) {
        for (FontSpriteHalf& h : scratch[i].half) {
            h.vertex.x = static_cast<int16_t>(h.vertex.x + dx);
            h.vertex.y = static_cast<int16_t>(h.vertex.y + y_);
            h.vertex.z = z;
            // Immediate mode keeps the colours PlaceGlyph gave each glyph; otherwise the font's
            // current colour replaces them.
            if ((flags_ & kFlagImmediate) == 0) {
                h.vertex.colour = colour_;
            }
        }
    }
    // A batch can sample only the bound texture, hence one pass per page.
    for (int32_t page = 0; page < kPages; ++page) {
        const int32_t n = pageCounts_[page];
        if (n <= 0) {
            continue;
        }
        FontPage image;
        if (gSystemFont != nullptr) {
            gSystemFont->GetPage(page, &image);
        }
        if (image.image == nullptr) {
            continue;
        }
        // Two 16-byte vertices per glyph. This memory belongs to the display list, so the scratch
        // buffer can be returned before the GE has drawn.
        auto* batch = static_cast<FontVertex*>(sceGuGetMemory(n * 32));
        if (batch == nullptr) {
            break;
        }
        // The batch counts hidden glyphs too. With 5 glyphs on the page and 3 visible, the last 4
        // vertices stay zero and form sprites without area.
        std::memset(batch, 0, static_cast<size_t>(n) * 32);
        int32_t k = 0;
        for (int32_t i = 0; i < glyphCount_ && i < visible_ && k < n; ++i) {
            if (glyphs_[i].page == page) {
                batch[2 * k] = scratch[i].half[0].vertex;
                batch[2 * k + 1] = scratch[i].half[1].vertex;
                ++k;
            }
        }
        sceGuTexImage(0, 512, 512, 512, image.image);
        sceGuDrawArray(GU_SPRITES, kVertexType, n * 2, nullptr, batch);
    }
    GetMemoryManager().ReturnScratchBuffer();
}

// Keeps the right edge at 479 and the bottom at 271 at most: x 400 with width 200 is cut to 79.
// The scissor test is off on return, so a caller's own clipping must be enabled again.
void Font::DrawClipped(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (x + width > 479) {
        width = 479 - x;
    }
    if (y + height > 271) {
        height = 271 - y;
    }
    sceGuScissor(x, y, x + width, y + height);
    sceGuEnable(GU_SCISSOR_TEST);
    Draw();
    sceGuDisable(GU_SCISSOR_TEST);
}

void TextCursor::Begin(Font* font) {
    gCursor = Cursor{};
    const uint32_t c = font != nullptr ? font->GetColour() : 0xFFFFFFFFu;
    gCursor.colour[0] = gCursor.colour[1] = c;
    gCursor.lineHeight = 12;
}

// Back to the first line; colour and line height are kept.
void TextCursor::Home() {
    gCursor.lineCount = 0;
    gCursor.penX = 0;
    gCursor.penY = 0;
}

void TextCursor::SetColour(Font* font, uint32_t colour) {
    const uint32_t base = font != nullptr ? font->GetColour() : 0xFFFFFFFFu;
    // A colour equal to the font's own is taken as is, not darkened by itself; white yields the
    // font's colour.
    const uint32_t c = colour == base ? colour : Multiply(colour, base);
    gCursor.colour[0] = gCursor.colour[1] = c;
}

void TextCursor::NewLine() {
    gCursor.penX = 0;
    ++gCursor.lineCount;
}

void TextCursor::SetAlign(Font* font, int32_t align) {
    if (font != nullptr) {
        font->SetAlign(align);
    }
}

// Puts glyph n at the pen and moves the pen by its advance; if the glyph cannot be placed the pen
// stays.
void TextCursor::PutGlyph(Font* font, int32_t n) {
    if (font == nullptr) {
        return;
    }
    const int32_t y = gCursor.lineCount * gCursor.lineHeight;
    float advance = 0.0f;
    if (font->PlaceGlyph(n, gCursor.penX, y, gCursor.colour[0], &advance) == 0) {
        gCursor.penX += advance;
    }
    // Glyphs 0..n are placed: a window drawn without its reveal shows them all.
    font->SetVisibleLength(n + 1);
    gCursor.penY = y;
}

void TextCursor::Reveal(Font* font, int32_t n) {
    if (font != nullptr) {
        font->SetVisibleLength(n);
        font->Draw();
    }
}

// The font copies the text while the cursor keeps only the pointer.
void TextCursor::Start(Font* font, const char16_t* text) {
    if (font != nullptr) {
        font->SetText(text);
        // Must follow SetText, whose layout makes all glyphs visible.
        font->SetVisibleLength(0);
    }
    gCursor.text = text;
}

void TextCursor::SetLineHeight(Font*, int32_t height) {
    gCursor.lineHeight = height;
}

int32_t TextCursor::LineCount() {
    return gCursor.lineCount;
}

uint32_t TextCursor::Colour() {
    return gCursor.colour[0];
}
