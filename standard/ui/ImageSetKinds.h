#pragma once
// The image archives behind the menus' small pictures (flags, emblems, logos, icons, photos):
// the constants of the 20 picture kinds, the geometry of their archives (entries end to end at
// a 16-byte stride) and of their texture blocks, and the shared palettes of file 21.
// Module of the screen framework; it uses the file manager and data packs.
#include <cstdint>

#include "standard/core/MemoryManager.h"

struct ImageSetKind {
    const char* archiveName;
    int32_t fileId;
    uint16_t textureWidth, textureHeight;
    uint16_t imageWidth, imageHeight;
    int32_t entries;
};

constexpr int32_t kImageSetKinds = 20;
// Kind k (0..19); none outside.
const ImageSetKind* ImageSetKindInfo(int32_t kind);
// The smallest multiple of 16 above image width x height.
uint32_t ImageSetStride(const ImageSetKind& kind);
// entries x stride: the archive file's size.
uint32_t ImageSetArchiveSize(const ImageSetKind& kind);
// 32-byte header, 1024-byte palette, texture width x height pixels.
uint32_t ImageSetBlockSize(const ImageSetKind& kind);
// n as an unsigned 16-bit value; above the last entry it reads as 0.
int32_t ImageSetClampIndex(const ImageSetKind& kind, int32_t n);
// Entry E(k) of the palette file that kind k takes.
int32_t ImageSetPaletteEntry(int32_t kind);

// The 20 kinds' palettes (256 colours of 32 bits) in the loaded "arc_common_tex_pltt".
class ImageSetPalettes {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr int32_t kFileId = 21;
    static constexpr uint32_t kPaletteBytes = 1024;

    virtual ~ImageSetPalettes() = default;
    void Init() { Load(); }
    void Term();
    // Points the palettes into file 21 when it is loaded.
    void Load();
    // The same over palette file data already in memory; an entry shorter than a palette
    // leaves that kind without one.
    void LoadFrom(const void* pack, uint32_t size);
    const uint8_t* Get(int32_t kind) const;
    // 1024 bytes of kind k's palette (zeros while it has none).
    void CopyPalette(void* destination, int32_t kind) const;

  private:
    const uint8_t* palettes_[kImageSetKinds] = {};
};
