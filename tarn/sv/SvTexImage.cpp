/*
 * Fills texture and palette records from GIM data in memory, from frame memory or from the
 * device's own buffers. The GIM path walks from root block to picture to image and palette, checks
 * offsets against the data size, and leaves the records pointing into the caller's bytes. Creators
 * clear the record first, and a failing one reports a code and returns 0. The created flag marks a
 * live record: release and the size getters ignore a record without it. GE commands go out only
 * through SvDeviceSetTextureStage, which binds a finished record.
 */
#include "tarn/sv/SvTexImage.h"

#include <cstring>

#include "platform/ge/GeCommands.h"
#include "platform/ge/Gu.h"
#include "tarn/sv/SvBytes.h"
#include "tarn/sv/SvChunk.h"
#include "tarn/sv/SvDevice.h"
#include "tarn/sv/SvError.h"
#include "tarn/sv/SvTexImageBind.h"

namespace {

constexpr int kBadTexture = 13;
constexpr int kBadClut = 14;

struct TypeRow {
    uint32_t type, format, bits;
};
// 0x12, 0x22 and 0x24 are the memory textures' 16-bit kinds: 0x12 has the depth view's 16-bit
// format, 0x22 and 0x24 sample as the layouts below them (5-5-5-1 and 4-4-4-4).
constexpr TypeRow kTypes[] = {{0x01, 16, 4}, {0x11, 17, 8}, {0x12, 18, 16}, {0x21, 4, 16},
                              {0x22, 4, 16}, {0x23, 6, 16}, {0x24, 6, 16},  {0x25, 1, 16},
                              {0x41, 8, 32}, {0x42, 9, 32}, {0x43, 10, 32}};

// Rounds up to a power of two: 100 gives 128, 128 stays and 0 gives 1. The stop at 0x8000 keeps
// the result within 16 bits and keeps huge values from shifting p to 0, where the loop would never
// end.
uint32_t pow2AtLeast(uint32_t v) {
    uint32_t p = 1;
    while (p < v && p < 0x8000)
        p <<= 1;
    return p;
}

int fail(int code) {
    SvReportError(3, code);
    return 0;
}

// A GIM held in memory with every read checked against its size.
struct Gim {
    const uint8_t* data;
    uint32_t size;
    // Compares by subtraction so that at + bytes cannot wrap: with size 100, an offset of 90
    // leaves 10, and a request for 20 is refused.
    bool has(uint64_t at, uint64_t bytes) const { return at <= size && bytes <= size - at; }
};

// A decoded block header. size, child and dataOffset count from the block's own start, not from
// the start of the GIM.
struct Block {
    uint32_t at;  // offset of the block header in the GIM
    uint16_t id;
    uint32_t size, child, dataOffset;
};

constexpr uint32_t kBlockHeader = 16;

// parentEnd is an offset in the GIM. The header must lie inside both the data and the parent
// before a byte of it is read. The minimum size tested at the end is also what makes the walk in
// collect advance; a size of 0 would hold it on the same block.
bool readBlock(const Gim& g, uint32_t at, uint64_t parentEnd, Block* b) {
    if (!g.has(at, kBlockHeader) || at + uint64_t(kBlockHeader) > parentEnd)
        return false;
    const uint8_t* p = g.data + at;
    b->at = at;
    b->id = SvLoadU16(p);
    b->size = SvLoadU32(p + 4);
    b->child = SvLoadU32(p + 8);
    b->dataOffset = SvLoadU32(p + 12);
    // A block shorter than its header, or reaching past its parent, ends the walk as broken.
    return b->size >= kBlockHeader && uint64_t(at) + b->size <= parentEnd;
}

// Children of `parent` with the given id, at most `max`; false when the list is broken.
bool collect(const Gim& g, const Block& parent, uint16_t id, Block* out, int max, int* count) {
    *count = 0;
    const uint64_t end = uint64_t(parent.at) + parent.size;
    uint64_t at = uint64_t(parent.at) + parent.child;
    if (parent.child < kBlockHeader)
        return parent.child == parent.size;  // no children
    // A block whose child offset equals its size starts at the end, so the loop is skipped and the
    // list is empty but valid.
    while (at < end) {
        Block b;
        if (!readBlock(g, uint32_t(at), end, &b))
            return false;
        // Matches beyond max are passed over while the walk goes on, so a broken sibling after the
        // wanted block still fails the whole list.
        if (b.id == id && *count < max)
            out[(*count)++] = b;
        at += b.size;
    }
    return true;
}

// Used for image and palette blocks alike. levelTable, pixelStart, pixelEnd and the entries of the
// level table are offsets from the header, not from the block.
struct ImageHeader {
    uint32_t at;  // offset of the header in the GIM
    uint16_t format, order, width, height;
    uint32_t levelTable, pixelStart, pixelEnd, planeMask;
    uint16_t levelType, levelCount;
};
constexpr uint32_t kImageHeaderSize = 48;

bool readImageHeader(const Gim& g, const Block& b, ImageHeader* h) {
    const uint64_t at = uint64_t(b.at) + b.dataOffset;
    // The header has to start behind the block header and fit inside the block as well as the GIM.
    // The sums are 64-bit so that a large offset cannot wrap to a small one.
    if (b.dataOffset < kBlockHeader || at + kImageHeaderSize > uint64_t(b.at) + b.size ||
        !g.has(at, kImageHeaderSize))
        return false;
    const uint8_t* p = g.data + at;
    h->at = uint32_t(at);
    h->format = SvLoadU16(p + 4);
    h->order = SvLoadU16(p + 6);
    h->width = SvLoadU16(p + 8);
    h->height = SvLoadU16(p + 10);
    h->levelTable = SvLoadU32(p + 24);
    h->pixelStart = SvLoadU32(p + 28);
    h->pixelEnd = SvLoadU32(p + 32);
    h->planeMask = SvLoadU32(p + 36);
    h->levelType = SvLoadU16(p + 40);
    h->levelCount = SvLoadU16(p + 42);
    // The order is tested first because the subtraction after it would wrap if pixelEnd were the
    // smaller.
    return h->pixelStart <= h->pixelEnd &&
           g.has(uint64_t(h->at) + h->pixelStart, uint64_t(h->pixelEnd) - h->pixelStart);
}

// Offset in the GIM of level i's data, checked against the GIM; ~0u when outside.
uint32_t levelOffset(const Gim& g, const ImageHeader& h, int i, uint64_t bytes) {
    // Two lookups, each checked: the table entry, then the data it names. With the header at 64,
    // levelTable 48 and i = 2, the entry is at 120; a value of 256 there puts the level at 320.
    const uint64_t entry = uint64_t(h.at) + h.levelTable + uint64_t(i) * 4;
    if (!g.has(entry, 4))
        return ~0u;
    const uint64_t at = uint64_t(h.at) + SvLoadU32(g.data + entry);
    if (!g.has(at, bytes))
        return ~0u;
    return uint32_t(at);
}

// Root and picture blocks, then the image and palette blocks of the picture.
bool findPicture(const Gim& g, Block* picture) {
    // The 32 bytes cover the file header and the root block's header. The twelfth byte compared is
    // the string's terminating zero.
    if (!g.has(0, 32) || std::memcmp(g.data, "MIG.00.1PSP", 12) != 0)
        return false;
    if (SvLoadU32(g.data + 16) != 2)
        return false;
    Block root;
    if (!readBlock(g, 16, g.size, &root))
        return false;
    int n = 0;
    // Takes the first picture; later ones are ignored.
    return collect(g, root, 3, picture, 1, &n) && n == 1;
}

struct PaletteFormat {
    uint16_t mode;
    uint8_t bits;
};

// A palette is stored as an image one row high whose width is the entry count: 256 entries of
// format 3 need 256 * 32 / 8 = 1024 bytes. The entries stay in the GIM and desc points at them;
// desc->flags is left to the caller.
bool readPalette(const Gim& g, const Block& b, uint32_t internalFormatOut[1], SvClutDesc* desc) {
    ImageHeader h;
    if (!readImageHeader(g, b, &h) || h.height != 1 || h.format > 3 || h.width == 0)
        return false;
    // Indexed by the GIM's format number, which itself becomes the GE colour mode below.
    static constexpr uint32_t kFormats[4] = {1, 4, 6, 8};
    const uint8_t bits = h.format == 3 ? 32 : 16;
    const uint32_t at = levelOffset(g, h, 0, uint64_t(h.width) * bits / 8);
    if (at == ~0u)
        return false;
    internalFormatOut[0] = kFormats[h.format];
    desc->mode = h.format;
    // Shift 0, mask 255 and start 0 let the texel's index select its entry unchanged.
    desc->shift = 0;
    desc->mask = 255;
    desc->start = 0;
    desc->count = h.width;
    desc->bits = bits;
    desc->data = const_cast<uint8_t*>(g.data + at);
    return true;
}

}  // namespace

