/*
 * Turns texture data into prebuilt GE command lists and binds a texture by calling its list.
 * wqCreateTexture parses chunked data, or takes it as a bare image, fills the texture's fields and
 * ends in wqBuildTextureList; wqSetTextureImage swaps the image and rebuilds the same way. Binding
 * only calls the stored words, so a changed field has no effect until a rebuild, except the filter
 * codes, which wqApplyTextureFilter sends directly. Two things are shared between calls: the
 * current texture table, borrowed from the caller, and a pool of palette slots that wqInitClutPool
 * must set up before wqLoadClut can fill them.
 */
#include "standard/wq/wqTexture.h"

#include <cstring>

#include "platform/base/Log.h"
#include "platform/mem/GuestMemory.h"
#include "standard/wq/wqFrame.h"

namespace {

// Borrowed, not copied: the table must stay alive until another one is set.
const WqTextureTable* gTable = nullptr;

// One array serves both sizes: the small slots come first and the large ones follow, so large slot
// 1 after 4 small ones is slots[5].
struct ClutPool {
    WqClutSlot slots[kWqClutSlots];
    int32_t smallCount = 0;
    int32_t largeCount = 0;
};
ClutPool gPool;

// Copied bytewise because chunk data may lie at any alignment; the value takes the host's byte
// order.
uint32_t Word(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

uint16_t Half(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

int Kind(uint16_t format) {
    return (format >> 8) & 0xFE;  // the even kind of a pair
}

// Covers palettes stored with the pixels (0x86 to 0x8C) as well as palettes supplied separately
// (0x82 and 0x84).
bool IndexedKind(int kind) {
    return kind >= 0x82 && kind <= 0x8C;
}

// Bytes of the internal palette stored before the pixels.
uint32_t InternalPaletteBytes(int kind) {
    // Entries times entry size: 16 x 2, 16 x 4, 256 x 2 and 256 x 4 bytes. Kinds 0x82 and 0x84
    // fall to 0 because their palette comes from elsewhere.
    switch (kind) {
        case 0x86:
            return 32;
        case 0x88:
            return 64;
        case 0x8A:
            return 512;
        case 0x8C:
            return 1024;
        default:
            return 0;
    }
}

// GE colour code of a palette's colour format (5551, 5650, 4444, 8888).
uint32_t ClutColour(uint32_t format) {
    static const uint32_t kCodes[4] = {1, 0, 2, 3};
    return kCodes[format & 3];
}

// Rounds down: 272 gives 8. Zero needs its own case because __builtin_clz(0) is undefined, and
// small textures get there: a width of 8 halves to 0 at level 4.
uint32_t Log2(uint32_t x) {
    return x == 0 ? 0 : 31u - static_cast<uint32_t>(__builtin_clz(x));
}

// A table rather than arithmetic, since codes 3 and 4 map out of order, to 6 and 5. Unlisted codes
// fall back to 0.
uint8_t MinFilter(int32_t code) {
    switch (code) {
        case 1:
            return 1;
        case 2:
            return 4;
        case 3:
            return 6;
        case 4:
            return 5;
        case 5:
            return 7;
        default:
            return 0;
    }
}

uint8_t MagFilter(int32_t code) {
    return code == 1 ? 1 : 0;
}

// Run after a memset as well, because userWord rests at -1, which clearing to zero would not give.
void ResetTail(WqTexture* t) {
    t->ownerWord = 0;
    t->userWord = -1;
    t->clutSlot = 0;
    t->spare = 0;
    t->minCode = 0;
    t->magCode = 0;
}

bool Swizzled(uint16_t format) {
    uint8_t c = format & 0xFF;
    return !((c >= 10 && c <= 12) || (c >= 26 && c <= 28));
}

// An internal palette sits at the start of the image and the pixels follow it: kind 0x8A puts them
// at image + 512. A palette address of 0 means there is none inside the image.
void PlaceImage(WqTexture* t, uint32_t image) {
    uint32_t palette = InternalPaletteBytes(Kind(t->format));
    t->palette = palette != 0 ? image : 0;
    t->pixels = image + palette;
}

}  // namespace

// An 8-byte table header, then 164 bytes per texture: 3 textures need 500 bytes.
uint32_t wqTextureTableSize(int32_t n) {
    return 8 + 164 * static_cast<uint32_t>(n);
}

// The memory must hold wqTextureTableSize(n) bytes and outlive the table, which is built in place.
// The entries start right after the 8-byte header and are kept as a guest address.
void wqInitTextureTable(WqTextureTable** out, int32_t n, void* memory) {
    auto* table = static_cast<WqTextureTable*>(memory);
    *out = table;
    table->count = n;
    auto* entries = reinterpret_cast<WqTexture*>(static_cast<uint8_t*>(memory) + 8);
    table->entries = guest::toGuest(entries);
    for (int32_t i = 0; i < n; ++i) {
        std::memset(&entries[i], 0, sizeof(WqTexture));
        ResetTail(&entries[i]);
    }
}

int wqSetTextureTable(const WqTextureTable* table) {
    gTable = table;
    return 1;
}

const WqTextureTable* wqGetTextureTable() {
    return gTable;
}

WqTexture* wqTextureTableEntry(const WqTextureTable* table, int32_t i) {
    return guest::toHost<WqTexture>(table->entries) + i;
}

// A negative index turns texturing off even when no table is set; any other index must lie inside
// the table. Returns -1 without a table, otherwise the result of wqBindTexture.
int wqBindTextureIndex(const void*, int32_t i) {
    if (i < 0) {
        return wqBindTexture(nullptr);
    }
    if (gTable == nullptr) {
        return -1;
    }
    return wqBindTexture(wqTextureTableEntry(gTable, i));
}

// Returns 0 only for a texture without a list; having no sink, or a null texture that switches
// texturing off, still counts as success.
int wqBindTexture(const WqTexture* tex) {
    WqGeSink* sink = wqGetGeSink();
    if (sink == nullptr) {
        return 1;
    }
    if (tex == nullptr) {
        sink->SetState(9, false);
        return 1;
    }
    if (tex->commandCount == 0) {
        // No list built (not created yet, or released): its words hold no return, so calling
        // them would run the GE on into whatever memory follows. Draw untextured instead.
        static bool logged = false;
        if (!logged) {
            logged = true;
            host::log(host::LogLevel::Warning,
                      "wq: texture without a command list bound; drawn untextured");
        }
        sink->SetState(9, false);
        return 0;
    }
    sink->CallList(guest::toGuest(tex->commands));
    return 1;
}

void wqApplyTextureFilter(const WqTexture* tex) {
    if (WqGeSink* sink = wqGetGeSink()) {
        // The texture's own list also sends command 0xC6, so this must follow wqBindTexture or the
        // bind overwrites it.
        sink->Command(0xC6, MinFilter(tex->minCode) | static_cast<uint32_t>(MagFilter(tex->magCode))
                                                          << 8);
    }
}

int32_t wqTexturePixelFormat(uint16_t format) {
    // The low byte decides first; the kind matters only when that byte is not listed.
    // wqBuildTextureList asks here for direct formats only and picks the indexed codes itself.
    switch (format & 0xFF) {
        case 0:
            return 1;
        case 1:
            return 0;
        case 2:
            return 2;
        case 3:
            return 3;
        case 10:
            return 8;
        case 11:
            return 9;
        case 12:
            return 10;
        case 26:
            return 0x108;
        case 27:
            return 0x109;
        case 28:
            return 0x10A;
        default:
            break;
    }
    switch (Kind(format)) {
        case 0x82:
        case 0x86:
        case 0x88:
            return 4;
        case 0x84:
        case 0x8A:
        case 0x8C:
            return 5;
        default:
            return 1;
    }
}

namespace {

uint32_t DirectBits(uint16_t format) {
    switch (format & 0xFF) {
        case 0:
        case 1:
        case 2:
            return 16;
        case 3:
            return 32;
        case 10:
        case 26:
            return 4;
        case 11:
        case 12:
        case 27:
        case 28:
            return 8;
        default:
            return 0;
    }
}

}  // namespace

int32_t wqTextureBitsPerPixel(uint16_t format) {
    switch (Kind(format)) {
        case 0x84:
        case 0x8A:
        case 0x8C:
            return 8;
        case 0x82:
        case 0x86:
        case 0x88:
            return 4;
        case 0x80:
            return static_cast<int32_t>(DirectBits(format));
        default:
            return 0;
    }
}

// Counts the levels beyond level 0 that n bytes can hold, taking the image as square. Only the odd
// kind of each pair can have any, so the kind is not masked here and even kinds return 0.
uint16_t wqCountMipLevels(uint16_t format, uint32_t width, uint32_t n) {
    uint32_t bits = 0;
    int kind = format >> 8;
    switch (kind) {
        case 0x81:
            bits = DirectBits(format);
            break;
        case 0x83:
            bits = 4;
            break;
        case 0x85:
            bits = 8;
            break;
        case 0x87:
        case 0x89:
        case 0x8B:
        case 0x8D:
            bits = kind == 0x87 || kind == 0x89 ? 4 : 8;
            if (n < InternalPaletteBytes(kind & 0xFE)) {
                return 0;
            }
            // What remains is pixel data only; the test above keeps this unsigned subtraction from
            // wrapping.
            n -= InternalPaletteBytes(kind & 0xFE);
            break;
        default:
            return 0;
    }
    const float level0 =
        static_cast<float>(bits) * 0.125f * static_cast<float>(width) * static_cast<float>(width);
    // A first level of 4 GiB or more fits in no data.
    if (!(level0 < 4294967296.0f)) {
        return 0;
    }
    const uint32_t s = static_cast<uint32_t>(level0);
    uint32_t count = 0;
    uint64_t total = s;
    uint32_t level = s / 4;
    // Fewer than 32 spare bytes do not count as a level. For 32-bit pixels at width 64, n = 21504:
    // the total goes 16384, 20480, 21504, which gives 2 levels; n = 16384 gives 0.
    while (total + 31 < n) {
        ++count;
        total += level;
        // Once the level size reaches 0 the total stops growing, so without this exit any larger n
        // would loop forever.
        if (level == 0) {
            break;
        }
        level /= 4;
    }
    return static_cast<uint16_t>(count);
}

// Walks chunks of a 4-byte tag, a 4-byte body length and the body until UVRT, so a GBIX counts
// only if it comes earlier. Returns the image inside data, not a copy, or null on null data, an
// unknown tag or a body that overruns size. The header and imageBytes are written only on success.
const uint8_t* wqParseTextureChunks(WqTextureHeader* header, uint32_t globalIndex[2],
                                    const void* data, uint32_t size, uint32_t* imageBytes) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    uint32_t at = 0;
    while (p != nullptr && size - at >= 8 && at <= size) {
        const uint8_t* c = p + at;
        uint32_t body = Word(c + 4);
        // Also keeps the offset from passing size, so the subtraction in the loop condition cannot
        // wrap.
        if (body > size - at - 8) {
            return nullptr;
        }
        if (std::memcmp(c, "GBIX", 4) == 0) {
            if (body >= 8 && globalIndex != nullptr) {
                globalIndex[0] = Word(c + 8);
                globalIndex[1] = Word(c + 12);
            }
        } else if (std::memcmp(c, "UVRT", 4) == 0) {
            if (body < 8) {
                return nullptr;
            }
            header->format = Half(c + 8);
            header->width = Half(c + 12);
            header->height = Half(c + 14);
            // The first 8 body bytes are the format and size fields; the remainder is palette and
            // pixels.
            header->extra = wqCountMipLevels(header->format, header->width, body - 8);
            *imageBytes = body - 8;
            return c + 16;
        } else if (std::memcmp(c, "TIPS", 4) != 0 && std::memcmp(c, "TIPM", 4) != 0 &&
                   std::memcmp(c, "REGS", 4) != 0) {
            return nullptr;
        }
        at += 8 + (body & ~3u);
    }
    return nullptr;
}

// Data that does not parse is used whole as the image, with the format, size and mip count already
// in tex, so the caller must have set them. The image is referenced, not copied, and must outlive
// the texture. Returns 0 only when parsed data is too short.
int wqCreateTexture(WqTexture* tex, const void* data, uint32_t size, int32_t minCode,
                    int32_t magCode, int32_t userWord, int32_t clutSlot) {
    tex->source = guest::toGuest(data);
    WqTextureHeader h{};
    uint32_t gbix[2] = {0, 0};
    uint32_t imageBytes = 0;
    const uint8_t* image = wqParseTextureChunks(&h, gbix, data, size, &imageBytes);
    if (image != nullptr) {
        // The palette and level 0 must lie inside the image data.
        uint64_t need = InternalPaletteBytes(Kind(h.format)) +
                        static_cast<uint64_t>(h.width) * h.height *
                            static_cast<uint32_t>(wqTextureBitsPerPixel(h.format)) / 8;
        if (need > imageBytes) {
            wqReportError("wqCreateTexture: image data of %u bytes holds no %ux%u texture\n",
                          imageBytes, h.width, h.height);
            return 0;
        }
        tex->globalIndex[0] = gbix[0];
        tex->globalIndex[1] = gbix[1];
        tex->format = h.format;
        tex->mipCount = h.extra;
        tex->width = h.width;
        tex->height = h.height;
        tex->data = guest::toGuest(image);
    } else {
        tex->data = guest::toGuest(data);
        tex->headerExtra = 0;
    }
    tex->userWord = userWord;
    tex->clutSlot = clutSlot;
    tex->minCode = minCode;
    tex->magCode = magCode;
    tex->swizzled = Swizzled(tex->format) ? 1 : 0;
    // Addresses and filters must be in place before the list is built, since the builder copies
    // them into its words.
    PlaceImage(tex, tex->data);
    tex->minFilter = MinFilter(minCode);
    tex->magFilter = MagFilter(magCode);
    wqBuildTextureList(tex, clutSlot);
    return 1;
}

// Kinds 0x82 and 0x84 take both pointers. For the others the palette argument is ignored, and
// pixels must point to the internal palette, if the kind has one, with the pixels behind it.
void wqSetTextureImage(WqTexture* tex, const void* pixels, const void* palette, int32_t clutSlot) {
    int kind = Kind(tex->format);
    tex->swizzled = Swizzled(tex->format) ? 1 : 0;
    if (kind == 0x82 || kind == 0x84) {
        tex->pixels = guest::toGuest(pixels);
        tex->palette = guest::toGuest(palette);
    } else {
        PlaceImage(tex, guest::toGuest(pixels));
    }
    tex->paletteSize = kind == 0x82 || kind == 0x86 || kind == 0x88 ? 16 : 0;
    tex->indexed = (tex->format & 0x8100) != 0 ? 1 : 0;
    wqBuildTextureList(tex, clutSlot);
}

// A texture that still refers to data is left untouched, though the result is 1 either way.
// Otherwise the fields ahead of data are cleared and the tail gets its defaults.
int wqResetTexture(WqTexture* tex) {
    if (tex->data == 0) {
        std::memset(tex, 0, offsetof(WqTexture, data));
        ResetTail(tex);
    }
    return 1;
}

void wqBuildTextureList(WqTexture* tex, int32_t clutSlot) {
    int kind = Kind(tex->format);
    bool indexed = IndexedKind(kind);
    // Level commands are what the 24-word list has room for: 6 levels direct, 4 indexed.
    uint16_t maxMip = indexed ? 3 : 5;
    if (tex->mipCount > maxMip) {
        tex->mipCount = maxMip;
    }
    tex->bufferWidth = tex->width;
    std::memset(tex->commands, 0, sizeof tex->commands);
    uint32_t n = 0;
    // The command goes in the top byte and its value in the low 24 bits; the mask keeps a full
    // address from spilling into the command.
    auto put = [tex, &n](uint32_t command, uint32_t value) {
        tex->commands[n++] = command << 24 | (value & 0xFFFFFF);
    };
    put(0x1E, 1);
    put(0xC6, tex->minFilter | static_cast<uint32_t>(tex->magFilter) << 8);
    put(0xC2, static_cast<uint32_t>(tex->mipCount) << 16 | tex->swizzled);
    uint32_t geFormat;
    if (kind == 0x82 || kind == 0x84) {
        geFormat = static_cast<uint32_t>(wqBindClutSlot(tex, clutSlot));
    } else if (indexed) {
        geFormat = kind == 0x86 || kind == 0x88 ? 4 : 5;
    } else {
        geFormat = static_cast<uint32_t>(wqTexturePixelFormat(tex->format));
    }
    put(0xC3, geFormat);
    if (indexed) {
        uint32_t mask = kind >= 0x86 && kind <= 0x88 ? 0x0F : 0xFF;
        put(0xC5, ClutColour(tex->format & 0xFF) | mask << 8);
        // A 32-bit address does not fit in one word, so its top byte travels in bits 16 to 23 here
        // and the low 24 bits in the next command.
        put(0xB1, (tex->palette >> 8) & 0xFF0000);
        put(0xB0, tex->palette);
        // Palette size in 32-byte units: 16 two-byte colours make 1, 256 four-byte colours make
        // 32. For separate palettes the colour format decides, as four-byte colours double the
        // size.
        uint32_t blocks;
        bool wide = (tex->format & 0xFF) == 3;
        switch (kind) {
            case 0x86:
                blocks = 1;
                break;
            case 0x88:
                blocks = 2;
                break;
            case 0x8A:
                blocks = 16;
                break;
            case 0x8C:
                blocks = 32;
                break;
            case 0x82:
                blocks = wide ? 2 : 1;
                break;
            default:
                blocks = wide ? 32 : 16;
                break;
        }
        put(0xC4, blocks);
    }
    uint32_t w = tex->width;
    uint32_t h = tex->height;
    uint32_t address = tex->pixels;
    uint32_t bits = static_cast<uint32_t>(wqTextureBitsPerPixel(tex->format));
    for (uint32_t i = 0; i <= tex->mipCount; ++i) {
        // The address is split as for the palette: 0x08A01000 puts 0x08 above the width and
        // 0xA01000 in the next word.
        put(0xA8 + i, w | ((address >> 8) & 0xFF0000));
        put(0xA0 + i, address);
        put(0xB8 + i, Log2(h) << 8 | Log2(w));
        // Levels lie back to back, so the step uses this level's size before it is halved: 128 x
        // 64 at 8 bits advances 8192, then 2048.
        address += w * h * bits / 8;
        w /= 2;
        h /= 2;
    }
    put(0xCB, 0);
    put(0x0B, 0);
    // Nonzero from here on, which is how wqBindTexture knows there is a list to call.
    tex->commandCount = n;
    wqWritebackRange(tex->commands, sizeof tex->commands);
}

// Small slots are 256 bytes apart and large ones 1024, and the pool only points into the caller's
// memory. Bad counts leave the old pool as it was; good ones forget everything loaded before.
void wqInitClutPool(void* smallMemory, int32_t smallCount, void* largeMemory, int32_t largeCount) {
    if (smallCount < 0 || largeCount < 0 || smallCount + largeCount > kWqClutSlots) {
        return;
    }
    gPool = ClutPool{};
    gPool.smallCount = smallCount;
    gPool.largeCount = largeCount;
    for (int32_t i = 0; i < smallCount; ++i) {
        gPool.slots[i].memory = guest::toGuest(static_cast<uint8_t*>(smallMemory) + 256 * i);
    }
    for (int32_t i = 0; i < largeCount; ++i) {
        gPool.slots[smallCount + i].memory =
            guest::toGuest(static_cast<uint8_t*>(largeMemory) + 1024 * i);
    }
}

// Slots are numbered from 0 within each size; a number outside that size's count gives null.
const WqClutSlot* wqClutSlot(int large, int32_t slot) {
    int32_t count = large ? gPool.largeCount : gPool.smallCount;
    if (slot < 0 || slot >= count) {
        return nullptr;
    }
    return &gPool.slots[(large ? gPool.smallCount : 0) + slot];
}

// The entry count picks the slot size: 16 entries go to a small slot, 17 to a large one. Returns 1
// for large, 0 for small and -1 on failure.
int wqLoadClut(int32_t format, int32_t count, int32_t slot, const void* entries) {
    int large = count > 16 ? 1 : 0;
    WqClutSlot* s = const_cast<WqClutSlot*>(wqClutSlot(large, slot));
    if (s == nullptr || count > 256 || count < 0) {
        wqReportError("wqLoadClut: no slot %d for %d entries\n", slot, count);
        return -1;
    }
    s->format = static_cast<uint16_t>(format);
    s->count = static_cast<uint16_t>(count);
    s->geFormat = static_cast<uint16_t>(ClutColour(static_cast<uint32_t>(format)));
    // With null entries only the description changes; the slot's colours and loaded flag stay as
    // they were.
    if (entries != nullptr) {
        // The limit of 256 entries at 4 bytes is 1024 bytes, exactly one large slot.
        std::memcpy(guest::toHost(s->memory), entries,
                    static_cast<size_t>(count) * (format == 3 ? 4 : 2));
        s->loaded = 1;
    }
    return large;
}

// The result depends on the texture's kind alone: 4 for 4-bit indices, 5 for 8-bit ones, and -1
// for kinds without a separate palette.
int32_t wqBindClutSlot(const WqTexture* tex, int32_t) {
    int kind = Kind(tex->format);
    if (kind == 0x82) {
        return 4;
    }
    if (kind == 0x84) {
        return 5;
    }
    return -1;
}

// Returns the colours inside the chunk, not a copy, with their number in header->height, or null
// if the tag, count or size does not fit.
const uint8_t* wqReadPaletteChunk(WqTextureHeader* header, const void* chunk, uint32_t size) {
    const uint8_t* c = static_cast<const uint8_t*>(chunk);
    if (c == nullptr || size < 16 || std::memcmp(c, "UVPL", 4) != 0) {
        return nullptr;
    }
    uint16_t format = c[8];
    uint16_t count = Half(c + 14);
    uint32_t bytes = static_cast<uint32_t>(count) * ((format & 0xFF) == 3 ? 4 : 2);
    // The check for 16 bytes above keeps size - 16 from wrapping. 256 four-byte colours need a
    // size of at least 1040.
    if (count > 256 || bytes > size - 16) {
        return nullptr;
    }
    header->format = format;
    header->extra = Half(c + 10);
    header->width = Half(c + 12);
    header->height = count;
    return c + 16;
}
