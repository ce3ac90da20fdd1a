#pragma once
// The pose records of the club chronicle photos (file 43, "arc_nenpyou_data"): a pack of
// 1600-byte records, one per photo, each holding the photo camera's image at byte 16 and the
// image of its four lights at byte 80. The images are decoded field by field at their offsets
// into a camera and light records; a record the file does not hold whole is refused.
// Module of the screen framework; it uses the data packs, the 3D camera and the light records.
#include <cstdint>

#include "standard/ui/Camera3D.h"
#include "standard/ui/ScreenFrameworkServices.h"

struct NenpyouPose {
    static constexpr uint32_t kRecordBytes = 1600;
    static constexpr uint32_t kCameraOffset = 16;
    static constexpr uint32_t kLightsOffset = 80;
    static constexpr uint32_t kLightBytes = 76;
    static constexpr int32_t kLights = 4;
    // Light record fields (from the record's start): the word at 0 is not read.
    static constexpr uint32_t kLightType = 4;
    static constexpr uint32_t kLightComponents = 8;
    static constexpr uint32_t kLightDirection = 12;
    static constexpr uint32_t kLightAmbient = 24;
    static constexpr uint32_t kLightDiffuse = 36;
    static constexpr uint32_t kLightSpecular = 48;
    static constexpr uint32_t kLightAlpha = 60;
    static constexpr uint32_t kLightIntensity = 64;
    static constexpr uint32_t kLightEnabled = 68;
    // Camera image fields (from the image's start): the word at 0 is not read.
    static constexpr uint32_t kCameraEye = 4;
    static constexpr uint32_t kCameraTarget = 20;
    static constexpr uint32_t kCameraFov = 36;
    static constexpr uint32_t kCameraRoll = 40;
    static constexpr uint32_t kCameraNear = 44;
    static constexpr uint32_t kCameraFar = 48;
    static constexpr uint32_t kCameraAspect = 52;
    static constexpr uint32_t kCameraOffsetX = 56;
    static constexpr uint32_t kCameraOffsetY = 60;

    Camera3D camera;
    LightRecord lights[kLights];
};

// The records from the first on that the pack of `size` bytes holds whole (0 for a pack that
// fails its check).
int32_t NenpyouPoseCount(const void* pack, uint32_t size);
// Decodes record `photo`; false, leaving `out` as it was, when the pack fails its check or the
// record lies outside the pack or is shorter than 1600 bytes.
bool NenpyouDecodePose(const void* pack, uint32_t size, int32_t photo, NenpyouPose* out);
