/*
 * Keeps up to seven morph targets with their weights and sends the weights to the GE. SvMorphInit
 * has to run first, as the setters rely on its count; the state only points at the caller's target
 * buffer, which must stay alive while the state is used.
 */
#include "tarn/sv/model/SvMorphWeights.h"

#include <cstring>

#include "platform/ge/Gu.h"

uint32_t SvMorphWorkSize(int targets) {
    return targets > 0 ? uint32_t(targets) * 40u : 0u;
}

int SvMorphInit(SvMorphState* s, const SvModelData* model, SvMorphTarget* targets, int count,
                const void* morphData) {
    std::memset(s, 0, sizeof *s);
    if (morphData)
        std::memcpy(s->data, morphData, sizeof s->data);
    SvMorphBindModel(model, s);
    // Limits the count: 9 becomes 7 and -2 becomes 0. Without a target buffer it drops to 0, so
    // the setters refuse every index.
    s->count = count < 0 ? 0 : count > kSvMorphMaxTargets ? kSvMorphMaxTargets : count;
    if (!targets)
        s->count = 0;
    else if (s->count)
        std::memset(targets, 0, size_t(s->count) * sizeof(SvMorphTarget));
    s->targets = targets;
    return 1;
}

void SvMorphRelease(SvMorphState* s) {
    std::memset(s, 0, sizeof *s);
}

void SvMorphBindModel(const SvModelData* model, SvMorphState* s) {
    s->model = model;
}

int SvMorphSetTarget(SvMorphState* s, int i, int32_t id) {
    if (!s || i < 0 || i >= s->count)
        return 0;
    if (s->targets[i].id != id) {
        s->targets[i].id = id;
        s->dirty[0] = s->dirty[1] = 0;
    }
    return 1;
}

int SvMorphSetWeight(SvMorphState* s, int i, float weight) {
    if (!s || i < 0 || i >= s->count)
        return 0;
    // Storing the same weight again leaves the dirty words as they are.
    if (s->targets[i].weight != weight) {
        s->targets[i].weight = weight;
        s->dirty[0] = s->dirty[1] = 0;
    }
    return 1;
}

float SvMorphGetWeight(const SvMorphState* s, int i) {
    return s && i >= 0 && i < s->count ? s->targets[i].weight : 0.0f;
}

int SvMorphApplyWeights(const SvMorphState* s) {
    sceGuMorphWeight(0, 1.0f);
    // Slots past the count are written too, or weights from the item drawn before would stay in
    // use.
    for (int k = 1; k <= kSvMorphMaxTargets; ++k)
        sceGuMorphWeight(k, s && k <= s->count ? s->targets[k - 1].weight : 0.0f);
    return 1;
}
