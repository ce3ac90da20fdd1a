#pragma once
// The least of the 3D presentation that the application object creates: the photo renderer,
// stepped once a frame, and the face edit manager. The 3D presentation issue
// completes them.
// Module of the 3D presentation; it may use standard/core, standard/ui, standard/wq and
// platform/mem.
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "standard/core/MemoryManager.h"
#include "standard/ui/PhotoSource.h"

// The screens reach it as their photo source while it runs (from Init to Term).
class RenderTextureHumanPhoto : public PhotoSource {
  public:
    DECLARE_HEAP_ALLOCATED
    ~RenderTextureHumanPhoto() override { Term(); }
    void Init() {
        initialised_ = 1;
        SetPhotoSource(this);
    }
    void Term() {
        initialised_ = 0;
        if (GetPhotoSource() == this)
            SetPhotoSource(nullptr);
    }
    // Renders a requested photo by creating scene slot 7 for one frame; the photo render
    // itself comes with the 3D presentation.
    void Update() {}

    static constexpr int32_t kPhotoSlots = 8;
    // Queues the player's photo for the slot (header only: the screens call it without
    // linking the 3D presentation). A slot outside 0..7 is ignored.
    void RequestPlayerPhoto(int32_t slot, int32_t playerId) override {
        if (slot >= 0 && slot < kPhotoSlots) {
            requested_[slot] = playerId;
            kinds_[slot] = kPlayerPhoto;
        }
    }
    int32_t GetRequestedPlayer(int32_t slot) const {
        return slot >= 0 && slot < kPhotoSlots ? requested_[slot] : -1;
    }
    // Photo kinds of a slot's request: 1 a player, 2 a manager, 3 a scout.
    static constexpr int32_t kPlayerPhoto = 1;
    static constexpr int32_t kManagerPhoto = 2;
    static constexpr int32_t kScoutPhoto = 3;
    // Queues a manager's (kind 2) or a scout's (kind 3) photo for the slot unless the slot
    // already shows that person; a slot outside 0..7 is ignored.
    void RequestNonPlayerPhoto(int32_t slot, int32_t managerId) {
        Request(slot, kManagerPhoto, managerId);
    }
    void RequestScoutPhoto(int32_t slot, int32_t scoutId) { Request(slot, kScoutPhoto, scoutId); }
    // The kind of the slot's last request (0 none).
    int32_t GetRequestedKind(int32_t slot) const {
        return slot >= 0 && slot < kPhotoSlots ? kinds_[slot] : 0;
    }
    // The texture id of a slot's photo: -1 while the renderer has made none.
    int32_t GetSlotTextureId(int32_t slot) const override {
        return slot >= 0 && slot < kPhotoSlots ? textureIds_[slot] : -1;
    }

  private:
    void Request(int32_t slot, int32_t kind, int32_t id) {
        if (slot >= 0 && slot < kPhotoSlots && (kinds_[slot] != kind || requested_[slot] != id)) {
            requested_[slot] = id;
            kinds_[slot] = kind;
        }
    }

    int32_t initialised_ = 0;
    int32_t kinds_[kPhotoSlots] = {};
    int32_t requested_[kPhotoSlots] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int32_t textureIds_[kPhotoSlots] = {-1, -1, -1, -1, -1, -1, -1, -1};
};

// The finished faces (slot 0: the player's manager and the first versus club's, slot 1: the
// second versus club's): each a 15,808-byte face model image (with a working copy that a user
// binds) and a 32,800-byte face texture image, allocated by Init on the resident heap.
class EditFaceManager {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr int32_t kSlots = 2;
    static constexpr uint32_t kFaceImageBytes = 15808;
    static constexpr uint32_t kFaceTextureBytes = 32800;
    virtual ~EditFaceManager() { Term(); }
    void Init() {
        HeapScope scope(MemRootHeap(kHeapResident));
        for (int32_t n = 0; n < kSlots; ++n) {
            for (uint8_t** p : {&images_[n], &copies_[n]}) {
                if (*p == nullptr) {
                    *p = Zeroed(kFaceImageBytes);
                }
            }
            if (textures_[n] == nullptr) {
                textures_[n] = Zeroed(kFaceTextureBytes);
            }
        }
    }
    void Step() {}
    void Term() {
        HeapScope scope(MemRootHeap(kHeapResident));
        for (int32_t n = 0; n < kSlots; ++n) {
            for (uint8_t** p : {&images_[n], &copies_[n], &textures_[n]}) {
                MemFree(*p);
                *p = nullptr;
            }
            hasImage_[n] = hasTexture_[n] = false;
        }
    }
    static uint32_t GetFaceTextureSize() { return kFaceTextureBytes; }
    // Copies a face model image or a face texture image into slot 0..1; others are ignored.
    void SetFaceImage(int32_t slot, const uint8_t* image) {
        if (Valid(slot) && image != nullptr && images_[slot] != nullptr) {
            std::memcpy(images_[slot], image, kFaceImageBytes);
            hasImage_[slot] = true;
        }
    }
    void SetFaceData(int32_t slot, const uint8_t* texture) {
        if (Valid(slot) && texture != nullptr && textures_[slot] != nullptr) {
            std::memcpy(textures_[slot], texture, kFaceTextureBytes);
            hasTexture_[slot] = true;
        }
    }
    // None until set.
    const uint8_t* GetFaceImage(int32_t slot) const {
        return Valid(slot) && hasImage_[slot] ? images_[slot] : nullptr;
    }
    const uint8_t* GetFaceTexture(int32_t slot) const {
        return Valid(slot) && hasTexture_[slot] ? textures_[slot] : nullptr;
    }
    // A fresh working copy of the slot's model image (binding rewrites it in place).
    uint8_t* GetFaceModelCopy(int32_t slot) {
        if (GetFaceImage(slot) == nullptr || copies_[slot] == nullptr) {
            return nullptr;
        }
        std::memcpy(copies_[slot], images_[slot], kFaceImageBytes);
        return copies_[slot];
    }

  private:
    static bool Valid(int32_t slot) { return slot >= 0 && slot < kSlots; }
    static uint8_t* Zeroed(uint32_t n) {
        auto* p = static_cast<uint8_t*>(MemAllocAligned(n, 16));
        if (p != nullptr) {
            std::memset(p, 0, n);
        }
        return p;
    }
    uint8_t* images_[kSlots] = {};
    uint8_t* copies_[kSlots] = {};
    uint8_t* textures_[kSlots] = {};
    bool hasImage_[kSlots] = {};
    bool hasTexture_[kSlots] = {};
};
