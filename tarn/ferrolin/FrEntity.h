#pragma once
// One live entity of an effect instance: spawns the elements its element definitions
// describe (at their start, at intervals, with a chance and a count that may follow the camera
// distance), keeps them in trees (flat, or a hierarchy where definition i + 1 spawns under each
// element of definition i), advances, updates and draws them, and ends with its lifetime.
#include <cstdint>

#include "tarn/ferrolin/FrElement.h"

class FrEntity;

// Resolves an instance's start value, used as an object handle by attach mode 1, into the
// matrix of node `node`; 0 when the handle names nothing.
using FrStartObjectFn = int (*)(int32_t handle, int32_t node, SvMatrix* out);
void FrSetStartObjectHook(FrStartObjectFn fn);
// The motion source an instance's start value stands for (null: none), asked when an entity is
// made; the source must outlive the instance's entities.
using FrStartMotionSourceFn = SvMotionSource* (*)(int32_t startValue);
void FrSetStartMotionSourceHook(FrStartMotionSourceFn fn);

class FrEntity : public FrAllocator {
  public:
    static constexpr uint32_t kStarted = 0x10000000u;
    static constexpr uint32_t kSuspended = 0x04000000u;
    // entityFlags.
    static constexpr uint32_t kViewCulled = 0x1;
    static constexpr uint32_t kDistanceCulled = 0x2;
    static constexpr uint32_t kHasPlacement = 0x4;
    static constexpr uint32_t kEmitting = 0x8;

    FrEntity(FrEffectContext* context, const FrEntityDef* def, FrEntity** slots,
             const SvMatrix* placement);
    ~FrEntity() override;
    int IsModeActive() override;

    void Advance();
    void Update();
    void Draw();
    void SelectLayer(int32_t elementId, int32_t layerId, int flag);
    void StopEmission();
    void StartEmission();
    void Reset();
    int HasElements() const;
    int HasPendingElements() const;
    // 1 while an element of the entity has not finished.
    int HasLiveElements() const;
    void SetParameter(int32_t key, float value, int flag);

    const SvMatrix& Placement() const { return placement_; }
    const SvMatrix& WorldMatrix() const { return block_.base; }
    int32_t repeatCount = 0;  // remaining repeats (negative: endless)
    FrEntityBlock& Block() { return block_; }
    // The host's motion source for the entity's nodes (not owned; null: none).
    void SetMotionSource(SvMotionSource* source) { block_.motionSource = source; }
    FrElement* Root(uint32_t i) const { return i < n_ ? roots_[i] : nullptr; }
    // The entity's model: the model holder of its first element (null without one).
    FrModelHolder* Model() const;
    // Node `index` of the entity's model, then `base`, into `out`; 0 (and the identity) without
    // a model or such a node.
    int GetNodeMatrix(SvMatrix* out, int32_t index, const SvMatrix* base) const;

  private:
    struct LayerSlot {
        int32_t elementId;
        int32_t layerId;
        uint8_t spawnBytes[2];
        uint8_t flag;
        uint8_t pad;
        void* object;
    };
    struct DrawPair {
        FrElement* element;
        float key;
    };
    const FrElementDef* elementDef(uint32_t i) const;
    bool spawnTest(uint32_t i, float clock, float& accumulator, uint32_t& started);
    int32_t spawnCount(const FrElementDef* d);
    void spawn(uint32_t i, FrElement* parent, FrElement** chain);
    void spawnPass();
    void spawnUnder(uint32_t i, FrElement* parent);
    void advanceTree(FrElement* e);
    void removeFinished(FrElement** chain);
    void destroyTree(FrElement* e);
    void updateTree(FrElement* e, const SvMatrix* parentMatrix);
    bool parentNodeMatrix(const FrElement* e, SvMatrix* out) const;
    void drawTree(FrElement* e);
    void drawQuads(SvEnv* env);
    void teardown();
    void cull();
    const FrScratchRecord* request(int32_t elementId) const;

    SvMatrix placement_;
    FrEntityBlock block_;
    int32_t drawCount_ = 0;
    DrawPair* drawList_ = nullptr;
    int32_t bit11Clear_;
    FrEffectContext* context_;
    FrLibrary* library_;
    const FrEntityDef* def_;
    FrEntity** slots_;
    FrElement** roots_ = nullptr;
    uint32_t entityFlags_ = kEmitting;
    float delayClock_ = 0.0f;
    float* elementClocks_ = nullptr;
    float* accumulators_ = nullptr;
    uint32_t* started_ = nullptr;
    uint32_t n_ = 0;
    LayerSlot* layerSlots_ = nullptr;
    int32_t kind8Count_ = 0;
    int32_t drawListDirty_ = 0;
    int32_t collected_ = 0;
    bool tornDown_ = false;
};
