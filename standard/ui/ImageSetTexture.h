#pragma once
// ImageSetTexture: one picture slot of a menu screen: an 8-bit indexed texture registered with
// the texture manager whose pixels are filled from one entry of the kind's picture archive,
// either copied from the whole archive in memory or loaded in the background. The 20 kinds
// differ in their constants and in which loads they offer. ImageArchiveHeaders keeps the
// program-side directories of the 20 archives (offsets, header, Adler-32 values) in guest
// memory, where the file layer reads them.
// Module of the screen framework; it uses the file layer, the texture manager and the kinds'
// palettes.
#include <cstdint>

#include "standard/core/MemoryManager.h"
#include "standard/sys/TextureManager.h"
#include "standard/ui/ImageSetKinds.h"

class FileBase;

// The edited emblem images (slot 0 or 1; the large 16,416-byte image, or the small 4,128-byte
// one) that the emblem editor keeps; the application gives the reader. None without one.
void ImageSetEditedEmblemSetSource(const void* (*source)(int32_t slot, int32_t large));
const void* ImageSetEditedEmblem(int32_t slot, int32_t large);

class ImageArchiveHeaders {
  public:
    DECLARE_HEAP_ALLOCATED
    virtual ~ImageArchiveHeaders();
    // Places the 20 directories on the current heap.
    void Init();
    void Term();
    // Kind k's `ImageArchiveHeader` and its Adler-32 table; none before Init.
    const void* Header(int32_t kind) const;
    const uint32_t* AdlerTable(int32_t kind) const;
    // The same for the shirt-number archive (file 59).
    const void* NumberHeader() const;
    const uint32_t* NumberAdlerTable() const;

  private:
    uint32_t* words_ = nullptr;
    uint32_t headerAt_[kImageSetKinds] = {};
    uint32_t numberAt_ = 0;
};
extern ImageArchiveHeaders* gImageArchiveHeaders;

class ImageSetTexture {
  public:
    DECLARE_HEAP_ALLOCATED
    virtual ~ImageSetTexture();

    void CreateTexture();
    void RegisterTexture();
    int32_t GetTextureId() const { return textureId; }
    void Reset();
    // Waits for the GE, then zeroes the pixels.
    void ClearImage();
    // Image height rows of image width bytes into the texture's top-left corner.
    void CopyImage(const uint8_t* source);
    int32_t ClampIndex(int32_t n) const;
    void Release();
    const uint8_t* Pixels() const { return block + 1056; }

    int32_t ready = 0;
    int32_t textureId = -1;
    const uint8_t* imageSource = nullptr;
    int32_t blockSize = 0;
    uint8_t* block = nullptr;
    int32_t archiveFileId = 0;
    const void* header = nullptr;
    uint16_t textureWidth = 0, textureHeight = 0, imageWidth = 0, imageHeight = 0;
    Texture texture;
    FileBase* pendingFile = nullptr;
    int32_t created = 0;
    int32_t kindNumber = 0;

  protected:
    ImageSetTexture(int32_t kind, uint8_t* block);
    // Asynchronous kinds: requests entry n in the background; PollLoad copies it once loaded.
    void Load(int32_t n, CHeap* heap);
    int32_t PollLoad();
    // Pack kinds: copies entry n of the whole archive in memory at once (ready stays 0).
    void LoadFromPack(int32_t n, const void* archive);
    // Entry `first` + level (level clamped to 0..3) of the archive in memory.
    void LoadLevelFromPack(int32_t first, int32_t level, const void* archive);
    // The club's emblem: emblem numbers 226, 230 and 231 (and 0 for a club other than 0) show
    // an edited emblem, others their archive entry, loaded (`heap`) or copied from `archive`.
    void LoadClubEmblem(int32_t club, CHeap* heap, const void* archive, bool fromPack);
};

// A kind with its texture block embedded after the base.
template <int32_t Kind, uint32_t BlockBytes>
class ImageSetTextureOf : public ImageSetTexture {
  public:
    ImageSetTextureOf() : ImageSetTexture(Kind, storage_) {}

  private:
    alignas(16) uint8_t storage_[BlockBytes] = {};
};

#define IMAGE_SET_ASYNC          \
  public:                        \
    using ImageSetTexture::Load; \
    using ImageSetTexture::PollLoad;
