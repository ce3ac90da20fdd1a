/*
 * Lights a paletted picture without touching its pixels: the copy built in the first work buffer
 * keeps the picture's indices and gets a recoloured palette. Start stores the parameters and arms
 * the work, and the next Step renders in one go and marks it done. The work keeps only the
 * caller's pointers, so the buffers have to outlive it and the image it hands out.
 */
#include "standard/human3d/PhotoModels.h"

#include <cstring>

#include "standard/human3d/ModelFile.h"
#include "standard/sim/sim_types.h"
#include "standard/sys/TextureImage.h"
#include "standard/ui/ScreenFrameworkServices.h"
#include "standard/wq/wqDrawObject.h"
#include "standard/wq/wqTexture.h"

bool PhotoRenderWork::Start(const PhotoRenderParams& params) {
    if (params.workA == nullptr || params.workB == nullptr || params.picture == nullptr) {
        return false;
    }
    params_ = params;
    running_ = 1;
    done_ = 0;
    ++starts_;
    return true;
}

bool PhotoRenderWork::Step() {
    if (running_ == 0) {
        return false;
    }
    Render();
    running_ = 0;
    done_ = 1;
    return true;
}

void PhotoRenderWork::Render() {
    auto* picture = const_cast<uint8_t*>(params_.picture);
    const uint32_t w = TextureImageWidth(picture);
    const uint32_t h = TextureImageHeight(picture);
    uint8_t* out = static_cast<uint8_t*>(params_.workA);
    if (!TextureImageIsValid(picture) || TextureImageKind(picture) != kTextureKindPalette32 ||
        TextureImageBuild(out, kWorkA, w, h, TextureImagePixelFormat(picture),
                          kTextureKindPalette32) == 0) {
        return;
    }
    float scale[3] = {1.0f, 1.0f, 1.0f};
    if (params_.light != nullptr && params_.light->enabled == 1) {
        // The light has no direction here: ambient plus diffuse gives one factor per channel, and
        // a sum above 1 brightens.
        for (int k = 0; k < 3; ++k) {
            scale[k] = params_.light->ambient[k] + params_.light->diffuse[k];
        }
    }
    const uint8_t* from =
        params_.palette != nullptr ? params_.palette : TextureImagePalette(picture);
    uint8_t* to = TextureImagePalette(out);
    for (uint32_t i = 0; i < 256; ++i) {
        for (int k = 0; k < 3; ++k) {
            // Adding 0.5 makes the truncating cast round to nearest: 200 at scale 1.2 gives 240.5,
            // stored as 240. At scale 1.5 it gives 300.5, which is clamped first because a float
            // out of range has no defined conversion to a byte.
            const float c = static_cast<float>(from[4 * i + k]) * scale[k] + 0.5f;
            to[4 * i + k] = static_cast<uint8_t>(c >= 255.0f ? 255.0f : (c <= 0.0f ? 0.0f : c));
        }
        to[4 * i + 3] = from[4 * i + 3];
    }
    std::memcpy(TextureImageIndexPixels(out), TextureImageIndexPixels(picture),
                static_cast<size_t>(w) * h);
}
