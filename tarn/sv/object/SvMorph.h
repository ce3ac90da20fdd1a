#pragma once
// Vertex morphing objects: the morph state of one model (at most seven targets with their
// shapes and weights, and the model's vertex work) and morph motions that animate the weights.
#include <cstdint>

#include "tarn/sv/model/SvModelData.h"
#include "tarn/sv/object/SvObject.h"

class SvModel;

class SvMorph : public SvObject {
  public:
    SvMorphState state{};
    int32_t valid = 0;
    void* bufferA = nullptr;  // vertex work of the model
    void* bufferB = nullptr;  // the targets (SvMorphWorkSize)
    int32_t count = 0;
    uint32_t format = 0;  // vertex declaration of the model
    const SvShapeTarget* shapes[kSvMorphMaxTargets] = {};

    // The model must keep its geometry source (data flag 0x4000), else error 101 and nothing is
    // allocated; other failures error 96.
    SvMorph(SvModel* model, int count);
    ~SvMorph() override;
    // A shape of another vertex format is refused (error 100) and target i keeps its shape;
    // without a shape the target is cleared.
    int SetTarget(int i, const SvShapeTarget* shape);
    void SetWeight(int i, float w) { SvMorphSetWeight(&state, i, w); }
    const SvShapeTarget* GetTarget(int i) const {
        return i >= 0 && i < state.count ? shapes[i] : nullptr;
    }
    // The model's level-0 vertices for a morphed draw, in the buffer of the frame's parity
    // (the other may still be read): per vertex the vertex, then each target's offsets (zero
    // for a target without a shape or whose shape is short). `records` gets the records a
    // vertex (targets + 1). Null when the model has no vertices or memory is short.
    const uint8_t* Vertices(uint32_t frame, int* records);

  private:
    void* vertices_[2] = {};
    uint32_t vertexBytes_ = 0;
    const SvModelData* model_ = nullptr;
};

class SvMorphMotion : public SvObject {
  public:
    SvMorphMotionData data{};
    int32_t valid = 0;

    // Error 95 when the chunk is no morph motion.
    explicit SvMorphMotion(SvChunkHeader* chunk);
    ~SvMorphMotion() override;
    int Evaluate(SvMorph* morph, float frame) const {
        return morph ? SvMorphMotionData::Evaluate(&morph->state, &data, frame) : 0;
    }
};
