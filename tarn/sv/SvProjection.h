#pragma once
// Value records of a screen: the 3D projection (with its perspective and orthographic matrices
// and focal length), the 2D screen mapping and the viewport rectangle.
#include <cstddef>
#include <cstdint>

#include "tarn/sv/SvMath.h"

struct SvChunkHeader;

// Also the 48-byte record of an "SVSC" chunk.
struct SvProjection {
    uint32_t reserved0;
    float fov;
    float nearClip;  // negative, never above -1
    float farClip;
    float centerX, centerY;
    float aspectX, aspectY;
    uint32_t type;  // 0 perspective, 1 orthographic
    uint32_t reserved[3];

    static void Init(SvProjection* p);
    static void InitFrom(SvProjection* p, const SvProjection* src);
    // "HSCR" with a first child "SVSC"; else code 19 and 0.
    static int InitFromChunk(SvProjection* p, SvChunkHeader* chunk);
    static void Copy(SvProjection* dst, const SvProjection* src);
    static void Release(SvProjection* p);
    static void SetNear(SvProjection* p, float value);
    static void SetFar(SvProjection* p, float value);
    static void SetCenter(SvProjection* p, float x, float y);
    static void SetAspect(SvProjection* p, float x, float y);
    static void SetFov(SvProjection* p, float fov);
    static void SetType(SvProjection* p, uint32_t type);
    static float GetNear(const SvProjection* p);
    static float GetFar(const SvProjection* p);
    static void GetCenter(const SvProjection* p, float* x, float* y);
    static void GetAspect(const SvProjection* p, float* x, float* y);
    static float GetFov(const SvProjection* p);
    static uint32_t GetType(const SvProjection* p);
    static float GetFocalLength(const SvProjection* p);
};
static_assert(sizeof(SvProjection) == 48);
static_assert(offsetof(SvProjection, fov) == 4 && offsetof(SvProjection, centerX) == 16 &&
              offsetof(SvProjection, type) == 32);

struct SvScreen2D {
    float centerX, centerY;
    float aspectX, aspectY;

    static void Init(SvScreen2D* s);
    static void InitFrom(SvScreen2D* s, const SvScreen2D* src);
    static void SetCenter(SvScreen2D* s, float x, float y);
    static void SetAspect(SvScreen2D* s, float x, float y);
    static void GetCenter(const SvScreen2D* s, float* x, float* y);
    static void GetAspect(const SvScreen2D* s, float* x, float* y);
};
static_assert(sizeof(SvScreen2D) == 16);

struct SvViewport {
    float startX, startY, endX, endY;
    float scaleX, scaleY;
    float offsetX, offsetY;

    static void Init(SvViewport* v);
    static void InitFrom(SvViewport* v, const SvViewport* src);
    static void SetRect(SvViewport* v, float sx, float sy, float ex, float ey);
    static void SetScale(SvViewport* v, float x, float y);
    static void SetOffset(SvViewport* v, float x, float y);
    static void GetRect(const SvViewport* v, float* sx, float* sy, float* ex, float* ey);
    static void GetScale(const SvViewport* v, float* x, float* y);
    static void GetOffset(const SvViewport* v, float* x, float* y);
};
static_assert(sizeof(SvViewport) == 32);

void SvBuildPerspectiveMatrix(SvMatrix* out, const SvProjection* p, const SvViewport* viewport);
void SvBuildOrthoMatrix(SvMatrix* out, const SvProjection* p);
// 0 when the sphere (world centre, radius) through the view matrix lies wholly outside one of
// the six planes of the projection's view volume (near, far and the four sides of the full
// display), else 1. A negative radius counts as 0.
int SvIsSphereInView(const SvProjection* p, const SvMatrix* view, const SvVector* centre,
                     float radius);

// Setters of the model layers on a record they own: OR bits into its second word; store a
// value into its fifth word.
void SvRecordOrFlags(uint32_t* record, uint32_t bits);
void SvRecordSetValue(uint32_t* record, uint32_t value);
