#pragma once
// The think record of one unit of an AI force ("ASUN"): it runs the unit's script when its
// group starts it, keeps the unit's targets and parameters for the script's queries, chooses
// weapons, and scores the unit for its group from the evaluation row and the script.
#include <cstdint>

#include "tarn/framework/Task.h"
#include "tarn/slg/ai/AIScript.h"

class AIThinkTask;
struct AISystemUnit;

struct AIUnitTarget {
    int32_t unitId = -1;
    // -1: not eligible.
    int32_t score = 0;
    int32_t weapon = -1;
    uint8_t splashVictims[5] = {};
    uint8_t friendsNear[5] = {};
    AIUnitTarget* prev = nullptr;
    AIUnitTarget* next = nullptr;
};

// One condition of the score table.
struct AIUnitScoreEntry {
    int32_t enabled = 0;
    int32_t kind = 0;
    int32_t a = 0;
    int32_t b = 0;
    int32_t points = 0;
};

class AIUnit : public Task {
  public:
    static constexpr uint32_t kActionStarted = 0x1;
    static constexpr uint32_t kRunning = 0x2;
    static constexpr uint32_t kHasBurstWeapon = 0x10;
    static constexpr uint32_t kFailed = 0x40000000u;
    static constexpr uint32_t kBusy = 0x80000000u;
    static constexpr int32_t kScoreEntries = 9;

    AIUnit(Task* parent, int32_t unitId);
    ~AIUnit() override;

    void Phase2Begin() override { Update(); }
    void Update();

    int CanStart();
    int Start();
    void Abort();
    int IsIdle() const { return !(status_ & kRunning); }
    int HasActed() const { return (status_ & kActionStarted) != 0; }
    int32_t GetParam(int32_t index);
    void SetScript(uint8_t* image, uint32_t size);
    void RefreshParams();
    void RefreshWeapons();
    AIUnitTarget* BuildTargets(int lineTest);
    void SetTargets(AIUnitTarget* list);
    int RebuildTargets(int lineTest);
    int ScoreTargets(int32_t mode, float ratio);
    int32_t GetTargetId(int32_t n) const;
    AIUnitTarget* FindTarget(int32_t unitId) const;
    int32_t SelectWeapon(int32_t targetId, int check);
    void SavePosition();
    int32_t GetZero(int32_t) const { return 0; }
    int32_t GetScore();

    uint32_t GetStatus() const { return status_; }
    void SetStatusBits(uint32_t bits) { status_ |= bits; }
    void ClearStatusBits(uint32_t bits) { status_ &= ~bits; }
    int32_t GetUnitId() const { return unitId_; }
    int32_t GetThinkStep() const { return thinkStep_; }
    AIThinkTask* GetThink() const { return think_; }
    int32_t* variables() { return variables_; }
    int32_t GetTargetCount() const { return targetCount_; }
    int32_t GetValidCount() const { return validCount_; }
    AIUnitTarget* GetTargets() const { return targets_; }
    const AIUnitScoreEntry& GetScoreEntry(int32_t i) const { return scoreTable_[i]; }
    const float* GetSavedPosition() const { return saved_; }
    const float* GetFirstPosition() const { return first_; }

    int16_t runCount = 0;
    int8_t priorities[11] = {};
    // The damage-cancel mark of moves (the script's).
    int32_t cancelOnDamage = 0;
    uint8_t maxSplashFriends = 1;
    int16_t splashChance = 50;

  private:
    static void freeTargets(AIUnitTarget* list);
    void fillScoreTable(const int32_t* row);
    void installScript(const AISystemUnit& u);
    void end(int aborted);

    uint32_t status_ = 0;
    int16_t thinkStep_ = 0;
    int32_t unitId_ = -1;
    AIThinkTask* think_ = nullptr;
    int32_t variables_[kAIScriptVariables] = {};
    AIUnitTarget* targets_ = nullptr;
    uint8_t targetCount_ = 0;
    uint8_t validCount_ = 0;
    float saved_[4] = {};
    // The unit's position when the AI was made (the move back to the first position).
    float first_[4] = {};
    float bestVsPerson_ = 0.0f;
    float bestVsArmor_ = 0.0f;
    int32_t params_[12] = {};
    int32_t params4000_[2] = {};
    AIUnitScoreEntry scoreTable_[kScoreEntries];
};
