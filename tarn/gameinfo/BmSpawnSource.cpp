/*
 * Draws units for a spawn source by stepping in rotation through a list in its bound record.
 * BindSource counts the usable list entries, DrawUnit turns the running draw counter into an
 * index, and UnbindSource puts the source back to its empty state. A source draws from its kinds
 * or from its fixed list, never from both, and gives nothing before it is bound. The owner of a
 * stronghold comes from one query function that all strongholds share.
 */
#include "tarn/gameinfo/BmSpawnSource.h"

#include "tarn/gameinfo/BmGameInfo.h"

namespace {
int8_t (*g_strongholdInfluence)(const uint8_t*) = nullptr;
}  // namespace

void BmSetStrongholdInfluenceQuery(int8_t (*query)(const uint8_t* mapObject)) {
    g_strongholdInfluence = query;
}

void BmSpawnSource::Reset() {
    record = nullptr;
    ai.Clear();
    kindCount = fixedCount = drawCounter = produced = 0;
}

void BmSpawnSource::BindSource(const uint8_t* r) {
    record = r;
    ai.Create(r);
    kindCount = 0;
    while (kindCount < 8 && BmRd32(r, 16 + 4 * static_cast<uint32_t>(kindCount)) != -1)
        ++kindCount;
    fixedCount = 0;
    // The fixed list counts only when the record names no kind. An index belongs to it if its
    // character or its vehicle is set; the first index with both at -1 ends it.
    if (kindCount == 0)
        while (fixedCount < 8 && (BmRd32(r, 48 + 4 * static_cast<uint32_t>(fixedCount)) != -1 ||
                                  BmRd32(r, 80 + 4 * static_cast<uint32_t>(fixedCount)) != -1))
            ++fixedCount;
}

void BmSpawnSource::UnbindSource() {
    ai.Release();
    Reset();
}

int32_t BmSpawnSource::GetRecordId() const {
    return record ? BmRd32(record, 112) : -1;
}

int32_t BmSpawnSource::DrawUnit(int32_t* charValue, int32_t* vehicleId) {
    *charValue = *vehicleId = -1;
    int32_t answer = -1;
    if (record && kindCount >= 1) {
        const int32_t kind =
            BmRd32(record, 16 + 4 * static_cast<uint32_t>(drawCounter % kindCount));
        const BmNpcTable* table = BmGetNpcEquipTable();
        answer = table ? table->DrawByKind(kind, charValue, vehicleId) : -1;
    } else if (record && fixedCount >= 1) {
        const auto at = static_cast<uint32_t>(drawCounter % fixedCount);
        *charValue = BmRd32(record, 48 + 4 * at);
        *vehicleId = BmRd32(record, 80 + 4 * at);
        answer = *charValue != -1 ? 0 : *vehicleId != -1 ? 1 : -1;
    }
    // A failed draw leaves the counter alone, so the next call tries the same index again. With
    // three kinds and drawCounter 4, index 4 % 3 = 1 reads the kind at offset 20.
    if (answer != -1) {
        ++drawCounter;
        ++produced;
    }
    return answer;
}

void BmReadMapObjectPosition(const uint8_t* mapObject, uint32_t at, float out[4]) {
    for (uint32_t i = 0; i < 3; ++i)
        out[i] = mapObject ? BmRdF(mapObject, at + 4 * i) : 0.0f;
    out[3] = 0.0f;
}

void BmStrongholdEntry::Reset() {
    BmSpawnSource::Reset();
    stronghold = nullptr;
    mapObject = nullptr;
    flags = 0;
    heldTurns = 0;
}

int8_t BmStrongholdEntry::GetOwnerInfluence() const {
    return mapObject && g_strongholdInfluence ? g_strongholdInfluence(mapObject) : -1;
}

void BmReinforceEntry::Reset() {
    BmSpawnSource::Reset();
    reinforcement = nullptr;
    mapObject = nullptr;
    words[0] = words[1] = words[2] = 0;
}

BmStrongholdEntry* BmFindStronghold(int32_t id) {
    BmBattleInfo* b = BmGetBattleInfo();
    return b ? b->FindStronghold(id) : nullptr;
}

BmReinforceEntry* BmFindReinforcement(int32_t id) {
    BmBattleInfo* b = BmGetBattleInfo();
    return b ? b->FindReinforcement(id) : nullptr;
}
