#pragma once
// The damage manager (tag "SDMM"): the damage tasks (tag "SCDT"; each asks for the line of fire,
// runs the calculator on it and sends the result as a damage packet) and the queue of received
// damage messages, which it applies to their units: body points, battle results, abnormal
// states, potentials and the unit's damage reaction.
#include <cstdint>

#include "tarn/framework/KdUnit.h"
#include "tarn/slg/battle/SlgDamageCalc.h"
#include "tarn/slg/battle/SlgDamageMessage.h"

class SlgDamageTask {
  public:
    static constexpr uint32_t kDone = 0x8000000;
    static constexpr uint32_t kRefused = 0x40000000;
    // Removed while the manager walks its tasks: unlinked after the walk.
    static constexpr uint32_t kRemoved = 0x1;

    explicit SlgDamageTask(const SlgDamageRequest& request) : calc(request) {}
    ~SlgDamageTask();
    // One step of the task's state machine.
    void Step();

    uint32_t tag = 0x54444353;  // "SCDT"
    SlgDamageCalc calc;
    SlgDamageTask* prev = nullptr;
    SlgDamageTask* next = nullptr;
    int32_t requestId = 0;
    int32_t serial = 0;
    uint8_t state = 0;
    uint32_t flags = 0;
};

class SlgDamageManager : public KdUnit {
  public:
    static constexpr int32_t kQueueSize = 44;
    using DamageCallback = void (*)(int32_t unitId, int32_t minusDamage, void* user);

    static SlgDamageManager* GetInstance();
    explicit SlgDamageManager(Task* parent);
    ~SlgDamageManager() override;
    void Kill() override;

    // The task's serial, 0 for an invalid request or without memory.
    int32_t AddDamageTask(const SlgDamageRequest& request);
    void RemoveDamageTask(int32_t serial);
    SlgDamageTask* FindDamageTask(int32_t serial) const;
    void PostDamageMessage(const SlgDamageMessage& message);
    void RemoveMessagesFor(int32_t unitId);
    void ApplyAll();
    void SetDamageCallback(DamageCallback callback, void* user);
    void ClearDamageCallback();

    // The phase-1 step (messages, due delayed messages, tasks) and the phase-4 step.
    void Phase1Begin() override;
    void Phase4Begin() override;

    int32_t GetQueuedCount() const { return count_; }
    const SlgDamageMessage* GetQueued(int32_t i) const {
        return i >= 0 && i < count_ ? &queue_[i] : nullptr;
    }
    SlgDamageTask* GetTaskHead() const { return tasks_; }
    // The serial the next task gets (counted without sign, 0 skipped).
    void SetNextSerial(int32_t value) { serial_ = static_cast<uint32_t>(value) - 1u; }

  private:
    void apply(SlgDamageMessage* message);
    void countResult(const SlgDamageMessage& m, class SlgDamageUnit* attacker,
                     class SlgDamageUnit* taker, int32_t relation);
    void checkLoss(SlgDamageUnit* taker);
    void unlinkTask(SlgDamageTask* task);
    void compact();
    void stepTasks();

    SlgDamageMessage queue_[kQueueSize];
    int32_t count_ = 0;
    SlgDamageTask* tasks_ = nullptr;
    uint32_t serial_ = 0;
    DamageCallback callback_ = nullptr;
    void* user_ = nullptr;
    // Depth of the walks over the queue and the task list: removals wait until they end.
    int32_t walking_ = 0;
    int32_t walkingTasks_ = 0;
};
