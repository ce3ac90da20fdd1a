#pragma once
// The condition server: abnormal-state records queued for units, in the order added. Its
// creators (the damage manager and the character units) allocate a record, mark it and add it
// here; applying and showing the records one at a time is the server's own update.
#include <cstdint>

class SlgConditionServer;

class SlgConditionRecord {
  public:
    static constexpr uint32_t kAdded = 0x1;
    static constexpr uint32_t kFinished = 0x2;
    static constexpr uint32_t kApplied = 0x4;
    static constexpr uint32_t kApplyOnRemove = 0x8;
    virtual ~SlgConditionRecord() = default;

    SlgConditionServer* server = nullptr;
    SlgConditionRecord* next = nullptr;
    uint32_t flags = 0;
    int32_t unitId = -1;
    int32_t extra = -1;
};

class SlgAbnormalStateRecord : public SlgConditionRecord {
  public:
    explicit SlgAbnormalStateRecord(int32_t s) : state(s) {}
    int32_t step = 0;
    int32_t state;
    int32_t ownSide = 0;
    int32_t showEffect = 0;
};

class SlgConditionServer {
  public:
    static SlgConditionServer* GetInstance();
    static SlgConditionServer* Create();
    static void Destroy();

    // Links the record at the end (the server owns it from here).
    void Add(SlgConditionRecord* record, int32_t unitId, int32_t extra);
    int RemoveAll();
    int32_t GetCount() const;
    SlgConditionRecord* GetHead() const { return head_; }

  private:
    SlgConditionServer() = default;
    ~SlgConditionServer();
    SlgConditionRecord* head_ = nullptr;
    SlgConditionRecord* tail_ = nullptr;
};
