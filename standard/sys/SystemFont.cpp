/*
 * Supplies glyph rectangles and page images for text, from pre-rendered pages or from a cache page
 * drawn on demand. Init opens the system font and derives the cell grid from its largest glyph;
 * LoadFrom then unpacks the index and pages, so Init has to come first for the grid to have cells.
 * GetGlyph looks a character up in index_ and, when its word is empty, has RenderCell draw it into
 * a cache cell and write the word. Unload drops the index and pages but keeps the font and the
 * cell characters, from which the next load redraws the cache. Term releases everything.
 */
#include "standard/sys/SystemFont.h"

#include <cstdio>
#include <cstring>

#include "platform/mem/GuestMemory.h"
#include "platform/sdk/Deflate.h"
#include "standard/core/AppGlobals.h"
#include "standard/sys/DataPack.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/FileDevice.h"
#include "standard/sys/FileManager.h"
#include "standard/sys/TextureManager.h"

namespace {

constexpr uint32_t kFormat4 = 0x8202;

void* FontAlloc(void*, uint32_t size) {
    // The library stays open across Unload, so its blocks come from the instance root heap and not
    // from whichever heap is current when it calls.
    HeapScope scope(MemRootHeap(kHeapInstance));
    return MemAlloc(size, __FILE__, __LINE__);
}

void FontFree(void*, void* block) {
    MemFree(block);
}

// Device handles travel as the pointer value of handle + 1, so handle 0 is not null.
void* FontOpen(void*, const char* name, uint32_t* error) {
    const SceUID h = gFileDevice != nullptr ? gFileDevice->OpenSync(name) : -1;
    if (h < 0) {
        *error = static_cast<uint32_t>(kErrorFontFileOpen);
        return nullptr;
    }
    *error = 0;
    return reinterpret_cast<void*>(static_cast<intptr_t>(h) + 1);
}

// Undoes the + 1 of FontOpen: device handle 0 travels as pointer value 1.
SceUID Handle(void* h) {
    return static_cast<SceUID>(reinterpret_cast<intptr_t>(h) - 1);
}

int32_t FontClose(void*, void* h) {
    return gFileDevice != nullptr && gFileDevice->CloseSync(Handle(h)) ? 0 : kErrorFontFileClose;
}

uint32_t FontRead(void*, void* h, void* buffer, uint32_t size, uint32_t count, uint32_t* error) {
    // The product is formed in 64 bits so that it cannot wrap before the check; ReadSync takes a
    // signed 32-bit length. The read counts as whole or failed: the result is count or 0.
    const uint64_t bytes = static_cast<uint64_t>(size) * count;
    if (gFileDevice == nullptr || bytes > 0x7fffffff ||
        !gFileDevice->ReadSync(Handle(h), buffer, static_cast<int32_t>(bytes))) {
        *error = static_cast<uint32_t>(kErrorFontFileRead);
        return 0;
    }
    *error = 0;
    return count;
}

int32_t FontSeek(void*, void* h, uint32_t offset, int whence) {
    return gFileDevice != nullptr &&
                   gFileDevice->SeekSync(Handle(h), static_cast<int32_t>(offset), whence)
               ? 0
               : kErrorFontFileSeek;
}

// Inflates gzip entry n of the pack into exactly `size` bytes.
bool InflateEntry(const void* pack, uint32_t n, void* out, uint32_t size) {
    const int32_t entrySize = DataPack::GetEntrySize(pack, static_cast<uint16_t>(n));
    if (entrySize <= 0) {
        return false;
    }
    const host::InflateResult r =
        host::inflate(host::InflateFormat::Gzip, out, size, DataPack::GetEntry(pack, n),
                      static_cast<size_t>(entrySize));
    // A stream that ends early is refused too, since the caller would otherwise use a partly
    // filled index or page.
    return r.ok() && r.written == size;
}

// Said once: the font data is read again at every fill of the volatile heap.
void ReportBadData(const char* why) {
    static bool reported = false;
    if (!reported) {
        reported = true;
        std::fprintf(stderr, "font: ARC_FONT_DATA refused: %s; text has no glyphs\n", why);
    }
}

}  // namespace

