#pragma once
// A fresh machine with a memory-stick folder, guest memory for parameter blocks, a pad script,
// and a guest thread that pumps one utility frame by frame as the games do.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/HostOptions.h"
#include "platform/ctrl/Ctrl.h"
#include "platform/display/Display.h"
#include "platform/host/PlatformReset.h"
#include "platform/io/Io.h"
#include "platform/kernel/Kernel.h"
#include "platform/mem/GuestMemory.h"
#include "platform/mem/MemoryBlocks.h"
#include "platform/utility/UtilityCommon.h"

namespace utiltest {

namespace fs = std::filesystem;

class UtilityTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ms_ = fs::path(TEST_TMP_ROOT) /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(ms_);
        fs::create_directories(ms_);
        host::HostOptions o;
        o.msDir = ms_.string();
        o.settings = settings();
        host::setOptions(o);
        fresh();
    }
    // A fresh machine on the same options (frame numbers start again at 0).
    static void fresh() {
        host::resetPlatform();
        host::startDisplay();
    }
    void TearDown() override {
        host::setOptions(host::HostOptions{});
        host::resetPlatform();
    }
    virtual std::vector<std::string> settings() { return {}; }

    // Zeroed guest memory of the user partition.
    template <class T = uint8_t>
    T* guestAlloc(size_t bytes) {
        const SceUID id = sceKernelAllocPartitionMemory(kPartitionUser, "test", PSP_SMEM_Low,
                                                        static_cast<SceSize>(bytes), nullptr);
        EXPECT_GT(id, 0);
        auto* p = static_cast<uint8_t*>(sceKernelGetBlockHeadAddr(id));
        std::memset(p, 0, bytes);
        return reinterpret_cast<T*>(p);
    }

    void pad(const std::string& text) {
        host::PadScript s;
        std::string error;
        ASSERT_TRUE(s.parse(text, error)) << error;
        host::setPadScript(std::move(s));
    }

    struct Calls {
        std::function<int()> status;
        std::function<int(int)> update;
        std::function<int()> shutdown;
    };
    // Pumps the utility once per vertical blank until it reports none after finishing (at most
    // `frames` frames); returns the statuses seen, one per frame, deduplicated.
    std::vector<int> pump(const Calls& c, int frames = 600) {
        std::vector<int> seen;
        host::startGuestThread("pump", [&] {
            for (int i = 0; i < frames; ++i) {
                const int s = c.status();
                if (seen.empty() || seen.back() != s)
                    seen.push_back(s);
                if (s == PSP_UTILITY_DIALOG_VISIBLE)
                    c.update(1);
                else if (s == PSP_UTILITY_DIALOG_QUIT)
                    c.shutdown();
                else if (s == PSP_UTILITY_DIALOG_NONE && i > 0)
                    break;
                sceDisplayWaitVblankStart();
            }
            return 0;
        });
        host::runScheduler();
        return seen;
    }

    fs::path ms_;
};

}  // namespace utiltest
