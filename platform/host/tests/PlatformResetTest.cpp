// A platform reset also ends the ad hoc network of the run before it.
#include <gtest/gtest.h>

#include "platform/host/PlatformReset.h"
#include "platform/module/Module.h"
#include "platform/net/Net.h"

namespace {

void StartAdhoc() {
    ASSERT_EQ(sceUtilityLoadModule(PSP_MODULE_NET_COMMON), 0);
    ASSERT_EQ(sceUtilityLoadModule(PSP_MODULE_NET_ADHOC), 0);
    ASSERT_EQ(sceNetInit(0x20000, 40, 0, 40, 0), 0);
    ASSERT_EQ(sceNetAdhocInit(), 0);
}

}  // namespace

TEST(PlatformReset, EndsTheAdhocNetwork) {
    host::resetPlatform();
    StartAdhoc();
    EXPECT_EQ(sceNetAdhocInit(), int(0x80410713));  // already initialised
    host::resetPlatform();
    StartAdhoc();  // a fresh network answers 0 again
    host::resetPlatform();
}