SystemFont::SystemFont() {
    std::memset(&cache_, 0, sizeof cache_);
}

SystemFont::~SystemFont() {
    Term();
}

void SystemFont::LayoutCells(GlyphPageLayout* layout, int32_t maxGlyphWidth,
                             int32_t maxGlyphHeight) {
    // Cell width in bytes: two 4-bit pixels to a byte, with one pixel of gap added and the sum
    // rounded up. An 18-pixel glyph gives 20 / 2 = 10 bytes. This must agree with the (cellWidth_
    // + 1) / 2 that RenderCell clears.
    const int32_t h = (maxGlyphWidth + 2) / 2;
    int32_t x = 0;
    int32_t y = 0;
    int32_t row = 0;
    int32_t n = 0;
    // Without an open font both sizes are 0, the grid stays empty and GetGlyph renders nothing.
    if (h > 0 && maxGlyphHeight > 0) {
        while (n < GlyphPageLayout::kMaxCells && y + maxGlyphHeight <= 512) {
            layout->cells[n] = GlyphCell{static_cast<int16_t>(n), static_cast<int16_t>(x),
                                         static_cast<int16_t>(y), static_cast<int16_t>(row), 0};
            ++n;
            // Moves right only if another cell fits in the 256-byte line. With 10-byte cells x
            // runs from 0 to 240, 25 cells a row; at a height of 19 there are 26 rows, so 650
            // cells, exactly kMaxCells.
            if (x + 2 * h < 256) {
                x += h;
            } else {
                x = 0;
                y += maxGlyphHeight;
                ++row;
            }
        }
    }
    layout->cellCount = n;
}

void SystemFont::ComputeMetrics() {
    // One pixel wider than the widest glyph, so neighbouring glyphs do not touch.
    cellWidth_ = info_.maxGlyphWidth + 1;
    cellHeight_ = info_.maxGlyphHeight;
    halfCellWidth_ = (cellWidth_ + 1) / 2;
    cellHeight2_ = cellHeight_;
}

// Does nothing once the library is open. If the library fails to open, library_ stays null and a
// later call tries again; if only the font fails, the library is kept and the metrics come from a
// zeroed info_.
void SystemFont::Init() {
    if (library_ != nullptr) {
        return;
    }
    static SceFontNewLibParams params{nullptr,   4,         nullptr,    &FontAlloc,
                                      &FontFree, &FontOpen, &FontClose, &FontRead,
                                      &FontSeek, nullptr,   nullptr};
    uint32_t error = 0;
    library_ = sceFontNewLib(&params, &error);
    if (library_ == nullptr) {
        lastError_ = error;
        return;
    }
    // Characters the font lacks are drawn as U+25A0, a black square.
    sceFontSetAltCharacterCode(library_, 0x25A0);
    SceFontStyle style{};
    style.fontH = 5.0f;
    style.fontV = 5.0f;
    style.fontFamily = PSP_FONT_FAMILY_SANS_SERIF;
    style.fontStyle = PSP_FONT_STYLE_REGULAR;
    style.fontLanguage = PSP_FONT_LANGUAGE_JAPANESE;
    const int index = sceFontFindOptimumFont(library_, &style, &error);
    font_ = sceFontOpen(library_, index, 0, &error);
    if (font_ == nullptr) {
        lastError_ = error;
    } else {
        sceFontGetFontInfo(font_, &info_);
    }
    ComputeMetrics();
    std::memset(&cache_, 0, sizeof cache_);
    cache_.pixelFormat = PSP_FONT_PIXELFORMAT_4;
    cache_.bufWidth = 512;
    cache_.bufHeight = 512;
    cache_.bytesPerLine = 256;
    // Has to follow sceFontGetFontInfo, which supplies the sizes, and the memset, which would wipe
    // the cells.
    LayoutCells(&cache_, info_.maxGlyphWidth, info_.maxGlyphHeight);
}

