/*
 * Turns font chunks into two textures: an ASCII one drawn completely during construction, and a
 * Shift-JIS cache whose cells are filled on demand. For cached glyphs, PrepareSjis goes through
 * Acquire, which finds the cell or has Render draw into an old one in cachePixels; Upload then
 * reloads the texture and GetSjisGlyph returns the cell's rectangle. Age closes a frame: it moves
 * the age marks that decide which cells may be reused and clears the dirty flag, so Upload has to
 * come before it.
 */
#include "tarn/sv/texture/SvFont.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "tarn/sv/SvBytes.h"
#include "tarn/sv/SvChunk.h"
#include "tarn/sv/object/SvGraphicsHeap.h"
#include "tarn/sv/texture/SvTextureSurface.h"

namespace {

constexpr uint32_t kCreated = 0x20000000u;
constexpr uint32_t kFailed = 0x40000000u;

// Bytes from the chunk's start to the end of its data. The sum is made in 64 bits, so a large size
// cannot wrap and slip past the checks in the take methods.
uint64_t extentOf(const SvChunkHeader* c) {
    return uint64_t(c->dataOffset) + c->size;
}

// Stored bits per pixel for a glyph type. Zero marks an unknown type, which takeAscii and takeSjis
// refuse.
int bitsOf(uint32_t type) {
    switch (type) {
        case 2:
            return 1;
        case 4:
            return 2;
        case 8:
        case 16:
            return 4;
        default:
            return 0;
    }
}

// Level 0-15 of a pixel value of the type's width.
int levelOf(uint32_t type, uint32_t v) {
    // Narrow types are spread over the full scale: value 2 of type 4 becomes level 9. The masks
    // keep the index inside the tables, and type 8 uses the low three of its four stored bits.
    static const int two[4] = {0, 5, 9, 15};
    static const int eight[8] = {0, 3, 5, 7, 9, 11, 13, 15};
    switch (type) {
        case 2:
            return v ? 15 : 0;
        case 4:
            return two[v & 3];
        case 8:
            return eight[v & 7];
        default:
            return int(v & 15);
    }
}

// Reads pixel values of `bits` bits, most significant first, from a byte stream.
// Reads a bitmap's values, high bits first. A value has 1, 2 or 4 bits (bitsOf), so none
// straddles a byte.
struct BitReader {
    const uint8_t* data;
    uint32_t bit = 0;
    uint32_t next(int bits) {
        // With bit at 2 and two bits wanted, the shift is 8 - 2 - 2 = 4, which leaves bits 5 and 4
        // of the byte.
        const uint32_t v =
            (uint32_t(data[bit >> 3]) >> (8 - bits - int(bit & 7))) & ((1u << bits) - 1);
        bit += uint32_t(bits);
        return v;
    }
};

// White with the level as alpha in the top byte. Multiplying by 17 stretches 0-15 to 0-255, so
// level 9 gives 153.
uint32_t glyphPixel(int level) {
    return 0x00FFFFFFu | uint32_t(level * 17) << 24;
}

}  // namespace

// Smallest power of two not below n: 24 gives 32, 32 stays 32 and 0 gives 1. The loop stops at
// 0x80000000 because another shift would make p zero and it would not end.
uint32_t SvNextPow2(uint32_t n) {
    uint32_t p = 1;
    while (p < n && p < 0x80000000u)
        p <<= 1;
    return p;
}

// ---- Glyph cache ----

SvGlyphCache::SvGlyphCache() {
    std::memcpy(tag, "BASE", 4);
    // The 256 cells start as 32 chains of eight, with the link cut after each eighth cell.
    for (int i = 0; i < 256; ++i)
        cells[i] = {uint16_t(i), 0, 0, 0xDEAD, (i & 7) != 7 ? &cells[i + 1] : nullptr};
    // Both age marks start at the head, so the whole chain counts as old and can be reused before
    // the first Age.
    for (int k = 0; k < 32; ++k)
        buckets[k] = {&cells[8 * k], &cells[8 * k], &cells[8 * k]};
}

