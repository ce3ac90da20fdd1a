#pragma once
// The base of the map gimmick states: the task that runs one gimmick instance (a mine, a
// stronghold, a building site). It binds the map object, entity and collision of its instance
// id, registers with the gimmick-state server and leaves it when killed. Every gimmick event
// it does not override finishes the state; the server kills finished states in its step.
#include <cstdint>

#include "tarn/framework/KdUnit.h"

struct SlgMapDataObject;
class SlgGimmickStateServer;

// The gimmick events, in slot order; each answers 1.
class SlgGimmickEvents {
  public:
    virtual ~SlgGimmickEvents() = default;
    virtual int OnGimmickEvent1(int32_t a, int32_t b) = 0;
    virtual int OnGimmickEvent2(int32_t a, int32_t b) = 0;
    virtual int StartGimmickConstruct(int32_t a, int32_t b) = 0;
    virtual int OnGimmickEvent4(int32_t a, int32_t b) = 0;
    virtual int StartGimmickOnContactUnit(int32_t a, int32_t b) = 0;
    virtual int StartGimmickExplode(int32_t a, int32_t b) = 0;
    virtual int StartGimmickOccupy(int32_t a, int32_t b) = 0;
    virtual int OnGimmickEvent8(int32_t a, int32_t b) = 0;
    virtual int OnGimmickEvent9(int32_t a, int32_t b) = 0;
    virtual int OnGimmickEvent10(int32_t a, int32_t b) = 0;
    virtual int OnGimmickEvent11(int32_t a, int32_t b) = 0;
    virtual void FinishGimmick() = 0;
    virtual int IsGimmickFinished() const = 0;
};

// Where the map entity and collision of an instance are found (installed by their servers;
// none: the state binds null).
struct SlgGimmickMapLookups {
    void* (*findEntity)(int32_t instanceId);
    void* (*findCollision)(int32_t instanceId);
};
void SlgGimmickSetMapLookups(const SlgGimmickMapLookups* lookups);

class SlgGimmickState : public KdUnit, public SlgGimmickEvents {
  public:
    // The finished mark of the status word.
    static constexpr uint32_t kFinished = 0x08000000u;

    explicit SlgGimmickState(int32_t instanceId);
    ~SlgGimmickState() override;

    void Kill() override;
    virtual void Finish() { SetStatus(GetStatus() | kFinished); }
    virtual int IsFinished() const { return (GetStatus() & kFinished) != 0; }
    virtual void OnStateHook() {}

    int OnGimmickEvent1(int32_t, int32_t) override { return finished(); }
    int OnGimmickEvent2(int32_t, int32_t) override { return finished(); }
    int StartGimmickConstruct(int32_t, int32_t) override { return finished(); }
    int OnGimmickEvent4(int32_t, int32_t) override { return finished(); }
    int StartGimmickOnContactUnit(int32_t, int32_t) override { return finished(); }
    int StartGimmickExplode(int32_t, int32_t) override { return finished(); }
    int StartGimmickOccupy(int32_t, int32_t) override { return finished(); }
    int OnGimmickEvent8(int32_t, int32_t) override { return finished(); }
    int OnGimmickEvent9(int32_t, int32_t) override { return finished(); }
    int OnGimmickEvent10(int32_t, int32_t) override { return finished(); }
    int OnGimmickEvent11(int32_t, int32_t) override { return finished(); }
    void FinishGimmick() override { Finish(); }
    int IsGimmickFinished() const override { return IsFinished(); }

    // The bound object's instance id and area byte; 0 when unbound.
    int32_t GetInstanceId() const;
    int32_t GetArea() const;
    SlgMapDataObject* GetMapObject() const { return mapObject_; }
    void* GetMapEntity() const { return mapEntity_; }
    void* GetMapCollision() const { return mapCollision_; }
    SlgGimmickState* GetNextState() const { return next_; }

  private:
    friend class SlgGimmickStateServer;
    int finished() {
        Finish();
        return 1;
    }

    SlgMapDataObject* mapObject_ = nullptr;
    void* mapEntity_ = nullptr;
    void* mapCollision_ = nullptr;
    SlgGimmickState* next_ = nullptr;
    bool listed_ = false;
};
