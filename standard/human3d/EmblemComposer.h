#pragma once
// EmblemComposer: the emblem maker's renderer. Once the maker's files have loaded it registers
// the part pictures of the emblem part file (22) and, in edit mode, of the preset file (23) as
// textures and fills the maker's part image tables with their ids; it builds the base and the
// four figure layers of the current design into its work images and composes the large
// (64 x 64) and small (32 x 32, the emblem in its top-left 22 x 22) emblem images.
// EditEmblemManager: the two finished emblems (slot 0: the own club and the first versus club,
// slot 1: the second versus club) the rest of the program takes.
// Module of the 3D presentation; it uses the emblem design model, data packs, texture images,
// the texture manager and the palette slots.
#include <cstdint>

#include "standard/core/MemoryManager.h"
#include "standard/sys/TextureManager.h"
#include "standard/ui/EmblemDesign.h"

class FileBase;

class EmblemComposer : public EmblemLayerRenderer {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr int32_t kPartFile = 22;
    static constexpr int32_t kPresetFile = 23;
    static constexpr uint32_t kLargeBytes = 16416;
    static constexpr uint32_t kSmallBytes = 4128;
    // Work images: 0 the large emblem, 1 the base, 2..5 layers 1..4 (the maker's layers 2..5).
    static constexpr int32_t kWorkImages = 6;

    EmblemComposer() = default;
    ~EmblemComposer() override;

    // Allocates and registers the work images and the small image on the heap (each once).
    bool Init(CHeap* heap);
    // Unregisters every texture and frees the images.
    void Term();

    void WaitDrawIdle() override;
    // Registers the part pictures of the maker's files; a damaged pack or picture is logged
    // and its table entries stay unregistered.
    void SetUp(EditEmblemMaker& maker) override;
    void RedrawLayer(EditEmblemMaker& maker, int32_t layer) override;
    void Compose(EditEmblemMaker& maker) override;

    // "GBIX"/"UVRT" images of 16,416 and 4,128 bytes; none before Init.
    const uint8_t* LargeImage() const { return work_[0]; }
    const uint8_t* SmallImage() const { return small_; }
    uint8_t* WorkImage(int32_t n) const { return n >= 0 && n < kWorkImages ? work_[n] : nullptr; }
    int32_t WorkTextureId(int32_t n) const {
        return n >= 0 && n < kWorkImages ? workTextures_[n].id : -1;
    }
    // Registered part pictures (tests).
    int32_t RegisteredParts() const { return registered_; }

  private:
    struct PartSource;
    void RegisterTable(EditEmblemMaker& maker, const PartSource& source, const uint8_t* pack,
                       uint32_t size);
    void BuildBase(const uint8_t* design);
    void BuildLayer(const uint8_t* design, int32_t layer);
    const uint8_t* PartImage(int32_t table, int32_t index) const;

    CHeap* heap_ = nullptr;
    uint8_t* work_[kWorkImages] = {};
    Texture workTextures_[kWorkImages];
    uint8_t* small_ = nullptr;
    // Per table: the pictures' addresses in the file data and their textures.
    const uint8_t** images_[kEmblemPartTables] = {};
    Texture* textures_[kEmblemPartTables] = {};
    int32_t registered_ = 0;
    bool paletteLoaded_ = false;
    uint8_t paletteTemplate_[256] = {};
};

// A mission's build of one emblem image: the maker over the part file and a composer on a heap,
// the finished images stored into a slot of the emblem manager.
class EmblemImageBuild {
  public:
    DECLARE_HEAP_ALLOCATED
    ~EmblemImageBuild() { Finish(nullptr, -1); }
    // Loads the part file (none when the disc lacks it: a missing file would be asked for for
    // ever) and, with `presets`, the preset file, and gives the maker its files and the composer.
    void Start(EditEmblemMaker& maker, CHeap* heap, bool presets = false);
    // True once the maker is ready, or its part file is missing or failed (logged once; no
    // image is built then).
    bool Settled(EditEmblemMaker& maker);
    // With a maker that is ready and a slot 0..1, the composed images into that slot of the
    // emblem manager; then the maker lets go of the file and composer, which are released.
    void Finish(EditEmblemMaker* maker, int32_t slot);
    const EmblemComposer& Composer() const { return composer_; }

  private:
    EmblemComposer composer_;
    FileBase* parts_ = nullptr;
    FileBase* presets_ = nullptr;
    CHeap* heap_ = nullptr;
};

class EditEmblemManager {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr int32_t kSlots = 2;
    virtual ~EditEmblemManager();
    // The four images (large 0, small 0, large 1, small 1) on the "RESIDENT" heap, headers
    // written, pixels transparent black.
    void Init();
    void Step() {}
    void Term();
    static constexpr uint32_t GetEmblemImageSize() { return EmblemComposer::kLargeBytes; }
    static constexpr uint32_t GetSmallEmblemSize(int) { return EmblemComposer::kSmallBytes; }
    uint8_t* GetEmblemImage(int32_t slot) const { return Valid(slot) ? large_[slot] : nullptr; }
    uint8_t* GetSmallEmblemImage(int32_t slot) const {
        return Valid(slot) ? small_[slot] : nullptr;
    }
    const uint8_t* GetSmallEmblem(int32_t slot) const { return GetSmallEmblemImage(slot); }
    // The pixel area of the slot's small image, or none.
    uint8_t* GetEmblemPixels(int32_t slot) const;
    // Copies non-null images over the slot's; nothing for a slot without images.
    void SetEmblemImages(int32_t slot, const uint8_t* large, const uint8_t* small);

  private:
    static bool Valid(int32_t slot) { return slot >= 0 && slot < kSlots; }
    uint8_t* large_[kSlots] = {};
    uint8_t* small_[kSlots] = {};
};
