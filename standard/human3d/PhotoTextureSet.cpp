/*
 * Feeds ten textures one after another through a single slot of the photo renderer. Init registers
 * the textures once, Start clears them and asks for the first photo, and repeated calls to Step
 * collect it and ask for the next. The entry in progress is current_, with -1 for idle, and the
 * texture ids stay the same while the images change.
 */
#include "standard/human3d/PhotoTextureSet.h"

#include <cstring>

#include "standard/core/AppGlobals.h"
#include "standard/human3d/RenderTextureHumanPhoto.h"
#include "standard/sys/TextureImage.h"

void PhotoTextureSet::Init() {
    for (int32_t i = 0; i < kEntries; ++i) {
        // The image size is a 32-byte header plus 64 x 64 pixels of 4 bytes: 32 + 16384 = 16416.
        TextureImageBuild(images_[i], kImageBytes, 64, 64, 3, kTextureKindDirect);
        if (gTextureManager != nullptr &&
            gTextureManager->Register(&textures_[i], images_[i], kImageBytes, 4, 1, 0, 0) >= 0) {
            // The renderer's photos come swizzled.
            TextureManager::SetSwizzle(&textures_[i], 1);
        }
    }
}

void PhotoTextureSet::Start(const int32_t ids[kEntries]) {
    // The GE may still read the images drawn last frame.
    TextureWaitGe();
    for (int32_t i = 0; i < kEntries; ++i) {
        // The header written by Init is kept; only the pixels are cleared.
        std::memset(images_[i] + 32, 0, kImageBytes - 32);
        ids_[i] = ids != nullptr ? ids[i] : 0;
    }
    current_ = -1;
    RequestFrom(0);
}

void PhotoTextureSet::RequestFrom(int32_t from) {
    current_ = -1;
    for (int32_t i = from; i < kEntries; ++i) {
        if (HasPlayer(ids_[i])) {
            if (gRenderTextureHumanPhoto != nullptr) {
                gRenderTextureHumanPhoto->RequestPlayerPhoto(0, ids_[i]);
                gRenderTextureHumanPhoto->Update();
            }
            current_ = i;
            return;
        }
    }
}

void PhotoTextureSet::Step() {
    if (current_ < 0 || gRenderTextureHumanPhoto == nullptr ||
        gRenderTextureHumanPhoto->IsSlotReady(0) == 0 ||
        gRenderTextureHumanPhoto->IsSlotPending(0) != 0) {
        // A request not started yet (the file-load buffer taken) is waited for as well.
        return;
    }
    if (const uint8_t* photo = gRenderTextureHumanPhoto->GetSlotTexture(0)) {
        // This image may be on screen already, so the GE has to finish with it before it is
        // overwritten.
        TextureWaitGe();
        std::memcpy(images_[current_], photo, kImageBytes);
    }
    RequestFrom(current_ + 1);
}

int32_t PhotoTextureSet::GetTextureId(int32_t i) const {
    return textures_[Clamp(i)].id;
}
