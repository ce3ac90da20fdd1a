#pragma once
// The running result of a battle: the characters with the points their actions earned, the six
// battle counters, the loss counter and the equipment of a fallen ace, with the per-mission
// result tables they are ranked and rewarded by.
#include <cstdint>

struct BmResultRecord {
    int32_t charId = -1;
    int32_t stamp = 0;
    int16_t count = 0;  // 0..4095
    struct {
        int32_t item = -1;
        uint8_t kind = 0;
    } rewards[3];
};

// The rewards computed at the end of a battle.
struct BmBattleReward {
    int32_t computed;
    // Per group (0 experience, 1 money): base, rank term, counter terms 1..4, loss term, total.
    int32_t groups[2][8];
    int16_t weaponDevPart;
    int16_t vehicleParts;
    int16_t aceParts;
    int16_t aceBlueprint;
    int16_t aceWeapon;
    int16_t fallbackItem;
    int32_t ticketKind;
    int16_t battleItems[4];
    int16_t counterItems[3];
    int16_t bonusItems[3];
    int32_t rank;
    uint8_t turnNumber;
    uint8_t battleItemCounts[4];
    uint8_t counterItemCounts[3];
    uint8_t bonusItemCounts[3];
    uint8_t ticketsEarned;
    uint8_t partnerCount;
    uint8_t fallbackCount;
    uint8_t counters[4];
    uint8_t losses;

    void Reset();
};

class BmBattleResult {
  public:
    static constexpr int32_t kMaxRecords = 20;
    static constexpr int32_t kCounterLimit = 99999;
    static constexpr int32_t kCountLimit = 4095;

    BmBattleResult() { Reset(); }
    void Reset();
    // Battle end: the records are released and both per-mission tables count as unbound.
    void ClearLinks();

    BmResultRecord* AddRecord(int32_t charId);
    BmResultRecord* FindRecord(int32_t charId);
    void SetCount(int32_t charId, int32_t value);
    void AddCount(int32_t charId, int32_t value);
    int32_t GetRecordCount() const { return recordCount_; }

    int32_t GetCounter(int32_t counter) const;
    void SetCounter(int32_t counter, int32_t value);
    void AddCounter(int32_t counter) { SetCounter(counter, GetCounter(counter) + 1); }
    int32_t GetLosses() const { return losses_; }
    void SetLosses(int32_t value);
    int32_t GetAceWeapon(int32_t index) const;
    void SetAceWeapon(int32_t index, int32_t code);
    int32_t GetAceParts() const { return aceParts_; }
    void SetAceParts(int32_t code) { aceParts_ = static_cast<int16_t>(code); }
    int32_t GetAceItem() const { return aceItem_; }
    void SetAceItem(int32_t item) { aceItem_ = static_cast<int16_t>(item); }

    // The clear rank 0..3 ("S".."C") of the battle's turn number, or of `turns`.
    int32_t GetRank() const;
    int32_t GetRankFor(int32_t turns) const;
    static int32_t CountRewards(const BmResultRecord& record);
    const BmResultRecord* GetRecord(int32_t index) const {
        return index >= 0 && index < recordCount_ ? &records_[index] : nullptr;
    }

    // End of the battle: the best records keep their places and draw their rewards, the
    // totals and items are computed, and everything goes to the army.
    void FinishRecords();
    void DrawRecordRewards(int32_t position);
    static int32_t DrawKind();
    void ComputeReward();
    void Apply();
    BmBattleReward& GetReward() { return reward_; }
    void SetBonusFlag(int32_t on) { bonusFlag_ = on; }

    // Bind callbacks of the per-mission records.
    void BindResultInfo(const uint8_t* record);
    void BindItemTable(const uint8_t* record);
    int IsResultInfoValidated() const { return resultInfoValidated_; }
    int IsItemTableValidated() const { return itemTableValidated_; }
    const uint8_t* GetResultInfo() const { return resultInfo_; }
    // Reward item and weight of pool 0 (index 0..4), 1 or 2 (index 0..1); -1 and 0 outside.
    int32_t GetPoolItem(int32_t pool, int32_t index) const;
    int32_t GetPoolWeight(int32_t pool, int32_t index) const;
    const uint8_t* GetItemTable() const { return itemTable_; }

  private:
    int32_t rankOf(uint32_t turns) const;
    // One item of the pool at a drawn index of the range (low and high at common `at`), with
    // its count for the reward's rank; -1 for none.
    int16_t drawItem(uint32_t at, uint8_t* count) const;
    // The first entry of a pool (items not -1) whose weight exceeds r = draw(sum of weights),
    // subtracting on the way; -1 when the weights sum to 0 or none is taken.
    template <typename Draw>
    int32_t drawFromPool(int32_t pool, Draw draw) const;

    uint8_t resultInfo_[80] = {};
    BmResultRecord records_[kMaxRecords];
    uint8_t itemTable_[64] = {};
    int32_t itemTableValidated_ = 0;
    BmBattleReward reward_;
    int32_t serial_ = 0;
    int32_t recordCount_ = 0;
    int32_t counters_[6] = {};
    int32_t losses_ = 0;
    int16_t aceParts_ = -1;
    int16_t aceItem_ = -1;
    int16_t aceWeapons_[2] = {-1, -1};
    int32_t resultInfoValidated_ = 0;
    int32_t bonusFlag_ = 0;
};

BmBattleResult* BmGetBattleResult();
BmBattleReward* BmGetBattleReward();
// The copy of the mission's result item table; null without the battle information.
const uint8_t* BmGetResultItemTable();
// The bound result common record, or null.
const uint8_t* BmGetResultCommonInfo();
// The common record's weights: of one and two extra items for the second and later characters
// (0..1), the same for the best character (0..1), and of item kinds 1..3 (0..2). 0 for an index
// outside or without the record.
int32_t BmGetResultCommonExtraWeight(int32_t index);
int32_t BmGetResultCommonBestExtraWeight(int32_t index);
int32_t BmGetResultCommonKindWeight(int32_t index);
