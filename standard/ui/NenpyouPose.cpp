/*
 * Reads photo poses out of a pack in two stages: Record checks that an entry lies whole inside the
 * pack and gives its bytes, and the decoder copies the fields it needs from their fixed offsets.
 * Counting and decoding share that check, so an index below the count also decodes from the same
 * pack.
 */
#include "standard/ui/NenpyouPose.h"

#include <cstring>

#include "standard/core/ByteOrder.h"
#include "standard/sys/DataPack.h"

namespace {

// Copying the bytes lets a float be read at any offset, aligned or not.
float F32(const uint8_t* p, uint32_t at) {
    float v;
    std::memcpy(&v, p + at, 4);
    return v;
}

void Vec4(const uint8_t* p, uint32_t at, WqVector* out) {
    *out = {F32(p, at), F32(p, at + 4), F32(p, at + 8), F32(p, at + 12)};
}

void Vec3(const uint8_t* p, uint32_t at, float* out) {
    for (uint32_t k = 0; k < 3; ++k) {
        out[k] = F32(p, at + 4 * k);
    }
}

// The record's bytes when the pack holds it whole, else none.
const uint8_t* Record(const void* pack, uint32_t size, int32_t photo) {
    if (photo < 0 || !DataPack::Check(pack, size) ||
        static_cast<uint32_t>(photo) >= DataPack::GetCount(pack)) {
        return nullptr;
    }
    const auto i = static_cast<uint16_t>(photo);
    // The sum is made in 64 bits so that large offsets can't wrap around and pass the range check
    // below.
    const int64_t at = static_cast<int64_t>(DataPack::GetDataStartOffset(pack)) +
                       DataPack::GetEntryOffset(pack, i);
    const int64_t bytes = DataPack::GetEntrySize(pack, i);
    // A longer entry is accepted and its extra bytes ignored. In a pack of 5000 bytes a record may
    // start at 3400 at the latest.
    if (bytes < NenpyouPose::kRecordBytes || at < 0 ||
        at + NenpyouPose::kRecordBytes > static_cast<int64_t>(size)) {
        return nullptr;
    }
    return static_cast<const uint8_t*>(pack) + at;
}

}  // namespace

int32_t NenpyouPoseCount(const void* pack, uint32_t size) {
    if (!DataPack::Check(pack, size)) {
        return 0;
    }
    int32_t n = 0;
    const auto count = static_cast<int32_t>(DataPack::GetCount(pack));
    // Stops at the first record that isn't whole: if the third of five is short, the count is 2.
    while (n < count && Record(pack, size, n) != nullptr) {
        ++n;
    }
    return n;
}

bool NenpyouDecodePose(const void* pack, uint32_t size, int32_t photo, NenpyouPose* out) {
    const uint8_t* r = Record(pack, size, photo);
    // Both checks come before the first write to out.
    if (r == nullptr || out == nullptr) {
        return false;
    }
    const uint8_t* c = r + NenpyouPose::kCameraOffset;
    Camera3D& cam = out->camera;
    Vec4(c, NenpyouPose::kCameraEye, &cam.eye);
    Vec4(c, NenpyouPose::kCameraTarget, &cam.target);
    cam.fov = LeI32(c, NenpyouPose::kCameraFov);
    cam.roll = LeI32(c, NenpyouPose::kCameraRoll);
    cam.nearDistance = F32(c, NenpyouPose::kCameraNear);
    cam.farDistance = F32(c, NenpyouPose::kCameraFar);
    cam.aspect = F32(c, NenpyouPose::kCameraAspect);
    cam.offsetX = F32(c, NenpyouPose::kCameraOffsetX);
    cam.offsetY = F32(c, NenpyouPose::kCameraOffsetY);
    for (int32_t i = 0; i < NenpyouPose::kLights; ++i) {
        // Light 2, for example, starts at 80 + 2 * 76 = 232; the fourth ends at 384, well inside
        // the record.
        const uint8_t* l =
            r + NenpyouPose::kLightsOffset + NenpyouPose::kLightBytes * static_cast<uint32_t>(i);
        LightRecord& light = out->lights[i];
        light.type = LeI32(l, NenpyouPose::kLightType);
        light.components = LeI32(l, NenpyouPose::kLightComponents);
        Vec3(l, NenpyouPose::kLightDirection, light.direction);
        Vec3(l, NenpyouPose::kLightAmbient, light.ambient);
        Vec3(l, NenpyouPose::kLightDiffuse, light.diffuse);
        Vec3(l, NenpyouPose::kLightSpecular, light.specular);
        light.alpha = F32(l, NenpyouPose::kLightAlpha);
        light.intensity = F32(l, NenpyouPose::kLightIntensity);
        light.enabled = LeI32(l, NenpyouPose::kLightEnabled);
    }
    return true;
}
