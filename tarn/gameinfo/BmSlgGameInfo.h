#pragma once
// The battle part of the game information: the 68-byte battle slice of the save area, the
// battle set-up of the current mission, the battle's parameter records (camera, landforms,
// gaze points, buddy effects, rule bytes), the AI scripts of the placed units, the placed
// gimmicks and units, and the five battle players.
#include <cstddef>
#include <cstdint>

#include "tarn/gameinfo/BmAIInfo.h"
#include "tarn/gameinfo/BmBattleInfo.h"
#include "tarn/gameinfo/BmPlacedGimmick.h"
#include "tarn/gameinfo/BmPlacedUnit.h"
#include "tarn/gameinfo/BmSlgPlayer.h"
#include "tarn/gameinfo/BmSortieRecord.h"
#include "tarn/script/vm/ScriptValue.h"

struct BmSaveStream;

// The battle slice (save area +296).
struct BmSlgSave {
    int32_t reserved0;
    int32_t turnNumber;
    int32_t reserved8;
    int8_t activePhase;
    uint8_t pad13[3];
    int32_t actingUnitId;
    int16_t missionId;
    uint8_t pad22[2];
    int32_t reserved24;
    int32_t reserved28;
    int8_t playerInfluence;
    uint8_t pad33;
    int16_t lastMissionId;
    int32_t reserved36[6];
    int32_t reserved60;
    float memberScale;
};
constexpr uint32_t kBmSlgSaveSize = 68;
static_assert(sizeof(BmSlgSave) == kBmSlgSaveSize);
static_assert(offsetof(BmSlgSave, turnNumber) == 4 && offsetof(BmSlgSave, activePhase) == 12 &&
              offsetof(BmSlgSave, actingUnitId) == 16 && offsetof(BmSlgSave, missionId) == 20 &&
              offsetof(BmSlgSave, playerInfluence) == 32 &&
              offsetof(BmSlgSave, lastMissionId) == 34 && offsetof(BmSlgSave, reserved36) == 36 &&
              offsetof(BmSlgSave, memberScale) == 64);

// Battle camera defaults and the bound camera record.
struct BmSlgCameraInfo {
    float offsets[5][4];
    const uint8_t* record;
    int32_t angles[4];  // 16-bit angle units

    void Reset();
    void Bind(const uint8_t* record);
    void Unbind(const uint8_t* r) {
        if (record == r)
            record = nullptr;
    }
};

// Degrees to 16-bit angle units, truncated (saturated for values of damaged data).
inline int32_t BmDegreesToAngle(float degrees) {
    return ScriptTruncToInt(degrees * 182.04445f);
}

class BmSlgGameInfo {
  public:
    static constexpr uint32_t kTestMission = 1;
    static constexpr uint32_t kGimmicksAssigned = 2;
    static constexpr uint32_t kUnitsAssigned = 4;
    static constexpr uint32_t kOpeningReceived = 8;
    static constexpr int32_t kMaxPlacedGimmicks = 12;
    static constexpr int32_t kMaxPlacedUnits = 150;
    static constexpr int32_t kMaxSortieRecords = 13;
    static constexpr int32_t kMaxUserSortieRecords = 12;

    BmSlgGameInfo();
    virtual ~BmSlgGameInfo();
    virtual int IsValid() const { return 1; }
    virtual int IsReady() const { return 1; }
    BmSlgGameInfo(const BmSlgGameInfo&) = delete;
    BmSlgGameInfo& operator=(const BmSlgGameInfo&) = delete;

    void Init(uint8_t* slice);
    void Term();
    // Battle start rewrites the slice's per-battle words; battle end remembers the mission.
    void StartBattle();
    void EndBattle();
    void ResetBattleData();
    // -1 clears the battle set-up; other values are stored as they are.
    void SetMissionId(int32_t id);
    void FreePlacements();
    // The battle information's own save blocks; 1 on success.
    int Save(BmSaveStream* stream);
    int Load(BmSaveStream* stream);
    // Each player in use takes its first, second or third notification.
    void NotifyPlayersA();
    void NotifyPlayersB();
    void NotifyPlayersC();

    // The slice.
    uint8_t* GetSave() const { return reinterpret_cast<uint8_t*>(slice_); }
    BmSlgSave* GetSlice() const { return slice_; }
    int32_t GetMissionId() const { return slice_ ? slice_->missionId : -1; }
    int32_t GetTurnNumber() const { return slice_ ? slice_->turnNumber : 0; }
    void SetTurnNumber(int32_t turn) {
        if (slice_)
            slice_->turnNumber = turn;
    }
    // The slice's member scale (offset 64).
    float GetMovementScale() const { return slice_ ? slice_->memberScale : 0.0f; }
    int IsTestMission() const { return (battleFlags & kTestMission) != 0; }
    void SetTestMission(int on) {
        battleFlags = on ? battleFlags | kTestMission : battleFlags & ~kTestMission;
    }