// Looks at the low byte only, so a type may carry flag bits above it. The outputs are not written
// when it returns false.
bool SvTexTypeInfo(uint32_t type, uint32_t* format, uint32_t* bits) {
    for (const TypeRow& r : kTypes)
        if (r.type == (type & 0xFF)) {
            *format = r.format;
            *bits = r.bits;
            return true;
        }
    return false;
}

int SvTexFormatToPsm(uint32_t format) {
    switch (format) {
        case 1:
            return GU_PSM_5650;
        case 4:
            return GU_PSM_5551;
        case 6:
            return GU_PSM_4444;
        case 8:
        case 9:  // the GE samples every 32-bit texel as 8-8-8-8
        case 10:
            return GU_PSM_8888;
        case 16:
            return GU_PSM_T4;
        case 17:
            return GU_PSM_T8;
        case 18:
            return GU_PSM_T16;
        default:
            SvReportError(3, kBadTexture);
            return -1;
    }
}

int SvTexImageFromHtsf(SvTexImage* texture, SvClutImage* clut, SvChunkHeader* chunk) {
    if (!texture)
        return fail(30);
    *texture = SvTexImage{};
    if (!chunk || !SvChunkIsTag(chunk, "HTSF"))
        return fail(kBadTexture);
    const uint8_t* own = SvChunkOwnData(chunk);
    const uint32_t size = SvChunkOwnDataSize(chunk);
    if (!own || size < 32 || SvLoadU32(own) != 1 || SvLoadU32(own + 4) != 0)
        return fail(kBadTexture);
    // The image follows a 32-byte prefix whose first two words must be 1 and 0. SvTexImageFromGim
    // reports its own errors, so a second report here would be a duplicate.
    if (!SvTexImageFromGim(texture, clut, own + 32, size - 32))
        return 0;
    texture->reserved = 0;
    // Replaces the palette marker left by SvTexImageFromGim with 1, a value SvTexImageRelease
    // accepts without a report.
    texture->clutIndex = 1;
    if (clut) {
        clut->reserved = 0;
        clut->surfaceCount = 1;
    }
    return 1;
}

