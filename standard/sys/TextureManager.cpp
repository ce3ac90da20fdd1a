#include "standard/sys/TextureManager.h"

#include <cstring>

#include "platform/mem/GuestMemory.h"
#include "standard/core/AppGlobals.h"
#include "standard/sys/TextureImage.h"

namespace {

void (*gGeWait)() = nullptr;

void WaitGe() {
    if (gGeWait != nullptr) {
        gGeWait();
    }
}

uint32_t GuestOf(const void* p) {
    return p != nullptr ? guest::toGuest(const_cast<void*>(p)) : 0;
}

}  // namespace

void TextureSetGeWait(void (*wait)()) {
    gGeWait = wait;
}

void TextureWaitGe() {
    WaitGe();
}

bool TextureBuildEntry(TextureObject* entry, const void* image, uint32_t size, bool raw) {
    if (image == nullptr) {
        return false;
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(image);
    if (raw) {
        entry->data = entry->pixels = GuestOf(image);
        entry->palette = 0;
        entry->dataSize = size;
        entry->geFormat = static_cast<uint32_t>(TexturePaletteGeFormat(entry->pixelFormat));
        return TexturePaletteGeFormat(entry->pixelFormat) >= 0;
    }
    if (size < kTextureImageHeaderSize || !TextureImageIsValid(image)) {
        return false;
    }
    void* img = const_cast<void*>(image);
    uint32_t kind = TextureImageKind(image);
    uint32_t pf = TextureImagePixelFormat(image);
    uint32_t w = TextureImageWidth(image), h = TextureImageHeight(image);
    int32_t bpp = TextureBitsPerPixel(kind | pf);
    int32_t ge = TextureGeFormat(kind | pf);
    if (bpp <= 0 || ge < 0 || w == 0 || h == 0) {
        return false;
    }
    uint64_t need = kTextureImageHeaderSize + TextureImagePaletteSize(image) +
                    (uint64_t(w) * h * uint32_t(bpp) + 7) / 8;
    if (need > size) {
        return false;
    }
    const uint8_t* pixels =
        kind == kTextureKindDirect ? TextureImagePixels(img) : TextureImageIndexPixels(img);
    if (pixels == nullptr) {
        pixels = bytes + kTextureImageHeaderSize;
    }
    entry->data = GuestOf(image);
    entry->dataSize = size;
    entry->pixelFormat = static_cast<uint16_t>(pf);
    entry->paletteFormat = static_cast<uint16_t>(kind == kTextureKindDirect ? 0 : pf);
    entry->width = static_cast<uint16_t>(TextureRoundPow2(w));
    entry->height = static_cast<uint16_t>(TextureRoundPow2(h));
    entry->pixels = GuestOf(pixels);
    const uint8_t* palette = TextureImagePalette(img);
    entry->palette = GuestOf(palette);
    entry->geFormat = static_cast<uint32_t>(ge);
    return true;
}

Texture::~Texture() {
    if (id != -1 && gTextureManager != nullptr) {
        gTextureManager->Unregister(id);
    }
    bucketLink.Unlink();
}

namespace {

// Builds the texture's one-entry table in its storage and reads the four values back.
bool BuildTexture(Texture* t, const void* data, uint32_t size, bool raw, int32_t argument) {
    TextureTable* table = TextureManager::CreateTable(t->tableStorage, 1);
    TextureObject& e = table->entries[0];
    e.dataSize = size;
    e.pixelFormat = t->pixelFormat;
    e.paletteFormat = t->paletteFormat;
    e.width = t->width;
    e.height = t->height;
    e.argument = argument;
    if (!TextureBuildEntry(&e, data, size, raw)) {
        return false;
    }
    t->table = table;
    t->pixelFormat = e.pixelFormat;
    t->paletteFormat = e.paletteFormat;
    t->width = e.width;
    t->height = e.height;
    return true;
}

}  // namespace

int32_t TextureManager::Register(Texture* texture, const void* image, uint32_t size, int32_t a,
                                 int32_t, int32_t, int32_t) {
    if (texture == nullptr) {
        return -1;
    }
    int32_t id = nextId_++;
    if (!BuildTexture(texture, image, size, false, a)) {
        texture->id = -1;
        texture->table = nullptr;
        return -1;
    }
    texture->id = id;
    buckets_[id & 255].Append(&texture->bucketLink, texture);
    return id;
}

int32_t TextureManager::RegisterRaw(Texture* texture, uint32_t width, uint32_t height,
                                    uint32_t pixelFormat, const void* data, uint32_t size,
                                    int32_t a, int32_t, int32_t, int32_t, uint8_t mode) {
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
    if (!BuildTexture(texture, data, size, true, a)) {
        texture->id = -1;
        return -1;
    }
    texture->table->entries[0].mode = mode;
    texture->id = id;
    buckets_[id & 255].Append(&texture->bucketLink, texture);
    return id;
}

bool TextureManager::SetImage(Texture* texture, const void* image, uint32_t size, int32_t a,
                              int32_t) {
    if (texture == nullptr || texture->id < 0 || image == nullptr) {
        return false;
    }
    Texture probe;
    probe.pixelFormat = texture->pixelFormat;
    probe.paletteFormat = texture->paletteFormat;
    probe.width = texture->width;
    probe.height = texture->height;
    if (!BuildTexture(&probe, image, size, false, a)) {
        return false;
    }
    WaitGe();
    BuildTexture(texture, image, size, false, a);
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
    if (id < 0) {
        return nullptr;
    }
    for (const ListLink* l = buckets_[id & 255].first; l != nullptr; l = l->next) {
        Texture* t = l->Get<Texture>();
        if (t->id == id) {
            return t;
        }
    }
    return nullptr;
}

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
    std::memset(memory, 0, TextureTableBytes(n));
    TextureTable* table = static_cast<TextureTable*>(memory);
    table->count = n;
    return table;
}

