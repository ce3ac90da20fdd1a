/*
 * Forwards drawing calls to the primitive batch and to the current draw environment, and mirrors
 * the batch calls into an optional event list. A batch wrapper files its event before it calls the
 * library, so the event is there whatever the library answers. Matrix, attribute and buffer
 * creation calls leave no event. The recorder is a single pointer shared by these functions and
 * not owned, so it has to outlive its installation.
 */
#include "tarn/vok/VokGraphics.h"

#include <cstring>
#include <new>

#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvImmediate.h"
#include "tarn/sv/object/SvPrimBatch.h"
#include "tarn/sv/object/SvRenderAttr.h"
#include "tarn/sv/texture/SvTextureSurface.h"

namespace {

VokGfxRecorder* g_recorder = nullptr;

SvMatrix identity() {
    SvMatrix m;
    SvMtxIdentity(&m);
    return m;
}

// State calls carry no geometry, so the event keeps its default vertex list and matrix; an object
// is noted by address alone.
void record(VokGfxEvent::Op op, int32_t value, const void* object = nullptr) {
    if (!g_recorder)
        return;
    VokGfxEvent e;
    e.op = op;
    e.value = value;
    e.object = object;
    g_recorder->events.push_back(std::move(e));
}

// The vertices are copied, so the event stays valid when the caller reuses its array. A null array
// or a count of zero or less still files an event, with no vertices.
void recordVertices(VokGfxEvent::Op op, int32_t value, const void* object,
                    const SvTexturedVertex* v, int count, int per, const SvMatrix* m) {
    if (!g_recorder)
        return;
    VokGfxEvent e;
    e.op = op;
    e.value = value;
    e.per = per;
    e.object = object;
    if (v && count > 0)
        e.vertices.assign(v, v + count);
    e.matrix = m ? *m : identity();
    g_recorder->events.push_back(std::move(e));
}

}  // namespace

// The vertices come back as they were handed over; the matrix of their event is not applied to
// them.
std::vector<SvTexturedVertex> VokGfxRecorder::Vertices() const {
    std::vector<SvTexturedVertex> all;
    for (const VokGfxEvent& e : events)
        all.insert(all.end(), e.vertices.begin(), e.vertices.end());
    return all;
}

int VokGfxRecorder::Count(VokGfxEvent::Op op) const {
    int n = 0;
    for (const VokGfxEvent& e : events)
        n += e.op == op;
    return n;
}

void VokGfxSetRecorder(VokGfxRecorder* recorder) {
    g_recorder = recorder;
}

int VokGfxBatchBegin(int layer) {
    record(VokGfxEvent::kBatchBegin, layer);
    return SvPrimBatchBegin(layer);
}

int VokGfxBatchEnd() {
    record(VokGfxEvent::kBatchEnd, 0);
    return SvPrimBatchEnd();
}

int VokGfxSetKind(int kind) {
    record(VokGfxEvent::kSetKind, kind);
    return SvPrimBatchSetKind(kind);
}

int VokGfxSetBlendMode(int mode) {
    record(VokGfxEvent::kSetBlendMode, mode);
    return SvPrimBatchSetBlendMode(mode);
}

int VokGfxSetTextureFilter(int mode) {
    record(VokGfxEvent::kSetTextureFilter, mode);
    return SvPrimBatchSetTextureFilter(mode);
}

int VokGfxSelectSurface(SvTextureSurface* surface) {
    record(VokGfxEvent::kSelectSurface, 0, surface);
    return SvPrimBatchSetTextureSurface(surface);
}

int VokGfxAddVertices(const SvTexturedVertex* v, int count, int per, const SvMatrix* m) {
    recordVertices(VokGfxEvent::kAddVertices, 0, nullptr, v, count, per, m);
    return SvPrimBatchAddTexturedVertices(v, count, per, m);
}

int VokGfxAddVertexBuffer(SvVertexBuffer* buffer, int first, int count, int per,
                          const SvMatrix* m) {
    if (g_recorder) {
        const SvTexturedVertex* v = nullptr;
        // Copies a range only if it lies inside the buffer: of 100 vertices, first 96 with count 4
        // passes (100 <= 100), while count 5 is recorded without vertices. The draw call below
        // gets its arguments unchanged either way.
        if (buffer && buffer->record && first >= 0 && uint64_t(first) + count <= buffer->count)
            v = reinterpret_cast<const SvTexturedVertex*>(buffer->record->cpuData) + first;
        recordVertices(VokGfxEvent::kAddVertexBuffer, first, buffer, v, v ? count : 0, per, m);
    }
    return SvPrimBatchAddVertexBuffer(buffer, first, count, per, m);
}

SvVertexBuffer* VokGfxMakeVertexBuffer(const SvTexturedVertex* v, int count) {
    if (!v || count <= 0)
        return nullptr;
    auto* buffer = new (std::nothrow) SvVertexBuffer(uint32_t(count), 24, 1);
    if (!buffer)
        return nullptr;
    // The object can exist although its creation failed, so it is released here and the caller
    // sees null, as for a failed allocation.
    if (buffer->IsFailed() || !buffer->record) {
        buffer->Release();
        return nullptr;
    }
    void* data = SvSynchBufferLock(buffer->record, 2);
    // The 24 must match both the stride given to the constructor and the vertex size: 10 vertices
    // copy 240 bytes.
    std::memcpy(data, v, size_t(count) * 24);
    SvSynchBufferUnlock(buffer->record);
    return buffer;
}

void VokGfxReleaseVertexBuffer(SvVertexBuffer* buffer) {
    if (buffer)
        buffer->Release();
}

void VokGfxPushMatrix() {
    if (SvEnv* env = SvGetCurrentEnv())
        SvEnv::PushMatrix(env);
}

void VokGfxPopMatrix() {
    if (SvEnv* env = SvGetCurrentEnv())
        SvEnv::PopMatrix(env);
}

void VokGfxSetMatrix(const SvMatrix* m) {
    if (SvEnv* env = SvGetCurrentEnv())
        SvEnv::SetMatrix(env, m);
}

// Never null: without an environment or a matrix in it, the result points to a static identity
// shared by all callers.
const SvMatrix* VokGfxGetMatrix() {
    static SvMatrix unit = identity();
    SvEnv* env = SvGetCurrentEnv();
    const SvMatrix* m = env ? SvEnv::GetMatrix(env) : nullptr;
    return m ? m : &unit;
}

void VokGfxPushAttr() {
    if (SvEnv* env = SvGetCurrentEnv())
        SvEnv::PushAttr(env);
}

void VokGfxPopAttr() {
    if (SvEnv* env = SvGetCurrentEnv())
        SvEnv::PopAttr(env);
}

void VokGfxSetAttrBlendMode(int mode) {
    SvEnv* env = SvGetCurrentEnv();
    if (SvRenderAttr* a = env ? SvEnv::GetWritableAttr(env) : nullptr)
        a->blendMode = uint8_t(mode);
}

// Reads the attributes without asking for a writable set; the fallback 127 equals the priority a
// new part starts with.
int VokGfxGetRenderPriority() {
    SvEnv* env = SvGetCurrentEnv();
    const SvRenderAttr* a = env ? env->attr : nullptr;
    return a ? a->sortWord : 127;
}

void VokGfxSetRenderPriority(int priority) {
    SvEnv* env = SvGetCurrentEnv();
    // The sort word holds 16 bits, so 65537 would be stored as 1.
    if (SvRenderAttr* a = env ? SvEnv::GetWritableAttr(env) : nullptr)
        a->sortWord = uint16_t(priority);
}
