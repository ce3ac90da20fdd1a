#pragma once
// The force AI of one influence no player controls ("ASFC"): it runs the force's script, then
// thinks its phase battle area by battle area over its area groups, writes its action count
// back into its player's command points and asks the battle system for END_PHASE.
#include <cstdint>

#include "tarn/framework/Task.h"
#include "tarn/slg/ai/AIScript.h"

class AIGroupList;
class AIThinkTask;
class AIAreaGroup;

struct AIForceCandidate {
    int8_t area = -1;
    int8_t priority = 0;
    int16_t score = 0;
};

// The side of an influence's entry (-1 none).
int32_t AIInfluenceSide(int32_t influence);

class AIForce : public Task {
  public:
    static constexpr uint32_t kLoading = 0x1;
    static constexpr uint32_t kWriteBack = 0x2;
    static constexpr uint32_t kSecondPass = 0x4;
    static constexpr uint32_t kBusy = 0x80000000u;
    // The battle state the phase ends in, and the one the force asks for at the end.
    static constexpr int32_t kStateEndPhase = 4;

    AIForce(Task* parent, int32_t influence);
    ~AIForce() override;

    void Phase2Begin() override { Update(); }
    void Update();

    // Wakes the force's task in every phase, or puts it to sleep.
    void SetAwake(int awake);
    void StartThink();
    void StopThink();
    int CanAct() const;
    int32_t GetParam(int32_t index) const;
    AIAreaGroup* FindGroup(int32_t key) const;
    void ResetRunCounts();
    void RefreshParams();

    uint32_t GetStatus() const { return status_; }
    int32_t GetTaskStep() const { return taskStep_; }
    int32_t GetThinkStep() const { return thinkStep_; }
    int32_t GetInfluence() const { return influence_; }
    int32_t GetPlayerIndex() const { return player_; }
    AIGroupList* GetGroupList() const { return groups_; }
    AIThinkTask* GetThink() const { return think_; }
    int32_t GetActionCount() const;
    int32_t GetMode() const;
    int32_t GetScoreThreshold() const;
    int32_t GetCandidateCount() const { return candidateCount_; }
    const AIForceCandidate& GetCandidate(int32_t i) const { return candidates_[i]; }
    int32_t GetCandidateIndex() const { return candidate_; }
    int32_t* variables() { return variables_; }
    uint64_t GetScriptId(int32_t i) const { return scripts_[i]; }
    // The unit the force's last attack was aimed at (-1 none).
    int32_t lastTarget = -1;

  private:
    void load();
    void think();
    void orderCandidates();
    // Moves to the next candidate area, or to the default group or the end when none is left.
    void nextCandidate();
    void toDefaultOrEnd();
    void endPhase();
    int32_t* commandPoints() const;

    uint32_t status_ = 0;
    int32_t taskStep_ = 0;
    int32_t thinkStep_ = 1000;
    int32_t candidate_ = 0;
    int32_t influence_ = -1;
    int32_t player_ = -1;
    AIGroupList* groups_ = nullptr;
    int32_t variables_[kAIScriptVariables] = {};
    uint64_t scripts_[2] = {};
    int32_t params_[8] = {};
    AIThinkTask* think_ = nullptr;
    int32_t candidateCount_ = 0;
    AIForceCandidate candidates_[5];
};