#define IMAGE_SET_PACK \
  public:              \
    using ImageSetTexture::LoadFromPack;

class NationFlagTextureL : public ImageSetTextureOf<0, 2080> {
    IMAGE_SET_ASYNC IMAGE_SET_PACK
};
class NationFlagTextureS : public ImageSetTextureOf<1, 1568> {
    IMAGE_SET_ASYNC IMAGE_SET_PACK
};
class PromotionPhotoTexture : public ImageSetTextureOf<2, 17440> {
    IMAGE_SET_ASYNC
};
class SponsorIconTexture : public ImageSetTextureOf<3, 5152> {
    IMAGE_SET_PACK
};
class SponsorLogoTexture : public ImageSetTextureOf<4, 9248> {
    IMAGE_SET_ASYNC IMAGE_SET_PACK
};
class SponsorPhotoTexture : public ImageSetTextureOf<5, 17440> {
    IMAGE_SET_ASYNC
};
class TaikaiLogoTexture : public ImageSetTextureOf<6, 5152> {
    IMAGE_SET_ASYNC IMAGE_SET_PACK
};
class TaikaiLogoTextureM : public ImageSetTextureOf<7, 2080> {
    IMAGE_SET_ASYNC IMAGE_SET_PACK
};
class TaikaiLogoTextureS : public ImageSetTextureOf<8, 2080> {
    IMAGE_SET_PACK
};
#define IMAGE_SET_CLUB_EMBLEM                                        \
  public:                                                            \
    void LoadClubEmblem(int32_t club, CHeap* heap) {                 \
        ImageSetTexture::LoadClubEmblem(club, heap, nullptr, false); \
    }                                                                \
    int32_t PollLoad() {                                             \
        return ImageSetTexture::PollLoad();                          \
    }
#define IMAGE_SET_CLUB_EMBLEM_PACK                                         \
  public:                                                                  \
    void LoadClubEmblemFromPack(int32_t club, const void* archive) {       \
        if (archive != nullptr) {                                          \
            ImageSetTexture::LoadClubEmblem(club, nullptr, archive, true); \
        }                                                                  \
    }                                                                      \
    using ImageSetTexture::LoadFromPack;

class TeamEmblemTextureL : public ImageSetTextureOf<9, 5152> {
    IMAGE_SET_CLUB_EMBLEM
};
class TeamEmblemTextureM : public ImageSetTextureOf<10, 2080> {
    IMAGE_SET_CLUB_EMBLEM IMAGE_SET_CLUB_EMBLEM_PACK
};
class TeamEmblemTextureS : public ImageSetTextureOf<11, 2080> {
    IMAGE_SET_CLUB_EMBLEM IMAGE_SET_CLUB_EMBLEM_PACK
};
#undef IMAGE_SET_CLUB_EMBLEM
#undef IMAGE_SET_CLUB_EMBLEM_PACK
class PlayStyleIconTexture : public ImageSetTextureOf<12, 3104> {
    IMAGE_SET_PACK
};
class ClubhouseIconTexture : public ImageSetTextureOf<13, 2080> {
    IMAGE_SET_PACK
    // Entries 35..38: the clubhouse levels.
    void LoadLevelFromPack(int32_t level, const void* archive) {
        ImageSetTexture::LoadLevelFromPack(35, level, archive);
    }
};
class StadiumIconTexture : public ImageSetTextureOf<14, 2080> {
    IMAGE_SET_PACK
    // Entries 39..42: the stadium levels.
    void LoadLevelFromPack(int32_t level, const void* archive) {
        ImageSetTexture::LoadLevelFromPack(39, level, archive);
    }
};
class ClubhouseImageTexture : public ImageSetTextureOf<15, 9248> {
    IMAGE_SET_PACK
};
class StadiumImageTexture : public ImageSetTextureOf<16, 9248> {
    IMAGE_SET_PACK
};
class CampPhotoTexture : public ImageSetTextureOf<17, 33824> {
    IMAGE_SET_ASYNC
};
class NenpyouPhotoTexture : public ImageSetTextureOf<18, 33824> {
    IMAGE_SET_PACK
};
class RegionIconTexture : public ImageSetTextureOf<19, 2080> {
    IMAGE_SET_PACK
};

#undef IMAGE_SET_ASYNC
#undef IMAGE_SET_PACK
