#pragma once
// The gimmick-state server: the list every gimmick state joins at its end, the count of listed
// states and the count per battle area (0..4). Each frame (phase 1) it processes the messages
// of every unfinished state in list order and kills every finished one, which leaves the list.
#include <cstdint>

#include "tarn/framework/KdUnit.h"

class SlgGimmickState;

class SlgGimmickStateServer : public KdUnit {
  public:
    static constexpr int32_t kAreas = 5;

    explicit SlgGimmickStateServer(Task* parent);
    ~SlgGimmickStateServer() override;
    static SlgGimmickStateServer* GetInstance();

    void Phase1Begin() override { Step(); }
    void Step();
    // Appends a state that is not listed yet.
    void Append(SlgGimmickState* state);
    // Unlinks a listed state; one that is not in the list changes nothing.
    void Remove(SlgGimmickState* state);

    SlgGimmickState* GetHead() const { return head_; }
    int32_t GetCount() const { return count_; }
    int32_t GetAreaCount(int32_t area) const {
        return area >= 0 && area < kAreas ? areaCounts_[area] : 0;
    }

  private:
    SlgGimmickState* head_ = nullptr;
    int32_t count_ = 0;
    int32_t areaCounts_[kAreas] = {};
};
