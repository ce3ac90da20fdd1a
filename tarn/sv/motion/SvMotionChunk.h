#pragma once
// Motion chunks of the graphics library: the loaders of the six kinds (camera data "HCAM",
// camera motion "HCMT", light motion "HLMT", screen motion "HSCM", skeletal motion "HMOT" and
// material motion "HMMT", each holding its data in its first sub-chunk), their releases, and the
// evaluators that run a motion's channel set onto its target record. Data is fixed up in place
// and read there; every pointer a motion holds is checked to lie inside its chunk at load.
#include <cstddef>
#include <cstdint>

#include "platform/mem/GuestMemory.h"
#include "tarn/sv/motion/SvChannelSet.h"

struct SvChunkHeader;
struct SvLightData;
struct SvCameraData;

// Sub-chunk data of camera, light and screen motions: +8 end frame, +20 the channel set.
struct SvMotionHeader {
    uint32_t reserved[2];
    float end;
    uint32_t reserved2[2];
    guest::GuestPtr<const SvChannelSet> channels;
};
static_assert(sizeof(SvMotionHeader) == 24 && offsetof(SvMotionHeader, end) == 8 &&
              offsetof(SvMotionHeader, channels) == 20);

// What the skeletal and material loaders keep: the kind (3 skeletal, 1 material) and the
// sub-chunk data.
struct SvMotionRef {
    uint32_t kind;
    guest::GuestPtr<const uint8_t> data;
};
static_assert(sizeof(SvMotionRef) == 8);

// Words of the target records.
constexpr int kSvCameraDataWords = 20;
constexpr int kSvLightRecordWords = 20;
constexpr int kSvScreenRecordWords = 24;  // projection (12), 2D screen (4), viewport (8)

// Loaders: 1, or (3, the kind's code) through the error hook and 0 with the kept data empty.
int SvCameraDataLoad(SvCameraData* data, SvChunkHeader* chunk);             // 15
int SvCameraMotionLoad(const SvMotionHeader** data, SvChunkHeader* chunk);  // 16
int SvLightMotionLoad(const SvMotionHeader** data, SvChunkHeader* chunk);   // 18
int SvScreenMotionLoad(const SvMotionHeader** data, SvChunkHeader* chunk);  // 20
int SvMotionLoad(SvMotionRef* kept, SvChunkHeader* chunk);                  // 12
int SvMaterialMotionLoad(SvMotionRef* kept, SvChunkHeader* chunk);          // 22

void SvCameraMotionRelease(const SvMotionHeader** data);
void SvLightMotionRelease(const SvMotionHeader** data);
void SvScreenMotionRelease(const SvMotionHeader** data);
void SvMaterialMotionRelease(SvMotionRef* kept);

// The channel set at t onto the record. A light of type 1 then gets its animated direction
// negated and normalised and its second vector (0, 0, 0, 1). Camera and screen return 0.
int SvCameraMotionEval(SvCameraData* target, const SvMotionHeader* motion, float t);
void SvLightMotionEval(SvLightData* light, const SvMotionHeader* motion, float t);
int SvScreenMotionEval(float* record, const SvMotionHeader* motion, float t);
