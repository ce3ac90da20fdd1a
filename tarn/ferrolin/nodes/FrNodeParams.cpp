/*
 * Helpers that nodes use to turn effect data into values: record lists, placement matrices, packed
 * colours, random draws, curves and sprite batches. Lists are checked when opened, and a bad
 * address yields an empty list, so callers need only test the count. FrRandomDraw needs Begin
 * before Range, because Begin fixes the mode and seed that Range uses.
 */
#include "tarn/ferrolin/nodes/FrNodeParams.h"

#include <cmath>
#include <cstring>

#include "tarn/ferrolin/nodes/FrProducers.h"
#include "tarn/sv/SvMath.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvPrimBatch.h"
#include "tarn/sv/object/SvSpriteRun.h"
#include "tarn/yq/YqCurve.h"

float FrSinDegrees(float degrees) {
    return std::sin(float(FrDegToUnits(degrees)) * kFrUnitsToRad);
}

uint32_t FrPackColour(const float c[4]) {
    uint32_t out = 0;
    for (int ch = 0; ch < 4; ++ch) {
        const float v = c[ch] * 255.0f;
        // Clamps to 0..255 and cuts the fraction, with channel 0 in the lowest byte: {1, 0.5, 0,
        // 1} packs to 0xFF007FFF.
        out |= uint32_t(v <= 0.0f ? 0 : v >= 255.0f ? 255 : int32_t(v)) << (8 * ch);
    }
    return out;
}

void FrPlacementMatrix(SvMatrix* m, uint32_t r) {
    SvMtxIdentity(m);
    const SvVector t{FrCellFloat(r, 0), FrCellFloat(r, 1), FrCellFloat(r, 2), 1.0f};
    SvMtxTranslate(m, m, &t);
    SvMtxRotateZ(m, m, FrDegToUnits(FrCellFloat(r, 5)));
    SvMtxRotateY(m, m, FrDegToUnits(FrCellFloat(r, 4)));
    SvMtxRotateX(m, m, FrDegToUnits(FrCellFloat(r, 3)));
    // The scale cells multiply the first three rows after the rotations, leaving the fourth row
    // unscaled.
    for (int row = 0; row < 3; ++row) {
        const float k = FrCellFloat(r, 6 + row);
        for (int col = 0; col < 4; ++col)
            m->m[row][col] *= k;
    }
}

FrRecordList FrRecordList::At(uint32_t address) {
    FrRecordList l;
    if (address == 0 || !guest::isValid(address, 8))
        return l;
    uint32_t w[2];  // data addresses need not be aligned
    std::memcpy(w, guest::toHost(address), sizeof w);
    l.count = w[0];
    l.cells = w[1];
    // The count limit keeps count * 8 within 32 bits: 0x1FFFFFFF gives 0xFFFFFFF8, while one more
    // would wrap to 0 and pass the range check.
    if (l.cells == 0 || l.count > 0x1FFFFFFFu || !guest::isValid(l.cells, l.count * 8))
        l = {};
    return l;
}

uint32_t FrRecordList::Record(uint32_t i) const {
    if (i >= count)
        return 0;
    // Two steps: cell i holds an address, and the first word there is the record's own address.
    return FrCellWord(FrCellWord(cells, int32_t(i)), 0);
}

int32_t FrParamNode::OnUpdateAfterEnd(SvMatrix*, float) {
    if (!IsVisible())
        flags &= ~kRunning;
    return 0;
}

void FrRandomDraw::Begin(const FrNode* node, int32_t randomMode) {
    mode = randomMode;
    const uint32_t s = node->elementBlock ? node->elementBlock->spawnNumber : 0u;
    if (mode == 0)
        seed = uint32_t(FrTruncInt(node->GetLocalTime())) + s;
    else if (mode == 1)
        seed = uint32_t(FrTruncInt(node->entityBlock ? node->entityBlock->clock : 0.0f)) + s;
    else
        seed = 0;
}

float FrRandomDraw::Range(int32_t ordinal, float lo, float hi) const {
    // Modes other than 0 and 1 draw afresh on each call and ignore the ordinal. Otherwise the
    // ordinal shifts the seed, and a unit value of 0.25 between 2 and 6 gives 3.
    if (mode < 0 || mode > 1)
        return SvRandFloat(hi - lo) + lo;
    return FrRandomUnitAt(seed + uint32_t(ordinal)) * (hi - lo) + lo;
}

bool FrLoadCurve(YqCurve* curve, const FrRecordList& keys, const FrCurveLayout& l, float* length) {
    if (keys.count == 0 || keys.count > 0x100000u)
        return false;
    auto* block = static_cast<YqCurveKey*>(FrAlloc(keys.count * uint32_t(sizeof(YqCurveKey))));
    if (!block)
        return false;
    // Durations 10, 20, 30 place the keys at 10, 30, 60 when inclusive and at 0, 10, 30 otherwise;
    // the length is 60 either way.
    float at = 0.0f;
    for (uint32_t i = 0; i < keys.count; ++i) {
        const uint32_t r = keys.Record(i);
        if (l.inclusive)
            at += FrRecFloat(r, l.durationAt);
        float v[3];
        for (int c = 0; c < 3; ++c)
            v[c] = l.valueAt[c] < 0 ? 0.0f : FrRecFloat(r, l.valueAt[c]);
        // The key's integer mode takes the curve key's last setting.
        YqCurveKeySet(&block[i], at, v[0], v[1], v[2], FrRecFloat(r, l.shapeAt),
                      FrRecFloat(r, l.shapeAt + 8), FrRecFloat(r, l.shapeAt + 16),
                      FrRecFloat(r, l.shapeAt + 24), float(FrRecInt(r, l.modeAt)));
        if (!l.inclusive)
            at += FrRecFloat(r, l.durationAt);
    }
    if (length)
        *length = at;
    // The key block is scratch memory, freed whether or not the curve accepts the keys.
    const int ok = curve->SetKeys(block, int(keys.count));
    FrFree(block);
    return ok != 0;
}

void FrDrawWorldSprites(const SvBillboard* records, int32_t count, const SvTexImage* image,
                        const SvClutImage* clut, int32_t filter, int32_t blend, bool rotated) {
    SvEnv* env = SvGetCurrentEnv();
    if (!env || !records || count <= 0)
        return;
    SvEnv::PushMatrix(env);
    SvMatrix identity;
    SvMtxIdentity(&identity);
    SvEnv::SetMatrix(env, &identity);
    if (SvPrimBatchBegin(2)) {
        SvPrimBatchSetKind(23);
        if (image)
            SvPrimBatchSetTexture(image, clut);
        SvPrimBatchSetTextureFilter(filter);
        SvPrimBatchSetBlendMode(blend);
        SvSpriteRunBegin();
        if (rotated)
            SvSpriteRunAddRotated(records, count, nullptr);
        else
            SvSpriteRunAdd(records, count, nullptr);
        SvSpriteRunFinish();
        SvPrimBatchEnd();
    }
    // Pops even when the batch did not begin, to balance the push above.
    SvEnv::PopMatrix(env);
}
