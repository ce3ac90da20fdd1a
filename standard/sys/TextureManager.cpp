/*
 * Turns image data into texture objects the 3D library can draw from and keeps the registered ones
 * findable by id. Both ways of registering run through BuildTexture, which lays out a one-entry
 * table inside the Texture, and then TextureBuildEntry, which checks the data and has the library
 * create the object. Binding and copying take that entry by value, so copies made before SetImage
 * still describe the old image. The manager links Texture objects into its buckets but never
 * deletes them. The installed GE wait runs before SetImage, Unregister and DestroyTextureTable
 * change or give up what the GE may still be reading.
 */
#include "standard/sys/TextureManager.h"

#include <cstring>

#include "platform/mem/GuestMemory.h"
#include "standard/core/AppGlobals.h"
#include "standard/sys/TextureImage.h"

namespace {

// Shared by the whole program rather than held per manager; while it is null, every wait returns
// at once.
void (*gGeWait)() = nullptr;

void WaitGe() {
    if (gGeWait != nullptr) {
        gGeWait();
    }
}

// Null becomes guest address 0, which is how an entry records that it has no palette.
uint32_t GuestOf(const void* p) {
    return p != nullptr ? guest::toGuest(const_cast<void*>(p)) : 0;
}

}  // namespace

// TextureImagePaletteSize answers 0 for the two inline 4-bit kinds, so they are handled here;
// otherwise the size check in TextureBuildEntry would come out 32 or 64 bytes short.
uint32_t TextureInlinePaletteBytes(const void* image) {
    // The 4-bit kinds keep 16 entries of 2 or 4 bytes before their pixels.
    switch (TextureImageKind(image)) {
        case kTextureKindIndex4InlineA:
            return 32;
        case kTextureKindIndex4InlineB:
            return 64;
        default:
            return TextureImagePaletteSize(image);
    }
}

void TextureSetGeWait(void (*wait)()) {
    gGeWait = wait;
}

void TextureWaitGe() {
    WaitGe();
}