int SvClutImageFromHcsf(SvClutImage* clut, SvChunkHeader* chunk) {
    if (!clut)
        return fail(31);
    *clut = SvClutImage{};
    if (!chunk || !SvChunkIsTag(chunk, "HCSF"))
        return fail(kBadClut);
    const uint8_t* own = SvChunkOwnData(chunk);
    const uint32_t size = SvChunkOwnDataSize(chunk);
    if (!own || size < 32 || SvLoadU32(own) != 1 || SvLoadU32(own + 4) != 0)
        return fail(kBadClut);
    if (!SvClutImageFromGim(clut, own + 32, size - 32))
        return 0;
    clut->reserved = 0;
    // SvClutImageRelease expects a count of 1 from a palette that was not created blank.
    clut->surfaceCount = 1;
    return 1;
}

// The texture keeps pointers into data, and for an indexed picture one to clut->desc as well. The
// data must outlive both records, and clut must stay at its address while the texture is in use.
int SvTexImageFromGim(SvTexImage* texture, SvClutImage* clut, const uint8_t* data, uint32_t size) {
    if (!texture)
        return fail(30);
    *texture = SvTexImage{};
    if (!data)
        return fail(kBadTexture);
    const Gim g{data, size};
    Block picture;
    if (!findPicture(g, &picture))
        return fail(kBadTexture);
    // Room for eight although just one is accepted: a second image or palette has to be counted to
    // be refused.
    Block images[8], palettes[8];
    int imageCount = 0, paletteCount = 0;
    if (!collect(g, picture, 4, images, 8, &imageCount) ||
        !collect(g, picture, 5, palettes, 8, &paletteCount) || imageCount != 1)
        return fail(kBadTexture);
    ImageHeader h;
    if (!readImageHeader(g, images[0], &h) || h.planeMask != 0 ||
        (h.levelCount >= 2 && h.levelType != 1) || h.levelCount == 0 || h.width == 0 ||
        h.height == 0)
        return fail(kBadTexture);
    struct FormatRow {
        uint32_t format, psm, bits, minWidth;
    };
    // Indexed by the GIM's format number. minWidth is the number of texels in 16 bytes: 128 / 4 =
    // 32 for 4-bit texels, 128 / 32 = 4 for 32-bit ones.
    static constexpr FormatRow kGimFormats[6] = {{1, 0, 16, 8}, {4, 1, 16, 8},  {6, 2, 16, 8},
                                                 {8, 3, 32, 4}, {16, 4, 4, 32}, {17, 5, 8, 16}};
    if (h.format > 5)
        return fail(kBadTexture);
    const FormatRow& f = kGimFormats[h.format];
    const bool indexed = h.format >= 4;
    SvTexDesc& desc = texture->desc;
    desc.psm = uint16_t(f.psm);
    desc.bits = uint8_t(f.bits);
    desc.minBufferWidth = uint16_t(f.minWidth);
    desc.swizzled = h.order == 1 ? 1 : 0;
    const int n = h.levelCount < kSvTexMaxLevels ? h.levelCount : kSvTexMaxLevels;
    uint32_t w2 = pow2AtLeast(h.width), h2 = pow2AtLeast(h.height);
    uint32_t bw = h.width, rows = h.height;
    int counted = 0;
    for (int i = 0; i < n; ++i) {
        // Bytes of a row rounded up, times the rows: 64 by 32 texels of 4 bits give 263 / 8 = 32
        // bytes a row and 1024 in all.
        const uint64_t bytes = (uint64_t(bw) * f.bits + 7) / 8 * rows;
        const uint32_t at = levelOffset(g, h, i, bytes);
        if (at == ~0u) {
            *texture = SvTexImage{};
            return fail(kBadTexture);
        }
        desc.levels[i] = {uint16_t(w2), uint16_t(h2), uint16_t(bw), uint16_t(rows),
                          guest::GuestPtr<uint8_t>(const_cast<uint8_t*>(data + at))};
        // A level with a side of 1 is stored but not counted, so a 16 by 16 picture with five
        // levels ends with levelCount 4. A picture that is 1 texel high from the start gets 0,
        // which SvTexImageBind treats as one level.
        if (w2 < 2 || h2 < 2 || bw < 2 || rows < 2)
            break;
        ++counted;
        w2 /= 2;
        h2 /= 2;
        rows /= 2;
        bw /= 2;
        // Keeps a row at 16 bytes or more: a 16-bit picture 16 texels wide has buffer widths 16, 8
        // and then 8 again, not 4.
        if (bw < f.minWidth)
            bw = f.minWidth;
    }
    desc.levelCount = uint8_t(counted);
    if (indexed) {
        // Indexed texels mean nothing without their colours, so a null clut or a palette count
        // other than 1 fails the whole load.
        if (!clut || paletteCount != 1) {
            *texture = SvTexImage{};
            return fail(kBadTexture);
        }
        *clut = SvClutImage{};
        uint32_t clutFormat[1];
        if (!readPalette(g, palettes[0], clutFormat, &clut->desc)) {
            *texture = SvTexImage{};
            *clut = SvClutImage{};
            return fail(kBadTexture);
        }
        clut->format = clutFormat[0];
        clut->flags = kSvClutCreated;
        clut->desc.flags = clut->flags;
        desc.clut = &clut->desc;
        texture->clutIndex = 0;
    } else {
        texture->clutIndex = kSvNoClut;
    }
    texture->format = f.format;
    texture->flags = kSvTexCreated | kSvTexFromImage | (desc.swizzled ? kSvTexSwizzled : 0);
    desc.flags = texture->flags;
    return 1;
}

