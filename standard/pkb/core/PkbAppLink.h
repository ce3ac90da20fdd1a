#pragma once
// Component 0: the application's allocation, pad and random-number interfaces, held (not owned)
// while a match runs.
#include <cstddef>
#include <cstdint>

#include "standard/pkb/core/PkbComponent.h"

class PkbAllocator {
  public:
    virtual ~PkbAllocator() = default;
    virtual void* Alloc(size_t size) = 0;
    virtual void* AllocAligned(size_t size, size_t alignment) = 0;
    // A null block is ignored.
    virtual void Free(void* block) = 0;
};

// Held / pressed / pressed-or-repeating for twelve buttons; all false while the application's
// pad state is consumed.
class PkbPad {
  public:
    virtual ~PkbPad() = default;
#define PKB_PAD_BUTTON(name)                \
    virtual bool name##Held() const = 0;    \
    virtual bool name##Pressed() const = 0; \
    virtual bool name##Repeating() const = 0;
    PKB_PAD_BUTTON(Cross)
    PKB_PAD_BUTTON(Circle)
    PKB_PAD_BUTTON(RTrigger)
    PKB_PAD_BUTTON(LTrigger)
    PKB_PAD_BUTTON(Square)
    PKB_PAD_BUTTON(Triangle)
    PKB_PAD_BUTTON(Up)
    PKB_PAD_BUTTON(Down)
    PKB_PAD_BUTTON(Right)
    PKB_PAD_BUTTON(Left)
    PKB_PAD_BUTTON(Select)
    PKB_PAD_BUTTON(Start)
#undef PKB_PAD_BUTTON
};

// Random numbers over the application's streams. Two mode flags pick the current stream: 2 in
// mode A, 3 in mode B, 5 in neither. An integer draw in its home mode takes its own stream in
// the bounded form (n < 1 gives 0 without a draw, n capped at 32767); in any other mode it takes
// the current stream in the plain form (n == 0 gives the whole number, else number % n).
class PkbRandom {
  public:
    enum Mode : int32_t { kModeNone = 0, kModeA = 1, kModeB = 2 };

    virtual ~PkbRandom() = default;
    virtual uint32_t Rand(int32_t n);
    virtual float RandFloat();
    virtual uint32_t RandA(int32_t n);
    virtual float RandAFloat();
    virtual uint32_t RandS4(int32_t n);
    virtual uint32_t RandS6(int32_t n);
    virtual uint32_t RandB(int32_t n);
    virtual float RandBFloat();
    virtual void EnterModeA();
    virtual void LeaveModeA();
    virtual void EnterModeB();
    virtual void LeaveModeB();

    bool IsModeA() const { return modeA_ != 0; }
    bool IsModeB() const { return modeB_ != 0; }
    int32_t CurrentStream() const;

  private:
    int32_t CurrentMode() const;
    uint32_t Draw(int32_t n, int32_t homeMode, int32_t ownStream) const;

    uint8_t modeA_ = 0;
    uint8_t modeB_ = 0;
};

class PkbAppLink : public PkbComponent {
  public:
    void SetAllocator(PkbAllocator* allocator) { allocator_ = allocator; }
    void SetPad(PkbPad* pad) { pad_ = pad; }
    void SetRandom(PkbRandom* random) { random_ = random; }
    PkbAllocator* GetAllocator() const { return allocator_; }
    PkbRandom* GetRandom() const { return random_; }
    void Clear() {
        allocator_ = nullptr;
        pad_ = nullptr;
        random_ = nullptr;
    }

  private:
    PkbAllocator* allocator_ = nullptr;
    PkbPad* pad_ = nullptr;
    PkbRandom* random_ = nullptr;
};