// Also cleans up after a LoadFrom that stopped part way, so any of the pointers may still be null.
// The characters in cache_.cells are left alone for the next load.
void SystemFont::FreeData() {
    if (index_ != nullptr) {
        MemFree(index_);
        index_ = nullptr;
    }
    for (FontPage& page : pages_) {
        TextureManager::FreeImage(page.image);
        page.image = nullptr;
    }
    TextureManager::FreeImage(secondPage_.image);
    secondPage_.image = nullptr;
    if (second_ != nullptr) {
        MemFree(second_);
        second_ = nullptr;
    }
    // This only pointed at the image of the cache page, which has just been freed.
    cache_.buffer = nullptr;
    ready_ = 0;
}

void SystemFont::Load(CHeap* heap) {
    if (ready_ != 0) {
        return;
    }
    // A file given through SetFontFile takes precedence over the one with the fixed id. When the
    // data is not there yet the call leaves without a report, and it can be repeated later.
    FileBase* file = file_ != nullptr ? file_ : FileGetById(kFontFile);
    if (!FileBase::IsLoaded(file) || file->GetData() == nullptr || file->GetSize() <= 0) {
        return;
    }
    LoadFrom(file->GetData(), static_cast<uint32_t>(file->GetSize()), heap);
}

void SystemFont::LoadFrom(const void* pack, uint32_t packSize, CHeap* heap) {
    if (ready_ != 0 || pack == nullptr) {
        return;
    }
    // Entry 0 is the glyph index and entries 1 to 6 are the pre-rendered pages, hence at least
    // seven.
    if (!DataPack::Check(pack, packSize) || DataPack::GetCount(pack) < 7) {
        ReportBadData("not a pack of seven entries");
        return;
    }
    // Doubles as the failure flag: once it is set, the later steps are skipped and the cleanup
    // below runs.
    const char* why = nullptr;
    {
        HeapScope scope(heap);
        index_ = static_cast<uint32_t*>(MemAllocAligned(kIndexBytes, 16, __FILE__, __LINE__));
        if (index_ == nullptr) {
            why = "no room for the glyph index";
        } else if (!InflateEntry(pack, 0, index_, kIndexBytes)) {
            why = "the glyph index does not inflate to its size";
        }
        for (int32_t p = 0; why == nullptr && p < kPages; ++p) {
            pages_[p].image = TextureManager::AllocImage(512, 512, kFormat4);
            if (pages_[p].image == nullptr) {
                why = "no room for the glyph pages";
                break;
            }
            std::memset(pages_[p].image, 0, kPageBytes);
            // Page p comes from entry p + 1. The cache page has no entry and starts out zeroed.
            if (p < kCachePage &&
                !InflateEntry(pack, static_cast<uint32_t>(p + 1), pages_[p].image, kPageBytes)) {
                why = "a glyph page does not inflate to its size";
            }
        }
        if (why == nullptr) {
            second_ = static_cast<GlyphPageLayout*>(
                MemAlloc(sizeof(GlyphPageLayout) * 6, __FILE__, __LINE__));
            secondPage_.image = TextureManager::AllocImage(512, 512, kFormat4);
            if (second_ == nullptr || secondPage_.image == nullptr) {
                why = "no room for the second page set";
            }
        }
        if (why == nullptr) {
            std::memset(second_, 0, sizeof(GlyphPageLayout) * 6);
            std::memset(secondPage_.image, 0, kPageBytes);
            second_->pixelFormat = PSP_FONT_PIXELFORMAT_4;
            second_->bufWidth = 512;
            second_->bufHeight = 512;
            second_->bytesPerLine = 256;
            second_->buffer = secondPage_.image;
            LayoutCells(second_, info_.maxGlyphWidth, info_.maxGlyphHeight);
        }
    }
    if (why != nullptr) {
        ReportBadData(why);
        FreeData();
        return;
    }
    ComputeMetrics();
    // Entries of the data that point into the cache page or past the pages are not the data
    // build's; those characters go through the cache like any other.
    for (uint32_t c = 0; c < 65536; ++c) {
        if ((index_[c] >> 28) >= static_cast<uint32_t>(kCachePage)) {
            index_[c] = 0;
        }
    }
    cache_.buffer = pages_[kCachePage].image;
    ready_ = 1;
    // The cells kept their characters through Unload, but their pixels and index words went with
    // the heap. RenderCell rebuilds both, so the index must be filled in and the cache page
    // allocated by now.
    for (int32_t i = 0; i < cache_.cellCount; ++i) {
        if (cache_.cells[i].character != 0) {
            RenderCell(cache_.cells[i], cache_.cells[i].character);
        }
    }
}

