/*
 * Each Update takes one controller sample and computes both the system state and the state at the
 * head of the list from it. Presses, releases and repeats are derived from per-button counters
 * that carry over between ticks. A state that has just become head first copies the system state,
 * so buttons already down do not count as new presses. Init must run before Update for that system
 * state to exist.
 */
#include "standard/sys/InputManager.h"

#include "platform/utility/SystemParam.h"

namespace {

// Controller bits of buttons 0..11.
const uint32_t kMasks[12] = {PSP_CTRL_CROSS, PSP_CTRL_CIRCLE, PSP_CTRL_SQUARE,   PSP_CTRL_TRIANGLE,
                             PSP_CTRL_UP,    PSP_CTRL_DOWN,   PSP_CTRL_LEFT,     PSP_CTRL_RIGHT,
                             PSP_CTRL_START, PSP_CTRL_SELECT, PSP_CTRL_LTRIGGER, PSP_CTRL_RTRIGGER};

int32_t (*gFramesPerTick)() = nullptr;

// The result is at least 1 because Digital divides by it.
int32_t FramesPerTick() {
    int32_t t = gFramesPerTick != nullptr ? gFramesPerTick() : 2;
    return t < 1 ? 1 : t;
}

}  // namespace

void InputManager::SetFramesPerTickSource(int32_t (*framesPerTick)()) {
    gFramesPerTick = framesPerTick;
}

// Both divisions drop the fraction: raw 63 gives -100 / 64 = -1, and raw 255 gives 6300 >> 6 = 98.
int32_t PadAnalogValue(uint8_t raw) {
    int32_t v = raw;
    if (v < 64) {
        return (v * 100 - 6400) / 64;
    }
    if (v >= 192) {
        return (v * 100 - 19200) >> 6;
    }
    return 0;
}

PadState::PadState(int32_t enterSetting) {
    Reset(enterSetting);
}

// Leaves consumed, active and the list link alone, so a reset neither lifts a consume lock nor
// moves the state in the list.
void PadState::Reset(int32_t enterSetting) {
    held = pressed = released = repeat = 0;
    for (int32_t& c : counters) {
        c = -1;
    }
    analogX = analogY = 0;
    if (enterSetting == 0) {
        enter = kPadCircle;
        cancel = kPadCross;
    } else {
        enter = kPadCross;
        cancel = kPadCircle;
    }
}

void PadState::CopyFrom(const PadState& other) {
    held = other.held;
    pressed = other.pressed;
    released = other.released;
    repeat = other.repeat;
    for (int32_t n = 0; n < kPadButtons; ++n) {
        counters[n] = other.counters[n];
    }
    analogX = other.analogX;
    analogY = other.analogY;
}

// A counter is -1 after a reset, 0 while the button is up, and otherwise the number of ticks it
// has been down. Bits are only ever added here, so Compute clears the four masks first.
void PadState::Digital(int32_t n, bool down, int32_t framesPerTick) {
    int32_t old = counters[n];
    uint32_t bit = 1u << n;
    if (!down) {
        if (old > 0) {
            released |= bit;
        }
        counters[n] = 0;
        return;
    }
    held |= bit;
    int32_t now;
    if (old == -1) {
        now = 1;  // held across a reset: must be released first to count as pressed
    } else {
        if (old == 0) {
            pressed |= bit;
        }
        now = old + 1;
    }
    counters[n] = now;
    // Repeat fires on the first tick and again from tick r on. With 2 frames per tick r is 10 and
    // every tick from the tenth repeats; with 1 frame r is 20 and the parity test leaves ticks 1,
    // 21, 23 and so on.
    int32_t r = static_cast<int32_t>(20.0f / static_cast<float>(framesPerTick));
    if ((now == 1 || now >= r) && (framesPerTick != 1 || ((now ^ r) & 1) != 0)) {
        repeat |= bit;
    }
}

