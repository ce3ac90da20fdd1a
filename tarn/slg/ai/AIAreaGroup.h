#pragma once
// The AI entries of one battle area of a force ("ASDV"): unit AIs and stronghold AIs, scored,
// sorted and tried best first until one acts.
#include <cstdint>

#include "tarn/framework/Task.h"

class AIUnit;
class AIStronghold;

struct AIAreaEntry {
    AIUnit* unit = nullptr;
    AIStronghold* stronghold = nullptr;
    int32_t score = 0;
    AIAreaEntry* prev = nullptr;
    AIAreaEntry* next = nullptr;
};

class AIAreaGroup : public Task {
  public:
    static constexpr uint32_t kDone = 0x1;
    static constexpr uint32_t kNoAction = 0x2;
    static constexpr uint32_t kWaiting = 0x10000000u;

    AIAreaGroup(Task* parent, int32_t key);
    ~AIAreaGroup() override;

    void Phase2Begin() override { Update(); }
    void Update();

    void AddEntry(int32_t unitId, int32_t strongholdId);
    void RemoveEntry(int32_t unitId, int32_t strongholdId);
    AIUnit* FindUnitAI(int32_t unitId) const;
    int32_t GetParam(int32_t index) const;
    void Refresh(int withScores);
    void SortEntries();
    void Start();
    void Abort();

    uint32_t GetStatus() const { return status_; }
    void ClearNoAction() { status_ &= ~kNoAction; }
    int32_t GetKey() const { return key_; }
    int32_t GetTaskStep() const { return taskStep_; }
    int32_t GetUnitCount() const { return unitCount_; }
    int32_t GetNonVehicleCount() const { return nonVehicle_; }
    int32_t GetVehicleCount() const { return vehicle_; }
    int32_t GetStrongholdCount() const { return strongholdCount_; }
    AIAreaEntry* GetEntries() const { return head_; }
    AIAreaEntry* GetCurrent() const { return current_; }
    int32_t GetTries() const { return tries_; }
    int32_t threshold = 0;

  private:
    // Starts the first entry from `from` whose score reaches the threshold; 1 when one did.
    int startFrom(AIAreaEntry* from);
    void unlink(AIAreaEntry* e);
    void done(int noAction);

    uint32_t status_ = 0;
    int32_t taskStep_ = 0;
    int32_t key_ = -1;
    int32_t unitCount_ = 0;
    int32_t nonVehicle_ = 0;
    int32_t vehicle_ = 0;
    int32_t strongholdCount_ = 0;
    AIAreaEntry* head_ = nullptr;
    AIAreaEntry* current_ = nullptr;
    int32_t tries_ = 0;
    int32_t params_[6] = {};
};
