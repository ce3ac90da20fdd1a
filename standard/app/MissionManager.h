#pragma once
// MissionManager: runs one mission at a time; a pending kind replaces the running mission
// within the frame, before the task update.
#include <cstdint>

#include "standard/core/MemoryManager.h"

class MissionBase;

class MissionManager {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr int kKinds = 27;

    using Factory = MissionBase* (*)();
    // The kinds built in standard/app come bound; the others are bound by the code that builds
    // them (18 never has a class). Binding null gives a kind its built-in class back.
    static void BindKind(int kind, Factory factory);
    static bool HasClass(int kind);
    // A request or kind that names no mission class is dropped; each is said once on stderr.
    static void NoteDroppedRequest(int32_t request, int32_t kind);
    static void NoteDroppedKind(int32_t kind);
    static void ResetDropNotes();  // a fresh program
    // The wait of a switch: one file queue step and one vertical-blank wait per pass.
    static void SetSwitchWaitHook(void (*wait)());

    MissionManager() = default;
    virtual ~MissionManager();

    void Request(int32_t kind) { pendingKind_ = kind; }
    void Update();
    void LateUpdate();
    MissionBase* GetCurrent() const { return current_; }
    int32_t GetPendingKind() const { return pendingKind_; }
    // Ends the running mission (termination of the program).
    void EndCurrent();

  private:
    MissionBase* current_ = nullptr;
    int32_t pendingKind_ = -1;
};

// Creates a mission of class T on "INSTANCE".
template <class T>
MissionBase* CreateMission() {
    HeapScope scope(MemRootHeap(kHeapInstance));
    return new T;
}