// Cell 6 (binary 110) has bit 1 set, giving x = 1, and bit 2 set, giving y = 2.
void SvGlyphCache::CellPlace(int cell, int* x, int* y) {
    int cx = 0, cy = 0;
    for (int b = 0; b < 4; ++b) {
        cy |= ((cell >> (2 * b)) & 1) << b;
        cx |= ((cell >> (2 * b + 1)) & 1) << b;
    }
    *x = cx;
    *y = cy;
}

// Looks in the chain picked by the low five bits of the code. It leaves the order alone, so
// finding a glyph this way does not keep its cell from being reused; Acquire does.
int SvGlyphCache::Find(uint32_t code, uint32_t variant) const {
    for (const Cell* c = buckets[code & 31].head; c; c = c->next)
        if (c->code == uint16_t(code) && c->variant == uint16_t(variant))
            return c->index;
    return -1;
}

// Each chain runs from the latest acquired cell to the oldest. Cells from twoAgo to the end have
// not been acquired since the Age before last, so one of them may be taken; a null twoAgo means
// the chain has nothing old enough.
int SvGlyphCache::Acquire(uint32_t code, uint32_t variant) {
    const int b = int(code & 31);
    Cell* cell = nullptr;
    int from = b;
    for (Cell* c = buckets[b].head; c; c = c->next)
        if (c->code == uint16_t(code) && c->variant == uint16_t(variant)) {
            cell = c;
            break;
        }
    if (!cell) {
        from = -1;
        // The glyph's own chain is tried first, then the following ones with wrap-around, so a
        // crowded chain can borrow cells from others.
        for (int i = 0; i < 32; ++i)
            if (buckets[(b + i) & 31].twoAgo) {
                from = (b + i) & 31;
                break;
            }
        if (from < 0)
            return -1;
        // The tail is the cell acquired longest ago.
        cell = buckets[from].head;
        while (cell && cell->next)
            cell = cell->next;
        // The key is changed after Render succeeds. On failure the cell keeps its old code and its
        // place, and since SvFont::Render gives up before writing a pixel, the old glyph remains
        // usable.
        if (!cell || !Render(cell->index, code, variant))
            return -1;
        cell->code = uint16_t(code);
        cell->variant = uint16_t(variant);
        textureDirty = 1;
    }
    Bucket& src = buckets[from];
    // The marks must step past the cell before it moves to the front. If a mark went along with
    // it, the cells acquired lately would count as old and could be overwritten while still in
    // use.
    if (src.oneAgo == cell)
        src.oneAgo = cell->next;
    if (src.twoAgo == cell)
        src.twoAgo = cell->next;
    if (src.head == cell) {
        src.head = cell->next;
    } else {
        for (Cell* c = src.head; c; c = c->next)
            if (c->next == cell) {
                c->next = cell->next;
                break;
            }
    }
    // The head is read after unlinking, so this also holds when the cell was already first in this
    // same chain.
    cell->next = buckets[b].head;
    buckets[b].head = cell;
    return cell->index;
}

// A cell last acquired before one Age call can be reused after the second. twoAgo takes the old
// oneAgo before that is overwritten; in the other order both marks would be equal and a frame of
// protection would be lost.
int SvGlyphCache::Age() {
    for (Bucket& k : buckets) {
        k.twoAgo = k.oneAgo;
        k.oneAgo = k.head;
    }
    textureDirty = 0;
    return 1;
}

// ---- Font ----

