#pragma once
// Pad input: InputManager samples the controller once a frame and turns the sample into the
// state of 18 logical buttons (twelve digital buttons, four stick directions, enter and
// cancel) with held, pressed, released and repeat bits, hold counters and the stick position.
// Only the state at the head of its list receives input (a reader gets the input by moving
// its state to the head); PadInput is a reader's handle with two enable switches and a
// consume lock. Enter and cancel follow the system's confirm-button setting.
// Module of the system services; it may use the program core (heaps), platform/ctrl and
// platform/utility; the frames-per-tick count comes through a hook the application installs.
#include <cstdint>

#include "platform/ctrl/Ctrl.h"
#include "standard/core/IntrusiveList.h"
#include "standard/core/MemoryManager.h"

constexpr int32_t kPadButtons = 18;
constexpr int32_t kPadCross = 0;
constexpr int32_t kPadCircle = 1;
constexpr int32_t kPadSquare = 2;
constexpr int32_t kPadTriangle = 3;
constexpr int32_t kPadUp = 4;
constexpr int32_t kPadDown = 5;
constexpr int32_t kPadLeft = 6;
constexpr int32_t kPadRight = 7;
constexpr int32_t kPadStart = 8;
constexpr int32_t kPadSelect = 9;
constexpr int32_t kPadL = 10;
constexpr int32_t kPadR = 11;
constexpr int32_t kPadStickUp = 12;
constexpr int32_t kPadStickDown = 13;
constexpr int32_t kPadStickLeft = 14;
constexpr int32_t kPadStickRight = 15;
constexpr int32_t kPadEnter = 16;
constexpr int32_t kPadCancel = 17;

class PadState {
  public:
    DECLARE_HEAP_ALLOCATED

    // `enterSetting`: the system's confirm-button parameter (0: circle confirms).
    explicit PadState(int32_t enterSetting = 0);
    void Reset(int32_t enterSetting);
    // The new state from a controller sample; `framesPerTick` at least 1.
    void Compute(const SceCtrlData& sample, int32_t framesPerTick);
    void CopyFrom(const PadState& other);

    bool IsHeld(int32_t n) const { return consumed == 0 && ((held >> n) & 1) != 0; }
    bool IsPressed(int32_t n) const { return consumed == 0 && ((pressed >> n) & 1) != 0; }
    bool IsReleased(int32_t n) const { return consumed == 0 && ((released >> n) & 1) != 0; }
    bool IsRepeat(int32_t n) const { return consumed == 0 && ((repeat >> n) & 1) != 0; }
    bool IsEnterPressed() const { return IsPressed(enter); }
    bool IsCancelPressed() const { return IsPressed(cancel); }
    int32_t GetAnalog(int32_t axis) const;

    uint32_t held = 0;
    uint32_t pressed = 0;
    uint32_t released = 0;
    uint32_t repeat = 0;
    int32_t counters[kPadButtons] = {};
    int16_t analogX = 0;
    int16_t analogY = 0;
    int32_t active = 0;
    int8_t consumed = 0;
    int32_t enter = 1;
    int32_t cancel = 0;
    ListLink link;

  private:
    void Digital(int32_t n, bool down, int32_t framesPerTick);
};

// Stick position of a raw axis byte: -100..-1 below 64, 0..98 from 192, 0 between.
int32_t PadAnalogValue(uint8_t raw);

class PadInput {
  public:
    void Attach(PadState* state) { state_ = state; }
    void SetEnabled(int32_t flag1, int32_t flag2) {
        enabled1_ = flag1;
        enabled2_ = flag2;
    }
    PadState* GetState() const { return state_; }
    int32_t Enabled1() const { return enabled1_; }
    int32_t Enabled2() const { return enabled2_; }
    bool IsHeld(int32_t n) const {
        return enabled1_ != 0 && state_ != nullptr && state_->IsHeld(n);
    }
    bool IsPressed(int32_t n) const {
        return enabled1_ != 0 && state_ != nullptr && state_->IsPressed(n);
    }
    bool IsRepeat(int32_t n) const {
        return enabled1_ != 0 && state_ != nullptr && state_->IsRepeat(n);
    }
    bool IsEnterPressed() const {
        return enabled1_ != 0 && enabled2_ != 0 && state_ != nullptr && state_->IsEnterPressed();
    }
    bool IsCancelPressed() const {
        return enabled1_ != 0 && enabled2_ != 0 && state_ != nullptr && state_->IsCancelPressed();
    }
    void Consume() {
        if (state_ != nullptr) {
            state_->consumed = 1;
        }
    }
    void Unlock() {
        if (state_ != nullptr) {
            state_->consumed = 0;
        }
    }

  private:
    PadState* state_ = nullptr;
    int32_t enabled1_ = 1;
    int32_t enabled2_ = 1;
};

class InputManager {
  public:
    DECLARE_HEAP_ALLOCATED

    // The frame's frames-per-tick count (the task manager's; 2 without a source).
    static void SetFramesPerTickSource(int32_t (*framesPerTick)());

    InputManager() = default;
    virtual ~InputManager();
    void Init();
    void Term();
    void Update();
    PadState* CreatePadState(CHeap* heap);
    void DestroyPadState(PadState* state);
    void MakeActive(PadState* state);
    // The head of the list (the reader that receives input), or null.
    PadState* Active() const;
    const PadState* SystemState() const { return system_; }
    // The confirm-button setting: 0 circle confirms, 1 cross confirms.
    int32_t GetEnterButton() const { return enterSetting_; }

    // The same operations under the frame's older names.
    PadState* CreateState() { return CreatePadState(MemCurrentHeap()); }
    void ReleaseState(PadState* state) { DestroyPadState(state); }

  private:
    IntrusiveList states_;
    PadState* system_ = nullptr;
    int32_t enterSetting_ = 0;
    SceCtrlData samples_[2] = {};
    SceCtrlData* current_ = &samples_[0];
    SceCtrlData* previous_ = &samples_[1];
};