int SvClutImageFromGim(SvClutImage* clut, const uint8_t* data, uint32_t size) {
    if (!clut)
        return fail(31);
    *clut = SvClutImage{};
    if (!data)
        return fail(kBadClut);
    const Gim g{data, size};
    Block picture;
    if (!findPicture(g, &picture))
        return fail(kBadClut);
    Block palettes[8];
    int paletteCount = 0;
    if (!collect(g, picture, 5, palettes, 8, &paletteCount) || paletteCount != 1)
        return fail(kBadClut);
    uint32_t format[1];
    if (!readPalette(g, palettes[0], format, &clut->desc)) {
        *clut = SvClutImage{};
        return fail(kBadClut);
    }
    clut->format = format[0];
    clut->flags = kSvClutCreated;
    clut->desc.flags = clut->flags;
    return 1;
}

// Describes level 0 without giving it memory. w2 and h2 must already be powers of two. Only the
// type byte of flags is replaced; the created flag and desc.flags are left to the caller, which
// has to set them once the pixels are known.
int SvTexImageSetup(SvTexImage* texture, uint32_t type, uint32_t w2, uint32_t h2) {
    uint32_t format, bits;
    if (!SvTexTypeInfo(type, &format, &bits))
        return fail(36);
    const int psm = SvTexFormatToPsm(format);
    if (psm < 0)
        return 0;
    texture->flags = (texture->flags & ~0xFFu) | (type & 0xFF);
    texture->format = format;
    SvTexDesc& d = texture->desc;
    d.psm = uint16_t(psm);
    d.levels[0].width = uint16_t(w2);
    d.levels[0].height = uint16_t(h2);
    d.levels[0].bufferWidth = uint16_t(w2);
    d.levels[0].rows = uint16_t(h2);
    d.levelCount = 1;
    d.bits = uint8_t(bits);
    d.minBufferWidth = uint16_t(128 / bits);
    texture->uploadSource = nullptr;
    texture->uploadSize = 0;
    return 1;
}

