#pragma once
// The graphics library's device: display mode, the colour and depth buffers laid out in VRAM,
// the frame-memory allocator over the rest of VRAM, the GE's default state, the frame brackets
// (begin, end, flip) and the caches of GE state (matrices, lights, material, texture stage,
// blend, cull, vertex format, render mode) that the state setters fill.
#include <cstdint>

#include "tarn/sv/SvMath.h"
#include "tarn/sv/system/SvMemorySegment.h"

struct SvTexImage;
struct SvClutImage;
struct SvVertexFormat;

// Five words given by the game: width, height, pixel mode 0-3, frame-memory node count, and a
// flag that keeps the texture and vertex-format systems from starting.
struct SvDeviceConfig {
    uint32_t width;
    uint32_t height;
    uint32_t pixelMode;
    uint32_t allocatorSetting;
    uint32_t noSystems;
};
static_assert(sizeof(SvDeviceConfig) == 20);

constexpr uint32_t kSvRenderModeNone = 0x7FFFFFFF;
// The GE depth of the near clip plane (the far one is 0); the 16-bit buffer holds up to 65535.
constexpr int kSvDepthNear = 65000;

struct SvLightRecord {
    float direction[4];
    float reserved[4];
    float diffuse[4];
    float specular[4];
};
static_assert(sizeof(SvLightRecord) == 64);

struct SvDevice {
    int32_t inFrame;
    uint32_t pixelMode;
    uint32_t formatCode;
    uint32_t bitsPerPixel;
    uint32_t channelMask[4];
    uint32_t alphaValue;
    uint32_t width, height;
    uint32_t bufferWidth;
    uint32_t drawBuffer, displayBuffer, depthBuffer;  // guest addresses
    uint32_t extraBlock;                              // second colour buffer block, or 0
    uint32_t defaultMode;
    uint32_t targetWidth, targetHeight;
    SvMemorySegment* allocator;
    uint32_t vramBase, vramSize;
    uint32_t reserved;  // bytes taken by the frame buffers
    int32_t geStatus;
    SvMatrix projection, view;
    SvMatrix matrices[8];
    int32_t lightType[4];
    SvLightRecord lights[4];
    float ambient[4], emissive[4], diffuse[4], specular[4];
    const SvTexImage* stageImage;
    const SvClutImage* stageClut;
    float levelSlope;
    int32_t reservedFlags[2];
    int32_t materialDirty;
    uint32_t renderMode;
    const SvVertexFormat* vertexFormat;
    uint32_t vertexType;
    int32_t hasNormals;
    int32_t skinning;
    const void* cull;
    int32_t cullFlip;
};

// The library's current device (null before creation).
SvDevice* SvGetDevice();

// 1 for a known mode (0-3), else 0 with the device unchanged.
int SvDeviceSetPixelMode(SvDevice* device, uint32_t mode);
SvDevice* SvDeviceCreate(const SvDeviceConfig* config);
void SvDeviceDestroy();
void SvDeviceInitGe(SvDevice* device);
void SvDeviceClearBuffers(SvDevice* device);
int SvDeviceChangeMode(SvDevice* device, uint32_t mode);
void SvDeviceBeginFrame(SvDevice* device);
void SvDeviceEndFrame(SvDevice* device);
void SvDeviceFlip(SvDevice* device);
void SvDeviceSync(SvDevice* device);
// Guest address of a frame-memory block, or 0.
uint32_t SvDeviceAllocFrameMemory(SvDevice* device, uint32_t size);
void SvDeviceFreeFrameMemory(SvDevice* device, uint32_t block);
void SvDeviceResetCaches(SvDevice* device);

// State setters of the device caches.
void SvDeviceSetVertexFormat(SvDevice* device, const SvVertexFormat* format);
void SvDeviceSetAmbient(SvDevice* device, const float* rgb);
void SvDeviceSetDiffuse(SvDevice* device, const float* rgba);
void SvDeviceSetSpecular(SvDevice* device, const float* rgba);
void SvDeviceSetEmissive(SvDevice* device, const float* rgba);
void SvDeviceSetLight(SvDevice* device, int index, int type, const SvLightRecord* record);
void SvDeviceApplyMaterial(SvDevice* device, int lighting);
void SvDeviceSetTextureStage(SvDevice* device, int stage, const SvTexImage* image,
                             const SvClutImage* clut);
void SvDeviceSetCull(SvDevice* device, const void* setting);
void SvDeviceSetCullFlip(SvDevice* device, int flip);
void SvDeviceSetBlendFunc(SvDevice* device, int op, int src, int dst);
void SvDeviceSetBlendPreset(SvDevice* device, int preset);
void SvDeviceSetProjectionMatrix(SvDevice* device, const SvMatrix& m);
void SvDeviceSetViewMatrix(SvDevice* device, const SvMatrix& m);
void SvDeviceSetModelMatrix(SvDevice* device, const SvMatrix& m);
void SvDeviceSetBoneMatrix(SvDevice* device, int index, const SvMatrix& m);
