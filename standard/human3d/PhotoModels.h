#pragma once
// The least of the 3D presentation that the club chronicle photo needs: the photo's human
// model (HumanModel.h; set up and posed from a player's master record, it loads nothing for
// the photo, so nothing of it is drawn), the ball model object (a model file's
// object built into display lists over a bound texture set and drawn through one matrix), and
// the photo render work, which renders the photo's picture under the pose's first light into
// an 8-bit indexed texture image in its first work buffer.
// Module of the 3D presentation; it uses the 3D library, the texture images, the light records
// and the season data's records.
#include <cstdint>

#include "standard/core/MemoryManager.h"
#include "standard/human3d/HumanModel.h"
#include "standard/human3d/ModelObject.h"
#include "standard/wq/wqMath.h"

class LightRecord;

// What a photo render works from: the two work buffers, the texture image of the photo's
// picture, the 256 colours it is rendered from (null: the picture's own) and the light it is
// lit by (null or disabled: none).
struct PhotoRenderParams {
    void* workA = nullptr;
    void* workB = nullptr;
    const uint8_t* picture = nullptr;
    const uint8_t* palette = nullptr;
    const LightRecord* light = nullptr;
};

class PhotoRenderWork {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr uint32_t kWorkA = 81920;
    static constexpr uint32_t kWorkB = 51200;
    PhotoRenderWork() = default;
    virtual ~PhotoRenderWork() = default;
    // False without both work buffers or a picture.
    bool Start(const PhotoRenderParams& params);
    // True once the render step has finished (the step after the start): the picture, its
    // palette colours scaled by the light's ambient and diffuse colour, is an 8-bit indexed
    // texture image at the start of the first work buffer.
    bool Step();
    void Release() { running_ = 0; }
    int32_t Starts() const { return starts_; }
    // The rendered texture image (header, 256-colour palette, pixels), null before a render.
    uint8_t* Image() const { return done_ != 0 ? static_cast<uint8_t*>(params_.workA) : nullptr; }

  private:
    void Render();

    PhotoRenderParams params_;
    int32_t running_ = 0;
    int32_t done_ = 0;
    int32_t starts_ = 0;
};
