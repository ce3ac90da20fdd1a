#pragma once
// The battle's scripted-event queue: the battle's script events (kinds 1..16, two arguments
// each) reach the script server through it. An event of kind 4 or 5 posted while an event script
// runs, or while earlier ones of its kind still wait, joins the pending list of its kind; the
// battle system posts one pending event a frame once no script runs (kind 5 first, then kind 4).
// Events posted while the mission's event script still loads are held, in order, and go to it
// once it has loaded, before the pending lists.
// BOOT makes the one queue of a battle, which boots the mission's event script; the battle's end
// deletes it and releases the script.
#include <cstdint>

class ScriptInstructionSet;

// The script server's side of the mission's event script (the program installs it): the booter
// set by name, a native command set installed in slot 0..4 (the server owns it from then on,
// also when it answers 0), the booter released, and the server's state word (negative while the
// booter loads).
struct SlgScriptServerHooks {
    int (*setBooter)(const char* name);
    int (*setModule)(int32_t slot, ScriptInstructionSet* module);
    void (*releaseBooter)();
    int32_t (*booterState)();
};
void SlgSetScriptServerHooks(const SlgScriptServerHooks* hooks);
// When the battle information names an event script: it becomes the script server's booter and
// the battle's native commands go into slot 2. 1 when a booter was set.
int SlgBootEventScript();

class SlgEventQueue {
  public:
    static constexpr int32_t kPendingSize = 32;

    static SlgEventQueue* GetInstance();
    // Makes the queue (the one already made when there is one); a new queue boots the
    // mission's event script.
    static SlgEventQueue* Create();
    // Deletes the queue and what waits in it, and releases the booter it set.
    static void Delete();
    // Whether the queue set the mission's booter.
    int HasBooter() const { return booterSet_; }

    // Starts event `kind` with (a, b): 1 when it started (an event script now runs). A kind
    // 4 or 5 event that cannot start now waits in its list (0); a kind outside 1..16 is refused;
    // any event waits while the booter loads (0).
    int Post(int32_t kind, int32_t a, int32_t b);
    // Whether an event script runs.
    int IsBusy() const;
    // Whether no script runs and no event waits in the pending lists (held events aside, so a
    // booter that never loads holds nothing up).
    int IsIdle() const;
    // 1 without a booter of its own or once that booter has loaded.
    int IsScriptReady() const;
    // Once the booter has loaded and no script runs, posts the held events until one starts a
    // script: 1 when any was posted.
    int RaiseHeld();
    // The held events, else the head of the kind-5 list, else of the kind-4 list: 1 when one was
    // posted. Nothing while a script runs.
    int Process();
    // The events held while the booter loads.
    int32_t GetHeldCount() const { return heldCount_; }
    // The events waiting in the list of kind 4 or 5 (0 for other kinds).
    int32_t GetPendingCount(int32_t kind) const;

  private:
    struct Event {
        int32_t a;
        int32_t b;
    };
    struct Pending {
        Event events[kPendingSize];
        int32_t head = 0;
        int32_t count = 0;
    };
    Pending* list(int32_t kind);
    const Pending* list(int32_t kind) const;
    int postHead(int32_t kind);

    struct Held {
        int32_t kind;
        Event event;
    };
    Pending pending_[2];
    Held held_[kPendingSize] = {};
    int32_t heldCount_ = 0;
    bool overflowLogged_ = false;
    int booterSet_ = 0;
};