void SystemFont::Unload() {
    FreeData();
}

void SystemFont::Term() {
    if (secondPage_.image != nullptr) {
        std::memset(secondPage_.image, 0, kPageBytes);
    }
    // Only a file set through SetFontFile is released; one that Load found by id is not.
    if (file_ != nullptr) {
        FileRelease(file_);
        file_ = nullptr;
    }
    Unload();
    // The font handle belongs to the library, so it is closed before the library is.
    if (font_ != nullptr) {
        sceFontFlush(font_);
        sceFontClose(font_);
        font_ = nullptr;
    }
    if (library_ != nullptr) {
        sceFontDoneLib(library_);
        library_ = nullptr;
    }
}

// Draws code into its cache cell and writes its index word. The bearing is not drawn into the
// cell: the glyph starts at the left edge, and left and right travel in the word for whoever
// places the text.
void SystemFont::RenderCell(const GlyphCell& cell, uint16_t code) {
    int32_t width;
    int32_t left;
    int32_t right;
    // The ASCII and the ideographic space need no drawing; both get half the largest glyph width.
    if (code == 0x20 || code == 0x3000) {
        width = info_.maxGlyphWidth / 2;
        left = 0;
        right = 0;
    } else {
        SceFontCharInfo ci{};
        ++renders_;
        // The cell may still hold the glyph of the character it was taken from.
        uint8_t* page = static_cast<uint8_t*>(pages_[kCachePage].image);
        const int32_t bytes = (cellWidth_ + 1) / 2;
        for (int32_t y = cell.y; page != nullptr && y < cell.y + cellHeight_ && y < 512; ++y) {
            // Cuts the cleared strip at the end of the 256-byte line, so it cannot run on into the
            // next row.
            const int32_t n = cell.x + bytes <= 256 ? bytes : 256 - cell.x;
            std::memset(page + y * 256 + cell.x, 0, static_cast<size_t>(n));
        }
        if (font_ != nullptr && page != nullptr) {
            sceFontGetCharInfo(font_, code, &ci);
            SceFontGlyphImage image{};
            image.pixelFormat = PSP_FONT_PIXELFORMAT_4;
            // Positions are in 1/64 pixel, and cell.x is in bytes of two pixels each.
            image.xPos64 = (cell.x * 2) * 64;
            // Puts the baseline 16 rows below the top of every cell: a glyph with bitmapTop 14
            // starts in row 2.
            image.yPos64 = (cell.y - ci.bitmapTop + 16) * 64;
            image.bufWidth = 512;
            image.bufHeight = 512;
            image.bytesPerLine = 256;
            image.buffer = pages_[kCachePage].image;
            // Only the cell is drawn, so a glyph never spills into its neighbours.
            sceFontGetCharGlyphImage_Clip(font_, code, &image, cell.x * 2, cell.y, cellWidth_,
                                          cellHeight_);
        }
        width = static_cast<int32_t>(ci.bitmapWidth);
        left = ci.bitmapLeft;
        // The advance is rounded to whole pixels first: 1000 gives 1032 / 64 = 16, so width 12 and
        // left 1 leave 3.
        right = (ci.sfp26AdvanceH + 32) / 64 - width - left;
    }
    const uint32_t space = static_cast<uint32_t>(cellWidth_ - width) & 0x1f;
    // Bit 0 marks the word as filled, then come cell number (10 bits), unused width (5), left and
    // right (6 each, signed) and page (4). Cell 5 with space 7, left 1 and right 3 gives
    // 0x60C1380B. GetGlyph unpacks the same layout, so the two must change together.
    index_[code] = 1u | (static_cast<uint32_t>(cell.number) & 0x3ff) << 1 | space << 11 |
                   (static_cast<uint32_t>(left) & 0x3f) << 16 |
                   (static_cast<uint32_t>(right) & 0x3f) << 22 |
                   static_cast<uint32_t>(kCachePage) << 28;
}

