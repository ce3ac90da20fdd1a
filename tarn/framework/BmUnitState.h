#pragma once
// The state a unit runs: a plain object (not a task) with a status word, a message client of its
// own, the owning unit and a copy of the change-state message that created it. A unit owns
// exactly one; it is replaced only through the unit's message queue.
#include <cstdint>

#include "tarn/framework/KdUnit.h"

class BmUnit;
class BmUnitState;

using BmUnitStateHandler = int (BmUnitState::*)(KdMessageRecord* message);

// One row of a state's message map; an id of 0 ends the map.
struct BmUnitStateMapEntry {
    int32_t id;
    const char* name;
    BmUnitStateHandler handler;
    const char* className;
};

template <class T>
constexpr BmUnitStateHandler BmStateHandler(int (T::*handler)(KdMessageRecord*)) {
    return static_cast<BmUnitStateHandler>(handler);
}

// The state's message client: the message client's receive and dispatch rules with handlers of
// the state (maps added later are searched first).
class BmUnitStateMessages : public KdMessageClient {
  public:
    static constexpr int kMaxMaps = 4;

    explicit BmUnitStateMessages(BmUnitState* owner) : KdMessageClient(nullptr), owner_(owner) {}
    ~BmUnitStateMessages() override;

    void Receive(KdMessageRecord* message) override;
    void Dispatch() override;
    int AddMap(const BmUnitStateMapEntry* map);
    KdMessageRecord* GetHead() const { return head_; }

  private:
    const BmUnitStateMapEntry* find(int32_t id) const;
    void unlink(KdMessageRecord* m);

    BmUnitState* owner_;
    const BmUnitStateMapEntry* maps_[kMaxMaps] = {};
    int32_t mapCount_ = 0;
    KdMessageRecord* head_ = nullptr;
    KdMessageRecord* tail_ = nullptr;
};

class BmUnitState {
  public:
    static constexpr uint32_t kStatusFailed = 0x40000000u;
    static constexpr uint32_t kStatusCompleted = 0x08000000u;
    static constexpr uint32_t kPhase2 = 0x2u;

    BmUnitState(BmUnit* unit, int32_t id, const KdMessageRecord* changeMessage);
    virtual ~BmUnitState();
    BmUnitState(const BmUnitState&) = delete;
    BmUnitState& operator=(const BmUnitState&) = delete;

    virtual void Hook2() {}
    virtual void Hook3() {}
    // Asked before the unit leaves the state; 0 keeps the change queued.
    virtual int CanChangeState(KdMessageRecord*) { return 1; }
    virtual void OnNodesRebuilt() {}
    virtual void Update() = 0;
    virtual void UpdatePhase2() {}
    virtual int IsValid() { return (status & kStatusFailed) == 0; }

    uint32_t GetTag() const { return tag; }
    int32_t GetId() const { return id; }
    BmUnit* GetUnit() const { return unit; }
    const KdMessageRecord& GetChangeMessage() const { return changeMessage; }

    // The tag word stays the first data member.
    uint32_t tag;
    uint32_t status = 0;
    BmUnitStateMessages messages;
    BmUnit* unit;
    uint32_t phaseFlags = 0;
    KdMessageRecord changeMessage = {};
    int32_t id;
    int32_t updated = 0;
    int32_t updated2 = 0;
};
