#include "platform/kernel/FiberContext.h"

#include <cstdint>
#include <cstring>

#if defined(__x86_64__)

// kernFiberSwitch(void** saveSp, void* loadSp): pushes the callee-saved registers and the
// floating-point control words, swaps stack pointers, pops the other side's.
asm(R"(
    .text
    .globl kernFiberSwitch
    .type kernFiberSwitch,@function
kernFiberSwitch:
    pushq %rbp
    pushq %rbx
    pushq %r12
    pushq %r13
    pushq %r14
    pushq %r15
    subq $8, %rsp
    stmxcsr (%rsp)
    fnstcw 4(%rsp)
    movq %rsp, (%rdi)
    movq %rsi, %rsp
    ldmxcsr (%rsp)
    fldcw 4(%rsp)
    addq $8, %rsp
    popq %r15
    popq %r14
    popq %r13
    popq %r12
    popq %rbx
    popq %rbp
    ret
    .size kernFiberSwitch,.-kernFiberSwitch
    .section .note.GNU-stack,"",@progbits
    .text
)");

extern "C" void kernFiberSwitch(void** saveSp, void* loadSp);

namespace kern {

void fiberInit(FiberContext& ctx, void* stackLow, size_t stackSize, void (*entry)()) {
    auto top = (reinterpret_cast<uintptr_t>(stackLow) + stackSize) & ~uintptr_t(15);
    auto* sp = reinterpret_cast<uint64_t*>(top);
    *--sp = 0;                                  // return address of `entry` (never used)
    *--sp = reinterpret_cast<uint64_t>(entry);  // popped by the first switch's ret
    for (int i = 0; i < 6; ++i)
        *--sp = 0;  // rbp, rbx, r12-r15
    uint32_t mxcsr = 0;
    uint16_t fpucw = 0;
    asm volatile("stmxcsr %0" : "=m"(mxcsr));
    asm volatile("fnstcw %0" : "=m"(fpucw));
    --sp;
    std::memcpy(reinterpret_cast<uint8_t*>(sp), &mxcsr, 4);
    std::memcpy(reinterpret_cast<uint8_t*>(sp) + 4, &fpucw, 2);
    ctx.sp = sp;
}

void fiberSwitch(FiberContext& from, FiberContext& to) {
    kernFiberSwitch(&from.sp, to.sp);
}

}  // namespace kern

#else

namespace kern {

void fiberInit(FiberContext& ctx, void* stackLow, size_t stackSize, void (*entry)()) {
    getcontext(&ctx.uc);
    ctx.uc.uc_stack.ss_sp = stackLow;
    ctx.uc.uc_stack.ss_size = stackSize;
    ctx.uc.uc_link = nullptr;
    makecontext(&ctx.uc, entry, 0);
}

void fiberSwitch(FiberContext& from, FiberContext& to) {
    swapcontext(&from.uc, &to.uc);
}

}  // namespace kern

#endif
