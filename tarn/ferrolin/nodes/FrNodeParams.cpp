#include "tarn/ferrolin/nodes/FrNodeParams.h"

#include <cmath>

#include "tarn/ferrolin/nodes/FrProducers.h"
#include "tarn/sv/SvMath.h"

float FrSinDegrees(float degrees) {
    return std::sin(float(FrDegToUnits(degrees)) * kFrUnitsToRad);
}

FrRecordList FrRecordList::At(uint32_t address) {
    FrRecordList l;
    if (address == 0 || !guest::isValid(address, 8))
        return l;
    const uint32_t* w = FrPtr<uint32_t>(address);
    l.count = w[0];
    l.cells = w[1];
    if (l.cells == 0 || l.count > 0x1FFFFFFFu || !guest::isValid(l.cells, l.count * 8))
        l = {};
    return l;
}

uint32_t FrRecordList::Record(uint32_t i) const {
    if (i >= count)
        return 0;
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
    if (mode < 0 || mode > 1)
        return SvRandFloat(hi - lo) + lo;
    return FrRandomUnitAt(seed + uint32_t(ordinal)) * (hi - lo) + lo;
}