void PadState::Compute(const SceCtrlData& sample, int32_t framesPerTick) {
    held = pressed = released = repeat = 0;
    uint32_t b = sample.Buttons;
    for (int32_t n = 0; n < 12; ++n) {
        Digital(n, (b & kMasks[n]) != 0, framesPerTick);
    }
    bool blocked = (b & (PSP_CTRL_HOME | PSP_CTRL_HOLD)) != 0;
    const bool stick[4] = {sample.Ly < 64, sample.Ly >= 192, sample.Lx < 64, sample.Lx >= 192};
    // Runs after the digital buttons because it reads their held bits: a stick direction is muted
    // while the same pad direction is down. Muting zeroes the counter without a released bit, so a
    // stick still tilted afterwards counts as a new press.
    for (int32_t d = 0; d < 4; ++d) {
        int32_t n = kPadStickUp + d;
        if (blocked || ((held >> (kPadUp + d)) & 1) != 0) {
            counters[n] = 0;
        } else {
            Digital(n, stick[d], framesPerTick);
        }
    }
    Digital(kPadEnter, (b & kMasks[enter]) != 0, framesPerTick);
    Digital(kPadCancel, (b & kMasks[cancel]) != 0, framesPerTick);
    if (b == PSP_CTRL_HOME || b == PSP_CTRL_HOLD) {
        analogX = analogY = 0;
    } else {
        analogX = static_cast<int16_t>(PadAnalogValue(sample.Lx));
        analogY = static_cast<int16_t>(PadAnalogValue(sample.Ly));
    }
}

int32_t PadState::GetAnalog(int32_t axis) const {
    if (consumed != 0) {
        return 0;
    }
    return axis == 0 ? analogX : analogY;
}

InputManager::~InputManager() {
    Term();
    states_.Clear();
}

void InputManager::Init() {
    sceCtrlSetSamplingMode(PSP_CTRL_MODE_ANALOG);
    sceCtrlSetSamplingCycle(16667);
    sceCtrlPeekBufferPositive(current_, 1);
    *previous_ = *current_;
    int value = 0;
    // A failed read falls back to 0, where circle confirms.
    enterSetting_ =
        sceUtilityGetSystemParamInt(PSP_SYSTEMPARAM_ID_INT_UNKNOWN, &value) == 0 ? value : 0;
    if (system_ == nullptr) {
        system_ = new PadState(enterSetting_);
    }
}

void InputManager::Term() {
    delete system_;
    system_ = nullptr;
}

PadState* InputManager::CreatePadState(CHeap* heap) {
    PadState* state;
    {
        HeapScope scope(heap);
        state = new PadState(enterSetting_);
    }
    if (state != nullptr) {
        states_.Append(&state->link, state);
    }
    return state;
}

void InputManager::DestroyPadState(PadState* state) {
    if (state != nullptr) {
        state->link.Unlink();
        delete state;
    }
}

void InputManager::MakeActive(PadState* state) {
    if (state == nullptr) {
        return;
    }
    state->link.Unlink();
    ListLink* link = &state->link;
    ListLink* first = states_.first;
    if (first == nullptr) {
        states_.Append(link, state);
        return;
    }
    // prevNext holds the address of the pointer that leads to a link, so the old head's must move
    // from the list's first to this link's next.
    link->next = first;
    link->prevNext = &states_.first;
    first->prevNext = &link->next;
    states_.first = link;
    link->list = &states_;
    link->object = state;
}

PadState* InputManager::Active() const {
    return states_.first != nullptr ? states_.first->Get<PadState>() : nullptr;
}

// The handover loop runs before the new sample, so a new head copies the previous tick's counters:
// a button at 5 goes on to 6 with no pressed bit. A state that lost the head is reset once, which
// leaves no stale bits for its reader.
void InputManager::Update() {
    bool head = true;
    for (ListLink* l = states_.first; l != nullptr; l = l->next) {
        PadState* s = l->Get<PadState>();
        if (head) {
            if (s->active == 0 && system_ != nullptr) {
                s->CopyFrom(*system_);
            }
            s->active = 1;
        } else {
            if (s->active != 0) {
                s->Reset(enterSetting_);
            }
            s->active = 0;
        }
        head = false;
    }
    SceCtrlData* t = previous_;
    previous_ = current_;
    current_ = t;
    sceCtrlPeekBufferPositive(current_, 1);
    int32_t ticks = FramesPerTick();
    if (system_ != nullptr) {
        system_->Compute(*current_, ticks);
    }
    if (PadState* s = Active()) {
        s->Compute(*current_, ticks);
    }
}
