#pragma once
// The condition server (tag "SCCS"): abnormal-state records queued for units in the order added
// and applied one at a time, each with its effect, sound and interface notice. Its creators (the
// damage manager and the character units) allocate a record, mark it and add it here; the unit
// system steps it once a frame.
#include <cstdint>

class SlgConditionServer;
class SlgDamageUnit;

class SlgConditionRecord {
  public:
    static constexpr uint32_t kAdded = 0x1;
    static constexpr uint32_t kFinished = 0x2;
    static constexpr uint32_t kApplied = 0x4;
    static constexpr uint32_t kApplyOnRemove = 0x8;
    virtual ~SlgConditionRecord() = default;
    virtual void Apply() {}
    virtual void Update() { flags |= kFinished; }

    SlgConditionServer* server = nullptr;
    SlgConditionRecord* next = nullptr;
    SlgConditionRecord* prev = nullptr;
    uint32_t flags = 0;
    int32_t unitId = -1;
    int32_t extra = -1;
};

class SlgAbnormalStateRecord : public SlgConditionRecord {
  public:
    explicit SlgAbnormalStateRecord(int32_t s) : state(s) {}
    int CanApply() const;
    void Apply() override;
    void Update() override;
    // 1 while the record waits on the notice shown before it.
    int Show(bool second);

    int32_t step = 0;
    int32_t state;
    int32_t ownSide = 0;
    int32_t showEffect = 0;
};

// What the records show (the effect manager, the sound layer and the interface install it).
struct SlgConditionShowHooks {
    // 1 while the battle interface shows a condition notice; the notice of a state.
    int (*noticeBusy)();
    void (*showNotice)(int32_t state);
    // A unit effect of kind 0, 1 or 2 (the unit keeps the handle), a general effect, a sound.
    void (*unitEffect)(int32_t unitId, int32_t kind);
    void (*generalEffect)(int32_t kind);
    void (*playSe)(int32_t id);
    // The local player's influence (-1 none) and the acting side's influence.
    int32_t (*myInfluence)();
    int32_t (*actingInfluence)();
};
void SlgSetConditionShowHooks(const SlgConditionShowHooks* hooks);

class SlgConditionServer {
  public:
    static SlgConditionServer* GetInstance();
    static SlgConditionServer* Create();
    static void Destroy();

    // Links the record at the end (the server owns it from here).
    void Add(SlgConditionRecord* record, int32_t unitId, int32_t extra);
    // Advances the first unfinished record; finished records and those of gone units go.
    void Update();
    int RemoveAll();
    int32_t GetCount() const;
    SlgConditionRecord* GetHead() const { return head_; }
    uint32_t GetTag() const { return tag_; }

  private:
    SlgConditionServer();
    ~SlgConditionServer();
    // Applies a record marked so (and not yet applied), unlinks and destroys it.
    int remove(SlgConditionRecord* record);
    uint32_t tag_;
    SlgConditionRecord* head_ = nullptr;
    SlgConditionRecord* tail_ = nullptr;
};