TextureTable* TextureManager::CreateTextureTable(uint32_t n) {
    return CreateTable(MemAlloc(TextureTableBytes(n)), n);
}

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

void TextureManager::CopyTextureObjectSynced(TextureTable* table, uint32_t n, int32_t id) const {
    WaitGe();
    CopyTextureObject(table, n, id);
}

void TextureManager::SetTableFilter(TextureTable* table, uint32_t n, int32_t type, int32_t magnify,
                                    int32_t argument) {
    if (table == nullptr || n >= table->count) {
        return;
    }
    static const uint8_t kMin[6] = {0, 1, 4, 6, 5, 7};
    TextureObject& e = table->entries[n];
    e.minFilter = (type >= 1 && type <= 5) ? kMin[type] : 0;
    e.magFilter = magnify == 1 ? 1 : 0;
    e.filterType = static_cast<uint8_t>(type);
    e.magnify = static_cast<uint8_t>(magnify);
    e.argument = argument;
}

void TextureManager::SetTableTextureMode(TextureTable* table, uint32_t n, uint8_t mode,
                                         int32_t argument) {
    if (table == nullptr || n >= table->count) {
        return;
    }
    table->entries[n].mode = mode;
    table->entries[n].argument = argument;
}

void TextureManager::SetTableEntryParam(TextureTable* table, uint32_t n, int16_t p0, int16_t p1) {
    if (table == nullptr || n >= table->count) {
        return;
    }
    table->entries[n].param0 = p0;
    table->entries[n].param1 = p1;
}

void* TextureManager::AllocImage(uint32_t width, uint32_t height, uint32_t format) {
    uint32_t size = TextureImageSize(width, height, format);
    return size == 0 ? nullptr : MemAllocAligned(size, 16);
}

void TextureManager::FreeImage(void* buffer) {
    if (buffer != nullptr) {
        MemFree(buffer);
    }
}

int32_t TextureManager::Count() const {
    int32_t n = 0;
    for (const IntrusiveList& b : buckets_) {
        n += static_cast<int32_t>(b.Count());
    }
    return n;
}
