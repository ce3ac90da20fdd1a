#include <cstring>
#include <memory>

#include "platform/utility/Utility.h"
#include "platform/utility/tests/UtilityTestSupport.h"

namespace {

class UtilityFrame : public utiltest::UtilityTest {};

struct Starter {
    const char* name;
    uint32_t size;
    int (*start)(void* block);
};

const Starter kStarters[] = {
    {"message dialog", 708,
     [](void* b) {
         return sceUtilityMsgDialogInitStart(static_cast<SceUtilityMsgDialogParams*>(b));
     }},
    {"save data", 1536,
     [](void* b) { return sceUtilitySavedataInitStart(static_cast<SceUtilitySavedataParam*>(b)); }},
    {"keyboard", 64,
     [](void* b) { return sceUtilityOskInitStart(static_cast<SceUtilityOskParams*>(b)); }},
    {"screenshot", 928,
     [](void* b) {
         return sceUtilityScreenshotInitStart(static_cast<SceUtilityScreenshotParams*>(b));
     }},
    {"web viewer", 168,
     [](void* b) {
         return sceUtilityHtmlViewerInitStart(static_cast<SceUtilityHtmlViewerParam*>(b));
     }},
};

// Every start call checks its block before it reads anything else of it: null or outside
// guest memory is a bad address, a size word other than the block's is a bad size.
TEST_F(UtilityFrame, StartsCheckTheirBlock) {
    for (const Starter& s : kStarters) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(s.start(nullptr), static_cast<int>(0x80110003));

        // A well-sized block in host memory, which the console could never have been given.
        auto host = std::make_unique<uint8_t[]>(s.size);
        std::memset(host.get(), 0, s.size);
        std::memcpy(host.get(), &s.size, 4);
        EXPECT_EQ(s.start(host.get()), static_cast<int>(0x80110003));

        uint8_t* block = guestAlloc(s.size);
        for (uint32_t wrong : {0u, s.size - 4, s.size + 4, 0xFFFFFFFFu}) {
            std::memcpy(block, &wrong, 4);
            EXPECT_EQ(s.start(block), static_cast<int>(0x80110004)) << wrong;
        }
        // Nothing was started by the refusals.
        EXPECT_EQ(sceUtilityMsgDialogGetStatus(), 0);
        EXPECT_EQ(sceUtilitySavedataGetStatus(), 0);
    }
}

// One utility at a time: while one runs every other start is refused with the busy code.
TEST_F(UtilityFrame, OneUtilityAtATime) {
    auto* msg = guestAlloc<SceUtilityMsgDialogParams>(sizeof(SceUtilityMsgDialogParams));
    msg->base.size = 708;
    msg->mode = 1;
    ASSERT_EQ(sceUtilityMsgDialogInitStart(msg), 0);
    auto* save = guestAlloc<SceUtilitySavedataParam>(sizeof(SceUtilitySavedataParam));
    save->base.size = 1536;
    save->mode = PSP_UTILITY_SAVEDATA_SIZES;
    EXPECT_EQ(sceUtilitySavedataInitStart(save), static_cast<int>(0x80110001));
    EXPECT_EQ(sceUtilitySavedataGetStatus(), 0);
    EXPECT_EQ(sceUtilitySavedataUpdate(1), static_cast<int>(0x80110001));
    EXPECT_EQ(sceUtilityMsgDialogGetStatus(), 1);
}

}  // namespace