    // Players.
    BmSlgPlayer* GetPlayerEntry(int32_t index);
    BmSlgPlayer* GetLargePlayerEntry(int32_t index);
    void SetPlayer(int32_t slot, BmSlgPlayer* player);
    BmSlgPlayer* GetPlayer(int8_t slot) const { return GetPlayerAt(slot); }
    BmSlgPlayer* GetPlayerAt(int32_t slot) const;
    BmSlgPlayer* FindPlayerByMemberId(int32_t memberId);
    int32_t CountPlayers() const;
    BmSlgPlayer* GetNthPlayer(int32_t n);
    BmSlgPlayer* FindPlayerByInfluence(int8_t influence, int8_t n) const;
    int32_t CountFlaggedMembers(int8_t side) const;
    // The gauge of influence 0 or 1 by steps of 20; -1 for another influence.
    int32_t GetInfluenceGaugeLevel(int32_t influence) const;
    int32_t GetLevelValueA(int32_t level) const { return levelValue(21, level); }
    int32_t GetLevelValueB(int32_t level) const { return levelValue(25, level); }
    int32_t GetLevelValueC(int32_t level) const { return levelValue(29, level); }

    // Placements.
    BmPlacedGimmick* AddPlacedGimmick();
    BmPlacedUnit* AddPlacedUnit();
    int32_t FindPlacedUnit(int32_t placementId) const;
    // Whether a valid placed unit has that first value.
    int IsPlacedUnit(int32_t id) const;
    // The next sortie record (reset), counted; null once 12 are in use.
    BmSortieRecord* AddSortieRecord();
    BmSortieRecord* GetSortieRecord(int32_t i) {
        return i >= 0 && i < sortieCount ? &sortieRecords[i] : nullptr;
    }

    // Parameter records.
    // Rule byte 0..13 of the slg info for the current mission's kind; 0 without them.
    int32_t GetRuleByte(int32_t index) const;
    void SetGazeEntry(const uint8_t* record);
    void SetBuddyEffect(const uint8_t* record);
    void BindLandform(const uint8_t* record);
    void UnbindLandform(const uint8_t* record);

    const uint8_t* slgRecord = nullptr;
    BmBattleInfo battleInfo;
    const uint8_t* resultCommon = nullptr;
    const uint8_t* unitCommon = nullptr;
    const uint8_t* parameterConvert = nullptr;
    // The current battle record's handicap step (percent per handicap level).
    uint8_t handicapStep = 0;
    BmSlgCameraInfo camera;
    const uint8_t* landforms[11] = {};
    BmAIUnitParam aiUnitParams[150];
    int32_t placedGimmickCount = 0;
    BmPlacedGimmick* placedGimmicks = nullptr;
    int32_t placedUnitCount = 0;
    BmPlacedUnit* placedUnits = nullptr;
    int32_t sortieCount = 0;
    BmSortieRecord sortieRecords[kMaxSortieRecords] = {};
    const uint8_t* placementUnitTypes[10] = {};
    BmSlgArmyPlayer players[4];
    BmSlgLargePlayer largePlayer;
    BmSlgPlayer* activePlayers[5] = {};
    const uint8_t* strongholdCommon = nullptr;
    float gaze[29][4][4] = {};
    int32_t influenceGauges[2] = {};
    // The mines each side has laid (0..8; the mine manager stores no larger count).
    int32_t laidMines[2] = {};
    uint32_t battleFlags = 0;
    int32_t words[2] = {};
    float buddyPairs[11][2] = {};
    int32_t openingRule = 0;
    int8_t openingInfluence = 0;
    int8_t detailedInfoByte = 0;
    // The collision group whose shapes the collision server's debug drawing shows; negative
    // for none.
    int8_t collisionDebugGroup = -1;
    // The battle area being played (0..4).
    int8_t currentBattleArea = 0;

  private:
    void reset();
    void resetAIParams();
    void releaseAIParams();
    void releasePlayers();
    int32_t levelValue(uint32_t at, int32_t level) const;

    BmSlgSave* slice_ = nullptr;
};

BmSlgGameInfo* BmGetSlgGameInfo();
// Battle slice queries; -1 without the battle information.
int32_t BmGetMissionId();
int32_t BmGetActiveBattlePhase();
int32_t BmGetPlayerInfluence();
// The battle area being played; -1 without the battle information.
int32_t BmGetCurrentBattleArea();
BmSlgCameraInfo* BmGetSlgCameraInfo();
