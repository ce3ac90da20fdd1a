#pragma once
// The battle's scripted-event queue: the battle's script events (kinds 1..16, two arguments
// each) reach the script server through it. An event of kind 4 or 5 posted while an event script
// runs, or while earlier ones of its kind still wait, joins the pending list of its kind; the
// battle system posts one pending event a frame once no script runs (kind 5 first, then kind 4).
// BOOT makes the one queue of a battle; the battle's end deletes it.
#include <cstdint>

class SlgEventQueue {
  public:
    static constexpr int32_t kPendingSize = 32;

    static SlgEventQueue* GetInstance();
    // Makes the queue (the one already made when there is one).
    static SlgEventQueue* Create();
    // Deletes the queue and what waits in it.
    static void Delete();

    // Starts event `kind` with (a, b): 1 when it started (an event script now runs). A kind
    // 4 or 5 event that cannot start now waits in its list (0); a kind outside 1..16 is refused.
    int Post(int32_t kind, int32_t a, int32_t b);
    // Whether an event script runs.
    int IsBusy() const;
    // Whether no script runs and no event waits.
    int IsIdle() const;
    // Posts the head of the kind-5 list, else of the kind-4 list: 1 when one was posted. Nothing
    // while a script runs.
    int Process();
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

    Pending pending_[2];
    bool overflowLogged_ = false;
};