// Returns 1 in every case; before the data is loaded, the caller can tell only by the zeroed
// result.
int32_t SystemFont::GetGlyph(uint16_t code, GlyphInfo* out) {
    std::memset(out, 0, sizeof *out);
    if (ready_ == 0 || index_ == nullptr) {
        return 1;
    }
    if ((index_[code] & 1) == 0 && cache_.cellCount > 0) {
        int32_t pick = -1;
        for (int32_t i = 0; i < cache_.cellCount; ++i) {
            // Cells fill from the lowest number up, so once a free one is reached no later cell
            // can hold the code.
            if (cache_.cells[i].character == 0 || cache_.cells[i].character == code) {
                pick = i;
                break;
            }
        }
        if (pick < 0) {
            // Every cell holds another character: cell 0 is taken over and the character it
            // held is forgotten, so its next use renders it again.
            pick = 0;
            index_[cache_.cells[0].character] = 0;
        }
        cache_.cells[pick].character = code;
        RenderCell(cache_.cells[pick], code);
    }
    const uint32_t e = index_[code];
    const int32_t cellNumber = static_cast<int32_t>((e >> 1) & 0x3ff);
    const int32_t space = static_cast<int32_t>((e >> 11) & 0x1f);
    // Shifting the six bits to the top of a signed byte and back restores the sign: 0x3E becomes
    // 0xF8, then -2.
    const int32_t bearing = static_cast<int8_t>(static_cast<uint8_t>(((e >> 16) & 0x3f) << 2)) >> 2;
    const int32_t spacing = static_cast<int8_t>(static_cast<uint8_t>(((e >> 22) & 0x3f) << 2)) >> 2;
    int32_t cx = 0;
    int32_t cy = 0;
    // The pre-rendered pages use the same grid, so the cache layout locates cells on every page. A
    // number outside the grid falls back to the page corner.
    if (cellNumber < cache_.cellCount) {
        cx = cache_.cells[cellNumber].x;
        cy = cache_.cells[cellNumber].y;
    }
    out->cell = cellNumber;
    out->left = cx * 2;
    out->top = cy;
    out->right = out->left + cellWidth_;
    out->bottom = out->top + cellHeight_;
    // Recovers the glyph width from the unused part: cell width 19 and space 7 give 12.
    out->width = static_cast<int8_t>(cellWidth_ - space);
    out->remaining = static_cast<int8_t>(space - bearing);
    out->bearing = static_cast<int8_t>(bearing);
    out->spacing = static_cast<int8_t>(spacing);
    out->entry = e;
    return 1;
}

const uint32_t* SystemFont::AlignedDrawState() const {
    // The GE takes colour tables from 16-byte boundaries of guest memory.
    const uint32_t at = guest::toGuest(drawStateWords_);
    // Skips 0 to 3 words, which is why the array has four spare ones: an address ending in 4 is 12
    // bytes short of the boundary, so 3 words are skipped.
    return drawStateWords_ + (((at + 15) & ~15u) - at) / 4;
}

uint32_t* SystemFont::DrawStateMemory() {
    return const_cast<uint32_t*>(AlignedDrawState());
}

// A page number out of range gives page 0, and before loading the image is null. The image still
// belongs to this object and is gone after Unload.
void SystemFont::GetPage(int32_t page, FontPage* out) const {
    if (ready_ == 0) {
        *out = FontPage();
        return;
    }
    *out = pages_[(page >= kPages || page < 0) ? 0 : page];
}
