#include "tarn/gameinfo/BmBattleResult.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/gameinfo/BmGameInfo.h"

BmBattleResult* BmGetBattleResult() {
    return g_pBmGameInfo ? &g_pBmGameInfo->slg.battleInfo.result : nullptr;
}

const uint8_t* BmGetResultCommonInfo() {
    return g_pBmGameInfo ? g_pBmGameInfo->slg.resultCommon : nullptr;
}

void BmBattleResult::Reset() {
    std::memset(resultInfo_, 0, sizeof(resultInfo_));
    std::memset(itemTable_, 0, sizeof(itemTable_));
    for (BmResultRecord& r : records_)
        r = BmResultRecord{};
    itemTableValidated_ = resultInfoValidated_ = 0;
    serial_ = recordCount_ = 0;
    std::fill(std::begin(counters_), std::end(counters_), 0);
    losses_ = 0;
    aceParts_ = aceItem_ = -1;
    aceWeapons_[0] = aceWeapons_[1] = -1;
    bonusFlag_ = 0;
}

void BmBattleResult::ClearLinks() {
    itemTableValidated_ = resultInfoValidated_ = 0;
}

BmResultRecord* BmBattleResult::AddRecord(int32_t charId) {
    if (recordCount_ >= kMaxRecords)
        return nullptr;
    BmResultRecord& r = records_[recordCount_++];
    r = BmResultRecord{};
    r.charId = charId;
    return &r;
}

BmResultRecord* BmBattleResult::FindRecord(int32_t charId) {
    for (int32_t i = 0; i < recordCount_; ++i)
        if (records_[i].charId == charId)
            return &records_[i];
    return nullptr;
}

// Counts outside 0..4095 are clamped (a count never wraps).
void BmBattleResult::SetCount(int32_t charId, int32_t value) {
    if (BmResultRecord* r = FindRecord(charId))
        r->count = std::clamp(value, 0, kCountLimit);
}

// The sum never passes 4095 and never drops below 0.
void BmBattleResult::AddCount(int32_t charId, int32_t value) {
    BmResultRecord* r = FindRecord(charId);
    if (!r)
        return;
    const int64_t sum = static_cast<int64_t>(r->count) + value;
    r->count = static_cast<int32_t>(std::clamp<int64_t>(sum, 0, kCountLimit));
    r->stamp = serial_++;
}

int32_t BmBattleResult::GetCounter(int32_t counter) const {
    return counter >= 0 && counter < 6 ? counters_[counter] : 0;
}

void BmBattleResult::SetCounter(int32_t counter, int32_t value) {
    if (counter >= 0 && counter < 6)
        counters_[counter] = std::min(value, kCounterLimit);
}

void BmBattleResult::SetLosses(int32_t value) {
    const uint8_t* common = BmGetResultCommonInfo();
    losses_ = common ? std::min(value, BmRd32(common, 44)) : value;
}

int32_t BmBattleResult::GetAceWeapon(int32_t index) const {
    return index >= 0 && index < 2 ? aceWeapons_[index] : -1;
}

void BmBattleResult::SetAceWeapon(int32_t index, int32_t code) {
    if (index >= 0 && index < 2)
        aceWeapons_[index] = static_cast<int16_t>(code);
}

int32_t BmBattleResult::rankOf(uint32_t turns) const {
    for (int32_t i = 0; i < 4; ++i)
        if (static_cast<uint32_t>(BmRd32(resultInfo_, 16 + 4 * static_cast<uint32_t>(i))) >= turns)
            return i;
    return 3;
}

int32_t BmBattleResult::GetRank() const {
    const BmGameInfo* gi = g_pBmGameInfo;
    return rankOf(static_cast<uint32_t>(gi ? gi->slg.turnNumber : 0));
}

int32_t BmBattleResult::GetRankFor(int32_t turns) const {
    return resultInfoValidated_ ? rankOf(static_cast<uint32_t>(turns)) : 3;
}

int32_t BmBattleResult::CountRewards(const BmResultRecord& record) {
    int32_t n = 0;
    for (const auto& slot : record.rewards)
        n += slot.item != -1;
    return n;
}

void BmBattleResult::BindResultInfo(const uint8_t* record) {
    if (resultInfoValidated_)
        ErrorDialogPrintf(10015, "ResultInfo is already validated");
    std::memcpy(resultInfo_, record, sizeof(resultInfo_));
    resultInfoValidated_ = 1;
}

void BmBattleResult::BindItemTable(const uint8_t* record) {
    if (itemTableValidated_)
        ErrorDialogPrintf(10044, "ResultItemTable is already validated");
    std::memcpy(itemTable_, record, sizeof(itemTable_));
    itemTableValidated_ = 1;
}
