#pragma once
// The library's four lights, global ambient colour and fog, turned into GE light, ambient and
// fog commands. Lights are set field by field or from a description and uploaded at once.
#include <cstdint>

#include "standard/wq/wqMath.h"

struct WqLight {
    int32_t enable;
    int32_t type;
    int32_t components;
    float intensity;
    float alpha;
    float ambient[3];
    float diffuse[3];
    float specular[3];
    float position[3];
    float direction[3];
    float target[3];
    int32_t rotationOrder;
    int32_t rotation[3];
    float attenuation[3];
    float spotExponent;
    float spotCutoff;
};

// A light description: 32-bit words, word n at byte 4n; its layout follows the light type.
struct WqLightDesc {
    uint32_t word[22];
};

constexpr int32_t kWqLightDirectional = 1;
constexpr int32_t kWqLightPoint = 2;
constexpr int32_t kWqLightSpot = 4;
constexpr int32_t kWqLightSpotRotation = 8;
constexpr int32_t kWqLightToTarget = 16;
constexpr int32_t kWqLightRotation = 32;
constexpr int32_t kWqLightDirectionalFull = 0x10000;
constexpr int32_t kWqLightSpotFull = 0x20000;
constexpr int32_t kWqLightPointFull = 0x40000;

void wqInitLights();
const WqLight* wqGetLight(int i);
void wqSetAmbientColour(float r, float g, float b);
void wqSetLightEnable(int i, int32_t on);
void wqSetLightType(int i, int32_t type);
void wqSetLightIntensity(int i, float x);
void wqSetLightAlpha(int i, float a);
void wqSetLightComponents(int i, int32_t mode);
void wqSetLightAmbient(int i, float r, float g, float b);
void wqSetLightDiffuse(int i, float r, float g, float b);
void wqSetLightSpecular(int i, float r, float g, float b);
void wqSetLightColour(int i, float r, float g, float b);
void wqSetLightPosition(int i, float x, float y, float z);
void wqSetLightDirection(int i, float x, float y, float z);
void wqSetLightTarget(int i, float x, float y, float z);
void wqSetLightRotation(int i, int32_t order, int32_t ax, int32_t ay, int32_t az);
void wqSetLightSpotAngle(int i, int32_t angle);
void wqSetLightRange(int i, float range);
void wqSetLightViewMatrix(const WqMatrix* matrix);
void wqMakeLightDesc(WqLightDesc* desc, const float colour[4], float intensity,
                     const float vector[3]);
// `desc` is read word by word; only the words of the given type's layout are read.
void wqSetLightFromDesc(int i, const void* desc, int32_t type);
void wqUploadLights();
// The ambient colour and alpha command words of the last upload (0x5C, 0x5D).
uint32_t wqKeptAmbientColour();
uint32_t wqKeptAmbientAlpha();
// Re-emits the kept ambient words.
void wqEmitKeptAmbient();

void wqSetFogMode(int32_t mode);
int32_t wqGetFogMode();
void wqSetFogColour(float r, float g, float b);
void wqSetFogRange(float nearZ, float farZ);
void wqApplyFog(int on);