SvFont::SvFont(SvChunkHeader* ascii, SvChunkHeader* sjis, SvChunkHeader* extraGlyphs,
               SvChunkHeader* extraTableChunk, SvChunkHeader* widthChunk) {
    // The order matters: takeWidths needs the flags and cell width read by takeAscii,
    // buildAsciiTexture chooses its layout by whether widths exist, and makeCacheTexture needs to
    // know if takeSjis has set a cell size. The first failure skips the remaining steps, and the
    // destructor frees what was allocated until then.
    bool ok = true;
    if (ascii) {
        ok = takeAscii(ascii);
        if (ok && widthChunk)
            ok = takeWidths(widthChunk);
        if (ok)
            ok = buildAsciiTexture();
    }
    bool cache = false;
    if (ok && sjis) {
        ok = takeSjis(sjis);
        cache = true;
    }
    if (ok && extraGlyphs && extraTableChunk) {
        ok = takeExtra(extraGlyphs, extraTableChunk);
        cache = true;
    }
    if (ok && cache)
        ok = makeCacheTexture();
    colourIndex = 0;
    flags |= ok ? kCreated : kFailed;
}

SvFont::~SvFont() {
    if (asciiTexture)
        asciiTexture->Release();
    if (cacheTexture)
        cacheTexture->Release();
    // The glyph data pointers are not freed because they point into the caller's chunks. Render
    // reads the Shift-JIS and extra glyph data on demand, so those chunks must outlive the font's
    // use.
    SvGraphicsHeapFree(cachePixels);
    SvGraphicsHeapFree(widths);
    SvGraphicsHeapFree(rects);
    SvGraphicsHeapFree(extraTable);
}

bool SvFont::takeAscii(SvChunkHeader* c) {
    const uint64_t extent = extentOf(c);
    if (extent < 32)
        return false;
    const auto* base = reinterpret_cast<const uint8_t*>(c);
    // This flag selects 224 glyphs (codes 32-255) instead of 96 (codes 32-127).
    asciiFlags = (c->flags & 2u) ? 2 : 0;
    asciiHeight = SvLoadU16(base + 16);
    asciiWidth = SvLoadU16(base + 18);
    asciiType = SvLoadU32(base + 28);
    if (!bitsOf(asciiType) || asciiWidth == 0 || asciiHeight == 0 || asciiWidth > 64 ||
        asciiHeight > 64)
        return false;
    asciiData = base + 32;
    asciiBytes = uint32_t(extent - 32 > 0xFFFFFFFFu ? 0xFFFFFFFFu : extent - 32);
    // Room for 16 full cells per row: a width of 12 needs 192 pixels and gets 256. The limit of 64
    // caps this at 1024.
    asciiTextureWidth = uint16_t(SvNextPow2(16u * asciiWidth));
    return true;
}

bool SvFont::takeWidths(SvChunkHeader* c) {
    if (!SvChunkIsTag(c, "HFPR"))
        return false;
    const int n = GlyphCount();
    widths = static_cast<uint8_t*>(SvGraphicsHeapAlloc(uint32_t(n)));
    rects = static_cast<SvGlyphRect*>(SvGraphicsHeapAlloc(uint32_t(n) * sizeof(SvGlyphRect)));
    if (!widths || !rects)
        return false;
    // Widths past the chunk's data take the cell width.
    const uint8_t* data = SvChunkOwnData(c);
    const uint32_t have = data ? SvChunkOwnDataSize(c) : 0;
    for (int i = 0; i < n; ++i)
        widths[i] = uint32_t(i) < have ? data[i] : uint8_t(asciiWidth);
    std::memset(rects, 0, uint32_t(n) * sizeof(SvGlyphRect));
    return true;
}

