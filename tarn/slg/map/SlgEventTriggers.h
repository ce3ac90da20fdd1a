#pragma once
// The battle's event triggers: battle event scripts waiting to be raised (a pending list and two
// keyed lists the unit code fills), and the mission's booter script. What it asks of the script
// server and the battle interface goes through hooks they install; without them no script starts.
#include <cstdint>

struct SlgEventScriptHooks {
    // The mission's booter script name (null: none).
    const char* (*missionBooter)();
    void (*setBooter)(const char* name);
    void (*releaseBooter)(const char* name);
    // 1 when an event script started.
    int (*startEvent)(int32_t event, int32_t a, int32_t b);
    int (*isEventActive)();
    int32_t (*booterState)();
    void (*stepBooter)();
    // The battle interface: its mode, and whether it shows its child 26.
    void (*setInterfaceMode)(int32_t mode);
    int (*showsChild26)();
};
void SlgSetEventScriptHooks(const SlgEventScriptHooks* hooks);

class SlgEventTriggers {
  public:
    SlgEventTriggers();
    ~SlgEventTriggers();
    SlgEventTriggers(const SlgEventTriggers&) = delete;
    SlgEventTriggers& operator=(const SlgEventTriggers&) = delete;

    // Event 1..16 (else 0): 1 when its script started.
    int Raise(int32_t event, int32_t a, int32_t b);
    void QueueEvent(int32_t event, int32_t a, int32_t b);
    int RaisePending();
    // List 0 or 1: a value once, before the first node of a greater key.
    void Insert(int32_t list, int32_t value, int32_t key);
    // The first node with the value (-1 empties the list).
    void Remove(int32_t list, int32_t value);
    int RaiseFromList0();
    int RaiseFromList1();
    int IsEventRunning();
    int IsScriptReady() const;
    void Step();
    int32_t CountList(int32_t list) const;
    // The value of node i of a list (-1 past its end).
    int32_t GetListValue(int32_t list, int32_t i) const;

  private:
    struct Pending {
        int32_t event, a, b;
        Pending* next;
    };
    struct Keyed {
        int32_t key, value;
        Keyed* next;
    };
    int raiseFrom(int32_t list, int32_t event);
    Pending* pending_ = nullptr;
    Keyed* lists_[2] = {};
    int booterSet_ = 0;
    const char* booter_ = nullptr;
};
