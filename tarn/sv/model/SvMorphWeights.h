#pragma once
// Morph weights of a morph object: the state (a copy of the morph data record, the bound model,
// up to seven targets with their ids and weights) and the hardware morph weights it feeds.
#include <cstddef>
#include <cstdint>

struct SvModelData;

struct SvMorphTarget {
    int32_t id;
    float weight;
    uint32_t reserved[8];
};
static_assert(sizeof(SvMorphTarget) == 40);

constexpr int kSvMorphMaxTargets = 7;

struct SvMorphState {
    uint8_t data[240];  // copy of the morph data record
    const SvModelData* model;
    int32_t count;  // at most 7
    int32_t reserved;
    SvMorphTarget* targets;
    int32_t dirty[2];  // cleared whenever a target or weight changes
    uint8_t reserved2[128];
};
static_assert(sizeof(SvMorphState) == 400);

// Bytes of the target buffer for a target count.
uint32_t SvMorphWorkSize(int targets);
// Clears the state, copies 240 bytes of morph data (when given), binds the model, keeps at most
// seven targets and clears their part of the buffer. Returns 1.
int SvMorphInit(SvMorphState* state, const SvModelData* model, SvMorphTarget* targets, int count,
                const void* morphData);
void SvMorphRelease(SvMorphState* state);
void SvMorphBindModel(const SvModelData* model, SvMorphState* state);
// Store the value; a change clears the dirty words. 0 for an index outside the targets.
int SvMorphSetTarget(SvMorphState* state, int index, int32_t id);
int SvMorphSetWeight(SvMorphState* state, int index, float weight);
float SvMorphGetWeight(const SvMorphState* state, int index);
// GE morph weights: slot 0 = 1, slot k = weight of target k - 1, the rest up to slot 7 = 0.
int SvMorphApplyWeights(const SvMorphState* state);
