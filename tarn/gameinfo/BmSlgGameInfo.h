#pragma once
// The battle part of the game information as the standing tables need it so far: its 68-byte
// save slice, the test-mission flag, the rule-suppress mask, the current mission id, the battle
// players, and the unit group with its learned orders and class bonus.
#include <cstdint>

#include "tarn/gameinfo/BmBattleInfo.h"

struct BmSaveStream;

// Save record of a unit group (16 bytes).
struct BmUnitGroupSave {
    uint64_t learnedOrders;
    int16_t bonusParameter;
    int16_t bonusValue;
    int32_t classKey;
};
static_assert(sizeof(BmUnitGroupSave) == 16);

class BmUnitGroup {
  public:
    BmUnitGroup() { Reset(); }
    void Bind(BmUnitGroupSave* save, void* owner);
    void Unbind();
    void Reset();
    BmUnitGroupSave* GetSave() const { return save_; }
    int IsOrderLearned(int32_t order) const;
    void LearnOrder(int32_t order);
    uint64_t GetOrderMask() const { return save_ ? save_->learnedOrders : 0; }
    float GetClassBonus(int32_t classKey, int32_t parameter) const;
    void ClearClassBonus();
    int HasClassBonus() const { return save_ && save_->classKey != -1; }

  private:
    BmUnitGroupSave* save_ = nullptr;
    void* owner_ = nullptr;
};

struct BmSlgPlayer {
    int8_t state = -1;  // -1: no player
    int8_t slot = -1;   // the player slot
    int32_t influence = -1;
    int32_t country = 0;
    BmUnitGroup* group = nullptr;
    // The battle states' notifications; neither kind of player acts on them.
    void OnNotifyA() {}
    void OnNotifyB() {}
    void OnNotifyC() {}
};

constexpr uint32_t kBmSlgSaveSize = 68;

class BmSlgGameInfo {
  public:
    void Init(uint8_t* slice);
    void Term();
    // Battle start rewrites the slice's per-battle words; battle end remembers the mission.
    void StartBattle();
    void EndBattle();
    // -1 clears the battle set-up; other values are stored as they are.
    void SetMissionId(int32_t id);
    // The battle information's own save blocks; 1 on success.
    int Save(BmSaveStream* stream);
    int Load(BmSaveStream* stream);
    // Each player in use takes its first, second or third notification.
    void NotifyPlayersA();
    void NotifyPlayersB();
    void NotifyPlayersC();

    uint8_t* GetSave() const { return save_; }
    int32_t testMission = 0;
    uint8_t ruleSuppress = 0;
    int32_t missionId = -1;
    BmSlgPlayer players[5];
    // The battle's turn number, buddy-effect pairs by arms category (other categories, own
    // category), and the bound unit common and battle records.
    BmBattleInfo battleInfo;
    int8_t detailedInfoByte = 0;
    // The collision group whose shapes the collision server's debug drawing shows; negative
    // for none.
    int8_t collisionDebugGroup = -1;
    int32_t turnNumber = 0;
    float buddyPairs[11][2] = {};
    const uint8_t* unitCommon = nullptr;
    const uint8_t* slgRecord = nullptr;
    // The bound result common record and placement-unit-type records (types 0..9).
    const uint8_t* resultCommon = nullptr;
    const uint8_t* placementUnitTypes[10] = {};
    // First values of the battle's placed units; battle-only fixed vehicles bind only for them.
    int32_t placedUnitIds[64] = {};
    int32_t placedUnitCount = 0;
    int IsPlacedUnit(int32_t id) const;
    // The battle slice's movement scale (offset 64).
    float GetMovementScale() const;

  private:
    uint8_t* save_ = nullptr;
};

BmSlgGameInfo* BmGetSlgGameInfo();
// Battle slice queries; -1 without the battle information.
int32_t BmGetMissionId();
int32_t BmGetActiveBattlePhase();
int32_t BmGetPlayerInfluence();
