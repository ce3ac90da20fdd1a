#pragma once
// What the kernel reports of a thread, for the kernel's tests.
#include <gtest/gtest.h>

#include "platform/kernel/Kernel.h"

inline SceKernelThreadInfo threadInfo(SceUID thread) {
    SceKernelThreadInfo info{};
    info.size = sizeof(info);
    EXPECT_EQ(sceKernelReferThreadStatus(thread, &info), 0);
    return info;
}