// Points level 0 at memory the texture does not own. ownedBlock is not touched, so a texture from
// SvTexImageCreateRef frees nothing on release.
void SvTexImageSetExternal(SvTexImage* texture, uint32_t pixels, int swizzled) {
    texture->desc.levels[0].pixels = guest::GuestPtr<uint8_t>::fromAddress(pixels);
    texture->desc.swizzled = swizzled ? 1 : 0;
    texture->flags |= kSvTexExternal | kSvTexCreated | (swizzled ? kSvTexSwizzled : 0);
    texture->desc.flags = texture->flags;
}

int SvTexImageCreate(SvTexImage* texture, uint32_t type, uint32_t width, uint32_t height) {
    if (!texture)
        return fail(30);
    *texture = SvTexImage{};
    uint32_t format, bits;
    if (!SvTexTypeInfo(type, &format, &bits) ||
        !(format == 1 || format == 4 || format == 6 || format == 8) || width == 0 || height == 0)
        return fail(kBadTexture);
    if (!SvTexImageSetup(texture, type, pow2AtLeast(width), pow2AtLeast(height)))
        return 0;
    // Rows take whole units of 64 texels: 480 texels of 16 bits need 8 * 8 * 16 = 1024 bytes, so
    // 272 rows take 278528. The extra 8192 leaves room to align the start.
    const uint64_t bytes = uint64_t((width + 63) / 64) * 8 * bits * height + 8192;
    // A size beyond 32 bits becomes block 0 and so takes the same failure path as exhausted
    // memory.
    const uint32_t block =
        bytes > 0xFFFFFFFFu ? 0 : SvDeviceAllocFrameMemory(SvGetDevice(), uint32_t(bytes));
    if (!block) {
        *texture = SvTexImage{};
        return fail(25);
    }
    // The block is kept as allocated because the aligned pixel address can differ from the one
    // that must be freed.
    texture->ownedBlock = block;
    // Replaces the power-of-two width from SvTexImageSetup with the one the size was computed
    // from: a width of 600 gives 640 here, not 1024.
    texture->desc.levels[0].bufferWidth = uint16_t((width + 63) & ~63u);
    texture->desc.levels[0].pixels = guest::GuestPtr<uint8_t>::fromAddress((block + 8191) & ~8191u);
    texture->flags |= kSvTexCreated | kSvTexOwnsBlock | kSvTexAllocated;
    texture->desc.flags = texture->flags;
    texture->clutIndex = kSvNoClut;
    return 1;
}

