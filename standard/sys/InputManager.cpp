#include "standard/sys/InputManager.h"

#include "platform/ctrl/Ctrl.h"
#include "platform/utility/SystemParam.h"

InputManager::~InputManager() {
    Term();
}

void InputManager::Init() {
    sceCtrlSetSamplingCycle(0);
    sceCtrlSetSamplingMode(PSP_CTRL_MODE_ANALOG);
    int value = 1;
    if (sceUtilityGetSystemParamInt(PSP_SYSTEMPARAM_ID_INT_UNKNOWN, &value) == 0) {
        enter_ = value == 0 ? 0 : 1;
    }
    states_.Append(&system_.link, &system_);
}

void InputManager::Term() {
    states_.Clear();
}

void InputManager::Update() {
    SceCtrlData data{};
    if (sceCtrlPeekBufferPositive(&data, 1) < 0) {
        data.Buttons = 0;
    }
    PadState* s = Active();
    const uint32_t now = data.Buttons;
    if (s != nullptr) {
        s->pressed = now & ~last_;
        s->released = last_ & ~now;
        s->held = now;
        s->stickX = data.Lx;
        s->stickY = data.Ly;
    }
    last_ = now;
}

PadState* InputManager::CreateState() {
    PadState* s = new PadState;
    if (s != nullptr) {
        states_.Append(&s->link, s);
    }
    return s;
}

void InputManager::ReleaseState(PadState* state) {
    if (state == nullptr || state == &system_) {
        return;
    }
    state->link.Unlink();
    delete state;
}

void InputManager::MakeActive(PadState* state) {
    if (state == nullptr) {
        return;
    }
    // The state at the head receives the input.
    state->link.Unlink();
    IntrusiveList rest;
    while (states_.first != nullptr) {
        ListLink* l = states_.first;
        rest.Append(l, l->object);
    }
    states_.Append(&state->link, state);
    while (rest.first != nullptr) {
        ListLink* l = rest.first;
        states_.Append(l, l->object);
    }
}

PadState* InputManager::Active() const {
    return states_.first != nullptr ? states_.first->Get<PadState>() : nullptr;
}