// Each refusal returns before the first write, so on false the entry is as the caller passed it.
// With `raw`, the format, width and height must already be in the entry, and `size` is recorded
// without being compared to them; RegisterRaw makes that comparison beforehand.
bool TextureBuildEntry(TextureObject* entry, const void* image, uint32_t size, bool raw,
                       int32_t minCode, int32_t magCode, int32_t userWord, int32_t clutSlot) {
    if (image == nullptr) {
        return false;
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(image);
    const uint8_t* pixels = bytes;
    if (raw) {
        if (TexturePaletteGeFormat(entry->format & 0xFF) < 0) {
            return false;
        }
    } else {
        if (size < kTextureImageHeaderSize || !TextureImageIsValid(image)) {
            return false;
        }
        uint32_t kind = TextureImageKind(image);
        uint32_t pf = TextureImagePixelFormat(image);
        uint32_t w = TextureImageWidth(image), h = TextureImageHeight(image);
        int32_t bpp = TextureBitsPerPixel(kind | pf);
        if (bpp <= 0 || TextureGeFormat(kind | pf) < 0 || w == 0 || h == 0 || w > 0xFFFF ||
            h > 0xFFFF) {
            return false;
        }
        // Uses the header's own sides, not the rounded ones, and rounds odd bit counts up to a
        // byte: 5 by 3 pixels at 4 bits are 60 bits, so 8 bytes. A 64 by 64 image with a 16-bit
        // palette needs 32 + 512 + 4096 = 4640 bytes.
        uint64_t need = kTextureImageHeaderSize + TextureInlinePaletteBytes(image) +
                        (uint64_t(w) * h * uint32_t(bpp) + 7) / 8;
        if (need > size) {
            return false;
        }
        // The image's own header is what the library reads: kind and colour format, level 0.
        entry->format = static_cast<uint16_t>((kind | pf) & 0xFEFF);
        entry->mipCount = 0;
        entry->width = static_cast<uint16_t>(w);
        entry->height = static_cast<uint16_t>(h);
        // For the kinds with an inline palette, this address is the palette's start, with the
        // indices behind it.
        pixels = bytes + kTextureImageHeaderSize;
    }
    // Created from the pixel area under the header set above: a size of 0 keeps the library
    // from reading pixel bytes as chunks.
    wqCreateTexture(entry, pixels, 0, minCode, magCode, userWord, clutSlot);
    // Records the start of the whole block, header included, not the pixel address given to the
    // library.
    entry->source = GuestOf(image);
    entry->ownerWord = size;
    return true;
}

// The bucket list runs through a link inside the texture, so the link has to leave the list before
// the memory goes. With the manager already gone, only the unlinking is done.
Texture::~Texture() {
    if (id != -1 && gTextureManager != nullptr) {
        gTextureManager->Unregister(id);
    }
    bucketLink.Unlink();
}

namespace {

// Builds the texture's one-entry table in its storage and reads the four values back.
bool BuildTexture(Texture* t, const void* data, uint32_t size, bool raw, int32_t a, int32_t b,
                  int32_t c, int32_t d) {
    // This clears the texture's storage before the data is checked, so a failed build has already
    // lost the previous entry. The table lies inside the texture and is valid only as long as the
    // texture stays where it is.
    TextureTable* table = TextureManager::CreateTable(t->tableStorage, 1);
    TextureObject& e = table->entries[0];
    e.format = static_cast<uint16_t>(kTextureKindDirect | t->pixelFormat);
    e.width = t->width;
    e.height = t->height;
    if (!TextureBuildEntry(&e, data, size, raw, a, b, c, d)) {
        return false;
    }
    t->table = table;
    if (!raw) {
        t->pixelFormat = static_cast<uint16_t>(TextureImagePixelFormat(data));
        t->paletteFormat = static_cast<uint16_t>(
            TextureImageKind(data) == kTextureKindDirect ? 0 : t->pixelFormat);
        // The texture keeps the rounded sides, so an entry width of 100 is stored as 128.
        t->width = static_cast<uint16_t>(TextureRoundPow2(e.width));
        t->height = static_cast<uint16_t>(TextureRoundPow2(e.height));
    }
    return true;
}

}  // namespace

int32_t TextureManager::Register(Texture* texture, const void* image, uint32_t size, int32_t a,
                                 int32_t b, int32_t c, int32_t d) {
    if (texture == nullptr) {
        return -1;
    }
    // The id is taken before the build, so a failed registration leaves a gap in the numbering.
    // Ids are not handed out again after Unregister.
    int32_t id = nextId_++;
    if (!BuildTexture(texture, image, size, false, a, b, c, d)) {
        texture->id = -1;
        texture->table = nullptr;
        return -1;
    }
    texture->id = id;
    // Id 300 goes to bucket 300 & 255 = 44.
    buckets_[id & 255].Append(&texture->bucketLink, texture);
    return id;
}

// The data must cover the sides rounded up to powers of two: 100 by 60 pixels at 16 bits need
// 16384 bytes, not 12000. Arguments refused by this first test use up no id. BuildTexture takes
// the format and sides from the texture, so they are stored before it runs.
int32_t TextureManager::RegisterRaw(Texture* texture, uint32_t width, uint32_t height,
                                    uint32_t pixelFormat, const void* data, uint32_t size,
                                    int32_t a, int32_t b, int32_t c, int32_t d, uint8_t mode) {
    if (texture == nullptr ||
        size < TextureImageSize(width, height, kTextureKindDirect | pixelFormat) ||
        TextureImageSize(width, height, kTextureKindDirect | pixelFormat) == 0) {
        return -1;
    }
    texture->pixelFormat = static_cast<uint16_t>(pixelFormat);
    texture->paletteFormat = 0;
    texture->width = static_cast<uint16_t>(TextureRoundPow2(width));
    texture->height = static_cast<uint16_t>(TextureRoundPow2(height));
    int32_t id = nextId_++;
    if (!BuildTexture(texture, data, size, true, a, b, c, d)) {
        texture->id = -1;
        return -1;
    }
    // Has to follow the build, which resets the entry and would wipe the flag; `d` is passed on as
    // the CLUT slot for the rebuilt list.
    SetTableTextureMode(texture->table, 0, mode, d);
    texture->id = id;
    buckets_[id & 255].Append(&texture->bucketLink, texture);
    return id;
}

bool TextureManager::SetImage(Texture* texture, const void* image, uint32_t size, int32_t a,
                              int32_t b) {
    if (texture == nullptr || texture->id < 0 || image == nullptr) {
        return false;
    }
    // A trial build in a temporary texture, because building in place would destroy the old entry
    // even when the new image is refused. The probe's id stays -1, so its destructor unregisters
    // nothing.
    Texture probe;
    probe.pixelFormat = texture->pixelFormat;
    probe.paletteFormat = texture->paletteFormat;
    probe.width = texture->width;
    probe.height = texture->height;
    if (!BuildTexture(&probe, image, size, false, a, b, 0, 0)) {
        return false;
    }
    // The GE may still be reading the old list in the texture's storage, so the wait comes before
    // the overwrite. The user word and CLUT slot both go back to 0.
    WaitGe();
    BuildTexture(texture, image, size, false, a, b, 0, 0);
    return true;
}

void TextureManager::Unregister(int32_t id) {
    Texture* t = Find(id);
    if (t == nullptr) {
        return;
    }
    WaitGe();
    t->table = nullptr;
    t->bucketLink.Unlink();
    t->id = -1;
}

Texture* TextureManager::Find(int32_t id) const {
    // Without this test, -1 would search bucket 255.
    if (id < 0) {
        return nullptr;
    }
    for (const ListLink* l = buckets_[id & 255].first; l != nullptr; l = l->next) {
        Texture* t = l->Get<Texture>();
        // Ids 256 apart share a bucket, such as 5 and 261, so the full id is compared.
        if (t->id == id) {
            return t;
        }
    }
    return nullptr;
}

// An unknown id leaves the earlier binding in place. Later changes to the texture do not reach
// `current_` until it is bound again.
void TextureManager::BindTexture(int32_t id) {
    Texture* t = Find(id);
    if (t != nullptr && t->table != nullptr) {
        current_ = t->table->entries[0];
    }
}

void TextureManager::BindTableEntry(const TextureTable* table, uint32_t index) {
    if (table != nullptr && index < table->count) {
        current_ = table->entries[index];
    }
}

TextureTable* TextureManager::CreateTable(void* memory, uint32_t n) {
    if (memory == nullptr) {
        return nullptr;
    }
    // The caller's block must hold 8 + 164 * n bytes, for example 500 for three entries. Each
    // entry is then reset by the library on top of the zeroes.
    std::memset(memory, 0, TextureTableBytes(n));
    TextureTable* table = static_cast<TextureTable*>(memory);
    table->count = n;
    // The entry word the library reads, for a table the GE can reach.
    table->first = guest::contains(table->entries, sizeof(TextureObject) * (n > 0 ? n : 1))
                       ? guest::toGuest(table->entries)
                       : 0;
    for (uint32_t i = 0; i < n; ++i) {
        wqResetTexture(&table->entries[i]);
    }
    return table;
}

TextureTable* TextureManager::CreateTextureTable(uint32_t n) {
    return CreateTable(MemAlloc(TextureTableBytes(n)), n);
}

// For tables from CreateTextureTable only: a table built by CreateTable in caller memory, such as
// the one inside a Texture, is not a heap block of its own.
void TextureManager::DestroyTextureTable(TextureTable* table) {
    if (table != nullptr) {
        WaitGe();
        MemFree(table);
    }
}

void TextureManager::CopyTextureObject(TextureTable* table, uint32_t n, int32_t id) const {
    Texture* t = Find(id);
    if (t != nullptr && t->table != nullptr && table != nullptr && n < table->count) {
        table->entries[n] = t->table->entries[0];
    }
}

// Waits first because the GE could be drawing from the entry about to be overwritten; the plain
// copy leaves that to its caller.
void TextureManager::CopyTextureObjectSynced(TextureTable* table, uint32_t n, int32_t id) const {
    WaitGe();
    CopyTextureObject(table, n, id);
}

namespace {

// Rebuilds the GE list of an entry that has one; an empty entry keeps binding nothing.
void Rebuild(TextureObject& e, int32_t clutSlot) {
    if (e.commandCount != 0) {
        wqBuildTextureList(&e, clutSlot);
    }
}

}  // namespace

void TextureManager::SetTableFilter(TextureTable* table, uint32_t n, int32_t type, int32_t magnify,
                                    int32_t argument) {
    if (table == nullptr || n >= table->count) {
        return;
    }
    // Maps types 1 to 5 to the stored filter value, so type 3 gives 6. A type outside that range
    // filters as 0, while `minCode` still keeps the number as given.
    static const uint8_t kMin[6] = {0, 1, 4, 6, 5, 7};
    TextureObject& e = table->entries[n];
    e.minFilter = (type >= 1 && type <= 5) ? kMin[type] : 0;
    e.magFilter = magnify == 1 ? 1 : 0;
    e.minCode = type;
    e.magCode = magnify;
    Rebuild(e, argument);
}

void TextureManager::SetTableTextureMode(TextureTable* table, uint32_t n, uint8_t mode,
                                         int32_t argument) {
    if (table == nullptr || n >= table->count) {
        return;
    }
    // The mode is the swizzled flag: 0 for pixels in plain rows.
    table->entries[n].swizzled = mode != 0 ? 1 : 0;
    Rebuild(table->entries[n], argument);
}

void TextureManager::SetTableEntryParam(TextureTable* table, uint32_t n, int16_t p0, int16_t p1) {
    if (table == nullptr || n >= table->count) {
        return;
    }
    // Going through uint16_t stops a negative value from spreading its sign over the other half:
    // p0 = -1 and p1 = 2 give 0x0002FFFF.
    table->entries[n].spare =
        static_cast<uint16_t>(p0) | static_cast<uint32_t>(static_cast<uint16_t>(p1)) << 16;
}

void TextureManager::SetTablePalette(TextureTable* table, uint32_t n, const void* palette) {
    if (table == nullptr || n >= table->count) {
        return;
    }
    TextureObject& e = table->entries[n];
    // Only the address is stored, so the palette must stay in place while the entry is in use. The
    // list is rebuilt with the entry's own CLUT slot, unlike the setters that take one as an
    // argument.
    e.palette = GuestOf(palette);
    Rebuild(e, e.clutSlot);
}

// The size covers pixels only, with both sides rounded up; a buffer for TextureImageBuild also
// needs room for the header and palette.
void* TextureManager::AllocImage(uint32_t width, uint32_t height, uint32_t format) {
    uint32_t size = TextureImageSize(width, height, format);
    return size == 0 ? nullptr : MemAllocAligned(size, 16);
}

// Frees at once, without the GE wait that DestroyTextureTable does.
void TextureManager::FreeImage(void* buffer) {
    if (buffer != nullptr) {
        MemFree(buffer);
    }
}

// Walks all buckets, so it counts the textures registered now, whereas NextId also includes
// removed and failed ones.
int32_t TextureManager::Count() const {
    int32_t n = 0;
    for (const IntrusiveList& b : buckets_) {
        n += static_cast<int32_t>(b.Count());
    }
    return n;
}