int SvTexImageCreateRef(SvTexImage* texture, uint32_t type, uint32_t width, uint32_t height) {
    if (!texture)
        return fail(30);
    *texture = SvTexImage{};
    if (!SvTexImageSetup(texture, type, pow2AtLeast(width), pow2AtLeast(height)))
        return 0;
    // The address is 0 until SvTexImageSetExternal is called with a real one. The swizzle choice
    // travels in type as a flag above the type byte.
    SvTexImageSetExternal(texture, 0, (type & kSvTexSwizzled) != 0);
    texture->clutIndex = kSvNoClut;
    return 1;
}

namespace {
// Describes a device buffer without owning it. Size, format and pixel mode come from the device;
// type supplies just the low flag byte. A buffer 512 wide and 272 high is described as a 512 by
// 512 texture with 272 rows.
int bufferView(SvTexImage* texture, uint32_t type, uint32_t address, uint32_t flag) {
    if (!texture)
        return fail(30);
    *texture = SvTexImage{};
    const SvDevice* d = SvGetDevice();
    if (!d)
        return fail(kBadTexture);
    texture->flags = (type & 0xFF) | flag | kSvTexCreated;
    texture->format = d->formatCode;
    SvTexDesc& desc = texture->desc;
    desc.psm = uint16_t(d->pixelMode);
    desc.bits = uint8_t(d->bitsPerPixel);
    desc.minBufferWidth = 64;
    desc.levelCount = 1;
    desc.levels[0] = {uint16_t(pow2AtLeast(d->bufferWidth)), uint16_t(pow2AtLeast(d->height)),
                      uint16_t(d->bufferWidth), uint16_t(d->height),
                      guest::GuestPtr<uint8_t>::fromAddress(address)};
    desc.flags = texture->flags;
    texture->clutIndex = kSvNoClut;
    return 1;
}
}  // namespace

int SvTexImageFromDisplayBuffer(SvTexImage* texture, uint32_t type) {
    const SvDevice* d = SvGetDevice();
    return bufferView(texture, type, d ? d->displayBuffer : 0, kSvTexDisplayView);
}

int SvTexImageCreateDepthTarget(SvTexImage* texture, uint32_t width, uint32_t height) {
    if (!texture)
        return fail(30);
    *texture = SvTexImage{};
    if (width == 0 || height == 0 || width > 512 || height > 512)
        return fail(kBadTexture);
    // Depth buffers are 16 bits a pixel with a buffer width of whole 64-pixel blocks.
    const uint32_t bufferWidth = (width + 63) & ~63u;
    // The limits above bound this at 512 * 2 * 512 + 8192 = 532480 bytes, so the 32-bit product
    // cannot overflow.
    const uint32_t block = SvDeviceAllocFrameMemory(SvGetDevice(), bufferWidth * 2 * height + 8192);
    if (!block)
        return fail(25);
    texture->flags = kSvTexCreated | kSvTexOwnsBlock | kSvTexAllocated | kSvTexDepthTarget;
    texture->format = 18;
    texture->ownedBlock = block;
    SvTexDesc& d = texture->desc;
    d.psm = GU_PSM_T16;
    d.bits = 16;
    d.minBufferWidth = 8;
    d.levelCount = 1;
    // Holds the plain address. SvTexImageBind adds the mirror offset for depth targets, so adding
    // it here would apply it twice.
    d.levels[0] = {uint16_t(pow2AtLeast(width)), uint16_t(pow2AtLeast(height)),
                   uint16_t(bufferWidth), uint16_t(height),
                   guest::GuestPtr<uint8_t>::fromAddress((block + 8191) & ~8191u)};
    d.flags = texture->flags;
    texture->clutIndex = kSvNoClut;
    return 1;
}

