#pragma once
// The co-operative attack candidates (tag "SITM"): up to three allied units that could join the
// acting unit's attack, bonded units first and nearer before farther (ties keep the earlier),
// and the cue effect shown over the acting unit while the list is offered.
#include <cstdint>

// What the candidates ask of the battle (the unit system and the effects install it).
struct SlgCoopHooks {
    // The unit the acting unit targets (-1 none).
    int32_t (*targetOf)(int32_t actingUnitId);
    // The units of an influence into `out` (at most `max`); the count.
    int32_t (*influenceUnits)(int32_t influence, int32_t* out, int32_t max);
    uint32_t (*unitFlags)(int32_t unitId);
    void (*setUnitFlags)(int32_t unitId, uint32_t flags);
    // The unit system's join test: 0 fails, 1 passes, 2 passed only its first half.
    int32_t (*joinTest)(int32_t unitId, int32_t actingUnitId, int32_t targetId);
    // The unit's battle area (-1 none), whether it is gone, down or out of the battle.
    int32_t (*unitArea)(int32_t unitId);
    int (*unitUsable)(int32_t unitId);
    int32_t (*createGeneralEffect)(int32_t kind, int32_t owner);
    void (*stopEffect)(int32_t handle, int32_t fade);
};
void SlgSetCoopHooks(const SlgCoopHooks* hooks);

class SlgCoopAttackCandidates {
  public:
    static constexpr int32_t kMax = 3;
    static constexpr uint32_t kTested = 0x4000;
    static constexpr uint32_t kCanJoin = 0x8000;

    static SlgCoopAttackCandidates* GetInstance();
    SlgCoopAttackCandidates();
    ~SlgCoopAttackCandidates();
    SlgCoopAttackCandidates(const SlgCoopAttackCandidates&) = delete;
    SlgCoopAttackCandidates& operator=(const SlgCoopAttackCandidates&) = delete;

    class SlgDamageUnit* GetCandidateUnit(int32_t index) const;
    int32_t GetCandidateId(int32_t index) const {
        return index >= 0 && index < count_ ? entries_[index].unitId : -1;
    }
    // 2 for a bonded entry, 1 otherwise; 0 outside 0..2.
    int32_t GetCandidateKind(int32_t index) const;
    int32_t GetCount() const { return count_; }
    int ShowCue();
    void StopCue();
    void ClearUnitMarks();
    void Refresh();
    // Puts a unit by its bond and distance; the list keeps the best three.
    void AddCandidate(int32_t unitId, float distance, int32_t bond);
    void Clear() { count_ = 0; }
    void SetHold(int hold) { hold_ = hold; }

  private:
    struct Entry {
        int32_t unitId;
        float distance;
        int32_t bond;
    };
    uint32_t tag_;
    Entry entries_[kMax] = {};
    int32_t count_ = 0;
    int32_t cue_ = -1;
    int32_t countdown_ = 0;
    int hold_ = 0;
};
