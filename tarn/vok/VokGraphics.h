#pragma once
// The graphics calls of the 2D parts and text code, in one place: primitive batches, vertex
// kinds, modes, glyph textures, vertex arrays and vertex buffers, the draw matrix and the render
// attributes of the current draw environment. Each call goes to the graphics library; a
// recorder, when installed, also keeps a copy of what was handed over (tests, tools).
#include <cstdint>
#include <vector>

#include "tarn/sv/SvMath.h"
#include "tarn/sv/SvPrim.h"

class SvTextureSurface;
class SvVertexBuffer;

struct VokGfxEvent {
    enum Op {
        kBatchBegin,
        kBatchEnd,
        kSetKind,
        kSetBlendMode,
        kSetTextureFilter,
        kSelectSurface,
        kAddVertices,
        kAddVertexBuffer,
    };
    Op op = kBatchBegin;
    int32_t value = 0;                       // layer, kind, mode; first vertex of a buffer
    int32_t per = 0;                         // vertices per primitive
    const void* object = nullptr;            // texture surface or vertex buffer
    std::vector<SvTexturedVertex> vertices;  // copied arrays and buffer contents
    SvMatrix matrix{};
};

class VokGfxRecorder {
  public:
    std::vector<VokGfxEvent> events;
    // Every vertex of the added arrays and buffers, in order.
    std::vector<SvTexturedVertex> Vertices() const;
    int Count(VokGfxEvent::Op op) const;
};

// Installs the recorder (null: none).
void VokGfxSetRecorder(VokGfxRecorder* recorder);

int VokGfxBatchBegin(int layer);
int VokGfxBatchEnd();
int VokGfxSetKind(int kind);
int VokGfxSetBlendMode(int mode);
int VokGfxSetTextureFilter(int mode);
int VokGfxSelectSurface(SvTextureSurface* surface);
int VokGfxAddVertices(const SvTexturedVertex* v, int count, int per, const SvMatrix* matrix);
int VokGfxAddVertexBuffer(SvVertexBuffer* buffer, int first, int count, int per,
                          const SvMatrix* matrix);

// A vertex buffer of `count` 24-byte vertices holding a copy of `v`; null when it cannot be made.
SvVertexBuffer* VokGfxMakeVertexBuffer(const SvTexturedVertex* v, int count);
void VokGfxReleaseVertexBuffer(SvVertexBuffer* buffer);

// Draw matrix and render attributes of the current draw environment; without an environment the
// matrix calls do nothing and the getters answer the identity and the defaults.
void VokGfxPushMatrix();
void VokGfxPopMatrix();
void VokGfxSetMatrix(const SvMatrix* m);
const SvMatrix* VokGfxGetMatrix();
void VokGfxPushAttr();
void VokGfxPopAttr();
void VokGfxSetAttrBlendMode(int mode);
int VokGfxGetRenderPriority();
void VokGfxSetRenderPriority(int priority);
