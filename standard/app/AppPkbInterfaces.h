#pragma once
// The application's side of the match engine's interfaces: allocation from the current heap,
// the system pad state, and the engine's random draws over the program's streams. The match
// task owns one of each for the life of the engine.
#include <cstddef>
#include <cstdint>

#include "standard/pkb/core/PkbAppLink.h"

class PadState;

class AppPkbAllocator : public PkbAllocator {
  public:
    static constexpr const char* kSourceTag = "pkb";
    void* Alloc(size_t size) override;
    void* AllocAligned(size_t size, size_t alignment) override;
    void Free(void* block) override;
};

// Answers from a pad state (the input manager's system state unless one is given); every
// answer is false while that state is consumed.
class AppPkbPad : public PkbPad {
  public:
    AppPkbPad() = default;
    explicit AppPkbPad(const PadState* state) : state_(state), fixed_(true) {}

#define APP_PKB_PAD_BUTTON(name)         \
    bool name##Held() const override;    \
    bool name##Pressed() const override; \
    bool name##Repeating() const override;
    APP_PKB_PAD_BUTTON(Cross)
    APP_PKB_PAD_BUTTON(Circle)
    APP_PKB_PAD_BUTTON(RTrigger)
    APP_PKB_PAD_BUTTON(LTrigger)
    APP_PKB_PAD_BUTTON(Square)
    APP_PKB_PAD_BUTTON(Triangle)
    APP_PKB_PAD_BUTTON(Up)
    APP_PKB_PAD_BUTTON(Down)
    APP_PKB_PAD_BUTTON(Right)
    APP_PKB_PAD_BUTTON(Left)
    APP_PKB_PAD_BUTTON(Select)
    APP_PKB_PAD_BUTTON(Start)
#undef APP_PKB_PAD_BUTTON

  private:
    const PadState* State() const;
    bool Held(int32_t button) const;
    bool Pressed(int32_t button) const;
    bool Repeating(int32_t button) const;

    const PadState* state_ = nullptr;
    bool fixed_ = false;
};

// The engine's mode and stream rules as they are; the application adds nothing to them.
class AppPkbRandom : public PkbRandom {};

// The match draw services over the program's own: the GE frame manager's draw depth (-1 while
// there is none), the message text window, and the 2D quad with the texture last selected.
// The application installs them at start-up and removes them at its end.
void AppPkbInstallDrawServices();
void AppPkbRemoveDrawServices();
