#pragma once
// The base of the map gimmick states: the task that runs one reaction of one map object (a
// break, a repair, a construction, an explosion, a change of owner). It binds the enabled map
// data object, the map entity and the map collision of its instance id, registers with the
// gimmick-state server and leaves it when killed. Every start it does not override marks the
// state done and answers 1; the server kills done states in its next update.
#include <cstdint>

#include "tarn/framework/KdUnit.h"

struct SlgMapDataObject;
class SlgMapCollision;
class SlgMapEntity;
class SlgGimmickStateServer;

// The gimmick interface, in slot order (slots 4, 5, 10 and 11 are spare).
class SlgGimmickInterface {
  public:
    virtual ~SlgGimmickInterface() = default;
    virtual int StartGimmickBreak() = 0;
    virtual int StartGimmickRepair() = 0;
    virtual int StartGimmickConstruct() = 0;
    virtual int StartGimmickSpare4() = 0;
    virtual int StartGimmickSpare5() = 0;
    virtual int StartGimmickOnContactUnit(int32_t unitId) = 0;
    virtual int StartGimmickExplode() = 0;
    virtual int StartGimmickOccupy(int32_t side) = 0;
    virtual int StartGimmickToggle(int32_t value) = 0;
    virtual int StartGimmickSpare10() = 0;
    virtual int StartGimmickSpare11() = 0;
    virtual void GimmickSetDone() = 0;
    virtual int GimmickIsDone() const = 0;
};

// What the gimmick states ask of their object's entity; the gimmick entities implement what
// applies to them (the defaults do nothing and answer 0).
class SlgGimmickEntity {
  public:
    virtual ~SlgGimmickEntity() = default;
    // The broken and the repaired look of a breakable object (1 when shown).
    virtual int SetBrokenDisplay() { return 0; }
    virtual int SetRepairedDisplay() { return 0; }
    // A stronghold shows the look of its payload's owner.
    virtual void ApplyOwnerLook() {}
    // A build object shows its construction.
    virtual void ShowConstruct() {}
    // A breakable object starts its break sequence; whether it has ended.
    virtual void BeginBreak() {}
    virtual int IsBreakShown() const { return 1; }
    // A mine shows its arming and its explosion; a removal the mine manager decided (1 when
    // the mine ends itself).
    virtual void ArmMine() {}
    virtual void ExplodeMine() {}
    virtual int RemoveMine() { return 0; }
};
// What the breakable state asks of its object's map collision.
class SlgGimmickCollision {
  public:
    virtual ~SlgGimmickCollision() = default;
    // The collision starts its break (it stops colliding when done).
    virtual void BeginBreak() {}
    virtual int IsBreakDone() const { return 1; }
    // An exploded mine's collision leaves play (no area, not active).
    virtual void LeavePlay() {}
};
SlgGimmickCollision* SlgGimmickCollisionOf(SlgMapCollision* collision);

// The gimmick entity of a map entity link (null when its entity is none).
SlgGimmickEntity* SlgGimmickEntityOf(SlgMapEntity* link);

class SlgGimmickState : public KdUnit, public SlgGimmickInterface {
  public:
    // The done mark of the flags word (bit 27 of the task's status word).
    static constexpr uint32_t kDone = 0x08000000u;

    explicit SlgGimmickState(int32_t instanceId);
    ~SlgGimmickState() override;

    void Kill() override;
    virtual void SetGimmickDone() { SetStatus(GetStatus() | kDone); }
    virtual int IsGimmickDone() const { return (GetStatus() & kDone) != 0; }
    virtual void OnStateHook() {}

    int StartGimmickBreak() override { return done(); }
    int StartGimmickRepair() override { return done(); }
    int StartGimmickConstruct() override { return done(); }
    int StartGimmickSpare4() override { return done(); }
    int StartGimmickSpare5() override { return done(); }
    int StartGimmickOnContactUnit(int32_t) override { return done(); }
    int StartGimmickExplode() override { return done(); }
    int StartGimmickOccupy(int32_t) override { return done(); }
    int StartGimmickToggle(int32_t) override { return done(); }
    int StartGimmickSpare10() override { return done(); }
    int StartGimmickSpare11() override { return done(); }
    // A unit climbs the object (no gimmick kind reacts: the state is done).
    virtual int StartGimmickClimb() { return done(); }
    void GimmickSetDone() override { SetGimmickDone(); }
    int GimmickIsDone() const override { return IsGimmickDone(); }

    // The bound object's instance id and area; 0 without a data object.
    int32_t GetInstanceId() const;
    int32_t GetArea() const;
    SlgMapDataObject* GetMapObject() const { return mapObject_; }
    SlgMapEntity* GetMapEntity() const { return mapEntity_; }
    SlgMapCollision* GetMapCollision() const { return mapCollision_; }
    SlgGimmickState* GetNextState() const { return next_; }

  protected:
    // Takes a message of `id` from the message server and queues it to this state's own
    // client; false when none could be had.
    bool PostOwnMessage(int32_t id);

  private:
    friend class SlgGimmickStateServer;
    int done() {
        SetGimmickDone();
        return 1;
    }

    SlgMapDataObject* mapObject_ = nullptr;
    SlgMapEntity* mapEntity_ = nullptr;
    SlgMapCollision* mapCollision_ = nullptr;
    SlgGimmickState* next_ = nullptr;
    // The area counted when the state joined the server's list.
    int32_t listedArea_ = -1;
    bool listed_ = false;
};
