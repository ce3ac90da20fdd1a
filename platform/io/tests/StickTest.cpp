#include <vector>

#include "platform/io/tests/IoTestSupport.h"

namespace {

using Stick = IoMedia;

std::vector<int> g_events;

int onStick(int /*count*/, int arg, void* /*common*/) {
    g_events.push_back(arg);
    return 0;
}

int stickAnswer() {
    int answer = 0;
    EXPECT_EQ(sceIoDevctl("fatms0:", kDevctlStickInserted, nullptr, 0, &answer, 4), 0);
    return answer;
}

// Taking the stick out fires the callback and fails its files; putting it back recovers.
TEST_F(Stick, RemovalAndInsertionFireCallbacksAndRecover) {
    put("ms/save.bin", "0123456789");
    g_events.clear();
    runGuest([] {
        const SceUID cb = sceKernelCreateCallback("FatmsCallBack", onStick, nullptr);
        SceUID arg = cb;
        EXPECT_EQ(sceIoDevctl("fatms0:", kDevctlRegisterStickCallback, &arg, 4, nullptr, 0), 0);
        sceKernelCheckCallback();
        EXPECT_EQ(g_events, std::vector<int>{kStickCallbackInserted});  // told at once
        EXPECT_EQ(stickAnswer(), 1);

        const SceUID held = sceIoOpen("ms0:/save.bin", PSP_O_RDONLY, 0);
        const SceUID busy = sceIoOpen("ms0:/save.bin", PSP_O_RDONLY, 0);
        EXPECT_GE(held, 0);
        char buf[4];
        EXPECT_EQ(sceIoReadAsync(busy, buf, 4), 0);  // in flight during the removal

        host::removeMemoryStick();
        sceKernelDelayThreadCB(1000);
        EXPECT_EQ(g_events, (std::vector<int>{1, kStickCallbackRemoved}));
        EXPECT_EQ(stickAnswer(), 2);
        EXPECT_EQ(sceIoOpen("ms0:/save.bin", PSP_O_RDONLY, 0), kErrorIoNoDevice);
        EXPECT_EQ(sceIoRead(held, buf, 4), kErrorIoNoMedium);
        SceInt64 res = 0;
        EXPECT_EQ(sceIoWaitAsync(busy, &res), 0);
        EXPECT_EQ(res, kErrorIoNoMedium);
        SceIoStat st;
        EXPECT_EQ(sceIoGetstat("ms0:/save.bin", &st), kErrorIoNoDevice);

        EXPECT_TRUE(host::insertMemoryStick());
        sceKernelCheckCallback();
        EXPECT_EQ(g_events, (std::vector<int>{1, 2, kStickCallbackInserted}));
        EXPECT_EQ(stickAnswer(), 1);
        // Old handles stay dead and can only be closed; new opens work.
        EXPECT_EQ(sceIoRead(held, buf, 4), kErrorIoNoMedium);
        EXPECT_EQ(sceIoClose(held), 0);
        EXPECT_EQ(sceIoClose(busy), 0);
        const SceUID fresh = sceIoOpen("ms0:/save.bin", PSP_O_RDONLY, 0);
        EXPECT_EQ(sceIoRead(fresh, buf, 4), 4);
        sceIoClose(fresh);

        // Unregistered callbacks hear nothing more.
        EXPECT_EQ(sceIoDevctl("fatms0:", kDevctlUnregisterStickCallback, &arg, 4, nullptr, 0), 0);
        EXPECT_EQ(sceIoDevctl("fatms0:", kDevctlUnregisterStickCallback, &arg, 4, nullptr, 0),
                  kErrorIoBadArgument);
        host::removeMemoryStick();
        sceKernelCheckCallback();
        EXPECT_EQ(g_events.size(), 3u);
        SceUID bogus = 12345;
        EXPECT_LT(sceIoDevctl("fatms0:", kDevctlRegisterStickCallback, &bogus, 4, nullptr, 0), 0);
        return 0;
    });
}

}  // namespace