void SvFont::drawAsciiGlyph(uint32_t* px, int glyph, int x0, int y0, int columns) const {
    // Bytes per glyph: type 2 at 8 x 16 gives 2 * 128 / 16 = 16.
    const uint32_t stride = asciiType * asciiWidth * asciiHeight / 16;
    // A glyph beyond the chunk's bitmaps stays blank.
    if (stride == 0 || uint64_t(glyph + 1) * stride > asciiBytes)
        return;
    BitReader r{asciiData + size_t(glyph) * stride};
    const int bits = bitsOf(asciiType);
    int levels[16];
    for (uint32_t v = 0; v < 16; ++v)
        levels[v] = levelOf(asciiType, v);
    // The pixels that land in the texture: the cell's columns and rows inside it.
    const int width = std::min(std::min(int(asciiWidth), columns), int(asciiTextureWidth) - x0);
    const int height = std::min(int(asciiHeight), int(asciiTextureHeight) - y0);
    for (int y = 0; y < height; ++y) {
        uint32_t* row = px + (y0 + y) * int(asciiTextureWidth) + x0;
        // Clipped columns are still read, because the rows follow each other without padding and
        // skipping values would shift the next row. Level 0 is not written, as the texture already
        // holds transparent white there.
        for (int x = 0; x < int(asciiWidth); ++x) {
            const int level = levels[r.next(bits)];
            if (level > 0 && x < width)
                row[x] = glyphPixel(level);
        }
    }
}

bool SvFont::buildAsciiTexture() {
    const int n = GlyphCount();
    const int W = asciiTextureWidth, w = asciiWidth, h = asciiHeight;
    int lastY = 0;
    // A dry run of the packing, to learn the last row before the texture is allocated. Its wrap
    // test must match the drawing loop below, or glyphs would fall outside the height. With h = 16
    // and lastY = 51, 68 rows are needed and 128 are taken.
    if (widths) {
        int x = 0, y = 0;
        for (int i = 0; i < n; ++i) {
            if (x + widths[i] + 1 > W) {
                y += h + 1;
                x = 0;
            }
            x += widths[i] + 1;
        }
        lastY = y;
        asciiTextureHeight = uint16_t(SvNextPow2(uint32_t(lastY + h + 1)));
    } else {
        // Sixteen glyphs per row make 6 rows for 96 glyphs and 14 for 224.
        asciiTextureHeight = uint16_t(SvNextPow2(uint32_t((n == 96 ? 6 : 14) * h)));
    }
    const int H = asciiTextureHeight;
    invWidth = 1.0f / float(W);
    invHeight = 1.0f / float(H);
    auto* px = static_cast<uint32_t*>(SvGraphicsHeapAlloc(uint32_t(W * H) * 4));
    if (!px)
        return false;
    for (int i = 0; i < W * H; ++i)
        px[i] = 0x00FFFFFFu;
    if (widths) {
        int x = 0, y = 0;
        for (int i = 0; i < n; ++i) {
            const int wi = widths[i];
            if (x + wi + 1 > W) {
                y += h + 1;
                x = 0;
            }
            // The rectangle is in texture fractions and leaves out the spare column and row that
            // separate neighbours.
            rects[i] = {float(x) / float(W), float(y) / float(H), float(x + wi) / float(W),
                        float(y + h) / float(H)};
            drawAsciiGlyph(px, i, x, y, wi);
            x += wi + 1;
        }
    } else {
        for (int i = 0; i < n; ++i)
            drawAsciiGlyph(px, i, (i & 15) * w, (i / 16) * h, w);
    }
    if (asciiTexture)
        asciiTexture->Release();
    asciiTexture = SvTextureSurfaceCreate(uint32_t(W), uint32_t(H), 2, px, 0);
    SvGraphicsHeapFree(px);
    return asciiTexture && asciiTexture->IsCreated();
}

bool SvFont::takeSjis(SvChunkHeader* c) {
    const uint64_t extent = extentOf(c);
    if (extent < 32)
        return false;
    const auto* base = reinterpret_cast<const uint8_t*>(c);
    sjisHeight = SvLoadU16(base + 16);
    sjisWidth = SvLoadU16(base + 18);
    block1 = 32;
    // Block offsets count from the chunk's start, so sjisData and sjisBytes include the 32-byte
    // header, unlike their ASCII counterparts.
    block2 = SvLoadU32(base + 20);
    block3 = SvLoadU32(base + 24);
    sjisType = SvLoadU32(base + 28);
    if (!bitsOf(sjisType) || sjisWidth == 0 || sjisHeight == 0 || sjisWidth > 64 || sjisHeight > 64)
        return false;
    sjisData = base;
    sjisBytes = uint32_t(extent > 0xFFFFFFFFu ? 0xFFFFFFFFu : extent);
    // Cells are square: a 24 x 20 glyph gets a 32-pixel cell and a 512-pixel texture.
    cacheCell = uint16_t(SvNextPow2(sjisWidth > sjisHeight ? sjisWidth : sjisHeight));
    cacheSize = uint16_t(16 * cacheCell);
    return true;
}

