#pragma once
// InputManager: samples the pad once a frame into the pad state at the head of its list; the
// enter/cancel assignment comes from the system setting. PadState: one reader's buttons.
#include <cstdint>

#include "standard/app/IntrusiveList.h"
#include "standard/app/MemoryManager.h"

class PadState {
  public:
    DECLARE_HEAP_ALLOCATED
    uint32_t held = 0;
    uint32_t pressed = 0;
    uint32_t released = 0;
    uint8_t stickX = 128, stickY = 128;
    int32_t inputBlocked = 0;
    ListLink link;
};

class InputManager {
  public:
    DECLARE_HEAP_ALLOCATED

    InputManager() = default;
    virtual ~InputManager();
    void Init();
    void Term();
    // One sample of the pad into the active state.
    void Update();
    PadState* CreateState();
    void ReleaseState(PadState* state);
    void MakeActive(PadState* state);
    PadState* Active() const;
    // 0: circle enters, 1: cross enters (the system setting).
    int32_t GetEnterButton() const { return enter_; }

  private:
    IntrusiveList states_;
    PadState system_;
    uint32_t last_ = 0;
    int32_t enter_ = 1;
};