int SvTexImageFromDrawBuffer(SvTexImage* texture, uint32_t type) {
    const SvDevice* d = SvGetDevice();
    return bufferView(texture, type, d ? d->drawBuffer : 0, kSvTexDrawView);
}

int SvTexImageFromDepthBuffer(SvTexImage* texture, uint32_t type) {
    const SvDevice* d = SvGetDevice();
    // Success means a device exists, which the reads through d below rely on.
    if (!bufferView(texture, type, 0, kSvTexDepthView))
        return 0;
    // The depth buffer's linear view: +4 MiB behind 32-bit colour buffers, +2 MiB behind 16-bit.
    const uint32_t mirror = d->bitsPerPixel == 32 ? 0x400000 : 0x200000;
    // Swaps the colour layout for 16-bit depth; the level's size and buffer width stay as
    // bufferView set them.
    texture->format = 18;
    texture->desc.psm = GU_PSM_T16;
    texture->desc.bits = 16;
    texture->desc.minBufferWidth = 8;
    texture->desc.levels[0].pixels = guest::GuestPtr<uint8_t>::fromAddress(d->depthBuffer + mirror);
    return 1;
}

// Clearing the record drops the created flag, so a second call returns at once. An unexpected
// clutIndex is reported but does not stop the release. Only ownedBlock is freed; borrowed pixels
// and palettes stay with their owners.
void SvTexImageRelease(SvTexImage* texture) {
    if (!texture || !(texture->flags & kSvTexCreated))
        return;
    if ((texture->flags & kSvTexFromImage) && texture->clutIndex != 1 && texture->clutIndex != 0 &&
        texture->clutIndex != kSvNoClut)
        SvReportError(3, kBadTexture);
    if (texture->ownedBlock)
        SvDeviceFreeFrameMemory(SvGetDevice(), texture->ownedBlock);
    *texture = SvTexImage{};
}

// A blank palette has no entries yet: data stays null until SvClutImageSetData, and SvTexImageBind
// passes over a palette without data.
int SvClutImageCreate(SvClutImage* clut, uint32_t format, uint32_t count) {
    if (!clut)
        return fail(31);
    *clut = SvClutImage{};
    int mode;
    uint8_t bits;
    switch (format) {
        case 1:
            mode = 0, bits = 16;
            break;
        case 4:
            mode = 1, bits = 16;
            break;
        case 6:
            mode = 2, bits = 16;
            break;
        case 8:
            mode = 3, bits = 32;
            break;
        default:
            return fail(kBadTexture);
    }
    if (count != 16 && count != 256)
        return fail(kBadTexture);
    clut->format = format;
    clut->flags = kSvClutCreated | kSvClutBlank;
    clut->desc = {clut->flags, uint16_t(mode), 0, 255, 0, uint16_t(count), 0, bits, nullptr};
    return 1;
}

// Goes from type code to format to colour mode: 0x25 gives format 1 and mode 0. A known type whose
// format is not 1, 4, 6 or 8, such as 0x42 with format 9, is refused by SvClutImageCreate.
int SvClutImageSetup(SvClutImage* clut, uint32_t type, uint32_t count) {
    uint32_t format, bits;
    if (!SvTexTypeInfo(type, &format, &bits))
        return fail(36);
    return SvClutImageCreate(clut, format, count);
}