bool SvFont::takeExtra(SvChunkHeader* data, SvChunkHeader* table) {
    const uint64_t extent = extentOf(data);
    if (extent < 16)
        return false;
    extraData = reinterpret_cast<const uint8_t*>(data) + 16;
    extraBytes = uint32_t(extent - 16 > 0xFFFFFFFFu ? 0xFFFFFFFFu : extent - 16);
    // Each entry is a code and an offset of four bytes each; a partial entry at the end is
    // ignored. An empty table is accepted and leaves extraTable null.
    const uint32_t n = SvChunkOwnDataSize(table) / 8;
    extraCount = int32_t(n);
    if (n == 0)
        return true;
    extraTable = static_cast<uint32_t*>(SvGraphicsHeapAlloc(n * 8));
    if (!extraTable)
        return false;
    std::memcpy(extraTable, SvChunkOwnData(table), n * 8);
    return true;
}

bool SvFont::makeCacheTexture() {
    if (!cacheSize) {
        // Extra glyphs without a Shift-JIS chunk take the ASCII cell size.
        sjisWidth = asciiWidth;
        sjisHeight = asciiHeight;
        sjisType = asciiType;
        cacheCell = uint16_t(SvNextPow2(sjisWidth > sjisHeight ? sjisWidth : sjisHeight));
        cacheSize = uint16_t(16 * cacheCell);
        if (!cacheSize)
            return false;
    }
    const uint32_t T = cacheSize;
    // Kept for the font's lifetime, unlike the ASCII buffer: Render draws into it and Upload
    // reloads the whole texture from it.
    cachePixels = static_cast<uint32_t*>(SvGraphicsHeapAlloc(T * T * 4));
    if (!cachePixels)
        return false;
    std::memset(cachePixels, 0, T * T * 4);
    if (cacheTexture)
        cacheTexture->Release();
    cacheTexture = SvTextureSurfaceCreate(T, T, 2, cachePixels, 0);
    return cacheTexture && cacheTexture->IsCreated();
}

int SvFont::GetCharWidth(int c) const {
    // The limit matches GlyphCount, so c - 32 stays inside the table. Other codes get the cell
    // width.
    const int limit = (asciiFlags & 2) ? 256 : 128;
    if (widths && c >= 32 && c < limit)
        return widths[c - 32];
    return asciiWidth;
}

SvTextureSurface* SvFont::GetAsciiGlyph(SvGlyphRect* rect, int c) const {
    const int limit = (asciiFlags & 2) ? 256 : 128;
    if (!asciiTexture || c < 32 || c >= limit)
        return nullptr;
    // Space uses glyph 95, the same as code 127, while GetCharWidth reads entry 0 for it. In the
    // fixed grid, code 65 is glyph 33, at column 1 of row 2.
    const int g = c == 32 ? 95 : c - 32;
    if (widths) {
        *rect = rects[g];
    } else {
        const float W = asciiTextureWidth, H = asciiTextureHeight;
        const int col = g & 15, row = g / 16;
        *rect = {float(col * asciiWidth) / W, float(row * asciiHeight) / H,
                 float(col * asciiWidth + asciiWidth) / W,
                 float(row * asciiHeight + asciiHeight) / H};
    }
    return asciiTexture;
}

// Call this before GetSjisGlyph, which only looks the glyph up. Acquiring it again each frame also
// keeps its cell from growing old.
int SvFont::PrepareSjis(uint32_t code) {
    if (!sjisData && !extraTable)
        return -1;
    return Acquire(code, 0);
}

