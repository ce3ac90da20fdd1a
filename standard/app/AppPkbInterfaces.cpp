#include "standard/app/AppPkbInterfaces.h"

#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"
#include "standard/sys/InputManager.h"

void* AppPkbAllocator::Alloc(size_t size) {
    return MemAlloc(size, kSourceTag, 0);
}

void* AppPkbAllocator::AllocAligned(size_t size, size_t alignment) {
    return MemAllocAligned(size, static_cast<uint32_t>(alignment), kSourceTag, 0);
}

void AppPkbAllocator::Free(void* block) {
    if (block != nullptr) {
        MemFree(block);
    }
}

const PadState* AppPkbPad::State() const {
    if (fixed_) {
        return state_;
    }
    return gInputManager != nullptr ? gInputManager->SystemState() : nullptr;
}

bool AppPkbPad::Held(int32_t button) const {
    const PadState* state = State();
    return state != nullptr && state->IsHeld(button);
}

bool AppPkbPad::Pressed(int32_t button) const {
    const PadState* state = State();
    return state != nullptr && state->IsPressed(button);
}

bool AppPkbPad::Repeating(int32_t button) const {
    const PadState* state = State();
    return state != nullptr && (state->IsPressed(button) || state->IsRepeat(button));
}

#define APP_PKB_PAD_BUTTON(name, button)      \
    bool AppPkbPad::name##Held() const {      \
        return Held(button);                  \
    }                                         \
    bool AppPkbPad::name##Pressed() const {   \
        return Pressed(button);               \
    }                                         \
    bool AppPkbPad::name##Repeating() const { \
        return Repeating(button);             \
    }
APP_PKB_PAD_BUTTON(Cross, kPadCross)
APP_PKB_PAD_BUTTON(Circle, kPadCircle)
APP_PKB_PAD_BUTTON(RTrigger, kPadR)
APP_PKB_PAD_BUTTON(LTrigger, kPadL)
APP_PKB_PAD_BUTTON(Square, kPadSquare)
APP_PKB_PAD_BUTTON(Triangle, kPadTriangle)
APP_PKB_PAD_BUTTON(Up, kPadUp)
APP_PKB_PAD_BUTTON(Down, kPadDown)
APP_PKB_PAD_BUTTON(Right, kPadRight)
APP_PKB_PAD_BUTTON(Left, kPadLeft)
APP_PKB_PAD_BUTTON(Select, kPadSelect)
APP_PKB_PAD_BUTTON(Start, kPadStart)
#undef APP_PKB_PAD_BUTTON