// Stores the pointer only, so the entries must stay in place for as long as the palette is used.
void SvClutImageSetData(SvClutImage* clut, const void* data) {
    if (clut)
        clut->desc.data = guest::GuestPtr<uint8_t>(static_cast<uint8_t*>(const_cast<void*>(data)));
}

// The entries are not freed; they belong to the GIM or to the caller of SvClutImageSetData.
void SvClutImageRelease(SvClutImage* clut) {
    if (!clut || !(clut->flags & kSvClutCreated))
        return;
    if (!(clut->flags & kSvClutBlank) && clut->surfaceCount != 1)
        SvReportError(3, kBadTexture);
    *clut = SvClutImage{};
}

// Gives the power-of-two size, not the one asked for: a texture created 480 wide reports 512.
uint32_t SvTexImageGetWidth(const SvTexImage* t) {
    return t && (t->flags & kSvTexCreated) ? t->desc.levels[0].width : 0;
}
uint32_t SvTexImageGetHeight(const SvTexImage* t) {
    return t && (t->flags & kSvTexCreated) ? t->desc.levels[0].height : 0;
}
uint32_t SvTexImageGetLevelCount(const SvTexImage* t) {
    return t && (t->flags & kSvTexCreated) ? t->desc.levelCount : 0;
}

// level is checked against the eight slots, not against levelCount. A slot past the count gives
// null unless SvTexImageFromGim stored an uncounted level there. The output pointers may be null.
uint8_t* SvTexImageGetLevel(const SvTexImage* t, uint32_t* w2, uint32_t* h2, uint32_t* bufferWidth,
                            int level) {
    if (!t || level < 0 || level >= kSvTexMaxLevels)
        return nullptr;
    const SvTexLevel& l = t->desc.levels[level];
    if (w2)
        *w2 = l.width;
    if (h2)
        *h2 = l.height;
    if (bufferWidth)
        *bufferWidth = l.width > t->desc.minBufferWidth ? l.width : t->desc.minBufferWidth;
    return l.pixels.get();
}

// Hands out the entries in place rather than a copy, which is why the matching unlock has nothing
// to do.
uint8_t* SvTexImageLockClut(const SvTexImage* t, uint32_t* count) {
    if (!t || !t->desc.clut) {
        if (count)
            *count = 0;
        return nullptr;
    }
    if (count)
        *count = t->desc.clut->count;
    return t->desc.clut->data.get();
}
void SvTexImageUnlockClut(const SvTexImage*) {}

uint8_t* SvClutImageLock(const SvClutImage* clut, uint32_t* count) {
    if (!clut || !(clut->flags & kSvClutCreated)) {
        if (count)
            *count = 0;
        return nullptr;
    }
    if (count)
        *count = clut->desc.count;
    return clut->desc.data.get();
}
void SvClutImageUnlock(const SvClutImage*) {}

// Copies a pending source once and then forgets it, so further calls do nothing and return 1.
// Without pixel memory it returns 0 and the upload stays pending.
int SvTexImageUpload(SvTexImage* t) {
    if (!t || t->uploadSize == 0 || !t->uploadSource)
        return 1;
    uint8_t* pixels = t->desc.levels[0].pixels.get();
    if (!pixels)
        return 0;
    std::memcpy(pixels, t->uploadSource.get(), t->uploadSize);
    t->uploadSize = 0;
    t->uploadSource = nullptr;
    return 1;
}

int SvTexImageCreateUnit(SvTexImage*) {
    return 0;
}

// Stages other than 0 are ignored. A null image forgets the remembered pair but sends nothing to
// the GE.
void SvDeviceSetTextureStage(SvDevice* device, int stage, const SvTexImage* image,
                             const SvClutImage* clut) {
    if (stage != 0)
        return;
    if (!image) {
        device->stageImage = nullptr;
        device->stageClut = nullptr;
        return;
    }
    // Compares pointers, not contents: a record changed in place is not sent again until a null
    // image or a different pair has been set in between.
    if (device->stageImage == image && device->stageClut == clut)
        return;
    device->stageImage = image;
    device->stageClut = clut;
    SvTexImageBind(nullptr, image, clut);
}