SvTextureSurface* SvFont::GetSjisGlyph(SvGlyphRect* rect, uint32_t code) const {
    const int i = Find(code, 0);
    if (i < 0 || !cacheTexture)
        return nullptr;
    int x, y;
    CellPlace(i, &x, &y);
    // The rectangle covers the glyph, not the whole cell. For a 24-pixel glyph in a 32-pixel cell
    // at x = 1 of a 512 texture, it runs from 32/512 to 56/512.
    const float s = cacheCell, T = cacheSize;
    *rect = {x * s / T, y * s / T, (x * s + sjisWidth) / T, (y * s + sjisHeight) / T};
    return cacheTexture;
}

int SvFont::Upload() {
    // The flag is left set here, so a second call before Age reloads again.
    if (textureDirty && cacheTexture)
        return SvTextureReload(cacheTexture, cachePixels, 0);
    return 0;
}

const uint8_t* SvFont::findSjisBitmap(uint32_t code, uint32_t variant) const {
    // Bytes per glyph: 24 x 24 takes 72 at type 2 and 144 at type 4.
    const uint32_t g = sjisType == 2   ? uint32_t(sjisWidth) * sjisHeight / 8
                       : sjisType == 4 ? uint32_t(sjisWidth) * sjisHeight / 4
                                       : uint32_t(sjisWidth) * sjisHeight / 2;
    if (variant == 1)
        return nullptr;  // the hashed table is not filled by this build
    const uint32_t l = code >> 8 & 0xFF, t = code & 0xFF;
    auto inSjis = [&](uint32_t block, uint32_t index) -> const uint8_t* {
        // Computed in 64 bits so that a large block offset cannot wrap. A glyph that does not lie
        // wholly inside the chunk yields null.
        const uint64_t at = uint64_t(block) + uint64_t(index) * g;
        return sjisData && at + g <= sjisBytes ? sjisData + at : nullptr;
    };
    // Each lead byte spans 192 slots, so 0x8260 is 1 * 192 + 0x20 = 224. A code matched by one of
    // these ranges returns directly, without a look in the extra table.
    if (code >= 0x8140 && code <= 0x839F && t >= 0x40)
        return inSjis(block1, (l - 0x81) * 192 + (t - 0x40));
    if (code >= 0x8890 && code <= 0x8FFF && t >= 0x90)
        return inSjis(block2, (l - 0x88) * 192 + (t - 0x90));
    if (code >= 0x9040 && code <= 0x987F && t >= 0x40)
        return inSjis(block3, (l - 0x90) * 192 + (t - 0x40));
    // A linear search in which the first match wins, so the table need not be sorted. Offsets
    // count from 16 bytes into the extra chunk.
    for (int i = 0; i < extraCount; ++i)
        if (extraTable[2 * i] == code) {
            const uint64_t at = extraTable[2 * i + 1];
            return at + g <= extraBytes ? extraData + at : nullptr;
        }
    return nullptr;
}

int SvFont::Render(int cell, uint32_t code, uint32_t variant) {
    if (!cachePixels)
        return 0;
    const uint8_t* bitmap = findSjisBitmap(code, variant);
    if (!bitmap)
        return 0;
    int cx, cy;
    CellPlace(cell, &cx, &cy);
    const int bits = bitsOf(sjisType);
    BitReader r{bitmap};
    for (int row = 0; row < sjisHeight; ++row)
        for (int k = 0; k < sjisWidth; ++k) {
            // Every pixel of the glyph is written, level 0 included, because a reused cell still
            // holds the previous glyph.
            uint32_t& p =
                cachePixels[size_t(cy * cacheCell + row) * cacheSize + cx * cacheCell + k];
            p = 0x00FFFFFFu;
            p = glyphPixel(levelOf(sjisType, r.next(bits)));
        }
    return 1;
}
