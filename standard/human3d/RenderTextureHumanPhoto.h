#pragma once
// RenderTextureHumanPhoto: the portraits of players, managers and scouts that the menu screens
// show. One photo at a time: the person's head is loaded and built in the borrowed file-load
// buffer, drawn by the studio task of row 7 into scene slot 7's 128 x 128 target, then
// filtered down into one of two 64 x 64 slot textures (the photo in the top-left 45 x 56,
// the rest transparent). The slot images hold the GE's swizzled layout, as every 32-bit
// texture image does.
// Module of the 3D presentation; it uses the file layer, the texture manager, the appearance
// resources and the character model; the studio task and the scene come through hooks the
// application installs.
#include <cstdint>

#include "standard/core/MemoryManager.h"
#include "standard/human3d/CharacterModel.h"
#include "standard/human3d/PersonAppearance.h"
#include "standard/sys/TextureManager.h"
#include "standard/ui/PhotoSource.h"

class FileBase;

// What the renderer needs of the application frame.
struct PhotoStudioServices {
    // Creates and deletes the studio task of row 7.
    void (*createStudio)() = nullptr;
    void (*deleteStudio)() = nullptr;
    // Scene slot 7 rendering into a 128 x 128 32-bit target in guest memory; null removes it.
    void (*setRenderTarget)(void* target) = nullptr;
    // What the studio draws: the figure, its backdrop and its overlay; a null figure draws
    // nothing.
    void (*setDrawRequest)(CharacterModel* figure, const TextureTable* backdrop,
                           const TextureTable* overlay) = nullptr;
};
void RenderTextureHumanPhotoSetServices(const PhotoStudioServices& services);

class RenderTextureHumanPhoto : public PhotoSource {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr int32_t kSlots = 2;
    static constexpr int32_t kSize = 64;
    static constexpr uint32_t kImageBytes = 16416;
    static constexpr int32_t kTargetSize = 128;
    static constexpr uint32_t kInflateBytes = 79872;
    static constexpr uint32_t kFileBytes = 51200;
    static constexpr uint32_t kHeadVariantOffset = 0x20000;
    static constexpr uint32_t kHeadVariantBytes = 7168;
    static constexpr uint32_t kTargetOffset = 138240;
    static constexpr int32_t kPackFile = 38;
    static constexpr int32_t kPhotoWidth = 45;
    static constexpr int32_t kPhotoHeight = 56;
    static constexpr int32_t kFinishFrames = 3;
    static constexpr int32_t kEditPlayer = 0xffff;
    // Photo kinds (the appearance kinds): 1 a player, 2 a manager, 3 a scout.
    static constexpr int32_t kPlayerPhoto = 1;
    static constexpr int32_t kManagerPhoto = 2;
    static constexpr int32_t kScoutPhoto = 3;

    RenderTextureHumanPhoto();
    ~RenderTextureHumanPhoto() override;

    void Init();
    void Term();
    // One step of the photo machine; the frame loop runs it once a frame.
    void Update();

    // Queue a photo for slot 0 or 1 (others are ignored), unless the slot already shows that
    // person; the edit player (0xffff) is always made again. The slot is cleared at once.
    void RequestPlayerPhoto(int32_t slot, int32_t playerId) override {
        Request(kPlayerPhoto, slot, playerId);
    }
    void RequestNonPlayerPhoto(int32_t slot, int32_t personId) {
        Request(kManagerPhoto, slot, personId);
    }
    void RequestScoutPhoto(int32_t slot, int32_t scoutId) { Request(kScoutPhoto, slot, scoutId); }
    // 1 unless the slot's photo is being made.
    int32_t IsSlotReady(int32_t slot) const;
    // 1 while the slot has a photo to make, started or not.
    int32_t IsSlotPending(int32_t slot) const { return Valid(slot) && request_[slot].kind != 0; }
    // The slot's texture image (32-byte header, 64 x 64 pixels); null outside 0..1.
    uint8_t* GetSlotTexture(int32_t slot) const;
    int32_t GetSlotTextureId(int32_t slot) const override;
    // What the slot was last asked to show: its kind (0 none) and id (-1 outside 0..1).
    int32_t GetRequestedKind(int32_t slot) const;
    int32_t GetRequestedPlayer(int32_t slot) const;

    int32_t IsPackReady() const { return packReady_; }
    int32_t CurrentSlot() const { return current_; }
    const void* Work() const { return work_; }
    const PersonAppearance& Person() const { return person_; }
    CharacterModel& Figure() { return figure_; }
    // The 128 x 128 target while a photo is being made, else null; the appearance's file
    // buffer and main load while one is loading.
    uint8_t* RenderTarget() const { return renderTarget_; }
    uint8_t* FileBuffer() const { return fileBuffer_; }
    FileBase* PersonFile() const { return personFile_; }

    // The 3 x 3 weighted filter of a 128 x 128 render (rows of 512 bytes) into the 64 x 64
    // pixels of a slot image (colour bytes only; the alpha is the caller's).
    static void FilterPhoto(const uint8_t* source, uint8_t* pixels);

  private:
    struct Slot {
        int32_t kind = 0;
        int32_t id = 0;
        int32_t state = 0;
    };
    static bool Valid(int32_t slot) { return slot >= 0 && slot < kSlots; }
    void Request(int32_t kind, int32_t slot, int32_t id);
    void InitSlot(int32_t slot);
    void ClearSlot(int32_t slot);
    void LoadPack();
    void StartPhoto(Slot& r);
    void StepPhoto(Slot& r);
    void FinishPhoto(Slot& r);
    // Stops the studio drawing and gives the file-load buffer back.
    void DropWork();

    uint8_t* slotImage_[kSlots] = {};
    uint8_t* work_ = nullptr;
    uint8_t* inflateBuffer_ = nullptr;
    uint8_t* fileBuffer_ = nullptr;
    uint8_t* headVariantBuffer_ = nullptr;
    uint8_t* renderTarget_ = nullptr;
    PersonAppearance person_;
    CharacterModel figure_;
    int32_t slotTextureId_[kSlots] = {-1, -1};
    Texture slotTexture_[kSlots];
    uint16_t width_ = 0;
    uint16_t height_ = 0;
    TextureTable* backdropTable_ = nullptr;
    TextureTable* playerOverlayTable_ = nullptr;
    TextureTable* otherOverlayTable_ = nullptr;
    Texture packTexture_[3];
    FileBase* photoPack_ = nullptr;
    FileBase* personFile_ = nullptr;
    int32_t packReady_ = 0;
    int32_t frameCount_ = 0;
    Slot request_[kSlots];
    Slot shown_[kSlots];
    int32_t current_ = 0;
    int32_t initialised_ = 0;
    int32_t studio_ = 0;
    bool packRefused_ = false;
    bool headRefused_ = false;
};
