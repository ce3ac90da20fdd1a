/*
 * Puts the packed records into their empty state. Each Init zeroes the whole record, padding
 * included, and then sets the fields whose empty value is not zero, so the memset must come first.
 */
#include "tarn/slg/battle/SlgAttackRecord.h"

#include <cstring>

namespace {
void setPoint(float* v) {
    v[0] = v[1] = v[2] = 0.0f;
    v[3] = 1.0f;
}
}  // namespace

void SlgHitItem::Init() {
    std::memset(this, 0, sizeof *this);
    setPoint(position);
    targetId = -1;
    spare[0] = spare[1] = -1;
    area = -1;
}

void SlgShotRecord::Init() {
    std::memset(this, 0, sizeof *this);
    for (SlgHitItem& item : items)
        item.Init();
    setPoint(origin);
    // Elements 0, 5, 10 and 15 are the diagonal, which makes the matrix an identity.
    for (int i = 0; i < 4; ++i)
        launchMatrix[i * 5] = 1.0f;
    velocity[3] = 0.0f;
    shotId = -1;
}

// The item is counted before the caller fills it.
SlgHitItem* SlgShotRecord::AddHitItem() {
    if (itemCount < 0 || itemCount >= kMaxItems)
        return nullptr;
    SlgHitItem* item = &items[itemCount++];
    item->Init();
    return item;
}

void SlgAttackRecord::Init() {
    std::memset(this, 0, sizeof *this);
    setPoint(targetPoint);
    attackerId = -1;
    extra = -1;
    targetModeKind = 0;
    count = 1;
    spare[0] = spare[1] = -1;
    attackId = -1;
    weaponWord = -1;
    area = -1;
    weaponSlot = -1;
}
