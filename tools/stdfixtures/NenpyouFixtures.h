#pragma once
// The club chronicle photos' data: pose records (1600 bytes: the camera image at byte 16, the
// four light records of 76 bytes at byte 80) and file 43, the pack of them.
// Tool module; it uses the pack builder of StdFixtures.
#include <cstdint>
#include <vector>

#include "tools/stdfixtures/ImageArchiveFixtures.h"
#include "tools/stdfixtures/ModelFixtures.h"
#include "tools/stdfixtures/StdFixtures.h"

namespace stdfix {

struct PoseLightDesc {
    int32_t type = 0x10000;
    int32_t components = 3;
    float direction[3] = {0, -1, 0};
    float ambient[3] = {0.2f, 0.2f, 0.2f};
    float diffuse[3] = {0.8f, 0.8f, 0.8f};
    float specular[3] = {0, 0, 0};
    float alpha = 1;
    float intensity = 1;
    int32_t enabled = 1;
};

struct PoseDesc {
    float eye[4] = {0, 60, 300, 1};
    float target[4] = {0, 50, 0, 1};
    int32_t fov = 8191;
    int32_t roll = 0;
    float nearDistance = 1, farDistance = 2000, aspect = 480.0f / 272.0f;
    float offsetX = 0, offsetY = 0;
    PoseLightDesc lights[4];
};

// Field offsets of a pose record, as the format lays them out.
constexpr uint32_t kPoseRecordBytes = 1600;
constexpr uint32_t kPoseCameraAt = 16;
constexpr uint32_t kPoseLightsAt = 80;
constexpr uint32_t kPoseLightBytes = 76;

Bytes poseRecord(const PoseDesc& pose);
// A pose record whose values differ by photo n.
PoseDesc samplePose(int32_t n);
// Chronicle photo n's pose: samplePose(n) with its camera about 15 units from the scene's origin,
// where the ball lies, looking at it (the sample disc's file 43).
PoseDesc nenpyouSamplePose(int32_t n);
// File 43: the records as the entries of a pack.
Bytes nenpyouDataFile(const std::vector<PoseDesc>& poses);

// File 59: 20 entries of 210032 bytes laid end to end, entry s a pack of 100 shirt-number
// textures (32 x 32, 8-bit with a 256-colour palette; every pixel of texture n is 1 + n % 255,
// palette colour i is 0xFF000000 | s << 16 | i), with its program table like the picture
// archives' (offsets, the seven header words, Adler-32 values).
constexpr uint32_t kNumberEntries = 20;
constexpr uint32_t kNumberEntryBytes = 210032;
constexpr uint32_t kNumberTextures = 100;
ImageArchive numberArchive();

// File 42: a pack of the ball's model (entry 0: a model file whose object is one textured quad
// of four vertices, texture coordinates, normal and position as floats, unlit and seen from
// both sides) and its texture (entry 1: an 8 x 8 8-bit indexed texture image, every pixel 1,
// palette colour i 0xFF0080FF | i << 8). The sample disc's file 42 too.
Bytes nenpyouBallFile();

}  // namespace stdfix
