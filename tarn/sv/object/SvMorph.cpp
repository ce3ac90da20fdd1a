/*
 * Builds morph state for a model and lays out its vertices with those of the shape targets. The
 * constructor allocates and fills the work buffers, SetTarget puts shapes into slots, and Vertices
 * interleaves the base stream with them on demand. The morph keeps a pointer into the model's
 * data, so the model must outlive it. The motion class only loads and releases its chunk data.
 */
#include "tarn/sv/object/SvMorph.h"

#include <cstring>

#include "tarn/sv/SvError.h"
#include "tarn/sv/object/SvGraphicsHeap.h"
#include "tarn/sv/object/SvModel.h"

SvMorph::SvMorph(SvModel* model, int n) {
    SetTag("HMRP");
    SvMorphRelease(&state);
    if (IsFailed())
        return;
    if (!model || !model->valid || !(model->data.flags & kSvModelKeepSource)) {
        SvReportObjectError(3, 101);
        flags |= kSvObjectFailed;
        return;
    }
    const uint32_t sizeA = SvModelData::GetMorphWorkSize(&model->data);
    bufferA = n > 0 ? SvGraphicsHeapAlloc(sizeA) : nullptr;
    bufferB = n > 0 ? SvGraphicsHeapAlloc(SvMorphWorkSize(n)) : nullptr;
    if (bufferA && bufferB) {
        SvModelData::FillMorphWork(bufferA, &model->data);
        format = model->data.stream[0].declaration;
        model_ = &model->data;
        if (SvMorphInit(&state, &model->data, static_cast<SvMorphTarget*>(bufferB), n, nullptr)) {
            count = state.count;
            valid = 1;
            dataReady = 1;
            countdown = 0;
            flags |= kSvObjectCreated;
            return;
        }
    }
    // Reached when n is 0 or less, an allocation fails or the state cannot be set up. Buffers
    // already obtained stay with the object until the destructor frees them.
    SvReportObjectError(3, 96);
    flags |= kSvObjectFailed;
}

SvMorph::~SvMorph() {
    if (valid)
        SvMorphRelease(&state);
    SvGraphicsHeapFree(bufferA);
    SvGraphicsHeapFree(bufferB);
    SvGraphicsHeapFree(vertices_[0]);
    SvGraphicsHeapFree(vertices_[1]);
}

const uint8_t* SvMorph::Vertices(uint32_t frame, int* records) {
    *records = 0;
    const SvModelData* d = valid ? model_ : nullptr;
    const SvMeshStructure* mesh = d ? SvModelData::Mesh(d, 0) : nullptr;
    const SvGeometryDescriptor* desc = mesh ? SvDataPtr(mesh->descriptor) : nullptr;
    const SvStreamRecord& st = d ? d->stream[0] : SvStreamRecord{};
    if (!desc || !st.vertexData || !st.stride || !desc->vertexCount)
        return nullptr;
    const uint32_t stride = st.stride, n = desc->vertexCount;
    const uint32_t m = uint32_t(count) + 1;
    const uint32_t bytes = n * stride * m;
    // Both buffers share one recorded size, so a change drops the pair together.
    if (bytes != vertexBytes_) {
        for (void*& b : vertices_) {
            SvGraphicsHeapFree(b);
            b = nullptr;
        }
        vertexBytes_ = 0;
    }
    // Frames alternate between two buffers: frame 7 leaves frame 6's vertices intact, while frame
    // 8 overwrites them.
    void*& buffer = vertices_[frame & 1];
    if (!buffer) {
        buffer = SvGraphicsHeapAlloc(bytes);
        if (!buffer)
            return nullptr;
        vertexBytes_ = bytes;
    }
    const auto* base = guest::toHost<const uint8_t>(st.vertexData);
    auto* out = static_cast<uint8_t*>(buffer);
    std::memset(out, 0, bytes);
    for (uint32_t v = 0; v < n; ++v) {
        // A record holds the base vertex, then one per target. With stride 32 and two targets, m
        // is 3 and vertex 1 starts at byte 96, its targets at 128 and 160.
        uint8_t* rec = out + size_t(v) * stride * m;
        std::memcpy(rec, base + size_t(v) * stride, stride);
        for (uint32_t k = 0; k + 1 < m; ++k) {
            const SvShapeTarget* s = shapes[k];
            // An empty slot or a shape with too few vertices leaves zeros from the memset.
            if (s && s->geometry && uint64_t(v + 1) * stride <= s->geometryBytes)
                std::memcpy(rec + size_t(k + 1) * stride, s->geometry + size_t(v) * stride, stride);
        }
    }
    *records = int(m);
    return out;
}

int SvMorph::SetTarget(int i, const SvShapeTarget* shape) {
    if (shape && SvShapeTarget::GetFormat(shape) != format) {
        SvReportObjectError(3, 100);
        return 0;
    }
    if (i < 0 || i >= state.count)
        return 0;
    shapes[i] = shape;
    // The state numbers targets from 1, with 0 for none, so slot 2 passes 3.
    return SvMorphSetTarget(&state, i, shape ? i + 1 : 0);
}

SvMorphMotion::SvMorphMotion(SvChunkHeader* chunk) : SvObject(chunk) {
    SetTag("HMMT");
    if (!IsFailed() && container && SvMorphMotionData::Load(&data, container)) {
        valid = 1;
        dataReady = 1;
        countdown = 0;
        flags |= kSvObjectCreated;
        return;
    }
    SvReportObjectError(3, 95);
    flags |= kSvObjectFailed;
}

SvMorphMotion::~SvMorphMotion() {
    if (valid)
        SvMorphMotionData::Release(&data);
}
