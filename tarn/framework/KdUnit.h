#pragma once
// Units: tasks that receive messages. A message comes from the message server's fixed pool;
// the receiving unit's client finds a handler for its id in the unit's message maps (maps added
// later are searched first) and queues it; the unit's own frame code dispatches the queue in
// arrival order. Reference counts decide when a message returns to the pool.
#include <cstdint>

#include "tarn/framework/Task.h"

class KdUnit;
struct KdMessageRecord;

using KdMessageHandler = int (KdUnit::*)(KdMessageRecord* message);

// Message flags.
constexpr uint32_t kKdMsgInUse = 1u << 31;
constexpr uint32_t kKdMsgServerRef = 1u << 30;
constexpr uint32_t kKdMsgHandled = 1u << 0;
constexpr uint32_t kKdMsgCancelled = 1u << 1;
constexpr uint32_t kKdMsgNoHandler = 1u << 4;

struct KdMessageRecord {
    uint32_t flags;
    int32_t refCount;
    KdMessageRecord* prev;
    KdMessageRecord* next;
    KdMessageRecord* queuePrev;
    KdMessageRecord* queueNext;
    KdMessageHandler handler;
    int32_t id;
    uint32_t reserved;
    int32_t ints[8];
    float floats[8];
    uint32_t extra[8];
    uint8_t extraBytes[16];
};

// One row of a class's message map; an id of 0 ends the map.
struct KdMessageMapEntry {
    int32_t id;
    const char* name;
    KdMessageHandler handler;
    const char* className;
};

// Handler of a derived class as a map entry's handler.
template <class T>
constexpr KdMessageHandler KdHandler(int (T::*handler)(KdMessageRecord*)) {
    return static_cast<KdMessageHandler>(handler);
}

class KdMessageClient {
  public:
    explicit KdMessageClient(KdUnit* owner) : owner_(owner) {}
    virtual ~KdMessageClient();
    KdMessageClient(const KdMessageClient&) = delete;
    KdMessageClient& operator=(const KdMessageClient&) = delete;

    virtual void Receive(KdMessageRecord* message);
    virtual void Dispatch();

    int AddMessageMap(const KdMessageMapEntry* map);
    // Cancels and releases every active and queued message.
    void CancelAll();
    KdMessageRecord* GetQueueHead() const { return queueHead_; }
    KdMessageRecord* GetActiveHead() const { return activeHead_; }

  private:
    struct MapNode {
        MapNode* prev;
        MapNode* next;
        const KdMessageMapEntry* map;
    };
    void unlinkActive(KdMessageRecord* m);

    KdMessageRecord* activeHead_ = nullptr;
    KdMessageRecord* activeTail_ = nullptr;
    KdMessageRecord* queueHead_ = nullptr;
    KdMessageRecord* queueTail_ = nullptr;
    KdMessageRecord* current_ = nullptr;
    MapNode* maps_ = nullptr;
    KdUnit* owner_;
};

class KdUnit : public Task, public KdMessageClient {
  public:
    explicit KdUnit(Task* parent);
    explicit KdUnit(TaskSystem* system);
    ~KdUnit() override;

    virtual void OnMessage(KdMessageRecord* message) { Receive(message); }
    virtual void ProcessMessages() { Dispatch(); }
};
