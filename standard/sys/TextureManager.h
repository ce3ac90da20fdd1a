#pragma once
// TextureManager: registers the textures built at run time under ids counting up from 0 and
// finds them again through 256 buckets (bucket = id & 255); texture tables of several texture
// objects for draw objects; and the image helpers of TextureImage.h. A `Texture` owns a
// one-entry texture table in its own storage, built from the image data.
// Module of the system services; it may use the program core (heaps) and the texture image
// helpers; the wait for the GE comes through a hook the application installs.
#include <cstddef>
#include <cstdint>

#include "standard/core/IntrusiveList.h"
#include "standard/core/MemoryManager.h"
#include "standard/wq/wqTexture.h"

// One texture object of a texture table: the 3D library's texture, with its own GE list, so a
// table of them is a table the library draws from. The manager keeps the image's size in the
// owner word and the two parameters of a resource set's slot in the spare word.
using TextureObject = WqTexture;

// A texture table: a count, the guest address of the first entry (0 for a table outside guest
// memory, which the GE cannot read), then `count` texture objects: a `WqTextureTable`.
struct TextureTable {
    uint32_t count;
    uint32_t first;
    TextureObject entries[1];
};
static_assert(offsetof(TextureTable, entries) == 8);
constexpr uint32_t TextureTableBytes(uint32_t n) {
    return 8 + 164 * n;
}

class Texture {
  public:
    DECLARE_HEAP_ALLOCATED
    Texture() = default;
    // Unregisters a registered texture first.
    virtual ~Texture();

    ListLink bucketLink;
    TextureTable* table = nullptr;
    alignas(4) uint8_t tableStorage[172] = {};
    uint16_t pixelFormat = 0;
    uint16_t paletteFormat = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    int32_t id = -1;
    // 1 when the pixels are stored in the GE's swizzled layout.
    uint8_t swizzled = 0;
};

class TextureManager {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr int kBuckets = 256;

    TextureManager() = default;
    virtual ~TextureManager() = default;
    void Init() {}
    void Term() {}

    int32_t Register(Texture* texture, const void* image, uint32_t size, int32_t a, int32_t b,
                     int32_t c, int32_t d);
    int32_t RegisterRaw(Texture* texture, uint32_t width, uint32_t height, uint32_t pixelFormat,
                        const void* data, uint32_t size, int32_t a, int32_t b, int32_t c, int32_t d,
                        uint8_t mode);
    void Unregister(int32_t id);
    // Rebinds a registered texture to another image block, keeping its id; false when the
    // block holds no texture image (the texture keeps its old one).
    bool SetImage(Texture* texture, const void* image, uint32_t size, int32_t a, int32_t b);
    static void SetSwizzle(Texture* texture, int32_t flag) {
        if (texture != nullptr) {
            texture->swizzled = flag != 0 ? 1 : 0;
        }
    }
    Texture* Find(int32_t id) const;
    void BindTexture(int32_t id);
    void BindTableEntry(const TextureTable* table, uint32_t index);
    const TextureObject& Current() const { return current_; }

    TextureTable* CreateTextureTable(uint32_t n);
    // Builds a table of n entries in caller memory of TextureTableBytes(n) bytes.
    static TextureTable* CreateTable(void* memory, uint32_t n);
    void DestroyTextureTable(TextureTable* table);
    void CopyTextureObject(TextureTable* table, uint32_t n, int32_t id) const;
    void CopyTextureObjectSynced(TextureTable* table, uint32_t n, int32_t id) const;
    static void SetTableFilter(TextureTable* table, uint32_t n, int32_t type, int32_t magnify,
                               int32_t argument);
    static void SetTableTextureMode(TextureTable* table, uint32_t n, uint8_t mode,
                                    int32_t argument);
    static void SetTableEntryParam(TextureTable* table, uint32_t n, int16_t p0, int16_t p1);
    // Gives entry n another palette and rebuilds its GE list (a list-less entry keeps none).
    static void SetTablePalette(TextureTable* table, uint32_t n, const void* palette);
    // The table as the 3D library reads it.
    static const WqTextureTable* LibraryTable(const TextureTable* table) {
        return reinterpret_cast<const WqTextureTable*>(table);
    }

    static void* AllocImage(uint32_t width, uint32_t height, uint32_t format);
    static void FreeImage(void* buffer);

    int32_t Count() const;
    int32_t NextId() const { return nextId_; }

  private:
    int32_t nextId_ = 0;
    IntrusiveList buckets_[kBuckets];
    TextureObject current_ = {};
};

// Builds texture object `entry` from image data: a "GBIX"/"UVRT" image of at least its byte
// size (or raw pixels with the entry's format, width and height set), with the filter codes,
// user word and CLUT slot of a registration; false when the data does not fit.
bool TextureBuildEntry(TextureObject* entry, const void* image, uint32_t size, bool raw,
                       int32_t minCode = 0, int32_t magCode = 0, int32_t userWord = 0,
                       int32_t clutSlot = 0);
// Bytes of the palette an image keeps before its pixels, as the 3D library reads it.
uint32_t TextureInlinePaletteBytes(const void* image);
// The wait for the GE before texture memory is given up (the GE frame manager sets it).
void TextureSetGeWait(void (*wait)());
// Waits until the GE has drawn everything queued (through the hook above; nothing without one).
void TextureWaitGe();
