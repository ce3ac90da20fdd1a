#pragma once
// Saving and restoring a fiber's registers. On x86-64 a few instructions save the callee-saved
// registers and the stack pointer (no signal-mask system call as with swapcontext); elsewhere
// ucontext does the work. Internal to platform/kernel.
#include <cstddef>

#if !defined(__x86_64__)
#include <ucontext.h>
#endif

namespace kern {

struct FiberContext {
#if defined(__x86_64__)
    void* sp = nullptr;
#else
    ucontext_t uc{};
#endif
};

// Prepares `ctx` to start `entry` (which must never return) on the given stack.
void fiberInit(FiberContext& ctx, void* stackLow, size_t stackSize, void (*entry)());
// Saves the running context into `from` and resumes `to`.
void fiberSwitch(FiberContext& from, FiberContext& to);

}  // namespace kern
