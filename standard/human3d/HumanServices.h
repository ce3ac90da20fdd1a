#pragma once
// The resident objects of the 3D presentation that the application object creates: the photo
// renderer (RenderTextureHumanPhoto.h), stepped once a frame, and the face edit manager.
// Module of the 3D presentation; it may use standard/core, standard/ui, standard/wq and
// platform/mem.
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "standard/core/MemoryManager.h"
#include "standard/human3d/RenderTextureHumanPhoto.h"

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
