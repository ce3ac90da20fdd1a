#pragma once
// The area groups of a force ("AUCL"): one per battle area its units and strongholds stand in,
// plus the default group, and which of them thinks now.
#include <cstdint>

#include "tarn/framework/Task.h"

class AIAreaGroup;

class AIGroupList : public Task {
  public:
    static constexpr uint32_t kBusy = 0x80000000u;
    static constexpr int32_t kSlots = 32;

    explicit AIGroupList(Task* parent);
    ~AIGroupList() override;

    void Phase2Begin() override { Update(); }
    void Update();

    void Build(int32_t influence);
    void AddEntry(int32_t key, int32_t unitId, int32_t strongholdId);
    int ThinkGroup(int32_t index, int32_t threshold);
    int IsIdle() const { return !(status_ & kBusy); }
    void AbortAll();
    int32_t IndexOf(int32_t key) const;
    // The group of a key (-1 the default group); null when none.
    AIAreaGroup* Find(int32_t key) const;
    AIAreaGroup* GetGroup(int32_t index) const;
    AIAreaGroup* GetDefault() const { return default_; }
    int32_t GetCount() const { return count_; }
    int32_t GetCurrentIndex() const { return current_; }

  private:
    AIAreaGroup* findOrCreate(int32_t key);

    uint32_t status_ = 0;
    int32_t influence_ = 255;
    int32_t count_ = 0;
    int32_t current_ = -1;
    AIAreaGroup* slots_[kSlots] = {};
    AIAreaGroup* default_ = nullptr;
};
